// The pixel arithmetic of the skinned controls: nine-part stretch bands, window
// region runs, colour distance, brightness and grey.

#include <gtest/gtest.h>

#include <vector>

#include "controls/MenuLayout.h"
#include "controls/PixelEffects.h"
#include "controls/PixelRuns.h"
#include "controls/SkinStretch.h"
#include "framework/ImageCodec.h"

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
        EXPECT_EQ(skinBands(c.picture, c.center, c.target), c.bands)
            << c.picture << " " << c.center << " " << c.target;
}

TEST(ColorDistance, MeanChannelDifference) {
    EXPECT_EQ(ColorDistance(0xFF00FF, rgb(0xF0, 0x00, 0xFF)), 5);
    EXPECT_EQ(ColorDistance(0xFF00FF, rgb(0xC0, 0x00, 0xFF)), 21);
    EXPECT_EQ(ColorDistance(0, 0xFFFFFF), 255);
    EXPECT_EQ(ColorDistance(rgb(1, 1, 0), 0), 0);  // 2 / 3 rounds down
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
    auto pixels = pixelsOf({"x.", ".x"});  // stored bottom row first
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
    auto full = brightnessTable(250);  // clamped to 100: everything white
    EXPECT_EQ(full[0], 255);
}

TEST(Gray, SumOfTruncatedThirds) {
    EXPECT_EQ(grayOf(254, 255, 255), 254);
    EXPECT_EQ(grayOf(2, 2, 2), 0);
    EXPECT_EQ(grayOf(255, 255, 255), 255);
}

TEST(ImageCodec, RefusesWhatIsNoPicture) {
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    EXPECT_EQ(detectImageFormat(png), ImageFormat::Png);
    EXPECT_FALSE(decodePng(png));
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    EXPECT_EQ(detectImageFormat(jpeg), ImageFormat::Jpeg);
    EXPECT_FALSE(decodeJpeg(jpeg));
    EXPECT_FALSE(decodeJpeg({}));
    EXPECT_EQ(detectImageFormat(std::vector<std::uint8_t>{'B'}), ImageFormat::Unknown);
}

TEST(MenuLayout, LevelMeasuresWithMargins) {
    struct Case {
        std::vector<MenuItemSize> items;
        MenuSpaces spaces;
        std::vector<MenuItemSize> measured;
        int maxWidth, totalHeight;
    };
    const Case cases[] = {
        // Three items, margins of 6 all round: the first and last take the top and bottom margins.
        {{{false, 60, 15}, {false, 80, 15}, {false, 70, 15}}, {6, 6, 6, 6},
         {{false, 84, 26}, {false, 104, 20}, {false, 94, 26}}, 104, 72},
        // A separator keeps the height the system gave it.
        {{{false, 40, 15}, {true, 0, 9}, {false, 50, 15}}, {0, 0, 2, 3},
         {{false, 52, 22}, {true, 12, 9}, {false, 62, 23}}, 62, 54},
        // One item is first and last at once.
        {{{false, 10, 1}}, {1, 2, 3, 4}, {{false, 25, 27}}, 25, 27},
        {{}, {6, 6, 6, 6}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<MenuItemSize> items = c.items;
        const MenuLevelSize level = measureMenuLevel(items, c.spaces);
        ASSERT_EQ(items.size(), c.measured.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].width, c.measured[i].width) << i;
            EXPECT_EQ(items[i].height, c.measured[i].height) << i;
        }
        EXPECT_EQ(level.maxWidth, c.maxWidth);
        EXPECT_EQ(level.totalHeight, c.totalHeight);
        EXPECT_EQ(level.skinWidth(), c.maxWidth + 12);
    }
}

TEST(MenuLayout, ContentRectLosesTheMarginsOfItsPlace) {
    const MenuSpaces s{3, 4, 5, 6};
    EXPECT_EQ(menuContentRect({0, 0, 100, 26}, s, true, false), (MenuRect{3, 5, 96, 26}));
    EXPECT_EQ(menuContentRect({0, 26, 100, 46}, s, false, false), (MenuRect{3, 26, 96, 46}));
    EXPECT_EQ(menuContentRect({0, 46, 100, 72}, s, false, true), (MenuRect{3, 46, 96, 66}));
}
