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
//     nothing) together with an alpha-beta search (TreeSearch), a ply deeper at a
//     time, and plays the best; of the blocks that stop an opponent's VCF, too, it
//     plays the one the search finds best.
// Given a deadline, every level answers by it: the searches' node limits are cut to
// the time left, and a search stopped there plays the best move it has found.
// As black under the forbidden rule it never picks a forbidden cell.

#include "tools/ai/Deadline.h"
#include "tools/board/HallBoard.h"

#include <optional>
#include <utility>

namespace penta::hall {

inline constexpr int kLowestLevel = 1;
inline constexpr int kHighestLevel = 3;
inline constexpr int kDefaultLevel = 2;

// A reply at the table: the hall's player gives the computer a second a move.
inline constexpr Deadline::Milliseconds kTableReply{900};

class LevelPicker {
public:
    static std::optional<std::pair<int, int>> pick(const Board& board, TStoneColor color, bool forbiddenRule,
                                                   int level);
    // Within the deadline: the searches stop there and the best move found so far is played.
    static std::optional<std::pair<int, int>> pick(const Board& board, TStoneColor color, bool forbiddenRule, int level,
                                                   Deadline& deadline);
};

} // namespace penta::hall
