// Who may say what: every row of the trust table, sent by each kind of sender. A message
// from a sender its row does not allow never reaches the game client or a panel.

#include "HubFakes.h"
#include "bridge/SpeakerTrust.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using fakes::Table;
using packets::Bytes;
using packets::User;

namespace {

// The table: I watch; 20002 holds seat 0, 20003 seat 1; 30003 watches; 50005 watches and
// is an administrator; 40004 is not at the table.
constexpr std::int64_t kMe = 1001, kHolder = 20002, kOtherSeat = 20003, kWatcher = 30003, kAdmin = 50005,
                       kStranger = 40004;
// A sender's label for failure messages and the id used as the packet's sender.
struct Sender {
    const char* name;
    std::int64_t id;
};
// The order here is the column order of every Case::accepted string.
constexpr std::array<Sender, 7> kSenders{{{"the hall", 0},
                                          {"myself", kMe},
                                          {"seat 0's holder", kHolder},
                                          {"seat 1's holder", kOtherSeat},
                                          {"a watcher", kWatcher},
                                          {"an administrator", kAdmin},
                                          {"a stranger", kStranger}}};

// One trust-table row: the sub-code, a payload and which of the seven senders it must be taken
// from.
struct Case {
    const char* what;
    std::uint8_t subCode;
    Bytes payload;
    const char* accepted; // per sender above: '+' taken, '-' dropped
    bool visible = true;  // whether taking it shows (a mood and an unknown sub-code do nothing)
};

// Builds a whole expel packet and drops its first 10 bytes, leaving the payload that TableMessage
// wraps again with the sender under test.
Bytes expel(std::int64_t requester, std::int64_t target, std::uint8_t kind) {
    Bytes packet = packets::Expel(0, requester, target, kind, "why");
    return Bytes(packet.begin() + 10, packet.end());
}
Bytes payloadOf(const Bytes& packet) { return Bytes(packet.begin() + 10, packet.end()); }
// Text bytes without a terminating NUL.
Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Built once on first use. Rows with sub-code tmRemoteUserData are told apart by the first payload
// byte, which EveryRowHasACase relies on.
const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"table state", penta::tmServerData, text("1,"), "++-----"},
        {"a user is ready, from that user", penta::tmUserReady, payloadOf(packets::UserReady(0, kHolder)), "+++----"},
        {"safe-box reply", penta::tmSafeBoxReply, Bytes(11, 0), "++-----"},
        {"look permission for me", penta::tmLookPermission, payloadOf(packets::LookPermission(0, kMe, 1)), "+++++++"},
        {"game start", penta::tmGameStart, {}, "++-----"},
        {"game over", penta::tmGameOver, {}, "++-----"},
        {"system text", penta::tmSystemText, text("news"), "++-----"},
        {"broadcast", penta::tmShout, text("[x]:hi"), "+++++++"},
        {"chat (my own echo is not shown again)", penta::tmChat, text("hi"), "+-+++++"},
        {"kind text", penta::tmKindText, text("9@hi"), "++-----"},
        {"administrator's text", penta::tmAdminText, payloadOf(packets::AdminText(0, 7, 1, "hi")), "++---+-"},
        {"mood", penta::tmMood, payloadOf(packets::Mood(0, 0, kHolder, 3, "hi")), "+++++++", false},
        {"administrators' list", penta::tmAdminList, text("9,"), "++-----"},
        {"mute list", penta::tmMuteList, text("9,"), "+++++++"},
        {"special IDs' list", penta::tmExtraList, text("9,"), "++-----"},
        {"an unknown sub-code", 22, text("x"), "++-----", false},
        {"my expulsion request refused", penta::tmExpelEvent, expel(kMe, kHolder, penta::ekRequest), "++-----"},
        {"a vote to expel", penta::tmExpelEvent, expel(kHolder, kOtherSeat, penta::ekVote), "+++++++"},
        {"another user expelled", penta::tmExpelEvent, expel(kHolder, kOtherSeat, penta::ekExpelled), "+++++++"},
        {"I am expelled", penta::tmExpelEvent, expel(kHolder, kMe, penta::ekExpelled), "++-----"},
        {"an expulsion of an unknown kind", penta::tmExpelEvent, expel(kHolder, kOtherSeat, 7), "++-----"},
        {"stone of seat 0", penta::tmRemoteUserData, packets::StoneRecord(3, 0, 1, {7, 7}, 1), "+++----"},
        {"draw asked by seat 0", penta::tmRemoteUserData, packets::SeatRecord(9, 0), "+++----"},
        {"undo asked by seat 0", penta::tmRemoteUserData, packets::SeatRecord(17, 0, {0}), "+++----"},
        {"take-back for seat 0", penta::tmRemoteUserData, packets::SeatRecord(17, 0, {2}), "++++---"},
        {"seat 0 swapped", penta::tmRemoteUserData, packets::SeatRecord(19, 0), "+++----"},
        {"result", penta::tmRemoteUserData, packets::ResultRecord(0, 1, 1, 0), "++-----"},
        {"tip", penta::tmRemoteUserData, Bytes{254, 'h', 'i', 0}, "++-----"},
        {"table parameters", penta::tmRemoteUserData, Bytes(152, 255), "++-----"},
        {"an unknown record", penta::tmRemoteUserData, Bytes{5, 0, 0, 0, 0, 0, 0, 0}, "++-----"},
        {"a stone record cut short", penta::tmRemoteUserData, Bytes{3, 0, 0}, "++-----"},
    };
    return all;
}

