#pragma once
// The board of a Gobang table: cells, colours, seats and the per-seat record.
// A cell is (X, Y), X the column and Y the row, both 0..14 from the top-left
// corner; (-1, -1) is "no cell". The board index of a cell is Y * 15 + X.

#include <array>
#include <cstdint>

namespace penta {

inline constexpr int kBoardSize = 15;
inline constexpr int kCellCount = kBoardSize * kBoardSize;
// 225 stones plus the entries of the fifth-move choice.
inline constexpr int kMaxMoves = 228;

// The colour of a stone or a seat. Records may carry other values (a result of
// the table state names none with 254 or 255): they are kept, never drawn.
enum TStoneColor : std::uint8_t { kBlack = 0, kWhite = 1 };

// The colour of the other side.
inline constexpr TStoneColor OtherColor(TStoneColor color) { return color == kBlack ? kWhite : kBlack; }

// The four line directions (dX, dY), one table for every walk along the lines of a
// cell: column, diagonal, row, anti-diagonal.
struct TDirection {
    int dX;
    int dY;
};
inline constexpr std::array<TDirection, 4> kLineDirections{{{0, 1}, {1, 1}, {1, 0}, {1, -1}}};

// Board values: kEmptyCell or the colour of the stone.
inline constexpr std::int32_t kEmptyCell = -1;

struct TCell {
    std::int32_t X = -1;
    std::int32_t Y = -1;

    constexpr bool OnBoard() const { return X >= 0 && X < kBoardSize && Y >= 0 && Y < kBoardSize; }
    constexpr bool IsNone() const { return X == -1 || Y == -1; }
    // Only meaningful for a cell on the board.
    constexpr int Index() const { return Y * kBoardSize + X; }
    static constexpr TCell FromIndex(int index) { return {index % kBoardSize, index / kBoardSize}; }
    friend constexpr bool operator==(const TCell&, const TCell&) = default;
};
inline constexpr TCell kNoCell{};

// A cell as its board index (TCell::Index), as the searches keep cells.
using TCellIndex = int;

// How many cells after c, a step of (dx, dy) at a time, are on the board, at most limit.
constexpr std::uint8_t CellsOnBoard(TCell c, int dx, int dy, int limit) {
    std::uint8_t n = 0;
    while (n < limit && TCell{c.X + (n + 1) * dx, c.Y + (n + 1) * dy}.OnBoard()) ++n;
    return n;
}

using TBoard = std::array<std::int32_t, kCellCount>;

inline constexpr TBoard EmptyBoard() {
    TBoard board{};
    board.fill(kEmptyCell);
    return board;
}

// The other seat of a two-seat table.
inline constexpr std::uint8_t OtherSeat(std::uint8_t seat) { return static_cast<std::uint8_t>((seat + 1) % 2); }

// A stone as it was last drawn, so that it can be drawn again (last-move mark,
// fifth-move candidates).
struct TStoneRecord {
    TCell Cell;
    TStoneColor Color = kBlack;
    std::int32_t Number = 0;
    bool WithNumber = false;
};

} // namespace penta

// One seat of the table.
struct TPlayerExpand {
    std::int64_t UserID = 0; // 0: the seat is empty
    bool Ready = false;      // announced readiness, until the game ends or the seat changes
    penta::TStoneColor Color = penta::kBlack;
    bool DrawAsked = false;    // a draw request of this seat is pending
    bool UndoAsked = false;    // an undo request of this seat is pending
    std::int32_t GameTime = 0; // seconds left for the game; negative: exhausted
    std::int32_t StepTime = 0; // seconds left for the move; negative: exhausted
};
