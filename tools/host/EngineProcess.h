#pragma once
// A Gomocup (Piskvork) brain program seated at the table: started with its
// standard input and output on pipes, told the board size and the rule, and
// asked for each stone with the whole board (BOARD ... DONE). Every answer is
// awaited for a bounded time; a program that does not answer in time, or
// answers with anything but a free cell, is reported and asked no more.

#include "tools/board/HallBoard.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace penta::hall {

class EngineProcess {
public:
    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    ~EngineProcess();

    // Starts the program and opens the game (START 15, INFO rule); false with
    // error set when it cannot be started or does not answer in time.
    bool start(const std::wstring& program, bool forbiddenRule, DWORD answerMs, std::string& error);
    // The engine's stone for color; nothing once it has failed (error() says why).
    std::optional<std::pair<int, int>> move(const Board& board, std::int8_t color);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

private:
    bool writeLine(const std::string& line);
    // The next line that is not a MESSAGE or DEBUG line, within the answer time.
    std::optional<std::string> readAnswer();
    void fail(const std::string& why);

    HANDLE process_ = nullptr;
    HANDLE toEngine_ = nullptr;
    HANDLE fromEngine_ = nullptr;
    DWORD answerMs_ = 10000;
    std::string pending_;
    bool failed_ = false;
    std::string error_;
};

} // namespace penta::hall
