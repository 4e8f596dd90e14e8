#include "tools/host/EngineProcess.h"

#include <cstdio>
#include <vector>

namespace penta::hall {

namespace {

// A line longer than this is no answer of the protocol.
constexpr std::size_t kLongestLine = 4096;
constexpr DWORD kPollMs = 10;
constexpr DWORD kEndWaitMs = 500;

std::optional<std::pair<int, int>> parseMove(const std::string& line) {
    int x = -1, y = -1;
    char comma = 0, extra = 0;
    if (std::sscanf(line.c_str(), "%d %c %d %c", &x, &comma, &y, &extra) != 3 || comma != ',') return std::nullopt;
    return std::pair{x, y};
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

EngineProcess::~EngineProcess() {
    if (process_) {
        writeLine("END");
        if (WaitForSingleObject(process_, kEndWaitMs) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        CloseHandle(process_);
    }
    if (toEngine_) CloseHandle(toEngine_);
    if (fromEngine_) CloseHandle(fromEngine_);
}

bool EngineProcess::start(const std::wstring& program, bool forbiddenRule, DWORD answerMs, std::string& error) {
    answerMs_ = answerMs;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    if (!CreatePipe(&childIn, &toEngine_, &inherit, 0) || !CreatePipe(&fromEngine_, &childOut, &inherit, 0)) {
        error = "could not make the pipes to the engine";
        if (childIn) CloseHandle(childIn);
        return false;
    }
    SetHandleInformation(toEngine_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromEngine_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = childIn;
    si.hStdOutput = childOut;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = L"\"" + program + L"\"";
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &si, &pi);
    CloseHandle(childIn);
    CloseHandle(childOut);
    if (!started) {
        error = "could not start the engine program (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    writeLine("START " + std::to_string(kBoardSize));
    const std::optional<std::string> answer = readAnswer();
    if (!answer || *answer != "OK") {
        error = failed_ ? error_ : "the engine refused the 15x15 board: " + answer->substr(0, 80);
        return false;
    }
    writeLine("INFO timeout_turn " + std::to_string(answerMs_ / 2));
    writeLine(forbiddenRule ? "INFO rule 4" : "INFO rule 0");
    return true;
}

std::optional<std::pair<int, int>> EngineProcess::move(const Board& board, std::int8_t color) {
    if (failed_) return std::nullopt;
    writeLine("BOARD");
    for (int i = 0; i < kCells; ++i)
        if (board[i] != kEmpty)
            writeLine(std::to_string(i % kBoardSize) + "," + std::to_string(i / kBoardSize) + "," +
                      (board[i] == color ? "1" : "2"));
    writeLine("DONE");
    const std::optional<std::string> answer = readAnswer();
    if (!answer) return std::nullopt;
    const auto cell = parseMove(*answer);
    if (!cell || !onBoard(cell->first, cell->second) || board[cellIndex(cell->first, cell->second)] != kEmpty) {
        fail("the engine answered \"" + answer->substr(0, 80) + "\", which is no free cell");
        return std::nullopt;
    }
    return cell;
}

bool EngineProcess::writeLine(const std::string& line) {
    const std::string text = line + "\r\n";
    DWORD written = 0;
    return toEngine_ && WriteFile(toEngine_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

std::optional<std::string> EngineProcess::readAnswer() {
    const ULONGLONG deadline = GetTickCount64() + answerMs_;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || startsWith(line, "MESSAGE") || startsWith(line, "DEBUG")) continue;
            return line;
        }
        if (pending_.size() > kLongestLine) {
            fail("the engine wrote a line longer than " + std::to_string(kLongestLine) + " bytes");
            return std::nullopt;
        }
        DWORD available = 0;
        if (!PeekNamedPipe(fromEngine_, nullptr, 0, nullptr, &available, nullptr)) {
            fail("the engine program has ended");
            return std::nullopt;
        }
        if (available > 0) {
            std::vector<char> buffer(available);
            DWORD read = 0;
            if (ReadFile(fromEngine_, buffer.data(), available, &read, nullptr)) pending_.append(buffer.data(), read);
            continue;
        }
        if (GetTickCount64() >= deadline) {
            fail("the engine did not answer within " + std::to_string(answerMs_ / 1000) + " s");
            return std::nullopt;
        }
        Sleep(kPollMs);
    }
}

void EngineProcess::fail(const std::string& why) {
    failed_ = true;
    error_ = why;
}

} // namespace penta::hall
