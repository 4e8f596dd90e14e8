/*
 * Checks the review helpers: which stones a game leaves on the board, the position and forbidden
 * points after any number of them, stepping through a review, the wording and token of an outcome,
 * coordinates, and the saved file format. Stone lists feed BoardAfter and ForbiddenPointsAfter.
 * SampleGame feeds WriteGameFile, and ReadGameFile must read that text back field for field. Board
 * coordinates count rows from the top and Renju coordinates from the bottom, and both directions
 * are tested.
 */
#include "game/GameReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace penta;

namespace {

struct StonesCase {
    const char* name;
    std::vector<TCell> moves;
    bool fifthChoice;
    std::vector<TCell> stones;
};

TEST(GameReview, StonesAsTheyStand) {
    const TCell a{7, 7}, b{7, 8}, c{8, 7}, d{6, 8}, e{9, 6}, f{5, 9}, g{9, 9}, h{3, 3};
    // With the fifth-move choice, moves five and six are the two offers and the seventh repeats
    // the one kept. The expected lists drop the spare offer and keep the chosen stone in fifth
    // place. A game that ends before the seventh move keeps only the first offer, and fewer than
    // five moves are left unchanged.
    const StonesCase cases[] = {
        {"PlainGame", {a, b, c, d, e, f}, false, {a, b, c, d, e, f}},
        {"KeptTheSecondOffer", {a, b, c, d, e, f, f, g}, true, {a, b, c, d, f, g}},
        {"KeptTheFirstOffer", {a, b, c, d, e, f, e, g, h}, true, {a, b, c, d, e, g, h}},
        {"EndedDuringTheChoice", {a, b, c, d, e, f}, true, {a, b, c, d, e}},
        {"FewMovesUnderTheChoice", {a, b, c}, true, {a, b, c}},
        {"OffBoardMoveLeftOut", {a, TCell{15, 2}, b}, false, {a, b}},
    };
    for (const StonesCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GameStones(k.moves, k.fifthChoice), k.stones);
    }
}

TEST(GameReview, PositionAndForbiddenPointsAfterEachStone) {
    // Black builds a double three at h8 (centre): h7 h6 across, f8 g8 along the row.
    const std::vector<TCell> stones{{7, 6}, {0, 0}, {7, 5}, {0, 2}, {5, 7}, {0, 4}, {6, 7}, {14, 14}};
    const TCell doubleThree{7, 7};
    // Stones alternate starting with black at index 0, so after four, (7, 5) is black and (0, 2)
    // is white, and the fifth stone (5, 7) is not placed yet.
    const TBoard four = BoardAfter(stones, 4);
    EXPECT_EQ(four[(TCell{7, 5}).Index()], kBlack);
    EXPECT_EQ(four[(TCell{0, 2}).Index()], kWhite);
    EXPECT_EQ(four[(TCell{5, 7}).Index()], kEmptyCell);
    // A count past the end gives the same board as all stones.
    EXPECT_EQ(BoardAfter(stones, 100), BoardAfter(stones, stones.size()));

    for (std::size_t n = 0; n <= stones.size(); ++n) {
        const TForbiddenMap marks = ForbiddenPointsAfter(stones, n, true);
        // The point becomes forbidden with black's fourth stone (the seventh) and stays so.
        EXPECT_EQ(marks[doubleThree.Index()], n >= 7 ? fkDoubleThree : fkNone) << n;
        // With the forbidden rule off, no point is marked at any step.
        EXPECT_EQ(ForbiddenPointsAfter(stones, n, false), TForbiddenMap{}) << n;
    }
}

