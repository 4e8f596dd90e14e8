#include "game/GameAnalysis.h"

#include <algorithm>
#include <cmath>

#include "game/GameReview.h"
#include "game/MoveGenerator.h"
#include "game/RenjuJudge.h"

namespace penta {

namespace {

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Whether mover's stone on the cell, mover having a win on the board before it,
// keeps a win: a five; a four whose forced block leaves a VCF; or any move after
// which the opponent, to move, loses against every defence the threat search can
// name. Nothing when the threat search ran out of its budget or was cancelled.
std::optional<bool> KeepsTheWin(const TBoard& before, TCell played, TStoneColor mover, bool rule,
                                const TAnalysisLimits& limits, const std::atomic<bool>* cancel) {
    const TMoveOutcome outcome = JudgeMove(before, played, mover, rule).Outcome;
    if (outcome != TMoveOutcome::Continue) return outcome == TMoveOutcome::Win;
    TBoard after = before;
    after[played.Index()] = mover;
    const TStoneColor opponent = OtherColor(mover);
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

// The tree search's worth of a position as the side to move's chances: the worths
// of the shapes a side could make grow by steps of about ten from a two to a three to
// a four, so the scale reads a few threes ahead as a clear lead.
constexpr double kChanceScale = 50'000.0;

// A reading's worth counts ahead the side to move at its depth's end, which the next
// depth's reading counts behind: the analysis takes the mean of the last two readings
// finished, unless the last reads a won or lost game.
std::int64_t SettledWorth(const TTreeChoice& choice) {
    const std::vector<std::int64_t>& r = choice.Readings;
    if (r.empty()) return choice.Value;
    const std::int64_t last = r.back();
    if (r.size() < 2 || last >= kTreeWon / 2 || last <= -kTreeWon / 2) return last;
    const std::int64_t before = r[r.size() - 2];
    if (before >= kTreeWon / 2 || before <= -kTreeWon / 2) return last;
    return (last + before) / 2;
}

int ChancesOf(std::int64_t worth) {
    if (worth >= kTreeWon / 2) return 99;
    if (worth <= -kTreeWon / 2) return 1;
    const double chances = 100.0 / (1.0 + std::exp(-static_cast<double>(worth) / kChanceScale));
    return std::clamp(static_cast<int>(std::lround(chances)), 1, 99);
}

std::vector<TCell> Cells(const std::vector<TCellIndex>& indices) {
    std::vector<TCell> cells;
    for (const int i : indices) cells.push_back(TCell::FromIndex(i));
    return cells;
}

// The value of the side to move given its own VCF and VCT searches: a proven win, a
// proven loss, or the tree search's reading of its best cells.
TPositionValue ValueOf(const TBoard& board, TStoneColor toMove, bool rule, const TVcf& vcf, const TVct& vct,
                       const TAnalysisLimits& limits, const std::atomic<bool>* cancel) {
    TPositionValue value;
    if (vcf.Found && !vcf.Moves.empty()) {
        value.Proof = TValueProof::Vcf;
        value.Chances = 100;
        value.Best = vcf.Moves.front();
        value.Line = vcf.Moves;
        return value;
    }
    if (vct.Found && vct.Move) {
        value.Proof = TValueProof::Vct;
        value.Chances = 100;
        value.Best = *vct.Move;
        value.Line = vct.Line;
        return value;
    }
    const TStoneColor opponent = OtherColor(toMove);
    if (WinsAgainstEveryDefence(board, opponent, rule, limits.Lost, cancel) == true) {
        value.Proof = TValueProof::Lost;
        value.Chances = 0;
    }
    const ShapeBoard shapes(board);
    std::vector<TCellIndex> moves;
    for (const TCandidate& c : Candidates(shapes, toMove, rule, TCandidates::Near, limits.Moves))
        moves.push_back(c.Index);
    if (moves.empty()) {
        // The empty board: its centre.
        if (board[TCell{7, 7}.Index()] == kEmptyCell) {
            value.Best = {7, 7};
            value.Line = {value.Best};
        }
        return value;
    }
    const TTreeStop stop = [cancel] { return Cancelled(cancel); };
    const TTreeChoice choice = TreeBest(board, toMove, rule, moves, limits.Tree, &stop);
    if (choice.Index >= 0) {
        value.Best = TCell::FromIndex(choice.Index);
        value.Line = Cells(choice.Line);
        if (value.Line.empty()) value.Line = {value.Best};
    }
    if (value.Proof == TValueProof::None) value.Chances = ChancesOf(SettledWorth(choice));
    return value;
}

std::string LineText(const std::vector<TCell>& line) {
    std::string text;
    for (TCell c : line) text += (text.empty() ? "" : " ") + RenjuCoordinate(c);
    return text;
}

} // namespace

TPositionValue PositionValue(const TBoard& board, TStoneColor toMove, bool forbiddenRule, const TAnalysisLimits& limits,
                             const std::atomic<bool>* cancel) {
    const TVcf vcf = FindVcf(board, toMove, forbiddenRule, limits.Vcf, cancel);
    const TVct vct = vcf.Found ? TVct{} : FindVct(board, toMove, forbiddenRule, limits.Vct, cancel);
    return ValueOf(board, toMove, forbiddenRule, vcf, vct, limits, cancel);
}

namespace {

// One walk over the game's positions. Position p holds the first p stones; the side to
// move there plays stone p + 1 and is the opponent of the one who played stone p. One
// search of the side to move serves both: a win missed by stone p + 1, a win handed over
// by stone p, and the position's value.
class TGameWalk {
public:
    TGameWalk(std::span<const TCell> stones, bool rule, const std::atomic<bool>* cancel, const TAnalysisLimits& limits,
              const TAnalysisProgress* progress)
        : stones_(stones), rule_(rule), cancel_(cancel), limits_(limits), progress_(progress) {
        a_.Played.assign(stones.begin(), stones.end());
    }

