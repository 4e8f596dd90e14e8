/*
 * Checks the byte layouts of the game records exchanged at the table, and the parsing of the
 * comma-separated table state. EncodeStoneRecord and EncodeSeatRecord build records, and
 * DecodeGameRecord reads them back. DecodeGameRecord refuses short records, seats other than 0 and
 * 1, and record types it does not receive. ParseTableState reads hexadecimal fields and treats
 * unreadable ones as zero. It refuses only states whose move counts, listed moves or seats the
 * board cannot hold.
 */
#include <gtest/gtest.h>

#include "game/GameRecords.h"
#include "game/TableState.h"

using namespace penta;

TEST(GameRecords, SentLayouts) {
    // Type 2, then seat 1, number 6, x 3 and y 12 as four-byte little-endian values, then the
    // colour byte and one more byte.
    EXPECT_EQ(EncodeStoneRecord(1, 6, {3, 12}, kWhite),
              (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 6, 0, 0, 0, 3, 0, 0, 0, 12, 0, 0, 0, 1, 1}));
    EXPECT_EQ(EncodeSeatRecord(grUndoRequest, 1), (std::vector<std::uint8_t>{16, 0, 0, 0, 1, 0, 0, 0}));
    // Every seat-only record has the same fixed length, whatever its type.
    for (TGameRecordType t : {grResign, grDrawRequest, grUndoRequest, grSwap})
        EXPECT_EQ(EncodeSeatRecord(t, 0).size(), kSeatRecordSize);
}

TEST(GameRecords, DecodesReceivedRecords) {
    const std::vector<std::uint8_t> stone = {3, 1, 0, 0, 0, 9, 0, 0, 0, 14, 0, 0, 0, 2, 0, 0, 0, 1};
    // Bytes 1-4 give seat 1, bytes 5-8 give number 9, bytes 9-12 give x 14, bytes 13-16 give y 2,
    // and byte 17 gives the colour.
    auto s = DecodeGameRecord(stone); // byte 18 is not needed
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Type, grRelayedStone);
    EXPECT_EQ(s->Seat, 1);
    EXPECT_EQ(s->Number, 9);
    EXPECT_EQ(s->Cell, (TCell{14, 2}));
    EXPECT_EQ(s->Color, 1);

    // The nonzero bytes 1-3 do not reach Seat, which reads 0. Bytes 9 and 10 give the result type
    // and the win kind. A twelfth byte is still required, as the short result below shows.
    auto r = DecodeGameRecord(std::vector<std::uint8_t>{7, 9, 9, 9, 0, 0, 0, 0, 1, 2, 0});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Seat, 0);
    EXPECT_EQ(r->ResultType, 1);
    EXPECT_EQ(r->WinKind, 2);

    // An undo answer is a seat record followed by its value in byte 8.
    auto u = DecodeGameRecord(std::vector<std::uint8_t>{17, 0, 0, 0, 1, 0, 0, 0, 5});
    ASSERT_TRUE(u);
    EXPECT_EQ(u->UndoValue, 5);
}

TEST(GameRecords, RejectsShortRecordsBadSeatsAndOtherTypes) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {3, 1, 0, 0, 0, 9, 0, 0, 0, 14, 0, 0, 0, 2, 0, 0, 0},      // stone without colour
        {7, 0, 0, 0, 0, 0, 0, 0, 1, 2},                            // result without forbidden kind
        {9, 0, 0, 0, 1, 0, 0},                                     // seat cut short
        {17, 0, 0, 0, 1, 0, 0, 0},                                 // undo without value
        {19, 0, 0, 0, 2, 0, 0, 0},                                 // seat 2
        {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},                      // seat -1
        {3, 0, 0, 0, 1, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 1}, // stone of seat 256
        {2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1}, // our own record type
        {254, 0},
    };
    // The streamed value is the type byte, or -1 for the empty record.
    for (const auto& rec : bad) EXPECT_FALSE(DecodeGameRecord(rec)) << int(rec.empty() ? -1 : rec[0]);
}

