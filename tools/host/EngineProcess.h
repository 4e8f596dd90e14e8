#pragma once
// A Gomocup (Piskvork) brain program seated at the table: started with its
// standard input and output on pipes, told the board size and the rule, and
// asked for each stone with the whole board (BOARD ... DONE). Each exchange has a
// bounded time to take what is sent and answer, and a bounded number of bytes to
// write meanwhile; a program that breaks either bound, or answers with anything but
// a free cell, is reported, ended and asked no more.

#include "tools/board/HallBoard.h"
#include "tools/host/ChildProcess.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace penta::hall {

struct EngineLimits {
    DWORD answerMs = 10000;              // to take what is sent and give the answer
    std::size_t answerBytes = 64 * 1024; // written while one answer is awaited, MESSAGE lines included
};

class EngineProcess {
public:
    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    // Says END to a healthy engine, and ends it when it does not go in a moment.
    ~EngineProcess();

    // Starts the program and opens the game (START 15, INFO rule); false with
    // error set when it cannot be started or does not answer in time.
    bool start(const std::wstring& program, bool forbiddenRule, const EngineLimits& limits, std::string& error);
    // The engine's stone for color; nothing once it has failed (error() says why).
    std::optional<std::pair<int, int>> move(const Board& board, std::int8_t color);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool running() const { return child_.running(); }

private:
    // Sends text and awaits the answer line, both before deadline.
    std::optional<std::string> exchange(const std::string& text);
    bool send(const std::string& text, ULONGLONG deadline);
    // The next line that is not a MESSAGE or DEBUG line, before deadline.
    std::optional<std::string> readAnswer(ULONGLONG deadline);
    void fail(const std::string& why);
    std::string seconds() const;

    ChildProcess child_;
    EngineLimits limits_;
    std::string pending_;
    bool failed_ = false;
    std::string error_;
};

// text with every byte outside printable ASCII written as \xHH, so that what a
// program wrote can be shown on a terminal without steering it.
std::string printableBytes(const std::string& text);

} // namespace penta::hall
