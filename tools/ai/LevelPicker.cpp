#include "tools/ai/LevelPicker.h"

#include "game/VcfSolver.h"
#include "tools/ai/MovePicker.h"
#include "tools/ai/ShapeScore.h"

#include <algorithm>
#include <vector>

namespace penta::hall {

namespace {

// Node budgets: the computer's own VCF and the opponent's are searched deeply;
// the many checks of a candidate move get less each, so that a reply stays well
// under a second.
constexpr TVcfLimits kVcfSearch{.MaxPlies = 35, .MaxNodes = 30000};
constexpr TVcfLimits kVcfCheck{.MaxPlies = 25, .MaxNodes = 3000};
// How many of the best cells by the window count are looked at more closely.
constexpr std::size_t kBestCells = 16;

using Cell = std::pair<int, int>;

std::uint8_t other(std::int8_t color) { return static_cast<std::uint8_t>(1 - color); }
Cell pairOf(TCell c) { return {c.X, c.Y}; }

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

struct Scored {
    Cell cell;
    std::int64_t score;
};

// The empty cells near stones, best first by the shapes a stone there makes for
// itself and takes from the opponent; the window count breaks ties.
std::vector<Scored> rankedCells(const Board& b, std::int8_t color, std::size_t count) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    std::vector<Scored> scored;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (b[cellIndex(x, y)] != kEmpty) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = onBoard(x + dx, y + dy) && b[cellIndex(x + dx, y + dy)] != kEmpty;
            if (!near) continue;
            const std::int64_t score = (ShapeScore::worth(b, x, y, color) * 12 + ShapeScore::worth(b, x, y, opponent) * 10) * 100 +
                                       MovePicker::windowScore(b, x, y, color) * 12 + MovePicker::windowScore(b, x, y, opponent) * 10;
            scored.push_back({{x, y}, score});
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

// A candidate's ranking less the best shape the opponent can then make for itself.
std::int64_t afterReply(const Board& after, std::int8_t color, std::int64_t own, bool rule) {
    const auto opponent = static_cast<std::int8_t>(other(color));
    std::int64_t theirs = 0;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (after[cellIndex(x, y)] != kEmpty) continue;
            const std::int64_t worth = ShapeScore::worth(after, x, y, opponent);
            if (worth > theirs && (worth < ShapeScore::kDoubleThreat || allowed(after, {x, y}, opponent, rule))) theirs = worth;
        }
    return own - theirs * 12 * 100 * 9 / 10;
}

void addUnique(std::vector<Cell>& cells, Cell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

// A move after which the opponent surely has no VCF, tried on the cells of the
// opponent's sequence first, then on the best cells.
std::optional<Cell> stopVcf(const Board& b, std::int8_t color, bool rule, const TVcf& theirs) {
    std::vector<Cell> candidates;
    for (TCell c : theirs.Moves) addUnique(candidates, pairOf(c));
    for (Cell c : bestCells(b, color, kBestCells)) addUnique(candidates, c);
    for (Cell c : candidates) {
        if (!allowed(b, c, color, rule)) continue;
        if (surelyNoVcf(with(b, c, color), other(color), rule)) return c;
    }
    return std::nullopt;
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
// opponent surely no VCF, then no double threat, threatening a VCF, then the ranking (at level 3 less
// the opponent's best answer). winningOnly looks for the winning three alone.
Choice searchThreats(const Board& b, std::int8_t color, bool rule, int level, bool winningOnly) {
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
        if (winningOnly) continue;
        const int rank = (theirs.Settled ? 4 : 0) + (noDoubleThreat(after, static_cast<std::int8_t>(other(color)), rule) ? 2 : 0) +
                         (threat.Found ? 1 : 0);
        const std::int64_t value = level >= kHighestLevel ? afterReply(after, color, s.score, rule) : s.score;
        if (!best.cell || std::pair{rank, value} > bestKey) best.cell = c, bestKey = {rank, value};
    }
    return best;
}

// Level 3: the cell of the opponent's winning three, if it has one: taken first.
std::optional<Cell> opponentsWinningThree(const Board& b, std::int8_t color, bool rule) {
    const Choice three = searchThreats(b, static_cast<std::int8_t>(other(color)), rule, kHighestLevel, true);
    return three.winning ? three.cell : std::nullopt;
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

std::optional<Cell> LevelPicker::pick(const Board& b, std::int8_t color, bool rule, int level) {
    if (level <= kLowestLevel) return MovePicker::pick(b, color, rule);
    if (auto c = immediate(b, color, rule)) return c;
    if (!WinningCells(b, other(color), rule).empty()) return MovePicker::pick(b, color, rule);
    const TVcf own = FindVcf(b, static_cast<std::uint8_t>(color), rule, kVcfSearch);
    if (own.Found) return pairOf(own.Moves.front());
    const TVcf theirs = FindVcf(b, other(color), rule, kVcfSearch);
    if (theirs.Found) {
        if (auto c = stopVcf(b, color, rule, theirs)) return c;
        return MovePicker::pick(b, color, rule);
    }
    const Choice choice = searchThreats(b, color, rule, level, false);
    if (choice.winning) return choice.cell;
    if (level >= kHighestLevel)
        if (const auto three = opponentsWinningThree(b, color, rule); three && allowed(b, *three, color, rule))
            return three;
    if (choice.cell) return choice.cell;
    return MovePicker::pick(b, color, rule);
}

} // namespace penta::hall
