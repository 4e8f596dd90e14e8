#include "bench/baseline/FrozenLevelPicker.h"

#include "game/VcfSolver.h"
#include "bench/baseline/FrozenVctSearch.h"
#include "tools/ai/LevelPicker.h"
#include "tools/ai/MovePicker.h"
#include "game/ShapeScore.h"
#include "tools/ai/TreeSearch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace penta::hall::frozen {

namespace {

constexpr std::int64_t kWon = 1'000'000'000'000;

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
        return kWon / 2;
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
        if (c.own >= kFiveWorth && winsAt(c.index, me)) return kWon - ply;
    std::vector<int> blocks;
    for (const CellWorth& c : cells)
        if (c.theirs >= kFiveWorth && winsAt(c.index, opponent)) blocks.push_back(c.index);
    if (blocks.size() > 1) return -(kWon - ply - 1);
    const bool forced = blocks.size() == 1;
    if (forced && !allowed(blocks.front(), me)) return -(kWon - ply - 1);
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
    std::int64_t best = -kWon;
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

std::int64_t FrozenTreeValue(const Board& board, std::int8_t toMove, bool rule, const TreeLimits& limits) {
    return Search(board, rule, limits).negamax(toMove, limits.depth, kForcedPlies, 0, -kWon, kWon);
}

} // namespace



