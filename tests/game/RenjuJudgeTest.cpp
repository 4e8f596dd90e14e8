#include "game/RenjuJudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/RenjuRules.h"
#include "tests/support/BoardPictures.h"

using namespace penta;
using penta::test::DrawPosition;
using penta::test::TDrawnPosition;

namespace {

// The positions are drawn row by row from the top: 'X' black, 'O' white, '*' the cell judged.

struct ForbiddenCase {
    const char* name;
    std::vector<std::string> rows;
    std::uint8_t expected;
};

class ForbiddenVerdict : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(ForbiddenVerdict, MatchesKnownVerdict) {
    TDrawnPosition p = DrawPosition(GetParam().rows);
    ASSERT_TRUE(p.Marked.OnBoard());
    EXPECT_EQ(ExactForbiddenKind(p.Board, p.Marked), GetParam().expected);
    // The whole-board scan gives the same verdict for the cell.
    EXPECT_EQ(ExactForbiddenPoints(p.Board)[p.Marked.Index()], GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renju, ForbiddenVerdict, ::testing::Values(
    ForbiddenCase{"SimpleDoubleThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        ".....XX*.......",
    }, fkDoubleThree},
    ForbiddenCase{"SplitThreeAndThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "......X*.X.....",
    }, fkDoubleThree},
    ForbiddenCase{"DiagonalAndAntiDiagonalThrees", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".....X...X.....",
        "......X.X......",
        ".......*.......",
    }, fkDoubleThree},
    ForbiddenCase{"ThreeBlockedByWhiteIsNoThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "....OXX*.O.....",
    }, fkNone},
    ForbiddenCase{"ThreeAgainstTheEdgeIsNoThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "..X............",
        "..X............",
        "...............",
        "XX*............",
    }, fkNone},
    // Both straight-four points of the row three make a double four with a column four.
    ForbiddenCase{"FalseThreeWhoseFourPointsAreDoubleFours", {
        "...............",
        "...............",
        "...............",
        "...............",
        "........X......",
        ".......XX......",
        ".......XX......",
        ".....XX*.......",
        "....X..........",
        "....X..........",
        "....X..........",
    }, fkNone},
    // The same threes with the column fours gone: a real double three.
    ForbiddenCase{"ControlForTheFalseThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        ".....XX*.......",
    }, fkDoubleThree},
    // Both straight-four points of the row three would be overlines in their columns.
    ForbiddenCase{"FalseThreeWhoseFourPointsAreOverlines", {
        "...............",
        "...............",
        "...............",
        "...............",
        "....X...X......",
        "....X..XX......",
        "....X..XX......",
        ".....XX*.......",
        "....X...X......",
        "....X...X......",
        "....X...X......",
    }, fkNone},
    ForbiddenCase{"DoubleFourInOneLine", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...X.X*X.X.....",
    }, fkDoubleFour},
    ForbiddenCase{"DoubleFourInOneLineTwoGaps", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..XX.X*.XX.....",
    }, fkDoubleFour},
    ForbiddenCase{"DoubleFourAcrossTwoLines", {
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        ".......X.......",
        "...OXXX*.......",
    }, fkDoubleFour},
    ForbiddenCase{"FourThreeThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".....X.X.......",
        "......XX.......",
        "...OXXX*.......",
    }, fkFourThreeThree},
    ForbiddenCase{"FourThreeIsAllowed", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "...OXXX*.......",
    }, fkNone},
    ForbiddenCase{"Overline", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...XXX*XX......",
    }, fkOverline},
    // A five wins even when the same stone makes an overline in another line.
    ForbiddenCase{"FiveBesideAnOverline", {
        "...............",
        ".......X.......",
        ".......X.......",
        ".......X.......",
        "...............",
        ".......X.......",
        ".......X.......",
        "...XXXX*.......",
    }, fkNone},
    ForbiddenCase{"FiveWithAStoneBeyondAGap", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "...XXXX*.X.....",
    }, fkNone},
    // The row three's only straight-four point also completes the diagonal five:
    // no three, so one three is left and the move is allowed.
    ForbiddenCase{"ThreeWhoseOnlyFourPointMakesAFive", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...O.XX*.......",
        ".......X.X.....",
        ".......X..X....",
        "...........X...",
        "............X..",
    }, fkNone},
    // The row three's only straight-four point is a four with two threes in the
    // other lines; but one of those threes can only become a straight four by a
    // stone that completes a five in its row, so it is no three. The four point
    // is a plain four-three, the row three is real, and the move a double three.
    ForbiddenCase{"FourPointFreedByTheFiveClause", {
        "...............",
        "...............",
        "...............",
        "...............",
        "........X......",
        ".....X..X......",
        "......X..XXXX..",
        "...O.XX*.......",
        ".........X.....",
        "..........X....",
    }, fkDoubleThree},
    // A straight four in the column, a real three on the anti-diagonal and a row
    // three whose straight-four points are double fours: four-three, allowed.
    ForbiddenCase{"FourThreeWithAFalseThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        ".......XX......",
        ".......XXX.....",
        ".......XX......",
        ".....XX*.......",
        "....X..........",
        "....X..........",
        "....X..........",
    }, fkNone},
    // The row three's straight-four point i8 is a double four, but e8 is allowed:
    // one allowed point keeps it a three, and the move is a double three.
    ForbiddenCase{"ThreeWithOneForbiddenFourPoint", {
        "...............",
        "...............",
        "...............",
        "...............",
        "........X......",
        ".......XX......",
        ".......XX......",
        ".....XX*.......",
    }, fkDoubleThree},
    // An overline in the row outweighs the four in the column.
    ForbiddenCase{"OverlineWithAFour", {
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        ".......X.......",
        "...XXX*XX......",
    }, fkOverline},
    // The same without the column under the row three: four-three-three.
    ForbiddenCase{"ControlForTheFalseThreeOfTheFourThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        ".......XX......",
        ".......XXX.....",
        ".......XX......",
        ".....XX*.......",
    }, fkFourThreeThree}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    TStoneColor color;
    bool forbiddenRule;
    TMoveOutcome outcome;
    std::uint8_t win;
    std::uint8_t forbidden;
};

