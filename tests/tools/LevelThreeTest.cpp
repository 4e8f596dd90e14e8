#include "tools/ai/LevelPicker.h"
#include "game/VctSearch.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace penta::hall;
using penta::ExactForbiddenKind;
using penta::FindVct;
using penta::fkNone;
using penta::kBlack;
using penta::TVctLimits;
using penta::test::DrawBoard;
using penta::test::kBlackTwos;
using penta::test::kWhiteTwosBlackThree;

namespace {

// The threat search as level 3 reads it: a line that needs a forced block of a four
// is given up.
TVctLimits threats(int n) {
    TVctLimits limits;
    limits.Threats = n;
    limits.MaxNodes = 1'000'000;
    limits.ReadsForcedBlocks = false;
    return limits;
}

TEST(LevelThree, LeavesTheOpponentNoVct) {
    // White's VCT of three threats starts on i8; some fourteen cells stop it.
    const Board b = DrawBoard(kWhiteTwosBlackThree);
    ASSERT_TRUE(FindVct(b, penta::kWhite, true, threats(3)).Found);
    const auto cell = LevelPicker::pick(b, kBlack, true, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(ExactForbiddenKind(b, {cell->first, cell->second}), fkNone);
    Board after = b;
    after[cellIndex(cell->first, cell->second)] = kBlack;
    const penta::TVct left = FindVct(after, penta::kWhite, true, threats(3));
    EXPECT_FALSE(left.Found) << "picked " << cell->first << "," << cell->second;
    EXPECT_TRUE(left.Settled);
}

TEST(LevelThree, PlaysTheFirstMoveOfItsVct) {
    // Black's VCT of three threats from g7 (6, 6); two threats do not win.
    const Board b = DrawBoard(kBlackTwos);
    ASSERT_FALSE(FindVct(b, penta::kBlack, true, threats(2)).Found);
    const penta::TVct vct = FindVct(b, penta::kBlack, true, threats(3));
    ASSERT_TRUE(vct.Found);
    EXPECT_EQ(*vct.Move, (penta::TCell{6, 6}));
    EXPECT_EQ(LevelPicker::pick(b, kBlack, true, 3), (std::pair{6, 6}));
}

} // namespace
