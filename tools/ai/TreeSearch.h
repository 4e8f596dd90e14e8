#pragma once
// A shallow alpha-beta search of the quiet play that the threat searches leave
// open: each side tries its best cells by the shapes a stone there makes for
// itself and takes from the opponent; a five wins, a single five point of the
// opponent must be blocked (the block costs no depth, so runs of fours are read
// to their end), against a shape of the opponent's that wins next move (an open
// three) only the side's fours and the cells that stop it are tried, and at the depth's end a position is worth the shapes each side
// could make next, the side to move counted ahead (black's forbidden cells count
// nothing for black under the rule). The shapes are kept up to date move by move
// (ShapeBoard) and the cells come from the core's move generator; the move found
// best before in a position (the table), then the moves that cut off the search at
// the same ply before (killers) are tried first, the others with a null window first.

#include "tools/ai/Deadline.h"
#include "tools/board/HallBoard.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace penta::hall {

struct TreeLimits {
    int depth = 3;
    // Cells each side tries at a turn.
    std::size_t width = 8;
    std::uint64_t maxNodes = 20'000;
    // Positions read once are kept in a table by their stones (game/StoneKeys.h) and
    // not read again at the same depth; their best move is tried first at any depth.
    bool table = true;
};

struct TreeChoice {
    std::pair<int, int> cell;
    std::int64_t value = 0;
    // The deepest reading finished, in plies after the move; 0 when none was.
    int depth = 0;
    std::uint64_t nodes = 0;
};

class TreeSearch {
public:
    // Worth of a won position; a win found deeper is worth a little less.
    static constexpr std::int64_t kWon = 1'000'000'000'000;

    // The worth of the position to the side to move; past maxNodes or the deadline
    // every position is read as at the depth's end.
    static std::int64_t value(const Board& board, std::int8_t toMove, bool forbiddenRule, const TreeLimits& limits = {},
                              Deadline* deadline = nullptr);

    // The best of the moves (empty cells; others are passed over) for the side to move, read one ply deeper
    // at a time up to limits.depth plies after the move, the best so far first,
    // until maxNodes positions or the deadline: the best of the deepest reading
    // finished, or of the part of the next one that was.
    static TreeChoice best(const Board& board, std::int8_t toMove, bool forbiddenRule,
                           const std::vector<std::pair<int, int>>& moves, const TreeLimits& limits, Deadline& deadline);
};

} // namespace penta::hall
