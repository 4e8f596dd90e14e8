#pragma once
// The Gomocup (Piskvork) brain protocol over text lines: the manager sends
// START, INFO, BEGIN, TURN, BOARD ... DONE, TAKEBACK, RESTART, ABOUT and END;
// the brain answers "OK", a move "x,y" (x the column, y the row from the top,
// both from 0), "ERROR ..." or "UNKNOWN ...". Our computer opponent plays the
// moves; "INFO rule" with the Renju bit (4) binds black by the forbidden rule.
// Black moves first: the brain is black when both sides have as many stones.

#include "tools/board/HallBoard.h"

#include <string>
#include <string_view>
#include <vector>

namespace penta::hall {

class BrainProtocol {
public:
    explicit BrainProtocol(int level) : level_(level) {}

    // The lines to write for one line read (without its line end).
    std::vector<std::string> handle(std::string_view line);
    bool ended() const { return ended_; }

private:
    std::vector<std::string> start(std::string_view size);
    std::vector<std::string> place(std::string_view coordinates, std::int8_t who);
    std::vector<std::string> boardLine(std::string_view line);
    std::vector<std::string> takeBack(std::string_view coordinates);
    std::vector<std::string> reply();

    int level_;
    bool started_ = false;
    bool readingBoard_ = false;
    bool ended_ = false;
    bool forbiddenRule_ = false;
    // kOwn and kOpponent stones; the colours follow from the counts when a move is chosen.
    Board stones_ = emptyBoard();
};

} // namespace penta::hall
