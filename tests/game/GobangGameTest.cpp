// A whole game at a table, played through host packets and the user's clicks.
#include <gtest/gtest.h>

#include "tests/game/GobangFakes.h"

using namespace penta;
using namespace penta::testing;

namespace {

std::vector<std::uint8_t> SentStone(std::int32_t seat, std::int32_t number, TCell cell, std::uint8_t color) {
    return EncodeStoneRecord(seat, number, cell, color);
}

} // namespace

// A game started with the user on black's seat, played up to the steps a test looks at.
class GobangGame : public ::testing::Test {
protected:
    GobangGame() { StartGame(t); }

    // Black (own) builds two open twos crossing at (7,7); white answers far away.
    void PlayEightStones() {
        const TCell black[] = {{5, 7}, {6, 7}, {7, 5}, {7, 6}};
        const TCell white[] = {{0, 0}, {0, 2}, {0, 4}, {0, 6}};
        for (int i = 0; i < 4; ++i) {
            t.Click(black[i]);
            // The server relays the own stone too; it is not placed twice.
            t.Record(TTable::Stone(0, 2 * i + 1, black[i], kBlack));
            t.Record(TTable::Stone(1, 2 * i + 2, white[i], kWhite));
        }
    }
    // Black's move 9 on the double three, the warning answered Yes.
    void PlayTheDoubleThree() {
        t.Prompts.WarningAnswers = {true};
        t.Click({7, 7});
    }
    // White asks to undo and the user agrees; the server takes back moves 9 and 8.
    void UndoAgreed() {
        t.Prompts.DialogAnswers = {drOK};
        t.Record(packets::SeatRecord(17, 1, {0}));
        t.Record(packets::SeatRecord(17, 1, {1}));
    }
    // White asks for a draw, the user declines, and white plays move 8 elsewhere.
    void DrawDeclinedThenWhitePlays() {
        t.Prompts.DialogAnswers = {drCancel};
        t.Record(packets::SeatRecord(9, 1));
        t.Record(TTable::Stone(1, 8, {1, 6}, kWhite));
    }

    TTable t;
    TGobangClient& c = t.Client;
};

TEST_F(GobangGame, EachSidesStonesArePlacedOnce) {
    ASSERT_TRUE(c.IsGameRunning());
    ASSERT_EQ(c.State().Players[0].Color, kBlack);
    EXPECT_EQ(t.Companion.Texts, (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Draw = true}));
    PlayEightStones();
    ASSERT_EQ(c.State().MoveCount, 8);
    EXPECT_EQ(c.State().SeatToMove, 0);
    EXPECT_EQ(t.View.StoneAt({0, 6}), (TDrawnStone{kWhite, TStonePicture::Plain, -1}));
    EXPECT_EQ(t.View.LastMoveMarks.back(), (TCell{0, 6}));
    EXPECT_TRUE(t.Prompts.Warnings.empty());
}

TEST_F(GobangGame, AForbiddenMoveIsWarnedAndPlacedOnlyOnYes) {
    PlayEightStones();
    // No leaves everything as it was.
    const std::size_t sentBefore = t.Host->Records().size();
    t.Click({7, 7});
    ASSERT_EQ(t.Prompts.Warnings.size(), 1u);
    EXPECT_EQ(t.Prompts.Warnings[0], "出现 \"双活三\"禁手。如果对方指出将被判负，是否继续？");
    EXPECT_EQ(c.State().MoveCount, 8);
    EXPECT_EQ(c.State().Board[7 * 15 + 7], kEmptyCell);
    EXPECT_EQ(t.Host->Records().size(), sentBefore);
    EXPECT_EQ(c.State().ForbiddenPoint, (TCell{7, 7}));
    // Yes places it.
    PlayTheDoubleThree();
    EXPECT_EQ(c.State().MoveCount, 9);
    EXPECT_EQ(t.Host->Records().back(), SentStone(0, 9, {7, 7}, kBlack));
}

