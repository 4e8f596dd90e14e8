// Game results: totals, statistics, result lines and notifications.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::User;
using Line = std::pair<std::string, std::int64_t>;

namespace {

// Fixture: opens table 0xABC as user 1001 "me", counts every OnScoreChange call, lists me, two and
// three, sets parameters that count both score and money, then lets user 3 leave so that user is
// only reachable through FindLeftUser. Chat and log are cleared last so each test sees only its
// own output.
struct ResultsTest : ::testing::Test {
    Table t;
    int scoreChanges = 0;
    void SetUp() override {
        t.open(0xABC, 1001, "me");
        t.hub.OnScoreChange = [this](TCustomPluginShare&) { ++scoreChanges; };
        t.receive(packets::UserList({User(1001, "me", 0, true), User(2, "two", 1, true), User(3, "three")}));
        setParams(1, 1);
        t.receive(packets::UserLeave(3)); // in LeftUsers from now on
        t.chat.lines.clear();
        t.log.lines.clear();
    }
    // Sends table parameters as a sub-code 17 table message with a roster of me and two; score and
    // money choose which of the two columns a game result counts.
    void setParams(int score, int money) {
        TTableParams p{};
        p.ScoreCounted = score;
        p.MoneyCounted = money;
        std::memcpy(p.ScoreName, "\x04积分", 5);
        std::memcpy(p.MoneyName, "\x02豆", 3);
        t.receive(packets::TableMessage(
            0, 17, packets::TableParamsRecord(p, {packets::Roster(1001, "me"), packets::Roster(2, "two")})));
    }
};

} // namespace

// Each result row holds id, score change, score total, money change, money total. Totals are
// copied as given, and the two changes together decide the statistic: me has 10 + 5 > 0, a win.
// The log shows all four rows reaching the client, the zero-id row included, and the callback
// fires once.
TEST_F(ResultsTest, GameResultUpdatesRecordsAndPostsLines) {
    t.receive(
        packets::GameResult(1, {{1001, 10, 110, 5, 505}, {2, -10, 90, 5, 495}, {3, 0, 50, 0, 60}, {0, 0, 0, 0, 0}}));
    const STRU_PLUGIN_USERINFO* me = t.hub.FindUser(1001);
    EXPECT_EQ(+me->Score, 110);
    EXPECT_EQ(+me->Money, 505);
    EXPECT_EQ(+me->Wins, 1);
    EXPECT_EQ(+t.hub.FindUser(2)->Losses, 1);    // -10 + 5 < 0
    EXPECT_EQ(+t.hub.FindLeftUser(3)->Score, 0); // a left user's record is not updated
    // One kind-6 line per counted column, each name padded to eight characters ("me" plus six
    // spaces). The left user still gets a line, with 0.
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"本局积分:\rme      : +10\rtwo     : -10\rthree   : 0", 6},
                                               {"本局豆:\rme      : +5\rtwo     : +5\rthree   : 0", 6}}));
    EXPECT_TRUE(t.log.has("client.GameScoreResult 1 4"));
    EXPECT_EQ(scoreChanges, 1);
}

// Score +10 and money -10 add up to zero, so the game counts as a draw rather than a win or a
// loss.
TEST_F(ResultsTest, OppositeChangesCountAsADraw) {
    t.receive(packets::GameResult(1, {{2, 10, 0, -10, 0}}));
    EXPECT_EQ(+t.hub.FindUser(2)->Draws, 1);
}

// With HideInfo set, another player's name becomes a number taken from their row's position, here
// the first row, while my own name still shows.
TEST_F(ResultsTest, HiddenNamesAreNumberedByPosition) {
    t.user.HideInfo = true;
    t.receive(packets::GameResult(1, {{2, 1, 0, 0, 0}, {1001, -1, 0, 0, 0}}));
    EXPECT_EQ(t.chat.lines.front().first, "本局积分:\r玩家 1  : +1\rme      : -1");
}

// Only score is counted here, so only one line is posted. The roster name's \r and \n each become
// a space, so a name cannot break the result line.
TEST_F(ResultsTest, NamesGoOnOneLineAndTheLinesStay) {
    TTableParams p{};
    p.ScoreCounted = 1;
    std::memcpy(p.ScoreName, "\x04积分", 5);
    t.receive(packets::TableMessage(
        0, 17, packets::TableParamsRecord(p, {packets::Roster(1001, "me"), packets::Roster(2, "a\rb\nc")})));
    t.receive(packets::GameResult(1, {{2, 1, 0, 0, 0}, {1001, -1, 0, 0, 0}}));
    EXPECT_EQ(t.chat.lines, (std::vector<Line>{{"本局积分:\ra b c   : +1\rme      : -1", 6}}));
}

// With neither score nor money counted, a result changes no record, posts no line and fires no
// callback.
TEST_F(ResultsTest, TablesCountingNothingChangeNothing) {
    setParams(0, 0);
    t.receive(packets::GameResult(1, {{2, 10, 99, 0, 0}}));
    EXPECT_EQ(+t.hub.FindUser(2)->Score, 0);
    EXPECT_EQ(+t.hub.FindUser(2)->Wins, 0);
    EXPECT_TRUE(t.chat.lines.empty());
    EXPECT_EQ(scoreChanges, 0);
}

// Kind 2 sets the totals and fires the callback but adds no statistic or line. Kind 0, and kind 1
// with no rows, fire nothing more: the count stays 1.
TEST_F(ResultsTest, TotalsUpdateWithoutStatisticsOrLines) {
    t.receive(packets::GameResult(2, {{2, 10, 99, 1, 77}}));
    EXPECT_EQ(+t.hub.FindUser(2)->Score, 99);
    EXPECT_EQ(+t.hub.FindUser(2)->Money, 77);
    EXPECT_EQ(+t.hub.FindUser(2)->Wins, 0);
    EXPECT_TRUE(t.chat.lines.empty());
    EXPECT_EQ(scoreChanges, 1);
    t.receive(packets::GameResult(0, {{2, 10, 99, 1, 77}}));
    t.receive(packets::GameResult(1, {}));
    EXPECT_EQ(scoreChanges, 1);
}

// Turning off the client's result lines only silences chat; the statistics are still updated.
TEST_F(ResultsTest, ClientCanSuppressTheLines) {
    t.client.resultLines = false;
    t.receive(packets::GameResult(1, {{2, 10, 99, 1, 77}}));
    EXPECT_TRUE(t.chat.lines.empty());
    EXPECT_EQ(+t.hub.FindUser(2)->Wins, 1);
}

// An empty record gives a win rate of 0 rather than a division by zero. With 3 wins, 1 loss and 1
// escape the total is 4, so the escape is not added: 3/4 = 75% and 1/4 = 25%.
TEST(HubStatistics, Rates) {
    STRU_PLUGIN_USERINFO u{};
    EXPECT_EQ(TCustomPluginShare::WinRate(u), 0.0);
    u.Wins = 3;
    u.Losses = 1;
    u.Escapes = 1;
    EXPECT_EQ(TCustomPluginShare::TotalGames(u), 4);
    EXPECT_DOUBLE_EQ(TCustomPluginShare::WinRate(u), 75.0);
    EXPECT_DOUBLE_EQ(TCustomPluginShare::EscapeRate(u), 25.0);
}
