#pragma once
// A child program with pipes to its standard input and from its standard output.
// Every write and every read waits at most the time it is given, so a program that
// stops reading, or never stops writing, cannot hold the caller; a program still
// running when its ChildProcess goes is ended.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace penta::hall {

class ChildProcess {
public:
    // The child's standard error: the caller's own, or the output pipe as well.
    enum class ErrorOutput { Inherited, IntoOutput };
    // The child's standard input: a pipe written with write(), or the caller's own.
    enum class Input { Pipe, Inherited };
    enum class IoResult { Done, TimedOut, Ended };

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts commandLine (the program's quoted path and its arguments); false with
    // error set when a pipe cannot be made or the program cannot be started.
    bool start(std::wstring commandLine, Input input, ErrorOutput errorOutput, std::string& error);
    bool started() const { return process_ != nullptr; }

    // Writes all of text within ms: TimedOut when the program did not take it in time
    // (it stopped reading), Ended when its input is closed.
    IoResult write(std::string_view text, DWORD ms);
    // Appends what the program has written to out, at most one buffer, waiting up to ms
    // for the first byte: TimedOut when nothing came, Ended when its output is closed.
    IoResult read(std::string& out, DWORD ms);
    // Appends everything the program has written so far, without waiting.
    void readAvailable(std::string& out);

    bool running() const;
    // Waits up to ms for the program to end; its exit code once it has.
    std::optional<DWORD> waitForExit(DWORD ms);
    // Ends the program at once (when it still runs) and waits a moment for it to go.
    void terminate();

private:
    bool makePipes(Input input, HANDLE& childInput, HANDLE& childOutput, std::string& error);
    // Waits up to ms for an overlapped transfer on handle; a transfer still pending then
    // is cancelled. Whatever was transferred by the end is counted in bytes.
    static IoResult finish(HANDLE handle, OVERLAPPED& transfer, DWORD ms, DWORD& bytes);

    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;  // our end of the program's standard input
    HANDLE output_ = nullptr; // our end of the program's standard output
    HANDLE inputDone_ = nullptr;
    HANDLE outputDone_ = nullptr;
};

} // namespace penta::hall
