// Panel contracts: the watch rule, forwarding without a hub, the dialog's items.

#include "tests/bridge/HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

using fakes::Table;
using packets::User;

// Only CanLook on, the own user seated, seat 1 (the own seat) and the changed flag all together
// send exactly one LookPermission packet; each other case turns off one of these and expects
// nothing. Afterwards a user entering at the own seat triggers the same packet for the newcomer's
// id.
TEST(PanelBases, WatchRuleGrantsLookPermissionAtTheOwnSeat) {
    struct Case {
        const char* name;
        bool canLook, seated;
        std::uint8_t seat;
        bool changed, sends;
    };
    const Case cases[] = {
        {"granted", true, true, 1, true, true},       {"CanLook off", false, true, 1, true, false},
        {"other seat", true, true, 0, true, false},   {"own user standing", true, false, 1, true, false},
        {"not changed", true, true, 1, false, false},
    };
    for (const Case& c : cases) {
        Table t;
        t.open(0xABC, 1001, "me");
        t.receive(packets::UserList({User(1001, "me", 1, c.seated)}));
        // The user list may itself send packets, so the log is cleared and only what the seat
        // change causes gets counted.
        t.host->sent.clear();
        t.user.CanLook = c.canLook;
        // The 5 passed here is the one that appears as the middle field of the expected packet.
        t.user.UserSeatChanged(c.seat, true, c.changed, 5);
        EXPECT_EQ(t.host->sent.size(), c.sends ? 1u : 0u) << c.name;
        if (c.sends) {
            EXPECT_EQ(t.host->sent[0].bytes, penta::outbound::LookPermission(1001, 5, 1));
        }
    }
    Table t;
    t.open(0xABC, 1001, "me");
    t.receive(packets::UserList({User(1001, "me", 1, true)}));
    t.user.CanLook = true;
    t.host->sent.clear();
    // The entering user sits at seat 1, the own seat, so the packet names id 6.
    t.receive(packets::UserEnter(User(6, "six", 1, false)));
    EXPECT_EQ(t.host->sent.at(0).bytes, penta::outbound::LookPermission(1001, 6, 1));
}

// These panels are never linked to a hub: the forwarding calls do nothing and GetLevelName gives
// "". The only log line, advice.HidePanel, shows that SubmitAdvice still hides its panel.
TEST(PanelBases, WithoutHubForwardingDoesNothing) {
    fakes::Log log;
    fakes::UserPanel user(log);
    user.SendLookPermission(true, 5);
    user.InsertChatText("x", 0);
    user.PlaySound("a.wav");
    user.PopupUserMenu(5);
    EXPECT_EQ(user.GetLevelName(0, 100), "");
    fakes::AdvicePanel advice(log);
    advice.SubmitAdvice("text", 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"advice.HidePanel"}));
}

TEST(PanelBases, AdviceIsSentWithTheSystemText) {
    Table t;
    t.open(0xABC, 1001, "me");
    t.host->sent.clear();
    t.advice.SubmitAdvice("idea", 1001);
    // The expected packet carries 1001 twice, the text, and "sysinfo" as its last field.
    EXPECT_EQ(t.host->sent.at(0).bytes, penta::outbound::Advice(1001, 1001, "idea", "sysinfo"));
    EXPECT_TRUE(t.log.has("advice.HidePanel"));
}

TEST(PanelBases, DialogItems) {
    fakes::Log log;
    fakes::Dialog d(log);
    d.SetItemsFrom({"a", "b"});
    EXPECT_EQ(d.Items, (std::vector<std::string>{"a", "b"}));
    // A null list clears the items, just as an empty one does.
    d.SetItems(nullptr);
    EXPECT_TRUE(d.Items.empty());
    d.SetItemsFrom({});
    EXPECT_TRUE(d.Items.empty());
    // Finalize leaves the dialog with drClosed as its result.
    d.Finalize();
    EXPECT_EQ(d.modalResult, drClosed);
}

// The hub is destroyed at the end of the inner block, before the chat panel, and the panel's Share
// must then be null.
TEST(PanelBases, HubGoingFirstUnlinksPartners) {
    fakes::Log log;
    fakes::Desktop desktop;
    fakes::Platform platform(log, desktop);
    fakes::ChatPanel chat(log);
    {
        TPluginShare50 hub(platform);
        hub.SetPluginChat(&chat);
        EXPECT_EQ(chat.Share, &hub);
    }
    EXPECT_EQ(chat.Share, nullptr);
    chat.SendChatText("no hub"); // must not touch the destroyed hub
}
