#include "tools/ai/TreeSearch.h"

#include "tools/ai/ShapeBoard.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace penta::hall {

namespace {

// Worth of a stone that makes five, and of one that makes an open four or two
// fours, or a four and an open three, as ShapeScore weighs them.
constexpr std::int64_t kFiveWorth = 10'000'000;
constexpr std::int64_t kWinningWorth = 150'000;
// Forced blocks read beyond the depth, at most this many.
constexpr int kForcedPlies = 10;
// Cells put in order beyond the width, for the forbidden ones among them.
constexpr std::size_t kSpareCells = 4;
// The clock is read at the first position and once in this many after it.
constexpr std::uint64_t kClockEvery = 32;

struct CellWorth {
    int index;
    std::int64_t own, theirs;
};

class Search {
public:
    // Past maxNodes or the deadline, positions are read as leaves; with abortAtLimit
    // the search gives up instead (aborted()), its values no longer to be trusted.
    Search(const Board& board, bool rule, const TreeLimits& limits, Deadline* deadline, bool abortAtLimit)
        : shapes_(board), rule_(rule), limits_(limits), deadline_(deadline), abortAtLimit_(abortAtLimit),
          buffers_(static_cast<std::size_t>(std::max(limits.depth, 0) + kForcedPlies + 2)) {}

    std::int64_t negamax(std::int8_t me, int depth, int forcedLeft, int ply, std::int64_t alpha, std::int64_t beta);
    bool aborted() const { return aborted_; }
    std::uint64_t nodes() const { return nodes_; }
    ShapeBoard& shapes() { return shapes_; }

private:
    bool outOfTime();
    void worths(std::int8_t me, std::vector<CellWorth>& cells) const;
    std::int64_t leafValue(const std::vector<CellWorth>& cells, std::int8_t me) const;
    bool winningShape(const std::vector<CellWorth>& cells, std::int8_t colour, bool own) const {
        return std::any_of(cells.begin(), cells.end(), [&](const CellWorth& c) {
            return (own ? c.own : c.theirs) >= kWinningWorth && allowed(c.index, colour);
        });
    }
    bool allowed(int index, std::int8_t colour) const {
        return !rule_ || colour != kBlack || !shapes_.mayBeForbidden(index) ||
               RenjuJudge::forbiddenAt(shapes_.board(), index % kBoardSize, index / kBoardSize) == ForbiddenKind::None;
    }
    // For a cell whose worth shows a run of five or more: whether it wins, which for
    // black under the forbidden rule takes a run of exactly five.
    bool winsAt(int index, std::int8_t colour) const;

    ShapeBoard shapes_;
    bool rule_;
    TreeLimits limits_;
    Deadline* deadline_;
    bool abortAtLimit_;
    bool aborted_ = false;
    bool limitReached_ = false;
    std::uint64_t nodes_ = 0;
    // The cells of each ply, kept from position to position (a position's cells are
    // not read after its moves have been searched).
    std::vector<std::vector<CellWorth>> buffers_;
};

bool Search::outOfTime() {
    if (!limitReached_ && deadline_ && nodes_ % kClockEvery == 1 && deadline_->passed()) limitReached_ = true;
    if (nodes_ >= limits_.maxNodes) limitReached_ = true;
    return limitReached_;
}

bool Search::winsAt(int index, std::int8_t colour) const {
    if (!rule_ || colour != kBlack) return true;
    const Board& b = shapes_.board();
    const int x = index % kBoardSize, y = index / kBoardSize;
    for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
        int run = 1;
        for (int side : {1, -1})
            for (int k = 1; onBoard(x + side * k * dx, y + side * k * dy) && b[cellIndex(x + side * k * dx, y + side * k * dy)] == colour; ++k)
                ++run;
        if (run == 5) return true;
    }
    return false;
}

// The empty cells within two of a stone, with the worth of a stone there for the
// side to move and for the other side.
void Search::worths(std::int8_t me, std::vector<CellWorth>& cells) const {
    const auto opponent = static_cast<std::int8_t>(1 - me);
    cells.clear();
    for (int i = 0; i < kCells; ++i)
        if (shapes_.near(i)) cells.push_back({i, shapes_.worth(i, me), shapes_.worth(i, opponent)});
}

// The side to move makes its best shape first: a winning one wins unless the other
// side has one too, to answer with fours. Otherwise the shapes both sides could
// make, the mover's best counted twice.
std::int64_t Search::leafValue(const std::vector<CellWorth>& cells, std::int8_t me) const {
    if (winningShape(cells, me, true) && !winningShape(cells, static_cast<std::int8_t>(1 - me), false))
        return TreeSearch::kWon / 2;
    std::int64_t own = 0, theirs = 0, bestOwn = 0;
    for (const CellWorth& c : cells) {
        own += c.own, theirs += c.theirs;
        bestOwn = std::max(bestOwn, c.own);
    }
    return 2 * bestOwn + own - theirs;
}

