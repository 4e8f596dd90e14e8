/*
 * Keeps one game's state and updates board, move list, clocks and request flags together. start()
 * resets all of it and lays the opening stones. place(), takeBack() and swap() call chargeClock()
 * before they change moves_ or the colours, because seatToMove() is derived from the length of
 * moves_ and from blackSeat_. Each board change calls clearRequests(), which advances turn_ so
 * that earlier draw and undo requests lapse.
 */
#include "tools/server/TableGame.h"

#include <utility>

namespace penta::hall {

namespace {
// A move arriving within this much of the limit still counts: the clients show the
// last second and the packet needs time to travel.
constexpr std::int64_t kGraceMs = 1000;
} // namespace

void TableGame::start(int blackSeat, std::int64_t nowMs) {
    board_ = emptyBoard();
    moves_.clear();
    running_ = true;
    swapped_ = false;
    blackSeat_ = blackSeat;
    clearRequests();
    turn_ = 0;
    // turn_ goes back to 0 after clearRequests() raised it, and -1 in every asked-in slot lets
    // both seats ask in the first turn.
    drawAskedIn_[0] = drawAskedIn_[1] = undoAskedIn_[0] = undoAskedIn_[1] = -1;
    gameLeftMs_[0] = gameLeftMs_[1] = std::int64_t{rules_.gameSeconds} * 1000;
    turnStartMs_ = nowMs;
    lastEnd_.reset();
    // Colours alternate by list position, black at even indices; a skipped cell does not advance
    // the colour, so the next valid stone takes it.
    for (auto [x, y] : rules_.opening) {
        if (!onBoard(x, y) || board_[cellIndex(x, y)] != kEmpty) continue;
        board_[cellIndex(x, y)] = static_cast<TStoneColor>(moves_.size() % 2);
        moves_.emplace_back(x, y);
    }
}

void TableGame::clearRequests() {
    ++turn_;
    drawAsked_[0] = drawAsked_[1] = false;
    undoAsked_[0] = undoAsked_[1] = false;
}

void TableGame::chargeClock(std::int64_t nowMs) {
    gameLeftMs_[seatToMove()] -= elapsed(nowMs);
    turnStartMs_ = nowMs;
}

Placement TableGame::place(int seat, int x, int y, std::int64_t nowMs) {
    if (!running_ || seat != seatToMove() || !onBoard(x, y)) return {};
    if (choosingFifth()) {
        // The move names one of the two offered fifth stones, moves_[4] or moves_[5]. Its
        // coordinates go into moves_ a second time and the other candidate leaves the board, so
        // three entries stand for one stone.
        const std::pair<int, int> kept{x, y};
        if (kept != moves_[4] && kept != moves_[5]) return {};
        chargeClock(nowMs);
        moves_.push_back(kept);
        auto [rx, ry] = removedFifthCandidate(moves_);
        board_[cellIndex(rx, ry)] = kEmpty;
        clearRequests();
        return {Placed::Played, {}};
    }
    if (board_[cellIndex(x, y)] != kEmpty) return {};
    const TStoneColor color = colorOf(seat);
    // The second offered fifth stone is judged on the board it would stand on: without
    // the first one, since only one of them stays.
    Board judged = board_;
    if (rules_.fifthChoiceRule && moveCount() == 5) judged[cellIndex(moves_[4].first, moves_[4].second)] = kEmpty;
    TJudgement j = JudgeMove(judged, {x, y}, color, rules_.forbiddenRule);
    chargeClock(nowMs);
    board_[cellIndex(x, y)] = color;
    moves_.emplace_back(x, y);
    clearRequests();
    if (j.Outcome == TMoveOutcome::Win) return {Placed::Ended, {seat, ResultType::Line, j.Win, fkNone}};
    if (j.Outcome == TMoveOutcome::Forbidden)
        return {Placed::Ended, {seat, ResultType::Forbidden, pkNone, j.Forbidden}};
    // A full board of 225 stones with no win or forbidden move is a draw; stonesOnBoard()
    // subtracts the two extra fifth-choice entries.
    if (stonesOnBoard() == kCells) return {Placed::Ended, {0, ResultType::Draw}};
    return {Placed::Played, {}};
}

int TableGame::stonesOnBoard() const {
    bool chosen = rules_.fifthChoiceRule && moveCount() >= kFifthChoiceMove;
    return moveCount() - (chosen ? 2 : 0);
}

bool TableGame::hasStones(int seat) const {
    // Black's first stone is move 1 and white's is move 2, so a seat has a stone once moveCount()
    // reaches that number.
    int first = seat == blackSeat_ ? 1 : 2;
    return moveCount() >= first;
}

void TableGame::takeBack(int seat, std::int64_t nowMs) {
    chargeClock(nowMs);
    // Pops at least one move, then stops once it is `seat`'s turn: one move when `seat` played
    // last, two when the other seat did.
    while (!moves_.empty()) {
        // Popping the choice entry puts the dropped candidate back as a black stone and leaves the
        // kept one, which still has its own earlier entry.
        if (rules_.fifthChoiceRule && moveCount() == kFifthChoiceMove) {
            auto [rx, ry] = removedFifthCandidate(moves_); // offered again; the kept one stays
            board_[cellIndex(rx, ry)] = kBlack;
        } else {
            auto [x, y] = moves_.back();
            board_[cellIndex(x, y)] = kEmpty;
        }
        moves_.pop_back();
        if (seatToMove() == seat) break;
    }
    clearRequests();
}

bool TableGame::maySwap(int seat) const {
    return rules_.swapRule && running_ && !swapped_ && moveCount() == 3 && colorOf(seat) == kWhite;
}

void TableGame::swap(std::int64_t nowMs) {
    chargeClock(nowMs);
    blackSeat_ = 1 - blackSeat_;
    swapped_ = true;
}

std::optional<int> TableGame::timedOut(std::int64_t nowMs) const {
    if (!running_) return std::nullopt;
    int seat = seatToMove();
    std::int64_t used = elapsed(nowMs);
    // Example with stepSeconds 60: a move pending for 61000 ms is still in time, and one at 61001
    // ms has timed out. The same grace applies to the game clock.
    if (used > std::int64_t{rules_.stepSeconds} * 1000 + kGraceMs || used > gameLeftMs_[seat] + kGraceMs) return seat;
    return std::nullopt;
}

void TableGame::finish(const GameEnd& end) {
    running_ = false;
    lastEnd_ = end;
    clearRequests();
}

void TableGame::fillSnapshot(TableSnapshot& s, std::int64_t nowMs) const {
    s.running = running_;
    s.stepLimit = rules_.stepSeconds;
    s.forbiddenRule = rules_.forbiddenRule;
    s.swapRule = rules_.swapRule;
    s.fifthChoiceRule = rules_.fifthChoiceRule;
    s.blackSeat = static_cast<std::uint8_t>(blackSeat_);
    s.seatToMove = static_cast<std::uint8_t>(seatToMove());
    for (int seat = 0; seat < 2; ++seat) {
        // Only the seat to move has its running turn subtracted, so the waiting seat shows its
        // full step time. Division truncates, so 59999 ms left shows as 59 seconds.
        std::int64_t used = running_ && seat == seatToMove() ? elapsed(nowMs) : 0;
        s.gameTime[seat] = static_cast<std::int32_t>((gameLeftMs_[seat] - used) / 1000);
        s.stepTime[seat] = static_cast<std::int32_t>((std::int64_t{rules_.stepSeconds} * 1000 - used) / 1000);
        s.drawAsked[seat] = drawAsked_[seat];
        s.undoAsked[seat] = undoAsked_[seat];
    }
    s.moves = moves_;
    if (lastEnd_) {
        s.resultSeat = lastEnd_->seat;
        s.resultColor = static_cast<std::uint8_t>(colorOf(lastEnd_->seat));
        s.resultType = lastEnd_->type;
        s.winKind = static_cast<std::uint8_t>(lastEnd_->win);
        s.forbiddenKind = static_cast<std::uint8_t>(lastEnd_->forbidden);
    }
}

} // namespace penta::hall
