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
