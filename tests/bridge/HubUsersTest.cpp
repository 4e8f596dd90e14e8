// Users and seats: lists, arrivals, departures, seat changes, names and announcements.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::Bytes;
using packets::User;

namespace {

// Keeps only the text of each chat line, in order, and drops the pair's second member, so
// announcements compare as a plain list of strings.
std::vector<std::string> ChatTexts(const fakes::ChatPanel& chat) {
    std::vector<std::string> out;
    for (auto& [text, from] : chat.lines) out.push_back(text);
    return out;
}

// Each test starts from a table opened for user 1001 named "me". SetUp then empties the chat, the
// host's sent packets and the log, so only what the test itself triggers is checked.
struct UsersTest : ::testing::Test {
    Table t;
    void SetUp() override {
        t.open(0xABC, 1001, "me");
        t.chat.lines.clear();
        t.host->sent.clear();
        t.log.lines.clear();
    }
};

} // namespace

TEST_F(UsersTest, ListAddsUsersSeatsThemAndAsksForTheOwnSeat) {
    // Id 2 appears twice in one list. The roster keeps the first record, so two users remain and
    // the nickname stays "two". Seated user 2 on seat 0 is passed on to the client, and the list
    // reaches both the client and the user panel.
    t.receive(packets::UserList({User(2, "two", 0, true), User(3, "three", 1, false), User(2, "dup", 1, true)}));
    ASSERT_EQ(t.hub.Users().size(), 2u); // a present user is not updated by a list
    EXPECT_EQ(penta::FieldText(t.hub.FindUser(2)->NickName), "two");
    EXPECT_TRUE(t.log.has("client.UserSitDown 0 2"));
    EXPECT_TRUE(t.log.has("client.AddUserList 3"));
    EXPECT_TRUE(t.log.has("user.AddUserList 3"));
    // The own user is not in the list: the plug-in asks to sit on seat 0.
    ASSERT_EQ(t.host->sent.size(), 1u);
    // Type 13 followed by two single bytes, the layout outbound::ChangeSeat produces, with seat 0
    // first.
    EXPECT_EQ(t.host->sent[0].bytes, (Bytes{13, 0, 1}));
}

TEST_F(UsersTest, OwnRecordInTheListSetsTheOwnSeat) {
    // A list that carries 1001 seats the own user from that record, so no seat request goes out.
    t.receive(packets::UserList({User(1001, "me", 1, true)}));
    EXPECT_TRUE(t.hub.MySeated());
    EXPECT_EQ(t.hub.MySeat(), 1);
    EXPECT_EQ(t.hub.MyRecord(), t.hub.FindUser(1001));
    EXPECT_TRUE(t.host->sent.empty());
}

TEST_F(UsersTest, ArrivalIsAnnouncedAndListsAreRequested) {
    t.receive(packets::UserEnter(User(2, "two")));
    // The second arrival for id 2 adds no chat line, no client or user-panel call and no packet.
    t.receive(packets::UserEnter(User(2, "again"))); // duplicate: ignored completely
    EXPECT_EQ(ChatTexts(t.chat), (std::vector<std::string>{"\"two\"进入房间"}));
    EXPECT_EQ(t.log.count("client.AddUser"), 1u);
    EXPECT_EQ(t.log.count("user.AddUser"), 1u);
    // The one real arrival sends three table messages: sub-codes 145 and 147 with the newcomer's
    // id 2, then 146 with 0.
    ASSERT_EQ(t.host->sent.size(), 3u);
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableMessage(2, 145));
    EXPECT_EQ(t.host->sent[1].bytes, packets::TableMessage(2, 147));
    EXPECT_EQ(t.host->sent[2].bytes, packets::TableMessage(0, 146));
}

