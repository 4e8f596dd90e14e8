#pragma once
// Which colour makes move N. Under the fifth-move choice black offers two fifth stones
// (moves 5 and 6) and white keeps one of them (move 7, which repeats the cell it keeps)
// before making its own move 8; from there on the colours alternate again.

#include "tools/board/HallBoard.h"

#include <utility>
#include <vector>

namespace penta::hall {

inline TStoneColor colorOfMove(int number, bool fifthChoice) {
    if (fifthChoice && (number == 6 || number == 7)) return static_cast<TStoneColor>(number % 2);
    return static_cast<TStoneColor>((number - 1) % 2);
}

// The move number of white's choice between the two offered fifth stones.
constexpr int kFifthChoiceMove = 7;

// The offered fifth stone that white's choice (the last of `moves`) removed.
inline std::pair<int, int> removedFifthCandidate(const std::vector<std::pair<int, int>>& moves) {
    return moves[6] == moves[4] ? moves[5] : moves[4];
}

} // namespace penta::hall