    TGameAnalysis Run() {
        for (std::size_t p = 0; p <= stones_.size() && !Cancelled(cancel_); ++p)
            if (!Position(p)) break;
        a_.Complete = !Cancelled(cancel_);
        return std::move(a_);
    }

private:
    // Values position p and plays its stone; false when the walk ends there.
    bool Position(std::size_t p) {
        if (ended_) {
            // After a five the side to move has lost; after black's forbidden move, won.
            TPositionValue over;
            over.Proof = TValueProof::Over;
            over.Chances = *ended_ == TMoveOutcome::Win ? 0 : 100;
            a_.Values.push_back(over);
            Told();
            return false;
        }
        const bool last = p == stones_.size();
        const int handedBy = static_cast<int>(p);
        const auto mover = static_cast<TStoneColor>(p % 2);
        const bool missedVcf = !last && a_.MissedWin.Move == 0, handedVcf = p > 0 && a_.Blunder.Move == 0;
        const bool missedVct = missedVcf && a_.MissedVct.Move == 0, handedVct = handedVcf && a_.VctBlunder.Move == 0;

        TVcf vcf = FindVcf(board_, mover, rule_, limits_.Vcf, cancel_);
        TVct vct;
        if (!vcf.Found) {
            vct = FindVct(board_, mover, rule_, limits_.Vct, cancel_);
            if (!vct.Settled && !Cancelled(cancel_) && (missedVct || handedVct)) Unsettled(handedBy);
        }
        a_.Values.push_back(ValueOf(board_, mover, rule_, vcf, vct, limits_, cancel_));
        if (Cancelled(cancel_)) return false;
        Told();
        if (handedVcf && vcf.Found) a_.Blunder = {handedBy, vcf};
        if (handedVct && vct.Found) a_.VctBlunder = {handedBy, vct};
        if (last) return false;

        const TCell played = stones_[p];
        if (!played.OnBoard() || board_[played.Index()] != kEmptyCell) return false;
        MarkAMissedWin(played, mover, static_cast<int>(p) + 1, missedVcf ? &vcf : nullptr, missedVct ? &vct : nullptr);
        const TMoveOutcome outcome = JudgeMove(board_, played, mover, rule_).Outcome;
        board_[played.Index()] = mover;
        if (outcome != TMoveOutcome::Continue) ended_ = outcome;
        return true;
    }

    // A move off the first cell of the win found (a VCF, or else a VCT) may keep the win
    // all the same; it is marked only when the check settles that it does not. A win not
    // looked for is null.
    void MarkAMissedWin(TCell played, TStoneColor mover, int move, TVcf* vcf, TVct* vct) {
        const bool offVcf = vcf && vcf->Found && played != vcf->Moves.front();
        const bool offVct = vct && vct->Found && played != *vct->Move;
        if (!offVcf && !offVct) return;
        const std::optional<bool> kept = KeepsTheWin(board_, played, mover, rule_, limits_, cancel_);
        if (kept == false && offVcf) a_.MissedWin = {move, std::move(*vcf)};
        if (kept == false && offVct) a_.MissedVct = {move, std::move(*vct)};
        if (!kept && !Cancelled(cancel_)) Unsettled(move);
    }

    void Unsettled(int stonesOn) {
        if (a_.Unsettled.empty() || a_.Unsettled.back() != stonesOn) a_.Unsettled.push_back(stonesOn);
    }
    void Told() const {
        if (progress_ && *progress_)
            (*progress_)(static_cast<int>(a_.Values.size()), static_cast<int>(stones_.size()) + 1);
    }