TEST_F(UsersTest, NewcomerOnAnOccupiedSeatMakesTheOccupantLeave) {
    t.receive(packets::UserEnter(User(2, "two", 1, true)));
    t.chat.lines.clear();
    // Both users claim seat 1 as seated. The occupant's departure is announced before the
    // newcomer's arrival, and the occupant moves from the roster to the users who left.
    t.receive(packets::UserEnter(User(3, "three", 1, true)));
    EXPECT_EQ(ChatTexts(t.chat), (std::vector<std::string>{"\"two\"离开房间", "\"three\"进入房间"}));
    EXPECT_EQ(t.hub.FindUser(2), nullptr);
    EXPECT_NE(t.hub.FindLeftUser(2), nullptr);
    EXPECT_TRUE(t.log.has("client.UserStandUp 1 2"));
    EXPECT_FALSE(t.hub.Finalized());

    // When the occupant is the own user, the plug-in leaves the table.
    t.receive(packets::UserEnter(User(1001, "me", 0, true)));
    // User 4 claims seat 0, which the own user 1001 holds, so the table is finalized.
    t.receive(packets::UserEnter(User(4, "four", 0, true)));
    EXPECT_TRUE(t.hub.Finalized());
}

TEST_F(UsersTest, WatchersAreAnnouncedWithThePlayerTheyWatch) {
    t.receive(packets::UserEnter(User(2, "two", 1, true)));
    t.chat.lines.clear();
    // Three enters on seat 1 unseated, so a second line names two, the seated player on that seat,
    // as the one watched.
    t.receive(packets::UserEnter(User(3, "three", 1, false)));
    EXPECT_EQ(ChatTexts(t.chat), (std::vector<std::string>{"\"three\"进入房间", "\"three\"正在旁观\"two\""}));
}

TEST_F(UsersTest, AdminsComeSilentlyAndLeaveWithAPrefix) {
    // The sub-code 145 text carries comma-separated ids, here 7 and 123, which the hub then treats
    // as admins.
    t.receive(packets::TableText(0, 145, "7,123,"));
    t.receive(packets::UserEnter(User(123, "boss")));
    // 23 is a substring of 123 yet is announced, so the ids from the admin text are compared
    // whole, not as fragments.
    t.receive(packets::UserEnter(User(23, "plain")));
    t.receive(packets::UserLeave(123));
    ASSERT_EQ(t.chat.lines.size(), 2u);
    EXPECT_EQ(t.chat.lines[0].first, "\"plain\"进入房间"); // 23 is not the admin 123
    // The admin's arrival gave no line, but the departure is announced with a prefix and carries
    // 11 as its second value.
    EXPECT_EQ(t.chat.lines[1], (std::pair<std::string, std::int64_t>{"[管理员]\"boss\"离开房间", 11}));
}

TEST_F(UsersTest, HiddenNamesAreMaskedExceptTheOwn) {
    // With HideInfo on in the user panel, other users show as four asterisks in chat and in
    // GetDisplayName, while 1001 still shows as "me".
    t.user.HideInfo = true;
    t.receive(packets::UserEnter(User(2, "two")));
    t.receive(packets::UserEnter(User(1001, "me")));
    EXPECT_EQ(ChatTexts(t.chat), (std::vector<std::string>{"\"****\"进入房间", "\"me\"进入房间"}));
    EXPECT_EQ(t.hub.GetDisplayName(2), "****");
    EXPECT_EQ(t.hub.GetDisplayName(1001), "me");

    t.hub.SetPluginUser(nullptr); // no user panel: names count as hidden
    EXPECT_TRUE(t.hub.NamesHidden());
}

TEST_F(UsersTest, DisplayNamesOfAbsentUsers) {
    // The nickname is four bytes with 0x01 in second place; the explicit length keeps that byte in
    // the string.
    t.receive(packets::UserEnter(User(2, std::string("t\x01wo", 4))));
    EXPECT_EQ(t.hub.GetDisplayName(2), "two"); // control characters removed
    EXPECT_EQ(t.hub.GetDisplayName(99), "");   // the roster does not know him
    // Without a client, an unknown id falls back to the id in angle brackets instead of the empty
    // text.
    t.hub.SetPluginClient(nullptr);
    EXPECT_EQ(t.hub.GetDisplayName(99), "<99>");
}

