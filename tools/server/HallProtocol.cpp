/*
 * Builds the byte packets and records the table server sends to plug-ins, each as one ByteWriter
 * chain whose written bytes are returned. Host packets start with a PacketType byte, while game
 * records start with a RecordType byte and travel as the payload of a table message: type 3, an
 * 8-byte sender ID, a sub-code, then the payload. userRecord is the shared block inside the user
 * list and user-enter packets. tableStateText turns a TableSnapshot into comma-separated hex
 * fields followed by the moves. The client helpers build the packets a plug-in sends, most of them
 * by going through tableMessage.
 */
#include "tools/server/HallProtocol.h"

#include "common/ByteReader.h"

#include <cstdio>

namespace penta::hall {

// Taking each chars(s, n) as n bytes, the parts add up to the 198-byte record: 50 bytes for seat,
// flag, ID and the two names, 49 up to the padding after faceNo, 32 for money and score, 20 for
// the five counts and 47 for the tail that ends with status.
Bytes userRecord(const HallUser& u) {
    ByteWriter w;
    w.u8(u.seat).u8(u.seated ? 1 : 0).i64(u.id).chars(u.userName, 20).chars(u.nickName, 20);
    w.chars("", 29).i32(u.iconIndex).i32(u.faceNo).chars("", 12);
    w.i64(u.money).i64(0).chars("", 8).i64(u.score);
    w.i32(u.wins).i32(u.losses).i32(u.draws).i32(u.escapes).i32(u.drops);
    w.u8(0).chars("", 42).i32(u.status);
    return w.take();
}

// The count is followed by the records back to back, so a list of two users is 1 + 4 + 2 × 198 =
// 401 bytes.
Bytes userListPacket(std::span<const HallUser> users) {
    ByteWriter w;
    w.u8(kUserList).i32(static_cast<std::int32_t>(users.size()));
    for (const HallUser& u : users) w.raw(userRecord(u));
    return w.take();
}

Bytes userEnterPacket(const HallUser& user) {
    ByteWriter w;
    w.u8(kUserEnter).raw(userRecord(user));
    return w.take();
}

Bytes userLeavePacket(UserId id) { return ByteWriter().u8(kUserLeave).i64(id).take(); }

// Writes the ID, then the seat, then the seated flag, then a constant 1, whatever the arguments
// are.
Bytes userSeatPacket(UserId id, std::uint8_t seat, bool seated) {
    return ByteWriter().u8(kUserSeat).i64(id).u8(seat).u8(seated ? 1 : 0).u8(1).take();
}

Bytes userRightPacket(UserId id, std::uint8_t right) { return ByteWriter().u8(kUserRight).i64(id).u8(right).take(); }

Bytes userStatusPacket(UserId id, std::int32_t status) {
    return ByteWriter().u8(kUserStatus).i64(id).i32(status).take();
}

// Each entry is five Int64 values, 40 bytes, in the order ID, score change, score, money change,
// money.
Bytes scoresPacket(std::uint8_t kind, std::span<const ScoreEntry> entries) {
    ByteWriter w;
    w.u8(kGameScores).u8(kind).i32(static_cast<std::int32_t>(entries.size()));
    for (const ScoreEntry& e : entries) w.i64(e.id).i64(e.scoreChange).i64(e.score).i64(e.moneyChange).i64(e.money);
    return w.take();
}

// The span's fixed extent means the challenge is always 16 bytes, which makes a 17-byte packet.
Bytes challengePacket(std::span<const std::uint8_t, 16> challenge) {
    return ByteWriter().u8(kChallenge).raw(challenge).take();
}

// Byte 0 is the type, bytes 1 to 8 hold the sender ID and byte 9 holds the sub-code. isChatter and
// every reader of sub-codes depend on this offset.
Bytes tableMessage(UserId from, std::uint8_t subCode, std::span<const std::uint8_t> payload) {
    return ByteWriter().u8(kTableMessage).i64(from).u8(subCode).raw(payload).take();
}

Bytes userReadyPayload(UserId id) { return ByteWriter().i64(id).u8(1).take(); }

// A packet shorter than 10 bytes has no byte 9 to hold a sub-code, so it is never counted as
// chatter.
bool isChatter(std::span<const std::uint8_t> packet) {
    if (packet.size() < 10 || packet[0] != kTableMessage) return false;
    switch (packet[9]) {
    case kSystemText:
    case kShout:
    case kChat:
    case kKindText:
    case kMood: return true;
    default: return false;
    }
}

// 19 bytes: the type, four Int32 values for seat, number, x and y, the colour, and a constant 1.
Bytes stoneRecord(int seat, int number, int x, int y, std::uint8_t color) {
    return ByteWriter().u8(kStone).i32(seat).i32(number).i32(x).i32(y).u8(color).u8(1).take();
}

// The three zero bytes after the type place the seat Int32 at offset 4, which gives an 8-byte
// record.
Bytes seatRecord(RecordType type, int seat) { return ByteWriter().u8(type).u8(0).u8(0).u8(0).i32(seat).take(); }

Bytes undoRecord(int seat, bool takeBack) {
    return ByteWriter().u8(kUndo).u8(0).u8(0).u8(0).i32(seat).u8(takeBack ? 1 : 0).take();
}

Bytes resultRecord(int seat, ResultType type, std::uint8_t winKind, std::uint8_t forbiddenKind) {
    return ByteWriter()
        .u8(kResult)
        .u8(0)
        .u8(0)
        .u8(0)
        .i32(seat)
        .u8(static_cast<std::uint8_t>(type))
        .u8(winKind)
        .u8(forbiddenKind)
        .take();
}

// Fixed table settings come first, then three short strings of fixed width, then the roster count.
// Each player then adds 8+20+4+1+4+1+1+4+4+8+8 = 63 bytes.
Bytes tableParamsRecord(std::string_view scoreName, std::span<const RosterPlayer> roster) {
    ByteWriter w;
    w.u8(kTableParams).u8(0).i32(1).i32(0).i32(1).i32(0).u8(0);
    // Table parameters: no required games, scores counted, money not counted, no penalties.
    w.i32(0).i32(1).i32(0).i32(0).i32(0).chars("", 12).i32(2).chars("", 4);
    w.u8(0).u8(0).u8(0).u8(0).u8(0);
    w.shortString("Kelvar币", 41).shortString("游戏豆", 20).shortString(scoreName, 19).u8(0);
    w.i32(static_cast<std::int32_t>(roster.size()));
    for (const RosterPlayer& p : roster) {
        // 63 bytes: ID, name, a value, out of the match, games played, then values not read.
        w.i64(p.id).chars(p.name, 20).i32(0).u8(0).i32(p.gamesPlayed).u8(0).u8(0).i32(0).i32(0).i64(0).i64(0);
    }
    return w.take();
}

// Each numeric field is uppercase hex with a trailing comma, and a bool becomes 0 or 1, so
// stepLimit 30 gives "1E,". A resultSeat of -1 is cast to unsigned and prints as "FFFFFFFF,",
// which the 12-byte buffer holds together with its comma and terminator.
std::string tableStateText(const TableSnapshot& s) {
    std::string text;
    auto field = [&text](std::uint32_t v) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%X,", static_cast<unsigned>(v));
        text += buf;
    };
    field(s.running);
    field(0);
    field(s.stateCode);
    field(s.ready[0]);
    field(s.ready[1]);
    field(0);
    field(static_cast<std::uint32_t>(s.stepLimit));
    field(s.forbiddenRule);
    field(0);
    field(s.fifthChoiceRule);
    field(s.swapRule);
    field(0);
    field(0);
    field(s.blackSeat);
    field(s.seatToMove);
    field(static_cast<std::uint32_t>(s.gameTime[0]));
    field(static_cast<std::uint32_t>(s.stepTime[0]));
    field(static_cast<std::uint32_t>(s.gameTime[1]));
    field(static_cast<std::uint32_t>(s.stepTime[1]));
    field(static_cast<std::uint32_t>(s.moves.size()));
    field(static_cast<std::uint32_t>(s.resultSeat));
    field(s.resultColor);
    field(static_cast<std::uint32_t>(s.resultType));
    field(s.winKind);
    field(s.forbiddenKind);
    field(0);
    field(s.drawAsked[0]);
    field(s.drawAsked[1]);
    field(s.undoAsked[0]);
    field(s.undoAsked[1]);
    field(0);
    text += ","; // field 31: free text, empty
    // Each coordinate from 0 to 14 becomes one character, so the move (7, 10) is written as "7a".
    static const char kDigits[] = "0123456789abcde";
    for (auto [x, y] : s.moves) {
        text += kDigits[x];
        text += kDigits[y];
    }
    return text;
}

} // namespace penta::hall