TEST(GameReview, ReviewSteps) {
    TReview review;
    // With no moves there is nothing to review, and the review stays inactive.
    EXPECT_FALSE(review.Enter(0));
    EXPECT_FALSE(review.Active());
    EXPECT_FALSE(review.Press(TReviewKey::Back));

    ASSERT_TRUE(review.Enter(3));
    // Entering starts at the last step.
    EXPECT_EQ(review.Step(), 3);
    struct Step {
        TReviewKey key;
        int wheel; // used instead of the key when not 0
        bool changed;
        int step;
    };
    // Steps clamp at 0 and at the move count and return false when nothing moves. A wheel delta of
    // -120 steps forward one and +120 steps back one.
    const Step steps[] = {
        {TReviewKey::Forward, 0, false, 3}, {TReviewKey::Back, 0, true, 2},    {TReviewKey::Back, 0, true, 1},
        {TReviewKey::Back, 0, true, 0},     {TReviewKey::Back, 0, false, 0},   {TReviewKey::Forward, 0, true, 1},
        {TReviewKey::End, 0, true, 3},      {TReviewKey::End, 0, false, 3},    {TReviewKey::Home, 0, true, 0},
        {TReviewKey::Home, 0, false, 0},    {TReviewKey::Back, -120, true, 1}, {TReviewKey::Back, 120, true, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.wheel ? review.Wheel(s.wheel) : review.Press(s.key), s.changed);
        EXPECT_EQ(review.Step(), s.step);
    }
    EXPECT_FALSE(review.Wheel(0));
    // Leaving resets the step to 0 and makes keys do nothing.
    review.Leave();
    EXPECT_FALSE(review.Active());
    EXPECT_FALSE(review.Press(TReviewKey::End));
    EXPECT_EQ(review.Step(), 0);
}

struct OutcomeCase {
    std::int32_t seat;
    std::uint8_t type, winKind, forbiddenKind;
    std::uint8_t colors[2];
    const char* text;
    const char* token;
};

