#pragma once
// The 26 standard Renju openings, named by the first three stones: black in the
// centre, white next to it (direct, 直指) or diagonally (diagonal, 斜指), and
// black's second stone within two cells of the centre. A game is recognised
// under every symmetry of the board: its rotations and reflections.

#include <span>
#include <string>
#include <string_view>

#include "game/GobangBoard.h"

namespace penta {

struct TOpening {
    bool Direct = true;    // white's first stone beside the centre, else diagonal to it
    int Number = 0;        // 1..13 in the usual order; 0: no standard opening
    std::string_view Name; // the usual Chinese name (GBK), e.g. "花月"
};

// The opening of a game's stones (move 1 first); Number 0 when the first three
// stones are no standard opening or the game has fewer.
TOpening RenjuOpening(std::span<const TCell> stones);

// "花月（直指）"-style text of a recognised opening; empty for none.
std::string OpeningText(const TOpening& opening);

} // namespace penta
