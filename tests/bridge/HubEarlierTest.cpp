// The hub of the earlier edition: own lines and broadcasts checked by the host before
// they go out, the mute list and the mute command, the single face folder, no
// request for the host's image list, and the edition's own user menu.

#include "HubFakes.h"
#include "bridge/UserMenu.h"
#include "tests/support/HubPackets.h"

#include <cstring>

#include <gtest/gtest.h>

using fakes::Table;
using packets::User;

namespace {

// The operations the edition does not have are absent, not stubbed.
template <class Hub>
concept AsksAPlayerToLeave = requires(Hub& hub) {
    // Each concept holds only if the call compiles, so the static asserts below prove that the
    // member is not declared at all.
    hub.SendAskLeave(std::int64_t{});
};
template <class Hub>
concept OffersVipMembership = requires(Hub& hub) {
    hub.SendBecomeVip();
};
template <class Hub>
concept VisitsSpaces = requires(Hub& hub) {
    hub.SendVisitSpace(std::int64_t{});
};
template <class Client>
concept AllowsAskingToLeave = requires(Client& client) {
    client.AllowAskLeave();
};
// Compile-time checks: the build fails if the earlier edition's hub or client gains any of these
// operations.
static_assert(!AsksAPlayerToLeave<TCustomPluginShare>);
static_assert(!OffersVipMembership<TCustomPluginShare>);
static_assert(!VisitsSpaces<TCustomPluginShare>);
static_assert(!AllowsAskingToLeave<TCustomPluginClient>);

// Opens the table as user 1001 on seat 0, with user 20002 on seat 1. It then clears the chat, the
// sent packets and the log, so each test sees only what it causes.
void Seat(Table& t) {
    t.open(0xABC, 1001, "me");
    t.receive(packets::UserList({User(1001, "me", 0, true), User(20002, "two", 1, true)}));
    t.chat.lines.clear();
    t.host->sent.clear();
    t.log.lines.clear();
}

// Keeps only the chat lines the hub attributes to sender 7, which these tests treat as the hub's
// own notices.
std::vector<std::string> Notices(const Table& t) {
    std::vector<std::string> lines;
    for (auto& [text, from] : t.chat.lines)
        if (from == 7) lines.push_back(text);
    return lines;
}

struct EarlierHub : ::testing::Test {
    Table t;
    void SetUp() override { Seat(t); }
    std::vector<std::string> notices() const { return Notices(t); }
};

} // namespace

TEST_F(EarlierHub, OwnLinesAndBroadcastsGoToTheHostFirst) {
    struct Case {
        const char* what;
        bool broadcast;
        std::string text;
        std::string refused;
        std::vector<packets::Bytes> sent;
        std::vector<std::string> notices;
    };
    // A refused text still reaches SubmitText, but nothing is sent and one notice is added. An
    // allowed broadcast goes out as sub-code 66 with the nick in brackets; an allowed line goes
    // out as sub-code 67.
    const Case cases[] = {
        {"line allowed", false, "hello", "", {packets::TableText(1001, 67, "hello")}, {}},
        {"line refused", false, "bad word", "bad", {}, {"非法词汇,请重新输入!"}},
        {"broadcast allowed", true, "all", "", {packets::TableText(1001, 66, "[me]:all")}, {}},
        {"broadcast refused", true, "bad all", "bad", {}, {"非法词汇,请重新输入!"}},
    };
    for (const Case& c : cases) {
        // Each case runs on a fresh table, so a refused word set for one case cannot leak into the
        // next.
        Table table;
        Seat(table);
        // The fake host refuses any submitted text that contains this word; an empty word allows
        // every text.
        table.host->refusedWord = c.refused;
        table.platform.tick = 60000; // past the interval between broadcasts
        if (c.broadcast) table.hub.SendShout(c.text);
        else table.hub.SendChatText(c.text);
        // The host is asked exactly once, with the raw text, whichever way it answers.
        EXPECT_EQ(std::vector<std::string>{c.text}, table.host->submitted) << c.what;
        std::vector<packets::Bytes> sent;
        for (auto& p : table.host->sent) sent.push_back(p.bytes);
        EXPECT_EQ(c.sent, sent) << c.what;
        EXPECT_EQ(c.notices, Notices(table)) << c.what;
    }
}

