#pragma once
// The rule engine written the plain way: line texts as strings, searched table
// by table. The product's table-driven engine must give the same answers.

#include <cstdint>
#include <string>

#include "game/GobangBoard.h"
#include "game/GobangPublic.h"

namespace penta::reference {

std::string LineText(const TBoard& board, TCell cell, std::uint8_t color, TDirection direction);
// The verdict of the four lines for a stone of color on cell, whatever the colour.
std::uint8_t PatternVerdict(const TBoard& board, TCell cell, std::uint8_t color);
// With the client's switches: 0 for white or with the rule off.
std::uint8_t ForbiddenKindAt(const TBoard& board, TCell cell, std::uint8_t seatColor, bool forbiddenRule);

} // namespace penta::reference
