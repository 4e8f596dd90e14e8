#pragma once
// The computer's level picker as it was while level 3 ranked its cells by its own
// score of their shapes and windows, before it took the move generator's order; frozen
// here so that the strength benchmark can play the product's level 3 against it. The
// searches it calls (VCF, VCT, the tree search) are the product's. Benchmarks only: the
// product never links this.

#include "tools/ai/Deadline.h"
#include "tools/board/HallBoard.h"

#include <optional>
#include <utility>

namespace penta::hall::frozen {

std::optional<std::pair<int, int>> pick(const Board& board, TStoneColor color, bool forbiddenRule, int level,
                                        Deadline& deadline);

} // namespace penta::hall::frozen
