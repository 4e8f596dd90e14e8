#pragma once
// Chooses the computer's next stone: a five when it has one, then blocks the opponent's
// five, then its own and the opponent's open fours, then the best cell by a count of the
// five-cell windows each stone would take part in. As black under the forbidden rule it
// never picks a forbidden cell.

#include "tools/board/HallBoard.h"

#include <optional>
#include <utility>

namespace penta::hall {

class MovePicker {
public:
    static std::optional<std::pair<int, int>> pick(const Board& board, TStoneColor color, bool forbiddenRule);

    // Cells that would give `color` an immediate win after a stone on (x, y).
    static int winningReplies(const Board& board, int x, int y, TStoneColor color, bool forbiddenRule);
    static std::int64_t windowScore(const Board& board, int x, int y, TStoneColor color);
};

} // namespace penta::hall
