// Table commands: seats, readiness, game start and end, the quit confirmation,
// expulsion, admin kicks, the safe box and look permission.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::Bytes;
using packets::User;

namespace {

// Each test opens a table for own ID 1001 with user 2 seated at seat 1, then clears chat, sent
// packets and log.
struct CommandsTest : ::testing::Test {
    Table t;
    void SetUp() override {
        t.open(0xABC, 1001, "me");
        t.receive(packets::UserList({User(1001, "me", 0, true), User(2, "two", 1, true)}));
        t.chat.lines.clear();
        t.host->sent.clear();
        t.log.lines.clear();
    }
    void applyParams(const TTableParams& p) {
        t.receive(packets::TableMessage(0, 17, packets::TableParamsRecord(p, {})));
        t.host->sent.clear();
    }
};

} // namespace

TEST_F(CommandsTest, StandingUpAsksFirst) {
    // Cancel sends nothing; OK sends a three-byte stand-up request, while MySeated stays true
    // until the server confirms.
    t.dialog.answers = {drCancel};
    t.hub.ChangeSeat(0, false);
    EXPECT_TRUE(t.host->sent.empty());
    EXPECT_TRUE(t.log.has("dialog.ShowModal 确认|您确定真的要离开位置吗？|1|30"));
    t.dialog.answers = {drOK};
    t.hub.ChangeSeat(0, false);
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, (Bytes{13, 0, 0}));
    EXPECT_TRUE(t.hub.MySeated()); // changes only with the server's answer

    // Asking for the seat already held, or asking while a modal dialog runs, sends nothing, so the
    // count stays at one.
    t.hub.ChangeSeat(0, true); // the seat already held
    t.dialog.inModal = true;
    t.hub.ChangeSeat(0, false); // a dialog is running
    EXPECT_EQ(t.host->sent.size(), 1u);
}

TEST_F(CommandsTest, GameStartAndOverBanners) {
    // Repeated start and end messages reach the client, the score panel and the sound log each
    // time, but each banner is shown only once.
    t.receive(packets::TableMessage(0, 49));
    t.receive(packets::TableMessage(0, 49));
    EXPECT_TRUE(t.hub.GameRunning());
    EXPECT_EQ(t.log.count("client.GameStart"), 2u);
    EXPECT_EQ(t.log.count("score.HidePanel"), 2u);
    t.receive(packets::TableMessage(0, 50));
    t.receive(packets::TableMessage(0, 50));
    EXPECT_FALSE(t.hub.GameRunning());
    std::vector<std::pair<std::string, std::int64_t>> expected = {{"****游戏开始****", 8}, {"****游戏结束****", 8}};
    EXPECT_EQ(t.chat.lines, expected);
    EXPECT_EQ(t.log.count("sound GameOver"), 2u);
}

TEST_F(CommandsTest, ReadyPlaysAndTellsTheSeat) {
    t.hub.SendReady();
    // Ready goes out as a kind-3 message under the own ID.
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableMessage(1001, 3));
    t.receive(packets::UserReady(2, 2, 0));
    EXPECT_EQ(t.log.count("client.UserReady"), 0u);
    // Only a ready flag of 1 tells the client, which then gets the seat of user 2.
    t.receive(packets::UserReady(2, 2, 1));
    EXPECT_TRUE(t.log.has("client.UserReady 1"));
}

TEST_F(CommandsTest, CloseQueryTexts) {
    struct Case {
        const char* name;
        TTableParams params;
        bool running;
        std::string dialog;
    };
    // Each case runs on its own fresh table, so no dialog or state carries over between them; the
    // score and money names are copied as a length byte followed by the text.
    TTableParams free{}, penalty{}, match{}, inGameOk{};
    penalty.LeavePenalty1 = 1;
    match.MatchMode = 1;
    inGameOk.LeavePenalty2 = 1;
    inGameOk.LeaveInGame = 1;
    const Case cases[] = {
        {"free table while playing", free, true, "dialog.ShowModal 确认|您确定真的要退出游戏吗？|1|30"},
        {"penalty while playing", penalty, true,
         "dialog.ShowModal 警告|正在游戏中,如果您现在退出,\r\n将会扣除您的积分或游戏豆! |1|30"},
        {"match", match, false, "dialog.ShowModal 警告|正在比赛中，您确定要退出比赛吗？|1|30"},
        {"leaving allowed in game, no roster", inGameOk, true, "dialog.ShowModal 确认|您确定真的要退出游戏吗？|1|30"},
    };
    for (const Case& c : cases) {
        Table t2;
        t2.open(0xABC, 1001, "me");
        t2.receive(packets::UserList({User(1001, "me", 0, true)}));
        TTableParams p = c.params;
        std::memcpy(p.ScoreName, "\x04积分", 5);
        std::memcpy(p.MoneyName, "\x06游戏豆", 7);
        t2.receive(packets::TableMessage(0, 17, packets::TableParamsRecord(p, {})));
        t2.hub.SetGameRunning(c.running);
        t2.dialog.answers = {drCancel};
        bool canClose = true;
        t2.hub.FormCloseQuery(canClose);
        EXPECT_FALSE(canClose) << c.name;
        EXPECT_TRUE(t2.log.has(c.dialog)) << c.name;
        EXPECT_FALSE(t2.hub.Finalized()) << c.name;
        // A cancelled close keeps the form open, does not finalize, and clears the querying flag
        // again.
        EXPECT_FALSE(t2.hub.CloseQuerying()) << c.name;
    }
}

