#pragma once
// Victory by continuous threats (VCT): a sequence in which every move of the
// attacker is a threat, a four or a move after which the attacker would have a
// VCF if the defender passed (an open three, most often), until a VCF wins.
// The defender's answers to a threat are the cells of that VCF and the
// defender's own fours: a move elsewhere leaves the VCF standing. A four of the
// defender, an answer or already on the board, takes the attacker's one block, and
// the search reads on from the block when the defender must then answer a threat
// (the block's own, or the VCF the attacker still has). Under the forbidden rule
// black's threats, blocks and answers are allowed moves, and black's forbidden
// block loses as in the VCF search.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/GobangBoard.h"
#include "game/VcfSolver.h"

namespace penta {

struct TVctLimits {
    // Threats of the attacker before the closing VCF.
    int Threats = 3;
    // The attacker's threat moves tried at each turn, the most promising first.
    std::size_t Width = 10;
    // Positions of the VCF searches summed before the search gives up unsettled.
    std::uint64_t MaxNodes = 60'000;
    // Each VCF search inside the threat search.
    TVcfLimits Vcf{.MaxPlies = 15, .MaxNodes = 600};
    // Asked after each VCF search: true stops the search unsettled (a deadline passed).
    const std::function<bool()>* Stop = nullptr;
    // Whether a four of the defender is met by the attacker's forced block, from which
    // the search reads on (counting no threat for it); false gives such lines up
    // unless a VCF of the attacker blocks with a four.
    bool ReadsForcedBlocks = true;
};

struct TVct {
    bool Found = false;
    // False when the node budget or a cancel stopped the search before it was
    // settled; a VCT may then exist that was not found.
    bool Settled = true;
    // The attacker's first move; when it is a threat rather than a VCF's four,
    // Stop holds the defender's answers the search refuted (the cells of the
    // threat's VCF and the defender's fours): a defence is among them or the move.
    std::optional<TCell> Move;
    std::vector<TCell> Stop;
    // One line of the win from the first move, the attacker's moves and the
    // defender's answers alternately: at each threat the answer that holds out
    // longest, then the closing VCF (ending in the five, or in black's forced block
    // on a forbidden point).
    std::vector<TCell> Line;
    std::uint64_t Nodes = 0;
};

// A VCT of attacker on the board, attacker to move, within the
// limits. cancel, when given and set, stops the search unsettled.
TVct FindVct(const TBoard& board, TStoneColor attacker, bool forbiddenRule, const TVctLimits& limits = {},
             const std::atomic<bool>* cancel = nullptr);

// Whether attacker, the defender being to move on the board, wins against every
// defence: the defender has no five to make, it must answer a five point of the
// attacker or the VCF the attacker would play were it to pass (by a cell of that
// VCF or a four of its own), and every such answer leaves the attacker a VCT within
// the limits. False when the defender has nothing to answer (it is free to move
// anywhere: the search proves nothing then). Nothing when the budget or a cancel
// stopped the search before it was settled.
std::optional<bool> WinsAgainstEveryDefence(const TBoard& board, TStoneColor attacker, bool forbiddenRule,
                                            const TVctLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);

} // namespace penta