TEST_F(UsersTest, SeatChangesUpdateRecordsAndPartners) {
    t.receive(packets::UserEnter(User(2, "two")));
    t.log.lines.clear();
    t.receive(packets::UserSeat(2, 1, 1, 0)); // not changed: nothing
    EXPECT_EQ(t.log.count("client."), 0u);
    // The three-argument form moves user 2 onto seat 1 as seated, which updates the record and
    // tells the client.
    t.receive(packets::UserSeat(2, 1, 1));
    EXPECT_EQ(+t.hub.FindUser(2)->Seat, 1);
    EXPECT_TRUE(t.log.has("client.UserSitDown 1 2"));
    // The same packet for id 1001 updates the own seat state.
    t.receive(packets::UserSeat(1001, 0, 1));
    EXPECT_TRUE(t.hub.MySeated());
    // Seated 0 makes user 2 stand up from seat 1.
    t.receive(packets::UserSeat(2, 1, 0));
    EXPECT_TRUE(t.log.has("client.UserStandUp 1 2"));
}

TEST_F(UsersTest, OwnMoodIsSentOnSittingDownAndToNewcomers) {
    // A 30-character mood is cut to 20, the width of the mood field. A Mood packet is 55 bytes: 34
    // of header and ids, one length byte and 20 bytes of text.
    t.options().values["Mood/GameMood"] = std::string(30, 'm');
    t.receive(packets::UserList({User(1001, "me", 1, true)}));
    ASSERT_EQ(t.host->sent.size(), 1u);
    // Sitting down through the list sends the mood once, with 0 as the second argument.
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::Mood(1001, 0, 1001, 1, std::string(20, 'm')));
    t.host->sent.clear();
    t.receive(packets::UserEnter(User(2, "two")));
    // A newcomer gets the same mood, with its id 2 in place of 0.
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::Mood(1001, 2, 1001, 1, std::string(20, 'm')));
}

TEST_F(UsersTest, LeavingOfTheOwnUserFinalizes) {
    t.receive(packets::UserLeave(55)); // unknown: partners still hear of it
    EXPECT_TRUE(t.log.has("client.DeleteUser 55"));
    EXPECT_FALSE(t.hub.Finalized());
    // Only the departure of the own id 1001 finalizes.
    t.receive(packets::UserLeave(1001));
    EXPECT_TRUE(t.hub.Finalized());
}

TEST_F(UsersTest, RightStatusAndHostUpdates) {
    t.receive(packets::UserEnter(User(2, "two")));
    t.receive(packets::UserRight(1001, 2));
    t.receive(packets::UserStatus(2, 42));
    // UpdateUser takes a nickname, a face number and an id. 300 is kept whole, so the face number
    // is wider than a byte, and the 25-character nickname is cut to its first 20 characters.
    t.hub.UpdateUser("a-very-long-nickname-here", 300, 2);
    EXPECT_EQ(t.hub.MyRight(), 2);
    EXPECT_EQ(+t.hub.FindUser(2)->Status, 42);
    EXPECT_EQ(+t.hub.FindUser(2)->FaceNo, 300);
    EXPECT_EQ(penta::FieldText(t.hub.FindUser(2)->NickName), "a-very-long-nickname");
    // A shorter name replaces the whole field, and nothing of the longer name is left behind.
    t.hub.UpdateUser("ab", 1, 2);
    EXPECT_EQ(penta::FieldText(t.hub.FindUser(2)->NickName), "ab");
}

