#include "game/GameAnalysis.h"

#include <algorithm>

#include "game/GameReview.h"
#include "game/RenjuJudge.h"

namespace penta {

namespace {

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Whether mover's stone on the cell, mover having a win on the board before it,
// keeps a win: a five; a four whose forced block leaves a VCF; or any move after
// which the opponent, to move, loses against every defence the threat search can
// name. Nothing when the threat search ran out of its budget or was cancelled.
std::optional<bool> KeepsTheWin(const TBoard& before, TCell played, std::uint8_t mover, bool rule,
                                const TAnalysisLimits& limits, const std::atomic<bool>* cancel) {
    const TMoveOutcome outcome = JudgeMove(before, played, mover, rule).Outcome;
    if (outcome != TMoveOutcome::Continue) return outcome == TMoveOutcome::Win;
    TBoard after = before;
    after[played.Index()] = mover;
    const auto opponent = static_cast<std::uint8_t>(1 - mover);
    if (!WinningCells(after, opponent, rule).empty()) return false;
    if (const std::vector<TCell> fives = WinningCells(after, mover, rule); fives.size() > 1) {
        return true;
    } else if (fives.size() == 1) {
        if (rule && opponent == kBlack && ExactForbiddenKind(after, fives[0]) != fkNone) return true;
        // The VCF solver's own budget reads a four's line further than the threat search's.
        TBoard blocked = after;
        blocked[fives[0].Index()] = opponent;
        if (FindVcf(blocked, mover, rule, limits.Vcf, cancel).Found) return true;
    }
    // The analysis's own budget settles most moves that keep the win; the wider one
    // confirms a loss before the move is marked.
    if (WinsAgainstEveryDefence(after, mover, rule, limits.Vct, cancel) == true) return true;
    return WinsAgainstEveryDefence(after, mover, rule, limits.Keep, cancel);
}

std::string LineText(const std::vector<TCell>& line) {
    std::string text;
    for (TCell c : line) text += (text.empty() ? "" : " ") + RenjuCoordinate(c);
    return text;
}

} // namespace

TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel,
                          const TAnalysisLimits& limits) {
    TGameAnalysis a;
    TBoard board = EmptyBoard();
    const auto unsettled = [&a](int stonesOn) {
        if (a.Unsettled.empty() || a.Unsettled.back() != stonesOn) a.Unsettled.push_back(stonesOn);
    };
    // Position p holds the first p stones; the side to move there plays stone p + 1
    // and is the opponent of the one who played stone p. One search of the side to
    // move serves both: a win missed by stone p + 1, a win handed over by stone p.
    for (std::size_t p = 0; p <= stones.size(); ++p) {
        if (Cancelled(cancel)) {
            a.Complete = false;
            return a;
        }
        const bool last = p == stones.size();
        const int move = static_cast<int>(p) + 1, handedBy = static_cast<int>(p);
        const bool missedVcf = !last && a.MissedWin.Move == 0, handedVcf = p > 0 && a.Blunder.Move == 0;
        const bool missedVct = missedVcf && a.MissedVct.Move == 0, handedVct = handedVcf && a.VctBlunder.Move == 0;
        if (!missedVcf && !handedVcf) break;
        const auto mover = static_cast<std::uint8_t>(p % 2);

        TVcf vcf = FindVcf(board, mover, forbiddenRule, limits.Vcf, cancel);
        TVct vct;
        if (!vcf.Found && (missedVct || handedVct)) {
            vct = FindVct(board, mover, forbiddenRule, limits.Vct, cancel);
            if (!vct.Settled && !Cancelled(cancel)) unsettled(handedBy);
        }
        if (handedVcf && vcf.Found) a.Blunder = {handedBy, vcf};
        if (handedVct && vct.Found) a.VctBlunder = {handedBy, vct};
        if (last) break;

        const TCell played = stones[p];
        if (!played.OnBoard() || board[played.Index()] != kEmptyCell) break;
        // A move off the first cell of the win found (a VCF, or else a VCT) may keep the
        // win all the same; it is marked only when the check settles that it does not.
        const bool offVcf = missedVcf && vcf.Found && played != vcf.Moves.front();
        const bool offVct = missedVct && vct.Found && played != *vct.Move;
        if (offVcf || offVct) {
            const std::optional<bool> kept = KeepsTheWin(board, played, mover, forbiddenRule, limits, cancel);
            if (kept == false && offVcf) a.MissedWin = {move, std::move(vcf)};
            if (kept == false && offVct) a.MissedVct = {move, std::move(vct)};
            if (!kept && !Cancelled(cancel)) unsettled(move);
        }
        const bool ends = JudgeMove(board, played, mover, forbiddenRule).Outcome != TMoveOutcome::Continue;
        board[played.Index()] = mover;
        if (ends) break;
    }
    a.Complete = !Cancelled(cancel);
    return a;
}

