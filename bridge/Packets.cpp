/*
 * Turns raw host packets into typed messages and builds outgoing packets with ByteReader and
 * ByteWriter. DecodePacket switches on the first byte. Type 3 is a table message with a sender ID
 * and a sub-code, decoded by DecodeTableMessage; other types have their own layouts. Each decoder
 * reads fields in order and gives nothing when the reader reports a failed read, so a short packet
 * yields no message rather than a partial one. The outbound builders write fields in the same
 * order a reader expects.
 */
#include "bridge/Packets.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace penta {

namespace {

// Copies the bytes as they are, NULs included.
std::string Chars(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

template <typename Record>
std::vector<Record> RecordList(ByteReader& r, std::int32_t count, int max) {
    // Decodes min(count, max, whole records left): with count 500, max 200 and 30 records' worth
    // of bytes, 30. A zero or negative count gives none. Records are copied bytewise, so Record
    // must be trivially copyable, and only the copied bytes are consumed.
    std::size_t fit = r.remaining() / sizeof(Record);
    std::size_t n = count <= 0 ? 0 : std::min<std::size_t>({std::size_t(count), std::size_t(max), fit});
    std::vector<Record> list(n);
    if (n) std::memcpy(list.data(), r.bytes(n * sizeof(Record)).data(), n * sizeof(Record));
    return list;
}

// count user records of the given wire size, cut like RecordList.
std::vector<STRU_PLUGIN_USERINFO> UserRecords(ByteReader& r, std::int32_t count, UserRecordSize size) {
    // Earlier-size records are read as 100-byte records and widened one by one.
    if (size == UserRecordSize::Current) return RecordList<STRU_PLUGIN_USERINFO>(r, count, kMaxUserListCount);
    std::vector<STRU_PLUGIN_USERINFO> list;
    for (const auto& rec : RecordList<STRU_PLUGIN_USERINFO100>(r, count, kMaxUserListCount))
        list.push_back(UserInfoFromRecord100(rec));
    return list;
}

template <typename T>
std::optional<InboundPacket> Valid(const ByteReader& r, T&& value) {
    // Checked once after all reads, so it does not matter which field ran out.
    if (!r.ok()) return std::nullopt;
    return InboundPacket(std::forward<T>(value));
}

std::optional<InboundPacket> DecodeTableMessage(ByteReader& r) {
    // Sender and sub-code are read from r, and the rest goes to a separate reader p, so each
    // sub-code's fields are checked on p.
    std::int64_t from = r.i64();
    std::uint8_t sub = r.u8();
    if (!r.ok()) return std::nullopt;
    std::span<const std::uint8_t> payload = r.rest();
    ByteReader p(payload);
    switch (sub) {
    // These spans point into the packet and must not outlive its buffer.
    case tmRemoteUserData: return inbound::UserData{from, payload};
    case tmServerData: return inbound::ServerData{from, payload};
    case tmUserReady: {
        // Braced initializers run left to right, so the reads fill fields in wire order; every
        // decoder here relies on this.
        inbound::UserReady m{from, p.i64(), p.u8()};
        return Valid(p, m);
    }
    case tmExpelEvent: {
        inbound::Expel m{from, p.i64(), p.i64(), p.u8(), {}};
        m.Reason = p.shortString(40);
        return Valid(p, std::move(m));
    }
    case tmSafeBoxReply:
        // Only the reply's length is checked here.
        if (payload.size() < 11) return std::nullopt;
        return inbound::SafeBox{from, payload};
    case tmLookPermission: {
        inbound::LookPermission m{from, p.i64(), p.u8()};
        return Valid(p, m);
    }
    case tmGameStart: return inbound::GameStart{from};
    case tmGameOver: return inbound::GameOver{from};
    case tmSystemText:
    case tmShout:
    case tmChat:
    case tmKindText:
    case tmAdminList:
    case tmMuteList:
    case tmExtraList:
        // The whole payload becomes the text, without searching for a terminator.
        if (payload.empty()) return std::nullopt;
        return inbound::Text{from, sub, Chars(payload)};
    case tmAdminText: {
        inbound::AdminText m{from, p.i64(), p.u8(), {}};
        m.Value = p.shortString(255);
        return Valid(p, std::move(m));
    }
    case tmMood: {
        inbound::Mood m{from, p.i64(), p.i64(), p.i64(), {}};
        m.Value = p.shortString(20);
        return Valid(p, std::move(m));
    }
    default: return std::nullopt;
    }
}

} // namespace

// Fields the 100-byte record lacks stay zero from value-initialization; UserName is filled from
// the nickname.
STRU_PLUGIN_USERINFO UserInfoFromRecord100(const STRU_PLUGIN_USERINFO100& rec) {
    STRU_PLUGIN_USERINFO u{};
    u.UserID = rec.UserID;
    std::memcpy(u.NickName, rec.NickName, sizeof u.NickName);
    std::memcpy(u.UserName, rec.NickName, sizeof u.UserName);
    u.FaceNo = rec.FaceNo;
    u.NetInterval = rec.NetInterval;
    u.Score = rec.Score;
    u.Seat = rec.Seat;
    u.Seated = rec.Seated;
    u.Wins = rec.Wins;
    u.Losses = rec.Losses;
    u.Draws = rec.Draws;
    u.Escapes = rec.Escapes;
    u.Money2 = rec.Money2;
    u.Money = rec.Money;
    return u;
}

STRU_PLUGIN_USERINFO100 Record100FromUserInfo(const STRU_PLUGIN_USERINFO& u) {
    STRU_PLUGIN_USERINFO100 r{};
    r.UserID = u.UserID;
    std::memcpy(r.NickName, u.NickName, sizeof r.NickName);
    // FaceNo is narrowed to 16 bits, so a value above 65535 wraps; UserName and the fields the
    // small record lacks are not carried.
    r.FaceNo = static_cast<std::uint16_t>(u.FaceNo);
    r.NetInterval = u.NetInterval;
    r.Score = u.Score;
    r.Seat = u.Seat;
    r.Seated = u.Seated;
    r.Wins = u.Wins;
    r.Losses = u.Losses;
    r.Draws = u.Draws;
    r.Escapes = u.Escapes;
    r.Money2 = u.Money2;
    r.Money = u.Money;
    return r;
}

namespace {

std::optional<InboundPacket> DecodeSeatEvent(ByteReader& r) {
    // Only kind 2 carries a length and data after the user ID and value.
    inbound::SeatEvent m{r.u8(), r.i64(), r.i32(), {}};
    if (m.Kind == 2) {
        std::int32_t len = r.i32();
        // A negative length is rejected before it is cast to a size.
        if (len < 0) return std::nullopt;
        m.Data = r.bytes(std::size_t(len));
    }
    return Valid(r, m);
}

std::optional<InboundPacket> DecodeAdminKick(ByteReader& r) {
    inbound::AdminKick m{r.u8(), r.i64(), r.i64(), {}};
    // The length is cut to 0..200 before use: 500 gives 200, and -1 gives an empty reason.
    std::int32_t len = std::clamp<std::int32_t>(r.i32(), 0, 200);
    // A fixed 200-byte reason area follows whatever the length, so a packet shorter than the full
    // layout is rejected.
    auto area = r.bytes(200);
    if (!r.ok()) return std::nullopt;
    m.Reason = Chars(area.first(std::size_t(len)));
    return m;
}

std::optional<InboundPacket> DecodeTableText(ByteReader& r) {
    // The text is the rest of the packet, cut to 200 bytes and then at the first NUL: "hi\0xx"
    // gives "hi".
    inbound::TableText m{r.i64(), {}};
    if (!r.ok()) return std::nullopt;
    auto text = r.rest();
    text = text.first(std::min<std::size_t>(text.size(), 200));
    m.Text = r.ok() ? std::string(reinterpret_cast<const char*>(text.data()),
                                  strnlen(reinterpret_cast<const char*>(text.data()), text.size()))
                    : std::string();
    return m;
}

} // namespace

// recordSize decides both how many bytes each user takes in types 9 and 10 and which layout they
// are read as.
std::optional<InboundPacket> DecodePacket(std::span<const std::uint8_t> packet, UserRecordSize recordSize) {
    ByteReader r(packet);
    std::uint8_t type = r.u8();
    if (!r.ok()) return std::nullopt;
    switch (type) {
    case ptTableMessage: return DecodeTableMessage(r);
    case ptSeatEvent: return DecodeSeatEvent(r);
    case ptUserRight: {
        inbound::UserRight m{r.i64(), r.u8()};
        return Valid(r, m);
    }
    case ptUserList: {
        std::int32_t count = r.i32();
        if (!r.ok()) return std::nullopt;
        return inbound::UserList{UserRecords(r, count, recordSize)};
    }
    case ptUserEnter: {
        // The enum's value is the byte count: 198 or 100.
        auto bytes = r.bytes(std::size_t(recordSize));
        if (!r.ok()) return std::nullopt;
        if (recordSize == UserRecordSize::Earlier)
            return inbound::UserEnter{UserInfoFromRecord100(RecordFromBytes<STRU_PLUGIN_USERINFO100>(bytes))};
        return inbound::UserEnter{RecordFromBytes<STRU_PLUGIN_USERINFO>(bytes)};
    }
    case ptUserLeave: {
        inbound::UserLeave m{r.i64()};
        return Valid(r, m);
    }
    case ptUserSeat: {
        inbound::UserSeat m{r.i64(), r.u8(), r.u8(), r.u8()};
        return Valid(r, m);
    }
    case ptGameResult: {
        std::uint8_t kind = r.u8();
        std::int32_t count = r.i32();
        if (!r.ok()) return std::nullopt;
        return inbound::GameResult{kind, RecordList<TScoreResult>(r, count, kMaxScoreResults)};
    }
    case ptAdminKick: return DecodeAdminKick(r);
    case ptUserStatus: {
        inbound::UserStatus m{r.i64(), r.i32()};
        return Valid(r, m);
    }
    case ptTableText: return DecodeTableText(r);
    case ptCheckChallenge:
    case ptAskChallenge: {
        // Both challenge types share one layout of kChallengeSize bytes; Check tells which one
        // arrived.
        inbound::Challenge m{type == ptCheckChallenge, {}};
        auto bytes = r.bytes(kChallengeSize);
        if (!r.ok()) return std::nullopt;
        std::copy(bytes.begin(), bytes.end(), m.Bytes.begin());
        return m;
    }
    default: return std::nullopt;
    }
}

namespace outbound {

// Every table message starts with the type byte, an ID and a sub-code; the payload follows with no
// length field, so its end is the packet's end.
Bytes TableMessage(std::int64_t id, std::uint8_t subCode, std::span<const std::uint8_t> payload) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(id).u8(subCode).raw(payload);
    return w.take();
}

Bytes TableText(std::int64_t me, std::uint8_t subCode, std::string_view text) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(me).u8(subCode).raw(text);
    return w.take();
}

