#pragma once
// The tests' one encoder of the host packets and game records, as the table server
// sends them and as a plug-in sends them: hub tests, game-client tests, the Wine tests
// of the real DLL, fuzz seeds and benchmarks all build their bytes here.

#include "bridge/Packets.h"
#include "contracts/PluginRecords.h"
#include "common/ByteReader.h"
#include "common/Edition.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packets {

using Bytes = std::vector<std::uint8_t>;

inline STRU_PLUGIN_USERINFO User(std::int64_t id, const std::string& nick, std::uint8_t seat = 0, bool seated = false) {
    STRU_PLUGIN_USERINFO u{};
    u.UserID = id;
    u.Seat = seat;
    u.Seated = seated ? 1 : 0;
    std::memcpy(u.NickName, nick.data(), std::min<std::size_t>(nick.size(), sizeof u.NickName));
    std::string account = "acc" + std::to_string(id);
    std::memcpy(u.UserName, account.data(), std::min<std::size_t>(account.size(), sizeof u.UserName));
    u.FaceNo = 7;
    return u;
}

inline Bytes Raw(const void* p, std::size_t n) {
    auto b = static_cast<const std::uint8_t*>(p);
    return Bytes(b, b + n);
}

inline Bytes TableMessage(std::int64_t from, std::uint8_t sub, const Bytes& payload = {}) {
    penta::ByteWriter w;
    w.u8(3).i64(from).u8(sub).raw(payload);
    return w.take();
}

inline Bytes TableText(std::int64_t from, std::uint8_t sub, const std::string& text) {
    return TableMessage(from, sub, Bytes(text.begin(), text.end()));
}

// A user record as packets 9 and 10 of this build's edition carry it.
inline Bytes WireUser(const STRU_PLUGIN_USERINFO& u) {
    if constexpr (penta::edition::kEarlier) {
        const STRU_PLUGIN_USERINFO100 r = penta::Record100FromUserInfo(u);
        return Raw(&r, sizeof r);
    } else {
        return Raw(&u, sizeof u);
    }
}

inline Bytes UserList(const std::vector<STRU_PLUGIN_USERINFO>& users, std::optional<std::int32_t> count = {}) {
    penta::ByteWriter w;
    w.u8(9).i32(count.value_or(std::int32_t(users.size())));
    for (auto& u : users) w.raw(WireUser(u));
    return w.take();
}

inline Bytes UserEnter(const STRU_PLUGIN_USERINFO& u) {
    Bytes b{10};
    auto r = WireUser(u);
    b.insert(b.end(), r.begin(), r.end());
    return b;
}

inline Bytes UserLeave(std::int64_t id) {
    penta::ByteWriter w;
    w.u8(12).i64(id);
    return w.take();
}

// The plug-in's own leave notice (packet 11).
inline Bytes LeaveNotice(std::int64_t id) {
    penta::ByteWriter w;
    w.u8(11).i64(id);
    return w.take();
}

inline Bytes UserSeat(std::int64_t id, std::uint8_t seat, std::uint8_t seated, std::uint8_t changed = 1) {
    penta::ByteWriter w;
    w.u8(14).i64(id).u8(seat).u8(seated).u8(changed);
    return w.take();
}

inline Bytes UserRight(std::int64_t id, std::uint8_t right) {
    penta::ByteWriter w;
    w.u8(8).i64(id).u8(right);
    return w.take();
}

inline Bytes UserStatus(std::int64_t id, std::int32_t status) {
    penta::ByteWriter w;
    w.u8(30).i64(id).i32(status);
    return w.take();
}

inline Bytes GameResult(std::uint8_t kind, const std::vector<TScoreResult>& entries,
                        std::optional<std::int32_t> count = {}) {
    penta::ByteWriter w;
    w.u8(16).u8(kind).i32(count.value_or(std::int32_t(entries.size())));
    for (auto& e : entries) w.raw(Raw(&e, sizeof e));
    return w.take();
}

inline Bytes AdminKick(std::uint8_t kind, std::int64_t admin, std::int64_t target, const std::string& reason) {
    penta::ByteWriter w;
    w.u8(19).u8(kind).i64(admin).i64(target).i32(std::int32_t(reason.size())).chars(reason, 200);
    return w.take();
}

inline Bytes Expel(std::int64_t from, std::int64_t requester, std::int64_t target, std::uint8_t kind,
                   const std::string& reason) {
    penta::ByteWriter w;
    w.i64(requester).i64(target).u8(kind).shortString(reason, 40);
    return TableMessage(from, 20, w.take());
}

inline Bytes SeatEvent(std::uint8_t kind, std::int64_t id, std::int32_t value, const Bytes& data = {}) {
    penta::ByteWriter w;
    w.u8(4).u8(kind).i64(id).i32(value);
    if (kind == 2) w.i32(std::int32_t(data.size())).raw(data);
    return w.take();
}

inline Bytes Mood(std::int64_t from, std::int64_t addressee, std::int64_t sender, std::int64_t kind,
                  const std::string& text) {
    penta::ByteWriter w;
    w.i64(addressee).i64(sender).i64(kind).shortString(text, 20);
    return TableMessage(from, 112, w.take());
}