class MoveJudgement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveJudgement, DecidesTheGame) {
    const MoveCase& c = GetParam();
    TDrawnPosition p = DrawPosition(c.rows);
    TJudgement j = JudgeMove(p.Board, p.Marked, c.color, c.forbiddenRule);
    EXPECT_EQ(j.Outcome, c.outcome);
    EXPECT_EQ(j.Win, c.win);
    EXPECT_EQ(j.Forbidden, c.forbidden);
}

INSTANTIATE_TEST_SUITE_P(
    Renju, MoveJudgement,
    ::testing::Values(
        MoveCase{"BlackFive", {"XXXX*.X"}, kBlack, true, TMoveOutcome::Win, pkFive, fkNone},
        MoveCase{"BlackOverlineLoses", {"XXX*XX"}, kBlack, true, TMoveOutcome::Forbidden, pkNone, fkOverline},
        MoveCase{"BlackOverlineWinsWithoutTheRule", {"XXX*XX"}, kBlack, false, TMoveOutcome::Win, pkOverline, fkNone},
        MoveCase{"WhiteOverlineWins", {"OOO*OO"}, kWhite, true, TMoveOutcome::Win, pkOverline, fkNone},
        MoveCase{
            "WhiteDoubleThreeIsFine", {"...O", "...O", ".OO*"}, kWhite, true, TMoveOutcome::Continue, pkNone, fkNone},
        MoveCase{"BlackDoubleThreeLoses",
                 {"", "", "", "", "", ".......X", ".......X", ".....XX*"},
                 kBlack,
                 true,
                 TMoveOutcome::Forbidden,
                 pkNone,
                 fkDoubleThree},
        MoveCase{"BlackDoubleThreeWithoutTheRule",
                 {"", "", "", "", "", ".......X", ".......X", ".....XX*"},
                 kBlack,
                 false,
                 TMoveOutcome::Continue,
                 pkNone,
                 fkNone},
        MoveCase{"FiveAndDoubleFourIsAWin",
                 {"", "", ".......X", ".......X", ".......X", "", "", "...XXXX*"},
                 kBlack,
                 true,
                 TMoveOutcome::Win,
                 pkFive,
                 fkNone}),
    [](const auto& info) { return std::string(info.param.name); });

// clang-format off
TEST(RenjuJudge, OccupiedOrOffBoardCellIsNeverForbidden) {
    TDrawnPosition p = DrawPosition({"", "", "", "", "", ".......X", ".......X", ".....XXX"});
    EXPECT_EQ(ExactForbiddenKind(p.Board, {7, 7}), fkNone);
    EXPECT_EQ(ExactForbiddenKind(p.Board, {-1, 7}), fkNone);
    EXPECT_EQ(ExactForbiddenKind(p.Board, {15, 0}), fkNone);
    EXPECT_EQ(JudgeMove(p.Board, {7, 7}, kBlack, true).Outcome, TMoveOutcome::Continue);
}

