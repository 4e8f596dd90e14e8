// Chat and broadcast routing.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::Bytes;
using packets::User;
using Line = std::pair<std::string, std::int64_t>;

namespace {

// Each test opens a table for own ID 1001 named "me" with both users listed, then clears the chat,
// client, sent and log records, so the assertions see only what the test itself causes.
struct ChatTest : ::testing::Test {
    Table t;
    void SetUp() override {
        t.open(0xABC, 1001, "me");
        t.receive(packets::UserList({User(1001, "me", 0, true), User(20002, "two", 1, true)}));
        t.chat.lines.clear();
        t.client.chat.clear();
        t.host->sent.clear();
        t.log.lines.clear();
    }
    std::string sentText(std::size_t i) const {
        auto& b = t.host->sent.at(i).bytes;
        // Returns the bytes after the first ten of the i-th sent packet as text; at() throws when
        // fewer packets were sent.
        return std::string(b.begin() + 10, b.end());
    }
};

} // namespace

// The own line goes out as one packet and reaches the hub's handler, the chat panel and the
// client, each time under the own ID.
TEST_F(ChatTest, OwnLineIsSentShownAndReported) {
    std::vector<Line> reported;
    t.hub.OnChatText = [&](TCustomPluginShare&, std::int64_t from, const std::string& text) {
        reported.emplace_back(text, from);
    };
    t.chat.SendChatText("hello");
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableText(1001, 67, "hello"));
    EXPECT_EQ(reported, (std::vector<Line>{{"hello", 1001}}));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"hello", 1001}}));
    EXPECT_EQ(t.client.chat, (std::vector<Line>{{"hello", 1001}}));
    // The server's echo of the own line is not shown again.
    t.receive(packets::TableText(1001, 67, "hello"));
    // The echo arrives under the own ID with the same text, and the line count stays at one.
    EXPECT_EQ(t.chat.lines.size(), 1u);
}

TEST_F(ChatTest, LinesAreCutAt200Bytes) {
    t.hub.SendChatText(std::string(250, 'x'));
    // A 250-byte line is cut to 200 bytes.
    EXPECT_EQ(sentText(0).size(), 200u);
    t.hub.SendChatText(std::string(199, 'x') + "好");
    // Here the last character would cross the limit, so the whole character is dropped rather than
    // split.
    EXPECT_EQ(sentText(1).size(), 199u); // a double-byte character is not split
}

TEST_F(ChatTest, ActionWordExpandsTheTemplate) {
    // %1 takes the sender's name and %2 the target, and the sound option is keyed by the same
    // action word.
    t.options().values["Action/&hug"] = "%1 hugs %2";
    t.options().values["ActionSound/&hug"] = "hug.wav";
    t.hub.SendChatText("&hug");
    // Without a target, %2 becomes a fixed word followed by the own name in brackets; the sent
    // text starts with byte 7 and carries the typed word behind it, while the shown line does not.
    EXPECT_EQ(sentText(0), "\x07me hugs 大家(me)&hug");
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"\x07me hugs 大家(me)", 1001}}));
    // The sound is logged under the .mp3 name even though the option names a .wav file.
    EXPECT_TRUE(t.log.has("sound hug.mp3"));

    t.hub.SendChatText("&hug <20002>");
    // A "<ID>" after the word makes that listed user's name the %2 target.
    EXPECT_EQ(sentText(1), "\x07me hugs two(me)&hug <20002>");

    // A name holding "<" is not put in: the line stays as typed, and the typed text
    // still travels along behind it.
    t.receive(packets::UserEnter(User(30003, "a<b", 0, false)));
    t.host->sent.clear();
    t.hub.SendChatText("&hug <30003>");
    // The typed text goes out unexpanded and is followed by the typed text once more.
    EXPECT_EQ(sentText(0), "&hug <30003>&hug <30003>");
}

TEST_F(ChatTest, ActionNamesContainingTheMarkerAreNotExpandedTwice) {
    t.options().values["Action/&hug"] = "%1 hugs %2";
    Table u;
    // A sender name holding "%2" is put in as it stands, so the marker in the name is not replaced
    // again.
    u.open(0xABC, 1001, "a%2b");
    u.options().values["Action/&hug"] = "%1 hugs %2";
    u.host->sent.clear();
    u.hub.SendChatText("&hug");
    auto& b = u.host->sent.at(0).bytes;
    EXPECT_EQ(std::string(b.begin() + 10, b.end()), "\x07"
                                                    "a%2b hugs 大家(a%2b)&hug");
}