std::int64_t Search::negamax(std::int8_t me, int depth, int forcedLeft, int ply, std::int64_t alpha, std::int64_t beta) {
    ++nodes_;
    const bool stop = outOfTime();
    if (stop && abortAtLimit_) {
        aborted_ = true;
        return 0;
    }
    const auto opponent = static_cast<std::int8_t>(1 - me);
    if (buffers_.size() <= static_cast<std::size_t>(ply)) buffers_.resize(static_cast<std::size_t>(ply) + 1);
    std::vector<CellWorth>& cells = buffers_[static_cast<std::size_t>(ply)];
    worths(me, cells);
    if (cells.empty()) return 0;
    for (const CellWorth& c : cells)
        if (c.own >= kFiveWorth && winsAt(c.index, me)) return TreeSearch::kWon - ply;
    int blocks = 0, block = -1;
    for (const CellWorth& c : cells)
        if (c.theirs >= kFiveWorth && winsAt(c.index, opponent)) ++blocks, block = c.index;
    if (blocks > 1) return -(TreeSearch::kWon - ply - 1);
    const bool forced = blocks == 1;
    if (forced && !allowed(block, me)) return -(TreeSearch::kWon - ply - 1);
    if ((depth <= 0 || stop) && (!forced || forcedLeft == 0)) return leafValue(cells, me);
    std::vector<int> moves;
    if (forced) {
        moves.push_back(block);
    } else {
        // Best first by the worth for both sides, the lower index first of equals: only
        // the first few are put in order, the rest when forbidden cells leave too few.
        const auto better = [](const CellWorth& a, const CellWorth& b) {
            const std::int64_t ka = a.own * 12 + a.theirs * 10, kb = b.own * 12 + b.theirs * 10;
            return ka != kb ? ka > kb : a.index < b.index;
        };
        std::size_t ordered = std::min(cells.size(), limits_.width + kSpareCells);
        std::partial_sort(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(ordered), cells.end(), better);
        for (std::size_t i = 0; i < cells.size() && moves.size() < limits_.width; ++i) {
            if (i == ordered) std::sort(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end(), better), ordered = cells.size();
            if (allowed(cells[i].index, me)) moves.push_back(cells[i].index);
        }
    }
    if (moves.empty()) return 0;
    std::int64_t best = -TreeSearch::kWon;
    for (int m : moves) {
        shapes_.place(m, me);
        const std::int64_t v = forced && forcedLeft > 0 ? -negamax(opponent, depth, forcedLeft - 1, ply + 1, -beta, -alpha)
                                                        : -negamax(opponent, depth - 1, forcedLeft, ply + 1, -beta, -alpha);
        shapes_.remove(m);
        if (aborted_) return 0;
        best = std::max(best, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return best;
}

} // namespace

std::int64_t TreeSearch::value(const Board& board, std::int8_t toMove, bool rule, const TreeLimits& limits, Deadline* deadline) {
    return Search(board, rule, limits, deadline, false).negamax(toMove, limits.depth, kForcedPlies, 0, -kWon, kWon);
}

TreeChoice TreeSearch::best(const Board& board, std::int8_t toMove, bool rule, const std::vector<std::pair<int, int>>& moves,
                            const TreeLimits& limits, Deadline& deadline) {
    Search search(board, rule, limits, &deadline, true);
    const auto opponent = static_cast<std::int8_t>(1 - toMove);
    std::vector<std::pair<int, int>> order;
    for (const auto& m : moves)
        if (onBoard(m.first, m.second) && board[cellIndex(m.first, m.second)] == kEmpty) order.push_back(m);
    if (order.empty()) return {moves.empty() ? std::pair{-1, -1} : moves.front(), 0, 0, 0};
    TreeChoice choice{order.front(), 0, 0, 0};
    for (int depth = 0; depth <= limits.depth && !search.aborted(); ++depth) {
        std::int64_t alpha = -kWon - 1;
        std::optional<std::pair<int, int>> bestHere;
        for (const auto& move : order) {
            const int index = cellIndex(move.first, move.second);
            search.shapes().place(index, toMove);
            const std::int64_t v = -search.negamax(opponent, depth, kForcedPlies, 1, -kWon - 1, -alpha);
            search.shapes().remove(index);
            if (search.aborted()) break;
            if (v > alpha) alpha = v, bestHere = move;
        }
        // The previous best was read first: whatever beat it in part of a reading is better.
        if (bestHere && (!search.aborted() || *bestHere != order.front())) {
            choice.cell = *bestHere, choice.value = alpha;
            if (!search.aborted()) choice.depth = depth;
            std::rotate(order.begin(), std::find(order.begin(), order.end(), *bestHere), std::find(order.begin(), order.end(), *bestHere) + 1);
        }
        if (alpha >= kWon / 2 || alpha <= -kWon / 2) break;  // a win or a loss read out
    }
    choice.nodes = search.nodes();
    return choice;
}

} // namespace penta::hall