// Random positions as play could reach them: alternating colours around the
// centre, no five on the board. Every empty cell is judged both ways.
TBoard RandomPosition(std::mt19937& rng) {
    std::normal_distribution<double> spread(7.0, 3.0);
    TBoard board = EmptyBoard();
    const int stones = 20 + static_cast<int>(rng() % 81);
    for (int placed = 0, tries = 0; placed < stones && tries < 2000; ++tries) {
        TCell c{static_cast<int>(spread(rng)), static_cast<int>(spread(rng))};
        if (!c.OnBoard() || board[c.Index()] != kEmptyCell) continue;
        const auto color = static_cast<TStoneColor>(placed % 2);
        if (JudgeMove(board, c, color, false).Outcome == TMoveOutcome::Win) continue;
        board[c.Index()] = color;
        ++placed;
    }
    return board;
}

TEST(RenjuJudge, WholeBoardScanAgreesWithTheCellByCellVerdict) {
    std::mt19937 rng(2);
    for (int n = 0; n < 300; ++n) {
        const TBoard board = RandomPosition(rng);
        const TForbiddenMap map = ExactForbiddenPoints(board);
        for (int i = 0; i < kCellCount; ++i)
            ASSERT_EQ(map[i], ExactForbiddenKind(board, TCell::FromIndex(i))) << "position " << n << " cell " << i;
    }
}

// ---- The plain judge: the rule as it is worded, walking the board cell by cell ----
class TPlainJudge {
public:
    explicit TPlainJudge(const TBoard& board, bool falseThrees = true) : board_(board), falseThrees_(falseThrees) {}

    std::uint8_t Verdict(TCell cell) {
        if (!cell.OnBoard() || board_[cell.Index()] != kEmptyCell) return fkNone;
        board_[cell.Index()] = kBlack;
        const std::uint8_t kind = Kind(cell);
        board_[cell.Index()] = kEmptyCell;
        return kind;
    }

private:
    static TCell Along(TCell c, TDirection d, int k) { return {c.X + k * d.dX, c.Y + k * d.dY}; }
    bool Is(TCell c, std::int32_t value) const { return c.OnBoard() && board_[c.Index()] == value; }

    int Run(TCell c, TDirection d) const {
        int n = 1;
        for (int k = 1; Is(Along(c, d, k), kBlack); ++k) ++n;
        for (int k = -1; Is(Along(c, d, k), kBlack); --k) ++n;
        return n;
    }
    bool MakesFive(TCell c) const {
        for (const TDirection& d : kLineDirections)
            if (Run(c, d) == 5) return true;
        return false;
    }
    // The empty cells of the line whose stone makes an exact five through c.
    std::vector<TCell> FivePoints(TCell c, TDirection d) {
        std::vector<TCell> points;
        for (int k = -5; k <= 5; ++k) {
            const TCell q = Along(c, d, k);
            if (!Is(q, kEmptyCell)) continue;
            board_[q.Index()] = kBlack;
            if (Run(c, d) == 5) points.push_back(q);
            board_[q.Index()] = kEmptyCell;
        }
        return points;
    }
    // Four stones in a row through c, and the cell past either end makes five.
    bool StraightFour(TCell c, TDirection d) {
        if (Run(c, d) != 4) return false;
        int low = 0, high = 0;
        while (Is(Along(c, d, low - 1), kBlack)) --low;
        while (Is(Along(c, d, high + 1), kBlack)) ++high;
        const std::vector<TCell> fives = FivePoints(c, d);
        auto five = [&](TCell q) { return std::find(fives.begin(), fives.end(), q) != fives.end(); };
        return five(Along(c, d, low - 1)) && five(Along(c, d, high + 1));
    }
    // A straight four is one four with two five points.
    int Fours(TCell c, TDirection d) {
        return StraightFour(c, d) ? 1 : static_cast<int>(FivePoints(c, d).size());
    }
    // One more stone on the line makes a straight four through c; that stone makes
    // no five and is not forbidden itself.
    bool Three(TCell c, TDirection d) {
        for (int k = -5; k <= 5; ++k) {
            const TCell q = Along(c, d, k);
            if (!Is(q, kEmptyCell)) continue;
            board_[q.Index()] = kBlack;
            const bool real = StraightFour(c, d) && !MakesFive(q) && (!falseThrees_ || Kind(q) == fkNone);
            board_[q.Index()] = kEmptyCell;
            if (real) return true;
        }
        return false;
    }
    // The kind of the black stone on c.
    std::uint8_t Kind(TCell c) {
        if (MakesFive(c)) return fkNone;
        for (const TDirection& d : kLineDirections)
            if (Run(c, d) > 5) return fkOverline;
        int fours = 0, threes = 0;
        for (const TDirection& d : kLineDirections) fours += Fours(c, d);
        if (fours >= 2) return fkDoubleFour;
        for (const TDirection& d : kLineDirections) threes += Fours(c, d) == 0 && Three(c, d);
        if (threes < 2) return fkNone;
        return fours == 1 ? fkFourThreeThree : fkDoubleThree;
    }