TEST_F(ChatTest, AdminLinesAndSpeakNotice) {
    // After the own ID gets a right and is named in a kind-147 list, a line starting with "->"
    // goes out as two packets: a kind-148 message first, then the text without its prefix; the
    // chat shows the prefixed line under 8.
    t.receive(packets::UserRight(1001, 1));
    t.receive(packets::TableText(0, 147, "1001,"));
    t.hub.SendChatText("->attention");
    ASSERT_EQ(t.host->sent.size(), 2u);
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableMessage(1001, 148));
    EXPECT_EQ(t.host->sent[1].bytes, penta::outbound::AdminText(1001, "attention"));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"->attention", 8}}));
}

TEST_F(ChatTest, OthersLinesPlayTheInformationSoundUnlessBlocked) {
    t.receive(packets::TableText(20002, 67, "hi"));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"hi", 20002}}));
    EXPECT_TRUE(t.log.has("sound Public_Information.mp3"));
    // ToggleBlock acts on the user whose menu was popped up last, and after it that user's lines
    // are no longer shown.
    t.hub.PopupUserMenu(20002);
    t.hub.ToggleBlock();
    t.chat.lines.clear();
    t.receive(packets::TableText(20002, 67, "hi again"));
    EXPECT_TRUE(t.chat.lines.empty());
}

TEST_F(ChatTest, AdminsCannotBeBlocked) {
    // The kind-145 list makes 20002 an admin, so the block is refused and a notice line is added.
    t.receive(packets::TableText(0, 145, "20002,"));
    t.hub.PopupUserMenu(20002);
    t.hub.ToggleBlock();
    EXPECT_FALSE(t.hub.IsBlocked(20002));
    EXPECT_EQ(t.chat.lines.back().first, "不可屏蔽管理员的聊天信息");
}

TEST_F(ChatTest, HostFilterRewritesOrDropsLines) {
    t.host->filterIdentity = false;
    t.host->filterAnswer = "***";
    // With filterIdentity off, the host's answer replaces the line text, and an answer length of 0
    // drops the line.
    t.receive(packets::TableText(20002, 67, "bad word"));
    t.host->filterOutLen = 0;
    t.receive(packets::TableText(20002, 67, "dropped"));
    // A host answering more bytes than its buffer holds is cut to the buffer.
    t.host->filterOutLen = 100000;
    t.host->filterAnswer = "abcdefghijklmnopqrstuvwxyz";
    t.receive(packets::TableText(20002, 67, "abc"));
    ASSERT_EQ(t.chat.lines.size(), 2u);
    EXPECT_EQ(t.chat.lines[0].first, "***");
    EXPECT_EQ(t.chat.lines[1].first, "abcdefghijklm"); // 3 + 10 bytes
}

TEST_F(ChatTest, BroadcastLimits) {
    // The fake clock moves forward by the given milliseconds before each shout; 1 means refused
    // with a notice under 7, and 0 means sent.
    auto shout = [&](const std::string& text, std::uint32_t after) {
        t.platform.tick += after;
        return t.hub.SendShout(text);
    };
    EXPECT_EQ(shout("first", 1000), 1); // 1 s after opening
    EXPECT_EQ(t.chat.lines.back(), (Line{"不能频繁发送广播信息!", 7}));
    EXPECT_EQ(shout("first", 4000), 0); // 5 s after opening
    EXPECT_EQ(t.host->sent.back().bytes, packets::TableText(1001, 66, "[me]:first"));
    EXPECT_EQ(shout("second", 3000), 1);
    // Together with the refusal 3 s after the last accepted shout, the minimum gap is more than 3
    // s and no more than 4.5 s.
    EXPECT_EQ(shout("second", 1500), 0); // 4.5 s after the last accepted one
    EXPECT_EQ(shout("second", 10000), 1);
    // The same text as the last accepted shout is refused however long ago it was.
    EXPECT_EQ(t.chat.lines.back(), (Line{"不可重复相同广播信息,请重新输入!", 7}));
    EXPECT_EQ(shout("see www.example.com", 10000), 1);
    EXPECT_EQ(t.chat.lines.back(), (Line{"无效广播信息,请重新输入!", 7}));
    // An empty shout is refused as well.
    EXPECT_EQ(shout("", 10000), 1);

    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += "好";
    // The limit counts characters, not bytes: 81 double-byte characters are refused and 80 are
    // sent.
    EXPECT_EQ(shout(eighty + "好", 10000), 1);
    EXPECT_EQ(t.chat.lines.back(), (Line{"广播信息不能超过80个字符！", 7}));
    EXPECT_EQ(shout(eighty, 10000), 0);
}

