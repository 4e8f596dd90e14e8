#pragma once
// The threat search as level 3 used it before its candidates came from the core's
// move generator (threat moves ranked by five-cell windows), frozen with the level
// picker it served. Benchmarks only.

#include "game/VctSearch.h"

namespace penta::hall::frozen {

TVct FrozenFindVct(const TBoard& board, std::uint8_t attacker, bool forbiddenRule, const TVctLimits& limits);

} // namespace penta::hall::frozen
