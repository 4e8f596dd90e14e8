#include "game/MoveGenerator.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace penta;
using penta::test::DrawBoard;
// Two twos of black meet at h8 (7, 7): a stone there makes a double three, forbidden to
// black; white has stones in the corners only.
using penta::test::kBlackTwos;

namespace {

constexpr int kH8 = 7 * kBoardSize + 7;

std::vector<int> Cells(const std::vector<TCandidate>& candidates) {
    std::vector<int> cells;
    for (const TCandidate& c : candidates) cells.push_back(c.Index);
    return cells;
}

bool Contains(const std::vector<int>& cells, int index) {
    return std::find(cells.begin(), cells.end(), index) != cells.end();
}

struct ForbiddenCase {
    const char* name;
    bool swapColours; // the twos white's
    TStoneColor side;
    bool rule;
    bool h8First;
};

class Forbidden : public ::testing::TestWithParam<ForbiddenCase> {};

// The double three's cell is the best of both kinds of candidates for whoever may play it; black under the
// rule may not, and the count is made up from the next cells.
TEST_P(Forbidden, CellsAreLeftOutOnlyForBlackUnderTheRule) {
    const ForbiddenCase& c = GetParam();
    const ShapeBoard shapes(DrawBoard(kBlackTwos, c.swapColours));
    for (TCandidates kind : {TCandidates::Near, TCandidates::Threats}) {
        const std::vector<int> cells = Cells(Candidates(shapes, c.side, c.rule, kind, 4));
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(cells.front() == kH8, c.h8First);
        EXPECT_EQ(Contains(cells, kH8), c.h8First);
        EXPECT_EQ(MayPlay(shapes, kH8, c.side, c.rule), c.h8First);
    }
}

INSTANTIATE_TEST_SUITE_P(MoveGenerator, Forbidden,
                         ::testing::Values(ForbiddenCase{"BlackUnderTheRule", false, kBlack, true, false},
                                           ForbiddenCase{"BlackWithoutTheRule", false, kBlack, false, true},
                                           ForbiddenCase{"WhiteUnderTheRule", true, kWhite, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveGenerator, ThreatsAreTheCellsThatMakeAThreeBestFirst) {
    const ShapeBoard shapes(DrawBoard(kBlackTwos, true));
    const std::vector<TCandidate> threats = Candidates(shapes, kWhite, true, TCandidates::Threats, 100);
    ASSERT_FALSE(threats.empty());
    for (std::size_t i = 0; i < threats.size(); ++i) {
        Shape best = Shape::None;
        for (int line = 0; line < 4; ++line) best = std::max(best, shapes.shape(threats[i].Index, line, kWhite));
        EXPECT_GE(best, Shape::Three) << threats[i].Index;
        if (i > 0) {
            EXPECT_GE(threats[i - 1].Key, threats[i].Key);
        }
    }
    // Next to the column's two but on no line with two stones: near, no threat.
    const int i7 = 8 * kBoardSize + 8;
    EXPECT_TRUE(shapes.near(i7));
    EXPECT_FALSE(Contains(Cells(threats), i7));
    EXPECT_TRUE(Contains(Cells(Candidates(shapes, kWhite, true, TCandidates::Near, 100)), i7));
}

} // namespace
