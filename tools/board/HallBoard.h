#pragma once
// The board as the table server and the computer player keep it, and the Renju
// judgement they ask of the game core's exact judge (game/RenjuJudge.h).

#include <array>
#include <cstdint>

#include "game/GobangBoard.h"
#include "game/RenjuJudge.h"

namespace penta::hall {

constexpr int kBoardSize = penta::kBoardSize;
constexpr int kCells = penta::kCellCount;

// -1 empty, otherwise the colour of the stone (0 black, 1 white); index Y * 15 + X.
using Board = penta::TBoard;
constexpr std::int8_t kEmpty = -1;
constexpr std::int8_t kBlack = 0;
constexpr std::int8_t kWhite = 1;

inline Board emptyBoard() { return penta::EmptyBoard(); }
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

// The server's spelling of the core judge.
struct RenjuJudge {
    // The forbidden kind a black stone on the empty cell (x, y) would make; None when the
    // stone makes an exact five (a five wins) or the cell is taken or off the board.
    static ForbiddenKind forbiddenAt(const Board& board, int x, int y) {
        return static_cast<ForbiddenKind>(penta::ExactForbiddenKind(board, {x, y}));
    }

    // Judges a stone of `color` about to be placed on the empty cell (x, y).
    static Judgement judgeMove(const Board& board, int x, int y, std::int8_t color, bool forbiddenRule) {
        penta::TJudgement j = penta::JudgeMove(board, {x, y}, static_cast<std::uint8_t>(color), forbiddenRule);
        return {static_cast<MoveOutcome>(j.Outcome), static_cast<WinKind>(j.Win), static_cast<ForbiddenKind>(j.Forbidden)};
    }
};

} // namespace penta::hall
