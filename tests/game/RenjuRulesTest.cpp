/*
 * Tests the table-driven Renju rule engine. Hand-built boards with known forbidden kinds are
 * checked against the engine, the plain reference engine and the client's switched check. Further
 * tests cover off-board probes, how line texts read edges and opponent stones, and which stones
 * MarkPatternStones highlights for each pattern kind. A randomised differential test then compares
 * the engine with the reference on many generated positions for both colours, with the rule on and
 * off.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "game/RenjuRules.h"
#include "tests/game/RenjuReference.h"

using namespace penta;

namespace {

TBoard With(std::initializer_list<TCell> black, std::initializer_list<TCell> white = {}) {
    // White stones are placed after black ones, so a cell listed in both lists ends up white.
    TBoard board = EmptyBoard();
    for (TCell c : black) board[c.Index()] = kBlack;
    for (TCell c : white) board[c.Index()] = kWhite;
    return board;
}

struct TForbiddenCase {
    const char* name;
    TBoard board;
    TCell move;
    std::uint8_t expected;
};

} // namespace

TEST(RenjuRules, ForbiddenKindsOfBlackMoves) {
    // Coordinates are (x, y) and the move is always black's. Every case runs through four checks:
    // the engine, the reference, a white seat and the rule switched off.
    const TForbiddenCase cases[] = {
        {"double three, open on both sides", With({{5, 7}, {6, 7}, {7, 5}, {7, 6}}), {7, 7}, fkDoubleThree},
        {"single three", With({{5, 7}, {6, 7}}), {7, 7}, fkNone},
        {"six in a row beside a five",
         With({{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}),
         {6, 7},
         fkOverline},
        {"two fours in one line", With({{3, 7}, {4, 7}, {6, 7}, {9, 7}, {10, 7}}), {7, 7}, fkDoubleFour},
        {"four and four across",
         With({{4, 7}, {5, 7}, {6, 7}, {7, 4}, {7, 5}, {7, 6}}, {{3, 7}, {7, 3}}),
         {7, 7},
         fkDoubleFour},
        {"live four and two threes",
         With({{5, 7}, {6, 7}, {7, 7}, {8, 5}, {8, 6}, {7, 6}, {6, 5}}),
         {8, 7},
         fkFourThreeThree},
        // At the edge the same shape is a plain four, so only the threes count.
        {"edge four and two threes",
         With({{0, 7}, {1, 7}, {2, 7}, {3, 5}, {3, 6}, {2, 6}, {1, 5}}),
         {3, 7},
         fkDoubleThree},
        {"a five does not cancel a double three",
         With({{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {5, 5}, {6, 6}}),
         {7, 7},
         fkDoubleThree},
        {"a plain five", With({{3, 7}, {4, 7}, {5, 7}, {6, 7}}), {7, 7}, fkNone},
        {"three blocked by white", With({{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {{4, 7}}), {7, 7}, fkNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenjuForbiddenKind(c.board, c.move, kBlack), c.expected) << c.name;
        EXPECT_EQ(reference::ForbiddenKindAt(c.board, c.move, kBlack, true), c.expected) << c.name;
        // The last two checks hold for every case: a white seat or a disabled rule always yields
        // fkNone.
        EXPECT_EQ(ForbiddenKindAt(c.board, c.move, kWhite, true), fkNone) << c.name;
        EXPECT_EQ(ForbiddenKindAt(c.board, c.move, kBlack, false), fkNone) << c.name;
    }
}

TEST(RenjuRules, OffBoardCellIsNeverForbidden) {
    TBoard board = With({{0, 0}, {1, 1}});
    // The probes step one cell off each edge, in both axes.
    for (TCell c : {TCell{-1, -1}, TCell{15, 0}, TCell{0, 15}, TCell{-1, 3}})
        EXPECT_EQ(ForbiddenKindAt(board, c, kBlack, true), fkNone);
}

TEST(RenjuRules, LineTextReadsEdgeAndOpponent) {
    TBoard board = With({{1, 7}, {2, 7}}, {{4, 7}});
    TLineText row = BuildLineText(board, {3, 7}, kBlack, {1, 0});
    EXPECT_EQ(row.View(), "#0111#000000");
    // First is the cell of the text's leftmost character, here the off-board sentinel one step
    // left of column 0.
    EXPECT_EQ(row.First, (TCell{-1, 7}));
    EXPECT_EQ(reference::LineText(board, {3, 7}, kBlack, {1, 0}), "#0111#000000");
    // The column through (7,7) is empty, so the walk reaches y = 0 and y = 14 without stepping off
    // the board. That gives all 15 characters with no '#' and the tried stone at index 7.
    TLineText middle = BuildLineText(board, {7, 7}, kBlack, {0, 1});
    EXPECT_EQ(middle.View(), "000000010000000");
    EXPECT_EQ(middle.First, (TCell{7, 0}));
}

namespace {

std::array<std::uint8_t, kCellCount> Marked(const TBoard& board, TStoneColor color, TCell cell, TPatternKind kind) {
    // The highlight starts zeroed, so only cells set by MarkPatternStones come back.
    std::array<std::uint8_t, kCellCount> highlight{};
    MarkPatternStones(board, color, cell, kind, highlight);
    return highlight;
}

std::vector<TCell> MarkedCells(const std::array<std::uint8_t, kCellCount>& highlight) {
    // Cells come out in ascending index order, which is why the expected lists below run row by
    // row.
    std::vector<TCell> cells;
    for (int i = 0; i < kCellCount; ++i)
        if (highlight[i]) cells.push_back(TCell::FromIndex(i));
    return cells;
}

} // namespace

TEST(RenjuRules, MarkFiveMarksExactlyTheFive) {
    // The black stone at (9,7) lies past a gap and (7,8) lies in another line, so neither belongs
    // to the five.
    TBoard board = With({{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {9, 7}, {7, 8}});
    EXPECT_EQ(MarkedCells(Marked(board, kBlack, {7, 7}, pkFive)),
              (std::vector<TCell>{{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}));
}

TEST(RenjuRules, MarkWhiteLiveFourOutsideTheTable) {
    // "#0111101": not in the live-four table, but white's "011110" is marked.
    TBoard board = With({}, {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {6, 7}});
    EXPECT_EQ(MarkedCells(Marked(board, kWhite, {4, 7}, pkLiveFour)),
              (std::vector<TCell>{{1, 7}, {2, 7}, {3, 7}, {4, 7}}));
    TBoard black = With({{1, 7}, {2, 7}, {3, 7}, {4, 7}, {6, 7}});
    // The same stones in black give no live-four marks.
    EXPECT_TRUE(MarkedCells(Marked(black, kBlack, {4, 7}, pkLiveFour)).empty());
}

TEST(RenjuRules, MarkDoubleThreeAndFourThree) {
    TBoard board = With({{5, 7}, {6, 7}, {7, 5}, {7, 6}, {7, 7}});
    // Both threes through (7,7) are marked, and the shared stone appears only once.
    EXPECT_EQ(MarkedCells(Marked(board, kBlack, {7, 7}, pkDoubleThree)),
              (std::vector<TCell>{{7, 5}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}));
    // Four-three: the four's stones replace the three's in the line that has a four.
    TBoard fourThree = With({{4, 7}, {5, 7}, {6, 7}, {7, 7}, {7, 5}, {7, 6}});
    EXPECT_EQ(MarkedCells(Marked(fourThree, kBlack, {7, 7}, pkFourThree)),
              (std::vector<TCell>{{7, 5}, {7, 6}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}));
}

TEST(RenjuRules, MarkNothingForBadKindOrCell) {
    TBoard board = With({{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}});
    EXPECT_TRUE(MarkedCells(Marked(board, kBlack, {7, 7}, pkNone)).empty());
    // Kind 8 lies outside the enum values named here, and (15,7) is off the board; both must leave
    // the highlight empty.
    EXPECT_TRUE(MarkedCells(Marked(board, kBlack, {7, 7}, static_cast<TPatternKind>(8))).empty());
    EXPECT_TRUE(MarkedCells(Marked(board, kBlack, {15, 7}, pkFive)).empty());
}

namespace {

// A random position: stones scattered at a random density, or packed around a
// random centre so that threes, fours and fives are common.
TBoard RandomPosition(std::mt19937& rng) {
    TBoard board = EmptyBoard();
    std::uniform_int_distribution<int> coin(0, 99);
    // Seventy percent of positions are packed into a square of radius 2 to 6 around a random
    // centre, at a density of 30 to 79 percent. The rest are scattered over the whole board at 5
    // to 64 percent. Each placed stone is black with a 60 percent chance.
    const bool packed = coin(rng) < 70;
    const int density = packed ? 30 + coin(rng) % 50 : 5 + coin(rng) % 60;
    const int cx = coin(rng) % 15, cy = coin(rng) % 15, radius = 2 + coin(rng) % 5;
    for (int i = 0; i < kCellCount; ++i) {
        TCell c = TCell::FromIndex(i);
        if (packed && (std::abs(c.X - cx) > radius || std::abs(c.Y - cy) > radius)) continue;
        if (coin(rng) >= density) continue;
        board[i] = coin(rng) < 60 ? kBlack : kWhite;
    }
    return board;
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the run uses a tenth of the checks, to keep it short.
constexpr int kDifferentialChecks = 100'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDifferentialChecks = 100'000;
#else
constexpr int kDifferentialChecks = 1'000'000;
#endif
#else
constexpr int kDifferentialChecks = 1'000'000;
#endif

} // namespace

// The table-driven engine against the plain one, black and white, rule on and off.
TEST(RenjuRules, TablesAgreeWithPlainSearch) {
    // The fixed seed makes every run probe the same positions, so a failure can be reproduced.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> cellDist(-1, kCellCount); // includes off-board probes
    int checks = 0, forbidden = 0, mismatches = 0;
    while (checks < kDifferentialChecks) {
        const TBoard board = RandomPosition(rng);
        for (int probe = 0; probe < 25; ++probe, ++checks) {
            const int r = cellDist(rng);
            // The two out-of-range draws become the off-board cells (-1,3) and (15,3).
            const TCell cell = r < 0 || r == kCellCount ? TCell{r < 0 ? -1 : 15, 3} : TCell::FromIndex(r);
            const TStoneColor color = probe % 2 ? kWhite : kBlack;
            // Colours alternate with each probe, and one probe in eight runs with the rule off.
            const bool rule = probe % 8 != 7;
            // The engine itself for both colours, and the client's check with its switches.
            const std::uint8_t fast = RenjuForbiddenKind(board, cell, color);
            // The engine is called without seat or rule switches, so it must match the reference's
            // raw verdict for white as well.
            if (fast != reference::PatternVerdict(board, cell, color)) ++mismatches;
            if (ForbiddenKindAt(board, cell, color, rule) != reference::ForbiddenKindAt(board, cell, color, rule))
                ++mismatches;
            forbidden += fast != fkNone;
            // The test stops at the first disagreement and reports its cell and colour rather than
            // flooding the output.
            if (mismatches > 0) {
                ADD_FAILURE() << "engines differ at (" << cell.X << ", " << cell.Y << ") colour " << int(color);
                return;
            }
        }
    }
    // The positions must exercise the forbidden kinds, not only empty answers.
    EXPECT_GT(forbidden, checks / 100);
}
