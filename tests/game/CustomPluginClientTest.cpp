// The game-client base: tips, table parameters, the roster and its queries.

#include "tests/bridge/HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::Bytes;
using packets::Roster;

namespace {

Bytes Params(const TTableParams& p, const std::vector<TRosterEntry>& roster, std::optional<std::int32_t> count = {}) {
    return packets::TableParamsRecord(p, roster, count);
}

} // namespace

// A tip record starts with byte 254; a body of 600 characters without a terminator is shown as its
// first 500 only, in a modal dialog whose text reads "提示|text|0|3".
TEST(CustomPluginClient, TipWithoutTerminatorIsCutAt500) {
    Table t;
    t.open();
    Bytes tip(1 + 600, 'z');
    tip[0] = 254;
    t.client.UserData(tip, 0);
    EXPECT_TRUE(t.log.has("dialog.ShowModal 提示|" + std::string(500, 'z') + "|0|3"));
    Bytes shortTip{254, 'h', 'i'};
    t.client.UserData(shortTip, 0);
    EXPECT_TRUE(t.log.has("dialog.ShowModal 提示|hi|0|3"));
    // Only the hall sends tips: a tip of two lines shows on two.
    Bytes twoLines{254, 'a', '\r', '\n', 'b', 0};
    // The trailing zero ends the tip, and the CR LF before it stays in the shown text.
    t.client.UserData(twoLines, 0);
    EXPECT_TRUE(t.log.has("dialog.ShowModal 提示|a\r\nb|0|3"));
}

TEST(CustomPluginClient, TableParametersApplyOnceAcknowledged) {
    Table t;
    t.open();
    t.host->sent.clear();
    TTableParams p{};
    p.HideInfo = 1;
    p.ChatForbidden = 1;
    p.MatchMode = 1;
    p.MinPlayerCount = 4;
    // The first record lists two entries and the second lists one; the second entry's last
    // argument marks it as out of the match.
    t.client.UserData(Params(p, {Roster(1, "a"), Roster(2, "b", 0, true)}), 0);
    t.client.UserData(Params(p, {Roster(1, "a")}), 0);
    // Only the first record is acknowledged, yet the second still replaces the roster, which ends
    // with one entry.
    ASSERT_EQ(t.host->sent.size(), 1u); // packet 7 only once
    EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::PlainID(7, 1001));
    EXPECT_TRUE(t.hub.TableReady());
    EXPECT_TRUE(t.user.HideInfo);
    EXPECT_TRUE(t.chat.ChatForbidden);
    EXPECT_FALSE(t.hub.AllowPopup());
    EXPECT_FALSE(t.hub.UserMenu()[1].Visible);
    EXPECT_EQ(t.client.MinPlayerCount(), 4);
    EXPECT_EQ(t.client.Roster.size(), 1u);
}

TEST(CustomPluginClient, BadRosterCountsKeepTheRoster) {
    Table t;
    t.open();
    TTableParams p{};
    t.client.UserData(Params(p, {Roster(1, "a"), Roster(2, "b")}), 0);
    p.RequiredGames = 9;
    // Counts of 201 and -1 are rejected, as is 3, which is more than the one entry sent. Each
    // leaves the old two-entry roster in place, while RequiredGames 9 from the same record still
    // applies.
    for (std::int32_t count : {201, -1, 3}) { // 3: more than the entries present
        t.client.UserData(Params(p, {Roster(5, "e")}, count), 0);
        EXPECT_EQ(t.client.Roster.size(), 2u) << count;
        EXPECT_EQ(t.client.GetRequiredGames(), 9);
    }
    // Cut to 100 bytes, the record is dropped whole. The full record that follows, with
    // RequiredGames 1 and no entries, empties the roster.
    Bytes cut = Params(p, {});
    cut.resize(100); // shorter than the parameter block: ignored
    p.RequiredGames = 1;
    t.client.UserData(cut, 0);
    EXPECT_EQ(t.client.GetRequiredGames(), 9);
    t.client.UserData(Params(p, {}), 0);
    EXPECT_TRUE(t.client.Roster.empty());
    EXPECT_EQ(t.client.CountActivePlayers(), 0);
    EXPECT_TRUE(t.client.MayLeaveMatch(1));
}

TEST(CustomPluginClient, MayLeaveMatch) {
    fakes::Log log;
    fakes::Client c(log);
    c.TableParams.RequiredGames = 5;
    // Entries read as user ID, name, games played and out of the match. So p, q and r are active
    // (three players) and s is not.
    c.Roster = {Roster(1, "p", 2), Roster(2, "q", 1), Roster(3, "r", 0), Roster(4, "s", 7, true)};
    c.TableParams.MinPlayerCount = 4;
    EXPECT_TRUE(c.MayLeaveMatch(1)); // three active players, fewer than 4
    c.TableParams.MinPlayerCount = 3;
    // With a minimum of 3, player 1 has played 2 games among three active players and may not
    // leave.
    EXPECT_FALSE(c.MayLeaveMatch(1));
    EXPECT_TRUE(c.MayLeaveMatch(3)); // no game played yet
    EXPECT_TRUE(c.MayLeaveMatch(4)); // out of the match
    EXPECT_TRUE(c.MayLeaveMatch(9)); // not in the roster
    EXPECT_EQ(c.GetGamesPlayed(1), 2);
    std::string name;
    c.GetRosterName(name, 2);
    EXPECT_EQ(name, "q");
    TRosterEntry e;
    // Looking up an unknown ID such as -1 yields an entry with UserID 0.
    c.FindRosterEntry(e, -1);
    EXPECT_EQ(+e.UserID, 0);
}

TEST(CustomPluginClient, NamesFromTheParameters) {
    fakes::Log log;
    fakes::Client c(log);
    std::string s = "x";
    c.GetMoneyName(s);
    EXPECT_EQ(s, "");
    // The first byte is taken as the name's length, here larger than the field, and the name read
    // back is capped at 19 characters.
    std::memcpy(c.TableParams.ScoreName, "\x63pts", 4); // a length byte beyond the field
    c.GetScoreName(s);
    EXPECT_EQ(s.size(), 19u);

    Table t;
    // With no plugin client set, the hub reports its default currency and score names.
    t.hub.SetPluginClient(nullptr);
    EXPECT_EQ(t.hub.GetMoneyName(), "游戏豆");
    EXPECT_EQ(t.hub.GetMoney2Name(), "Kelvar币");
    EXPECT_EQ(t.hub.GetScoreName(), "积分");
}

// A client with no hub ignores sends, reports false or zero from every query and logs nothing.
TEST(CustomPluginClient, WithoutHubEverythingIsNeutral) {
    fakes::Log log;
    fakes::Client c(log);
    c.SendChatText("x");
    c.SendReady();
    c.PlaySound("a.wav");
    c.SetGameRunning(true);
    EXPECT_FALSE(c.IsGameRunning());
    EXPECT_EQ(c.GetMyUserID(), 0);
    EXPECT_FALSE(c.IsSeated());
    EXPECT_TRUE(log.lines.empty());
}
