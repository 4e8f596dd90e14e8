#include "game/VcfSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/GameReview.h"
#include "game/RenjuJudge.h"
#include "tests/support/BoardPictures.h"

using namespace penta;
using penta::test::DrawBoard;

namespace {

// ---- The plain search: every sequence of fours, judged move by move ----------------
// Every check goes through the exact judge: a move of the attacker that is not
// forbidden and after which some cell wins for it is a four; the defender may
// answer anywhere, and any answer that is not a five and not a forbidden move
// is followed.
class TBruteForce {
public:
    TBruteForce(const TBoard& board, TStoneColor attacker, bool rule)
        : board_(board), attacker_(attacker), defender_(OtherColor(attacker)), rule_(rule) {}

    // The fewest moves of the attacker (the five counted) that win, up to
    // maxMoves; 0 when none do.
    int FewestMoves(int maxMoves) {
        for (int moves = 1; moves <= maxMoves; ++moves)
            if (Attack(moves)) return moves;
        return 0;
    }

private:
    bool Wins(int cell, TStoneColor colour) const {
        return board_[cell] == kEmptyCell && StonesInALine(cell, colour) >= 4 &&
               JudgeMove(board_, TCell::FromIndex(cell), colour, rule_).Outcome == TMoveOutcome::Win;
    }
    std::vector<int> WinningCellsOf(TStoneColor colour) const {
        std::vector<int> cells;
        for (int i = 0; i < kCellCount; ++i)
            if (Wins(i, colour)) cells.push_back(i);
        return cells;
    }
    // The most stones of colour within four cells of the cell in one line: a five
    // needs four of them, a four three.
    int StonesInALine(int cell, TStoneColor colour) const {
        const TCell c = TCell::FromIndex(cell);
        int most = 0;
        for (const TDirection& d : kLineDirections) {
            int own = 0;
            for (int k = -4; k <= 4; ++k) {
                const TCell q{c.X + k * d.dX, c.Y + k * d.dY};
                own += k != 0 && q.OnBoard() && board_[q.Index()] == colour;
            }
            most = std::max(most, own);
        }
        return most;
    }

    bool Attack(int moves) {
        if (!WinningCellsOf(attacker_).empty()) return true;
        if (moves <= 1) return false;
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (board_[cell] != kEmptyCell || StonesInALine(cell, attacker_) < 3) continue;
            if (JudgeMove(board_, TCell::FromIndex(cell), attacker_, rule_).Outcome == TMoveOutcome::Forbidden)
                continue;
            board_[cell] = attacker_;
            const std::vector<int> fives = WinningCellsOf(attacker_);
            const bool won = !fives.empty() && Defend(moves - 1, fives);
            board_[cell] = kEmptyCell;
            if (won) return true;
        }
        return false;
    }

    // The defender to move against the attacker's five points; the attacker has
    // moves left.
    bool Defend(int moves, const std::vector<int>& fives) {
        if (!WinningCellsOf(defender_).empty()) return false;
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (board_[cell] != kEmptyCell) continue;
            if (JudgeMove(board_, TCell::FromIndex(cell), defender_, rule_).Outcome == TMoveOutcome::Forbidden)
                continue;
            board_[cell] = defender_;
            // A reply off the five points leaves one of them: the attacker still wins there.
            const bool leftFive = std::any_of(fives.begin(), fives.end(), [&](int f) { return Wins(f, attacker_); });
            const bool attackerWins = leftFive || Attack(moves);
            board_[cell] = kEmptyCell;
            if (!attackerWins) return false;
        }
        return true;
    }

    TBoard board_;
    TStoneColor attacker_, defender_;
    bool rule_;
};

