#pragma once
// The computer's move at its level of play:
//  1  MovePicker's choice: fives, blocks, open fours, then the busiest cell.
//  2  also wins by its own VCF (victory by continuous fours) and stops the
//     opponent's, trying the cells of the opponent's sequence and the best cells;
//     wins by a VCT (victory by continuous threats, game/VctSearch) of up to three threats.
//     Otherwise, among the best cells by the shapes they make for both sides
//     (ShapeScore), one that leaves the opponent no VCF and no double threat,
//     one that threatens a VCF of its own first.
//  3  searches VCTs of up to four threats, its own to win and the opponent's to
//     stop: it then plays the best cell after which the opponent has neither a VCF
//     nor a VCT. Otherwise it reads its few best safe cells (no four spent for
//     nothing) four plies ahead with an alpha-beta search (TreeSearch) and plays
//     the best; of the blocks that stop an opponent's VCF, too, it plays the one
//     the search finds best.
// As black under the forbidden rule it never picks a forbidden cell.

#include "tools/board/HallBoard.h"

#include <optional>
#include <utility>

namespace penta::hall {

inline constexpr int kLowestLevel = 1;
inline constexpr int kHighestLevel = 3;
inline constexpr int kDefaultLevel = 2;

class LevelPicker {
public:
    static std::optional<std::pair<int, int>> pick(const Board& board, std::int8_t color, bool forbiddenRule, int level);
};

} // namespace penta::hall
