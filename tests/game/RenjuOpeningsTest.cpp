/*
 * Checks that RenjuOpening names each of the 26 charted three-stone openings, direct and diagonal,
 * under all eight symmetries of the board. It also checks that the function gives number 0 and
 * empty text for positions off the charts. The last test writes an opening name into a game file
 * and reads it back.
 */
#include "game/RenjuOpenings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameReview.h"
#include "tests/support/BoardPictures.h"

using namespace penta;

namespace {

struct OpeningCase {
    const char* white; // move 2 in Renju notation, as opening charts draw it
    const char* third; // move 3
    // True when white's first stone sits orthogonally beside black's h8 (h9), false when it sits
    // diagonally (i9); each kind is numbered 1 to 13 on its own.
    bool direct;
    int number;
    const char* name;
};

// The standard charts: black h8, white h9 (direct) or i9 (diagonal).
const std::vector<OpeningCase> kCharts = {
    {"h9", "h10", true, 1, "寒星"},  {"h9", "i10", true, 2, "溪月"},  {"h9", "j10", true, 3, "疏星"},
    {"h9", "i9", true, 4, "花月"},   {"h9", "j9", true, 5, "残月"},   {"h9", "i8", true, 6, "雨月"},
    {"h9", "j8", true, 7, "金星"},   {"h9", "h7", true, 8, "松月"},   {"h9", "i7", true, 9, "丘月"},
    {"h9", "j7", true, 10, "新月"},  {"h9", "h6", true, 11, "瑞星"},  {"h9", "i6", true, 12, "山月"},
    {"h9", "j6", true, 13, "游星"},  {"i9", "j10", false, 1, "长星"}, {"i9", "j9", false, 2, "峡月"},
    {"i9", "i8", false, 3, "恒星"},  {"i9", "j8", false, 4, "水月"},  {"i9", "g7", false, 5, "流星"},
    {"i9", "h7", false, 6, "云月"},  {"i9", "i7", false, 7, "浦月"},  {"i9", "j7", false, 8, "岚月"},
    {"i9", "f6", false, 9, "银月"},  {"i9", "g6", false, 10, "明星"}, {"i9", "h6", false, 11, "斜月"},
    {"i9", "i6", false, 12, "名月"}, {"i9", "j6", false, 13, "彗星"},
};

using penta::test::At;

// Symmetry s of the board: s & 3 quarter turns about the centre, then a mirror when s & 4.
TCell Symmetric(TCell c, int s) {
    // One quarter turn sends (x, y) to (kBoardSize - 1 - y, x), so the centre maps onto itself;
    // this is why h8 is never transformed below.
    for (int turn = 0; turn < (s & 3); ++turn) c = {kBoardSize - 1 - c.Y, c.X};
    if (s & 4) c.X = kBoardSize - 1 - c.X;
    return c;
}

TEST(RenjuOpenings, NamesEveryChartUnderEverySymmetry) {
    std::vector<std::string> names;
    for (const OpeningCase& c : kCharts)
        for (int s = 0; s < 8; ++s) {
            // The fourth stone, a1, lies off every chart, so the name must depend on the first
            // three stones only.
            const std::vector<TCell> stones = {At("h8"), Symmetric(At(c.white), s), Symmetric(At(c.third), s),
                                               At("a1")};
            const TOpening o = RenjuOpening(stones);
            EXPECT_EQ(o.Number, c.number) << c.name << " symmetry " << s;
            EXPECT_EQ(o.Direct, c.direct) << c.name << " symmetry " << s;
            EXPECT_EQ(o.Name, c.name) << c.name << " symmetry " << s;
        }
    // OpeningText follows the name with its kind in full-width brackets, one form for direct
    // openings and another for diagonal ones.
    EXPECT_EQ(OpeningText(RenjuOpening(std::vector<TCell>{At("h8"), At("h9"), At("i9")})), "花月（直指）");
    EXPECT_EQ(OpeningText(RenjuOpening(std::vector<TCell>{At("h8"), At("i9"), At("i7")})), "浦月（斜指）");
}

TEST(RenjuOpenings, NoNameOffTheCharts) {
    // These cover an empty game, a game with too few stones, a black start off the centre, a white
    // stone two cells away, and third stones outside the chart area.
    const std::vector<std::vector<TCell>> others = {
        {},
        {At("h8"), At("h9")},
        {At("g8"), At("g9"), At("h9")},  // black does not start in the centre
        {At("h8"), At("h10"), At("i9")}, // white not next to black
        {At("h8"), At("h9"), At("k8")},  // the third stone beyond two cells
        {At("h8"), At("i9"), At("k9")},
    };
    for (const auto& stones : others) {
        EXPECT_EQ(RenjuOpening(stones).Number, 0);
        EXPECT_EQ(OpeningText(RenjuOpening(stones)), "");
    }
}

TEST(RenjuOpenings, TheSavedGameCarriesItsOpening) {
    TGameFile game;
    game.Stones = {At("h8"), At("i9"), At("i7")};
    game.Opening = "浦月";
    const std::string text = WriteGameFile(game);
    // The tag is written on its own line with a CRLF ending and the name in quotes.
    EXPECT_NE(text.find("[Opening \"浦月\"]\r\n"), std::string::npos);
    const auto back = ReadGameFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Opening, "浦月");
    // With an empty name the writer leaves the tag out entirely.
    game.Opening.clear();
    EXPECT_EQ(WriteGameFile(game).find("Opening"), std::string::npos);
}

} // namespace
