#include "tools/ai/TreeSearch.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace penta::hall;
using penta::kBlack;
using penta::kWhite;
using penta::test::DrawBoard;
// Two twos of black meet at h8 (7, 7): a stone there makes a double three, forbidden to
// black; white has stones in the corners only.
using penta::test::kBlackTwos;

namespace {

// White's four on row 7 has one five point, i8 (8, 7); black has stones in the corners.
// clang-format off
const std::vector<std::string> kWhiteFour{"X.............X", "", "", "", "", "", "", "...XOOOO", "", "", "", "",
                                          "", "", "X.............X"};
// clang-format on
// White's open four on row 7: five points d8 (3, 7) and i8 (8, 7).
// clang-format off
const std::vector<std::string> kWhiteOpenFour{"X.............X", "", "", "", "", "", "", "....OOOO", "", "", "", "",
                                              "", "", "X...........X.X"};
// clang-format on
// White's four on the diagonal from d4 (3, 3) has its one five point on h8 (7, 7), where
// black's twos on column h and row 8 meet: a double three, forbidden to black.
// clang-format off
const std::vector<std::string> kForbiddenBlock{"O.............O", "", "..X", "...O", "....O", ".....O.X",
                                               "......OX", ".....XX", "", "", "", "", "", "", "O.............O"};
// clang-format on
// g8 (6, 7) makes white a four on row 8, blocked by black's c8, and an open three
// on column g: a four-three.
// clang-format off
const std::vector<std::string> kWhiteFourThree{"X.............X", "", "", "", "", "", "", "..XOOO", "......O",
                                               "......O", "", "", "", "", "X.............X"};
// clang-format on
// White's open three on row 8; black has nothing of its own.
// clang-format off
const std::vector<std::string> kWhiteOpenThree{"X.............X", "", "", "", "", "", "", ".....OOO", "", "", "", "",
                                               "", "", "X.............X"};
// clang-format on

// Black's threes on row 8 and column h, their far ends blocked by white: h8 (7, 7)
// makes two fours at once, a double four, forbidden to black.
// clang-format off
const std::vector<std::string> kBlackDoubleFour{"O.............O", "", "", ".......O", ".......X", ".......X",
                                                ".......X", "...OXXX", "", "", "", "", "", "", "O.............O"};
// clang-format on

struct TreeCase {
    const char* name;
    const std::vector<std::string>* rows;
    penta::TStoneColor toMove;
    int depth;
    std::int64_t value;
};

class Values : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Values, OfTheSideToMove) {
    const TreeCase& c = GetParam();
    TreeLimits limits;
    limits.depth = c.depth;
    EXPECT_EQ(TreeSearch::value(DrawBoard(*c.rows), c.toMove, true, limits), c.value);
}

constexpr std::int64_t kWon = TreeSearch::kWon;

