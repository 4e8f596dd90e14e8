#include "tools/ai/LevelPicker.h"

#include "game/VcfSolver.h"
#include "game/VctSearch.h"
#include "tools/ai/MovePicker.h"
#include "game/ShapeScore.h"
#include "tools/ai/TreeSearch.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace penta::hall {

namespace {

// Node budgets: the computer's own VCF and the opponent's are searched deeply;
// the many checks of a candidate move get less each, so that a reply stays well
// under a second.
constexpr TVcfLimits kVcfSearch{.MaxPlies = 35, .MaxNodes = 30000};
constexpr TVcfLimits kVcfCheck{.MaxPlies = 25, .MaxNodes = 3000};
// The VCT searches: level 3's own and the opponent's, level 2's own; then level 3's
// check of a defence: whether the opponent still has a VCT after it. They give up a
// line at a four they must block, as the levels' replies were timed and matched.
constexpr TVctLimits kVctSearch{.Threats = 4, .Width = 12, .MaxNodes = 60'000, .ReadsForcedBlocks = false};
constexpr TVctLimits kVctLevelTwo{.Threats = 3, .Width = 8, .MaxNodes = 20'000, .ReadsForcedBlocks = false};
constexpr TVctLimits kVctCheck{.Threats = 3, .Width = 10, .MaxNodes = 20'000, .ReadsForcedBlocks = false};
// What level 3's checks of its defences may spend in all.
constexpr std::uint64_t kReplyNodes = 250'000;
// Level 3 reads this many of its best cells ahead together, a ply deeper at a time
// up to the depth, within the node bound; given a deadline, until the deadline within a
// larger bound (more than a table reply reads on this machine).
constexpr std::size_t kReadAhead = 9;
constexpr TreeLimits kTree{.depth = 8, .width = 8, .maxNodes = 40'000};
constexpr TreeLimits kTreeByTime{.depth = 12, .width = 8, .maxNodes = 400'000};
// Positions per millisecond the VCF search reads at the least on this machine, for
// cutting its node limits to the time left; the VCT's limit counts VCF positions.
constexpr std::uint64_t kVcfNodesPerMs = 200;
// Level 3's time for checking that its quiet move leaves the opponent no VCT, and
// how many of its cells it checks at most.
constexpr Deadline::Milliseconds kVctCheckTime{150};
constexpr std::size_t kVctChecks = 4;
// How many of the moves that stop the opponent's VCT level 3 reads ahead together
// within a deadline; without one it plays the first.
constexpr std::size_t kDefences = 4;
// How many of the best cells by the window count are looked at more closely.
constexpr std::size_t kBestCells = 16;

using Cell = std::pair<int, int>;

Cell pairOf(TCell c) { return {c.X, c.Y}; }

bool allowed(const Board& b, Cell c, TStoneColor color, bool rule) {
    return b[cellIndex(c.first, c.second)] == kEmpty &&
           (!rule || color != kBlack || ExactForbiddenKind(b, {c.first, c.second}) == fkNone);
}

Board with(Board b, Cell c, TStoneColor color) {
    b[cellIndex(c.first, c.second)] = color;
    return b;
}

// A reply that the deadline bounds: with more time than this, or none, level 3 reads
// within its node bounds as if there were no clock.
constexpr Deadline::Milliseconds kLongestTimedReply{60'000};
bool timed(Deadline& deadline) { return deadline.left() <= kLongestTimedReply; }

TreeLimits treeLimits(Deadline& deadline) { return timed(deadline) ? kTreeByTime : kTree; }

// A VCF search within the limits cut to the time left.
TVcf findVcf(const Board& b, TStoneColor attacker, bool rule, TVcfLimits limits, Deadline& deadline) {
    limits.MaxNodes = deadline.nodes(limits.MaxNodes, kVcfNodesPerMs);
    return FindVcf(b, attacker, rule, limits);
}

bool hasVcf(const Board& b, TStoneColor attacker, bool rule, const TVcfLimits& limits, Deadline& deadline) {
    return findVcf(b, attacker, rule, limits, deadline).Found;
}

// Surely no VCF: the search was settled without finding one.
bool surelyNoVcf(const Board& b, TStoneColor attacker, bool rule, Deadline& deadline) {
    const TVcf vcf = findVcf(b, attacker, rule, kVcfCheck, deadline);
    return !vcf.Found && vcf.Settled;
}

TVct findVct(const Board& b, TStoneColor attacker, bool rule, TVctLimits limits, Deadline& deadline) {
    limits.MaxNodes = deadline.nodes(limits.MaxNodes, kVcfNodesPerMs);
    const std::function<bool()> passed = [&deadline] { return deadline.passed(); };
    limits.Stop = &passed;
    return FindVct(b, attacker, rule, limits);
}

// The VCF positions level 3's threat searches may spend on one reply, shared out
// as they come: each search gets its own limit or what is left, if less.
class NodeBudget {
public:
    NodeBudget(std::uint64_t nodes, Deadline& deadline) : left_(nodes), deadline_(deadline) {}
    bool spent() const { return left_ == 0 || deadline_.passed(); }
    TVct find(const Board& b, TStoneColor attacker, bool rule, TVctLimits limits) {
        limits.MaxNodes = std::min(limits.MaxNodes, left_);
        const TVct vct = findVct(b, attacker, rule, limits, deadline_);
        left_ -= std::min(left_, vct.Nodes);
        return vct;
    }

private:
    std::uint64_t left_;
    Deadline& deadline_;
};

struct Scored {
    Cell cell;
    std::int64_t score;
};

// The shapes a stone on the cell makes for itself and takes from the opponent;
// the window count breaks ties.
std::int64_t cellScore(const Board& b, Cell c, TStoneColor color) {
    const TStoneColor opponent = OtherColor(color);
    const auto [x, y] = c;
    return (ShapeScore::worth(b, TCell{x, y}, color) * 12 + ShapeScore::worth(b, TCell{x, y}, opponent) * 10) * 100 +
           MovePicker::windowScore(b, x, y, color) * 12 + MovePicker::windowScore(b, x, y, opponent) * 10;
}

// The empty cells near stones, best first by the shapes a stone there makes for
// itself and takes from the opponent; the window count breaks ties.
std::vector<Scored> rankedCells(const Board& b, TStoneColor color, std::size_t count) {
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

std::vector<Cell> bestCells(const Board& b, TStoneColor color, std::size_t count) {
    std::vector<Cell> cells;
    for (const Scored& s : rankedCells(b, color, count)) cells.push_back(s.cell);
    return cells;
}

void addUnique(std::vector<Cell>& cells, Cell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

// The best of the cells by the tree search that leaves the opponent no VCT found: the
// tree search stops short of the deadline to leave time for the checks, of the chosen
// cell first, then of the others in their order.
Cell bestSafe(const Board& b, TStoneColor color, bool rule, std::vector<Cell> cells, NodeBudget& budget,
              Deadline& deadline) {
    const TStoneColor opponent = OtherColor(color);
    Deadline treeDeadline = deadline.before(kVctCheckTime);
    const Cell chosen = TreeSearch::best(b, color, rule, cells, treeLimits(deadline), treeDeadline).cell;
    const auto at = std::find(cells.begin(), cells.end(), chosen);
    if (at != cells.end()) std::rotate(cells.begin(), at, at + 1);
    for (std::size_t i = 0; i < cells.size() && i < kVctChecks && !budget.spent(); ++i)
        if (!budget.find(with(b, cells[i], color), opponent, rule, kVctCheck).Found) return cells[i];
    return chosen;
}

// A move after which the opponent surely has no VCF, tried on the cells of the
// opponent's sequence first, then on the best cells: the first that does, or with
// readAhead the one the tree search finds best of the first few that do and leaves
// the opponent no VCT found.
std::optional<Cell> stopVcf(const Board& b, TStoneColor color, bool rule, const TVcf& theirs, bool readAhead,
                            NodeBudget& budget, Deadline& deadline) {
    std::vector<Cell> candidates;
    for (TCell c : theirs.Moves) addUnique(candidates, pairOf(c));
    for (Cell c : bestCells(b, color, kBestCells)) addUnique(candidates, c);
    std::vector<Cell> stops;
    for (Cell c : candidates) {
        if (!allowed(b, c, color, rule)) continue;
        if (!surelyNoVcf(with(b, c, color), OtherColor(color), rule, deadline)) continue;
        stops.push_back(c);
        if (!readAhead || stops.size() == kReadAhead || deadline.passed()) break;
    }
    if (stops.size() <= 1) return stops.empty() ? std::nullopt : std::optional<Cell>(stops.front());
    return bestSafe(b, color, rule, stops, budget, deadline);
}

// A three whose VCF the opponent cannot stop: after it, every reply on the
// cells of the VCF, and every four of the opponent, still leaves a VCF.
bool winsByThreat(const Board& after, TStoneColor color, bool rule, const TVcf& threat, Deadline& deadline) {
    const TStoneColor opponent = OtherColor(color);
    std::vector<Cell> replies;
    for (TCell c : threat.Moves) addUnique(replies, pairOf(c));
    for (TCell c : FourMoves(after, OtherColor(color), rule)) addUnique(replies, pairOf(c));
    for (Cell r : replies) {
        if (!allowed(after, r, opponent, rule)) continue;
        if (!hasVcf(with(after, r, opponent), color, rule, kVcfCheck, deadline)) return false;
    }
    return true;
}

// No cell where one stone of color makes two threats at once (a double four, a
// four-three, or a double three that is not forbidden).
bool noDoubleThreat(const Board& b, TStoneColor color, bool rule) {
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (b[cellIndex(x, y)] == kEmpty && ShapeScore::worth(b, TCell{x, y}, color) >= ShapeScore::kDoubleThreat &&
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
Choice searchThreats(const Board& b, TStoneColor color, bool rule, Deadline& deadline) {
    Choice best;
    std::pair<int, std::int64_t> bestKey{-1, 0};
    for (const Scored& s : rankedCells(b, color, kBestCells)) {
        if (best.cell && deadline.passed()) break;
        const Cell c = s.cell;
        if (!allowed(b, c, color, rule)) continue;
        const Board after = with(b, c, color);
        const TVcf theirs = findVcf(after, OtherColor(color), rule, kVcfCheck, deadline);
        if (theirs.Found) continue;
        const TVcf threat = findVcf(after, color, rule, kVcfCheck, deadline);
        if (threat.Found && winsByThreat(after, color, rule, threat, deadline)) return {c, true};
        const int rank = (theirs.Settled ? 4 : 0) + (noDoubleThreat(after, OtherColor(color), rule) ? 2 : 0) +
                         (threat.Found ? 1 : 0);
        if (!best.cell || std::pair{rank, s.score} > bestKey) {
            best.cell = c;
            bestKey = {rank, s.score};
        }
    }
    return best;
}

// Level 3 without a threat on either side: the best cells that leave the opponent
// surely no VCF and no double threat, and are no four spent for nothing; the first
// few of them read ahead together by the tree search, the best by what it finds that
// leaves the opponent no VCT either.
std::optional<Cell> quietMove(const Board& b, TStoneColor color, bool rule, NodeBudget& budget, Deadline& deadline) {
    const TStoneColor opponent = OtherColor(color);
    struct Candidate {
        Cell cell;
        int rank;
        std::int64_t score;
    };
    std::vector<Candidate> candidates;
    for (const Scored& s : rankedCells(b, color, kBestCells)) {
        if (!candidates.empty() && deadline.passed()) break;
        if (!allowed(b, s.cell, color, rule)) continue;
        const Board after = with(b, s.cell, color);
        const TVcf theirs = findVcf(after, OtherColor(color), rule, kVcfCheck, deadline);
        if (theirs.Found) continue;
        const bool idleFour = !WinningCells(after, color, rule).empty();
        const bool safe = theirs.Settled && noDoubleThreat(after, opponent, rule);
        candidates.push_back({s.cell, (safe ? 2 : 0) + (idleFour ? 0 : 1), s.score});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& c) {
        return std::pair{a.rank, a.score} > std::pair{c.rank, c.score};
    });
    if (candidates.empty()) return std::nullopt;
    std::vector<Cell> read;
    for (std::size_t i = 0; i < candidates.size() && i < kReadAhead && candidates[i].rank == candidates.front().rank;
         ++i)
        read.push_back(candidates[i].cell);
    return bestSafe(b, color, rule, read, budget, deadline);
}

// Level 3: a move after which the opponent has neither a VCF nor a VCT, among the cells
// of the opponent's threat and the best cells: of the first few found in the ranking's
// order, the one the tree search finds best.
std::optional<Cell> stopVct(const Board& b, TStoneColor color, bool rule, const TVct& theirs, NodeBudget& budget,
                            Deadline& deadline) {
    const TStoneColor opponent = OtherColor(color);
    std::vector<Scored> candidates = rankedCells(b, color, kBestCells);
    std::vector<Cell> threat;
    for (TCell c : theirs.Stop) threat.push_back(pairOf(c));
    if (theirs.Move) threat.push_back(pairOf(*theirs.Move));
    for (Cell c : threat)
        if (std::none_of(candidates.begin(), candidates.end(), [c](const Scored& s) { return s.cell == c; }))
            candidates.push_back({c, cellScore(b, c, color)});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Scored& a, const Scored& c) { return a.score > c.score; });
    std::optional<Cell> unsettled;
    std::vector<Cell> defences;
    for (const Scored& s : candidates) {
        if (!allowed(b, s.cell, color, rule)) continue;
        const Board after = with(b, s.cell, color);
        if (!WinningCells(after, color, rule).empty()) continue; // a four only delays
        if (hasVcf(after, OtherColor(color), rule, kVcfCheck, deadline)) continue;
        if (budget.spent()) break;
        const TVct left = budget.find(after, opponent, rule, kVctCheck);
        if (left.Found) continue;
        if (left.Settled) defences.push_back(s.cell);
        else if (!unsettled) unsettled = s.cell;
        if (defences.size() == (timed(deadline) ? kDefences : 1)) break;
    }
    if (defences.size() > 1) return TreeSearch::best(b, color, rule, defences, treeLimits(deadline), deadline).cell;
    return defences.empty() ? unsettled : defences.front();
}

// A five, or the block of the opponent's one five point: nothing else counts then.
std::optional<Cell> immediate(const Board& b, TStoneColor color, bool rule) {
    const std::vector<TCell> own = WinningCells(b, color, rule);
    if (!own.empty()) return pairOf(own.front());
    for (TCell c : WinningCells(b, OtherColor(color), rule))
        if (allowed(b, pairOf(c), color, rule)) return pairOf(c);
    return std::nullopt;
}

} // namespace

std::optional<Cell> LevelPicker::pick(const Board& b, TStoneColor color, bool rule, int level) {
    Deadline unbounded;
    return pick(b, color, rule, level, unbounded);
}

std::optional<Cell> LevelPicker::pick(const Board& b, TStoneColor color, bool rule, int level, Deadline& deadline) {
    if (level <= kLowestLevel) return MovePicker::pick(b, color, rule);
    if (auto c = immediate(b, color, rule)) return c;
    if (!WinningCells(b, OtherColor(color), rule).empty() || deadline.passed()) return MovePicker::pick(b, color, rule);
    const TVcf own = findVcf(b, color, rule, kVcfSearch, deadline);
    if (own.Found) return pairOf(own.Moves.front());
    const TVcf theirs = findVcf(b, OtherColor(color), rule, kVcfSearch, deadline);
    NodeBudget budget(kReplyNodes, deadline);
    if (theirs.Found) {
        if (auto c = stopVcf(b, color, rule, theirs, level >= kHighestLevel, budget, deadline)) return c;
        return MovePicker::pick(b, color, rule);
    }
    if (deadline.passed()) return MovePicker::pick(b, color, rule);
    if (const TVct vct = findVct(b, color, rule, level >= kHighestLevel ? kVctSearch : kVctLevelTwo, deadline);
        vct.Found && allowed(b, pairOf(*vct.Move), color, rule))
        return pairOf(*vct.Move);
    if (level >= kHighestLevel) {
        if (const TVct vct = findVct(b, OtherColor(color), rule, kVctSearch, deadline); vct.Found)
            if (auto c = stopVct(b, color, rule, vct, budget, deadline)) return c;
        if (auto c = quietMove(b, color, rule, budget, deadline)) return c;
    }
    if (deadline.passed()) return MovePicker::pick(b, color, rule);
    if (const Choice choice = searchThreats(b, color, rule, deadline); choice.cell) return choice.cell;
    return MovePicker::pick(b, color, rule);
}

} // namespace penta::hall
