// The Gobang client's rules of play, one behaviour per test, on a table with the
// real hub and recording fakes.
#include <gtest/gtest.h>

#include <limits>

#include "tests/game/GobangClientTestAccess.h"
#include "tests/game/GobangFakes.h"

using namespace penta;
using namespace penta::testing;

namespace {

// A table-state text: a running game (unless stated), seat 0 black, 60 s per
// move, 900 s per game; moves as column/row digit pairs.
std::string StateText(int moveCount, const std::string& moves, int seatToMove, bool running = true,
                      const char* rules = "1,0,0,0", const char* resultTail = "FFFFFFFF,0,0,0,0,0") {
    // The fixed fields are formatted into this buffer, but the move text is added afterwards as a
    // std::string, so a long move list is never cut short by snprintf.
    char text[160];
    // fields 0-6, then forbidden, -, fifth, swap, last forbidden, -, black seat, seat to move
    std::snprintf(text, sizeof text, "%d,0,0,0,0,0,3C,%s,0,0,0,%X,384,3C,384,3C,%X,%s,0,0,0,0,0,0,", running ? 1 : 0,
                  rules, seatToMove, moveCount, resultTail);
    // Clock fields are hexadecimal: 3C is 60 and 384 is 900. Move count and seat are also written
    // with %X, so a count of 300 appears as 12C.
    return text + moves;
}

// Each test gets a fresh table. c refers to that table's client, and edit reaches the same
// client's state for setup the hub would not produce.
class GobangFlow : public ::testing::Test {
protected:
    TTable t;
    TGobangClient& c = t.Client;
    // Where a test sets a position or a clock up directly.
    TGobangState& edit = TGobangClientTestAccess::State(t.Client);
};

} // namespace

// Without the fifth-move choice, odd moves go to seat 0 (black) and even moves to seat 1, with
// move 0 counted as seat 0. With the choice, black plays both candidates 5 and 6, white plays 7
// and 8, and move 9 returns to seat 0.
TEST_F(GobangFlow, TurnRule) {
    StartGame(t);
    struct Case {
        bool fifth;
        int move;
        int seat;
    };
    for (Case k : {Case{false, 0, 0},
                   {false, 1, 0},
                   {false, 2, 1},
                   {false, 6, 1},
                   {false, 7, 0},
                   {true, 5, 0},
                   {true, 6, 0},
                   {true, 7, 1},
                   {true, 8, 1},
                   {true, 9, 0}}) {
        edit.FifthChoiceRule = k.fifth;
        EXPECT_EQ(c.SeatOfMove(k.move), k.seat) << k.fifth << " " << k.move;
    }
    // Inconsistent colours: seat 1 wins for its colour, seat 0 is the fallback.
    edit.FifthChoiceRule = 0;
    edit.Players[0].Color = edit.Players[1].Color = kWhite;
    // Move 2 is white's and both seats claim white, so seat 1 is returned. Move 1 is black's and
    // no seat holds black, so the result falls back to seat 0.
    EXPECT_EQ(c.SeatOfMove(2), 1);
    EXPECT_EQ(c.SeatOfMove(1), 0);
}

// With NoStepClock set, NextTurn leaves the odd values 5 and 7 alone. Once it is cleared, both
// move clocks are refilled to the table's 60 s limit.
TEST_F(GobangFlow, NextTurnResetsMoveClocksUnlessSwitchedOff) {
    StartGame(t);
    edit.Players[0].StepTime = 5;
    edit.Players[1].StepTime = 7;
    edit.NoStepClock = 1;
    c.NextTurn();
    EXPECT_EQ(c.State().Players[0].StepTime, 5);
    EXPECT_EQ(c.State().Players[1].StepTime, 7);
    edit.NoStepClock = 0;
    edit.MoveCount = 1; // black moved: the turn goes to seat 1
    c.NextTurn();
    EXPECT_EQ(c.State().Players[0].StepTime, 60);
    EXPECT_EQ(c.State().Players[1].StepTime, 60);
}

TEST_F(GobangFlow, ResetGameKeepsSeatsAndClocks) {
    StartGame(t);
    // auto without & makes this a copy, so the later edits and the reset cannot change what it is
    // compared against.
    const auto before = c.State().Players;
    edit.Players[0].DrawAsked = edit.Players[1].UndoAsked = 1;
    edit.ResultSeat = 1;
    edit.MoveCount = 4;
    c.ResetGame();
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(c.State().Players[s].Ready, before[s].Ready);
        EXPECT_EQ(c.State().Players[s].Color, before[s].Color);
        EXPECT_EQ(c.State().Players[s].GameTime, before[s].GameTime);
        EXPECT_EQ(c.State().Players[s].StepTime, before[s].StepTime);
        // The draw flag was set on seat 0 and the undo flag on seat 1, so a zero sum on each seat
        // shows both flags were cleared.
        EXPECT_EQ(c.State().Players[s].DrawAsked + c.State().Players[s].UndoAsked, 0);
    }
    EXPECT_EQ(c.State().ResultSeat, -1);
    EXPECT_EQ(c.State().MoveCount, 0);
}

