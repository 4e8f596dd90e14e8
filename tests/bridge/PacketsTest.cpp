// Packet layouts: every outbound packet byte for byte, and the decoder's answer to
// packets shorter than their layout, oversized counts and overlong length bytes.

#include "bridge/Packets.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using namespace penta;
using packets::Bytes;

namespace {

// Joins the parts in order into one byte vector, so each expected layout reads field by field.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Helpers for expected bytes: an integer's bytes as packets::Raw copies them from memory, a
// string's characters without a terminator, and a run of zero bytes.
Bytes I64(std::int64_t v) { return packets::Raw(&v, 8); }
Bytes I32(std::int32_t v) { return packets::Raw(&v, 4); }
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// Every byte of kMe differs, so a field at the wrong offset or in the wrong byte order shows up in
// the comparison.
constexpr std::int64_t kMe = 0x0102030405060708;

} // namespace

// Each case is named after its type byte and, for type 3, its sub-code. Type 3 packets start with
// the type byte, the own id and the sub-code.
TEST(OutboundPackets, LayoutsByteForByte) {
    struct Case {
        const char* name;
        Bytes actual, expected;
    };
    const Bytes data{9, 8, 7};
    // The Expel reason is a length byte plus a 40-byte area, 3 bytes for "why" and 37 zeros.
    // AdminText has a 255-byte text area, Mood 20 bytes and each Advice string 255.
    const Case cases[] = {
        {"3/1", outbound::TableMessage(kMe, 1, data), Concat({{3}, I64(kMe), {1}, data})},
        {"3/2", outbound::TableMessage(kMe, 2), Concat({{3}, I64(kMe), {2}})},
        {"3/4", outbound::Expel(kMe, 55, 1, "why"),
         Concat({{3}, I64(kMe), {4}, I64(kMe), I64(55), {1}, {3}, Text("why"), Zeros(37)})},
        {"3/6", outbound::UserIDMessage(kMe, 6, 55), Concat({{3}, I64(kMe), {6}, I64(55)})},
        {"3/33", outbound::LookPermission(kMe, 55, 1), Concat({{3}, I64(kMe), {33}, I64(55), {1}})},
        {"3/67", outbound::TableText(kMe, 67, "hi"), Concat({{3}, I64(kMe), {67}, Text("hi")})},
        {"3/81", outbound::AdminText(kMe, "ad"), Concat({{3}, I64(kMe), {81}, I64(kMe), {2}, Text("ad"), Zeros(253)})},
        {"3/112", outbound::Mood(kMe, 0, kMe, 1, "ok"),
         Concat({{3}, I64(kMe), {112}, I64(0), I64(kMe), I64(1), {2}, Text("ok"), Zeros(18)})},
        {"3/128", outbound::Advice(kMe, 9, "t", "s"),
         Concat({{3}, I64(kMe), {128}, I64(9), {1}, Text("t"), Zeros(254), {1}, Text("s"), Zeros(254)})},
        {"7", outbound::PlainID(7, kMe), Concat({{7}, I64(kMe)})},
        {"11", outbound::PlainID(11, kMe), Concat({{11}, I64(kMe)})},
        {"13", outbound::ChangeSeat(1, 0), Bytes{13, 1, 0}},
        {"18", outbound::AdminKick(2, 55, "r"), Concat({{18, 2}, I64(55), I32(1), Text("r")})},
        {"53", outbound::ChallengeAnswer(Bytes(16, 0xEE)), Concat({{53}, Bytes(16, 0xEE)})},
    };
    // The name is streamed so a failure says which layout differs.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(OutboundPackets, FixedLengths) {
    // Fixed areas keep sizes independent of input. Expel is 1+8+1+8+8+1+1+40 = 68 bytes even with
    // a 100-character reason, AdminText 1+8+1+8+1+255 = 274, Mood 34+1+20 = 55, and Advice
    // 18+2×256 = 530.
    EXPECT_EQ(outbound::Expel(kMe, 1, 0, std::string(100, 'x')).size(), 68u);
    EXPECT_EQ(outbound::AdminText(kMe, std::string(400, 'x')).size(), 274u);
    EXPECT_EQ(outbound::Mood(kMe, 0, 0, 0, std::string(30, 'x')).size(), 55u);
    EXPECT_EQ(outbound::Advice(kMe, 0, "", "").size(), 530u);
    EXPECT_EQ(outbound::AdminKick(0, 1, std::string(300, 'x')).size(), 214u); // reason cut to 200
}

TEST(OutboundPackets, SeatDataFillsTheWholeBlock) {
    // The header is type 4, then 2, the id, the 32-bit 1 and the data length 2, 18 bytes in all,
    // so the two data bytes end at 20. The packet still has 65537 bytes whatever the data.
    Bytes p = outbound::SeatData(kMe, 1, Bytes{5, 6});
    ASSERT_EQ(p.size(), 65537u);
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 20), Concat({{4, 2}, I64(kMe), I32(1), I32(2), {5, 6}}));
}

