// The earlier edition's seats and board background: the level name under each
// player's name, the face of a sitter the hub does not know, and the second
// background picture chosen with "Option"/"BackGroundType".
#include <gtest/gtest.h>

#include "tests/game/GobangFakes.h"

using namespace penta;
using namespace penta::testing;

namespace {

// Three levels by score: L1 from the bottom, L2 from 100, L3 from 500.
std::map<std::string, std::string> Levels() {
    return {{"Level/LevelCount", "3"},  {"Level/Level1Name", "L1"},   {"Level/Level2Score", "100"},
            {"Level/Level2Name", "L2"}, {"Level/Level3Score", "500"}, {"Level/Level3Name", "L3"}};
}

STRU_PLUGIN_USERINFO Scored(std::int64_t id, std::uint8_t seat, bool seated, const char* nick, std::int64_t score) {
    STRU_PLUGIN_USERINFO u = TTable::User(id, seat, seated, nick);
    u.Score = score;
    return u;
}

} // namespace

TEST(EarlierSeats, LevelNameFollowsThePlayerOnTheSeat) {
    TTable t(Levels());
    t.Deliver(
        packets::UserList({Scored(TTable::kMe, 0, true, "me", 0), Scored(TTable::kOpponent, 1, true, "rival", 500)}));
    EXPECT_EQ(t.View.Labels[TSeatSide::Own].Level, "L1");
    // The other player's name is hidden without a user panel; the level is not.
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Name, "****");
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Level, "L3");

    // New scores of the players on the table's roster move the rival down a level.
    t.Record(packets::TableParamsRecord(
        TTableParams{}, {packets::Roster(TTable::kMe, "me"), packets::Roster(TTable::kOpponent, "rival")}));
    t.Deliver(packets::GameResult(2, {{TTable::kOpponent, -450, 50, 0, 0}}));
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Level, "L1");

    // An empty seat shows no level, between games and as "等待中.." during one.
    t.Deliver(packets::UserSeat(TTable::kOpponent, 1, 0));
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Level, "");
    t.Start();
    t.Client.UpdatePlayerLabels();
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Name, "等待中..");
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Level, "");
}

TEST(EarlierSeats, UnknownSitterGetsItsFaceAndTheSeatIsLaidOut) {
    TTable t(Levels());
    t.Deliver(packets::UserList({Scored(TTable::kMe, 0, true, "me", 0)}));
    const int relayouts = t.View.Relayouts;
    t.Client.UserSitDown("ghost", 3, 1, 9999);
    ASSERT_FALSE(t.View.Avatars.empty());
    EXPECT_EQ(t.View.Avatars.back(), (std::pair<int, std::string>{1, t.Hub.FaceDir() + "3.bmp"}));
    EXPECT_EQ(t.View.Relayouts, relayouts + 1);
    // Nothing is known of its money and score: no level.
    EXPECT_EQ(t.View.Labels[TSeatSide::Other].Level, "");
}

TEST(EarlierBoard, BackgroundTypeComesFromTheOptions) {
    struct Case {
        std::optional<std::string> option;
        std::uint8_t type;
    };
    const Case cases[] = {{"1", 1}, {"0", 0}, {std::nullopt, 0}, {"2", 0}, {"-1", 0}, {"x", 0}, {"257", 0}};
    for (const Case& c : cases) {
        std::map<std::string, std::string> ini;
        if (c.option) ini["Option/BackGroundType"] = *c.option;
        TTable t(ini);
        const std::string what = c.option.value_or("<none>");
        EXPECT_EQ(t.Client.State().BackGroundType, c.type) << what;
        // The table's first re-layout already draws on it.
        ASSERT_FALSE(t.View.RelayoutBackgrounds.empty()) << what;
        EXPECT_EQ(t.View.RelayoutBackgrounds.front(), c.type) << what;
    }
}

TEST(EarlierBoard, SwitchingTheBackgroundRedrawsTheBoardOnIt) {
    TTable t;
    StartGame(t);
    t.Click({7, 7});
    ASSERT_TRUE(t.View.StoneAt({7, 7}));
    t.Client.SetBackGroundType(1);
    EXPECT_EQ(t.Client.State().BackGroundType, 1);
    EXPECT_EQ(t.View.RelayoutBackgrounds.back(), 1);
    // The re-layout starts from the new background and draws the stones again.
    EXPECT_TRUE(t.View.StoneAt({7, 7}));
    t.Client.SetBackGroundType(2);
    EXPECT_EQ(t.Client.State().BackGroundType, 0);
    EXPECT_EQ(t.View.RelayoutBackgrounds.back(), 0);
}
