#include "game/VcfSolver.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "game/GobangPublic.h"
#include "game/RenjuJudge.h"
#include "game/StoneKeys.h"

namespace penta {

namespace {

// ---- Windows -------------------------------------------------------------------
// A window is five cells in a row on the board. A four is a window holding four
// stones of one colour and one empty cell, nothing of the other colour; a cell
// that turns a window of three such stones into a four is a candidate for a four.
constexpr int kWindowCells = 5;
constexpr int kWindowCount = 2 * kBoardSize * (kBoardSize - 4) + 2 * (kBoardSize - 4) * (kBoardSize - 4);
constexpr int kWindowsPerCell = 4 * kWindowCells;
static_assert(kWindowCount == 572);

// More moves than any sequence on the board can have.
constexpr int kNoWinAtAll = kCellCount;

struct TWindowTable {
    std::array<std::array<std::int16_t, kWindowCells>, kWindowCount> Cells{};
    // Windows through each cell; -1 fills the unused places.
    std::array<std::array<std::int16_t, kWindowsPerCell>, kCellCount> OfCell{};

    TWindowTable() {
        for (auto& list : OfCell) list.fill(-1);
        std::array<int, kCellCount> used{};
        int w = 0;
        for (const TDirection& d : kLineDirections)
            for (int i = 0; i < kCellCount; ++i) {
                const TCell s = TCell::FromIndex(i);
                if (!TCell{s.X + 4 * d.dX, s.Y + 4 * d.dY}.OnBoard()) continue;
                for (int k = 0; k < kWindowCells; ++k) {
                    const int cell = TCell{s.X + k * d.dX, s.Y + k * d.dY}.Index();
                    Cells[w][k] = static_cast<std::int16_t>(cell);
                    OfCell[cell][used[cell]++] = static_cast<std::int16_t>(w);
                }
                ++w;
            }
    }
};

const TWindowTable& Windows() {
    static const TWindowTable table;
    return table;
}

int RunThrough(const TBoard& board, TCell cell, TDirection d, TStoneColor color) {
    int n = 1;
    for (TCell c{cell.X + d.dX, cell.Y + d.dY}; c.OnBoard() && board[c.Index()] == color; c = {c.X + d.dX, c.Y + d.dY})
        ++n;
    for (TCell c{cell.X - d.dX, cell.Y - d.dY}; c.OnBoard() && board[c.Index()] == color; c = {c.X - d.dX, c.Y - d.dY})
        ++n;
    return n;
}

// A stone of color on the empty cell wins: an exact five for black under the
// forbidden rule, five or more otherwise.
bool WinsAt(const TBoard& board, int cell, TStoneColor color, bool exactFive) {
    for (const TDirection& d : kLineDirections) {
        const int run = RunThrough(board, TCell::FromIndex(cell), d, color);
        if (exactFive ? run == 5 : run >= 5) return true;
    }
    return false;
}

// At most two distinct cells, which is all a search needs to know of the five
// points: none, one forced block, or more than one can block.
struct TTwoCells {
    std::array<int, 2> Cell{-1, -1};
    int Count = 0;

    void Add(int cell) {
        if (Count == 2 || (Count == 1 && Cell[0] == cell)) return;
        Cell[Count++] = cell;
    }
    bool Has(int cell) const { return (Count > 0 && Cell[0] == cell) || (Count > 1 && Cell[1] == cell); }
};

// A four of the attacker: its cell and the five points it makes.
struct TFour {
    int Cell = -1;
    TTwoCells Fives;
};

class TVcfSearch {
public:
    TVcfSearch(const TBoard& board, TStoneColor attacker, bool forbiddenRule, const TVcfLimits& limits,
               const std::atomic<bool>* cancel)
        : board_(board), attacker_(attacker), defender_(OtherColor(attacker)), rule_(forbiddenRule), limits_(limits),
          cancel_(cancel) {
        for (auto& counts : counts_) counts.fill(0);
        for (int i = 0; i < kCellCount; ++i) {
            if (board_[i] == kEmptyCell) continue;
            const TStoneColor colour = board_[i] == kBlack ? kBlack : kWhite;
            board_[i] = kEmptyCell;
            Place(i, colour);
        }
    }