// The moves of a found VCF, checked one by one with the exact judge.
::testing::AssertionResult PlaysOut(TBoard board, TStoneColor attacker, bool rule, const TVcf& vcf) {
    const TStoneColor defender = OtherColor(attacker);
    for (std::size_t i = 0; i < vcf.Moves.size(); ++i) {
        const TCell cell = vcf.Moves[i];
        if (!cell.OnBoard() || board[cell.Index()] != kEmptyCell)
            return ::testing::AssertionFailure() << "move " << i + 1 << " is not on a free cell";
        const bool attacking = i % 2 == 0;
        const TJudgement j = JudgeMove(board, cell, attacking ? attacker : defender, rule);
        const bool last = i + 1 == vcf.Moves.size();
        if (attacking) {
            if (j.Outcome == TMoveOutcome::Forbidden)
                return ::testing::AssertionFailure() << "move " << i + 1 << " is forbidden";
            if (last)
                return j.Outcome == TMoveOutcome::Win && vcf.Ending == TVcfEnding::Five
                           ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << "the last move is no five";
            board[cell.Index()] = attacker;
            if (WinningCells(board, attacker, rule).empty())
                return ::testing::AssertionFailure() << "move " << i + 1 << " makes no four";
        } else {
            const std::vector<TCell> fives = WinningCells(board, attacker, rule);
            if (std::find(fives.begin(), fives.end(), cell) == fives.end())
                return ::testing::AssertionFailure() << "reply " << i + 1 << " blocks no five point";
            if (!WinningCells(board, defender, rule).empty())
                return ::testing::AssertionFailure() << "the defender had a five before reply " << i + 1;
            if (last)
                return j.Outcome == TMoveOutcome::Forbidden && vcf.Ending == TVcfEnding::ForbiddenBlock
                           ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << "the last block is allowed";
            board[cell.Index()] = defender;
        }
    }
    return ::testing::AssertionFailure() << "no moves";
}

int AttackerMoves(const TVcf& vcf) {
    const int plies = static_cast<int>(vcf.Moves.size());
    // A forbidden block is not played: black loses to the five that follows any other reply.
    return vcf.Ending == TVcfEnding::Five ? (plies + 1) / 2 : plies / 2 + 1;
}

// The board and the line, for a failure message.
std::string Picture(const TBoard& b, const TVcf& v) {
    std::string s = "\n";
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x)
            s += b[TCell{x, y}.Index()] == kEmptyCell ? '.' : b[TCell{x, y}.Index()] == kBlack ? 'X' : 'O';
        s += '\n';
    }
    for (TCell c : v.Moves) s += "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ") ";
    s += v.Ending == TVcfEnding::Five ? "five" : "forbidden";
    return s;
}

// Stones dropped near the centre, both colours alike, without a five on the board.
TBoard RandomPosition(std::mt19937& rng) {
    for (;;) {
        TBoard board = EmptyBoard();
        std::uniform_int_distribution<int> coordinate(3, 11), count(14, 34);
        const int stones = count(rng);
        bool five = false;
        for (int s = 0; s < stones && !five; ++s) {
            const TCell cell{coordinate(rng), coordinate(rng)};
            if (board[cell.Index()] != kEmptyCell) continue;
            const auto colour = static_cast<TStoneColor>(rng() % 2);
            five = JudgeMove(board, cell, colour, false).Outcome == TMoveOutcome::Win;
            board[cell.Index()] = colour;
        }
        if (!five) return board;
    }
}

TEST(VcfSolver, AgreesWithEverySequenceOfFoursUpToSevenPlies) {
    constexpr int kPositions = 150;
    constexpr int kMaxMoves = 4; // 7 plies
    std::mt19937 rng(23);
    int disagreements = 0, found = 0, forbiddenEndings = 0;
    for (int p = 0; p < kPositions; ++p) {
        const TBoard board = RandomPosition(rng);
        for (TStoneColor attacker : {kBlack, kWhite})
            for (bool rule : {true, false}) {
                if (!rule && attacker == kWhite && p % 2) continue; // white plays alike with the rule off
                const int expected = TBruteForce(board, attacker, rule).FewestMoves(kMaxMoves);
                const TVcf vcf = FindVcf(board, attacker, rule, {.MaxPlies = 2 * kMaxMoves - 1});
                ASSERT_TRUE(vcf.Settled);
                const int got = vcf.Found ? AttackerMoves(vcf) : 0;
                if (got != expected) {
                    ++disagreements;
                    ADD_FAILURE() << "position " << p << " attacker " << int(attacker) << " rule " << rule
                                  << ": plain search " << expected << " moves, solver " << got << Picture(board, vcf);
                }
                if (vcf.Found) {
                    ++found;
                    forbiddenEndings += vcf.Ending == TVcfEnding::ForbiddenBlock;
                    EXPECT_TRUE(PlaysOut(board, attacker, rule, vcf)) << "position " << p;
                }
            }
    }
    EXPECT_EQ(disagreements, 0);
    // The positions are dense enough to hold wins of every kind.
    EXPECT_GT(found, kPositions / 4);
    EXPECT_GT(forbiddenEndings, 0);
}