TEST_F(GobangFlow, NoWarningUpToMoveEight) {
    // Black's seventh move on a double-three point is not checked.
    StartGame(t);
    // The six moves put black on (5,7), (6,7) and (7,5) and white on (0,0), (0,2) and (0,4), with
    // black to move.
    t.State(StateText(6, "570067027504", 0));
    ASSERT_EQ(c.State().MoveCount, 6);
    // The board index is row * 15 + column, so this adds column 7, row 6. Together with (7,5) it
    // forms a vertical three through (7,7), crossing the horizontal three of (5,7) and (6,7).
    edit.Board[6 * 15 + 7] = kBlack; // a fourth black stone makes (7,7) a double three
    ASSERT_EQ(c.ForbiddenKindAt(0, {7, 7}), fkDoubleThree);
    t.Click({7, 7});
    EXPECT_TRUE(t.Prompts.Warnings.empty());
    // Although (7,7) is a double-three point, the stone is placed as move 7 and no warning is
    // raised.
    EXPECT_EQ(c.State().MoveCount, 7);
}

TEST_F(GobangFlow, OccupiedCellOutOfTurnAndExhaustedClockDoNothing) {
    StartGame(t);
    t.Click({7, 7});
    ASSERT_EQ(c.State().MoveCount, 1);
    // A remote white stone on the cell black already holds is dropped, and the count stays at 1.
    t.Record(TTable::Stone(1, 2, {7, 7}, kWhite)); // occupied
    EXPECT_EQ(c.State().MoveCount, 1);
    t.Click({8, 8}); // white's turn
    EXPECT_EQ(c.State().MoveCount, 1);
    t.Record(TTable::Stone(1, 2, {8, 8}, kWhite));
    // With seat 0's game clock below zero, the click is ignored even though it is black's turn at
    // move 3.
    edit.Players[0].GameTime = -1;
    t.Click({9, 9});
    EXPECT_EQ(c.State().MoveCount, 2);
    edit.Players[0].GameTime = 10;
    edit.Players[0].StepTime = -1;
    t.Click({9, 9});
    EXPECT_EQ(c.State().MoveCount, 2);
    // Once the move clock is switched off, the exhausted move time no longer blocks the click, so
    // move 3 is placed.
    edit.NoStepClock = 1;
    t.Click({9, 9});
    EXPECT_EQ(c.State().MoveCount, 3);
}

TEST_F(GobangFlow, FifthMoveChoiceByWhite) {
    // The own seat here is 1 (white): black's stones arrive as records from seat 0, and the clicks
    // play white's moves.
    StartGame(t, 1, {.FifthChoice = true});
    edit.ShowNumbers = 1;
    t.Record(TTable::Stone(0, 1, {7, 7}, kBlack));
    t.Click({7, 8});
    t.Record(TTable::Stone(0, 3, {8, 8}, kBlack));
    t.Click({6, 6});
    t.Record(TTable::Stone(0, 5, {9, 9}, kBlack));
    t.Record(TTable::Stone(0, 6, {5, 5}, kBlack));
    ASSERT_EQ(c.State().MoveCount, 6);
    // The second candidate is drawn with number 5, the same as the first, because both are offers
    // for black's fifth move.
    EXPECT_EQ(t.View.StoneAt({5, 5}), (TDrawnStone{kBlack, TStonePicture::Plain, 5}));
    EXPECT_EQ(c.State().SeatToMove, 1);

    t.Click({3, 3}); // not a candidate
    EXPECT_EQ(c.State().MoveCount, 6);
    // The choice goes out as move 7, a white record on the kept candidate's cell. The other
    // candidate leaves both the board and the view, and the companion is told to clear 5.
    t.Click({5, 5}); // keeps candidate 6, removes candidate 5
    EXPECT_EQ(c.State().MoveCount, 7);
    EXPECT_EQ(c.State().Board[9 * 15 + 9], kEmptyCell);
    EXPECT_FALSE(t.View.StoneAt({9, 9}));
    EXPECT_EQ(c.State().Board[5 * 15 + 5], kBlack);
    EXPECT_EQ(t.Companion.Texts.back(), "Clear,5");
    EXPECT_EQ(t.Host->Records().back(), EncodeStoneRecord(1, 7, {5, 5}, kWhite));
    EXPECT_EQ(c.State().SeatToMove, 1); // white's own stone is move 8

    // A redraw keeps the choice: move 7 repeats move 6, so move 5's cell stays empty.
    c.RedrawStones(1);
    EXPECT_EQ(c.State().Board[9 * 15 + 9], kEmptyCell);
    EXPECT_EQ(c.State().Board[5 * 15 + 5], kBlack);
    t.Click({4, 4});
    // After the choice, white's own move 8 is shown as number 6.
    EXPECT_EQ(t.View.StoneAt({4, 4}), (TDrawnStone{kWhite, TStonePicture::Plain, 6}));

    // White takes back its own stone; then black's undo reaches move 7, and the
    // removed candidate returns as black 5.
    t.Record(packets::SeatRecord(17, 1, {1}));
    EXPECT_EQ(c.State().MoveCount, 7);
    EXPECT_EQ(c.State().Board[4 * 15 + 4], kEmptyCell);
    t.Record(packets::SeatRecord(17, 0, {1}));
    EXPECT_EQ(c.State().MoveCount, 5);
    EXPECT_EQ(c.State().SeatToMove, 0);
    EXPECT_EQ(c.State().Board[9 * 15 + 9], kBlack);
    EXPECT_EQ(t.View.StoneAt({9, 9}), (TDrawnStone{kBlack, TStonePicture::Plain, 5}));
    EXPECT_EQ(c.State().Board[5 * 15 + 5], kEmptyCell);
}

