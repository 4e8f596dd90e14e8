#include "bench/baseline/FrozenVctSearch.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "game/RenjuJudge.h"
#include "game/StoneKeys.h"

namespace penta::hall::frozen {

namespace {

using TLine = std::vector<TCell>;

struct TStep {
    int X, Y;
};
constexpr std::array<TStep, 4> kLines{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
// Worth of a five-cell window that holds n stones of one colour and none of the other.
constexpr std::array<std::int64_t, 6> kWindowWorth{0, 1, 12, 150, 2500, 1'000'000};

void AddUnique(std::vector<TCell>& cells, TCell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

// The five-cell windows through the empty cell that a stone of color would share
// with its own stones only, each by how many of them it would hold.
std::int64_t WindowScore(const TBoard& b, TCell cell, std::int32_t color) {
    std::int64_t total = 0;
    for (TStep d : kLines)
        for (int start = -4; start <= 0; ++start) {
            int own = 1;
            bool open = true;
            for (int k = start; k < start + 5 && open; ++k) {
                if (k == 0) continue;
                const TCell c{cell.X + k * d.X, cell.Y + k * d.Y};
                if (!c.OnBoard() || (b[c.Index()] != kEmptyCell && b[c.Index()] != color)) open = false;
                else if (b[c.Index()] == color) ++own;
            }
            if (open) total += kWindowWorth[own];
        }
    return total;
}

class TSearch {
public:
    TSearch(const TBoard& board, std::uint8_t attacker, bool rule, const TVctLimits& limits,
            const std::atomic<bool>* cancel)
        : board_(board), attacker_(attacker == kWhite ? kWhite : kBlack),
          defender_(static_cast<std::uint8_t>(1 - attacker_)), rule_(rule), limits_(limits), cancel_(cancel) {
        for (int i = 0; i < kCellCount; ++i)
            if (board_[i] == kBlack || board_[i] == kWhite) hash_ ^= StoneKeys()[board_[i]][i];
    }

    TVct Run() {
        TVct result;
        result.Found = Attack(limits_.Threats, &result, &result.Line);
        result.Settled = result.Found || !stopped_;
        result.Nodes = nodes_;
        if (!result.Found) result.Move.reset(), result.Stop.clear(), result.Line.clear();
        return result;
    }

private:
    void Place(TCell c, std::uint8_t colour) {
        board_[c.Index()] = colour;
        hash_ ^= StoneKeys()[colour][c.Index()];
    }
    void Remove(TCell c) {
        hash_ ^= StoneKeys()[board_[c.Index()]][c.Index()];
        board_[c.Index()] = kEmptyCell;
    }
    bool Allowed(TCell c, std::uint8_t colour) const {
        return board_[c.Index()] == kEmptyCell &&
               (!rule_ || colour != kBlack || ExactForbiddenKind(board_, c) == fkNone);
    }
    // Whether the cell is the defender's one five point.
    bool Blocks(TCell c) const {
        const std::vector<TCell> fives = WinningCells(board_, defender_, rule_);
        return fives.size() == 1 && fives.front() == c;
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
    bool RefutesEvery(const std::vector<TCell>& answers, int threats, TLine* line);

    TBoard board_;
    std::uint8_t attacker_, defender_;
    bool rule_;
    TVctLimits limits_;
    const std::atomic<bool>* cancel_;
    std::uint64_t hash_ = 0;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    // Positions (attacker to move) where no VCT of that many threats was found.
    std::unordered_map<std::uint64_t, int> noWin_;
};

// The cells where an attacker's stone makes a window of three or more of its own
// stones that the defender has not entered, best first by the window count.
std::vector<TCell> TSearch::ThreatMoves() const {
    struct TScored {
        TCell cell;
        std::int64_t score;
    };
    std::vector<TScored> scored;
    for (int i = 0; i < kCellCount; ++i) {
        if (board_[i] != kEmptyCell) continue;
        const TCell cell = TCell::FromIndex(i);
        bool three = false;
        for (TStep d : kLines)
            for (int start = -4; start <= 0 && !three; ++start) {
                int own = 0;
                bool clean = true;
                for (int k = start; k < start + 5 && clean; ++k) {
                    const TCell c{cell.X + k * d.X, cell.Y + k * d.Y};
                    if (!c.OnBoard() || board_[c.Index()] == defender_) clean = false;
                    else if (k != 0 && board_[c.Index()] == attacker_) ++own;
                }
                three = clean && own >= 2;
            }
        if (three)
            scored.push_back({cell, WindowScore(board_, cell, attacker_) * 2 + WindowScore(board_, cell, defender_)});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const TScored& a, const TScored& b) { return a.score > b.score; });
    std::vector<TCell> moves;
    for (const TScored& s : scored) {
        if (moves.size() >= limits_.Width) break;
        if (Allowed(s.cell, attacker_)) moves.push_back(s.cell);
    }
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
// the moves of one way the win goes.
bool TSearch::Attack(int threats, TVct* root, TLine* line) {
    if (stopped_) return false;
    const TVcf closing = Vcf();
    if (closing.Found) {
        if (root) root->Move = closing.Moves.front();
        if (line) *line = closing.Moves;
        return true;
    }
    // A five point of the defender must be blocked at once: only a VCF answers it.
    if (threats <= 0 || stopped_ || !WinningCells(board_, defender_, rule_).empty()) return false;
    if (const auto known = noWin_.find(hash_); known != noWin_.end() && known->second >= threats) return false;
    for (TCell m : ThreatMoves()) {
        Place(m, attacker_);
        const std::vector<TCell> answers = Answers();
        TLine rest;
        const bool won = !answers.empty() && !stopped_ && RefutesEvery(answers, threats - 1, line ? &rest : nullptr);
        Remove(m);
        if (won) {
            if (root) root->Move = m, root->Stop = answers;
            if (line) {
                line->assign(1, m);
                line->insert(line->end(), rest.begin(), rest.end());
            }
            return true;
        }
        if (stopped_) return false;
    }
    noWin_[hash_] = threats;
    return false;
}

} // namespace

TVct FrozenFindVct(const TBoard& board, std::uint8_t attacker, bool rule, const TVctLimits& limits) {
    return TSearch(board, attacker, rule, limits, nullptr).Run();
}

} // namespace penta::hall::frozen
