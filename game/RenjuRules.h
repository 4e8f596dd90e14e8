#pragma once
// The Renju pattern rules of the client: the quick forbidden-move check that
// warns before an own black stone, and the marking of the winning or forbidden
// pattern after a game. Both read the four lines through a cell as texts of
// "1", "0" and "#" and search them with the seven pattern tables.
//
// These functions only look at a board; the table's switches (forbidden rule,
// seat colours) are applied by the client.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/GobangBoard.h"
#include "game/GobangPublic.h"

namespace penta {

// The line text through a cell for one colour and direction: the cell itself
// as "1", then at most kLineReach cells on each side; an opponent stone reads
// "#" and the walk goes on, the board edge reads "#" and ends the walk.
// Character I stands for the cell First + I * direction.
struct TLineText {
    std::array<char, 2 * kLineReach + 1> Chars{};
    int Length = 0;
    TCell First;

    std::string_view View() const { return {Chars.data(), static_cast<std::size_t>(Length)}; }
};
TLineText BuildLineText(const TBoard& board, TCell cell, TStoneColor color, TDirection direction);

// The forbidden kind a stone of color on cell would make,
// counting the patterns of the four lines. The cell's own content is ignored.
// Off-board cells give fkNone. Works from lookup tables built once from the
// pattern tables; no text is built.
TForbiddenKind RenjuForbiddenKind(const TBoard& board, TCell cell, TStoneColor color);

// The client's quick check: fkNone while the forbidden rule is off or for a
// white seat, else RenjuForbiddenKind for seatColor.
inline TForbiddenKind ForbiddenKindAt(const TBoard& board, TCell cell, TStoneColor seatColor, bool forbiddenRule) {
    if (!forbiddenRule || seatColor == kWhite) return fkNone;
    return RenjuForbiddenKind(board, cell, seatColor);
}

// Sets highlight to 1 for the stones of color that form the pattern of kind
// through cell, direction by direction. Nothing for an off-board cell or a kind
// outside 1..7.
void MarkPatternStones(const TBoard& board, TStoneColor color, TCell cell, TPatternKind kind,
                       std::array<std::uint8_t, kCellCount>& highlight);

// The pattern kind shown for a forbidden kind: overline 1, double four 4,
// double three 7, four-three-three 5; 0 for anything else.
TPatternKind PatternKindOfForbidden(TForbiddenKind forbiddenKind);

} // namespace penta
