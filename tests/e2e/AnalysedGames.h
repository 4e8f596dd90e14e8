#pragma once
// Finished games whose analysis the end-to-end tests know: one decided by a missed
// VCF, and one long enough to keep the analysis busy.

#include <vector>

#include "tests/e2e/TableDriver.h"

namespace penta::e2e {

// Black's 11th stone (m3) lets go the four-three at h8 that white's 10th left it:
// e8 d8 f8 f6 h10 o15 h9 g7 g8 o1 m3 h8 in the board's own cells.
inline const std::vector<BoardCell> kDecided{{4, 7}, {3, 7}, {5, 7}, {5, 9},   {7, 5},   {14, 0},
                                             {7, 6}, {6, 8}, {6, 7}, {14, 14}, {12, 12}, {7, 7}};
// Its VCF: h8 i8 h11 h12 h7.
inline const std::vector<BoardCell> kVcf{{7, 7}, {8, 7}, {7, 4}, {7, 3}, {7, 8}};

// A long game between the computer's levels whose analysis searches every one of its
// 146 positions: it runs long enough to be under way when a game start comes.
inline const std::vector<BoardCell> kLongGame{
    {7, 7},   {8, 6},   {9, 7},  {8, 7},  {8, 8},  {6, 6},  {10, 6},  {11, 5},  {7, 9},   {6, 10},  {7, 6},   {7, 8},
    {6, 9},   {9, 9},   {5, 9},  {4, 9},  {4, 10}, {6, 8},  {5, 8},   {5, 10},  {7, 10},  {4, 7},   {9, 12},  {8, 11},
    {6, 11},  {8, 9},   {6, 7},  {8, 5},  {8, 4},  {9, 5},  {10, 5},  {10, 4},  {11, 3},  {9, 3},   {8, 2},   {12, 6},
    {13, 7},  {11, 7},  {10, 8}, {10, 9}, {11, 9}, {11, 8}, {9, 10},  {11, 4},  {11, 6},  {9, 4},   {9, 2},   {12, 4},
    {13, 4},  {12, 5},  {12, 3}, {11, 2}, {12, 7}, {13, 8}, {12, 10}, {13, 11}, {10, 10}, {12, 8},  {11, 10}, {13, 10},
    {8, 13},  {10, 11}, {9, 11}, {9, 13}, {7, 13}, {8, 12}, {7, 11},  {7, 12},  {5, 11},  {6, 12},  {3, 11},  {4, 11},
    {2, 12},  {1, 13},  {6, 2},  {7, 2},  {10, 3}, {5, 12}, {4, 12},  {13, 12}, {13, 9},  {13, 13}, {13, 14}, {6, 13},
    {3, 10},  {12, 9},  {10, 7}, {8, 10}, {13, 3}, {14, 3}, {13, 5},  {13, 6},  {13, 2},  {13, 1},  {3, 12},  {3, 9},
    {2, 10},  {1, 9},   {2, 9},  {2, 11}, {1, 10}, {0, 10}, {0, 12},  {1, 12},  {3, 13},  {3, 14},  {6, 14},  {5, 13},
    {11, 11}, {4, 6},   {4, 8},  {2, 8},  {3, 7},  {2, 6},  {11, 13}, {11, 12}, {10, 12}, {14, 8},  {5, 6},   {12, 11},
    {10, 13}, {5, 5},   {6, 5},  {2, 4},  {2, 5},  {3, 5},  {5, 7},   {1, 3},   {0, 2},   {4, 4},   {5, 3},   {4, 3},
    {4, 5},   {3, 4},   {7, 4},  {8, 3},  {7, 3},  {7, 5},  {4, 0},   {5, 1},   {1, 4},   {3, 3},   {2, 2},   {3, 2},
    {3, 1},   {3, 6}};

// The finished game as a table state: no game runs, black resigned.
inline TableStateText FinishedState(const std::vector<BoardCell>& stones) {
    TableStateText s = RunningGame(0, stones);
    s.Set(0, 0);
    s.Set(20, 0).Set(21, 0).Set(22, 4);
    return s;
}

} // namespace penta::e2e