// The host's filter is set to replace every text, yet both the own line and the incoming one
// appear unchanged, so shown lines must not pass through FilterText.
TEST_F(EarlierHub, ShownLinesAreNotFilteredByTheHost) {
    t.host->filterIdentity = false;
    t.host->filterAnswer = "replaced";
    t.hub.SendChatText("own");
    t.receive(packets::TableText(20002, 67, "other"));
    EXPECT_EQ((std::vector<std::pair<std::string, std::int64_t>>{{"own", 1001}, {"other", 20002}}), t.chat.lines);
}

TEST_F(EarlierHub, MutedUserIsRefusedBeforeTheHostIsAsked) {
    // Sub-code 146 carries the comma-separated mute list; this one includes the own id 1001.
    t.receive(packets::TableText(0, 146, "5,1001,"));
    t.chat.lines.clear();
    t.hub.SendChatText("hello");
    // Neither SubmitText nor SendPacket runs, because the mute check comes first.
    EXPECT_TRUE(t.host->submitted.empty());
    EXPECT_TRUE(t.host->sent.empty());
    EXPECT_EQ(std::vector<std::string>{"您已被管理员禁言"}, notices());
}

TEST_F(EarlierHub, MuteCommandSendsTheRequestExceptForAdministrators) {
    // Right 1 for the own user is enough for the mute item to show.
    t.receive(packets::UserRight(1001, 1));
    t.hub.PopupUserMenu(20002);
    const penta::TUserMenuItem& mute = t.platform.lastMenu.back();
    EXPECT_EQ("禁言此玩家", mute.Caption);
    EXPECT_TRUE(mute.Visible);
    // The mute item is the last menu entry, so clicking size minus one picks it.
    t.hub.UserMenuClick(int(t.platform.lastMenu.size()) - 1);
    ASSERT_EQ(1u, t.host->sent.size());
    EXPECT_EQ(packets::TableMessage(20002, 146), t.host->sent[0].bytes);
    // A mute request is a bare table message that holds the target id and no payload, ten bytes in
    // all.
    EXPECT_EQ(10u, t.host->sent[0].bytes.size());

    // Once muted, the item shows the mark; an administrator cannot be muted.
    t.receive(packets::TableText(0, 146, "20002,"));
    // Sub-code 145 lists the administrators. Because 20002 is now one, the request is blocked,
    // even though the item still shows its mark.
    t.receive(packets::TableText(0, 145, "20002,"));
    t.host->sent.clear();
    t.hub.PopupUserMenu(20002);
    EXPECT_EQ("◆禁言此玩家", t.platform.lastMenu.back().Caption);
    t.hub.UserMenuClick(int(t.platform.lastMenu.size()) - 1);
    EXPECT_TRUE(t.host->sent.empty());
}

TEST_F(EarlierHub, SingleFaceFolderAndNoHostImageList) {
    // The earlier edition has one face folder under the host directory and an empty large-face
    // folder.
    EXPECT_EQ(t.hub.HostDir() + "\\Face\\", t.hub.FaceDir());
    EXPECT_TRUE(t.hub.FaceBigDir().empty());
    EXPECT_EQ(0u, t.log.count("host.GetImageList"));
    // A table opened with the default arguments asks for the host directory exactly once and never
    // asks for the image list.
    Table fresh;
    fresh.open();
    EXPECT_EQ(0u, fresh.log.count("host.GetImageList"));
    EXPECT_EQ(1u, fresh.log.count("host.GetHostDirectory"));
    std::string faces;
    // The fake client overrides GetFacePath only outside the earlier edition. Here the answer
    // therefore comes from the base client, and it must match the hub's folder.
    fresh.client.GetFacePath(faces);
    EXPECT_EQ(fresh.hub.FaceDir(), faces);
}

