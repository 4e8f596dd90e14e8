#pragma once
// The Gomocup (Piskvork) brain protocol over text lines: the manager sends
// START, INFO, BEGIN, TURN, BOARD ... DONE, TAKEBACK, RESTART, ABOUT and END;
// the brain answers "OK", a move "x,y" (x the column, y the row from the top,
// both from 0), "ERROR ..." or "UNKNOWN ...", and nothing to an empty line. Our
// computer opponent plays the moves; "INFO rule" with the Renju bit (4) binds
// black by the forbidden rule. Black moves first: the brain is black when both
// sides have as many stones.
//
// Each move is answered within the time the manager allows: "INFO timeout_turn"
// less a margin, and a share of "INFO time_left" (or of "timeout_match" before the
// first time_left); "INFO max_memory" caps the positions a search keeps.

#include "tools/ai/Deadline.h"
#include "tools/board/HallBoard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penta::hall {

class BrainProtocol {
public:
    explicit BrainProtocol(int level, Deadline::Clock clock = Deadline::steadyClock())
        : level_(level), clock_(std::move(clock)) {}

    // The lines to write for one line read (without its line end).
    std::vector<std::string> handle(std::string_view line);
    bool ended() const { return ended_; }

    // The time the next move may take.
    Deadline::Milliseconds replyBudget() const;

private:
    std::vector<std::string> start(std::string_view size);
    void info(std::string_view rest);
    std::vector<std::string> place(std::string_view coordinates, std::int8_t who);
    std::vector<std::string> boardLine(std::string_view line);
    std::vector<std::string> takeBack(std::string_view coordinates);
    std::vector<std::string> reply();

    int level_;
    Deadline::Clock clock_;
    bool started_ = false;
    bool readingBoard_ = false;
    bool ended_ = false;
    bool forbiddenRule_ = false;
    // Milliseconds (and bytes) as the manager gives them: a turn of 0 is to be played
    // at once, a match or memory of 0 has no limit.
    std::optional<std::int64_t> turnLimit_;
    std::int64_t matchLimit_ = 0;
    std::optional<std::int64_t> timeLeft_;
    std::int64_t memoryLimit_ = 0;
    // kOwn and kOpponent stones; the colours follow from the counts when a move is chosen.
    Board stones_ = emptyBoard();
};

} // namespace penta::hall