namespace {

// The threat search's limits in the shape this picker was written against.
struct VctLimits {
    int threats;
    std::size_t width;
    std::uint64_t maxNodes;
};

// Node budgets: the computer's own VCF and the opponent's are searched deeply;
// the many checks of a candidate move get less each, so that a reply stays well
// under a second.
constexpr TVcfLimits kVcfSearch{.MaxPlies = 35, .MaxNodes = 30000};
constexpr TVcfLimits kVcfCheck{.MaxPlies = 25, .MaxNodes = 3000};
// The VCT searches: level 3's own and the opponent's, level 2's own; then level 3's
// check of a defence: whether the opponent still has a VCT after it.
constexpr VctLimits kVctSearch{.threats = 4, .width = 12, .maxNodes = 60'000};
constexpr VctLimits kVctLevelTwo{.threats = 3, .width = 8, .maxNodes = 20'000};
constexpr VctLimits kVctCheck{.threats = 3, .width = 10, .maxNodes = 20'000};
// What level 3's checks of its defences may spend in all.
constexpr std::uint64_t kReplyNodes = 250'000;
// Level 3 reads this many of its best cells ahead, four plies each; the node bound
// keeps the nine searches of a reply under a second together.
constexpr std::size_t kReadAhead = 9;
constexpr TreeLimits kTree{.depth = 4, .width = 8, .maxNodes = 4'000};
// How many of the best cells by the window count are looked at more closely.
constexpr std::size_t kBestCells = 16;

using Cell = std::pair<int, int>;

std::uint8_t other(std::int8_t color) { return static_cast<std::uint8_t>(1 - color); }
Cell pairOf(TCell c) { return {c.X, c.Y}; }

// The threat search in the shape this picker was written against.
struct Vct {
    bool found = false;
    bool settled = true;
    std::optional<Cell> move;
    std::vector<Cell> stop;
    std::uint64_t nodes = 0;
};
struct VctSearch {
    static Vct find(const Board& b, std::int8_t attacker, bool rule, const VctLimits& limits) {
        const TVct v = FrozenFindVct(b, static_cast<std::uint8_t>(attacker), rule,
                               {.Threats = limits.threats, .Width = limits.width, .MaxNodes = limits.maxNodes});
        Vct vct;
        vct.found = v.Found, vct.settled = v.Settled, vct.nodes = v.Nodes;
        if (v.Move) vct.move = pairOf(*v.Move);
        for (TCell c : v.Stop) vct.stop.push_back(pairOf(c));
        return vct;
    }
};

bool allowed(const Board& b, Cell c, std::int8_t color, bool rule) {
    return b[cellIndex(c.first, c.second)] == kEmpty &&
           (!rule || color != kBlack || RenjuJudge::forbiddenAt(b, c.first, c.second) == ForbiddenKind::None);
}

Board with(Board b, Cell c, std::int8_t color) {
    b[cellIndex(c.first, c.second)] = color;
    return b;
}

bool hasVcf(const Board& b, std::uint8_t attacker, bool rule, const TVcfLimits& limits) {
    return FindVcf(b, attacker, rule, limits).Found;
}

// Surely no VCF: the search was settled without finding one.
bool surelyNoVcf(const Board& b, std::uint8_t attacker, bool rule) {
    const TVcf vcf = FindVcf(b, attacker, rule, kVcfCheck);
    return !vcf.Found && vcf.Settled;
}

// The VCF positions level 3's threat searches may spend on one reply, shared out
// as they come: each search gets its own limit or what is left, if less.
class NodeBudget {
public:
    explicit NodeBudget(std::uint64_t nodes) : left_(nodes) {}
    bool spent() const { return left_ == 0; }
    Vct find(const Board& b, std::int8_t attacker, bool rule, VctLimits limits) {
        limits.maxNodes = std::min(limits.maxNodes, left_);
        const Vct vct = VctSearch::find(b, attacker, rule, limits);
        left_ -= std::min(left_, vct.nodes);
        return vct;
    }

private:
    std::uint64_t left_;
};

struct Scored {
    Cell cell;
    std::int64_t score;
};

// The shapes a stone on the cell makes for itself and takes from the opponent;
// the window count breaks ties.
std::int64_t cellScore(const Board& b, Cell c, std::int8_t color) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    const auto [x, y] = c;
    return (ShapeScore::worth(b, x, y, color) * 12 + ShapeScore::worth(b, x, y, opponent) * 10) * 100 +
           MovePicker::windowScore(b, x, y, color) * 12 + MovePicker::windowScore(b, x, y, opponent) * 10;
}

// The empty cells near stones, best first by the shapes a stone there makes for
// itself and takes from the opponent; the window count breaks ties.
std::vector<Scored> rankedCells(const Board& b, std::int8_t color, std::size_t count) {
    std::vector<Scored> scored;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (b[cellIndex(x, y)] != kEmpty) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = onBoard(x + dx, y + dy) && b[cellIndex(x + dx, y + dy)] != kEmpty;
            if (!near) continue;
            scored.push_back({{x, y}, cellScore(b, {x, y}, color)});
        }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& c) { return a.score > c.score; });
    if (scored.size() > count) scored.resize(count);
    return scored;
}

std::vector<Cell> bestCells(const Board& b, std::int8_t color, std::size_t count) {
    std::vector<Cell> cells;
    for (const Scored& s : rankedCells(b, color, count)) cells.push_back(s.cell);
    return cells;
}

void addUnique(std::vector<Cell>& cells, Cell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

// A move after which the opponent surely has no VCF, tried on the cells of the
// opponent's sequence first, then on the best cells: the first that does, or with
// readAhead the one the tree search finds best of the first few that do.
std::optional<Cell> stopVcf(const Board& b, std::int8_t color, bool rule, const TVcf& theirs, bool readAhead) {
    std::vector<Cell> candidates;
    for (TCell c : theirs.Moves) addUnique(candidates, pairOf(c));
    for (Cell c : bestCells(b, color, kBestCells)) addUnique(candidates, c);
    std::optional<Cell> best;
    std::int64_t bestValue = 0;
    std::size_t read = 0;
    for (Cell c : candidates) {
        if (!allowed(b, c, color, rule)) continue;
        const Board after = with(b, c, color);
        if (!surelyNoVcf(after, other(color), rule)) continue;
        if (!readAhead) return c;
        if (read++ == kReadAhead) break;
        const std::int64_t value = -FrozenTreeValue(after, static_cast<std::int8_t>(other(color)), rule, kTree);
        if (!best || value > bestValue) best = c, bestValue = value;
    }
    return best;
}

// A three whose VCF the opponent cannot stop: after it, every reply on the
// cells of the VCF, and every four of the opponent, still leaves a VCF.
bool winsByThreat(const Board& after, std::int8_t color, bool rule, const TVcf& threat) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    std::vector<Cell> replies;
    for (TCell c : threat.Moves) addUnique(replies, pairOf(c));
    for (TCell c : FourMoves(after, other(color), rule)) addUnique(replies, pairOf(c));
    for (Cell r : replies) {
        if (!allowed(after, r, opponent, rule)) continue;
        if (!hasVcf(with(after, r, opponent), static_cast<std::uint8_t>(color), rule, kVcfCheck)) return false;
    }
    return true;
}

// No cell where one stone of color makes two threats at once (a double four, a
// four-three, or a double three that is not forbidden).
bool noDoubleThreat(const Board& b, std::int8_t color, bool rule) {
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (b[cellIndex(x, y)] == kEmpty && ShapeScore::worth(b, x, y, color) >= ShapeScore::kDoubleThreat &&
                allowed(b, {x, y}, color, rule))
                return false;
    return true;
}

struct Choice {
    std::optional<Cell> cell;
    bool winning = false;
};

// Among the best cells that leave the opponent no VCF found: a three whose VCF
// cannot be stopped, when there is one (winning). Otherwise the best by: leaving the
// opponent surely no VCF, then no double threat, threatening a VCF, then the ranking.
Choice searchThreats(const Board& b, std::int8_t color, bool rule) {
    Choice best;
    std::pair<int, std::int64_t> bestKey{-1, 0};
    for (const Scored& s : rankedCells(b, color, kBestCells)) {
        const Cell c = s.cell;
        if (!allowed(b, c, color, rule)) continue;
        const Board after = with(b, c, color);
        const TVcf theirs = FindVcf(after, other(color), rule, kVcfCheck);
        if (theirs.Found) continue;
        const TVcf threat = FindVcf(after, static_cast<std::uint8_t>(color), rule, kVcfCheck);
        if (threat.Found && winsByThreat(after, color, rule, threat)) return {c, true};
        const int rank = (theirs.Settled ? 4 : 0) + (noDoubleThreat(after, static_cast<std::int8_t>(other(color)), rule) ? 2 : 0) +
                         (threat.Found ? 1 : 0);
        if (!best.cell || std::pair{rank, s.score} > bestKey) best.cell = c, bestKey = {rank, s.score};
    }
    return best;
}

// Level 3 without a threat on either side: the best cells that leave the opponent
// surely no VCF and no double threat, and are no four spent for nothing; the first
// few of them read ahead by the tree search, the best by what it finds.
std::optional<Cell> quietMove(const Board& b, std::int8_t color, bool rule) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    struct Candidate {
        Cell cell;
        int rank;
        std::int64_t score;
    };
    std::vector<Candidate> candidates;
    for (const Scored& s : rankedCells(b, color, kBestCells)) {
        if (!allowed(b, s.cell, color, rule)) continue;
        const Board after = with(b, s.cell, color);
        const TVcf theirs = FindVcf(after, other(color), rule, kVcfCheck);
        if (theirs.Found) continue;
        const bool idleFour = !WinningCells(after, static_cast<std::uint8_t>(color), rule).empty();
        const bool safe = theirs.Settled && noDoubleThreat(after, opponent, rule);
        candidates.push_back({s.cell, (safe ? 2 : 0) + (idleFour ? 0 : 1), s.score});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& c) { return std::pair{a.rank, a.score} > std::pair{c.rank, c.score}; });
    if (candidates.empty()) return std::nullopt;
    const int bestRank = candidates.front().rank;
    std::optional<Cell> best;
    std::int64_t bestValue = 0;
    for (std::size_t i = 0; i < candidates.size() && i < kReadAhead && candidates[i].rank == bestRank; ++i) {
        const std::int64_t value = -FrozenTreeValue(with(b, candidates[i].cell, color), opponent, rule, kTree);
        if (!best || value > bestValue) best = candidates[i].cell, bestValue = value;
    }
    return best;
}

