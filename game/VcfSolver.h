#pragma once
// Victory by continuous fours (VCF): a sequence in which every move of the
// attacker makes a four, so that each reply of the defender is forced, until the
// attacker makes five. Under the forbidden rule black's fours must be allowed
// moves (a four-three is, a double four is not), only an exact five wins for
// black, and white also wins when black's one forced block is a forbidden point.
// A defender who can make five wins first; a defender whose block makes a four
// of its own forces the attacker to block it with a four in turn.

#include <atomic>
#include <cstdint>
#include <vector>

#include "game/GobangBoard.h"

namespace penta {

enum class TVcfEnding : std::uint8_t { Five, ForbiddenBlock };

struct TVcfLimits {
    // Longest sequence looked for, both sides' moves counted: at most
    // (MaxPlies + 1) / 2 moves of the attacker, the five among them.
    int MaxPlies = 35;
    // Positions searched before the search gives up unsettled.
    std::uint64_t MaxNodes = 2'000'000;
};

struct TVcf {
    bool Found = false;
    // False when the node budget or a cancel stopped the search before it was
    // settled; a VCF may then exist that was not found.
    bool Settled = true;
    TVcfEnding Ending = TVcfEnding::Five;
    // The attacker's move first, then alternately the defender's forced reply.
    // The last move is the five, or black's forced block on a forbidden point:
    // black loses there, or to the five that follows any other reply, so such a
    // line counts one ply longer against MaxPlies.
    std::vector<TCell> Moves;
    std::uint64_t Nodes = 0;
};

// The shortest VCF of attacker on the board, attacker to
// move, within the limits. cancel, when given and set, stops the search.
TVcf FindVcf(const TBoard& board, TStoneColor attacker, bool forbiddenRule, const TVcfLimits& limits = {},
             const std::atomic<bool>* cancel = nullptr);

// The allowed moves of color that make a four, while color has no five to make.
std::vector<TCell> FourMoves(const TBoard& board, TStoneColor color, bool forbiddenRule);

// The empty cells on which a stone of color wins at once (an exact five for
// black under the forbidden rule, five or more otherwise).
std::vector<TCell> WinningCells(const TBoard& board, TStoneColor color, bool forbiddenRule);

} // namespace penta