TEST_F(GobangFlow, RedrawWhereWhiteKeptTheFifthMove) {
    StartGame(t, 0, {.FifthChoice = true});
    // The rule field 1,0,1,0 turns on both forbidden points and the fifth-move choice. The moves
    // decode as 77 78 76 65 99 55 99, so move 7 repeats (9,9) and white kept that candidate,
    // leaving (5,5) empty.
    t.State(StateText(7, "77787665995599", 1, true, "1,0,1,0"));
    ASSERT_EQ(c.State().MoveCount, 7);
    EXPECT_EQ(c.State().Board[9 * 15 + 9], kBlack);
    EXPECT_EQ(c.State().Board[5 * 15 + 5], kEmptyCell);
    EXPECT_FALSE(t.View.StoneAt({5, 5}));
}

// Black plays (7,7) and (6,6), and white plays (8,8) in between.
TEST_F(GobangFlow, UndoTakesBackOneOrTwoMoves) {
    StartGame(t);
    t.Click({7, 7});
    t.Record(TTable::Stone(1, 2, {8, 8}, kWhite));
    t.Click({6, 6});
    // Black has just moved and asks: one move goes.
    t.Record(packets::SeatRecord(17, 0, {1}));
    EXPECT_EQ(c.State().MoveCount, 2);
    EXPECT_EQ(c.State().SeatToMove, 0);
    EXPECT_EQ(t.Companion.Texts.back(), "HuiQi, 0");
    // Black asks again after white answered... white has not: black is to move, so
    // an undo for white takes back white's stone and stops at white's turn.
    t.Record(packets::SeatRecord(17, 1, {1}));
    EXPECT_EQ(c.State().MoveCount, 1);
    EXPECT_EQ(c.State().SeatToMove, 1);
    // With white's stone gone, the last-move mark returns to black's first stone.
    EXPECT_EQ(t.View.LastMoveMarks.back(), (TCell{7, 7}));
    // Outside a game undo records change nothing.
    t.Over();
    t.Record(packets::SeatRecord(17, 1, {1}));
    EXPECT_EQ(c.State().MoveCount, 1);
}

// The own seat is 1. The swap button appears only once move 3 has been played.
TEST_F(GobangFlow, SwapAfterTheThirdMove) {
    StartGame(t, 1, {.Swap = true});
    t.Record(TTable::Stone(0, 1, {7, 7}, kBlack));
    t.Click({7, 8});
    EXPECT_FALSE(t.View.Buttons.Swap);
    t.Record(TTable::Stone(0, 3, {8, 8}, kBlack));
    EXPECT_TRUE(t.View.Buttons.Swap);
    t.Client.SwapClick();
    EXPECT_EQ(c.State().Players[1].Color, kBlack);
    EXPECT_EQ(c.State().Players[0].Color, kWhite);
    EXPECT_EQ(c.State().Swapped, 1);
    // Move 4 belongs to white, which after the swap is seat 0.
    EXPECT_EQ(c.State().SeatToMove, 0); // the new white (seat 0) plays move 4
    EXPECT_EQ(t.Host->Records().back(), EncodeSeatRecord(grSwap, 1));
    EXPECT_EQ(t.View.SeatColors[TSeatSide::Own], kBlack);
    EXPECT_FALSE(t.View.Buttons.Swap);
    // The server's echo of the own swap is not applied twice.
    t.Record(packets::SeatRecord(19, 1));
    EXPECT_EQ(c.State().Players[1].Color, kBlack);
}

TEST_F(GobangFlow, ButtonStates) {
    t.SeatBoth(0);
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Start = true, .Leave = true}));
    c.StartClick();
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Leave = true}));
    t.Ready(TTable::kOpponent);
    t.Start();
    // Move digits are hexadecimal column/row pairs, so 7a is column 7, row 10. At ten moves with
    // the own seat to move, resign is not offered. At eleven, with seat 1 to move, it is.
    t.State(StateText(10, "7778797a7b7c7d6e6d6c", 0));
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Draw = true, .Undo = true}));
    t.State(StateText(11, "7778797a7b7c7d6e6d6c6b", 1));
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Draw = true, .Resign = true, .Undo = true}));
    c.DrawClick();
    EXPECT_EQ(t.Host->Records().back(), EncodeSeatRecord(grDrawRequest, 0));
    c.UndoClick();
    // After both requests have been sent, the draw and undo buttons are gone and only resign
    // remains.
    EXPECT_EQ(t.View.Buttons, (TButtonStates{.Resign = true}));
    c.ResignClick();
    EXPECT_EQ(t.Host->Records().back(), EncodeSeatRecord(grResign, 0));
}