// Deepening stops once a search the length bound did not cut finds no VCF: a bound
// far past any sequence of fours searches no more positions than the default one,
// and finds the same line where there is one.
TEST(VcfSolver, DeepensOnlyWhileTheBoundCutTheSearch) {
    std::mt19937 rng(31);
    int without = 0, deepened = 0;
    for (int p = 0; p < 100; ++p) {
        const TBoard board = RandomPosition(rng);
        for (TStoneColor attacker : {kBlack, kWhite})
            for (bool rule : {true, false}) {
                const TVcf vcf = FindVcf(board, attacker, rule);
                ASSERT_TRUE(vcf.Settled);
                const TVcf unbounded = FindVcf(board, attacker, rule, {.MaxPlies = 2 * kCellCount});
                ASSERT_EQ(unbounded.Found, vcf.Found);
                if (vcf.Found) {
                    EXPECT_EQ(unbounded.Moves, vcf.Moves) << "position " << p;
                    continue;
                }
                ++without;
                EXPECT_EQ(unbounded.Nodes, vcf.Nodes) << "position " << p << Picture(board, vcf);
                deepened += vcf.Nodes > FindVcf(board, attacker, rule, {.MaxPlies = 3}).Nodes;
            }
    }
    // Some positions without a VCF have sequences of fours longer than two moves to read to the end.
    EXPECT_GT(deepened, without / 10);
}

// ---- Hand-built positions, one for each rule -------------------------------------------

struct VcfCase {
    const char* name;
    std::vector<std::string> rows;
    TStoneColor attacker;
    bool rule;
    int plies; // 0: no VCF
    TVcfEnding ending = TVcfEnding::Five;
    const char* first = nullptr; // the first move in Renju notation, when only one wins
    bool swapColours = false;
};

class VcfCases : public ::testing::TestWithParam<VcfCase> {};

TEST_P(VcfCases, FindsTheShortestVcf) {
    const VcfCase& c = GetParam();
    const TBoard board = DrawBoard(c.rows, c.swapColours);
    const TVcf vcf = FindVcf(board, c.attacker, c.rule);
    ASSERT_TRUE(vcf.Settled);
    ASSERT_EQ(vcf.Found, c.plies > 0);
    if (!vcf.Found) return;
    EXPECT_EQ(static_cast<int>(vcf.Moves.size()), c.plies) << Picture(board, vcf);
    EXPECT_EQ(vcf.Ending, c.ending);
    EXPECT_TRUE(PlaysOut(board, c.attacker, c.rule, vcf));
    if (c.first) {
        EXPECT_EQ(RenjuCoordinate(vcf.Moves.front()), c.first);
    }
}

// h8 closes the row four and the column four at once.
// White's four leaves black one block, h8, which is a double three.
// clang-format off
const std::vector<std::string> kFourOntoAForbiddenBlock = {
    "...............",
    "...............",
    "..X............",
    "...O...........",
    "....O..........",
    ".....O.X.......",
    ".......X.......",
    ".....XX........",
};
// clang-format on

// clang-format off
const std::vector<std::string> kDoubleFourAtH8 = {
    "...............",
    "...............",
    "...............",
    ".......O.......",
    ".......X.......",
    ".......X.......",
    ".......X.......",
    "...OXXX........",
};
// clang-format on