TEST_F(UsersTest, UserMenuShowsTheRecordAndTogglesTheBlock) {
    // Wins 3, losses 1 and no draws give 4 games and a win rate of 3/4 = 75.00%.
    STRU_PLUGIN_USERINFO u = User(205, "two");
    u.Wins = 3;
    u.Losses = 1;
    u.Money = 50;
    t.receive(packets::UserEnter(u));
    t.receive(packets::UserEnter(User(5, "five")));
    t.hub.PopupUserMenu(205);
    auto& m = t.platform.lastMenu;
    EXPECT_EQ(m[0].Caption, "acc205[205]，普通用户");
    EXPECT_EQ(m[2].Caption, "：50"); // the client's money name is empty until the table parameters name it
    EXPECT_EQ(m[4].Caption, "胜：3  负：1  平：0  局数：4");
    EXPECT_EQ(m[5].Caption, "胜率：75.00%  逃跑率：0.00%  断线率：0.00%");
    EXPECT_EQ(m[12].Caption, "屏蔽该玩家信息");
    EXPECT_TRUE(m[12].Visible);

    // Slot 12 blocks the user of the last popup, here 205.
    t.hub.UserMenuClick(12);
    EXPECT_TRUE(t.hub.IsBlocked(205));
    t.hub.PopupUserMenu(5);
    t.hub.UserMenuClick(12); // same slot: 5 replaces 205
    EXPECT_TRUE(t.hub.IsBlocked(5));
    EXPECT_FALSE(t.hub.IsBlocked(205));
    EXPECT_EQ(t.chat.lines.back().first, "您已屏蔽玩家\"five\"的信息");

    // Slot 8 sends a sub-code 6 message naming user 5, the last popup, addressed to the own id
    // 1001.
    t.hub.UserMenuClick(8);
    EXPECT_EQ(t.host->sent.back().bytes, penta::outbound::UserIDMessage(1001, 6, 5));
    EXPECT_EQ(t.host->sent.back().target, 1001);
}

TEST_F(UsersTest, UsersWhoLeftAreRememberedUpToTheBoundOldestForgottenFirst) {
    // 20,000 arrivals go far past the bound on remembered departures, so the oldest must be
    // dropped again and again.
    constexpr std::int64_t kChurn = 20'000;
    for (std::int64_t id = 10; id < 10 + kChurn; ++id) {
        // Five users are in the room at any time.
        t.receive(packets::UserEnter(User(id, "u" + std::to_string(id), 0, false)));
        // From id 15 on, each arrival is followed by the departure of the user five ids earlier;
        // at id 15, user 10 leaves.
        if (id >= 15) t.receive(packets::UserLeave(id - 5));
        // Clearing every record each round keeps the captured output from growing over 20,000
        // rounds.
        t.log.lines.clear();
        t.chat.lines.clear();
        t.host->sent.clear();
    }
    // The last five arrivals, ids 20005 to 20009, leave here and empty the room.
    for (std::int64_t id = 10 + kChurn - 5; id < 10 + kChurn; ++id) t.receive(packets::UserLeave(id));
    EXPECT_TRUE(t.hub.Users().empty());
    EXPECT_EQ(t.hub.FindUser(10 + kChurn - 1), nullptr);
    const std::size_t bound = TCustomPluginShare::kLeftUsersMax;
    ASSERT_EQ(t.hub.LeftUsers().size(), bound);
    // The newest departure, 20009, is last. The oldest kept is 20010 minus the bound, and the one
    // just before it is forgotten.
    EXPECT_EQ(std::int64_t{t.hub.LeftUsers().back()->UserID}, 10 + kChurn - 1);
    EXPECT_EQ(std::int64_t{t.hub.LeftUsers().front()->UserID}, 10 + kChurn - std::int64_t(bound));
    EXPECT_EQ(t.hub.FindLeftUser(10 + kChurn - std::int64_t(bound) - 1), nullptr);
    // Someone who comes back and leaves again is remembered once, as the newest.
    t.receive(packets::UserEnter(User(10 + kChurn - 50, "back", 0, false)));
    t.receive(packets::UserLeave(10 + kChurn - 50));
    EXPECT_EQ(t.hub.LeftUsers().size(), bound);
    EXPECT_EQ(std::int64_t{t.hub.LeftUsers().back()->UserID}, 10 + kChurn - 50);
    EXPECT_EQ(penta::FieldText(t.hub.FindLeftUser(10 + kChurn - 50)->NickName), "back");
}
