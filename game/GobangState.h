#pragma once
// TGobangState: what a Gobang table knows at one moment — the board and its moves,
// the seats, the table's rule switches, whose turn it is, the last result, the
// clocks' waits and the board's display switches. The game client owns it and is
// the only one that changes it; everyone else reads it through the client.

#include <array>
#include <cstdint>

#include "game/GameReview.h"
#include "game/GobangBoard.h"
#include "game/GobangPublic.h"

namespace penta {

struct TGobangState {
    // ---- Board model and game state ----
    TBoard Board = EmptyBoard();
    std::array<TCell, kMaxMoves + 1> Moves{}; // move N at Moves[N], N from 1
    std::int32_t MoveCount = 0;
    std::array<std::uint8_t, kCellCount> Highlight{};
    std::array<TPlayerExpand, 2> Players{};

    std::uint8_t SeatToMove = 0;
    std::uint8_t BlackSeat = 0;
    std::uint8_t TableStateCode = 9;
    bool ForbiddenRule = true;
    bool FifthChoiceRule = false;
    bool SwapRule = false;
    bool NoStepClock = false;
    std::int32_t StepLimit = 0;
    bool Swapped = false;
    TForbiddenKind LastForbidden = fkNone;
    TCell ForbiddenPoint;
    std::int32_t ResultSeat = -1;
    TStoneColor ResultColor = kBlack;
    TResultType ResultType = rtNone;
    TPatternKind WinKind = pkNone;
    TForbiddenKind ForbiddenKind = fkNone;
    TStoneRecord LastStone, FifthA, FifthB;
    std::int32_t WaitCountdown = 0;
    std::int32_t AbsentSeconds = 0;

    // ---- What the board shows ----
    bool ShowNumbers = false;
    TCell HoverCell, PrevHoverCell;
    bool BigBoard = false;
    bool MusicOn = false;
    // The board's background picture: 0 the first of the layout, 1 the second (where
    // the edition has one; "Option"/"BackGroundType").
    std::uint8_t BackGroundType = 0;

    // ---- Forbidden marks and review ----
    // The switch of the forbidden marks (option "Option"/"ShowForbidden", off by default).
    std::uint8_t ShowForbidden = 0;
    // The points marked now, by kind; all fkNone while the switch is off.
    TForbiddenMap ForbiddenMarks{};
    TReview Review;
};

} // namespace penta