// Black builds five in row 7 on columns 3 to 7. White plays (0,0), (1,0), (2,0) and then (5,0),
// which lies beyond the empty cells (3,0) and (4,0).
TEST_F(GobangFlow, ResultsAndTheirSounds) {
    StartGame(t);
    t.Click({3, 7});
    for (int i = 0; i < 3; ++i) {
        t.Record(TTable::Stone(1, 2 + 2 * i, {i, 0}, kWhite));
        t.Click({4 + i, 7});
    }
    t.Record(TTable::Stone(1, 8, {5, 0}, kWhite));
    t.Click({7, 7});
    ASSERT_EQ(c.State().MoveCount, 9);
    const std::size_t played = t.Platform.Played.size();
    // Result types 0, 8 and 9 leave the game without a result.
    for (int type : {0, 8, 9}) {
        t.Record(packets::ResultRecord(0, std::uint8_t(type), 2, 0));
        EXPECT_EQ(c.State().ResultSeat, -1) << type;
    }
    // Black resigned: no sound, still marked and told.
    t.Record(packets::ResultRecord(0, 4, 2, 0));
    EXPECT_EQ(t.Platform.Played.size(), played);
    EXPECT_EQ(t.View.StoneAt({5, 7})->Picture, TStonePicture::Win);
    // The companion text carries the five cells as column/row pairs 37 47 57 67 77, followed by
    // the record's other values.
    EXPECT_EQ(t.Companion.Texts.back(), "Win,0,3747576777,4,2,0");
    // The five wins: the sixth stone beyond an empty cell stays plain.
    t.Record(packets::ResultRecord(0, 1, 2, 0));
    EXPECT_EQ(t.Platform.Sounds().back(), "GameOver.wav");
    EXPECT_EQ(t.View.Results[TSeatSide::Own], TResultPicture::Win);
    EXPECT_EQ(t.View.Results[TSeatSide::Other], TResultPicture::Lose);
    // The white stone at (0,0) keeps its plain picture.
    EXPECT_EQ(t.View.StoneAt({0, 0})->Picture, TStonePicture::Plain);
}

TEST_F(GobangFlow, ResultPicturesByType) {
    struct Case {
        int type;
        std::optional<TResultPicture> own, other; // own = seat 0 named by the result
    };
    // Types 5 and 7 make seat 0 the loser, type 3 is a draw for both, and the unknown types 10 and
    // 200 draw no picture at all.
    const Case cases[] = {{3, TResultPicture::Draw, TResultPicture::Draw},
                          {5, TResultPicture::Lose, TResultPicture::Win},
                          {7, TResultPicture::Lose, TResultPicture::Win},
                          {10, std::nullopt, std::nullopt},
                          {200, std::nullopt, std::nullopt}};
    StartGame(t);
    for (const Case& k : cases) {
        // Clearing the pictures first lets a missing entry show that this case drew nothing.
        t.View.Results.clear();
        t.Record(packets::ResultRecord(0, std::uint8_t(k.type), 0, 0));
        // A seat with no picture becomes nullopt, so it can be compared with the expected empty
        // case.
        auto at = [&](TSeatSide s) -> std::optional<TResultPicture> {
            auto it = t.View.Results.find(s);
            return it == t.View.Results.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(at(TSeatSide::Own), k.own) << k.type;
        EXPECT_EQ(at(TSeatSide::Other), k.other) << k.type;
    }
}

TEST_F(GobangFlow, MarkResultIgnoresUnknownColours) {
    StartGame(t);
    t.State(StateText(9, "374700475701670277", 1));
    c.MarkResult(pkFive, fkNone, static_cast<TStoneColor>(255));
    c.MarkResult(pkFive, fkNone, static_cast<TStoneColor>(254));
    // Neither out-of-range colour leads to any cell being highlighted.
    for (std::uint8_t h : c.State().Highlight) EXPECT_EQ(h, 0);
}

TEST_F(GobangFlow, RequestPicturesOfBothPendingRequestsCancelOut) {
    StartGame(t);
    // With the dialog slot busy, a request can only show as a picture beside the seat.
    t.Prompts.DialogFree = false;
    t.Record(packets::SeatRecord(17, 1, {0}));
    EXPECT_EQ(t.View.Requests[TSeatSide::Other], TRequestKind::Undo);
    // A second request from the same seat, of type 9, removes the pending picture, and after the
    // resize nothing is redrawn and no dialog was opened.
    t.Record(packets::SeatRecord(9, 1));
    c.Resize();
    EXPECT_FALSE(t.View.Requests.contains(TSeatSide::Other));
    EXPECT_TRUE(t.Prompts.Dialogs.empty());
}

TEST_F(GobangFlow, Clocks) {
    StartGame(t);
    edit.Players[0].GameTime = 1;
    edit.Players[0].StepTime = 0;
    // The game clock goes from 1 to 0, and the move clock from 0 to -1.
    c.ClockTick();
    EXPECT_EQ(c.State().Players[0].GameTime, 0);
    EXPECT_EQ(c.State().Players[0].StepTime, -1);
    c.ClockTick();
    c.ClockTick();
    // Both clocks stop at -1 and go no lower. Seat 1's clocks are untouched because it is not seat
    // 1's turn.
    EXPECT_EQ(c.State().Players[0].GameTime, -1);
    EXPECT_EQ(c.State().Players[0].StepTime, -1);
    EXPECT_EQ(c.State().Players[1].GameTime, 900);
    EXPECT_EQ(t.View.Clocks[TClockId::OwnGame], -1);
    EXPECT_EQ(t.View.Clocks[TClockId::OtherStep], 60);

    edit.NoStepClock = 1;
    edit.SeatToMove = 1;
    // With the move clock switched off, only seat 1's game clock runs, going from 900 to 899,
    // while its move clock stays at 60.
    c.ClockTick();
    EXPECT_EQ(c.State().Players[1].GameTime, 899);
    EXPECT_EQ(c.State().Players[1].StepTime, 60);

    // A seat empty during a game: only the wait countdown runs, on that seat's clock.
    t.State("1,0,0,1,1,0,78,1,0,0,0,0,0,0,0,384,3C,384,3C,0,FFFFFFFF,0,0,0,0,0,0,0,0,0,A,,");
    edit.Players[1].UserID = 0;
    edit.WaitCountdown = 51;
    c.ClockTick();
    EXPECT_EQ(c.State().WaitCountdown, 50);
    // The own seat is 0, so the empty seat 1 shows the countdown in its game-clock place, and seat
    // 0's game time stays at 900.
    EXPECT_EQ(t.View.Clocks[TClockId::OtherGame], 50);
    EXPECT_EQ(c.State().Players[0].GameTime, 900);

    // After the game ends, the countdown stops at 50.
    t.Over();
    c.ClockTick();
    EXPECT_EQ(c.State().WaitCountdown, 50);
}

TEST_F(GobangFlow, WaitCountdownStartsFromTheTableState) {
    t.SeatBoth(0);
    edit.Players[1].UserID = 0; // the opponent's seat is empty
    t.State("1,0,0,1,1,0,78,1,0,0,0,0,0,0,0,384,3C,384,3C,0,FFFFFFFF,0,0,0,0,1,0,0,0,0,A,,");
    // The start is worked out from the state: a step limit of 78 (120) and an absent time of A
    // (10) give 120 - 59 - 10 = 51.
    EXPECT_EQ(c.State().WaitCountdown, 120 - 59 - 10);
    EXPECT_TRUE(t.View.GameClocksShown);
    EXPECT_FALSE(t.View.StepClocksShown); // no move clock at this table
}

// A step limit of 80000000 is INT32_MIN and stays there without going lower on a tick. A limit of
// 7FFFFFFF is INT32_MAX and stays there even when subtracting a negative absent time would go past
// it; the tick then takes one second off.
TEST_F(GobangFlow, ExtremeClockValuesOfATableStateHoldToTheClockRange) {
    t.SeatBoth(0);
    edit.Players[1].UserID = 0;
    struct Case {
        const char* stepLimit;
        const char* absent;
        std::int32_t countdown;
        std::int32_t afterTick;
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"80000000", "7FFFFFFF", kMin, kMin},      {"80000000", "0", kMin, kMin},
        {"7FFFFFFF", "80000000", kMax, kMax - 1},  {"7FFFFFFF", "FFFFFFC4", kMax, kMax - 1}, // absent -60
        {"78", "A", 120 - 59 - 10, 120 - 59 - 11},
    };
    for (const Case& k : cases) {
        // Seat 0's clocks are set to INT32_MIN for the game and INT32_MAX for the move, and seat
        // 1's are the reverse.
        t.State(std::string("1,0,0,1,1,0,") + k.stepLimit +
                ",1,0,0,0,0,0,0,0,80000000,7FFFFFFF,7FFFFFFF,80000000,0,"
                "FFFFFFFF,0,0,0,0,0,0,0,0,0," +
                k.absent + ",,");
        EXPECT_EQ(c.State().WaitCountdown, k.countdown) << k.stepLimit << " " << k.absent;
        c.ClockTick();
        EXPECT_EQ(c.State().WaitCountdown, k.afterTick) << k.stepLimit << " " << k.absent;
    }
    // Both seats taken: the running clocks at the ends of the range tick without overflow.
    edit.Players[1].UserID = 2002;
    for (int i = 0; i < 3; ++i) c.ClockTick();
    EXPECT_EQ(c.State().Players[0].GameTime, kMin);
    EXPECT_EQ(c.State().Players[0].StepTime, kMax - 3);
    EXPECT_EQ(c.State().Players[1].GameTime, kMax);
}

