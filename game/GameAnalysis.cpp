#include "game/GameAnalysis.h"

#include <algorithm>

#include "game/GameReview.h"
#include "game/RenjuJudge.h"

namespace penta {

namespace {

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Whether mover, having played on the board `after`, still wins by force: by a
// five, or by a four whose forced block leaves a VCF.
bool KeepsTheWin(const TBoard& before, TCell played, std::uint8_t mover, bool rule, const TVcfLimits& limits) {
    if (JudgeMove(before, played, mover, rule).Outcome == TMoveOutcome::Win) return true;
    TBoard after = before;
    after[played.Index()] = mover;
    const auto opponent = static_cast<std::uint8_t>(1 - mover);
    if (!WinningCells(after, opponent, rule).empty()) return false;
    const std::vector<TCell> fives = WinningCells(after, mover, rule);
    if (fives.empty()) return false;
    if (fives.size() > 1) return true;
    if (rule && opponent == kBlack && ExactForbiddenKind(after, fives[0]) != fkNone) return true;
    after[fives[0].Index()] = opponent;
    return FindVcf(after, mover, rule, limits).Found;
}

std::string VcfText(const TVcf& vcf) {
    std::string text;
    for (TCell c : vcf.Moves) text += (text.empty() ? "" : " ") + RenjuCoordinate(c);
    return text;
}

} // namespace

TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel,
                          const TVcfLimits& limits) {
    TGameAnalysis analysis;
    TBoard board = EmptyBoard();
    for (std::size_t i = 0; i < stones.size(); ++i) {
        if (Cancelled(cancel)) {
            analysis.Complete = false;
            return analysis;
        }
        const TCell played = stones[i];
        if (!played.OnBoard() || board[played.Index()] != kEmptyCell) break;
        const auto mover = static_cast<std::uint8_t>(i % 2);
        const auto opponent = static_cast<std::uint8_t>(1 - mover);
        const int move = static_cast<int>(i) + 1;
        if (analysis.MissedWin.Move == 0) {
            TVcf vcf = FindVcf(board, mover, forbiddenRule, limits, cancel);
            if (vcf.Found && played != vcf.Moves.front() && !KeepsTheWin(board, played, mover, forbiddenRule, limits))
                analysis.MissedWin = {move, std::move(vcf)};
        }
        const bool ends = JudgeMove(board, played, mover, forbiddenRule).Outcome != TMoveOutcome::Continue;
        board[played.Index()] = mover;
        if (ends) break;
        if (analysis.Blunder.Move == 0) {
            TVcf vcf = FindVcf(board, opponent, forbiddenRule, limits, cancel);
            if (vcf.Found) analysis.Blunder = {move, std::move(vcf)};
        }
        if (analysis.MissedWin.Move != 0 && analysis.Blunder.Move != 0) break;
    }
    analysis.Complete = !Cancelled(cancel);
    return analysis;
}

namespace {

std::vector<TSequenceStone> SequenceStones(const TVcf& vcf, TStoneColor attacker) {
    std::vector<TSequenceStone> sequence;
    for (std::size_t k = 0; k < vcf.Moves.size(); ++k) {
        const auto color = static_cast<TStoneColor>(k % 2 == 0 ? attacker : 1 - attacker);
        sequence.push_back({vcf.Moves[k], color, static_cast<int>(k) + 1});
    }
    return sequence;
}

// The colour of move (from 1): black plays the odd ones.
TStoneColor MoverOf(int move) { return static_cast<TStoneColor>((move - 1) % 2); }

} // namespace

TStepMarks StepMarks(const TGameAnalysis& analysis, std::span<const TCell> stones, int step) {
    TStepMarks marks;
    if (step <= 0 || step > static_cast<int>(stones.size())) return marks;
    const bool missed = analysis.MissedWin.Move == step, handed = analysis.Blunder.Move == step;
    if (missed) marks.Note = "错过胜机";
    if (handed) marks.Note += marks.Note.empty() ? "失误" : " 失误";
    if (missed) {
        // What the mover should have played instead: the move itself stays in sight
        // unless it stands on the sequence.
        marks.Sequence = SequenceStones(analysis.MissedWin.Vcf, MoverOf(step));
        const TCell played = stones[static_cast<std::size_t>(step) - 1];
        marks.HidesMove = std::ranges::any_of(marks.Sequence, [&](const TSequenceStone& s) { return s.Cell == played; });
    } else if (handed) {
        marks.Sequence = SequenceStones(analysis.Blunder.Vcf, static_cast<TStoneColor>(1 - MoverOf(step)));
    }
    return marks;
}

std::vector<std::string> AnalysisNotices(const TGameAnalysis& analysis) {
    std::vector<std::pair<int, std::string>> marks;
    if (analysis.Blunder.Move != 0) marks.emplace_back(analysis.Blunder.Move, "失误：第" + std::to_string(analysis.Blunder.Move) + "手");
    if (analysis.MissedWin.Move != 0)
        marks.emplace_back(analysis.MissedWin.Move, "错过胜机：第" + std::to_string(analysis.MissedWin.Move) + "手");
    std::ranges::stable_sort(marks, {}, &std::pair<int, std::string>::first);
    std::vector<std::string> notices;
    for (auto& mark : marks) notices.push_back(std::move(mark.second));
    if (notices.empty()) notices.emplace_back("未发现胜机");
    return notices;
}

std::vector<std::pair<int, std::string>> AnalysisComments(const TGameAnalysis& analysis) {
    std::vector<std::pair<int, std::string>> comments;
    if (analysis.Blunder.Move != 0)
        comments.emplace_back(analysis.Blunder.Move, "失误：对方 VCF " + VcfText(analysis.Blunder.Vcf));
    if (analysis.MissedWin.Move != 0)
        comments.emplace_back(analysis.MissedWin.Move, "错过胜机：VCF " + VcfText(analysis.MissedWin.Vcf));
    std::sort(comments.begin(), comments.end());
    return comments;
}

} // namespace penta
