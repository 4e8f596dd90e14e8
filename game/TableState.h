#pragma once
// The table state the server sends as text: comma-separated hexadecimal fields
// (missing or malformed fields read as 0, byte fields keep the low 8 bits) and,
// in field 32, the moves as pairs of digits, column then row.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/GobangBoard.h"

namespace penta {

struct TTableState {
    bool GameRunning = false;                // 0
    std::uint8_t TableStateCode = 0;         // 2
    std::array<std::uint8_t, 2> Ready{};     // 3, 4
    std::int32_t StepLimit = 0;              // 6
    std::uint8_t ForbiddenRule = 0;          // 7
    std::uint8_t FifthChoiceRule = 0;        // 9
    std::uint8_t SwapRule = 0;               // 10
    std::uint8_t LastForbidden = 0;          // 11
    std::uint8_t BlackSeat = 0;              // 13
    std::uint8_t SeatToMove = 0;             // 14
    std::array<std::int32_t, 2> GameTime{};  // 15, 17
    std::array<std::int32_t, 2> StepTime{};  // 16, 18
    std::int32_t MoveCount = 0;              // 19
    std::int32_t ResultSeat = 0;             // 20 (-1 arrives as FFFFFFFF)
    std::uint8_t ResultColor = 0;            // 21
    std::uint8_t ResultType = 0;             // 22
    std::uint8_t WinKind = 0;                // 23
    std::uint8_t ForbiddenKind = 0;          // 24
    std::uint8_t NoStepClock = 0;            // 25
    std::array<std::uint8_t, 2> DrawAsked{}; // 26, 27
    std::array<std::uint8_t, 2> UndoAsked{}; // 28, 29
    std::int32_t AbsentSeconds = 0;          // 30
    // Field 32: Moves[1..ListedMoves]; a digit beyond "e" or not hexadecimal
    // makes that move the invalid cell.
    std::array<TCell, kMaxMoves + 1> Moves{};
    int ListedMoves = 0;
};

// Parses a table-state text. Returns nothing for a state the board cannot hold:
// a move count outside 0..kMaxMoves, more listed moves than that, or a seat to
// move or black seat other than 0 or 1.
std::optional<TTableState> ParseTableState(std::string_view text);

} // namespace penta