TEST_F(GobangFlow, TableStateRejectedKeepsTheBoard) {
    StartGame(t);
    t.Click({7, 7});
    const auto board = c.State().Board;
    // Three states are offered and none of them is taken: a count of 300 with no moves, two moves
    // with a 600-character move text, and a cut-off field list.
    t.State(StateText(300, "", 0));
    t.State(StateText(2, std::string(600, '1'), 0));
    t.State("1,0,0,1,1,0,3C,1,0,0,0,0,0,5,0");
    EXPECT_EQ(c.State().MoveCount, 1);
    EXPECT_EQ(c.State().Board, board);
    // Moves the board cannot hold are skipped when drawn.
    t.State(StateText(3, "77ff8", 1));
    EXPECT_EQ(c.State().MoveCount, 3);
    EXPECT_EQ(c.State().Board[7 * 15 + 7], kBlack);
    EXPECT_EQ(t.View.Stones.size(), 1u);
}

TEST_F(GobangFlow, ARepeatedRequestWhileItsDialogIsOpenIsIgnored) {
    // Each type gets its own table, so the dialog and flash counts start fresh.
    for (std::uint8_t type : {std::uint8_t(9), std::uint8_t(17)}) {
        TTable table;
        StartGame(table);
        const int flashes = table.Platform.Flashes;
        // The fake runs this while the dialog is open, delivering three more copies of the same
        // request.
        table.Prompts.WhileOpen = [&] {
            for (int i = 0; i < 3; ++i) table.Record(packets::SeatRecord(type, 1, {0}));
        };
        table.Record(packets::SeatRecord(type, 1, {0}));
        EXPECT_EQ(table.Prompts.Dialogs.size(), 1u) << int(type);
        EXPECT_EQ(table.Platform.Flashes - flashes, 1) << int(type);
        // Once the dialog is closed the next request asks again.
        table.Record(packets::SeatRecord(type, 1, {0}));
        EXPECT_EQ(table.Prompts.Dialogs.size(), 2u) << int(type);
    }
}

