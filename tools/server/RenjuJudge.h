#pragma once
// The exact Renju judgement of the table server. Black is bound by overline, double
// four and double three (including four-three-three); a three only counts when it can
// become a straight four by a move that is not itself forbidden, checked recursively.

#include <array>
#include <cstdint>

namespace penta::hall {

constexpr int kBoardSize = 15;
constexpr int kCells = kBoardSize * kBoardSize;

// -1 empty, otherwise the colour of the stone (0 black, 1 white); index Y * 15 + X.
using Board = std::array<std::int8_t, kCells>;
constexpr std::int8_t kEmpty = -1;
constexpr std::int8_t kBlack = 0;
constexpr std::int8_t kWhite = 1;

inline Board emptyBoard() {
    Board b;
    b.fill(kEmpty);
    return b;
}
inline bool onBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
inline int cellIndex(int x, int y) { return y * kBoardSize + x; }

// Values of the result record's forbidden-kind byte.
enum class ForbiddenKind : std::uint8_t { None = 0, Overline = 1, DoubleFour = 2, DoubleThree = 3, FourThreeThree = 4 };
// Values of the result record's win-kind byte used by the server.
enum class WinKind : std::uint8_t { None = 0, Overline = 1, Five = 2 };

enum class MoveOutcome { Continue, Win, Forbidden };

struct Judgement {
    MoveOutcome outcome = MoveOutcome::Continue;
    WinKind win = WinKind::None;
    ForbiddenKind forbidden = ForbiddenKind::None;
};

class RenjuJudge {
public:
    // The forbidden kind a black stone on the empty cell (x, y) would make; None when the
    // stone makes an exact five (a five wins) or the cell is taken or off the board.
    static ForbiddenKind forbiddenAt(const Board& board, int x, int y);

    // Judges a stone of `color` about to be placed on the empty cell (x, y).
    static Judgement judgeMove(const Board& board, int x, int y, std::int8_t color, bool forbiddenRule);
};

} // namespace penta::hall