INSTANTIATE_TEST_SUITE_P(TreeSearch, Values,
                         ::testing::Values(
                             // A five to make wins at once, whatever the depth.
                             TreeCase{"AFivePointWinsNow", &kWhiteFour, kWhite, 3, kWon},
                             // Two five points of the opponent cannot both be blocked: lost on the next move.
                             TreeCase{"TwoFivePointsOfTheOpponentLose", &kWhiteOpenFour, kBlack, 3, -(kWon - 1)},
                             // Black's one block is a forbidden point: lost.
                             TreeCase{"AForbiddenBlockLoses", &kForbiddenBlock, kBlack, 3, -(kWon - 1)},
                             // The four's block is forced and costs no depth, so one ply reads past it to the
                             // open three that wins.
                             TreeCase{"AForcedBlockIsReadBeyondTheDepth", &kWhiteFourThree, kWhite, 1, kWon / 2},
                             // At the depth's end the side to move makes its winning shape first.
                             TreeCase{"AnOpenThreeToMoveWinsAtTheLeaf", &kWhiteOpenThree, kWhite, 0, kWon / 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeSearch, TheSameBlockIsNoLossForWhite) {
    // The forbidden-block picture with the colours of the four's side swapped: white
    // blocks black's four on h8, which is no forbidden point for white.
    const Board b = DrawBoard(kForbiddenBlock, true);
    EXPECT_GT(TreeSearch::value(b, kWhite, true), -kWon / 2);
}

TEST(TreeSearch, AnOpenThreeIsBlockedInTime) {
    // Black to move against white's open three: the search blocks it rather than lose
    // to the open four, so the position is not lost within three plies.
    EXPECT_GT(TreeSearch::value(DrawBoard(kWhiteOpenThree), kBlack, true), -kWon / 2);
    TreeLimits onePly;
    onePly.depth = 1;
    EXPECT_GT(TreeSearch::value(DrawBoard(kWhiteOpenThree), kBlack, true, onePly), -kWon / 2);
}

TEST(TreeSearch, AgainstAnOpenThreeAnAnswerIsPlayed) {
    // Black, facing the open three on row 8 with no four of its own, is offered far
    // cells first and the open four points e8 and i8 last: it plays one of those and
    // holds.
    const Board b = DrawBoard(kWhiteOpenThree);
    Deadline unbounded;
    const std::vector<std::pair<int, int>> offered{{7, 12}, {2, 2}, {11, 11}, {4, 7}, {8, 7}};
    const TreeChoice block = TreeSearch::best(b, kBlack, true, offered, {.depth = 3, .width = 8}, unbounded);
    EXPECT_TRUE(block.cell == std::pair(4, 7) || block.cell == std::pair(8, 7))
        << block.cell.first << "," << block.cell.second;
    EXPECT_GT(block.value, -kWon / 2);
    EXPECT_EQ(block.depth, 3);
    // White plays far away instead: black's reply in the line read is one of its
    // answers, the open four points or the far ends d8 and j8 where white's stone would
    // make a four, and white gains no win by it.
    const std::vector<int> answers{penta::TCell{3, 7}.Index(), penta::TCell{4, 7}.Index(), penta::TCell{8, 7}.Index(),
                                   penta::TCell{9, 7}.Index()};
    for (int depth : {1, 2, 3}) {
        const penta::TTreeChoice away =
            penta::TreeBest(b, kWhite, true, {penta::TCell{7, 13}.Index()}, {.Depth = depth, .Width = 2, .Line = 2});
        ASSERT_EQ(away.Line.size(), 2u) << "depth " << depth;
        EXPECT_NE(std::find(answers.begin(), answers.end(), away.Line[1]), answers.end()) << "depth " << depth;
        EXPECT_LT(away.Value, kWon / 2) << "depth " << depth;
    }
}

TEST(TreeSearch, AForbiddenDoubleFourIsNoWinningShape) {
    TreeLimits leaf;
    leaf.depth = 0;
    EXPECT_LT(TreeSearch::value(DrawBoard(kBlackDoubleFour), kBlack, true, leaf), kWon / 2);
    // The same stones white's: h8 wins for white.
    EXPECT_EQ(TreeSearch::value(DrawBoard(kBlackDoubleFour, true), kWhite, true, leaf), kWon / 2);
}

TEST(TreeSearch, BlacksForbiddenCellsCountNothingAtTheLeaves) {
    TreeLimits leaf;
    leaf.depth = 0;
    const Board b = DrawBoard(kBlackTwos);
    EXPECT_LT(TreeSearch::value(b, kBlack, true, leaf), TreeSearch::value(b, kBlack, false, leaf));
    EXPECT_GT(TreeSearch::value(b, kWhite, true, leaf), TreeSearch::value(b, kWhite, false, leaf));
}

// A game's middle: both sides with twos and threes, no four.
// clang-format off
const std::vector<std::string> kMiddleGame{"", "", "", "", "", "......O", ".....XOX", "....OXX", "......XO", ".....O"};
// clang-format on

struct TableCase {
    const char* name;
    const std::vector<std::string>* rows;
    penta::TStoneColor toMove;
    bool rule;
    int depth;
};

class Table : public ::testing::TestWithParam<TableCase> {};

// The table of positions read before saves reading them again; it changes no value.
TEST_P(Table, ChangesNoValue) {
    const TableCase& c = GetParam();
    const Board b = DrawBoard(*c.rows);
    TreeLimits limits{.depth = c.depth, .width = 6, .maxNodes = 10'000'000, .table = false};
    const std::int64_t without = TreeSearch::value(b, c.toMove, c.rule, limits);
    limits.table = true;
    EXPECT_EQ(TreeSearch::value(b, c.toMove, c.rule, limits), without);
}

INSTANTIATE_TEST_SUITE_P(TreeSearch, Table,
                         ::testing::Values(TableCase{"MiddleGameBlack", &kMiddleGame, kBlack, true, 4},
                                           TableCase{"MiddleGameWhite", &kMiddleGame, kWhite, true, 4},
                                           TableCase{"MiddleGameWithoutTheRule", &kMiddleGame, kBlack, false, 3},
                                           TableCase{"AnOpenThreeToStop", &kWhiteOpenThree, kBlack, true, 4},
                                           TableCase{"AFourThreeWonWithForcedBlocks", &kWhiteFourThree, kWhite, true,
                                                     3},
                                           TableCase{"BlacksDoubleThree", &kBlackTwos, kBlack, true, 4},
                                           TableCase{"AForbiddenDoubleFour", &kBlackDoubleFour, kWhite, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