TEST_F(GobangFlow, HubEventsWithBadSeatsAreIgnored) {
    StartGame(t);
    // Every seat number used here lies outside 0 and 1, and none of these events changes the state
    // or the seats.
    c.UserSitDown("x", 1, 7, 99);
    c.UserStandUp(200, 99);
    c.UserReady(2);
    c.AvatarMouseDown(5, TMouseButton::Right);
    c.DrawRequestReceived(2);
    c.UndoReceived(3, 0);
    c.SwapReceived(4);
    c.GameResultReceived(9, rtLine, pkFive, fkNone);
    c.PlaceRemoteStone(2, {7, 7}, 1, kBlack);
    EXPECT_EQ(c.State().ResultSeat, -1);
    EXPECT_EQ(c.State().MoveCount, 0);
    EXPECT_EQ(c.State().Players[0].UserID, TTable::kMe);
    EXPECT_EQ(c.State().Players[1].UserID, TTable::kOpponent);
}

TEST_F(GobangFlow, MusicFollowsTheGame) {
    t.SeatBoth(0);
    c.SetMusic(1);
    // Turning music on between games opens the file, but only a close is issued, with no play.
    // Starting a game then plays it on repeat.
    EXPECT_EQ(t.Music.Commands.back(), "CLOSE ANIMATION");
    EXPECT_EQ(t.Music.Commands.front(), "OPEN \"C:\\Plug\\Sound\\" + t.Hub.ClassIDText() + "\\背景音乐.mp3\" ALIAS NN");
    t.Start();
    EXPECT_EQ(t.Music.Commands.back(), "PLAY NN REPEAT");
    c.SetMusic(0);
    EXPECT_EQ(t.Music.Commands.back(), "CLOSE ANIMATION");
    c.SetMusic(1);
    // The game ending stops music that was switched on.
    t.Over();
    EXPECT_EQ(t.Music.Commands.back(), "CLOSE ANIMATION");
}

TEST_F(GobangFlow, NoCompanionNoMessages) {
    t.Companion.Registered = false;
    StartGame(t);
    t.Click({7, 7});
    t.Record(packets::ResultRecord(0, 1, 2, 0));
    // Without a registered companion, neither the move nor the result sends any text.
    EXPECT_TRUE(t.Companion.Texts.empty());
}

TEST_F(GobangFlow, HoverAndCursor) {
    StartGame(t);
    const TBoardGeometry& g = kBigBoard;
    // This aims the mouse at the middle of a cell by adding half a cell to CellToPixel's point,
    // along with the offsets this test uses.
    auto mouseAt = [&](TCell cell) {
        TPoint p = CellToPixel(true, cell);
        c.MouseMove(p.X + 3 + g.CellSize / 2, p.Y + 22 + g.CellSize / 2);
    };
    mouseAt({4, 4});
    EXPECT_EQ(t.View.HoverMark, (TCell{4, 4}));
    // The first hover of a game has no previous labels to restore.
    EXPECT_EQ(t.View.CellLabels, (std::vector<std::pair<TCell, bool>>{{{4, 4}, true}}));
    EXPECT_EQ(t.View.Cursor, TBoardCursor::BlackStone);
    EXPECT_EQ(t.View.CellLabels.back(), (std::pair<TCell, bool>{{4, 4}, true}));
    mouseAt({5, 4});
    // Moving to (5,4) first restores the label of (4,4) and then marks the new cell.
    EXPECT_EQ(t.View.CellLabels[t.View.CellLabels.size() - 2], (std::pair<TCell, bool>{{4, 4}, false}));
    c.MouseMove(10, 10); // off the board
    EXPECT_EQ(t.View.Cursor, TBoardCursor::Default);
    t.Click({7, 7});
    // White to move: the hover cell follows but nothing is drawn.
    const std::size_t labels = t.View.CellLabels.size();
    // On white's turn, the hover cell is still tracked but nothing new is drawn.
    mouseAt({9, 9});
    EXPECT_EQ(c.State().HoverCell, (TCell{9, 9}));
    EXPECT_FALSE(t.View.HoverMark);
    EXPECT_EQ(t.View.CellLabels.size(), labels);
}

