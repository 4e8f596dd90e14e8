/*
 * Runs a child program on Windows with its standard input and output on named pipes whose ends on
 * this side are overlapped, so that writes and reads can give up after a time limit. start() makes
 * two manual-reset events and the pipes, launches the child with the inheritable ends, and then
 * closes this process's copies of those ends. write() and read() each issue one overlapped
 * transfer at a time, and finish() waits on that transfer's event, cancels it on timeout and sorts
 * the outcome into Done, TimedOut or Ended. The destructor ends a still-running child before
 * closing the handles.
 */
#include "tools/host/ChildProcess.h"

#include <algorithm>
#include <atomic>

namespace penta::hall {

namespace {

// Both the size of the pipe buffers and the largest chunk that one WriteFile is given.
constexpr DWORD kPipeBuffer = 16 * 1024;
constexpr DWORD kReadChunk = 4096;
constexpr DWORD kTerminateWaitMs = 2000;

// Accepts null or INVALID_HANDLE_VALUE and resets the handle to null, so closing twice does
// nothing.
void closeHandle(HANDLE& handle) {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

// One pipe between us and the child: our end overlapped, so that a transfer can be
// waited for with a time limit; the child's end inheritable and plain.
bool makePipe(bool toChild, HANDLE& ours, HANDLE& theirs) {
    // Atomic so that concurrent calls get distinct names. The process ID plus this counter makes
    // each name unique, and FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail rather than join
    // another pipe of the same name.
    static std::atomic<unsigned> counter{0};
    const std::wstring name =
        L"\\\\.\\pipe\\pentaclient-child-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    ours = CreateNamedPipeW(name.c_str(),
                            (toChild ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND) | FILE_FLAG_OVERLAPPED |
                                FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                            kPipeBuffer, kPipeBuffer, 0, nullptr);
    if (ours == INVALID_HANDLE_VALUE) {
        ours = nullptr;
        return false;
    }
    // bInheritHandle TRUE lets CreateProcessW, called with inheritance on, pass this end to the
    // child.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Opening the client end connects it to the single server instance; only the child's end is
    // synchronous.
    theirs = CreateFileW(name.c_str(), toChild ? GENERIC_READ : GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    if (theirs == INVALID_HANDLE_VALUE) {
        theirs = nullptr;
        closeHandle(ours);
        return false;
    }
    return true;
}

// Returns 0 once the deadline has passed instead of wrapping around to a huge wait.
ULONGLONG msLeft(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    return deadline > now ? deadline - now : 0;
}

} // namespace

ChildProcess::~ChildProcess() {
    // The child is ended first, so it is not left running once its pipes are closed.
    terminate();
    closeHandle(process_);
    closeHandle(input_);
    closeHandle(output_);
    closeHandle(inputDone_);
    closeHandle(outputDone_);
}

bool ChildProcess::makePipes(Input input, HANDLE& childInput, HANDLE& childOutput, std::string& error) {
    // Manual-reset events, reused for every transfer; Windows resets the event when each
    // overlapped transfer begins.
    inputDone_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    outputDone_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The output pipe is always made. With Input::Inherited, input_ stays null, so write() returns
    // Ended.
    if (!inputDone_ || !outputDone_ || !makePipe(false, output_, childOutput) ||
        (input == Input::Pipe && !makePipe(true, input_, childInput))) {
        // GetLastError() reports the failing call, since it is read before anything else runs.
        error = "could not make the pipes to the program (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

bool ChildProcess::start(std::wstring commandLine, Input input, ErrorOutput errorOutput, std::string& error) {
    // Only one start per object: a second call fails without touching the running child.
    if (process_) {
        error = "the program is started already";
        return false;
    }
    HANDLE childInput = nullptr, childOutput = nullptr;
    bool started = makePipes(input, childInput, childOutput, error);
    if (started) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = input == Input::Pipe ? childInput : GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = childOutput;
        // With IntoOutput, standard error shares the output pipe, so read() returns both
        // interleaved.
        si.hStdError = errorOutput == ErrorOutput::IntoOutput ? childOutput : GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION pi{};
        // commandLine is taken by value because CreateProcessW needs a writable buffer;
        // inheritance is on so that the pipe ends reach the child.
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &si, &pi);
        if (started) {
            // Only the process handle is kept; the thread handle is not needed.
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
        } else {
            error = "could not start the program (error " + std::to_string(GetLastError()) + ")";
        }
    }
    // The child holds its own copies of its ends; ours go, so that its output ends
    // when it does.
    closeHandle(childInput);
    closeHandle(childOutput);
    if (!started) {
        // After a failed start, no pipe ends are left open, and started() stays false.
        closeHandle(input_);
        closeHandle(output_);
    }
    return started;
}

ChildProcess::IoResult ChildProcess::finish(HANDLE handle, OVERLAPPED& transfer, DWORD ms, DWORD& bytes) {
    bytes = 0;
    // With ms 0 this only polls: a transfer not already complete is cancelled at once.
    const bool done = WaitForSingleObject(transfer.hEvent, ms) == WAIT_OBJECT_0;
    if (!done) CancelIo(handle);
    // Waits for the cancelled transfer to land: the buffer and the OVERLAPPED are the
    // caller's and must outlive it. A transfer that completed in between still counts.
    if (GetOverlappedResult(handle, &transfer, &bytes, TRUE)) return IoResult::Done;
    // A cancelled transfer that still moved some bytes counts as Done with those bytes, and one
    // that moved none is TimedOut. Any other failure, such as a pipe the child has closed, is
    // Ended.
    if (GetLastError() == ERROR_OPERATION_ABORTED) return bytes > 0 ? IoResult::Done : IoResult::TimedOut;
    return IoResult::Ended;
}

ChildProcess::IoResult ChildProcess::write(std::string_view text, DWORD ms) {
    if (!input_) return IoResult::Ended;
    // One deadline covers the whole text. For example, 40 KiB goes out as 16, 16 and 8 KiB chunks,
    // each given only the time left.
    const ULONGLONG deadline = GetTickCount64() + ms;
    while (!text.empty()) {
        OVERLAPPED transfer{};
        transfer.hEvent = inputDone_;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size(), kPipeBuffer));
        DWORD written = 0;
        // ERROR_IO_PENDING is the normal answer to an overlapped write. A write that completes at
        // once still has its byte count read by finish().
        if (!WriteFile(input_, text.data(), size, nullptr, &transfer) && GetLastError() != ERROR_IO_PENDING)
            return IoResult::Ended;
        // After the deadline, msLeft gives 0, so the next chunk is only polled.
        const IoResult result = finish(input_, transfer, static_cast<DWORD>(msLeft(deadline)), written);
        if (result != IoResult::Done) return result;
        // A partial write drops only the bytes taken, and the loop sends the rest.
        text.remove_prefix(std::min<std::size_t>(written, text.size()));
    }
    return IoResult::Done;
}

