#include "game/VctSearch.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace penta;
using penta::test::DrawBoard;
using penta::test::kBlackTwos;
using penta::test::kWhiteTwos;
using penta::test::kWhiteTwosBlackThree;

namespace {

TVctLimits threats(int n) {
    TVctLimits limits;
    limits.Threats = n;
    limits.MaxNodes = 1'000'000;
    return limits;
}

struct VctCase {
    const char* name;
    const std::vector<std::string>* rows;
    TStoneColor attacker;
    int threats;
    bool found;
    TCell move; // when found
};

class Finds : public ::testing::TestWithParam<VctCase> {};

TEST_P(Finds, TheVctOrItsAbsence) {
    const VctCase& c = GetParam();
    const TBoard b = DrawBoard(*c.rows);
    const TVct vct = FindVct(b, c.attacker, true, threats(c.threats));
    EXPECT_TRUE(vct.Settled);
    ASSERT_EQ(vct.Found, c.found);
    if (!c.found) return;
    ASSERT_TRUE(vct.Move);
    EXPECT_EQ(*vct.Move, c.move);
    if (c.attacker == kBlack) {
        EXPECT_EQ(ExactForbiddenKind(b, *vct.Move), fkNone);
    }
}

INSTANTIATE_TEST_SUITE_P(VctSearch, Finds,
                         ::testing::Values(
                             // No four to make: no VCF, so no VCT without a threat.
                             VctCase{"NoThreatNoWin", &kWhiteTwos, kWhite, 0, false, {}},
                             // h8 makes two open threes: one threat wins.
                             VctCase{"TwoThreesAtOnce", &kWhiteTwos, kWhite, 1, true, {7, 7}},
                             // For black h8 is a double three, forbidden: no one-threat win is left.
                             VctCase{"BlackNeverThreatensFromAForbiddenCell", &kBlackTwos, kBlack, 1, false, {}},
                             // Black answers h8 by the four on i8, which also blocks white's row: refuted.
                             VctCase{"ACounterFourRefutesTheThreat", &kWhiteTwosBlackThree, kWhite, 1, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VctSearch, TheAnswersToTheFirstThreatAreTheCellsOfItsVcf) {
    const TVct vct = FindVct(DrawBoard(kWhiteTwos), kWhite, true, threats(1));
    ASSERT_TRUE(vct.Found);
    // The open four that follows either three is made on its row or its column.
    ASSERT_FALSE(vct.Stop.empty());
    for (TCell c : vct.Stop) EXPECT_TRUE(c.X == 7 || c.Y == 7) << c.X << "," << c.Y;
}

// White's twos meet at h8, and black's split four on the diagonal through h8 (f6 g7 _
// i9 j10) makes h8 white's forced block, which makes white's two open threes.
// clang-format off
const std::vector<std::string> kBlackFourThroughWhiteTwos{"X", "", "", "", "", ".......O.X", ".......OX",
                                                          ".....OO", "......X", ".....X"};
// clang-format on

TEST(VctSearch, AFourToBlockIsBlockedAndTheSearchReadsOn) {
    const TBoard b = DrawBoard(kBlackFourThroughWhiteTwos);
    const TVct vct = FindVct(b, kWhite, true, threats(1));
    ASSERT_TRUE(vct.Found);
    EXPECT_EQ(vct.Move, TCell(7, 7));
    ASSERT_GE(vct.Line.size(), 3u);
    EXPECT_EQ(vct.Line.front(), TCell(7, 7));
    // Giving such lines up leaves only a VCF, and white has none.
    TVctLimits givesUp = threats(1);
    givesUp.ReadsForcedBlocks = false;
    EXPECT_FALSE(FindVct(b, kWhite, true, givesUp).Found);
    // Black to block the same way: h8 is a double three for it, forbidden, and black
    // has nothing else.
    EXPECT_FALSE(FindVct(DrawBoard(kBlackFourThroughWhiteTwos, true), kBlack, true, threats(1)).Found);
}

struct DefenceCase {
    const char* name;
    std::vector<std::string> rows;
    bool wins;
};

class AgainstEveryDefence : public ::testing::TestWithParam<DefenceCase> {};

// Black to move against white: does every answer of black's leave white a VCF?
TEST_P(AgainstEveryDefence, TheSideNotToMoveWinsOrNot) {
    const DefenceCase& c = GetParam();
    const std::optional<bool> wins = WinsAgainstEveryDefence(DrawBoard(c.rows), kWhite, true, threats(0));
    ASSERT_TRUE(wins.has_value());
    EXPECT_EQ(*wins, c.wins);
}

INSTANTIATE_TEST_SUITE_P(
    VctSearch, AgainstEveryDefence,
    ::testing::Values(
        // White's h8 stands: two open threes, black blocks one and the other becomes an open four.
        DefenceCase{"TwoOpenThrees", {"X.............X", "", "", "", "", ".......O", ".......O", ".....OOO"}, true},
        // The twos only: black, to move, is free to take h8.
        DefenceCase{"NothingToAnswer", kWhiteTwos, false},
        // Black's i8 four blocks the row and its five point then blocks the column.
        DefenceCase{"ACounterFourHolds",
                    {"X.............X", "", "", "", "", ".......O", ".......O", ".....OOO", "........X", "........X",
                     "........X", "........O"},
                    false},
        // Black has a four of its own to complete: it wins first.
        DefenceCase{"TheDefenderMakesFive",
                    {"X.............X", "", "", "", "", ".......O", ".......O", ".....OOO", "........X", "........X",
                     "........X", "........X"},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VctSearch, AnExhaustedBudgetIsNotSettled) {
    TVctLimits limits = threats(4);
    limits.MaxNodes = 10;
    const TVct vct = FindVct(DrawBoard(kBlackTwos), kBlack, true, limits);
    EXPECT_FALSE(vct.Found);
    EXPECT_FALSE(vct.Settled);
}

} // namespace
