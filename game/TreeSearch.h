#pragma once
// A shallow alpha-beta search of the quiet play that the threat searches leave
// open: each side tries its best cells by the shapes a stone there makes for
// itself and takes from the opponent; a five wins, a single five point of the
// opponent must be blocked (the block costs no depth, so runs of fours are read
// to their end), against a shape of the opponent's that wins next move (an open
// three) only the side's fours and the cells that stop it are tried, and at the
// depth's end a position is worth the shapes each side could make next, the side to
// move counted ahead (black's forbidden cells count nothing for black under the
// rule). The shapes are kept up to date move by move (ShapeBoard) and the cells come
// from the move generator; the move found best before in a position (the table), then
// the moves that cut off the search at the same ply before (killers) are tried first,
// the others with a null window first. The computer's level 3 and the analysis of a
// finished game both read with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/GobangBoard.h"

namespace penta {

struct TTreeLimits {
    int Depth = 3;
    // Cells each side tries at a turn.
    std::size_t Width = 8;
    std::uint64_t MaxNodes = 20'000;
    // Positions read once are kept in a table by their stones (game/StoneKeys.h) and
    // not read again at the same depth; their best move is tried first at any depth.
    bool Table = true;
    // The most moves of the line TreeBest gives (the table keeps it).
    std::size_t Line = 0;
};

struct TTreeChoice {
    TCellIndex Index = -1;
    std::int64_t Value = 0;
    // The deepest reading finished, in plies after the move; 0 when none was.
    int Depth = 0;
    std::uint64_t Nodes = 0;
    // The value of each reading finished, from 0 plies after the move up: two that
    // follow each other end on different sides to move.
    std::vector<std::int64_t> Readings;
    // The move and the best play after it as the table keeps it, both sides in turn.
    std::vector<TCellIndex> Line;
};

// Asked as the search goes (at its first position and once in 32 after it): true
// stops it, as a reading past MaxNodes.
using TTreeStop = std::function<bool()>;

// Worth of a won position; a win found deeper is worth a little less.
inline constexpr std::int64_t kTreeWon = 1'000'000'000'000;

// The worth of the position to the side to move; past MaxNodes or
// once stop says so every position is read as at the depth's end.
std::int64_t TreeValue(const TBoard& board, TStoneColor toMove, bool forbiddenRule, const TTreeLimits& limits = {},
                       const TTreeStop* stop = nullptr);

// The best of the moves (board indices of empty cells; others are passed over) for
// the side to move, read one ply deeper at a time up to limits.Depth plies after the
// move, the best so far first, until MaxNodes positions or stop: the best of the
// deepest reading finished, or of the part of the next one that was.
TTreeChoice TreeBest(const TBoard& board, TStoneColor toMove, bool forbiddenRule, const std::vector<TCellIndex>& moves,
                     const TTreeLimits& limits, const TTreeStop* stop = nullptr);

} // namespace penta
