#pragma once
// The computer's level picker as it stands with level 3 ranking its cells by its own
// score of their shapes and windows, frozen here so that the strength benchmark can
// play a changed level 3 against it. The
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
