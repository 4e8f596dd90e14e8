#pragma once
// The game tests' boards: positions drawn row by row, cells by their Renju names, and
// the decided game whose analysis several tests know.

#include "game/GameReview.h"
#include "game/GobangBoard.h"

#include <string>
#include <vector>

namespace penta::test {

// A drawn position and the cell marked '*' in the drawing (none when no cell is).
struct TDrawnPosition {
    TBoard Board = EmptyBoard();
    TCell Marked;
};

// A position drawn row by row from the top: 'X' black, 'O' white, '*' the marked cell,
// which stays empty; anything else is an empty cell. swapColours draws 'X' white and
// 'O' black.
inline TDrawnPosition DrawPosition(const std::vector<std::string>& rows, bool swapColours = false) {
    TDrawnPosition p;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            if (c == 'X' || c == 'O') p.Board[TCell{x, y}.Index()] = (c == 'O') != swapColours ? kWhite : kBlack;
            if (c == '*') p.Marked = {x, y};
        }
    return p;
}

inline TBoard DrawBoard(const std::vector<std::string>& rows, bool swapColours = false) {
    return DrawPosition(rows, swapColours).Board;
}

// Two twos of white meet at h8 (7, 7); black has stones in the corners only.
// clang-format off
inline const std::vector<std::string> kWhiteTwos{"X.............X", "", "", "", "", ".......O", ".......O", ".....OO",
                                                 "", "", "", "", "", "", "X.............X"};
// clang-format on
// The same with the colours swapped: two twos of black meet at h8.
// clang-format off
inline const std::vector<std::string> kBlackTwos{"O.............O", "", "", "", "", ".......X", ".......X", ".....XX",
                                                 "", "", "", "", "", "", "O.............O"};
// clang-format on
// White's twos as above, and a black three on column i that h9 (8, 7) turns into a four
// while it blocks white's row.
// clang-format off
inline const std::vector<std::string> kWhiteTwosBlackThree{"X.............X", "", "", "", "", ".......O", ".......O",
                                                           ".....OO", "........X", "........X", "........X",
                                                           "........O", "", "", "X.............X"};
// clang-format on

// Black to move has a VCF of 15 plies, the longest the tests know.
// clang-format off
inline const std::vector<std::string> kLongBlackVcf = {
    "...............",
    "...............",
    "....O..O....X..",
    "..O.O.XO....X..",
    "...X.O.O.X.O...",
    "..XX....X......",
    "...OX..........",
    "..O.....X......",
    "....X..X...X...",
    "........X......",
    "......O.....X..",
    "...XXO..XO.....",
    ".....O.........",
};
// clang-format on

// A cell by its Renju name ("h8"); the name must be a cell of the board.
inline TCell At(const char* renju) { return *ParseRenjuCoordinate(renju); }

// Black builds three in row 8 (e8 f8 g8, closed by white's d8) and two in the h
// column (h10 h9); white answers at f6 and g7, which leave black no other win, and in
// the corners. White's 10th stone leaves black the four-three at h8 (a VCF: h8 i8 h11
// h12 h7), and black's 11th, m3, lets it go: after white's h8 black has no win left.
inline const std::vector<TCell> kMissedWinGame = {
    At("e8"), At("d8"), At("f8"), At("f6"), At("h10"), At("o15"),
    At("h9"), At("g7"), At("g8"), At("o1"), At("m3"),  At("h8"),
};

} // namespace penta::test