// Level 3: a move after which the opponent has neither a VCF nor a VCT, the best
// by the ranking among the cells of the opponent's threat and the best cells.
std::optional<Cell> stopVct(const Board& b, std::int8_t color, bool rule, const Vct& theirs, NodeBudget& budget) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    std::vector<Scored> candidates = rankedCells(b, color, kBestCells);
    std::vector<Cell> threat = theirs.stop;
    if (theirs.move) threat.push_back(*theirs.move);
    for (Cell c : threat)
        if (std::none_of(candidates.begin(), candidates.end(), [c](const Scored& s) { return s.cell == c; }))
            candidates.push_back({c, cellScore(b, c, color)});
    std::stable_sort(candidates.begin(), candidates.end(), [](const Scored& a, const Scored& c) { return a.score > c.score; });
    std::optional<Cell> unsettled;
    for (const Scored& s : candidates) {
        if (!allowed(b, s.cell, color, rule)) continue;
        const Board after = with(b, s.cell, color);
        if (!WinningCells(after, static_cast<std::uint8_t>(color), rule).empty()) continue;  // a four only delays
        if (hasVcf(after, other(color), rule, kVcfCheck)) continue;
        if (budget.spent()) break;
        const Vct left = budget.find(after, opponent, rule, kVctCheck);
        if (left.found) continue;
        if (left.settled) return s.cell;
        if (!unsettled) unsettled = s.cell;
    }
    return unsettled;
}