TEST(InboundPackets, DecodesEachKind) {
    auto u = packets::User(5, "five", 1, true);
    // A list holding the same record twice decodes to two entries, so the decoder drops no
    // duplicates.
    auto list = DecodePacket(packets::UserList({u, u}));
    ASSERT_TRUE(list);
    ASSERT_EQ(std::get<inbound::UserList>(*list).Users.size(), 2u);
    EXPECT_EQ(+std::get<inbound::UserList>(*list).Users[1].UserID, 5);

    auto mood = DecodePacket(packets::Mood(3, 0, 3, 7, "happy"));
    ASSERT_TRUE(mood);
    EXPECT_EQ(std::get<inbound::Mood>(*mood).Value, "happy");
    EXPECT_EQ(std::get<inbound::Mood>(*mood).Kind, 7);

    auto kick = DecodePacket(packets::AdminKick(1, 2, 3, "rude"));
    ASSERT_TRUE(kick);
    EXPECT_EQ(std::get<inbound::AdminKick>(*kick).Reason, "rude");

    auto seat = DecodePacket(packets::SeatEvent(2, 9, 4, Bytes{1, 2, 3}));
    ASSERT_TRUE(seat);
    EXPECT_EQ(std::get<inbound::SeatEvent>(*seat).Data.size(), 3u);
}

TEST(InboundPackets, ShortOrMalformedPacketsDecodeToNothing) {
    // Removes the last drop bytes, leaving a packet one byte short of its layout.
    auto cut = [](Bytes b, std::size_t drop) {
        b.resize(b.size() - drop);
        return b;
    };
    Bytes seatData = packets::SeatEvent(2, 9, 4, Bytes{1, 2, 3});
    Bytes badSeatLen = seatData;
    badSeatLen[14] = 200; // Len beyond the bytes present
    // Every case must decode to nothing. The list covers an empty packet, an unknown type or
    // sub-code, a header or body one byte short, a length past the end, and a type 9 list whose
    // four-byte count is cut to two bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes{}},
        {"unknown type 5", Bytes{5, 1, 2, 3}},
        {"type 3 header cut", Bytes{3, 1, 2, 3}},
        {"unknown sub-code 22", packets::TableMessage(1, 22)},
        {"text without text", packets::TableMessage(1, 67)},
        {"user ready cut", cut(packets::UserReady(1, 2), 1)},
        {"expel cut", cut(packets::Expel(1, 2, 3, 1, "r"), 1)},
        {"safe box reply of 10 bytes", packets::TableMessage(1, 21, Bytes(10, 0))},
        {"admin text cut", cut(packets::AdminText(1, 2, 0, "x"), 1)},
        {"mood cut", cut(packets::Mood(1, 0, 1, 0, "x"), 1)},
        {"user enter cut", cut(packets::UserEnter(packets::User(1, "a")), 1)},
        {"user leave cut", cut(packets::UserLeave(1), 1)},
        {"user seat cut", cut(packets::UserSeat(1, 0, 1), 1)},
        {"right cut", cut(packets::UserRight(1, 1), 1)},
        {"status cut", cut(packets::UserStatus(1, 1), 1)},
        {"kick cut", cut(packets::AdminKick(0, 1, 2, "r"), 1)},
        {"seat data length beyond packet", badSeatLen},
        {"challenge cut", cut(packets::Challenge(52), 1)},
        {"list without count", Bytes{9, 1, 0}},
    };
    // DecodePacket's result tests false when nothing was decoded.
    for (auto& [name, bytes] : cases) EXPECT_FALSE(DecodePacket(bytes)) << name;
}

TEST(InboundPackets, ListCountsAreCutToTheEntriesPresentAnd200) {
    auto u = packets::User(5, "five");
    // The second argument overrides the count field; a count of 1,000,000 with two records present
    // yields two.
    auto fewer = DecodePacket(packets::UserList({u, u}, 1000000));
    ASSERT_TRUE(fewer);
    EXPECT_EQ(std::get<inbound::UserList>(*fewer).Users.size(), 2u);

    std::vector<STRU_PLUGIN_USERINFO> many(210, u);
    // 210 records are cut to 200, and a negative count yields an empty list rather than a failure.
    EXPECT_EQ(std::get<inbound::UserList>(*DecodePacket(packets::UserList(many))).Users.size(), 200u);
    EXPECT_EQ(std::get<inbound::UserList>(*DecodePacket(packets::UserList({u}, -5))).Users.size(), 0u);

    Bytes partial = packets::GameResult(1, {TScoreResult{1, 2, 3, 4, 5}, TScoreResult{}});
    // Removing the last byte leaves the second result entry one byte short; only the whole first
    // entry is kept.
    partial.pop_back(); // second entry incomplete
    auto result = DecodePacket(partial);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<inbound::GameResult>(*result).Entries.size(), 1u);
}