TEST_F(CommandsTest, CloseQueryWarnsAboutUnfinishedMatchGames) {
    TTableParams p{};
    p.LeavePenalty1 = 1;
    p.RequiredGames = 5;
    p.MinPlayerCount = 2;
    // The own roster entry's 2 games and RequiredGames 5 appear in the warning.
    t.receive(packets::TableMessage(
        0, 17,
        packets::TableParamsRecord(
            p, {packets::Roster(1001, "me", 2), packets::Roster(2, "two", 2), packets::Roster(3, "x", 0)})));
    bool canClose = true;
    t.hub.FormCloseQuery(canClose);
    EXPECT_TRUE(t.log.has("dialog.ShowModal 警告|您已经玩2局,未玩满5局,退出\r\n将会扣除您的或! |1|30"));
    EXPECT_TRUE(t.hub.Finalized()); // the fake dialog consents
}

TEST_F(CommandsTest, CloseQueryWithoutDialogFinalizes) {
    // Without a dialog the close is still refused, but the table finalizes at once.
    t.hub.SetPluginDialog(nullptr);
    bool canClose = true;
    t.hub.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(t.hub.Finalized());
}

TEST_F(CommandsTest, ExpelPlayerWithChosenReason) {
    // Index 2 chooses the third of the four reasons offered.
    t.dialog.selected = 2;
    t.hub.ExpelPlayer(2);
    EXPECT_TRUE(t.log.has("dialog.ShowModal 请选择驱逐的原因||2|30"));
    EXPECT_EQ(t.dialog.Items.size(), 4u);
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::Expel(1001, 2, 0, "恶意中伤他人"));

    t.dialog.selected = 9; // outside the list: the default reason
    t.hub.ExpelPlayer(2);
    EXPECT_EQ(t.host->sent[1].bytes, penta::outbound::Expel(1001, 2, 0, "妨碍游戏进行"));
    // Expelling oneself sends nothing, and neither does a timed-out dialog, so the count stays at
    // two.
    t.hub.ExpelPlayer(1001);
    t.dialog.answers = {drTimeout};
    t.hub.ExpelPlayer(2);
    EXPECT_EQ(t.host->sent.size(), 2u);
}

TEST_F(CommandsTest, ExpelVotesAndNotices) {
    // An incoming vote asks through a dialog, and the consent goes back under the own ID for
    // target 3; the name is empty because user 3 is not listed.
    t.receive(packets::Expel(0, 2, 3, 1, "noisy"));
    EXPECT_TRUE(t.log.has("dialog.ShowModal 驱逐|是否同意将玩家\"\"驱逐? \r\n原因：noisy|1|30"));
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::Expel(1001, 3, 1, "noisy"));

    t.receive(packets::Expel(0, 1001, 2, 0, "late"));
    EXPECT_TRUE(t.log.has("dialog.ShowModal 无效驱逐|驱逐玩家\"two\"无效\r\n原因：\"late\"|0|10"));

    // A finished expulsion becomes a notice line under 7 that names the listed user.
    t.receive(packets::Expel(0, 3, 2, 2, "gone"));
    EXPECT_EQ(t.chat.lines.back(),
              (std::pair<std::string, std::int64_t>{"玩家\"two\"已被驱逐离开房间。\r\n原因：gone", 7}));
}

TEST_F(CommandsTest, OwnExpulsionWaitsForTheEndOfTheGame) {
    // An expulsion of the own ID during a game is held; after the game ends the next one blocks
    // the table and finalizes it, even while another dialog is running.
    t.receive(packets::TableMessage(0, 49));
    t.receive(packets::Expel(0, 2, 1001, 2, "bye"));
    EXPECT_FALSE(t.hub.Blocked());
    t.receive(packets::TableMessage(0, 50));
    t.dialog.inModal = true;
    t.receive(packets::Expel(0, 2, 1001, 2, "bye"));
    EXPECT_TRUE(t.hub.Blocked());
    EXPECT_TRUE(t.hub.Finalized());
    EXPECT_TRUE(t.log.has("dialog.ShowModal 退出|其他玩家请您离开此桌,请换桌继续游戏!\r\n原因：bye|0|10"));
    // Blocked: game data and most packets stop.
    t.host->sent.clear();
    t.hub.SendReady();
    t.hub.SendChatText("hello");
    // Game data arriving while blocked is not passed to the client.
    t.receive(packets::TableMessage(0, 17, Bytes{3}));
    EXPECT_TRUE(t.host->sent.empty());
    EXPECT_EQ(t.log.count("client.UserData"), 0u);
}

