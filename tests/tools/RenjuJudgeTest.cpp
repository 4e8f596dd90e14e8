/*
 * Checks the Renju judge against positions drawn as text. draw turns a picture into a board and a
 * judged cell. ForbiddenVerdict passes each picture to forbiddenAt and compares the kind it
 * returns. MoveJudgement passes a picture with a colour and a rule switch to judgeMove, then
 * compares the outcome, the win kind and the forbidden kind. Each parameterized case is named
 * after its name field, so a failure report names the position.
 */
#include "tools/server/RenjuJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace penta::hall;

namespace {

// A position drawn row by row from the top: 'X' black, 'O' white, '*' the cell judged.
struct Position {
    // The board starts empty, and x and y stay -1 when the picture has no '*'.
    Board board = emptyBoard();
    int x = -1, y = -1;
};

// Row index becomes y and column index becomes x. Any character other than X, O or * leaves its
// cell empty, so '.' and short or empty rows all mean empty cells. The '*' cell gets no stone, so
// the judge is asked about an empty cell. If there are several '*', the last one in reading order
// wins. Example: ".....XX*" as the eighth row puts black on (5,7) and (6,7) and judges (7,7).
Position draw(const std::vector<std::string>& rows) {
    Position p;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            char c = rows[y][x];
            if (c == 'X') p.board[cellIndex(x, y)] = kBlack;
            if (c == 'O') p.board[cellIndex(x, y)] = kWhite;
            if (c == '*') p.x = x, p.y = y;
        }
    return p;
}

struct ForbiddenCase {
    // The name becomes the test's name suffix through the lambda at the end of the instantiation,
    // so gtest requires it to be unique and made of letters, digits and underscores.
    const char* name;
    std::vector<std::string> rows;
    ForbiddenKind expected;
};

class ForbiddenVerdict : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(ForbiddenVerdict, MatchesKnownVerdict) {
    Position p = draw(GetParam().rows);
    // Stops a picture without '*' before forbiddenAt is called with -1.
    ASSERT_GE(p.x, 0);
    EXPECT_EQ(RenjuJudge::forbiddenAt(p.board, p.x, p.y), GetParam().expected);
}

// Worked example for SimpleDoubleThree: black sits at (7,5) and (7,6) in a column and at (5,7) and
// (6,7) in a row, so (7,7) completes a three in each and DoubleThree is expected.
// ThreeBlockedByWhiteIsNoThree adds white at (4,7) and (9,7) to that row and expects None. In
// DoubleFourInOneLine, black at x = 3, 5, 7 and 9 with (6,7) judged gives two fours in one row:
// 3,_,5,6,7 and 5,6,7,_,9.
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
    }, ForbiddenKind::DoubleThree},
    ForbiddenCase{"SplitThreeAndThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "......X*.X.....",
    }, ForbiddenKind::DoubleThree},
    ForbiddenCase{"DiagonalAndAntiDiagonalThrees", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".....X...X.....",
        "......X.X......",
        ".......*.......",
    }, ForbiddenKind::DoubleThree},
    ForbiddenCase{"ThreeBlockedByWhiteIsNoThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "....OXX*.O.....",
    }, ForbiddenKind::None},
    ForbiddenCase{"ThreeAgainstTheEdgeIsNoThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "..X............",
        "..X............",
        "...............",
        "XX*............",
    }, ForbiddenKind::None},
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
    }, ForbiddenKind::None},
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
    }, ForbiddenKind::DoubleThree},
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
    }, ForbiddenKind::None},
    ForbiddenCase{"DoubleFourInOneLine", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...X.X*X.X.....",
    }, ForbiddenKind::DoubleFour},
    ForbiddenCase{"DoubleFourInOneLineTwoGaps", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..XX.X*.XX.....",
    }, ForbiddenKind::DoubleFour},
    ForbiddenCase{"DoubleFourAcrossTwoLines", {
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        ".......X.......",
        "...OXXX*.......",
    }, ForbiddenKind::DoubleFour},
    ForbiddenCase{"FourThreeThree", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".....X.X.......",
        "......XX.......",
        "...OXXX*.......",
    }, ForbiddenKind::FourThreeThree},
    ForbiddenCase{"FourThreeIsAllowed", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "...OXXX*.......",
    }, ForbiddenKind::None},
    ForbiddenCase{"Overline", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...XXX*XX......",
    }, ForbiddenKind::Overline},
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
    }, ForbiddenKind::None},
    ForbiddenCase{"FiveWithAStoneBeyondAGap", {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......X.......",
        ".......X.......",
        "...XXXX*.X.....",
    }, ForbiddenKind::None}),
    [](const auto& info) { return std::string(info.param.name); });

