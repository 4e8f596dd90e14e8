#include "game/TreeSearch.h"

#include "game/MoveGenerator.h"
#include "game/ShapeBoard.h"
#include "game/StoneKeys.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace penta {

namespace {

constexpr std::int64_t kFiveWorth = ShapeScore::kFiveWorth;
constexpr std::int64_t kWinningWorth = ShapeScore::kWinningWorth;
constexpr std::int64_t kFourWorth = ShapeScore::kFourWorth;
// Forced blocks read beyond the depth, at most this many.
constexpr int kForcedPlies = 10;
// The clock is read at the first position and once in this many after it.
constexpr std::uint64_t kClockEvery = 32;
// Positions kept in the table: a power of two.
constexpr std::size_t kTableSize = std::size_t{1} << 16;
// A won or lost value counts the plies to the end: kWon less than this many.
constexpr std::int64_t kPlyMargin = 1000;

using CellWorth = TCandidate;

// A position read before: its value and which bound of the true value it is, at the
// depth and forced plies it was read with, and the move found best there.
struct Entry {
    enum Bound : std::uint8_t { kNone, kExact, kLower, kUpper };
    std::uint64_t key = 0;
    std::int64_t value = 0;
    std::int16_t move = -1;
    std::int8_t depth = 0;
    std::int8_t forcedLeft = 0;
    Bound bound = kNone;
};

// The side to move is part of a position's key.
constexpr std::uint64_t kWhiteToMove = 0x2545F4914F6CDD1Dull;

class Search {
public:
    // Past maxNodes or the deadline, positions are read as leaves; with abortAtLimit
    // the search gives up instead (aborted()), its values no longer to be trusted.
    Search(const TBoard& board, bool rule, const TTreeLimits& limits, const TTreeStop* stop, bool abortAtLimit)
        : shapes_(board), rule_(rule), limits_(limits), stop_(stop), abortAtLimit_(abortAtLimit),
          buffers_(static_cast<std::size_t>(std::max(limits.Depth, 0) + kForcedPlies + 2)),
          killers_(buffers_.size(), {-1, -1}) {
        for (int i = 0; i < kCellCount; ++i)
            if (board[i] == kBlack || board[i] == kWhite) hash_ ^= StoneKeys()[board[i]][i];
        if (limits.Table) table_.resize(kTableSize);
    }

    std::int64_t negamax(TStoneColor me, int depth, int forcedLeft, int ply, std::int64_t alpha, std::int64_t beta);
    bool aborted() const { return aborted_; }
    // The line of play from first, the mover's move, through the moves the table keeps
    // as best in the positions after it: at most count moves.
    std::vector<TCellIndex> line(TCellIndex first, TStoneColor me, std::size_t count);
    std::uint64_t nodes() const { return nodes_; }
    void place(TCellIndex index, TStoneColor colour) {
        shapes_.place(index, colour);
        hash_ ^= StoneKeys()[colour][index];
    }
    void remove(TCellIndex index) {
        hash_ ^= StoneKeys()[shapes_.board()[index]][index];
        shapes_.remove(index);
    }

private:
    bool outOfTime();
    std::int64_t leafValue(const std::vector<CellWorth>& cells, TStoneColor me) const;
    // The worth of a stone of colour on the cell, none where black may not play.
    std::int64_t playable(const CellWorth& c, TStoneColor colour, bool own) const {
        const std::int64_t worth = own ? c.Own : c.Theirs;
        if (colour == kBlack && rule_ && worth >= ShapeScore::kDoubleThreat && !allowed(c.Index, colour)) return 0;
        return worth;
    }
    bool allowed(TCellIndex index, TStoneColor colour) const { return MayPlay(shapes_, index, colour, rule_); }
    // For a cell whose worth shows a run of five or more: whether it wins, which for
    // black under the forbidden rule takes a run of exactly five.
    bool winsAt(TCellIndex index, TStoneColor colour) const;
    Entry* entry(std::uint64_t key) { return table_.empty() ? nullptr : &table_[key & (kTableSize - 1)]; }
    // Whether the opponent has a cell that wins next move by shape (an open four, two
    // fours, a four and an open three).
    bool threatened(const std::vector<CellWorth>& cells, TStoneColor opponent) const {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const CellWorth& c) { return playable(c, opponent, false) >= kWinningWorth; });
    }
    // Against such a threat only a four of the mover's own or a cell where the opponent
    // would make a four can help: the other cells are left out.
    static void keepAnswers(std::vector<CellWorth>& cells) {
        std::erase_if(cells, [](const CellWorth& c) { return c.Own < kFourWorth && c.Theirs < kFourWorth; });
    }
    // A position being read: who moves, how deep, and its key in the table.
    struct TNode {
        TStoneColor me;
        int depth;
        int forcedLeft;
        int ply;
        std::uint64_t key;
    };
    std::optional<std::int64_t> settledBy(const Entry& known, const TNode& node, std::int64_t alpha,
                                          std::int64_t beta) const;
    std::pair<std::int64_t, int> readMoves(const TNode& node, const std::vector<int>& moves, bool forced,
                                           std::int64_t alpha, std::int64_t beta);
    void store(Entry& known, const TNode& node, std::int64_t best, int bestMove, std::int64_t alphaIn,
               std::int64_t beta);
    void order(std::vector<int>& moves, int first, int ply) const;
    void remember(int move, int ply);

    ShapeBoard shapes_;
    bool rule_;
    TTreeLimits limits_;
    const TTreeStop* stop_;
    bool abortAtLimit_;
    bool aborted_ = false;
    bool limitReached_ = false;
    std::uint64_t nodes_ = 0;
    std::uint64_t hash_ = 0;
    // The cells of each ply, kept from position to position (a position's cells are
    // not read after its moves have been searched).
    std::vector<std::vector<CellWorth>> buffers_;
    // The last two moves that cut the search off at each ply.
    std::vector<std::array<int, 2>> killers_;
    std::vector<Entry> table_;
};