TEST_F(ChatTest, BroadcastsFromOthersFollowNeedShout) {
    // With NeedShout at 0 after LoadOptions, broadcasts from others are dropped, while the own one
    // is still shown under 10.
    t.options().values["Option/NeedShout"] = "0";
    t.hub.LoadOptions();
    t.receive(packets::TableText(20002, 66, "[two]:buy"));
    t.receive(packets::TableText(1001, 66, "[me]:sell"));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"[me]:sell", 10}}));
}

TEST_F(ChatTest, SystemAndKindTexts) {
    // A kind-65 text from 0 shows under 7; a kind-73 text "N@text" shows its text under N; texts
    // without the marker or with a non-numeric prefix are dropped.
    t.receive(packets::TableText(0, 65, "maintenance"));
    t.receive(packets::TableText(0, 73, "9@message"));
    t.receive(packets::TableText(0, 73, "no marker"));
    t.receive(packets::TableText(0, 73, "x@not a number"));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"maintenance", 7}, {"message", 9}}));
    EXPECT_TRUE(t.log.has("client.SystemText message"));
}

TEST_F(ChatTest, ListsAndMuteNotices) {
    t.receive(packets::UserEnter(User(5, "boss")));
    t.chat.lines.clear();
    t.receive(packets::TableText(5, 145, "5,"));
    EXPECT_EQ(t.hub.AdminIDs(), ""); // only from 0 or the own ID
    t.receive(packets::TableText(1001, 145, "5,"));
    EXPECT_EQ(t.hub.AdminIDs(), "5,");
    EXPECT_TRUE(t.log.has("user.AdminListChanged 5,"));
    // A mute list comes under the ID of the user whose mute changed, and the notice names
    // him; from the hall it is taken silently.
    t.receive(packets::TableText(20002, 146, "20002,"));
    EXPECT_EQ(t.hub.MutedIDs(), "20002,");
    t.receive(packets::TableText(0, 146, "7,"));
    EXPECT_EQ(t.hub.MutedIDs(), "7,");
    t.receive(packets::TableText(5, 146, "7,"));
    // The notice says "muted" when the sender's ID is in the new list and "unmuted" when it is
    // not, naming the sender each time.
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"\"two\"已被管理员禁言", 8}, {"\"boss\"已被管理员解除禁言", 8}}));
}

TEST_F(ChatTest, ShoutShowsUnderItsSender) {
    // A shout from a listed user is prefixed with that sender's name, even when its text already
    // starts with another user's bracketed name; shouts from an unlisted ID, the own ID or 0 show
    // as sent.
    t.receive(packets::UserEnter(User(30003, "Mallory", 0, false)));
    t.chat.lines.clear();
    t.receive(packets::TableText(20002, 66, "[two]:buy"));
    t.receive(packets::TableText(30003, 66, "[two]:我认输"));
    t.receive(packets::TableText(30003, 66, "plain"));
    t.receive(packets::TableText(40004, 66, "stranger"));
    t.receive(packets::TableText(1001, 66, "[me]:sell"));
    t.receive(packets::TableText(0, 66, "[hall]:news"));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"[two]:buy", 10},
                                               {"[Mallory]:[two]:我认输", 10},
                                               {"[Mallory]:plain", 10},
                                               {"stranger", 10}, // a broadcast the hall passes on from another room
                                               {"[me]:sell", 10},
                                               {"[hall]:news", 10}}));
}

TEST_F(ChatTest, TableTextPacket31IsShown) {
    // A 300-byte line is shown cut to 200 bytes under ID 7.
    t.receive(packets::TableTextPacket(7, std::string(300, 'y')));
    ASSERT_EQ(t.chat.lines.size(), 1u);
    EXPECT_EQ(t.chat.lines[0], (Line{std::string(200, 'y'), 7}));
}