TEST(GameReview, OutcomeInWordsAndAsToken) {
    // colors maps seat to colour with 0 as black, so the same seat-0 line win reads as black with
    // {0, 1} and as white with {1, 0}. Resignations and timeouts take the winner from the type
    // alone, whatever the seat. An unknown forbidden kind drops the kind from the text, and an
    // unknown type gives its own text. A pause, or a seat outside 0-1, counts as unfinished, and
    // all of these take the token *.
    const OutcomeCase cases[] = {
        {0, rtLine, pkFive, 0, {0, 1}, "黑胜（五子）", "1-0"},
        {0, rtLine, pkFive, 0, {1, 0}, "白胜（五子）", "0-1"},
        {1, rtForbidden, 0, fkDoubleThree, {1, 0}, "白胜（黑禁手：双活三）", "0-1"},
        {1, rtForbidden, 0, 9, {1, 0}, "白胜（黑禁手）", "0-1"},
        {0, rtDraw, 0, 0, {0, 1}, "和棋", "1/2-1/2"},
        {1, rtBlackResigned, 0, 0, {0, 1}, "白胜（黑认输）", "0-1"},
        {0, rtWhiteResigned, 0, 0, {0, 1}, "黑胜（白认输）", "1-0"},
        {0, rtBlackTimeout, 0, 0, {0, 1}, "白胜（黑超时）", "0-1"},
        {1, rtWhiteTimeout, 0, 0, {0, 1}, "黑胜（白超时）", "1-0"},
        {1, 42, 0, 0, {0, 1}, "逃跑", "*"},
        {-1, rtLine, pkFive, 0, {0, 1}, "未完", "*"},
        {0, rtPause, 0, 0, {0, 1}, "未完", "*"},
        {5, rtLine, pkFive, 0, {0, 1}, "未完", "*"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TGameOutcome o = OutcomeOf(c.seat, c.type, c.winKind, c.forbiddenKind, c.colors);
        EXPECT_EQ(OutcomeText(o), c.text);
        EXPECT_EQ(ResultToken(o), c.token);
    }
}

TEST(GameReview, Coordinates) {
    // Board coordinates use row y + 1 and Renju coordinates use row 15 - y, so (0, 14) is a15 on
    // the board and a1 in Renju notation.
    EXPECT_EQ(BoardCoordinate({7, 7}), "h8");
    EXPECT_EQ(BoardCoordinate({0, 0}), "a1");
    EXPECT_EQ(BoardCoordinate({14, 13}), "o14");
    EXPECT_EQ(RenjuCoordinate({0, 14}), "a1");
    EXPECT_EQ(RenjuCoordinate({0, 0}), "a15");
    // A cell off the board has no name.
    EXPECT_EQ(BoardCoordinate({15, 0}), "");
    for (int i = 0; i < kCellCount; ++i) {
        const TCell cell = TCell::FromIndex(i);
        EXPECT_EQ(ParseRenjuCoordinate(RenjuCoordinate(cell)), cell);
    }
    // Refused here: a missing row, a column past o, row 0 or 16, a leading zero, trailing text,
    // reversed order, and the character just before a.
    for (const char* bad : {"", "h", "p1", "a0", "a16", "a01", "h8x", "8h", "`1"})
        EXPECT_FALSE(ParseRenjuCoordinate(bad).has_value()) << bad;
    EXPECT_EQ(ParseRenjuCoordinate("H8"), (TCell{7, 7}));
}

TEST(GameReview, OneLineInTheBoardsCoordinates) {
    const std::vector<TCell> stones{{7, 7}, {7, 8}, {0, 14}};
    const std::uint8_t colors[2] = {0, 1};
    // Moves are numbered in board coordinates, so (0, 14) prints as a15, and the outcome text
    // follows; with no stones only the outcome remains.
    EXPECT_EQ(GameLine(stones, OutcomeOf(0, rtLine, pkFive, 0, colors)), "1.h8 2.h9 3.a15 黑胜（五子）");
    EXPECT_EQ(GameLine({}, TGameOutcome{}), "未完");
}

TGameFile SampleGame() {
    TGameFile g;
    // A quote and a backslash in the name exercise the escaping of tag values.
    g.Black = "黑\"方\\";
    g.White = "白方";
    g.Date = "2026.12.13";
    g.Rules = RulesText(true, true, false);
    // Stepping by 37 through the cell indices spreads 40 different cells over the board, so no
    // move lands on a taken cell.
    for (int i = 0; i < 40; ++i) g.Stones.push_back(TCell::FromIndex((i * 37) % kCellCount));
    g.Result = "0-1";
    g.Termination = "白胜（黑禁手：四四）";
    return g;
}

TEST(GameReview, SavedFileReadsBack) {
    const TGameFile g = SampleGame();
    const std::string text = WriteGameFile(g);
    EXPECT_NE(text.find("[Rules \"Renju, swap after move 3\"]\r\n"), std::string::npos);
    EXPECT_NE(text.find("1. " + RenjuCoordinate(g.Stones[0]) + " 2. "), std::string::npos);
    // Each CRLF-ended line holds at most 72 characters.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 72u);
    const auto back = ReadGameFile(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Black, g.Black);
    EXPECT_EQ(back->White, g.White);
    EXPECT_EQ(back->Date, g.Date);
    EXPECT_EQ(back->Rules, g.Rules);
    EXPECT_EQ(back->Stones, g.Stones);
    EXPECT_EQ(back->Result, g.Result);
    EXPECT_EQ(back->Termination, g.Termination);
}

TEST(GameReview, ReadsPlainMoveTextAndRefusesBrokenFiles) {
    // Plain text here is read with rows from the bottom, so h9 is (7, 6) and j10 is (9, 5).
    const auto plain = ReadGameFile("h8 h9\n  j10 1-0\n");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Stones, (std::vector<TCell>{{7, 7}, {7, 6}, {9, 5}}));
    EXPECT_EQ(plain->Result, "1-0");
    // Only the text ending in a dangling move number is accepted. The others are refused: empty
    // text, tags without moves, a repeated cell, an off-board move, an unquoted tag value, and a
    // stray prefix.
    for (const char* bad :
         {"", "[Black \"x\"]\n", "1. h8 2. h8", "1. h8 2. z9", "[Black x]\n1. h8", "x1. h8", "1. h8 2."})
        EXPECT_EQ(ReadGameFile(bad).has_value(), std::string(bad) == "1. h8 2.") << bad;
}

} // namespace
