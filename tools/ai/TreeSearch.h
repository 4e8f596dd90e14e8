#pragma once
// The computer's spelling of the core's tree search (game/TreeSearch.h): cells as
// (x, y), the reply's deadline as the search's stop.

#include "game/TreeSearch.h"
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
    // Positions read once are kept in a table by their stones and not read again at
    // the same depth; their best move is tried first at any depth.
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
    static constexpr std::int64_t kWon = penta::kTreeWon;

    // The worth of the position to the side to move; past maxNodes or the deadline
    // every position is read as at the depth's end.
    static std::int64_t value(const Board& board, TStoneColor toMove, bool forbiddenRule, const TreeLimits& limits = {},
                              Deadline* deadline = nullptr);

    // The best of the moves (empty cells; others are passed over) for the side to move, read one ply deeper
    // at a time up to limits.depth plies after the move, the best so far first,
    // until maxNodes positions or the deadline: the best of the deepest reading
    // finished, or of the part of the next one that was.
    static TreeChoice best(const Board& board, TStoneColor toMove, bool forbiddenRule,
                           const std::vector<std::pair<int, int>>& moves, const TreeLimits& limits, Deadline& deadline);
};

} // namespace penta::hall
