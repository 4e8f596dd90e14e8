#include "tools/ai/LevelPicker.h"
#include "tools/ai/VctSearch.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace penta::hall;
using penta::test::DrawBoard;

namespace {

// Two twos of the attacker meet at h8 (7, 7); the other side has stones in the corners only.
const std::vector<std::string> kWhiteTwos{"X.............X", "", "", "", "", ".......O", ".......O", ".....OO", "", "", "",
                                          "", "", "", "X.............X"};
const std::vector<std::string> kBlackTwos{"O.............O", "", "", "", "", ".......X", ".......X", ".....XX", "", "", "",
                                          "", "", "", "O.............O"};
// White's twos as above, and a black three on column i that h9 (8, 7) turns into a four
// while it blocks white's row.
const std::vector<std::string> kWhiteTwosBlackThree{"X.............X", "", "", "", "", ".......O", ".......O", ".....OO",
                                                    "........X", "........X", "........X", "........O", "", "",
                                                    "X.............X"};

VctLimits threats(int n) {
    VctLimits limits;
    limits.threats = n;
    limits.maxNodes = 1'000'000;
    return limits;
}

struct VctCase {
    const char* name;
    const std::vector<std::string>* rows;
    std::int8_t attacker;
    int threats;
    bool found;
    std::pair<int, int> move;  // when found
};

class Finds : public ::testing::TestWithParam<VctCase> {};

TEST_P(Finds, TheVctOrItsAbsence) {
    const VctCase& c = GetParam();
    const Board b = DrawBoard(*c.rows);
    const Vct vct = VctSearch::find(b, c.attacker, true, threats(c.threats));
    EXPECT_TRUE(vct.settled);
    ASSERT_EQ(vct.found, c.found);
    if (!c.found) return;
    ASSERT_TRUE(vct.move);
    EXPECT_EQ(*vct.move, c.move);
    if (c.attacker == kBlack) {
        EXPECT_EQ(RenjuJudge::forbiddenAt(b, vct.move->first, vct.move->second), ForbiddenKind::None);
    }
}

INSTANTIATE_TEST_SUITE_P(VctSearch, Finds, ::testing::Values(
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
    const Vct vct = VctSearch::find(DrawBoard(kWhiteTwos), kWhite, true, threats(1));
    ASSERT_TRUE(vct.found);
    // The open four that follows either three is made on its row or its column.
    ASSERT_FALSE(vct.stop.empty());
    for (auto [x, y] : vct.stop) EXPECT_TRUE(x == 7 || y == 7) << x << "," << y;
}

TEST(VctSearch, AnExhaustedBudgetIsNotSettled) {
    VctLimits limits = threats(4);
    limits.maxNodes = 10;
    const Vct vct = VctSearch::find(DrawBoard(kBlackTwos), kBlack, true, limits);
    EXPECT_FALSE(vct.found);
    EXPECT_FALSE(vct.settled);
}

TEST(LevelThree, LeavesTheOpponentNoVct) {
    // White's VCT of three threats starts on i8; some fourteen cells stop it.
    const Board b = DrawBoard(kWhiteTwosBlackThree);
    ASSERT_TRUE(VctSearch::find(b, kWhite, true, threats(3)).found);
    const auto cell = LevelPicker::pick(b, kBlack, true, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(RenjuJudge::forbiddenAt(b, cell->first, cell->second), ForbiddenKind::None);
    Board after = b;
    after[cellIndex(cell->first, cell->second)] = kBlack;
    const Vct left = VctSearch::find(after, kWhite, true, threats(3));
    EXPECT_FALSE(left.found) << "picked " << cell->first << "," << cell->second;
    EXPECT_TRUE(left.settled);
}

TEST(LevelThree, PlaysTheFirstMoveOfItsVct) {
    // Black's VCT of three threats from g7 (6, 6); two threats do not win.
    const Board b = DrawBoard(kBlackTwos);
    ASSERT_FALSE(VctSearch::find(b, kBlack, true, threats(2)).found);
    const Vct vct = VctSearch::find(b, kBlack, true, threats(3));
    ASSERT_TRUE(vct.found);
    EXPECT_EQ(*vct.move, (std::pair{6, 6}));
    EXPECT_EQ(LevelPicker::pick(b, kBlack, true, 3), vct.move);
}

} // namespace
