/*
 * Drives a Gomocup-protocol brain through a ChildProcess. start() launches the program, sends
 * START with the board size and expects OK, then sends the INFO lines without awaiting an answer.
 * move() writes the whole board as BOARD lines and accepts only a reply naming a free cell. Each
 * exchange has one deadline for both sending and reading. readAnswer() keeps unread output in
 * pending_ across calls, skips blank, MESSAGE and DEBUG lines, and enforces the line-length and
 * byte limits. Every breach goes through fail(), which records the reason and ends the child;
 * after that, move() returns nothing.
 */
#include "tools/host/EngineProcess.h"

#include <cstdio>

namespace penta::hall {

namespace {

// A line longer than this is no answer of the protocol.
constexpr std::size_t kLongestLine = 4096;
// The destructor's limit both for END to be taken and for the program to exit afterwards.
constexpr DWORD kEndWaitMs = 500;
// Of an answer, this much at most is quoted in a message.
constexpr std::size_t kQuotedBytes = 80;

// Accepts "7,8" or "7 , 8". "7,8,9" gives four conversions and is rejected, and so is a missing
// comma.
std::optional<std::pair<int, int>> parseMove(const std::string& line) {
    int x = -1, y = -1;
    char comma = 0, extra = 0;
    if (std::sscanf(line.c_str(), "%d %c %d %c", &x, &comma, &y, &extra) != 3 || comma != ',') return std::nullopt;
    return std::pair{x, y};
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Quotes at most the first kQuotedBytes bytes, escaped by printableBytes.
std::string quoted(const std::string& answer) { return "\"" + printableBytes(answer.substr(0, kQuotedBytes)) + "\""; }

ULONGLONG msLeft(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    return deadline > now ? deadline - now : 0;
}

} // namespace

std::string printableBytes(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so every \x in the output stands for an escaped byte. For
        // example, "a\tb" becomes "a\x09b".
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

EngineProcess::~EngineProcess() {
    if (!child_.started()) return;
    // END is sent only to an engine that has not failed. The terminate() afterwards does nothing
    // if the engine has already exited.
    if (!failed_ && child_.write("END\r\n", kEndWaitMs) == ChildProcess::IoResult::Done) child_.waitForExit(kEndWaitMs);
    child_.terminate();
}

bool EngineProcess::start(const std::wstring& program, bool forbiddenRule, const EngineLimits& limits,
                          std::string& error) {
    limits_ = limits;
    // The path is quoted so that spaces in it do not split it into arguments; no arguments are
    // passed.
    if (!child_.start(L"\"" + program + L"\"", ChildProcess::Input::Pipe, ChildProcess::ErrorOutput::Inherited,
                      error)) {
        error = "could not start the engine program: " + error;
        return false;
    }
    // On a send or read failure, exchange() has already called fail(), so failed_ and error_ are
    // set.
    const std::optional<std::string> answer = exchange("START " + std::to_string(kBoardSize) + "\r\n");
    if (answer && *answer != "OK") fail("the engine refused the 15x15 board: " + quoted(*answer));
    if (failed_) {
        error = error_;
        return false;
    }
    // The engine is told half the answer time: 10000 ms becomes timeout_turn 5000, leaving room
    // for the pipe and for this process. INFO gets no reply, so the text is only sent.
    const std::string info = "INFO timeout_turn " + std::to_string(limits_.answerMs / 2) + "\r\n" +
                             (forbiddenRule ? "INFO rule 4\r\n" : "INFO rule 0\r\n");
    if (!send(info, GetTickCount64() + limits_.answerMs)) {
        error = error_;
        return false;
    }
    return true;
}

std::optional<std::pair<int, int>> EngineProcess::move(const Board& board, std::int8_t color) {
    if (failed_) return std::nullopt;
    std::string text = "BOARD\r\n";
    // Cell i is sent as x = i % kBoardSize and y = i / kBoardSize; with size 15, i = 17 is sent as
    // "2,1". The engine's own stones are marked 1 and the other seat's stones 2.
    for (int i = 0; i < kCells; ++i)
        if (board[i] != kEmpty)
            text += std::to_string(i % kBoardSize) + "," + std::to_string(i / kBoardSize) + "," +
                    (board[i] == color ? "1" : "2") + "\r\n";
    text += "DONE\r\n";
    const std::optional<std::string> answer = exchange(text);
    if (!answer) return std::nullopt;
    const auto cell = parseMove(*answer);
    // onBoard is checked before cellIndex, so an out-of-range reply never indexes the board.
    if (!cell || !onBoard(cell->first, cell->second) || board[cellIndex(cell->first, cell->second)] != kEmpty) {
        fail("the engine answered " + quoted(*answer) + ", which is no free cell");
        return std::nullopt;
    }
    return cell;
}

std::optional<std::string> EngineProcess::exchange(const std::string& text) {
    // A single deadline, so time spent writing the board is taken from the time left to answer.
    const ULONGLONG deadline = GetTickCount64() + limits_.answerMs;
    if (!send(text, deadline)) return std::nullopt;
    return readAnswer(deadline);
}

bool EngineProcess::send(const std::string& text, ULONGLONG deadline) {
    switch (child_.write(text, static_cast<DWORD>(msLeft(deadline)))) {
    case ChildProcess::IoResult::Done: return true;
    case ChildProcess::IoResult::TimedOut: fail("the engine did not read what it was sent within " + seconds()); break;
    case ChildProcess::IoResult::Ended: fail("the engine program has ended"); break;
    }
    return false;
}

std::optional<std::string> EngineProcess::readAnswer(ULONGLONG deadline) {
    // Counts only the bytes read while waiting for this answer; lines already in pending_ are not
    // counted.
    std::size_t received = 0;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            // Lines ending in CRLF and in bare LF are treated alike.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || startsWith(line, "MESSAGE") || startsWith(line, "DEBUG")) continue;
            return line;
        }
        // Only text without a newline can reach this check, because complete lines were taken
        // above.
        if (pending_.size() > kLongestLine) {
            fail("the engine wrote a line longer than " + std::to_string(kLongestLine) + " bytes");
            return std::nullopt;
        }
        if (received > limits_.answerBytes) {
            fail("the engine wrote more than " + std::to_string(limits_.answerBytes) + " bytes without an answer");
            return std::nullopt;
        }
        // Checked before every read, not only when the engine falls silent: a stream
        // of MESSAGE lines buys no time.
        const DWORD left = static_cast<DWORD>(msLeft(deadline));
        const std::size_t before = pending_.size();
        // Once the time is up, no read is tried and the wait is treated as a timeout.
        const ChildProcess::IoResult result = left > 0 ? child_.read(pending_, left) : ChildProcess::IoResult::TimedOut;
        received += pending_.size() - before;
        if (result == ChildProcess::IoResult::Ended) {
            fail("the engine program has ended");
            return std::nullopt;
        }
        if (result == ChildProcess::IoResult::TimedOut) {
            fail("the engine did not answer within " + seconds());
            return std::nullopt;
        }
    }
}

void EngineProcess::fail(const std::string& why) {
    failed_ = true;
    error_ = why;
    // The child is ended, so a failed engine can use no more time or output; move() checks
    // failed_.
    child_.terminate();
}

std::string EngineProcess::seconds() const {
    // For example, 10000 is shown as "10 s" and 2500 as "2500 ms".
    if (limits_.answerMs % 1000 == 0) return std::to_string(limits_.answerMs / 1000) + " s";
    return std::to_string(limits_.answerMs) + " ms";
}

} // namespace penta::hall
