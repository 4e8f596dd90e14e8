#include "game/VctSearch.h"

#include <algorithm>
#include <unordered_map>

#include "game/MoveGenerator.h"
#include "game/RenjuJudge.h"
#include "game/StoneKeys.h"

namespace penta {

namespace {

using TLine = std::vector<TCell>;

void AddUnique(std::vector<TCell>& cells, TCell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

class TSearch {
public:
    TSearch(const TBoard& board, TStoneColor attacker, bool rule, const TVctLimits& limits,
            const std::atomic<bool>* cancel)
        : board_(board), shapes_(board), attacker_(attacker), defender_(OtherColor(attacker)), rule_(rule),
          limits_(limits), cancel_(cancel) {
        for (int i = 0; i < kCellCount; ++i)
            if (board_[i] == kBlack || board_[i] == kWhite) hash_ ^= StoneKeys()[board_[i]][i];
    }

    TVct Run() {
        TVct result;
        result.Found = Attack(limits_.Threats, &result, &result.Line);
        result.Settled = result.Found || !stopped_;
        result.Nodes = nodes_;
        if (!result.Found) {
            result.Move.reset();
            result.Stop.clear();
            result.Line.clear();
        }
        return result;
    }

    // The defender to move: whether every answer it has loses to a VCT of at most
    // `threats` threats. It must answer a five point of the attacker, or the VCF the
    // attacker threatens, by its cells or a four of its own; with neither it is free.
    std::optional<bool> EveryDefenceLoses(int threats) {
        if (!WinningCells(board_, defender_, rule_).empty()) return false;
        const std::vector<TCell> answers = Answers();
        if (!answers.empty() && !stopped_ && RefutesEvery(answers, threats, nullptr)) return true;
        if (stopped_) return std::nullopt;
        return false;
    }

private:
    void Place(TCell c, TStoneColor colour) {
        board_[c.Index()] = colour;
        shapes_.place(c.Index(), colour);
        hash_ ^= StoneKeys()[colour][c.Index()];
    }
    void Remove(TCell c) {
        hash_ ^= StoneKeys()[board_[c.Index()]][c.Index()];
        board_[c.Index()] = kEmptyCell;
        shapes_.remove(c.Index());
    }
    bool Allowed(TCell c, TStoneColor colour) const {
        return board_[c.Index()] == kEmptyCell &&
               (!rule_ || colour != kBlack || ExactForbiddenKind(board_, c) == fkNone);
    }
    TVcf Vcf() {
        const TVcf v = FindVcf(board_, attacker_, rule_, limits_.Vcf, cancel_);
        nodes_ += v.Nodes;
        if (nodes_ > limits_.MaxNodes || (cancel_ && cancel_->load(std::memory_order_relaxed)) ||
            (limits_.Stop && (*limits_.Stop)()))
            stopped_ = true;
        return v;
    }

    std::vector<TCell> ThreatMoves() const;
    std::vector<TCell> Answers();
    bool Attack(int threats, TVct* root, TLine* line);
    bool Threat(TCell move, int threats, TVct* root, TLine* line);
    bool RefutesEvery(const std::vector<TCell>& answers, int threats, TLine* line);

    TBoard board_;
    ShapeBoard shapes_;
    TStoneColor attacker_, defender_;
    bool rule_;
    TVctLimits limits_;
    const std::atomic<bool>* cancel_;
    std::uint64_t hash_ = 0;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    // Positions (attacker to move) where no VCT of that many threats was found.
    std::unordered_map<std::uint64_t, int> noWin_;
};

// The attacker's threat moves: the cells where its stone makes a three or more, best
// first by the move generator's order.
std::vector<TCell> TSearch::ThreatMoves() const {
    std::vector<TCell> moves;
    for (const TCandidate& c : Candidates(shapes_, attacker_, rule_, TCandidates::Threats, limits_.Width))
        moves.push_back(TCell::FromIndex(c.Index));
    return moves;
}

// The defender's answers to the threat the attacker's last stone made: the five
// point of a four, or the cells of the VCF it threatens and the defender's fours.
// None when the stone threatens nothing.
std::vector<TCell> TSearch::Answers() {
    std::vector<TCell> answers;
    const std::vector<TCell> fives = WinningCells(board_, attacker_, rule_);
    if (!fives.empty()) {
        // A four: its five point is the one answer (an open four wins on the other).
        answers.push_back(fives.front());
    } else if (const TVcf threat = Vcf(); threat.Found) {
        for (TCell c : threat.Moves) AddUnique(answers, c);
        for (TCell c : FourMoves(board_, defender_, rule_)) AddUnique(answers, c);
    }
    return answers;
}

// Every answer of the defender that it may play leaves the attacker a VCT; line,
// when given, gets the answer whose win takes longest and that win.
bool TSearch::RefutesEvery(const std::vector<TCell>& answers, int threats, TLine* line) {
    TLine longest, won;
    for (TCell r : answers) {
        if (!Allowed(r, defender_)) {
            // Black's one block of a four on a forbidden point: the line ends there.
            if (line && answers.size() == 1 && board_[r.Index()] == kEmptyCell) longest.assign(1, r);
            continue;
        }
        Place(r, defender_);
        won.clear();
        const bool refuted = Attack(threats, nullptr, line ? &won : nullptr);
        Remove(r);
        if (!refuted) return false;
        if (line && (longest.empty() || won.size() + 1 > longest.size())) {
            longest.assign(1, r);
            longest.insert(longest.end(), won.begin(), won.end());
        }
    }
    if (line) *line = std::move(longest);
    return true;
}

// True when the attacker, to move, wins by a VCF or by threats, at most `threats`
// of them; root, when given, gets the first move and the answers refuted, line
// the moves of one way the win goes. A five point of the defender takes the
// attacker's one block, which counts no threat: the win goes on from the block
// when it leaves the defender a threat to answer.
bool TSearch::Attack(int threats, TVct* root, TLine* line) {
    if (stopped_) return false;
    const TVcf closing = Vcf();
    if (closing.Found) {
        if (root) root->Move = closing.Moves.front();
        if (line) *line = closing.Moves;
        return true;
    }
    const std::vector<TCell> fives = WinningCells(board_, defender_, rule_);
    if (stopped_ || (fives.empty() ? threats <= 0 : !limits_.ReadsForcedBlocks)) return false;
    if (const auto known = noWin_.find(hash_); known != noWin_.end() && known->second >= threats) return false;
    bool won = false;
    if (!fives.empty()) {
        // Two five points cannot both be blocked, nor black's one on a forbidden point.
        won = fives.size() == 1 && Allowed(fives.front(), attacker_) && Threat(fives.front(), threats, root, line);
    } else {
        for (TCell m : ThreatMoves())
            if ((won = Threat(m, threats - 1, root, line)) || stopped_) break;
    }
    if (!won && !stopped_) noWin_[hash_] = threats;
    return won;
}

// The attacker's stone on the cell leaves the defender a threat to answer, and every
// answer loses to a VCT of at most `threats` threats.
bool TSearch::Threat(TCell move, int threats, TVct* root, TLine* line) {
    Place(move, attacker_);
    const std::vector<TCell> answers = Answers();
    TLine rest;
    const bool won = !answers.empty() && !stopped_ && RefutesEvery(answers, threats, line ? &rest : nullptr);
    Remove(move);
    if (won) {
        if (root) {
            root->Move = move;
            root->Stop = answers;
        }
        if (line) {
            line->assign(1, move);
            line->insert(line->end(), rest.begin(), rest.end());
        }
    }
    return won;
}

} // namespace

TVct FindVct(const TBoard& board, TStoneColor attacker, bool rule, const TVctLimits& limits,
             const std::atomic<bool>* cancel) {
    return TSearch(board, attacker, rule, limits, cancel).Run();
}

std::optional<bool> WinsAgainstEveryDefence(const TBoard& board, TStoneColor attacker, bool rule,
                                            const TVctLimits& limits, const std::atomic<bool>* cancel) {
    return TSearch(board, attacker, rule, limits, cancel).EveryDefenceLoses(limits.Threats);
}

} // namespace penta
