#pragma once
// Where a finished game was decided, by the VCF solver: the first move at which
// the side to move had a VCF and played a move that does not keep it
// ("错过胜机"), and the first move after which the opponent, to move, had a VCF
// ("失误"). Each mark keeps its VCF, so that it can be shown on the board and
// written into the saved game. The threat search adds the same two marks for
// wins by threats beyond fours (a VCT that is no VCF), each looked for only
// before the VCF mark of its kind: "错过胜机（VCT）" and "失误（VCT）". A move keeps
// a win when it makes five, or when after it the opponent, to move, loses against
// every defence the searches can name (any move: a four, a three, the line's
// stones in another order); a move whose check runs out of budget is not marked
// but named among the positions not settled.

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "game/GobangBoard.h"
#include "game/VcfSolver.h"
#include "game/VctSearch.h"

namespace penta {

struct TMoveMark {
    int Move = 0; // stone number from 1; 0: no such move
    TVcf Vcf;     // the VCF of the side to move before it (missed), or after it (handed)
};

struct TThreatMark {
    int Move = 0; // stone number from 1; 0: no such move
    TVct Vct;     // the VCT of the side to move before it (missed), or after it (handed)
};

struct TGameAnalysis {
    TMoveMark MissedWin;
    TMoveMark Blunder;
    TThreatMark MissedVct;
    TThreatMark VctBlunder;
    // The positions, by the number of stones on the board, whose threat search (for
    // the side to move, or for the mover after a move that may keep its win) ran out
    // of its budget before it was settled, in order.
    std::vector<int> Unsettled;
    bool Complete = true; // false when cancelled before the last move
};

struct TAnalysisLimits {
    TVcfLimits Vcf{.MaxPlies = 35, .MaxNodes = 200'000};
    // One position's threat search: narrow enough that a whole game's analysis takes
    // well under two seconds.
    TVctLimits Vct{.Threats = 3, .Width = 8, .MaxNodes = 40'000};
    // The check of a move that may keep a win, before it is marked as missed: wider,
    // as it runs only where the mover had a win, played off its first cell, and the
    // threat search within Vct did not find the win kept.
    TVctLimits Keep{.Threats = 4, .Width = 12, .MaxNodes = 150'000};
};
inline constexpr TAnalysisLimits kAnalysisLimits{};

// Analyses every move of the stones (move 1 black). cancel, when given and set,
// stops the analysis between searches.
TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel = nullptr,
                          const TAnalysisLimits& limits = kAnalysisLimits);

// What the review shows at one step of an analysed game.
struct TSequenceStone {
    TCell Cell;
    TStoneColor Color = kBlack;
    int Number = 0; // from 1, in the order of the sequence
};
struct TStepMarks {
    // The marks of the move shown, e.g. "错过胜机", "失误（VCT）", "错过胜机 失误",
    // or empty.
    std::string Note;
    // The sequence shown over the position, a missed win before a handed one and a
    // VCF before a VCT: a missed one over the position before the move, a handed
    // one over the position after it.
    std::vector<TSequenceStone> Sequence;
    // Whether the move's own stone gives way to the sequence: a missed win's move
    // played on a cell of the VCF it missed.
    bool HidesMove = false;
};

// The marks at step (stones shown, 0..stones.size()) of the analysed stones.
TStepMarks StepMarks(const TGameAnalysis& analysis, std::span<const TCell> stones, int step);

// The chat lines that tell the analysis: "失误：第10手", "错过胜机：第11手",
// "错过胜机（VCT）：第7手" in move order, or "未发现胜机" when no side had a win;
// then a line for the positions too deep to settle, when there were any.
std::vector<std::string> AnalysisNotices(const TGameAnalysis& analysis);

// The analysis as comments of the saved game: (stone number, text), e.g.
// (11, "错过胜机：VCF h8 i8 h10 h11 h9"), (7, "失误（VCT）：对方 g7 h8 ...").
std::vector<std::pair<int, std::string>> AnalysisComments(const TGameAnalysis& analysis);

} // namespace penta
