#include "tools/ai/VctSearch.h"

#include "game/StoneKeys.h"
#include "tools/ai/MovePicker.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace penta::hall {

namespace {

using Cell = std::pair<int, int>;

constexpr std::array<std::pair<int, int>, 4> kLines{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};

Cell pairOf(TCell c) { return {c.X, c.Y}; }

void addUnique(std::vector<Cell>& cells, Cell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

class Search {
public:
    Search(const Board& board, std::int8_t attacker, bool rule, const VctLimits& limits)
        : board_(board), attacker_(attacker == kWhite ? kWhite : kBlack),
          defender_(static_cast<std::int8_t>(1 - attacker_)), rule_(rule), limits_(limits) {
        for (int i = 0; i < kCells; ++i)
            if (board_[i] == kBlack || board_[i] == kWhite) hash_ ^= StoneKeys()[board_[i]][i];
    }

    Vct run() {
        Vct result;
        result.found = attack(limits_.threats, &result);
        result.settled = result.found || !stopped_;
        result.nodes = nodes_;
        if (!result.found) result.move.reset(), result.stop.clear();
        return result;
    }

private:
    void place(Cell c, std::int8_t colour) {
        board_[cellIndex(c.first, c.second)] = colour;
        hash_ ^= StoneKeys()[colour][cellIndex(c.first, c.second)];
    }
    void remove(Cell c) {
        const int i = cellIndex(c.first, c.second);
        hash_ ^= StoneKeys()[board_[i]][i];
        board_[i] = kEmpty;
    }
    bool allowed(Cell c, std::int8_t colour) const {
        return board_[cellIndex(c.first, c.second)] == kEmpty &&
               (!rule_ || colour != kBlack || RenjuJudge::forbiddenAt(board_, c.first, c.second) == ForbiddenKind::None);
    }
    TVcf vcf() {
        const TVcf v = FindVcf(board_, static_cast<std::uint8_t>(attacker_), rule_, limits_.vcf);
        nodes_ += v.Nodes;
        if (nodes_ > limits_.maxNodes || (limits_.stop && (*limits_.stop)())) stopped_ = true;
        return v;
    }

    std::vector<Cell> threatMoves() const;
    bool attack(int threats, Vct* root);
    bool refutesEvery(const std::vector<Cell>& answers, int threats);

    Board board_;
    std::int8_t attacker_, defender_;
    bool rule_;
    VctLimits limits_;
    std::uint64_t hash_ = 0;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    // Positions (attacker to move) where no VCT of that many threats was found.
    std::unordered_map<std::uint64_t, int> noWin_;
};

// The cells where an attacker's stone makes a window of three or more of its own
// stones that the defender has not entered, best first by the window count.
std::vector<Cell> Search::threatMoves() const {
    struct Scored {
        Cell cell;
        std::int64_t score;
    };
    std::vector<Scored> scored;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (board_[cellIndex(x, y)] != kEmpty) continue;
            bool three = false;
            for (auto [dx, dy] : kLines)
                for (int start = -4; start <= 0 && !three; ++start) {
                    int own = 0;
                    bool clean = true;
                    for (int k = start; k < start + 5 && clean; ++k) {
                        const int cx = x + k * dx, cy = y + k * dy;
                        if (!onBoard(cx, cy) || board_[cellIndex(cx, cy)] == defender_) clean = false;
                        else if (k != 0 && board_[cellIndex(cx, cy)] == attacker_) ++own;
                    }
                    three = clean && own >= 2;
                }
            if (three)
                scored.push_back({{x, y}, MovePicker::windowScore(board_, x, y, attacker_) * 2 +
                                              MovePicker::windowScore(board_, x, y, defender_)});
        }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<Cell> moves;
    for (const Scored& s : scored) {
        if (moves.size() >= limits_.width) break;
        if (allowed(s.cell, attacker_)) moves.push_back(s.cell);
    }
    return moves;
}

// Every answer of the defender that it may play leaves the attacker a VCT.
bool Search::refutesEvery(const std::vector<Cell>& answers, int threats) {
    for (Cell r : answers) {
        if (!allowed(r, defender_)) continue;
        place(r, defender_);
        const bool won = attack(threats, nullptr);
        remove(r);
        if (!won) return false;
    }
    return true;
}

// True when the attacker, to move, wins by a VCF or by threats, at most `threats`
// of them; root, when given, gets the first move and the answers refuted.
bool Search::attack(int threats, Vct* root) {
    if (stopped_) return false;
    const TVcf closing = vcf();
    if (closing.Found) {
        if (root) root->move = pairOf(closing.Moves.front());
        return true;
    }
    // A five point of the defender must be blocked at once: only a VCF answers it.
    if (threats <= 0 || stopped_ || !WinningCells(board_, static_cast<std::uint8_t>(defender_), rule_).empty()) return false;
    if (const auto known = noWin_.find(hash_); known != noWin_.end() && known->second >= threats) return false;
    for (Cell m : threatMoves()) {
        place(m, attacker_);
        std::vector<Cell> answers;
        const std::vector<TCell> fives = WinningCells(board_, static_cast<std::uint8_t>(attacker_), rule_);
        if (!fives.empty()) {
            // A four: its five point is the one answer (a VCF would have found an open four).
            answers.push_back(pairOf(fives.front()));
        } else if (const TVcf threat = vcf(); threat.Found) {
            for (TCell c : threat.Moves) addUnique(answers, pairOf(c));
            for (TCell c : FourMoves(board_, static_cast<std::uint8_t>(defender_), rule_)) addUnique(answers, pairOf(c));
        }
        const bool won = !answers.empty() && !stopped_ && refutesEvery(answers, threats - 1);
        remove(m);
        if (won) {
            if (root) root->move = m, root->stop = answers;
            return true;
        }
        if (stopped_) return false;
    }
    noWin_[hash_] = threats;
    return false;
}

} // namespace

Vct VctSearch::find(const Board& board, std::int8_t attacker, bool rule, const VctLimits& limits) {
    return Search(board, attacker, rule, limits).run();
}

} // namespace penta::hall
