#pragma once
// One Gobang game as the server keeps it: board, moves, colours, turn, clocks and the
// pending draw and undo requests. It decides nothing about users; TableServer does.

#include "tools/server/HallProtocol.h"
#include "tools/board/MoveOrder.h"
#include "tools/board/HallBoard.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace penta::hall {

struct TableRules {
    std::int32_t gameSeconds = 900;
    std::int32_t stepSeconds = 60;
    bool forbiddenRule = true;
    bool swapRule = false;
    bool fifthChoiceRule = false; // black offers two fifth moves and white keeps one
    std::int64_t scorePerGame = 10;
    // How long a seated player may leave the other, who is ready, waiting before his seat
    // is freed.
    std::int64_t readyWaitMs = 60'000;
    // Stones every game starts from, black first and then alternately (a study
    // position); cells off the board or taken are left out.
    std::vector<std::pair<int, int>> opening;
};

struct GameEnd {
    int seat = 0; // the winner for a line, the loser otherwise; 0 for a draw
    ResultType type = ResultType::None;
    TPatternKind win = pkNone;
    TForbiddenKind forbidden = fkNone;
};

// What a stone did: not legal now, played, or played and ended the game (how: end).
enum class Placed { Refused, Played, Ended };
struct Placement {
    Placed outcome = Placed::Refused;
    GameEnd end;
};

class TableGame {
public:
    explicit TableGame(const TableRules& rules) : rules_(rules) {}

    void start(int blackSeat, std::int64_t nowMs);
    bool running() const { return running_; }
    int blackSeat() const { return blackSeat_; }
    TStoneColor colorOf(int seat) const { return seat == blackSeat_ ? kBlack : kWhite; }
    int seatToMove() const { return seatOfMove(static_cast<int>(moves_.size()) + 1); }
    int moveCount() const { return static_cast<int>(moves_.size()); }
    const Board& board() const { return board_; }
    const std::vector<std::pair<int, int>>& moves() const { return moves_; }

    // A stone of `seat`: refused when the move is not legal now (out of turn, taken cell).
    // A legal move may end the game. Under the fifth-move choice, white's move 7 names the
    // offered fifth stone it keeps; the other one leaves the board.
    Placement place(int seat, int x, int y, std::int64_t nowMs);

    // A seat asks once per turn for each kind of request: not again while its request
    // waits, nor after it was turned down (a move) until the board changes once more.
    bool mayAskDraw(int seat) const { return drawAskedIn_[seat] != turn_; }
    bool mayAskUndo(int seat) const { return undoAskedIn_[seat] != turn_; }
    void askDraw(int seat) {
        drawAsked_[seat] = true;
        drawAskedIn_[seat] = turn_;
    }
    bool drawAsked(int seat) const { return drawAsked_[seat]; }
    bool undoAsked(int seat) const { return undoAsked_[seat]; }
    bool hasStones(int seat) const;
    void askUndo(int seat) {
        undoAsked_[seat] = true;
        undoAskedIn_[seat] = turn_;
    }
    // Takes back moves until it is `seat`'s turn again (one or two moves).
    void takeBack(int seat, std::int64_t nowMs);
    bool maySwap(int seat) const;
    void swap(std::int64_t nowMs);

    // The seat whose clock ran out, if any.
    std::optional<int> timedOut(std::int64_t nowMs) const;
    void finish(const GameEnd& end);
    const std::optional<GameEnd>& lastEnd() const { return lastEnd_; }

    void fillSnapshot(TableSnapshot& s, std::int64_t nowMs) const;

private:
    int seatOfMove(int number) const {
        return colorOfMove(number, rules_.fifthChoiceRule) == kBlack ? blackSeat_ : 1 - blackSeat_;
    }
    bool choosingFifth() const { return rules_.fifthChoiceRule && moveCount() == kFifthChoiceMove - 1; }
    int stonesOnBoard() const;
    void clearRequests();
    void chargeClock(std::int64_t nowMs);
    std::int64_t elapsed(std::int64_t nowMs) const { return nowMs - turnStartMs_; }

    TableRules rules_;
    Board board_ = emptyBoard();
    std::vector<std::pair<int, int>> moves_;
    bool running_ = false;
    bool swapped_ = false;
    int blackSeat_ = 0;
    bool drawAsked_[2] = {false, false};
    bool undoAsked_[2] = {false, false};
    // The board changes of this game so far, and the change in which each seat last asked.
    int turn_ = 0;
    int drawAskedIn_[2] = {-1, -1};
    int undoAskedIn_[2] = {-1, -1};
    std::int64_t gameLeftMs_[2] = {0, 0};
    std::int64_t turnStartMs_ = 0;
    std::optional<GameEnd> lastEnd_;
};

} // namespace penta::hall