// Rows 0..10 of the board; columns a.. from the left, row 15 at the top.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Renju, VcfCases, ::testing::Values(
    VcfCase{"BlackFiveAtOnce", {
        "...............",
        "...XXXX........",
    }, kBlack, true, 1},
    // h8 makes a four and a three, which is allowed; the three becomes an open four.
    VcfCase{"BlackFourThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "...OXXX........",
    }, kBlack, true, 5, TVcfEnding::Five, "h8"},
    // h8 would make two fours: forbidden for black, a win for white and without the rule.
    VcfCase{"BlackDoubleFourIsForbidden", kDoubleFourAtH8, kBlack, true, 0},
    VcfCase{"WhiteDoubleFourWins", kDoubleFourAtH8, kWhite, true, 3, TVcfEnding::Five, "h8", true},
    VcfCase{"DoubleFourWithoutTheRule", kDoubleFourAtH8, kBlack, false, 3, TVcfEnding::Five, "h8"},
    VcfCase{"WhiteWinsOnAForbiddenBlock", kFourOntoAForbiddenBlock, kWhite, true, 2, TVcfEnding::ForbiddenBlock, "g9"},
    VcfCase{"NoForbiddenBlockWithoutTheRule", kFourOntoAForbiddenBlock, kWhite, false, 0},
    // Black's six is no five under the rule; white's six is.
    VcfCase{"BlackOverlineIsNoFive", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..XXX.XX.......",
    }, kBlack, true, 0},
    VcfCase{"WhiteOverlineWins", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..XXX.XX.......",
    }, kWhite, true, 1, TVcfEnding::Five, "f8", true},
    // Black's open three would win, but white's four must be blocked first, and b10 is no four.
    VcfCase{"DefenderFourMustBeBlocked", {
        ".X.............",
        ".O.............",
        ".O.............",
        ".O.............",
        ".O.............",
        "...............",
        "...............",
        ".....XXX.......",
    }, kBlack, true, 0},
    // The block b10 makes black's open four.
    VcfCase{"BlockingWithAFour", {
        ".X.............",
        ".O.............",
        ".O.............",
        ".O.............",
        ".O.............",
        "..XXX..........",
    }, kBlack, true, 3, TVcfEnding::Five, "b10"},
    // White's block i8 of the four-three makes a white four; black cannot answer it with a four.
    VcfCase{"DefenderBlocksWithAFour", {
        "...............",
        "...............",
        "...............",
        "........X......",
        "........O......",
        ".......XO......",
        ".......XO......",
        "...OXXX........",
    }, kBlack, true, 0}));
// clang-format on

// Positions of self-play games with long VCFs, far beyond the plain search's reach.
struct LongCase {
    std::vector<std::string> rows;
    TStoneColor attacker;
};

class LongVcfs : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongVcfs, FindsALongVcfThatNoShorterBoundHolds) {
    const TBoard board = DrawBoard(GetParam().rows);
    const TStoneColor attacker = GetParam().attacker;
    const TVcf vcf = FindVcf(board, attacker, true);
    ASSERT_TRUE(vcf.Found);
    EXPECT_GE(vcf.Moves.size(), 15u);
    EXPECT_TRUE(PlaysOut(board, attacker, true, vcf));
    const TVcf shorter = FindVcf(board, attacker, true, {.MaxPlies = static_cast<int>(vcf.Moves.size()) - 2});
    EXPECT_TRUE(shorter.Settled);
    EXPECT_FALSE(shorter.Found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SelfPlay, LongVcfs, ::testing::Values(
    LongCase{{
        "...............",
        "...............",
        ".....X..XO.....",
        ".........OO....",
        "...............",
        "..O....O..X....",
        "........O......",
        "...O.O...X..X..",
        "..X......X.....",
        "........O.O....",
        "......XO.......",
        "...O..O.....O..",
        "..OX...O.O..O..",
    }, kWhite},
    LongCase{penta::test::kLongBlackVcf, kBlack}));
// clang-format on

TEST(VcfSolver, ANodeBudgetOrACancelLeavesTheSearchUnsettled) {
    const TBoard board = DrawBoard({"...............", "...............", "...OXXX........"});
    const TVcf tiny = FindVcf(board, kBlack, true, {.MaxPlies = 35, .MaxNodes = 1});
    EXPECT_FALSE(tiny.Found);
    EXPECT_FALSE(tiny.Settled);
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(FindVcf(board, kBlack, true, {}, &cancel).Settled);
}

} // namespace