namespace {

namespace E = penta::usermenu::earlier;

// Fills a length-prefixed name field: byte 0 holds the byte count, and the text follows with no
// terminator. The text must fit in N minus one bytes and be shorter than 256 bytes.
template <std::size_t N>
void Name(std::uint8_t (&field)[N], const std::string& text) {
    field[0] = std::uint8_t(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// The own user 1001 gets money 10, second money 5 and score 40; every other user gets 700, 9 and
// 150. NetInterval is the id mod 100, so users 1001, 20002 and 30003 show 1, 2 and 3.
STRU_PLUGIN_USERINFO Player(std::int64_t id, const std::string& nick, std::uint8_t seat, bool seated) {
    STRU_PLUGIN_USERINFO u = User(id, nick, seat, seated);
    u.Money = id == 1001 ? 10 : 700;
    u.Money2 = id == 1001 ? 5 : 9;
    u.Score = id == 1001 ? 40 : 150;
    u.NetInterval = int(id % 100);
    return u;
}

// Me on seat 0, "two" on seat 1 with games played, "watcher" watching seat 1 without
// games; levels from the level file, money names from the table parameters.
struct EarlierMenu : ::testing::Test {
    Table t;
    void SetUp() override {
        // Two levels: level 1 is named L1, and level 2 starts at score 100, so score 40 shows L1
        // and score 150 shows L2.
        auto levels = std::make_shared<fakes::Ini>();
        levels->values = {{"Level/LevelCount", "2"},
                          {"Level/Level1Name", "L1"},
                          {"Level/Level2Score", "100"},
                          {"Level/Level2Name", "L2"}};
        t.platform.inis["C:\\Plugin\\{00017D3C-1760-4799-BA81-8F3E8EB0F37C}.ini"] = levels;
        t.open(0xABC, 1001, "me");
        // Set after open, straight on the client's parameter record; the captions show these money
        // and score names.
        Name(t.client.TableParams.MoneyName, "游戏豆");
        Name(t.client.TableParams.Money2Name, "Kelvar币");
        Name(t.client.TableParams.ScoreName, "积分");
        STRU_PLUGIN_USERINFO two = Player(20002, "two", 1, true);
        // Ten games with six wins and one escape give the win rate 60.00 and the escape rate 10.00
        // in the captions. Both are divided by wins plus losses plus draws.
        two.Wins = 6;
        two.Losses = 3;
        two.Draws = 1;
        two.Escapes = 1;
        t.receive(packets::UserList({Player(1001, "me", 0, true), two, Player(30003, "watcher", 1, false)}));
        t.chat.lines.clear();
        t.host->sent.clear();
        t.log.lines.clear();
    }
    const penta::TUserMenu& popup(std::int64_t id) {
        // Cleared first, so a menu that does not pop up reads as empty captions.
        t.platform.lastMenu = {};
        t.hub.PopupUserMenu(id);
        return t.platform.lastMenu;
    }
    std::vector<std::string> captions(std::int64_t id) {
        std::vector<std::string> out;
        for (const auto& item : popup(id)) out.push_back(item.Caption);
        return out;
    }
};

} // namespace

TEST_F(EarlierMenu, CaptionsFollowTheUserRecord) {
    struct Case {
        const char* what;
        std::int64_t id;
        bool hidden;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"other player",
         20002,
         false,
         {"two[20002]", "做动作", "游戏豆:700 Kelvar币:****", "等级:L2 积分:150", "胜:6 负:3 平:1", "-", "胜率: 60.00",
          "逃跑率: 10.00", "旁观对象: ", "网络响应时间间隔: 2", "加为好友", "踢出用户", "24小时踢出", "永久踢出",
          "发起驱逐", "屏蔽该玩家信息", "禁言此玩家"}},
        {"spectator without games",
         30003,
         false,
         {"watcher[30003]", "做动作", "游戏豆:700 Kelvar币:****", "等级:L2 积分:150", "胜:0 负:0 平:0", "-", "胜率: 0",
          "逃跑率: 0", "旁观对象: two", "网络响应时间间隔: 3", "加为好友", "踢出用户", "24小时踢出", "永久踢出",
          "发起驱逐", "屏蔽该玩家信息", "禁言此玩家"}},
        {"own user",
         1001,
         false,
         {"me[1001]", "做动作", "游戏豆:10 Kelvar币:5", "等级:L1 积分:40", "胜:0 负:0 平:0", "-", "胜率: 0",
          "逃跑率: 0", "旁观对象: ", "网络响应时间间隔: 1", "加为好友", "踢出用户", "24小时踢出", "永久踢出",
          "发起驱逐", "屏蔽该玩家信息", "禁言此玩家"}},
        {"own user, information hidden",
         1001,
         true,
         {"me[1001]", "做动作", "游戏豆:10 Kelvar币:****", "等级:L1 积分:40", "胜:0 负:0 平:0", "-", "胜率: 0",
          "逃跑率: 0", "旁观对象: ", "网络响应时间间隔: 1", "加为好友", "踢出用户", "24小时踢出", "永久踢出",
          "发起驱逐", "屏蔽该玩家信息", "禁言此玩家"}},
    };
    // The panel mode persists between cases, so each case sets it. Hidden information masks the
    // second money even on the own menu.
    for (const Case& c : cases) {
        t.hub.SetUserPanelMode(c.hidden);
        EXPECT_EQ(c.captions, captions(c.id)) << c.what;
    }
    // Somebody else's menu does not open while information is hidden.
    EXPECT_TRUE(popup(20002)[0].Caption.empty());

    // The kick kinds are the submenu of "踢出用户".
    t.hub.SetUserPanelMode(false);
    const penta::TUserMenu& m = popup(20002);
    EXPECT_EQ(penta::UserMenuChildren(m, E::Kick), (std::vector<int>{E::Kick24Hours, E::KickForever}));
    // Parent -1 lists the top-level items: every item except the two kick kinds nested under Kick.
    EXPECT_EQ(std::size_t(E::Count - 2), penta::UserMenuChildren(m, -1).size());
}

TEST_F(EarlierMenu, SwitchItemsCarryTheirMark) {
    t.receive(packets::UserRight(1001, 1));
    t.hub.PopupUserMenu(20002);
    // Clicking Block switches blocking of 20002 inside the hub; the mute mark comes from the 146
    // list that follows.
    t.hub.UserMenuClick(E::Block);
    t.receive(packets::TableText(0, 146, "20002,"));
    EXPECT_EQ("◆屏蔽该玩家信息", popup(20002)[E::Block].Caption);
    EXPECT_EQ("◆禁言此玩家", popup(20002)[E::Mute].Caption);
    // Marks are per user: 30003 is neither blocked nor muted.
    EXPECT_EQ("屏蔽该玩家信息", popup(30003)[E::Block].Caption);
    EXPECT_EQ("禁言此玩家", popup(30003)[E::Mute].Caption);
}

TEST_F(EarlierMenu, CommandsShowWithTheRightsTheyNeed) {
    struct Case {
        const char* what;
        std::int64_t id;
        std::uint8_t right;
        bool seated;
        // add friend, kick, 24 hours, for good, expel, expel enabled, block, mute
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"ordinary user on a seat", 20002, 0, true, {true, false, false, false, true, true, true, false}},
        {"ordinary spectator", 20002, 0, false, {true, false, false, false, true, false, true, false}},
        {"lowest administrator", 20002, 1, true, {true, true, true, false, true, true, true, true}},
        {"higher administrator", 20002, 2, true, {true, true, true, true, true, true, true, true}},
        {"own user", 1001, 2, true, {false, false, true, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        t.receive(packets::UserRight(1001, c.right));
        // This sets the own seat flag. In the shown cases, the expel item is enabled only while
        // the own user sits.
        t.receive(packets::UserSeat(1001, 0, c.seated ? 1 : 0));
        const penta::TUserMenu& m = popup(c.id);
        const std::vector<bool> shown = {m[E::AddFriend].Visible,   m[E::Kick].Visible,  m[E::Kick24Hours].Visible,
                                         m[E::KickForever].Visible, m[E::Expel].Visible, m[E::Expel].Enabled,
                                         m[E::Block].Visible,       m[E::Mute].Visible};
        EXPECT_EQ(c.shown, shown) << c.what;
        // The information items show for every right and every seat state.
        for (int info : {E::NickName, E::Action, E::Money, E::Level, E::Games, E::WinRate, E::EscapeRate, E::Watching,
                         E::NetInterval})
            EXPECT_TRUE(m[info].Visible) << c.what << " item " << info;
    }
}

TEST_F(EarlierMenu, ItemsRunTheirCommands) {
    t.receive(packets::UserRight(1001, 2));
    t.hub.PopupUserMenu(20002);
    t.log.lines.clear();

    t.hub.UserMenuClick(E::NickName);
    t.hub.UserMenuClick(E::AddFriend);
    // 2748 is the table key 0xABC written in decimal.
    EXPECT_EQ((std::vector<std::string>{"host.ShowUserInfo 2748 20002", "host.AddFriend 2748 20002"}), t.log.lines);

    t.hub.UserMenuClick(E::Action);
    // The action item inserts text naming the target into the chat input, with the insert flag
    // false.
    EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"&1 <20002>", false}}), t.chat.inserted);

    // Kicks and the expel vote ask for a reason first, as the table commands do.
    t.dialog.selected = 1;
    t.hub.UserMenuClick(E::Kick24Hours);
    t.hub.UserMenuClick(E::KickForever);
    t.hub.UserMenuClick(E::Expel);
    t.hub.UserMenuClick(E::Line);
    t.hub.UserMenuClick(E::Kick); // opens the submenu only
    std::vector<packets::Bytes> sent;
    for (auto& p : t.host->sent) sent.push_back(p.bytes);
    // Kick kind 1 is the 24-hour kick and kind 2 the permanent one; clicking Line or Kick sends
    // nothing.
    EXPECT_EQ((std::vector<packets::Bytes>{penta::outbound::AdminKick(1, 20002, "说脏话"),
                                           penta::outbound::AdminKick(2, 20002, "说脏话"),
                                           penta::outbound::Expel(1001, 20002, 0, "说话不文明")}),
              sent);
    // Three dialogs were shown: one for each of the two kicks and one for the expel vote.
    EXPECT_EQ(3u, t.log.count("dialog.ShowModal"));

    // A failed host request ends the command with the hub's error.
    t.host->failing = {"AddFriend"};
    // The fake host answers 0x8000FFFF for AddFriend, and the hub turns that into PluginError.
    EXPECT_THROW(t.hub.UserMenuClick(E::AddFriend), penta::PluginError);

    // Once the table is closed the host hears of no user command.
    t.hub.Finalize();
    t.log.lines.clear();
    t.hub.UserMenuClick(E::NickName);
    t.hub.UserMenuClick(E::AddFriend);
    // count matches every log line that starts with "host.", so this proves no request of any kind
    // was made.
    EXPECT_EQ(0u, t.log.count("host."));
}

TEST_F(EarlierMenu, MutingAnAdministratorIsRefusedWithANotice) {
    t.receive(packets::UserRight(1001, 1));
    t.receive(packets::TableText(0, 145, "20002,"));
    t.chat.lines.clear();
    t.hub.PopupUserMenu(20002);
    t.hub.UserMenuClick(E::Mute);
    EXPECT_TRUE(t.host->sent.empty());
    // The refusal notice goes out as sender 8, not the usual 7, and nothing is sent.
    EXPECT_EQ((std::vector<std::pair<std::string, std::int64_t>>{{"不可禁言管理员", 8}}), t.chat.lines);
}