// A five, or the block of the opponent's one five point: nothing else counts then.
std::optional<Cell> immediate(const Board& b, std::int8_t color, bool rule) {
    const std::vector<TCell> own = WinningCells(b, static_cast<std::uint8_t>(color), rule);
    if (!own.empty()) return pairOf(own.front());
    for (TCell c : WinningCells(b, other(color), rule))
        if (allowed(b, pairOf(c), color, rule)) return pairOf(c);
    return std::nullopt;
}

} // namespace

std::optional<Cell> pick(const Board& b, std::int8_t color, bool rule, int level) {
    if (level <= kLowestLevel) return MovePicker::pick(b, color, rule);
    if (auto c = immediate(b, color, rule)) return c;
    if (!WinningCells(b, other(color), rule).empty()) return MovePicker::pick(b, color, rule);
    const TVcf own = FindVcf(b, static_cast<std::uint8_t>(color), rule, kVcfSearch);
    if (own.Found) return pairOf(own.Moves.front());
    const TVcf theirs = FindVcf(b, other(color), rule, kVcfSearch);
    if (theirs.Found) {
        if (auto c = stopVcf(b, color, rule, theirs, level >= kHighestLevel)) return c;
        return MovePicker::pick(b, color, rule);
    }
    if (const Vct vct = VctSearch::find(b, color, rule, level >= kHighestLevel ? kVctSearch : kVctLevelTwo);
        vct.found && allowed(b, *vct.move, color, rule))
        return vct.move;
    if (level >= kHighestLevel) {
        NodeBudget budget(kReplyNodes);
        if (const Vct vct = VctSearch::find(b, static_cast<std::int8_t>(other(color)), rule, kVctSearch); vct.found)
            if (auto c = stopVct(b, color, rule, vct, budget)) return c;
        if (auto c = quietMove(b, color, rule)) return c;
    }
    if (const Choice choice = searchThreats(b, color, rule); choice.cell) return choice.cell;
    return MovePicker::pick(b, color, rule);
}

} // namespace penta::hall::frozen