TEST(GobangGeometry, PixelToCellInBothLayouts) {
    struct Case {
        bool big;
        TPoint mouse;
        TCell cell;
    };
    // In the big layout, x from 250 to 761 and y from 89 to 584 map to cells, while 249, 762, 88
    // and 585 fall outside.
    const Case cases[] = {
        {true, {250, 89}, {0, 0}},     {true, {251, 100}, {0, 0}},  {true, {285, 123}, {0, 1}},
        {true, {761, 584}, {14, 14}},  {true, {762, 300}, kNoCell}, {true, {400, 585}, kNoCell},
        {true, {400, 88}, kNoCell},    {true, {249, 300}, kNoCell}, {false, {174, 79}, {0, 0}},
        {false, {563, 445}, {14, 14}}, {false, {300, 82}, {4, 1}},  {false, {200, 81}, {1, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MouseToCell(k.big, k.mouse), k.cell) << k.big << " " << k.mouse.X << "," << k.mouse.Y;
    // Cells in the big layout are 34 px apart, so column 14 is at 249 + 476 = 725. Column 15 lies
    // off the board and gives (0,0).
    EXPECT_EQ(CellToPixel(true, {14, 0}), (TPoint{249 + 14 * 34, 53}));
    EXPECT_EQ(CellToPixel(false, {15, 0}), (TPoint{0, 0}));
}

TEST(GobangGeometry, ClockFaceGlyphs) {
    auto glyphs = [](int seconds) {
        std::vector<int> g;
        for (TGlyphCopy c : ComposeClockFace(seconds, 12)) g.push_back(c.Glyph);
        return g;
    };
    // 754 s is 12:34 and 59 s is 00:59. A negative time shows 00:00, and 6000 s (100 min) is held
    // at 99:59.
    EXPECT_EQ(glyphs(754), (std::vector<int>{1, 2, kColonGlyph, 3, 4}));
    EXPECT_EQ(glyphs(59), (std::vector<int>{0, 0, kColonGlyph, 5, 9}));
    EXPECT_EQ(glyphs(-1), (std::vector<int>{0, 0, kColonGlyph, 0, 0}));
    EXPECT_EQ(glyphs(6000), (std::vector<int>{9, 9, kColonGlyph, 5, 9}));
    // The fifth glyph starts at 48, which is 4 × 12, consistent with glyphs placed 12 apart.
    EXPECT_EQ(ComposeClockFace(754, 12)[4].DestLeft, 48);
}

TEST_F(GobangFlow, SeatLabelsForPlayersAndWatchers) {
    // A watcher of seat 0 with nobody on seat 1: the seat hint and the avatar.
    t.Deliver(packets::UserList(
        {TTable::User(TTable::kMe, 0, false, "me"), TTable::User(TTable::kOpponent, 0, true, "rival")}));
    ASSERT_FALSE(c.IsSeated());
    c.UpdatePlayerLabels();
    EXPECT_EQ(t.View.Labels[TSeatSide::Other], (TSeatLabels{true, true, false, std::nullopt, std::nullopt}));
    // A watcher keeps the default cursor and gets no hover mark.
    t.Start();
    // A watcher's cursor, preset to a hand, goes back to the default, and no hover cell is kept.
    t.View.Cursor = TBoardCursor::Hand;
    c.MouseMove(400, 300);
    EXPECT_EQ(t.View.Cursor, TBoardCursor::Default);
    EXPECT_FALSE(t.View.HoverMark);
    EXPECT_TRUE(c.State().HoverCell.IsNone());
    t.Over();
    // Without a user panel the hub hides other users' names.
    EXPECT_EQ(t.View.Labels[TSeatSide::Own].Name, "****");

    // Seated at seat 1 with seat 0 left empty: nothing between games, "等待中.." during one.
    TTable seated;
    // Seated at seat 1, when the opponent leaves seat 0 between games, that side shows nothing.
    seated.SeatBoth(1);
    seated.Client.UserStandUp(0, TTable::kOpponent);
    EXPECT_EQ(seated.View.Labels[TSeatSide::Other], (TSeatLabels{false, false, false, std::nullopt, std::nullopt}));
    seated.Start();
    seated.Client.UpdatePlayerLabels();
    EXPECT_EQ(seated.View.Labels[TSeatSide::Other], (TSeatLabels{true, false, std::nullopt, "等待中..", std::nullopt}));
    EXPECT_EQ(seated.View.Labels[TSeatSide::Own].Name, "me");
}

TEST_F(GobangFlow, SeatsFollowSittingDownAndStandingUpAtOnce) {
    // Seated alone at seat 0; the other user watches.
    t.Deliver(packets::UserList(
        {TTable::User(TTable::kMe, 0, true, "me"), TTable::User(TTable::kOpponent, 0, false, "rival")}));
    const TSeatLabels emptyToPlayer{false, false, false, std::nullopt, std::nullopt};
    EXPECT_EQ(t.View.Labels[TSeatSide::Other], emptyToPlayer);
    const auto seat = [&](std::int64_t id, std::uint8_t s, bool seated) {
        t.Deliver(packets::UserSeat(id, s, seated ? 1 : 0));
    };

    // The opponent sitting at seat 1 makes that name visible (though masked) and draws the avatar
    // for seat 1.
    seat(TTable::kOpponent, 1, true);
    const TSeatLabels& other = t.View.Labels[TSeatSide::Other];
    EXPECT_EQ(other.NameVisible, std::optional<bool>(true));
    EXPECT_FALSE(other.HintVisible);
    EXPECT_EQ(other.Name, std::optional<std::string>("****")); // names hidden without a user panel
    ASSERT_FALSE(t.View.Avatars.empty());
    EXPECT_EQ(t.View.Avatars.back().first, 1);

    // Standing up brings back exactly the empty-seat labels.
    seat(TTable::kOpponent, 1, false);
    EXPECT_EQ(t.View.Labels[TSeatSide::Other], emptyToPlayer);
}

TEST_F(GobangFlow, WatcherSittingOnTheOtherSeatKeepsTheOwnAvatar) {
    // Watching seat 0 while both seats are empty and no game runs.
    t.Deliver(packets::UserList(
        {TTable::User(TTable::kMe, 0, false, "me"), TTable::User(TTable::kOpponent, 0, false, "rival")}));
    c.UpdatePlayerLabels();
    EXPECT_EQ(t.View.AvatarShown, (std::map<int, bool>{{0, true}, {1, true}}));

    // Sitting at seat 1 makes it the own seat, so the avatar of the now-empty seat 0 is hidden.
    t.Deliver(packets::UserSeat(TTable::kMe, 1, 1));
    ASSERT_EQ(c.MySeatIndex(), 1);
    // Own seat 1 shows its avatar; the empty seat 0 of a seated user shows none.
    EXPECT_EQ(t.View.AvatarShown, (std::map<int, bool>{{0, false}, {1, true}}));
    EXPECT_EQ(t.View.Labels[TSeatSide::Own].Name, "me");
    EXPECT_EQ(t.View.Labels[TSeatSide::Other], (TSeatLabels{false, false, false, std::nullopt, std::nullopt}));
}

TEST_F(GobangFlow, StepSwitchTogglesOnlyInItsArea) {
    StartGame(t);
    t.Click({7, 7});
    // A number of -1 means no number is drawn while numbers are off.
    EXPECT_EQ(t.View.StoneAt({7, 7})->Number, -1);
    c.StepSwitchMouseDown(120, 20);
    EXPECT_EQ(c.State().ShowNumbers, 1);
    EXPECT_TRUE(t.View.NumbersSwitch);
    EXPECT_EQ(t.View.StoneAt({7, 7})->Number, 1);
    // A click outside the switch area does not turn the numbers back off.
    c.StepSwitchMouseDown(10, 20);
    EXPECT_EQ(c.State().ShowNumbers, 1);
    // The hot area ends at x = 146. At 147 it is no longer hot.
    EXPECT_TRUE(c.StepSwitchHot(146, 42));
    EXPECT_FALSE(c.StepSwitchHot(147, 42));
}

TEST_F(GobangFlow, LeaveOnlyBetweenGames) {
    int closes = 0;
    c.OnCloseQuery = [&] { ++closes; };
    StartGame(t);
    // During a game, leaving does not ask to close.
    c.LeaveClick();
    EXPECT_EQ(closes, 0);
    t.Over();
    c.LeaveClick();
    EXPECT_EQ(closes, 1);
}

TEST_F(GobangFlow, StoneAfterTheEndIsNotReportedButARemovalIs) {
    // A watcher of seat 0 sees every stone come from the server.
    t.Deliver(
        packets::UserList({TTable::User(TTable::kMe, 0, false, "me"), TTable::User(TTable::kOpponent, 0, true, "black"),
                           TTable::User(3003, 1, true, "white")}));
    t.Start();
    t.State(StateText(0, "", 0, true, "1,0,1,0"));
    const TCell cells[] = {{7, 7}, {7, 8}, {8, 8}, {6, 6}, {9, 9}, {5, 5}};
    // The colour argument alternates 0 and 1, and move 6 gets the same value as move 5, making it
    // black's second candidate.
    for (int i = 0; i < 6; ++i) t.Record(TTable::Stone(c.SeatOfMove(i + 1), i + 1, cells[i], i == 5 ? 0 : i % 2));
    ASSERT_EQ(c.State().MoveCount, 6);
    EXPECT_EQ(t.Companion.Texts.back(), "Point,5,5");
    t.Hub.SetGameRunning(false);
    // Even after the hub reports the game stopped, white's choice is applied and the companion is
    // told to clear 5.
    t.Record(TTable::Stone(1, 7, {5, 5}, kWhite));
    EXPECT_EQ(c.State().MoveCount, 7);
    EXPECT_EQ(t.Companion.Texts.back(), "Clear,5");
    // A further stone after the end is placed but sends no new text.
    t.Record(TTable::Stone(1, 8, {3, 3}, kWhite));
    EXPECT_EQ(c.State().MoveCount, 8);
    EXPECT_EQ(t.Companion.Texts.back(), "Clear,5");
}

TEST_F(GobangFlow, NewTableStateLeavesNoStoneOfTheOldOne) {
    StartGame(t);
    // The second state replaces the first entirely: none of the old stones stay drawn and (7,7) is
    // empty on the board.
    t.State(StateText(2, "7778", 0));
    t.State(StateText(2, "3334", 0));
    EXPECT_FALSE(t.View.StoneAt({7, 8}));
    EXPECT_FALSE(t.View.StoneAt({7, 7}));
    EXPECT_EQ(t.View.Stones.size(), 2u);
    EXPECT_EQ(t.View.LastMoveMarks.back(), (TCell{3, 4}));
    EXPECT_EQ(c.State().Board[7 * 15 + 7], kEmptyCell);
}

TEST_F(GobangFlow, TableParametersStillReachTheBase) {
    std::vector<std::uint8_t> record(152, 0);
    // A record starting with 255 is handed to the base client's table handling. It sets
    // MinPlayerCount and places no move.
    record[0] = 255;
    record[19 + 32] = 4; // MinPlayerCount
    t.Record(record);
    EXPECT_EQ(c.MinPlayerCount(), 4);
    EXPECT_EQ(c.State().MoveCount, 0);
}

TEST(GobangSeats, OneBackgroundAndNoLevelLabels) {
    // With these settings, no level label is shown. The background type stays 0 even when 1 is
    // set, and the relayout also uses 0.
    TTable t({{"Option/BackGroundType", "1"}, {"Level/LevelCount", "1"}, {"Level/Level1Name", "L1"}});
    t.SeatBoth();
    EXPECT_EQ(t.View.Labels[TSeatSide::Own].Level, std::nullopt);
    EXPECT_EQ(t.Client.State().BackGroundType, 0);
    t.Client.SetBackGroundType(1);
    EXPECT_EQ(t.Client.State().BackGroundType, 0);
    EXPECT_EQ(t.View.RelayoutBackgrounds.back(), 0);
}
