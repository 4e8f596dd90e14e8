#pragma once
// The candidate moves of one side, shared by the threat search and the computer's
// tree search: empty cells, best first by what a stone there makes for the side
// and takes from the opponent (the worths of its shapes for each, the side's counted
// 12 to 10 among quiet cells and 2 to 1 among threats; among threats of equal worth
// the five-cell windows a stone there would share with the same side's stones only
// count, 2 to 1 again), the lower index first of equals; under the forbidden rule black's forbidden cells are left out. The worths
// are read from a ShapeBoard, kept up to date move by move.

#include "game/ShapeBoard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace penta {

// Which empty cells are candidates.
enum class TCandidates : std::uint8_t {
    // Within two cells of a stone.
    Near,
    // Where the side's stone makes a three or more in some line (a four with one more
    // stone): the cells of its threats.
    Threats,
};

struct TCandidate {
    TCellIndex Index = 0;
    // The worth of a stone there for the side and for the opponent.
    std::int64_t Own = 0, Theirs = 0;
    // The order's key, from both worths by the kind of candidates.
    std::int64_t Key = 0;
    // What breaks ties of the key.
    std::int64_t Tie = 0;
};

// The five-cell windows through the empty cell that a stone of colour would share with
// its own stones only, each by how many of them it would hold (1, 12, 150, 2500 and
// 1 000 000 for one to five stones).
std::int64_t WindowScore(const TBoard& board, TCell cell, TStoneColor colour);

// Whether side may play on the empty cell: no forbidden point of black under the rule.
bool MayPlay(const ShapeBoard& shapes, TCellIndex index, TStoneColor side, bool forbiddenRule);

// The candidates of side with their worths, in the board's order.
void CollectCandidates(const ShapeBoard& shapes, TStoneColor side, TCandidates kind, std::vector<TCandidate>& out);

// Puts the best of the cells that side may play first, at most count of them, best
// first, and returns how many were put there; only as many cells are put in order as
// that takes.
std::size_t OrderCandidates(const ShapeBoard& shapes, TStoneColor side, bool forbiddenRule,
                            std::vector<TCandidate>& cells, std::size_t count);

// The best count candidates of side, best first.
std::vector<TCandidate> Candidates(const ShapeBoard& shapes, TStoneColor side, bool forbiddenRule, TCandidates kind,
                                   std::size_t count);

} // namespace penta