bool Search::outOfTime() {
    if (!limitReached_ && stop_ && *stop_ && nodes_ % kClockEvery == 1 && (*stop_)()) limitReached_ = true;
    if (nodes_ >= limits_.MaxNodes) limitReached_ = true;
    return limitReached_;
}

bool Search::winsAt(TCellIndex index, TStoneColor colour) const {
    if (!rule_ || colour != kBlack) return true;
    const TBoard& b = shapes_.board();
    const int x = index % kBoardSize, y = index / kBoardSize;
    for (auto [dx, dy] : kLineDirections) {
        int run = 1;
        for (int side : {1, -1})
            for (int k = 1; TCell{x + side * k * dx, y + side * k * dy}.OnBoard() &&
                            b[TCell{x + side * k * dx, y + side * k * dy}.Index()] == colour;
                 ++k)
                ++run;
        if (run == 5) return true;
    }
    return false;
}

// The side to move makes its best shape first: a winning one wins unless the other
// side has one too, to answer with fours. Otherwise the shapes both sides could
// make, the mover's best counted twice.
std::int64_t Search::leafValue(const std::vector<CellWorth>& cells, TStoneColor me) const {
    const TStoneColor opponent = OtherColor(me);
    std::int64_t own = 0, theirs = 0, bestOwn = 0, bestTheirs = 0;
    for (const CellWorth& c : cells) {
        const std::int64_t mine = playable(c, me, true), other = playable(c, opponent, false);
        own += mine;
        theirs += other;
        bestOwn = std::max(bestOwn, mine);
        bestTheirs = std::max(bestTheirs, other);
    }
    if (bestOwn >= kWinningWorth && bestTheirs < kWinningWorth) return kTreeWon / 2;
    return 2 * bestOwn + own - theirs;
}

// The move found best before first, then the killers of the ply, the others in the
// generator's order.
void Search::order(std::vector<int>& moves, int first, int ply) const {
    auto front = moves.begin();
    for (int m : {first, killers_[static_cast<std::size_t>(ply)][0], killers_[static_cast<std::size_t>(ply)][1]}) {
        if (m < 0) continue;
        const auto at = std::find(front, moves.end(), m);
        if (at == moves.end()) continue;
        std::rotate(front, at, at + 1);
        ++front;
    }
}

void Search::remember(int move, int ply) {
    auto& k = killers_[static_cast<std::size_t>(ply)];
    if (k[0] != move) {
        k[1] = k[0];
        k[0] = move;
    }
}