Bytes Expel(std::int64_t me, std::int64_t targetID, std::uint8_t kind, std::string_view reason) {
    ByteWriter w;
    // me is written twice: once as the table message's sender and once as the requester ahead of
    // the target.
    w.u8(ptTableMessage).i64(me).u8(tmExpel).i64(me).i64(targetID).u8(kind).shortString(reason, 40);
    return w.take();
}

Bytes UserIDMessage(std::int64_t me, std::uint8_t subCode, std::int64_t userID) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(me).u8(subCode).i64(userID);
    return w.take();
}

Bytes LookPermission(std::int64_t me, std::int64_t userID, std::uint8_t allow) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(me).u8(tmLookPermission).i64(userID).u8(allow);
    return w.take();
}

Bytes AdminText(std::int64_t me, std::string_view text) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(me).u8(tmAdminTextOut).i64(me).shortString(text, 255);
    return w.take();
}

Bytes Mood(std::int64_t me, std::int64_t addresseeID, std::int64_t senderID, std::int64_t kind, std::string_view text) {
    ByteWriter w;
    // Field order is addressee, sender, kind, then the text bounded to 20, as the inbound Mood is
    // read.
    w.u8(ptTableMessage).i64(me).u8(tmMood).i64(addresseeID).i64(senderID).i64(kind).shortString(text, 20);
    return w.take();
}

