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
//
// Every position of the game gets a value for the side to move and the move the
// analysis prefers there: a win proven by the side's own VCF or VCT, a loss proven
// by the opponent's win against every defence, or else the tree search's reading
// within a fixed budget, told as the side's chances in percent. A move that turns a
// won or even position into a lost one is a "恶手"; one that gives away a clear part
// of the value a "疑问手".

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/GobangBoard.h"
#include "game/TreeSearch.h"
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

// How a position's value is known.
enum class TValueProof : std::uint8_t {
    None, // the tree search's reading: Chances
    Vcf,  // the side to move wins by its VCF
    Vct,  // the side to move wins by its VCT
    Lost, // the opponent wins against every defence the threat search finds
    Over, // the game is over: Chances 0 after the opponent's five, 100 after black's forbidden move
};

struct TPositionValue {
    TValueProof Proof = TValueProof::None;
    // The side to move's chances in percent, 1..99, as the tree search reads them; 100
    // for a proven win, 0 for a proven loss.
    int Chances = 50;
    // The move the analysis prefers for the side to move (none at the end of the game),
    // and the line it reads from there: the move first, both sides in turn.
    TCell Best;
    std::vector<TCell> Line;
    bool Won() const {
        return Proof == TValueProof::Vcf || Proof == TValueProof::Vct || (Proof == TValueProof::Over && Chances == 100);
    }
    bool Lost() const { return Proof == TValueProof::Lost || (Proof == TValueProof::Over && Chances == 0); }
};

// What the values make of a move.
enum class TMoveQuality : std::uint8_t { Good, Dubious, Bad };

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
    // The value of each position by the number of stones on the board, from the empty
    // board to the last position read, and the stones analysed.
    std::vector<TPositionValue> Values;
    std::vector<TCell> Played;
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
    // The loss of the side to move proven by the opponent's threats.
    TVctLimits Lost{.Threats = 3, .Width = 8, .MaxNodes = 20'000};
    // Each position's tree search over its best Moves cells, when no win or loss is proven.
    TTreeLimits Tree{.Depth = 8, .Width = 8, .MaxNodes = 30'000, .Table = true, .Line = 6};
    std::size_t Moves = 10;
};
inline constexpr TAnalysisLimits kAnalysisLimits{};

// Told after each position is read: how many of how many are done.
using TAnalysisProgress = std::function<void(int done, int positions)>;

// Analyses every move of the stones (move 1 black): the stones' positions are
// stones.size() + 1, the empty board first. cancel, when given and set, stops the
// analysis between searches and inside the tree search.
TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel = nullptr,
                          const TAnalysisLimits& limits = kAnalysisLimits, const TAnalysisProgress* progress = nullptr);

// The value of one position for the side to move (kBlack or kWhite) within the limits.
TPositionValue PositionValue(const TBoard& board, TStoneColor toMove, bool forbiddenRule,
                             const TAnalysisLimits& limits = kAnalysisLimits,
                             const std::atomic<bool>* cancel = nullptr);

// The move's quality (from 1) by the values before and after it: a "恶手" turns a
// position that the mover had won or held even (at least kEvenChances) into a lost one
// (a win of the opponent proven, or at most kLostChances left); a "疑问手" gives away
// at least kDubiousDrop points of the mover's chances, or a proven win for a reading.
// The first kOpeningStones moves, the opening (in Renju one of the standard openings),
// are not judged.
inline constexpr int kEvenChances = 35, kLostChances = 15, kDubiousDrop = 20, kOpeningStones = 3;
TMoveQuality MoveQuality(const TGameAnalysis& analysis, int move);

// The value of a position as the caption shows it, by the side to move's colour:
// "黑 62%", "白必胜（VCF）", "黑必败", "白必胜（VCT）", "黑负" after white's five.
std::string ValueText(const TPositionValue& value, TStoneColor toMove);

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
    // The move the analysis prefers in the position the move was played in, when it is
    // another cell than the move's own, and the line it reads from there, numbered
    // from 1 (the preferred move first); both none while a sequence is shown.
    TCell Best;
    TStoneColor BestColor = kBlack;
    std::vector<TSequenceStone> BestLine;
};

// The marks at step (stones shown, 0..stones.size()) of the analysed stones.
TStepMarks StepMarks(const TGameAnalysis& analysis, std::span<const TCell> stones, int step);

// The chat lines that tell the analysis: "失误：第10手", "错过胜机：第11手",
// "错过胜机（VCT）：第7手" in move order, or "未发现胜机" when no side had a win;
// then a line for the positions too deep to settle, when there were any; then one line
// per side, e.g. "黑：恶手 1（第7手），疑问手 2".
std::vector<std::string> AnalysisNotices(const TGameAnalysis& analysis);

// The analysis as comments of the saved game: (stone number, text), e.g.
// (11, "错过胜机：VCF h8 i8 h10 h11 h9"), (7, "失误（VCT）：对方 g7 h8 ..."); every
// move's comment ends in the value after it and the move preferred in its place,
// e.g. (12, "恶手 白 85% 宜 h9").
std::vector<std::pair<int, std::string>> AnalysisComments(const TGameAnalysis& analysis);

} // namespace penta