std::int64_t Search::negamax(TStoneColor me, int depth, int forcedLeft, int ply, std::int64_t alpha,
                             std::int64_t beta) {
    ++nodes_;
    const bool stop = outOfTime();
    if (stop && abortAtLimit_) {
        aborted_ = true;
        return 0;
    }
    const TStoneColor opponent = OtherColor(me);
    if (buffers_.size() <= static_cast<std::size_t>(ply)) {
        buffers_.resize(static_cast<std::size_t>(ply) + 1);
        killers_.resize(buffers_.size(), {-1, -1});
    }
    std::vector<CellWorth>& cells = buffers_[static_cast<std::size_t>(ply)];
    CollectCandidates(shapes_, me, TCandidates::Near, cells);
    if (cells.empty()) return 0;
    for (const CellWorth& c : cells)
        if (c.Own >= kFiveWorth && winsAt(c.Index, me)) return kTreeWon - ply;
    int blocks = 0;
    int block = -1;
    for (const CellWorth& c : cells) {
        if (c.Theirs < kFiveWorth || !winsAt(c.Index, opponent)) continue;
        ++blocks;
        block = c.Index;
    }
    if (blocks > 1) return -(kTreeWon - ply - 1);
    const bool forced = blocks == 1;
    if (forced && !allowed(block, me)) return -(kTreeWon - ply - 1);
    if ((depth <= 0 || stop) && (!forced || forcedLeft == 0)) return leafValue(cells, me);

    const TNode node{me, depth, forcedLeft, ply, hash_ ^ (me == kWhite ? kWhiteToMove : 0)};
    Entry* known = entry(node.key);
    int first = -1;
    if (known && known->key == node.key && known->bound != Entry::kNone) {
        first = known->move;
        if (const std::optional<std::int64_t> v = settledBy(*known, node, alpha, beta)) return *v;
    }
    std::vector<int> moves;
    if (forced) {
        moves.push_back(block);
    } else {
        if (threatened(cells, opponent)) keepAnswers(cells);
        const std::size_t count = OrderCandidates(shapes_, me, rule_, cells, limits_.Width);
        for (std::size_t i = 0; i < count; ++i) moves.push_back(cells[i].Index);
        order(moves, first, ply);
    }
    if (moves.empty()) return 0;
    const std::int64_t alphaIn = alpha;
    const auto [best, bestMove] = readMoves(node, moves, forced, alpha, beta);
    if (aborted_) return 0;
    if (known && !limitReached_) store(*known, node, best, bestMove, alphaIn, beta);
    return best;
}

// A value read before at the same depth that settles the position within the window.
std::optional<std::int64_t> Search::settledBy(const Entry& known, const TNode& node, std::int64_t alpha,
                                              std::int64_t beta) const {
    if (known.depth != node.depth || known.forcedLeft != node.forcedLeft) return std::nullopt;
    std::int64_t v = known.value;
    if (v >= kTreeWon - kPlyMargin) v -= node.ply;
    else if (v <= -(kTreeWon - kPlyMargin)) v += node.ply;
    if (known.bound == Entry::kExact || (known.bound == Entry::kLower && v >= beta) ||
        (known.bound == Entry::kUpper && v <= alpha))
        return v;
    return std::nullopt;
}

// The moves read in order, the first with the whole window and the others with a null
// window first; the best value and its move.
std::pair<std::int64_t, int> Search::readMoves(const TNode& node, const std::vector<int>& moves, bool forced,
                                               std::int64_t alpha, std::int64_t beta) {
    const TStoneColor opponent = OtherColor(node.me);
    const int nextDepth = forced && node.forcedLeft > 0 ? node.depth : node.depth - 1;
    const int nextForced = forced && node.forcedLeft > 0 ? node.forcedLeft - 1 : node.forcedLeft;
    const int ply = node.ply + 1;
    std::int64_t best = -kTreeWon;
    int bestMove = moves.front();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int m = moves[i];
        place(m, node.me);
        std::int64_t v;
        if (i == 0) {
            v = -negamax(opponent, nextDepth, nextForced, ply, -beta, -alpha);
        } else {
            // Probably no better than the first: a null window proves it cheaply.
            v = -negamax(opponent, nextDepth, nextForced, ply, -alpha - 1, -alpha);
            if (v > alpha && v < beta && !aborted_) v = -negamax(opponent, nextDepth, nextForced, ply, -beta, -alpha);
        }
        remove(m);
        if (aborted_) break;
        if (v > best) {
            best = v;
            bestMove = m;
        }
        alpha = std::max(alpha, v);
        if (alpha >= beta) {
            if (!forced) remember(m, node.ply);
            break;
        }
    }
    return {best, bestMove};
}