// color is the mover. forbiddenRule switches the forbidden-move rule on or off. The last three
// fields are the expected parts of the Judgement.
struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    std::int8_t color;
    bool forbiddenRule;
    MoveOutcome outcome;
    WinKind win;
    ForbiddenKind forbidden;
};

class MoveJudgement : public ::testing::TestWithParam<MoveCase> {};

// Unlike ForbiddenVerdict, this test does not check for a '*'. Every case below draws one, so x
// and y are set.
TEST_P(MoveJudgement, DecidesTheGame) {
    const MoveCase& c = GetParam();
    Position p = draw(c.rows);
    // The board is passed with the judged cell still empty, together with the mover's colour.
    Judgement j = RenjuJudge::judgeMove(p.board, p.x, p.y, c.color, c.forbiddenRule);
    EXPECT_EQ(j.outcome, c.outcome);
    EXPECT_EQ(j.win, c.win);
    EXPECT_EQ(j.forbidden, c.forbidden);
}

// "XXXX*.X" makes a five at x 0 to 4, and the stone at x 6 lies beyond a gap, so the result is a
// plain Win by Five. "XXX*XX" makes six in a row: with the rule on, black gets Forbidden and
// Overline; with it off, black gets Win with WinKind::Overline. The same row for white wins even
// with the rule on. The cases here never expect a forbidden verdict for white.
INSTANTIATE_TEST_SUITE_P(Renju, MoveJudgement, ::testing::Values(
    MoveCase{"BlackFive", {"XXXX*.X"}, kBlack, true, MoveOutcome::Win, WinKind::Five, ForbiddenKind::None},
    MoveCase{"BlackOverlineLoses", {"XXX*XX"}, kBlack, true, MoveOutcome::Forbidden, WinKind::None, ForbiddenKind::Overline},
    MoveCase{"BlackOverlineWinsWithoutTheRule", {"XXX*XX"}, kBlack, false, MoveOutcome::Win, WinKind::Overline, ForbiddenKind::None},
    MoveCase{"WhiteOverlineWins", {"OOO*OO"}, kWhite, true, MoveOutcome::Win, WinKind::Overline, ForbiddenKind::None},
    MoveCase{"WhiteDoubleThreeIsFine", {"...O", "...O", ".OO*"}, kWhite, true, MoveOutcome::Continue, WinKind::None, ForbiddenKind::None},
    MoveCase{"BlackDoubleThreeLoses", {"", "", "", "", "", ".......X", ".......X", ".....XX*"}, kBlack, true,
             MoveOutcome::Forbidden, WinKind::None, ForbiddenKind::DoubleThree},
    MoveCase{"BlackDoubleThreeWithoutTheRule", {"", "", "", "", "", ".......X", ".......X", ".....XX*"}, kBlack, false,
             MoveOutcome::Continue, WinKind::None, ForbiddenKind::None},
    MoveCase{"FiveAndDoubleFourIsAWin", {"", "", ".......X", ".......X", ".......X", "", "", "...XXXX*"}, kBlack, true,
             MoveOutcome::Win, WinKind::Five, ForbiddenKind::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenjuJudge, OccupiedOrOffBoardCellIsNeverForbidden) {
    // There is no '*' here, so only the board is used. The eighth row puts black on (5,7), (6,7)
    // and (7,7).
    Position p = draw({"", "", "", "", "", ".......X", ".......X", ".....XXX"});
    // (7,7) is occupied by black, which would otherwise complete threes in its row and column.
    EXPECT_EQ(RenjuJudge::forbiddenAt(p.board, 7, 7), ForbiddenKind::None);
    // A negative x lies off the board.
    EXPECT_EQ(RenjuJudge::forbiddenAt(p.board, -1, 7), ForbiddenKind::None);
    EXPECT_EQ(RenjuJudge::forbiddenAt(p.board, 15, 0), ForbiddenKind::None);
}

} // namespace
