#pragma once
// The board as the table server and the computer player keep it. The stones' colours,
// the forbidden and win kinds and the judge are the core's (game/GobangBoard.h,
// game/RenjuJudge.h).

#include <array>
#include <cstdint>

#include "game/GobangBoard.h"
#include "game/RenjuJudge.h"

namespace penta::hall {

constexpr int kBoardSize = penta::kBoardSize;
constexpr int kCells = penta::kCellCount;

// -1 empty, otherwise the colour of the stone (kBlack, kWhite); index Y * 15 + X.
using Board = penta::TBoard;
constexpr std::int32_t kEmpty = penta::kEmptyCell;

inline Board emptyBoard() { return penta::EmptyBoard(); }
inline bool onBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
inline int cellIndex(int x, int y) { return y * kBoardSize + x; }

} // namespace penta::hall
