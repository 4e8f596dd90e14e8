#pragma once
// A shallow alpha-beta search of the quiet play that the threat searches leave
// open: each side tries its best cells by the shapes a stone there makes for
// itself and takes from the opponent; a five wins, a single five point of the
// opponent must be blocked (the block costs no depth, so runs of fours are read
// to their end), and at the depth's end a position is worth the shapes each side
// could make next, the side to move counted ahead.

#include "tools/board/HallBoard.h"

#include <cstddef>
#include <cstdint>

namespace penta::hall {

struct TreeLimits {
    int depth = 3;
    // Cells each side tries at a turn.
    std::size_t width = 8;
    std::uint64_t maxNodes = 20'000;
};

class TreeSearch {
public:
    // Worth of a won position; a win found deeper is worth a little less.
    static constexpr std::int64_t kWon = 1'000'000'000'000;

    // The worth of the position to the side to move.
    static std::int64_t value(const Board& board, std::int8_t toMove, bool forbiddenRule, const TreeLimits& limits = {});
};

} // namespace penta::hall
