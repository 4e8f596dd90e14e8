#pragma once
// The exact Renju judgement, as the table server rules and as the board shows
// the forbidden points. Black is bound by overline, double four (two fours in
// one line included) and double three (four-three-three included). A three is
// a row to which one more black stone gives a straight four, where that stone
// makes no five at the same time and is not itself forbidden, checked
// recursively. A stone that makes an exact five is never forbidden.
//
// This is the exact counterpart of the client's quick pattern check
// (RenjuRules.h), which stays as the warning before an own stone.

#include <array>
#include <cstdint>

#include "game/GobangBoard.h"
#include "game/GobangPublic.h"

namespace penta {

enum class TMoveOutcome : std::uint8_t { Continue, Win, Forbidden };

struct TJudgement {
    TMoveOutcome Outcome = TMoveOutcome::Continue;
    TPatternKind Win = pkNone;         // pkFive or pkOverline for a win
    TForbiddenKind Forbidden = fkNone; // for a forbidden move
};

// The forbidden kind of every cell: fkNone for occupied cells and allowed ones.
using TForbiddenMap = std::array<std::uint8_t, kCellCount>;

// The forbidden kind a black stone on the empty cell would make; fkNone when it
// makes an exact five, or for a taken or off-board cell.
TForbiddenKind ExactForbiddenKind(const TBoard& board, TCell cell);

// Judges a stone of color about to be placed on the empty cell. Without the
// forbidden rule, and for white, a line of six or more wins as an overline.
TJudgement JudgeMove(const TBoard& board, TCell cell, TStoneColor color, bool forbiddenRule);

// ExactForbiddenKind for every empty cell of the board at once.
TForbiddenMap ExactForbiddenPoints(const TBoard& board);

} // namespace penta
