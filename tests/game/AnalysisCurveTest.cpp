#include "game/AnalysisCurve.h"

#include <gtest/gtest.h>

#include "tests/support/BoardPictures.h"

using namespace penta;
using penta::test::At;

namespace {

TPositionValue Reading(int chances) { return {TValueProof::None, chances, At("a1"), {}}; }

// Nine positions: even through the opening and up to the 5th stone, black ahead after
// white's 6th (a 疑问手), black lost after its 7th (a 恶手), and black's VCF after
// white's 8th (a 恶手 too).
TGameAnalysis FixedGame() {
    TGameAnalysis a;
    a.Played = {At("h8"), At("h9"), At("j10"), At("k11"), At("l12"), At("m13"), At("n14"), At("o15")};
    a.Values = {Reading(50), Reading(50), Reading(50),
                Reading(50), Reading(50), Reading(50),
                Reading(80), Reading(90), {TValueProof::Vcf, 100, At("a1"), {}}};
    return a;
}

TEST(AnalysisCurve, PutsTheValuesWhereBlacksChancesAre) {
    const TGameAnalysis a = FixedGame();
    ASSERT_EQ(MoveQuality(a, 6), TMoveQuality::Dubious);
    ASSERT_EQ(MoveQuality(a, 7), TMoveQuality::Bad);
    ASSERT_EQ(MoveQuality(a, 8), TMoveQuality::Bad);
    const TCurvePicture p = AnalysisCurve(a, 240, 72);
    ASSERT_EQ(p.Width, 240);
    ASSERT_EQ(p.Height, 72);
    ASSERT_EQ(p.Pixels.size(), 240u * 72u);

    constexpr int n = 9;
    const int black[n] = {50, 50, 50, 50, 50, 50, 80, 10, 100};
    const std::uint32_t colour[n] = {kCurveLine, kCurveLine,    kCurveLine, kCurveLine, kCurveLine,
                                     kCurveLine, kCurveDubious, kCurveBad,  kCurveBad};
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(BlackChances(a.Values[k], k), black[k]) << k;
        const TCurvePoint at = CurvePoint(k, n, black[k], 240, 72);
        EXPECT_EQ(p.At(at.X, at.Y), colour[k]) << k;
    }
    // The ends span the picture, black's side above the middle line.
    const TCurvePoint first = CurvePoint(0, n, 50, 240, 72), last = CurvePoint(8, n, 100, 240, 72);
    const TCurvePoint lost = CurvePoint(7, n, 10, 240, 72);
    EXPECT_LE(first.X, 4);
    EXPECT_GE(last.X, 240 - 5);
    EXPECT_LE(last.Y, 4);
    EXPECT_LT(last.Y, first.Y);
    EXPECT_GT(lost.Y, first.Y);
    // The middle line runs across where the curve is not, and the rest is background.
    const int middle = first.Y;
    const int between = (CurvePoint(6, n, 80, 240, 72).X + CurvePoint(7, n, 10, 240, 72).X) / 2;
    EXPECT_EQ(p.At(CurvePoint(8, n, 100, 240, 72).X - 1, middle), kCurveMiddle);
    EXPECT_EQ(p.At(first.X, 70), kCurveBackground);
    for (const auto& [x, y] : {std::pair{0, 0}, {239, 0}, {0, 71}, {239, 71}, {120, 71}, {0, middle}})
        EXPECT_EQ(p.At(x, y), kCurveFrame) << x << "," << y;
    // Between positions 6 and 7 the line falls: some pixel of that column is the line's.
    bool crossed = false;
    for (int y = 0; y < 72; ++y) crossed = crossed || p.At(between, y) == kCurveLine;
    EXPECT_TRUE(crossed);
    // The first two points are even: the line runs along the middle between them.
    EXPECT_EQ(p.At((first.X + CurvePoint(1, n, 50, 240, 72).X) / 2, middle), kCurveLine);
}

TEST(AnalysisCurve, AProvenMarkIsDottedOverTheValueMark) {
    TGameAnalysis a = FixedGame();
    a.Blunder.Move = 8;
    const TCurvePicture p = AnalysisCurve(a, 240, 72);
    const TCurvePoint at = CurvePoint(8, 9, 100, 240, 72);
    EXPECT_EQ(p.At(at.X, at.Y), kCurveProven);
}

TEST(AnalysisCurve, TooFewPositionsOrTooSmallGiveNoPicture) {
    TGameAnalysis one;
    one.Values = {Reading(50)};
    EXPECT_TRUE(AnalysisCurve(one).Pixels.empty());
    EXPECT_TRUE(AnalysisCurve(FixedGame(), 4, 4).Pixels.empty());
    EXPECT_EQ(AnalysisCurve(FixedGame(), 9, 9).Pixels.size(), 81u);
}

} // namespace