// Keeps the value for the next time, a win or loss counted from the position itself.
void Search::store(Entry& known, const TNode& node, std::int64_t best, int bestMove, std::int64_t alphaIn,
                   std::int64_t beta) {
    std::int64_t stored = best;
    if (stored >= kTreeWon - kPlyMargin) stored += node.ply;
    else if (stored <= -(kTreeWon - kPlyMargin)) stored -= node.ply;
    known = {node.key,
             stored,
             static_cast<std::int16_t>(bestMove),
             static_cast<std::int8_t>(node.depth),
             static_cast<std::int8_t>(node.forcedLeft),
             best >= beta      ? Entry::kLower
             : best <= alphaIn ? Entry::kUpper
                               : Entry::kExact};
}

std::vector<TCellIndex> Search::line(TCellIndex first, TStoneColor me, std::size_t count) {
    std::vector<TCellIndex> moves;
    if (count == 0 || first < 0 || shapes_.board()[first] != kEmptyCell) return moves;
    moves.push_back(first);
    place(first, me);
    for (me = OtherColor(me); moves.size() < count; me = OtherColor(me)) {
        const std::uint64_t key = hash_ ^ (me == kWhite ? kWhiteToMove : 0);
        const Entry* known = entry(key);
        if (!known || known->key != key || known->bound == Entry::kNone || known->move < 0 ||
            shapes_.board()[known->move] != kEmptyCell)
            break;
        moves.push_back(known->move);
        place(known->move, me);
    }
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) remove(*m);
    return moves;
}

} // namespace

std::int64_t TreeValue(const TBoard& board, TStoneColor toMove, bool rule, const TTreeLimits& limits,
                       const TTreeStop* stop) {
    return Search(board, rule, limits, stop, false).negamax(toMove, limits.Depth, kForcedPlies, 0, -kTreeWon, kTreeWon);
}

TTreeChoice TreeBest(const TBoard& board, TStoneColor toMove, bool rule, const std::vector<TCellIndex>& moves,
                     const TTreeLimits& limits, const TTreeStop* stop) {
    Search search(board, rule, limits, stop, true);
    const TStoneColor me = toMove, opponent = OtherColor(toMove);
    std::vector<TCellIndex> order;
    for (const int m : moves)
        if (m >= 0 && m < kCellCount && board[m] == kEmptyCell) order.push_back(m);
    TTreeChoice choice;
    if (order.empty()) {
        choice.Index = moves.empty() ? -1 : moves.front();
        return choice;
    }
    choice.Index = order.front();
    for (int depth = 0; depth <= limits.Depth && !search.aborted(); ++depth) {
        std::int64_t alpha = -kTreeWon - 1;
        std::optional<int> bestHere;
        for (const int index : order) {
            search.place(index, me);
            // After the first, a move is first proved better with a null window.
            std::int64_t v =
                bestHere ? -search.negamax(opponent, depth, kForcedPlies, 1, -alpha - 1, -alpha) : alpha + 1;
            if (v > alpha && !search.aborted())
                v = -search.negamax(opponent, depth, kForcedPlies, 1, -kTreeWon - 1, -alpha);
            search.remove(index);
            if (search.aborted()) break;
            if (v > alpha) {
                alpha = v;
                bestHere = index;
            }
        }
        // The previous best was read first: whatever beat it in part of a reading is better.
        if (!search.aborted()) choice.Readings.push_back(alpha);
        if (bestHere && (!search.aborted() || *bestHere != order.front())) {
            choice.Index = *bestHere;
            choice.Value = alpha;
            if (!search.aborted()) choice.Depth = depth;
            const auto at = std::find(order.begin(), order.end(), *bestHere);
            std::rotate(order.begin(), at, at + 1);
        }
        if (alpha >= kTreeWon / 2 || alpha <= -kTreeWon / 2) break; // a win or a loss read out
    }
    choice.Nodes = search.nodes();
    choice.Line = search.line(choice.Index, me, limits.Line);
    return choice;
}

} // namespace penta