// A snapshot of everything a message can change: the log and client-data counts and the three id
// lists. Any difference counts as acting.
struct Observed {
    std::size_t logLines, userData;
    std::string admins, extras, muted;
    bool operator==(const Observed&) const = default;
};

Observed observe(const Table& t) {
    return {t.log.lines.size(), t.client.userData.size(), t.hub.AdminIDs(), t.hub.ExtraIDs(), t.hub.MutedIDs()};
}

// Whether the message changed anything at a freshly set table.
bool acted(const Case& c, std::int64_t from) {
    // Each call builds a fresh table so cases cannot affect each other. The administrator list
    // comes from the hall (sender 0), which makes 50005 an administrator before the message under
    // test.
    Table t;
    t.open(0xABC, kMe, "me");
    t.receive(packets::UserList({User(kMe, "me", 0, false), User(kHolder, "holder", 0, true),
                                 User(kOtherSeat, "other", 1, true), User(kWatcher, "watcher", 0, false),
                                 User(kAdmin, "admin", 0, false)}));
    t.receive(packets::TableText(0, penta::tmAdminList, std::to_string(kAdmin) + ","));
    const Bytes packet = packets::TableMessage(from, c.subCode, c.payload);
    t.log.lines.clear();
    const Observed before = observe(t);
    t.hub.PrepCommand(int(packet.size()), packet.data());
    // The first log line after PrepCommand is the dispatch message, which every packet produces,
    // so it is removed before the comparison.
    t.log.lines.erase(t.log.lines.begin()); // the dispatch message itself
    return !(observe(t) == before);
}

} // namespace

// Each case is checked twice: the pure rule (MaySay) and the full path through a table. The seat
// is 0 for 20002, 1 for 20003 and -1 for everyone else.
TEST(SpeakerTrust, EveryRowFromEverySender) {
    for (const Case& c : cases()) {
        for (std::size_t s = 0; s < kSenders.size(); ++s) {
            const bool expected = c.accepted[s] == '+';
            penta::SenderStanding standing{kSenders[s].id, kMe, kSenders[s].id == kAdmin,
                                           kSenders[s].id == kHolder      ? 0
                                           : kSenders[s].id == kOtherSeat ? 1
                                                                          : -1};
            const bool own = kSenders[s].id == kMe;
            // The rule always lets my own messages through; the chat row's '-' for myself shows up
            // only in the full path, where my echo is not shown again.
            EXPECT_EQ(penta::MaySay(penta::ClaimOf(c.subCode, c.payload, kMe), standing), expected || own)
                << c.what << " from " << kSenders[s].name;
            // Invisible cases must change nothing for any sender, even one allowed to send them.
            if (c.visible) EXPECT_EQ(acted(c, kSenders[s].id), expected) << c.what << " from " << kSenders[s].name;
            else EXPECT_FALSE(acted(c, kSenders[s].id)) << c.what << " from " << kSenders[s].name;
        }
    }
}

// A row added to the trust table gets a case above.
TEST(SpeakerTrust, EveryRowHasACase) {
    // A record of -1 matches any payload. Otherwise the case's payload must be non-empty and begin
    // with that record byte.
    auto hasCase = [](std::uint8_t subCode, int record) {
        return std::ranges::any_of(cases(), [&](const Case& c) {
            return c.subCode == subCode && (record < 0 || (!c.payload.empty() && c.payload[0] == record));
        });
    };
    for (const penta::SubCodeTrust& row : penta::kSubCodeTrust)
        EXPECT_TRUE(hasCase(row.SubCode, -1)) << int(row.SubCode);
    for (const penta::RecordTrust& row : penta::kRecordTrust)
        EXPECT_TRUE(hasCase(penta::tmRemoteUserData, row.Record)) << int(row.Record);
}