    TVcf Run();
    std::vector<TCell> FourCells() {
        std::vector<TCell> cells;
        for (const TFour& four : Fours()) cells.push_back(TCell::FromIndex(four.Cell));
        return cells;
    }

private:
    void Place(int cell, TStoneColor colour) {
        board_[cell] = colour;
        hash_ ^= StoneKeys()[colour][cell];
        for (std::int16_t w : Windows().OfCell[cell])
            if (w >= 0) ++counts_[w][colour];
    }
    void Remove(int cell) {
        const std::int32_t colour = board_[cell];
        board_[cell] = kEmptyCell;
        hash_ ^= StoneKeys()[colour][cell];
        for (std::int16_t w : Windows().OfCell[cell])
            if (w >= 0) --counts_[w][colour];
    }
    bool Exact(TStoneColor colour) const { return rule_ && colour == kBlack; }
    int EmptyOf(int window) const {
        for (std::int16_t c : Windows().Cells[window])
            if (board_[c] == kEmptyCell) return c;
        return -1;
    }

    TTwoCells FivePoints(TStoneColor colour) const;
    TTwoCells FivePointsThrough(int cell, TStoneColor colour) const;
    template <typename TVisit>
    void VisitFours(TVisit visit);
    std::vector<TFour> Fours();
    bool HasFourAgainst(const TTwoCells& threats);
    bool Attack(int movesLeft, std::vector<int>& line);
    bool TryFour(const TFour& four, int movesLeft, std::vector<int>& line);
    bool OutOfBudget();