TEST(InboundPackets, TextFieldsStayInsideTheirAreas) {
    Bytes expel = packets::Expel(1, 2, 3, 1, "reason");
    // Offset 27 is the reason's length byte: 10 bytes of type, id and sub-code, then two 8-byte
    // ids and one byte. A length of 250 is held to the 40-byte area.
    expel[10 + 17] = 250; // ShortString[40] length byte beyond the field
    EXPECT_EQ(std::get<inbound::Expel>(*DecodePacket(expel)).Reason.size(), 40u);

    Bytes kick = packets::AdminKick(1, 2, 3, "why");
    // Even with that length, the decoded reason stops at 200 bytes.
    kick[18] = 0xFF, kick[19] = 0xFF, kick[20] = 0, kick[21] = 0; // ReasonLen 65535
    EXPECT_EQ(std::get<inbound::AdminKick>(*DecodePacket(kick)).Reason.size(), 200u);

    // Table text is cut to 200 characters and ends at the first zero byte, so "ab\0cd" reads as
    // "ab".
    auto longText = DecodePacket(packets::TableTextPacket(4, std::string(300, 'x')));
    EXPECT_EQ(std::get<inbound::TableText>(*longText).Text.size(), 200u);
    auto stopped = DecodePacket(packets::TableTextPacket(4, std::string("ab\0cd", 5)));
    EXPECT_EQ(std::get<inbound::TableText>(*stopped).Text, "ab");
}

// The earlier edition's 100-byte record, written field by field at its offsets.
Bytes Record100(std::int64_t id, const std::string& nick, std::uint16_t face, std::int64_t score, std::uint8_t seat,
                std::uint8_t seated, std::int64_t money2, std::int64_t money) {
    // The fields add up to 100 bytes: 8+20+2+4+8+1+1+4×4+8+24+8. The 333 is a value the checks
    // below do not compare, and 11 to 14 are wins, losses, draws and escapes.
    ByteWriter w;
    w.i64(id).chars(nick, 20).u16(face).i32(333).i64(score).u8(seat).u8(seated);
    w.i32(11).i32(12).i32(13).i32(14).i64(money2).raw(Zeros(24)).i64(money);
    Bytes b = w.take();
    EXPECT_EQ(100u, b.size());
    return b;
}

TEST(InboundPackets, HundredByteUserRecordsInListsAndEntries) {
    const Bytes a = Record100(0x0A0B0C0D0E0F1011, "first", 7, -5, 1, 1, 900, 0x7000000000000001);
    // b has a 19-character nickname, one short of the 20-byte field, and the largest 16-bit face
    // number.
    const Bytes b = Record100(42, "nineteen-characters", 65535, 8, 0, 0, 0, 3);
    struct Case {
        const char* what;
        Bytes packet;
        std::vector<Bytes> records;
    };
    // The middle case claims five records but holds one whole record and 99 bytes, so one entry
    // results.
    const Case cases[] = {
        {"list of two", Concat({{9}, I32(2), a, b}), {a, b}},
        {"list cut to the whole records", Concat({{9}, I32(5), a, Bytes(b.begin(), b.begin() + 99)}), {a}},
        {"enter", Concat({{10}, b}), {b}},
    };
    for (const Case& c : cases) {
        // UserRecordSize::Earlier selects the 100-byte record layout.
        auto decoded = DecodePacket(c.packet, UserRecordSize::Earlier);
        ASSERT_TRUE(decoded) << c.what;
        std::vector<STRU_PLUGIN_USERINFO> users;
        if (auto* list = std::get_if<inbound::UserList>(&*decoded)) users = list->Users;
        if (auto* enter = std::get_if<inbound::UserEnter>(&*decoded)) users = {enter->User};
        ASSERT_EQ(c.records.size(), users.size()) << c.what;
        for (std::size_t i = 0; i < users.size(); ++i) {
            // Each record is read back in the order Record100 wrote it and compared with the
            // decoded user.
            ByteReader r(c.records[i]);
            const STRU_PLUGIN_USERINFO& u = users[i];
            EXPECT_EQ(r.i64(), +u.UserID) << c.what;
            const std::string nick = r.chars(20);
            EXPECT_EQ(nick, FieldText(u.NickName)) << c.what;
            EXPECT_EQ(r.u16(), +u.FaceNo) << c.what;
            r.i32(); // network interval
            EXPECT_EQ(r.i64(), +u.Score) << c.what;
            EXPECT_EQ(r.u8(), +u.Seat) << c.what;
            EXPECT_EQ(r.u8(), +u.Seated) << c.what;
            EXPECT_EQ(r.i32(), +u.Wins) << c.what;
            EXPECT_EQ(r.i32(), +u.Losses) << c.what;
            EXPECT_EQ(r.i32(), +u.Draws) << c.what;
            EXPECT_EQ(r.i32(), +u.Escapes) << c.what;
            EXPECT_EQ(r.i64(), +u.Money2) << c.what;
            // The 24 bytes between Money2 and Money are skipped.
            r.bytes(24);
            EXPECT_EQ(r.i64(), +u.Money) << c.what;
        }
    }
    // A record short of 100 bytes is no entry; the current size still reads 198.
    EXPECT_FALSE(DecodePacket(Concat({{10}, Bytes(a.begin(), a.end() - 1)}), UserRecordSize::Earlier));
    // Under the current 198-byte record, a 100-byte body is too short and decodes to nothing.
    EXPECT_FALSE(DecodePacket(Concat({{10}, a}), UserRecordSize::Current));
}