Bytes Advice(std::int64_t me, std::int64_t userID, std::string_view text, std::string_view sysInfo) {
    ByteWriter w;
    w.u8(ptTableMessage).i64(me).u8(tmAdvice).i64(userID).shortString(text, 255).shortString(sysInfo, 255);
    return w.take();
}

Bytes SeatData(std::int64_t me, std::int32_t seat, std::span<const std::uint8_t> data) {
    // The packet is padded with zeros to a fixed kOutgoingBlockSize block, whatever the data's
    // length.
    Bytes block(kOutgoingBlockSize, 0);
    ByteWriter w;
    w.u8(ptSeatEvent).u8(2).i64(me).i32(seat).i32(std::int32_t(data.size())).raw(data);
    std::copy(w.bytes().begin(), w.bytes().end(), block.begin());
    return block;
}

Bytes PlainID(std::uint8_t type, std::int64_t me) {
    ByteWriter w;
    w.u8(type).i64(me);
    return w.take();
}

// Three raw bytes, type, seat and seated, with no user ID.
Bytes ChangeSeat(std::uint8_t seat, std::uint8_t seated) { return Bytes{ptChangeSeat, seat, seated}; }

Bytes AdminKick(std::uint8_t kind, std::int64_t targetID, std::string_view reason) {
    // The reason is cut to 200 bytes and sent after its length, not in the fixed 200-byte area the
    // inbound kick carries.
    reason = reason.substr(0, std::min<std::size_t>(reason.size(), 200));
    ByteWriter w;
    w.u8(ptAdminKickRequest).u8(kind).i64(targetID).i32(std::int32_t(reason.size())).raw(reason);
    return w.take();
}

Bytes ChallengeAnswer(std::span<const std::uint8_t> answer) {
    ByteWriter w;
    // The answer follows the type byte with no length field.
    w.u8(ptChallengeAnswer).raw(answer);
    return w.take();
}

} // namespace outbound

} // namespace penta