    TBoard board_;
    TStoneColor attacker_, defender_;
    bool rule_;
    TVcfLimits limits_;
    const std::atomic<bool>* cancel_;
    std::array<std::array<std::uint8_t, 2>, kWindowCount> counts_{};
    std::uint64_t hash_ = 0;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    TVcfEnding ending_ = TVcfEnding::Five;
    // Set when the length bound stopped a search that had a four to try, here or
    // through a position known only to have no VCF within fewer moves: a longer
    // bound could find more.
    bool cut_ = false;
    // Positions (attacker to move) proven to have no VCF within the moves kept here;
    // kNoWinAtAll for none at any length.
    std::unordered_map<std::uint64_t, int> noWin_;
    std::array<std::uint32_t, kCellCount> seen_{};
    std::uint32_t stamp_ = 0;
};

TTwoCells TVcfSearch::FivePoints(TStoneColor colour) const {
    TTwoCells fives;
    for (int w = 0; w < kWindowCount && fives.Count < 2; ++w) {
        if (counts_[w][colour] != 4 || counts_[w][OtherColor(colour)] != 0) continue;
        const int cell = EmptyOf(w);
        if (!Exact(colour) || WinsAt(board_, cell, colour, true)) fives.Add(cell);
    }
    return fives;
}

TTwoCells TVcfSearch::FivePointsThrough(int cell, TStoneColor colour) const {
    TTwoCells fives;
    for (std::int16_t w : Windows().OfCell[cell]) {
        if (w < 0 || counts_[w][colour] != 4 || counts_[w][OtherColor(colour)] != 0) continue;
        const int point = EmptyOf(w);
        if (!fives.Has(point) && (!Exact(colour) || WinsAt(board_, point, colour, true))) fives.Add(point);
    }
    return fives;
}

// Calls visit with every allowed move of the attacker that makes a four, until
// visit returns true. Called only while the attacker has no five point, so every
// five point after such a move runs through it.
template <typename TVisit>
void TVcfSearch::VisitFours(TVisit visit) {
    ++stamp_;
    for (int w = 0; w < kWindowCount; ++w) {
        if (counts_[w][attacker_] != 3 || counts_[w][defender_] != 0) continue;
        for (std::int16_t cell : Windows().Cells[w]) {
            if (board_[cell] != kEmptyCell || seen_[cell] == stamp_) continue;
            seen_[cell] = stamp_;
            if (Exact(attacker_) &&
                JudgeMove(board_, TCell::FromIndex(cell), kBlack, true).Outcome == TMoveOutcome::Forbidden)
                continue;
            Place(cell, attacker_);
            TFour four{cell, FivePointsThrough(cell, attacker_)};
            Remove(cell);
            if (four.Fives.Count > 0 && visit(four)) return;
        }
    }
}

// Every four of the attacker, those that make more than one five point first.
std::vector<TFour> TVcfSearch::Fours() {
    std::vector<TFour> fours;
    VisitFours([&](const TFour& four) {
        fours.push_back(four);
        return false;
    });
    std::stable_partition(fours.begin(), fours.end(), [](const TFour& f) { return f.Fives.Count > 1; });
    return fours;
}

// Whether the attacker, to move without a five point, has a four to play against
// the defender's five points: none against two, only the block against one.
bool TVcfSearch::HasFourAgainst(const TTwoCells& threats) {
    if (threats.Count > 1) return false;
    bool found = false;
    VisitFours([&](const TFour& four) {
        found = threats.Count == 0 || four.Cell == threats.Cell[0];
        return found;
    });
    return found;
}

bool TVcfSearch::OutOfBudget() {
    if (++nodes_ > limits_.MaxNodes || (cancel_ && cancel_->load(std::memory_order_relaxed))) stopped_ = true;
    return stopped_;
}

// True when the attacker, to move, wins within movesLeft moves of its own; line
// gets the sequence from here.
bool TVcfSearch::Attack(int movesLeft, std::vector<int>& line) {
    if (OutOfBudget()) return false;
    const TTwoCells own = FivePoints(attacker_);
    if (own.Count > 0) {
        line = {own.Cell[0]};
        ending_ = TVcfEnding::Five;
        return true;
    }
    if (movesLeft <= 1) {
        cut_ = cut_ || HasFourAgainst(FivePoints(defender_));
        return false;
    }
    const auto known = noWin_.find(hash_);
    if (known != noWin_.end() && known->second >= movesLeft) {
        cut_ = cut_ || known->second != kNoWinAtAll;
        return false;
    }
    // A five point of the defender must be blocked, and by a four; two cannot be.
    const TTwoCells threats = FivePoints(defender_);
    const bool cutBefore = cut_;
    cut_ = false;
    bool won = false;
    if (threats.Count < 2)
        for (const TFour& four : Fours())
            if ((threats.Count == 0 || four.Cell == threats.Cell[0]) && TryFour(four, movesLeft, line)) {
                won = true;
                break;
            }
    if (!won && !stopped_) noWin_[hash_] = cut_ ? movesLeft : kNoWinAtAll;
    cut_ = cut_ || cutBefore;
    return won;
}

bool TVcfSearch::TryFour(const TFour& four, int movesLeft, std::vector<int>& line) {
    Place(four.Cell, attacker_);
    auto blockable = [&](int cell) {
        return !Exact(defender_) || ExactForbiddenKind(board_, TCell::FromIndex(cell)) == fkNone;
    };
    bool won = false;
    const int block = four.Fives.Count > 1 && !blockable(four.Fives.Cell[0]) ? four.Fives.Cell[1] : four.Fives.Cell[0];
    if (!blockable(block)) {
        line = {four.Cell, block};
        ending_ = TVcfEnding::ForbiddenBlock;
        won = true;
    } else if (four.Fives.Count > 1) {
        line = {four.Cell, block, four.Fives.Cell[block == four.Fives.Cell[0] ? 1 : 0]};
        ending_ = TVcfEnding::Five;
        won = true;
    } else {
        Place(block, defender_);
        std::vector<int> rest;
        won = Attack(movesLeft - 1, rest);
        Remove(block);
        if (won) {
            line = {four.Cell, block};
            line.insert(line.end(), rest.begin(), rest.end());
        }
    }
    Remove(four.Cell);
    return won;
}

TVcf TVcfSearch::Run() {
    TVcf result;
    const int maxMoves = std::max(1, (limits_.MaxPlies + 1) / 2);
    std::vector<int> line;
    // A search the bound did not cut that finds no VCF proves there is none at any length.
    bool cut = true;
    for (int moves = 1; moves <= maxMoves && !result.Found && !stopped_ && cut; ++moves) {
        cut_ = false;
        result.Found = Attack(moves, line);
        cut = cut_;
    }
    result.Settled = result.Found || !stopped_;
    result.Nodes = nodes_;
    if (!result.Found) return result;
    result.Ending = ending_;
    for (int cell : line) result.Moves.push_back(TCell::FromIndex(cell));
    return result;
}

} // namespace

TVcf FindVcf(const TBoard& board, TStoneColor attacker, bool forbiddenRule, const TVcfLimits& limits,
             const std::atomic<bool>* cancel) {
    return TVcfSearch(board, attacker, forbiddenRule, limits, cancel).Run();
}

std::vector<TCell> FourMoves(const TBoard& board, TStoneColor color, bool forbiddenRule) {
    return TVcfSearch(board, color, forbiddenRule, {}, nullptr).FourCells();
}

std::vector<TCell> WinningCells(const TBoard& board, TStoneColor color, bool forbiddenRule) {
    std::vector<TCell> cells;
    for (int i = 0; i < kCellCount; ++i)
        if (board[i] == kEmptyCell && WinsAt(board, i, color, forbiddenRule && color == kBlack))
            cells.push_back(TCell::FromIndex(i));
    return cells;
}

} // namespace penta