TEST(TableState, ReadsEveryField) {
    // Fields are hexadecimal: 3C is 60 seconds a step, 384 is 900 seconds of game time, and
    // FFFFFFFF is -1 for no result seat. The last field lists moves as pairs of hex digits, x then
    // y, stored from index 1, so 77 is (7, 7) and 78 is (7, 8).
    auto s = ParseTableState("1,0,9,1,1,0,3C,1,0,0,1,0,0,0,0,384,3C,384,3C,2,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,0,7778");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->GameRunning);
    EXPECT_EQ(s->TableStateCode, 9);
    EXPECT_EQ(s->Ready, (std::array<std::uint8_t, 2>{1, 1}));
    EXPECT_EQ(s->StepLimit, 60);
    EXPECT_EQ(s->ForbiddenRule, 1);
    EXPECT_EQ(s->SwapRule, 1);
    EXPECT_EQ(s->BlackSeat, 0);
    EXPECT_EQ(s->SeatToMove, 0);
    EXPECT_EQ(s->GameTime, (std::array<std::int32_t, 2>{900, 900}));
    EXPECT_EQ(s->StepTime, (std::array<std::int32_t, 2>{60, 60}));
    EXPECT_EQ(s->MoveCount, 2);
    EXPECT_EQ(s->ResultSeat, -1);
    ASSERT_EQ(s->ListedMoves, 2);
    EXPECT_EQ(s->Moves[1], (TCell{7, 7}));
    EXPECT_EQ(s->Moves[2], (TCell{7, 8}));
}

TEST(TableState, MalformedFieldsReadAsZero) {
    // The move field ee0fg1a splits into ee, 0f, g1 and a lone a. Each full pair counts toward
    // ListedMoves even when it gives kNoCell, and ee gives (14, 14).
    auto s = ParseTableState("1,,zz,0x5,1 ,-1,3c,,,,,,,1,1,12345678,FFFFFFFFF,,,,,,,,,,,,,,,,ee0fg1a");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->TableStateCode, 0);
    EXPECT_EQ(s->Ready[0], 0);     // "0x5": no prefixes
    EXPECT_EQ(s->Ready[1], 0);     // trailing blank
    EXPECT_EQ(s->StepLimit, 0x3c); // lower case is fine
    EXPECT_EQ(s->GameTime[0], 0x12345678);
    EXPECT_EQ(s->StepTime[0], 0); // beyond 32 bits
    EXPECT_EQ(s->BlackSeat, 1);
    ASSERT_EQ(s->ListedMoves, 3); // the odd last digit is ignored
    EXPECT_EQ(s->Moves[1], (TCell{14, 14}));
    EXPECT_EQ(s->Moves[2], kNoCell); // "f" lies beyond the board
    EXPECT_EQ(s->Moves[3], kNoCell); // "g" is no digit
}

TEST(TableState, ShortAndEmptyTextsClearTheLaterFields) {
    // Even the empty text and the all-blank fields parse, and every field they lack reads as zero.
    for (std::string_view text : {"", "1", "1,0,9", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"}) {
        auto s = ParseTableState(text);
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(s->MoveCount, 0);
        EXPECT_EQ(s->ListedMoves, 0);
        EXPECT_EQ(s->StepLimit, 0);
    }
}

TEST(TableState, RejectsStatesTheBoardCannotHold) {
    // Two characters per listed move, one move beyond the limit.
    const std::string many(2 * (kMaxMoves + 1), '7');
    const std::string fields = "1,0,0,0,0,0,0,0,0,0,0,0,0,";
    for (const std::string& text : {fields + "0,0,0,0,0,0,E5,0,0,0,0,0,0,0,0,0,0,0,0,",       // 229 moves
                                    fields + "0,0,0,0,0,0,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,0,0,", // negative count
                                    fields + "0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0," + many, // more listed than room
                                    fields + "2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",        // black seat 2
                                    fields + "0,FF,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"})      // seat to move 255
        EXPECT_FALSE(ParseTableState(text)) << text.substr(0, 60);
    // E4, that is 228 moves, with kMaxMoves listed pairs of 77 is still accepted, so among these
    // cases E5 is the first count refused.
    EXPECT_TRUE(ParseTableState(fields + "0,0,0,0,0,0,E4,0,0,0,0,0,0,0,0,0,0,0,0," + std::string(2 * kMaxMoves, '7')));
}