namespace {

std::vector<TSequenceStone> SequenceStones(const std::vector<TCell>& line, TStoneColor attacker) {
    std::vector<TSequenceStone> sequence;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const auto color = static_cast<TStoneColor>(k % 2 == 0 ? attacker : 1 - attacker);
        sequence.push_back({line[k], color, static_cast<int>(k) + 1});
    }
    return sequence;
}

// The colour of move (from 1): black plays the odd ones.
TStoneColor MoverOf(int move) { return static_cast<TStoneColor>((move - 1) % 2); }

} // namespace

TStepMarks StepMarks(const TGameAnalysis& analysis, std::span<const TCell> stones, int step) {
    TStepMarks marks;
    if (step <= 0 || step > static_cast<int>(stones.size())) return marks;
    const TStoneColor mover = MoverOf(step), opponent = static_cast<TStoneColor>(1 - mover);
    const TCell played = stones[static_cast<std::size_t>(step) - 1];
    struct TMark {
        bool here;
        const char* note;
        const std::vector<TCell>& line;
        TStoneColor attacker;
        bool missed;
    };
    const TMark all[] = {
        {analysis.MissedWin.Move == step, "错过胜机", analysis.MissedWin.Vcf.Moves, mover, true},
        {analysis.MissedVct.Move == step, "错过胜机（VCT）", analysis.MissedVct.Vct.Line, mover, true},
        {analysis.Blunder.Move == step, "失误", analysis.Blunder.Vcf.Moves, opponent, false},
        {analysis.VctBlunder.Move == step, "失误（VCT）", analysis.VctBlunder.Vct.Line, opponent, false},
    };
    for (const TMark& mark : all) {
        if (!mark.here) continue;
        marks.Note += (marks.Note.empty() ? "" : " ") + std::string(mark.note);
        if (!marks.Sequence.empty()) continue;
        marks.Sequence = SequenceStones(mark.line, mark.attacker);
        // What the mover should have played instead: the move itself stays in sight
        // unless it stands on the sequence.
        marks.HidesMove =
            mark.missed && std::ranges::any_of(marks.Sequence, [&](const TSequenceStone& s) { return s.Cell == played; });
    }
    return marks;
}

std::vector<std::string> AnalysisNotices(const TGameAnalysis& analysis) {
    std::vector<std::pair<int, std::string>> marks;
    auto add = [&marks](int move, const char* mark) {
        if (move != 0) marks.emplace_back(move, std::string(mark) + "：第" + std::to_string(move) + "手");
    };
    add(analysis.VctBlunder.Move, "失误（VCT）");
    add(analysis.MissedVct.Move, "错过胜机（VCT）");
    add(analysis.Blunder.Move, "失误");
    add(analysis.MissedWin.Move, "错过胜机");
    std::ranges::stable_sort(marks, {}, &std::pair<int, std::string>::first);
    std::vector<std::string> notices;
    for (auto& mark : marks) notices.push_back(std::move(mark.second));
    if (notices.empty()) notices.emplace_back("未发现胜机");
    if (!analysis.Unsettled.empty()) {
        // A few positions are named; a long list would not fit the chat's line.
        constexpr std::size_t kNamed = 5;
        std::string line = "局面过深，未能判定 VCT：";
        for (std::size_t k = 0; k < analysis.Unsettled.size() && k < kNamed; ++k)
            line += (k ? "、" : "") + std::string("第") + std::to_string(analysis.Unsettled[k]) + "手后";
        if (analysis.Unsettled.size() > kNamed) line += "等";
        notices.push_back(std::move(line));
    }
    return notices;
}

std::vector<std::pair<int, std::string>> AnalysisComments(const TGameAnalysis& analysis) {
    std::vector<std::pair<int, std::string>> comments;
    if (analysis.VctBlunder.Move != 0)
        comments.emplace_back(analysis.VctBlunder.Move, "失误（VCT）：对方 " + LineText(analysis.VctBlunder.Vct.Line));
    if (analysis.MissedVct.Move != 0)
        comments.emplace_back(analysis.MissedVct.Move, "错过胜机（VCT）：" + LineText(analysis.MissedVct.Vct.Line));
    if (analysis.Blunder.Move != 0)
        comments.emplace_back(analysis.Blunder.Move, "失误：对方 VCF " + LineText(analysis.Blunder.Vcf.Moves));
    if (analysis.MissedWin.Move != 0)
        comments.emplace_back(analysis.MissedWin.Move, "错过胜机：VCF " + LineText(analysis.MissedWin.Vcf.Moves));
    std::stable_sort(comments.begin(), comments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return comments;
}

} // namespace penta