TEST_F(CommandsTest, AdminKickNeedsTheRight) {
    // Without a right, a kick sends nothing.
    t.hub.AdminKickPlayer(0, 2);
    EXPECT_TRUE(t.host->sent.empty());
    t.receive(packets::UserRight(1001, 1));
    t.hub.AdminKickPlayer(2, 2); // a level-1 admin cannot kick for good
    EXPECT_EQ(t.log.count("dialog.ShowModal"), 0u);
    EXPECT_TRUE(t.host->sent.empty());
    t.dialog.selected = 1;
    t.hub.AdminKickPlayer(1, 2);
    // Kind 1 shows a reason dialog with a 60 timeout and sends the chosen reason.
    EXPECT_TRUE(t.log.has("dialog.ShowModal 请选择24小时踢出的原因||2|60"));
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::AdminKick(1, 2, "说脏话"));
}

TEST_F(CommandsTest, AdminKickNotices) {
    t.receive(packets::AdminKick(0, 9, 2, "rude"));
    EXPECT_EQ(t.chat.lines.back(), (std::pair<std::string, std::int64_t>{"two已经被管理员踢出,原因：rude", 7}));
    // A kick of unknown kind leaves the table unblocked.
    t.receive(packets::AdminKick(7, 9, 1001, "rude")); // unknown kind
    EXPECT_FALSE(t.hub.Blocked());
    t.dialog.inModal = true;
    t.receive(packets::AdminKick(2, 9, 1001, "rude"));
    // A kind-2 kick of the own ID blocks and finalizes the table.
    EXPECT_TRUE(t.hub.Blocked());
    EXPECT_TRUE(t.hub.Finalized());
    EXPECT_TRUE(t.log.has("dialog.ShowModal 执行踢出|您已经被管理员永久踢出。\r\n原因：rude|0|3"));
}

TEST_F(CommandsTest, SafeBoxTexts) {
    struct Case {
        std::uint8_t b0, b1, code;
        std::string text;
    };
    // Bytes 0, 1 and 10 of an 11-byte reply choose the text, and an unknown code gives an empty
    // text.
    const Case cases[] = {{0, 0, 0, "请求成功。"},
                          {0, 0, 1, "请求失败。"},
                          {1, 0, 0, "取出成功。"},
                          {1, 1, 1, "存入失败。"},
                          {1, 1, 4, "对不起，只有会员才有权限。"},
                          {0, 0, 9, ""}};
    for (const Case& c : cases) {
        Bytes reply(11, 0);
        reply[0] = c.b0;
        reply[1] = c.b1;
        reply[10] = c.code;
        t.receive(packets::TableMessage(0, 21, reply));
        EXPECT_EQ(t.log.lines.back(), "client.SafeBoxResult " + c.text) << int(c.code);
    }
    std::array<std::uint8_t, 61> request{};
    request[0] = 0x5A;
    t.hub.SendSafeBox(request);
    // The 61-byte request goes out as 71 bytes with the request at offset 10, addressed to the own
    // ID.
    EXPECT_EQ(t.host->sent.back().bytes.size(), 71u);
    EXPECT_EQ(t.host->sent.back().bytes[10], 0x5A);
    EXPECT_EQ(t.host->sent.back().target, 1001);
}

TEST_F(CommandsTest, LookPermissionOnlyForTheOwnID) {
    // A permission naming another ID is ignored, and only the own ID's one sets the flag and tells
    // the client.
    t.receive(packets::LookPermission(0, 2, 1));
    EXPECT_EQ(t.hub.LookFlag(), 0);
    t.receive(packets::LookPermission(0, 1001, 1));
    EXPECT_EQ(t.hub.LookFlag(), 1);
    EXPECT_TRUE(t.log.has("client.LookPermission 1"));
    t.hub.SendLookPermission(true, 2);
    EXPECT_EQ(t.host->sent.back().bytes, penta::outbound::LookPermission(1001, 2, 1));
}

TEST_F(CommandsTest, LeaveWithoutGameClientOnlyDuringAGame) {
    t.hub.SetPluginClient(nullptr);
    t.hub.Finalize();
    // Without a game client, Finalize still sends one packet, which starts with byte 11.
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes[0], 11);
}

TEST_F(CommandsTest, UserAndSeatDataCarryTheOwnID) {
    Bytes stone{2, 7, 7};
    t.client.SendUserData(stone, 2);
    // User data is wrapped under the own ID and keeps the given target.
    EXPECT_EQ(t.host->sent.back().bytes, penta::outbound::TableMessage(1001, 1, stone));
    EXPECT_EQ(t.host->sent.back().target, 2);
    t.client.SendSeatData(stone);
    // Seat data goes out as a fixed 65537-byte packet.
    EXPECT_EQ(t.host->sent.back().bytes.size(), 65537u);
    std::vector<std::uint8_t> huge(65528);
    std::size_t before = t.host->sent.size();
    // A 65528-byte payload sends nothing at all.
    t.client.SendUserData(huge, 0); // does not fit the outgoing block
    EXPECT_EQ(t.host->sent.size(), before);
}
