// The hub of the earlier edition: own lines and broadcasts checked by the host before
// they go out, the mute list and the mute command, the single face folder and no
// request for the host's image list.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::User;

namespace {

void Seat(Table& t) {
    t.open(0xABC, 1001, "me");
    t.receive(packets::UserList({User(1001, "me", 0, true), User(20002, "two", 1, true)}));
    t.chat.lines.clear();
    t.host->sent.clear();
    t.log.lines.clear();
}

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
    const Case cases[] = {
        {"line allowed", false, "hello", "", {packets::TableText(1001, 67, "hello")}, {}},
        {"line refused", false, "bad word", "bad", {}, {"非法词汇,请重新输入!"}},
        {"broadcast allowed", true, "all", "", {packets::TableText(1001, 66, "[me]:all")}, {}},
        {"broadcast refused", true, "bad all", "bad", {}, {"非法词汇,请重新输入!"}},
    };
    for (const Case& c : cases) {
        Table table;
        Seat(table);
        table.host->refusedWord = c.refused;
        table.platform.tick = 60000; // past the interval between broadcasts
        if (c.broadcast) table.hub.SendShout(c.text);
        else table.hub.SendChatText(c.text);
        EXPECT_EQ(std::vector<std::string>{c.text}, table.host->submitted) << c.what;
        std::vector<packets::Bytes> sent;
        for (auto& p : table.host->sent) sent.push_back(p.bytes);
        EXPECT_EQ(c.sent, sent) << c.what;
        EXPECT_EQ(c.notices, Notices(table)) << c.what;
    }
}

TEST_F(EarlierHub, ShownLinesAreNotFilteredByTheHost) {
    t.host->filterIdentity = false;
    t.host->filterAnswer = "replaced";
    t.hub.SendChatText("own");
    t.receive(packets::TableText(20002, 67, "other"));
    EXPECT_EQ((std::vector<std::pair<std::string, std::int64_t>>{{"own", 1001}, {"other", 20002}}), t.chat.lines);
}

TEST_F(EarlierHub, MutedUserIsRefusedBeforeTheHostIsAsked) {
    t.receive(packets::TableText(0, 146, "5,1001,"));
    t.chat.lines.clear();
    t.hub.SendChatText("hello");
    EXPECT_TRUE(t.host->submitted.empty());
    EXPECT_TRUE(t.host->sent.empty());
    EXPECT_EQ(std::vector<std::string>{"您已被管理员禁言"}, notices());
}

TEST_F(EarlierHub, MuteCommandSendsTheRequestExceptForAdministrators) {
    t.receive(packets::UserRight(1001, 1));
    t.hub.PopupUserMenu(20002);
    const penta::TUserMenuItem& mute = t.platform.lastMenu.back();
    EXPECT_EQ("禁言此玩家", mute.Caption);
    EXPECT_TRUE(mute.Visible);
    t.hub.UserMenuClick(int(t.platform.lastMenu.size()) - 1);
    ASSERT_EQ(1u, t.host->sent.size());
    EXPECT_EQ(packets::TableMessage(20002, 146), t.host->sent[0].bytes);
    EXPECT_EQ(10u, t.host->sent[0].bytes.size());

    // Once muted, the item shows the mark; an administrator cannot be muted.
    t.receive(packets::TableText(0, 146, "20002,"));
    t.receive(packets::TableText(0, 145, "20002,"));
    t.host->sent.clear();
    t.hub.PopupUserMenu(20002);
    EXPECT_EQ("◆禁言此玩家", t.platform.lastMenu.back().Caption);
    t.hub.UserMenuClick(int(t.platform.lastMenu.size()) - 1);
    EXPECT_TRUE(t.host->sent.empty());
}

TEST_F(EarlierHub, SingleFaceFolderAndNoHostImageList) {
    EXPECT_EQ(t.hub.HostDir() + "\\Face\\", t.hub.FaceDir());
    EXPECT_TRUE(t.hub.FaceBigDir().empty());
    EXPECT_EQ(0u, t.log.count("host.GetImageList"));
    Table fresh;
    fresh.open();
    EXPECT_EQ(0u, fresh.log.count("host.GetImageList"));
    EXPECT_EQ(1u, fresh.log.count("host.GetHostDirectory"));
    std::string faces;
    fresh.client.GetFacePath(faces);
    EXPECT_EQ(fresh.hub.FaceDir(), faces);
}
