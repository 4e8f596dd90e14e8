#pragma once
// Where a finished game was decided, by the VCF solver: the first move at which
// the side to move had a VCF and played a move that does not keep it
// ("错过胜机"), and the first move after which the opponent, to move, had a VCF
// ("失误"). Each mark keeps its VCF, so that it can be shown on the board and
// written into the saved game.

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "game/GobangBoard.h"
#include "game/VcfSolver.h"

namespace penta {

struct TMoveMark {
    int Move = 0; // stone number from 1; 0: no such move
    TVcf Vcf;     // the VCF of the side to move before it (missed), or after it (handed)
};

struct TGameAnalysis {
    TMoveMark MissedWin;
    TMoveMark Blunder;
    bool Complete = true; // false when cancelled before the last move
};

inline constexpr TVcfLimits kAnalysisLimits{.MaxPlies = 35, .MaxNodes = 200'000};

// Analyses every move of the stones (move 1 black). cancel, when given and set,
// stops the analysis between searches.
TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel = nullptr,
                          const TVcfLimits& limits = kAnalysisLimits);

// The analysis as comments of the saved game: (stone number, text), e.g.
// (11, "错过胜机：h8 i8 h10 h11 h9").
std::vector<std::pair<int, std::string>> AnalysisComments(const TGameAnalysis& analysis);

} // namespace penta