    std::span<const TCell> stones_;
    bool rule_;
    const std::atomic<bool>* cancel_;
    const TAnalysisLimits& limits_;
    const TAnalysisProgress* progress_;
    TGameAnalysis a_;
    TBoard board_ = EmptyBoard();
    std::optional<TMoveOutcome> ended_;
};

} // namespace

TGameAnalysis AnalyseGame(std::span<const TCell> stones, bool forbiddenRule, const std::atomic<bool>* cancel,
                          const TAnalysisLimits& limits, const TAnalysisProgress* progress) {
    return TGameWalk(stones, forbiddenRule, cancel, limits, progress).Run();
}

TMoveQuality MoveQuality(const TGameAnalysis& analysis, int move) {
    if (move <= kOpeningStones || move >= static_cast<int>(analysis.Values.size())) return TMoveQuality::Good;
    const TPositionValue& before = analysis.Values[static_cast<std::size_t>(move) - 1];
    const TPositionValue& after = analysis.Values[static_cast<std::size_t>(move)];
    // Nothing to give away from a lost position, nothing given away when the mover
    // still wins.
    if (before.Lost() || after.Lost()) return TMoveQuality::Good;
    // The move preferred is never marked, whatever the reading after it says.
    if (move <= static_cast<int>(analysis.Played.size()) &&
        analysis.Played[static_cast<std::size_t>(move) - 1] == before.Best)
        return TMoveQuality::Good;
    const int was = before.Chances, left = 100 - after.Chances;
    const bool heldOrWon = before.Won() || was >= kEvenChances;
    const bool lost = after.Won() || left <= kLostChances;
    if (heldOrWon && lost) return TMoveQuality::Bad;
    if (was - left >= kDubiousDrop) return TMoveQuality::Dubious;
    return TMoveQuality::Good;
}

std::string ValueText(const TPositionValue& value, TStoneColor toMove) {
    const std::string side = toMove == kBlack ? "黑" : "白";
    switch (value.Proof) {
    case TValueProof::Vcf: return side + "必胜（VCF）";
    case TValueProof::Vct: return side + "必胜（VCT）";
    case TValueProof::Lost: return side + "必败";
    case TValueProof::Over: return side + (value.Chances >= 100 ? "胜" : "负");
    case TValueProof::None: break;
    }
    return side + " " + std::to_string(value.Chances) + "%";
}

namespace {

std::vector<TSequenceStone> SequenceStones(const std::vector<TCell>& line, TStoneColor attacker) {
    std::vector<TSequenceStone> sequence;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const TStoneColor color = k % 2 == 0 ? attacker : OtherColor(attacker);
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
    const TStoneColor mover = MoverOf(step), opponent = OtherColor(mover);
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
        marks.HidesMove = mark.missed && std::ranges::any_of(marks.Sequence,
                                                             [&](const TSequenceStone& s) { return s.Cell == played; });
    }
    const auto at = static_cast<std::size_t>(step);
    if (at < analysis.Values.size()) {
        const char* quality[] = {"", "疑问手", "恶手"};
        if (const char* q = quality[static_cast<int>(MoveQuality(analysis, step))]; *q)
            marks.Note += (marks.Note.empty() ? "" : " ") + std::string(q);
        marks.Note += (marks.Note.empty() ? "" : " ") + ValueText(analysis.Values[at], opponent);
    }
    const TPositionValue& before = analysis.Values.size() >= at ? analysis.Values[at - 1] : TPositionValue{};
    if (marks.Sequence.empty() && before.Best.OnBoard() && before.Best != played) {
        marks.Best = before.Best;
        marks.BestColor = mover;
        marks.BestLine = SequenceStones(before.Line, mover);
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
    if (analysis.Values.size() > 1) {
        for (const int side : {0, 1}) {
            constexpr int kNamed = 5;
            std::string bad;
            int bads = 0, dubious = 0;
            for (int move = side + 1; move < static_cast<int>(analysis.Values.size()); move += 2) {
                const TMoveQuality q = MoveQuality(analysis, move);
                if (q == TMoveQuality::Dubious) ++dubious;
                if (q != TMoveQuality::Bad) continue;
                if (bads < kNamed) bad += (bads ? "、" : "") + std::string("第") + std::to_string(move) + "手";
                if (++bads == kNamed + 1) bad += "等";
            }
            std::string line = side == 0 ? "黑：" : "白：";
            line += "恶手 " + std::to_string(bads);
            if (bads) line += "（" + bad + "）";
            line += "，疑问手 " + std::to_string(dubious);
            notices.push_back(std::move(line));
        }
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
    const std::vector<TCell>& played = analysis.Played;
    for (std::size_t move = 1; move < analysis.Values.size() && move <= played.size(); ++move) {
        std::string text;
        if (const TMoveQuality q = MoveQuality(analysis, static_cast<int>(move)); q != TMoveQuality::Good)
            text = q == TMoveQuality::Bad ? "恶手 " : "疑问手 ";
        text += ValueText(analysis.Values[move], static_cast<TStoneColor>(move % 2));
        const TCell best = analysis.Values[move - 1].Best;
        if (best.OnBoard() && best != played[move - 1]) text += " 宜 " + RenjuCoordinate(best);
        comments.emplace_back(static_cast<int>(move), std::move(text));
    }
    std::stable_sort(comments.begin(), comments.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return comments;
}

} // namespace penta