TEST_F(GobangGame, AnAgreedUndoSendsTheConsentAndTakesBothStonesBack) {
    PlayEightStones();
    PlayTheDoubleThree();
    t.Prompts.DialogAnswers = {drOK};
    t.Record(packets::SeatRecord(17, 1, {0}));
    ASSERT_EQ(t.Prompts.Dialogs.size(), 1u);
    EXPECT_EQ(t.Prompts.Dialogs[0].first, "请求悔棋");
    EXPECT_EQ(t.Prompts.DialogLives[0], 10);
    EXPECT_EQ(t.Host->Records().back(), EncodeSeatRecord(grUndoRequest, 0));
    t.Record(packets::SeatRecord(17, 1, {1}));
    EXPECT_EQ(c.State().MoveCount, 7);
    EXPECT_EQ(c.State().SeatToMove, 1);
    EXPECT_FALSE(t.View.StoneAt({7, 7}));
    EXPECT_FALSE(t.View.StoneAt({0, 6}));
    EXPECT_EQ(c.State().Board[6 * 15 + 0], kEmptyCell);
    EXPECT_EQ(t.View.LastMoveMarks.back(), (TCell{7, 6}));
}

TEST_F(GobangGame, ADeclinedDrawSendsNothingAndTheNextStoneClearsIt) {
    PlayEightStones();
    PlayTheDoubleThree();
    UndoAgreed();
    const std::size_t beforeDraw = t.Host->Records().size();
    t.Prompts.DialogAnswers = {drCancel};
    t.Record(packets::SeatRecord(9, 1));
    EXPECT_EQ(t.Prompts.Dialogs.back().first, "请求和棋");
    EXPECT_EQ(t.Host->Records().size(), beforeDraw);
    EXPECT_EQ(c.State().Players[1].DrawAsked, 1);
    EXPECT_EQ(t.View.Requests[TSeatSide::Other], TRequestKind::Draw);
    t.Record(TTable::Stone(1, 8, {1, 6}, kWhite));
    EXPECT_EQ(c.State().Players[1].DrawAsked, 0);
    EXPECT_FALSE(t.View.Requests.contains(TSeatSide::Other));
}

TEST_F(GobangGame, TheServersForbiddenVerdictEndsTheGameAndTheCompanionHeardEveryStep) {
    PlayEightStones();
    PlayTheDoubleThree();
    UndoAgreed();
    DrawDeclinedThenWhitePlays();
    // Black insists on (7,7); the server rules it: black (seat 0) loses by double three.
    PlayTheDoubleThree();
    EXPECT_EQ(t.Host->Records().back(), SentStone(0, 9, {7, 7}, kBlack));
    t.Record(packets::ResultRecord(0, 2, 0, 3));
    EXPECT_EQ(c.State().ResultSeat, 0);
    EXPECT_EQ(t.View.Results[TSeatSide::Own], TResultPicture::Lose);
    EXPECT_EQ(t.View.Results[TSeatSide::Other], TResultPicture::Win);
    for (TCell s : {TCell{5, 7}, TCell{6, 7}, TCell{7, 5}, TCell{7, 6}, TCell{7, 7}})
        EXPECT_EQ(t.View.StoneAt(s)->Picture, TStonePicture::Loss) << s.X << "," << s.Y;
    EXPECT_EQ(t.View.StoneAt({0, 0})->Picture, TStonePicture::Plain);
    EXPECT_EQ(t.Platform.Sounds().back(), "Chess_Estop.wav");

    t.Over();
    EXPECT_FALSE(c.IsGameRunning());
    EXPECT_EQ(c.State().Players[0].Ready, 0);
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Start = true, .Leave = true}));

    // Everything the companion heard, in order.
    const std::vector<std::string> expected = {
        "Begin",     "Point,5,7", "Point,0,0", "Point,6,7", "Point,0,2",
        "Point,7,5", "Point,0,4", "Point,7,6", "Point,0,6", "Point,7,7",
        "HuiQi, 1",  "HuiQi, 1",  "Point,1,6", "Point,7,7", "Win,0,7576576777,2,0,3"};
    EXPECT_EQ(t.Companion.Texts, expected);
    // Own stones were sent with their move numbers and black's colour.
    std::vector<std::vector<std::uint8_t>> stones;
    for (const auto& r : t.Host->Records())
        if (r[0] == grStone) stones.push_back(r);
    ASSERT_EQ(stones.size(), 6u);
    EXPECT_EQ(stones[3], SentStone(0, 7, {7, 6}, kBlack));
}
