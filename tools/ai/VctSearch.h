#pragma once
// Victory by continuous threats (VCT): a sequence in which every move of the
// attacker is a threat, a four or a move after which the attacker would have a
// VCF if the defender passed (an open three, most often), until a VCF wins.
// The defender's answers to a threat are the cells of that VCF and the
// defender's own fours: a move elsewhere leaves the VCF standing. An answer that
// is a four must be met by a VCF of the attacker, so counter-fours refute lines
// the search cannot prove. Under the forbidden rule black's threats and answers
// are allowed moves, and black's forbidden block loses as in the VCF search.

#include "game/VcfSolver.h"
#include "tools/server/HallBoard.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace penta::hall {

struct VctLimits {
    // Threats of the attacker before the closing VCF.
    int threats = 3;
    // The attacker's threat moves tried at each turn, the most promising first.
    std::size_t width = 10;
    // Positions of the VCF searches summed before the search gives up unsettled.
    std::uint64_t maxNodes = 60'000;
    // Each VCF search inside the threat search.
    TVcfLimits vcf{.MaxPlies = 15, .MaxNodes = 600};
    // Asked after each VCF search: true stops the search unsettled (a deadline passed).
    const std::function<bool()>* stop = nullptr;
};

struct Vct {
    bool found = false;
    // False when the node budget stopped the search before it was settled.
    bool settled = true;
    // The attacker's first move; when it is a threat rather than a VCF's four,
    // stop holds the defender's answers the search refuted (the cells of the
    // threat's VCF and the defender's fours): a defence is among them or the move.
    std::optional<std::pair<int, int>> move;
    std::vector<std::pair<int, int>> stop;
    std::uint64_t nodes = 0;
};

class VctSearch {
public:
    // A VCT of attacker on the board, attacker to move, within the limits.
    static Vct find(const Board& board, std::int8_t attacker, bool forbiddenRule, const VctLimits& limits = {});
};

} // namespace penta::hall
