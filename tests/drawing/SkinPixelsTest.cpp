// The pixel arithmetic of the skinned controls: nine-part stretch bands, window
// region runs, colour distance, brightness and grey.

#include <gtest/gtest.h>

#include <vector>

#include "drawing/PixelEffects.h"
#include "drawing/PixelRuns.h"
#include "drawing/SkinStretch.h"

using namespace penta;

TEST(SkinBands, StretchAroundTheCentre) {
    struct Case {
        int picture, center, target;
        std::vector<SkinBand> bands;
    };
    const Case cases[] = {
        // Wider target: near part in place, far part at the far edge, centre line between.
        {10, 4, 30, {{0, 4, 0, 4}, {4, 6, 24, 6}, {4, 1, 4, 20}}},
        // Same size: an identity copy, no stretched band.
        {10, 4, 10, {{0, 4, 0, 4}, {4, 6, 4, 6}}},
        // Centre 0: the whole picture is the far part; line 0 fills the band.
        {10, 0, 25, {{0, 10, 15, 10}, {0, 1, 0, 15}}},
        // Shorter target: the far part overwrites the near part; nothing is stretched.
        {10, 4, 8, {{0, 4, 0, 4}, {4, 6, 2, 6}}},
        // A centre beyond the picture is clamped to its last line.
        {10, 40, 12, {{0, 9, 0, 9}, {9, 1, 11, 1}, {9, 1, 9, 2}}},
        {0, 0, 10, {}},
        {10, 4, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skinBands(c.picture, c.center, c.target), c.bands) << c.picture << " " << c.center << " " << c.target;
}

TEST(ColorDistance, MeanChannelDifference) {
    EXPECT_EQ(ColorDistance(0xFF00FF, rgb(0xF0, 0x00, 0xFF)), 5);
    EXPECT_EQ(ColorDistance(0xFF00FF, rgb(0xC0, 0x00, 0xFF)), 21);
    EXPECT_EQ(ColorDistance(0, 0xFFFFFF), 255);
    EXPECT_EQ(ColorDistance(rgb(1, 1, 0), 0), 0); // 2 / 3 rounds down
}

// A 32-bit BGRx buffer from a picture of characters: '.' transparent fuchsia, 'x' opaque.
static std::vector<std::uint32_t> pixelsOf(const std::vector<std::string>& rows) {
    std::vector<std::uint32_t> pixels;
    for (const auto& row : rows)
        for (char c : row) pixels.push_back(c == '.' ? 0x00FF00FFu : c == 'n' ? 0x00F000FFu : 0x00336699u);
    return pixels;
}

TEST(OpaqueRuns, RowRunsOfNonTransparentPixels) {
    auto pixels = pixelsOf({"..xx.x", "xxxxxx", "......", "x..n.x"});
    auto runs = opaqueRuns(reinterpret_cast<const std::uint8_t*>(pixels.data()), 6, 4, 24, 0xFF00FF, 0);
    std::vector<PixelRun> expected = {{2, 0, 4}, {5, 0, 6}, {0, 1, 6}, {0, 3, 1}, {3, 3, 4}, {5, 3, 6}};
    EXPECT_EQ(runs, expected);
    // Within tolerance 15 the near-fuchsia pixel (distance 5) is cut out as well.
    runs = opaqueRuns(reinterpret_cast<const std::uint8_t*>(pixels.data()), 6, 4, 24, 0xFF00FF, 15);
    expected = {{2, 0, 4}, {5, 0, 6}, {0, 1, 6}, {0, 3, 1}, {5, 3, 6}};
    EXPECT_EQ(runs, expected);
}

TEST(OpaqueRuns, BottomUpBuffersWalkWithANegativeStride) {
    auto pixels = pixelsOf({"x.", ".x"}); // stored bottom row first
    const auto* last = reinterpret_cast<const std::uint8_t*>(pixels.data()) + 8;
    auto runs = opaqueRuns(last, 2, 2, -8, 0xFF00FF, 0);
    std::vector<PixelRun> expected = {{1, 0, 2}, {0, 1, 1}};
    EXPECT_EQ(runs, expected);
}

TEST(Brightness, TableAndMapping) {
    EXPECT_EQ(MapRange(40, -100, 100, -256, 256), 102);
    EXPECT_EQ(MapRange(500, -100, 100, -256, 256), 256);
    EXPECT_EQ(MapRange(3, 1, 1, 0, 10), 0);
    auto up = brightnessTable(40);
    EXPECT_EQ(up[0], 101);
    EXPECT_EQ(up[255], 255);
    auto dark = brightnessTable(-100);
    for (int v : dark) EXPECT_EQ(v, 0);
    auto same = brightnessTable(0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(same[i], i);
    auto full = brightnessTable(250); // clamped to 100: everything white
    EXPECT_EQ(full[0], 255);
}

TEST(Gray, SumOfTruncatedThirds) {
    EXPECT_EQ(grayOf(254, 255, 255), 254);
    EXPECT_EQ(grayOf(2, 2, 2), 0);
    EXPECT_EQ(grayOf(255, 255, 255), 255);
}
