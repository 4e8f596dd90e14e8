#pragma once
// The exact forbidden verdict for one cell as it was before its line patterns were
// read from tables: a framed copy of the board and a walk of every line, recursing
// on a three's four-making points. Frozen here so that the benchmark can time the
// product's verdict against it on the same cells. Benchmarks only: the product
// never links this.

#include <cstdint>

#include "game/GobangBoard.h"

namespace penta::frozen {

// The forbidden kind (TForbiddenKind) a black stone on the empty cell would make;
// fkNone when it makes an exact five, or for a taken or off-board cell.
std::uint8_t ForbiddenVerdict(const TBoard& board, TCell cell);

} // namespace penta::frozen