inline Bytes AdminText(std::int64_t from, std::int64_t a, std::uint8_t kind, const std::string& text) {
    penta::ByteWriter w;
    w.i64(a).u8(kind).shortString(text, 255);
    return TableMessage(from, 82, w.take());
}

inline Bytes UserReady(std::int64_t from, std::int64_t id, std::uint8_t ready = 1) {
    penta::ByteWriter w;
    w.i64(id).u8(ready);
    return TableMessage(from, 19, w.take());
}

inline Bytes LookPermission(std::int64_t from, std::int64_t id, std::uint8_t value) {
    penta::ByteWriter w;
    w.i64(id).u8(value);
    return TableMessage(from, 33, w.take());
}

inline Bytes TableTextPacket(std::int64_t from, const std::string& text) {
    penta::ByteWriter w;
    w.u8(31).i64(from).raw(text);
    return w.take();
}

inline Bytes Challenge(std::uint8_t type) {
    Bytes b{type};
    for (int i = 0; i < 16; ++i) b.push_back(std::uint8_t('a' + i));
    return b;
}

// Table parameters of a room that hides (or shows) its users' data and names its
// amounts: "游戏豆" for the money, "Kelvar币" for the second money, "积分" for the score.
inline TTableParams NamedRoomParams(bool hideInfo) {
    TTableParams params{};
    params.HideInfo = hideInfo ? 1 : 0;
    auto name = [](std::uint8_t* field, const std::string& text) { // a length byte, then the text
        field[0] = static_cast<std::uint8_t>(text.size());
        std::memcpy(field + 1, text.data(), text.size());
    };
    name(params.MoneyName, "游戏豆");
    name(params.Money2Name, "Kelvar币");
    name(params.ScoreName, "积分");
    return params;
}

// A table-parameter game record (type 255) with the given counters and roster.
inline Bytes TableParamsRecord(const TTableParams& params, const std::vector<TRosterEntry>& roster,
                               std::optional<std::int32_t> count = {}) {
    penta::ByteWriter w;
    w.u8(255).u8(0).i32(1).i32(0).i32(1).i32(0).u8(0).raw(Raw(&params, sizeof params));
    w.i32(count.value_or(std::int32_t(roster.size())));
    for (auto& e : roster) w.raw(Raw(&e, sizeof e));
    return w.take();
}

inline TRosterEntry Roster(std::int64_t id, const std::string& name, int played = 0, bool out = false) {
    TRosterEntry e{};
    e.UserID = id;
    std::memcpy(e.Name, name.data(), std::min<std::size_t>(name.size(), sizeof e.Name));
    e.GamesPlayed = played;
    e.Out = out ? 1 : 0;
    return e;
}

inline Bytes UserRecord(std::int64_t id, const std::string& nick, std::uint8_t seat = 0, bool seated = false) {
    const STRU_PLUGIN_USERINFO u = User(id, nick, seat, seated);
    return Raw(&u, sizeof u);
}

// ---- Game records (inside packet 3, sub-code 1 outbound and 17 inbound) ----

struct RecordCell {
    std::int32_t X;
    std::int32_t Y;
};

// A stone: type 2 as a client sends it, 3 as the server relays it.
inline Bytes StoneRecord(std::uint8_t type, std::int32_t seat, std::int32_t number, RecordCell cell,
                         std::uint8_t color) {
    penta::ByteWriter w;
    w.u8(type).i32(seat).i32(number).i32(cell.X).i32(cell.Y).u8(color).u8(1);
    return w.take();
}

// A record about a seat (requests, answers, swap, result): type, three zero bytes, the
// seat, then the type's own bytes.
inline Bytes SeatRecord(std::uint8_t type, std::int32_t seat, const Bytes& tail = {}) {
    penta::ByteWriter w;
    w.u8(type).u8(0).u8(0).u8(0).i32(seat).raw(tail);
    return w.take();
}

inline Bytes ResultRecord(std::int32_t seat, std::uint8_t resultType, std::uint8_t winKind,
                          std::uint8_t forbiddenKind) {
    return SeatRecord(7, seat, {resultType, winKind, forbiddenKind});
}

// The table-state text of sub-code 18: 32 hexadecimal fields, then the moves as pairs of
// hexadecimal digits. Fields left unset are 0.
class TableStateText {
public:
    TableStateText& Set(int field, std::uint32_t value) {
        fields_[field] = value;
        return *this;
    }
    TableStateText& Moves(const std::vector<RecordCell>& moves) {
        static const char digits[] = "0123456789abcdef";
        moves_.clear();
        for (RecordCell c : moves) {
            moves_ += digits[c.X & 15];
            moves_ += digits[c.Y & 15];
        }
        return *this;
    }
    std::string Text() const {
        std::string text;
        for (int i = 0; i < 32; ++i) {
            const auto it = fields_.find(i);
            char field[16];
            std::snprintf(field, sizeof field, "%x,", it == fields_.end() ? 0u : static_cast<unsigned>(it->second));
            text += field;
        }
        return text + moves_;
    }
    Bytes Packet() const {
        const std::string text = Text();
        return Bytes(text.begin(), text.end());
    }

private:
    std::map<int, std::uint32_t> fields_;
    std::string moves_;
};

} // namespace packets