    TBoard board_;
    bool falseThrees_;
};
// clang-format on

// Positions of random play as the rules allow it: alternating colours, each stone
// within two cells of one before it, black never on a forbidden point, no five.
TBoard PlayedPosition(std::mt19937& rng) {
    TBoard board = EmptyBoard();
    board[TCell{7, 7}.Index()] = kBlack;
    const int stones = 10 + static_cast<int>(rng() % 91);
    for (int placed = 1, tries = 0; placed < stones && tries < 2000; ++tries) {
        const TCell c{static_cast<int>(rng() % kBoardSize), static_cast<int>(rng() % kBoardSize)};
        if (board[c.Index()] != kEmptyCell) continue;
        bool near = false;
        for (int i = 0; i < kCellCount && !near; ++i) {
            const TCell s = TCell::FromIndex(i);
            near = board[i] != kEmptyCell && std::abs(s.X - c.X) <= 2 && std::abs(s.Y - c.Y) <= 2;
        }
        const auto color = static_cast<TStoneColor>(placed % 2);
        if (!near || JudgeMove(board, c, color, false).Outcome == TMoveOutcome::Win) continue;
        if (color == kBlack && TPlainJudge(board).Verdict(c) != fkNone) continue;
        board[c.Index()] = color;
        ++placed;
    }
    return board;
}

// Every empty cell of played positions and of crowded random ones, judged by the
// product and by the plain judge. The sample holds every kind, and cells where only
// a three's forbidden four point tells the verdict.
TEST(RenjuJudge, AgreesWithThePlainJudge) {
    std::mt19937 rng(30);
    std::array<int, fkFourThreeThree + 1> kinds{};
    int falseThreeDecides = 0;
    for (int n = 0; n < 300; ++n) {
        const TBoard board = n % 2 ? PlayedPosition(rng) : RandomPosition(rng);
        TPlainJudge plain(board);
        for (int i = 0; i < kCellCount; ++i) {
            const TCell cell = TCell::FromIndex(i);
            const std::uint8_t expected = plain.Verdict(cell);
            ASSERT_EQ(ExactForbiddenKind(board, cell), expected) << "position " << n << " cell " << i;
            ++kinds[expected];
            falseThreeDecides += expected != TPlainJudge(board, false).Verdict(cell);
        }
    }
    for (int kind = fkOverline; kind <= fkFourThreeThree; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
    EXPECT_GT(falseThreeDecides, 0);
}

// The client's quick warning reads patterns and knows nothing of false threes,
// of the five clause or of fours the tables do not list; the exact judge does.
// The figure says how often the two part ways. What must hold: an overline
// through the cell is seen by both alike.
TEST(RenjuJudge, QuickWarningAgainstTheExactJudge) {
    std::mt19937 rng(15);
    long cells = 0, quickOnly = 0, exactOnly = 0, otherKind = 0, forbidden = 0;
    for (int n = 0; n < 1000; ++n) {
        const TBoard board = RandomPosition(rng);
        const TForbiddenMap exact = ExactForbiddenPoints(board);
        for (int i = 0; i < kCellCount; ++i) {
            if (board[i] != kEmptyCell) continue;
            ++cells;
            const std::uint8_t quick = ForbiddenKindAt(board, TCell::FromIndex(i), kBlack, true);
            forbidden += exact[i] != fkNone;
            if (exact[i] == fkOverline) {
                ASSERT_EQ(quick, fkOverline) << "position " << n << " cell " << i;
            }
            if (quick == exact[i]) continue;
            if (exact[i] == fkNone) ++quickOnly;
            else if (quick == fkNone) ++exactOnly;
            else ++otherKind;
        }
    }
    const long differ = quickOnly + exactOnly + otherKind;
    std::printf(
        "quick warning vs exact judge: %ld of %ld empty cells differ (%.3f%%); %ld forbidden by the exact rule; "
        "warned but allowed %ld, forbidden but not warned %ld, other kind %ld\n",
        differ, cells, 100.0 * static_cast<double>(differ) / static_cast<double>(cells), forbidden, quickOnly,
        exactOnly, otherKind);
    EXPECT_GT(forbidden, 0);
}

} // namespace