ChildProcess::IoResult ChildProcess::read(std::string& out, DWORD ms) {
    if (!output_) return IoResult::Ended;
    // The stack buffer is used safely because finish() waits for even a cancelled read to land
    // before returning.
    char buffer[kReadChunk];
    OVERLAPPED transfer{};
    transfer.hEvent = outputDone_;
    if (!ReadFile(output_, buffer, sizeof buffer, nullptr, &transfer) && GetLastError() != ERROR_IO_PENDING)
        return IoResult::Ended;
    DWORD got = 0;
    const IoResult result = finish(output_, transfer, ms, got);
    // got is 0 on TimedOut, so nothing is appended then.
    out.append(buffer, got);
    return result;
}

void ChildProcess::readAvailable(std::string& out) {
    DWORD available = 0;
    // PeekNamedPipe reports bytes waiting without taking them. The loop stops when none are left,
    // the pipe fails, or a zero-wait read does not complete.
    while (output_ && PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr) && available > 0)
        if (read(out, 0) != IoResult::Done) break;
}

// A zero wait that times out means the process handle is not yet signalled, so the child still
// runs.
bool ChildProcess::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ChildProcess::waitForExit(DWORD ms) {
    // nullopt both when nothing was started and when the child still runs after ms.
    if (!process_ || WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void ChildProcess::terminate() {
    if (!running()) return;
    // The exit code is 1. The wait gives up after kTerminateWaitMs without telling whether the
    // child went.
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, kTerminateWaitMs);
}

} // namespace penta::hall