namespace penta::hall::client {

// With an empty payload, pluginReady and ready are bare 10-byte table messages.
Bytes pluginReady(UserId me) { return tableMessage(me, kPluginReady); }
Bytes ready(UserId me) { return tableMessage(me, kReady); }
Bytes chat(UserId me, std::string_view text) {
    // The text bytes go out as they are, with no length prefix and no terminator; the packet's end
    // marks the end of the text.
    return tableMessage(me, kChat, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
// This one is a plain host packet rather than a table message: the type byte followed by the ID.
Bytes leaveTable(UserId me) { return ByteWriter().u8(kLeaveTable).i64(me).take(); }
Bytes changeSeat(std::uint8_t seat, bool seated) {
    return ByteWriter().u8(kChangeSeat).u8(seat).u8(seated ? 1 : 0).take();
}
Bytes gameRecord(UserId me, std::span<const std::uint8_t> record) { return tableMessage(me, kSendUserData, record); }
Bytes stone(UserId me, int seat, int number, int x, int y, std::uint8_t color) {
    // Has the same layout as stoneRecord but uses record type kStonePlaced instead of kStone.
    return gameRecord(me, ByteWriter().u8(kStonePlaced).i32(seat).i32(number).i32(x).i32(y).u8(color).u8(1).take());
}
Bytes request(UserId me, RecordType type, int seat) { return gameRecord(me, seatRecord(type, seat)); }

} // namespace penta::hall::client
