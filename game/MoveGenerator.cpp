/*
 * Picks and ranks the cells a side may play next. CollectCandidates scores either the cells the
 * shape board marks as near, or the empty cells that give the side a three. OrderCandidates sorts
 * them best first and keeps the first count cells that MayPlay accepts. Under the forbidden rule,
 * MayPlay turns away black's forbidden points. Candidates runs the two steps in turn and trims the
 * list to the cells kept.
 */
#include "game/MoveGenerator.h"

#include <algorithm>
#include <array>

#include "game/RenjuJudge.h"

namespace penta {

namespace {

// Cells put in order beyond the count, for the forbidden ones among them.
constexpr std::size_t kSpareCells = 4;

// Worth of a five-cell window that holds n stones of one colour and none of the other.
constexpr std::array<std::int64_t, 6> kWindowWorth{0, 1, 12, 150, 2500, 1'000'000};

// True when any of the four lines gives side a Three or a stronger shape at the cell.
bool MakesThree(const ShapeBoard& shapes, TCellIndex index, TStoneColor side) {
    for (int line = 0; line < 4; ++line)
        if (shapes.shape(index, line, side) >= Shape::Three) return true;
    return false;
}

// Orders by higher Key, then higher Tie, then lower index. Equal scores therefore come out in
// board order, and the order stays strict for the sorts.
bool Better(const TCandidate& a, const TCandidate& b) {
    if (a.Key != b.Key) return a.Key > b.Key;
    return a.Tie != b.Tie ? a.Tie > b.Tie : a.Index < b.Index;
}

} // namespace

// Looks at the five windows of five cells that hold cell on each line direction. The cell counts
// as an own stone whatever it holds. A window with an off-board cell or an other-colour stone adds
// nothing. For example, a window with two more own stones has own = 3 and adds 150.
std::int64_t WindowScore(const TBoard& b, TCell cell, TStoneColor colour) {
    std::int64_t total = 0;
    for (const TDirection& d : kLineDirections)
        for (int start = -4; start <= 0; ++start) {
            int own = 1;
            bool open = true;
            for (int k = start; k < start + 5 && open; ++k) {
                if (k == 0) continue;
                const TCell c{cell.X + k * d.dX, cell.Y + k * d.dY};
                if (!c.OnBoard() || (b[c.Index()] != kEmptyCell && b[c.Index()] != colour)) open = false;
                else if (b[c.Index()] == colour) ++own;
            }
            if (open) total += kWindowWorth[own];
        }
    return total;
}

// The cheap mayBeForbidden flag comes first. The exact judge only runs for black, under the rule,
// on a flagged cell.
bool MayPlay(const ShapeBoard& shapes, TCellIndex index, TStoneColor side, bool rule) {
    return !rule || side != kBlack || !shapes.mayBeForbidden(index) ||
           ExactForbiddenKind(shapes.board(), TCell::FromIndex(index)) == fkNone;
}

// Clears out first. Near cells weigh own worth 12 to 10 against the opponent's. Three cells weigh
// own worth double in the Key and break ties by the window scores, also with own doubled.
void CollectCandidates(const ShapeBoard& shapes, TStoneColor side, TCandidates kind, std::vector<TCandidate>& out) {
    const TStoneColor opponent = OtherColor(side);
    out.clear();
    for (int i = 0; i < kCellCount; ++i) {
        const bool candidate =
            kind == TCandidates::Near ? shapes.near(i) : shapes.board()[i] == kEmptyCell && MakesThree(shapes, i, side);
        if (!candidate) continue;
        const std::int64_t own = shapes.worth(i, side), theirs = shapes.worth(i, opponent);
        if (kind == TCandidates::Near) {
            out.push_back({i, own, theirs, own * 12 + theirs * 10});
        } else {
            const TCell cell = TCell::FromIndex(i);
            out.push_back({i, own, theirs, own * 2 + theirs,
                           WindowScore(shapes.board(), cell, side) * 2 + WindowScore(shapes.board(), cell, opponent)});
        }
    }
}

std::size_t OrderCandidates(const ShapeBoard& shapes, TStoneColor side, bool rule, std::vector<TCandidate>& cells,
                            std::size_t count) {
    // Sorts only count + 4 cells at first. The spare cells leave room for forbidden cells to be
    // skipped without sorting the rest.
    std::size_t ordered = std::min(cells.size(), count + kSpareCells);
    std::partial_sort(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(ordered), cells.end(), Better);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size() && kept < count; ++i) {
        // More than four cells were rejected, so the unsorted tail is now sorted whole before the
        // walk goes on.
        if (i == ordered) {
            std::sort(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end(), Better);
            ordered = cells.size();
        }
        // Moves each playable cell to the front. The rejected cells it swaps out have already been
        // passed, so cells[0..kept) stay in Better order.
        if (MayPlay(shapes, cells[i].Index, side, rule)) std::swap(cells[kept++], cells[i]);
    }
    return kept;
}

std::vector<TCandidate> Candidates(const ShapeBoard& shapes, TStoneColor side, bool rule, TCandidates kind,
                                   std::size_t count) {
    std::vector<TCandidate> cells;
    CollectCandidates(shapes, side, kind, cells);
    cells.resize(OrderCandidates(shapes, side, rule, cells, count));
    return cells;
}

} // namespace penta
