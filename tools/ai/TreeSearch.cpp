#include "tools/ai/TreeSearch.h"

#include "tools/ai/ShapeScore.h"

#include <algorithm>
#include <vector>

namespace penta::hall {

namespace {

// Worth of a stone that makes five, and of one that makes an open four or two
// fours, or a four and an open three, as ShapeScore weighs them.
constexpr std::int64_t kFiveWorth = 10'000'000;
constexpr std::int64_t kWinningWorth = 150'000;
// Forced blocks read beyond the depth, at most this many.
constexpr int kForcedPlies = 10;

struct CellWorth {
    int index;
    std::int64_t own, theirs;
};

class Search {
public:
    Search(const Board& board, bool rule, const TreeLimits& limits) : board_(board), rule_(rule), limits_(limits) {}

    std::int64_t negamax(std::int8_t me, int depth, int forcedLeft, int ply, std::int64_t alpha, std::int64_t beta);

private:
    std::vector<CellWorth> worths(std::int8_t me) const;
    std::int64_t leafValue(const std::vector<CellWorth>& cells, std::int8_t me) const;
    bool winningShape(const std::vector<CellWorth>& cells, std::int8_t colour, bool own) const {
        return std::any_of(cells.begin(), cells.end(), [&](const CellWorth& c) {
            return (own ? c.own : c.theirs) >= kWinningWorth && allowed(c.index, colour);
        });
    }
    bool allowed(int index, std::int8_t colour) const {
        return !rule_ || colour != kBlack ||
               RenjuJudge::forbiddenAt(board_, index % kBoardSize, index / kBoardSize) == ForbiddenKind::None;
    }
    bool winsAt(int index, std::int8_t colour) const {
        return RenjuJudge::judgeMove(board_, index % kBoardSize, index / kBoardSize, colour, rule_).outcome == MoveOutcome::Win;
    }

    Board board_;
    bool rule_;
    TreeLimits limits_;
    std::uint64_t nodes_ = 0;
};

// The empty cells within two of a stone, with the worth of a stone there for the
// side to move and for the other side.
std::vector<CellWorth> Search::worths(std::int8_t me) const {
    const auto opponent = static_cast<std::int8_t>(1 - me);
    std::array<bool, kCells> near{};
    for (int i = 0; i < kCells; ++i) {
        if (board_[i] == kEmpty) continue;
        const int x = i % kBoardSize, y = i / kBoardSize;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (onBoard(x + dx, y + dy)) near[cellIndex(x + dx, y + dy)] = true;
    }
    std::vector<CellWorth> cells;
    for (int i = 0; i < kCells; ++i) {
        if (!near[i] || board_[i] != kEmpty) continue;
        const int x = i % kBoardSize, y = i / kBoardSize;
        cells.push_back({i, ShapeScore::worth(board_, x, y, me), ShapeScore::worth(board_, x, y, opponent)});
    }
    return cells;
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
    const auto opponent = static_cast<std::int8_t>(1 - me);
    std::vector<CellWorth> cells = worths(me);
    if (cells.empty()) return 0;
    for (const CellWorth& c : cells)
        if (c.own >= kFiveWorth && winsAt(c.index, me)) return TreeSearch::kWon - ply;
    std::vector<int> blocks;
    for (const CellWorth& c : cells)
        if (c.theirs >= kFiveWorth && winsAt(c.index, opponent)) blocks.push_back(c.index);
    if (blocks.size() > 1) return -(TreeSearch::kWon - ply - 1);
    const bool forced = blocks.size() == 1;
    if (forced && !allowed(blocks.front(), me)) return -(TreeSearch::kWon - ply - 1);
    if ((depth <= 0 || nodes_ >= limits_.maxNodes) && (!forced || forcedLeft == 0)) {
        return leafValue(cells, me);
    }
    std::vector<int> moves;
    if (forced) {
        moves = blocks;
    } else {
        std::stable_sort(cells.begin(), cells.end(), [](const CellWorth& a, const CellWorth& b) {
            return a.own * 12 + a.theirs * 10 > b.own * 12 + b.theirs * 10;
        });
        for (const CellWorth& c : cells) {
            if (moves.size() >= limits_.width) break;
            if (allowed(c.index, me)) moves.push_back(c.index);
        }
    }
    if (moves.empty()) return 0;
    std::int64_t best = -TreeSearch::kWon;
    for (int m : moves) {
        board_[m] = me;
        const std::int64_t v = forced && forcedLeft > 0 ? -negamax(opponent, depth, forcedLeft - 1, ply + 1, -beta, -alpha)
                                                        : -negamax(opponent, depth - 1, forcedLeft, ply + 1, -beta, -alpha);
        board_[m] = kEmpty;
        best = std::max(best, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return best;
}

} // namespace

std::int64_t TreeSearch::value(const Board& board, std::int8_t toMove, bool rule, const TreeLimits& limits) {
    return Search(board, rule, limits).negamax(toMove, limits.depth, kForcedPlies, 0, -kWon, kWon);
}

} // namespace penta::hall
