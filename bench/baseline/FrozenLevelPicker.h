#pragma once
// The computer's level picker and tree search as they were before the shapes were
// kept move by move, frozen here so that the strength benchmark can play the
// product's level 3 against it. Benchmarks only: the product never links this.

#include "tools/board/HallBoard.h"

#include <optional>
#include <utility>

namespace penta::hall::frozen {

std::optional<std::pair<int, int>> pick(const Board& board, std::int8_t color, bool forbiddenRule, int level);

} // namespace penta::hall::frozen
