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

// Board values: kEmptyCell or the colour of the stone.
inline constexpr std::int32_t kEmptyCell = -1;
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 1;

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
    std::uint8_t Color = 0;
    std::int32_t Number = 0;
    std::uint8_t WithNumber = 0;
};

} // namespace penta

// One seat of the table.
struct TPlayerExpand {
    std::int64_t UserID = 0;     // 0: the seat is empty
    std::uint8_t Ready = 0;      // announced readiness, until the game ends or the seat changes
    std::uint8_t Color = 0;      // 0 black, 1 white
    std::uint8_t DrawAsked = 0;  // a draw request of this seat is pending
    std::uint8_t UndoAsked = 0;  // an undo request of this seat is pending
    std::int32_t GameTime = 0;   // seconds left for the game; negative: exhausted
    std::int32_t StepTime = 0;   // seconds left for the move; negative: exhausted
};
