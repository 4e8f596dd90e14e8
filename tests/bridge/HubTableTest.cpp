// The hub's table open and close, paths, options, levels, the same-table rule,
// host failures and the packet path through the dispatch message.

#include "HubFakes.h"
#include "tests/support/HubPackets.h"

#include <gtest/gtest.h>

#include "common/Edition.h"

using fakes::Table;
using packets::Bytes;

namespace {

// Class ID that the hub joins into the ini, image and sound paths, the marker window caption and
// the challenge text.
const std::string kClassID = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";

// Keeps the log lines that end in suffix, in log order. The length check comes first, because
// compare with a start position past the line's end would throw std::out_of_range.
std::vector<std::string> Matching(const fakes::Log& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& l : log.lines)
        if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(l);
    return out;
}

} // namespace

// Opening builds every directory from the host and plugin folders. The doubled backslashes come
// from joining a folder that ends in one to a part that starts with one, and the tests fix that
// exact form. Only Gobang.bmp exists, so it becomes the icon.
TEST(HubTable, OpenSetsPathsBroadcastsAndSendsReady) {
    Table t;
    t.platform.files.insert("C:\\Plugin\\\\Image\\" + kClassID + "\\Gobang.bmp");
    int initialized = 0;
    t.hub.OnInitialize = [&](TCustomPluginShare&) { ++initialized; };
    t.open(0xABC, 1001, "me");

    EXPECT_EQ(t.hub.HostDir(), "C:\\Hall\\");
    // The earlier edition has one face folder and never asks for the host's images.
    if constexpr (penta::edition::kSingleFaceFolder) {
        EXPECT_EQ(t.hub.FaceDir(), "C:\\Hall\\\\Face\\");
    } else {
        EXPECT_EQ(t.hub.FaceSmallDir(), "C:\\Hall\\\\Face\\Small\\");
        EXPECT_EQ(t.hub.FaceBigDir(), "C:\\Hall\\\\Face\\Big\\");
    }
    EXPECT_EQ(t.hub.PluginDir(), "C:\\Plugin\\");
    EXPECT_EQ(t.hub.SoundDir(), "C:\\Plugin\\\\Sound\\" + kClassID + "\\");
    EXPECT_TRUE(t.log.has("platform.OpenIniFile C:\\Plugin\\\\" + kClassID + ".ini"));
    EXPECT_TRUE(t.log.has("platform.Icon C:\\Plugin\\\\Image\\" + kClassID + "\\Gobang.bmp"));
    // The earlier edition never asks the host for images, so the pointer stays null.
    EXPECT_EQ(t.hub.HostImages(), penta::edition::kEarlier ? nullptr : &t.host->images);
    EXPECT_EQ(initialized, 1);

    // Every partner loads its options before any partner initializes, each pass in the same fixed
    // order of seven.
    EXPECT_EQ(
        Matching(t.log, ".LoadOptions"),
        (std::vector<std::string>{"user.LoadOptions", "chat.LoadOptions", "client.LoadOptions", "score.LoadOptions",
                                  "action.LoadOptions", "dialog.LoadOptions", "option.LoadOptions"}));
    EXPECT_EQ(Matching(t.log, ".Initialize"),
              (std::vector<std::string>{"user.Initialize", "chat.Initialize", "client.Initialize", "score.Initialize",
                                        "action.Initialize", "dialog.Initialize", "option.Initialize"}));
    // The marker caption is the class ID, a dash and the table key 0xABC in uppercase hex.
    EXPECT_TRUE(t.log.has("platform.CreateMarkerWindow " + kClassID + "-ABC"));
    // Opening sends exactly one packet: the ready message for 1001, addressed to target 0 under
    // the table key.
    ASSERT_EQ(t.host->sent.size(), 1u);
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableMessage(1001, 2));
    EXPECT_EQ(t.host->sent[0].target, 0);
    EXPECT_EQ(t.host->sent[0].tableKey, 0xABC);
    // The client's version line arrives as a kind-1 text.
    ASSERT_FALSE(t.chat.lines.empty());
    EXPECT_EQ(t.chat.lines[0], (std::pair<std::string, std::int64_t>{"[提示]:当前客户端版本为:5.0.0.1", 1}));
}

// The ini is registered under both the doubled and the single backslash path, so the lookup
// succeeds whichever form the hub uses.
TEST(HubTable, OptionsAndLevelsComeFromTheFiles) {
    Table t;
    auto ini = std::make_shared<fakes::Ini>();
    ini->values = {{"Option/HaveSound", "0"},      {"Option/NeedShout", "0"},  {"Level/LevelCount", "3"},
                   {"Level/Level1Score", "5000"},  {"Level/Level1Name", "L1"}, {"Level/Level2Score", "100"},
                   {"Level/Level2Name", "L2"},     {"Level/Level3Score", "x"}, {"Level/Level3Name", "L3"},
                   {"Level/LevelRelateScore", "0"}};
    t.platform.inis["C:\\Plugin\\\\" + kClassID + ".ini"] = ini;
    t.platform.inis["C:\\Plugin\\" + kClassID + ".ini"] = ini;
    t.open();
    EXPECT_FALSE(t.hub.HaveSound());
    EXPECT_FALSE(t.hub.NeedShout());
    ASSERT_EQ(t.hub.Levels().size(), 3u);
    // The first level's threshold is always the lowest value, whatever the file says (here 5000).
    // The unparsable "x" for level 3 reads as 0.
    EXPECT_EQ(t.hub.Levels()[0].Score, -2147483647);
    EXPECT_EQ(t.hub.Levels()[1].Score, 100);
    EXPECT_EQ(t.hub.Levels()[2].Score, 0);
    EXPECT_FALSE(t.hub.LevelRelateScore());
    // HaveSound is 0, so opening plays nothing.
    EXPECT_EQ(t.log.count("sound "), 0u); // sounds are off
}

// GetLevelName takes the highest level whose threshold is at or below the score: 99 gives L1, 100
// and 499 give L2, 10000 gives L3. -2147483648 lies below the forced first threshold, so it gets
// an empty name. The user panel gives the same answer.
TEST(HubTable, LevelNamesByThreshold) {
    Table t;
    auto ini = std::make_shared<fakes::Ini>();
    ini->values = {{"Level/LevelCount", "3"},  {"Level/Level1Name", "L1"},   {"Level/Level2Score", "100"},
                   {"Level/Level2Name", "L2"}, {"Level/Level3Score", "500"}, {"Level/Level3Name", "L3"}};
    t.platform.inis["C:\\Plugin\\" + kClassID + ".ini"] = ini;
    t.open();
    EXPECT_EQ(t.hub.GetLevelName(0, 99), "L1");
    EXPECT_EQ(t.hub.GetLevelName(0, 100), "L2");
    EXPECT_EQ(t.hub.GetLevelName(0, 10000), "L3");
    EXPECT_EQ(t.hub.GetLevelName(0, -2147483648LL), "");
    EXPECT_EQ(t.user.GetLevelName(0, 100), "L2");

    // A table with no ini file has no levels, and every name is empty.
    Table empty;
    empty.open();
    EXPECT_TRUE(empty.hub.Levels().empty());
    EXPECT_EQ(empty.hub.GetLevelName(0, 100), "");
}

// A count of two billion is not trusted: at most 1000 levels are built.
TEST(HubTable, HugeLevelCountIsBounded) {
    Table t;
    auto ini = std::make_shared<fakes::Ini>();
    ini->values = {{"Level/LevelCount", "2000000000"}};
    t.platform.inis["C:\\Plugin\\" + kClassID + ".ini"] = ini;
    t.open();
    EXPECT_LE(t.hub.Levels().size(), 1000u);
}

// The three tables share one desktop, so each can see the others. The second copy of key 0xABC is
// refused: it shows the modal warning and plays the error sound. It then sends only the leave
// packet (first byte 11) and closes with its key, 2748. A different key is not affected.
TEST(HubTable, SecondCopyOfTheSameTableIsRefused) {
    fakes::Desktop desktop;
    Table first(&desktop), second(&desktop), other(&desktop);
    first.open(0xABC);
    second.open(0xABC);
    other.open(0xABD);

    EXPECT_TRUE(second.hub.Blocked());
    EXPECT_TRUE(second.hub.Finalized());
    EXPECT_TRUE(second.log.has("dialog.ShowModal 作弊嫌疑|同一桌不可启动两个号,您不能坐在这里！|0|10"));
    EXPECT_TRUE(second.log.has("sound Public_Error.mp3"));
    ASSERT_EQ(second.host->sent.size(), 1u); // only the leave packet, no ready packet
    EXPECT_EQ(second.host->sent[0].bytes[0], 11);
    EXPECT_EQ(second.log.lines.back(), "host.PluginClosed 2748");

    EXPECT_FALSE(first.hub.Blocked());
    EXPECT_FALSE(other.hub.Blocked());
    EXPECT_EQ(other.host->sent.size(), 1u);
}

// A second Finalize does nothing. The one run plays the exit sound first, sends the sub-code 96
// message before the leave packet and closes the plugin last. It also ends a running dialog, drops
// the host images and has each of the seven partners save and finalize once.
TEST(HubTable, FinalizeRunsOnceInOrder) {
    Table t;
    t.open();
    t.receive(packets::UserList({packets::User(1001, "me", 1, true)}));
    t.log.lines.clear();
    t.host->sent.clear();
    int finalized = 0;
    t.hub.OnFinialize = [&](TCustomPluginShare&) { ++finalized; };
    t.hub.Finalize();
    t.hub.Finalize();

    EXPECT_EQ(finalized, 1);
    ASSERT_EQ(t.host->sent.size(), 2u);
    EXPECT_EQ(t.host->sent[0].bytes, packets::TableMessage(1001, 96));
    EXPECT_EQ(t.host->sent[1].bytes, (Bytes{11, 0xE9, 0x03, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.log.lines.front(), "sound Public_Exit.mp3");
    EXPECT_EQ(t.log.lines.back(), "host.PluginClosed 2748");
    EXPECT_EQ(t.dialog.modalResult, drClosed); // a running dialog ends with 3
    EXPECT_EQ(t.hub.HostImages(), nullptr);
    auto saves = Matching(t.log, ".SaveOptions");
    auto finals = Matching(t.log, ".Finalize");
    EXPECT_EQ(saves.size(), 7u);
    EXPECT_EQ(finals.size(), 7u);
}

// Without SetInterface there is no host folder, so the face path is relative, and SendReady and
// Finalize send nothing.
TEST(HubTable, WithoutHostNothingIsRequested) {
    Table t;
    t.hub.Initialize("T", "me", 5, 0, 1, 0);
    EXPECT_EQ(penta::edition::kSingleFaceFolder ? t.hub.FaceDir() : t.hub.FaceSmallDir(),
              penta::edition::kSingleFaceFolder ? "\\Face\\" : "\\Face\\Small\\");
    t.hub.SendReady();
    t.hub.Finalize();
    EXPECT_TRUE(t.host->sent.empty());
}

// A failing host request raises PluginError of kind HostRequest and ends the operation where it
// stands: Initialize leaves the table not ready.
TEST(HubTable, FailedHostRequestEndsTheOperation) {
    Table t;
    t.host->failing.insert("GetHostParam");
    EXPECT_THROW(t.hub.SetInterface(t.host), penta::PluginError);

    Table u;
    u.host->failing.insert("SendPacket");
    u.hub.SetInterface(u.host);
    try {
        u.hub.Initialize("T", "me", 5, 0, 1, 0);
        FAIL() << "no error raised";
    } catch (const penta::PluginError& e) {
        EXPECT_EQ(e.kind(), penta::PluginError::Kind::HostRequest);
    }
    EXPECT_FALSE(u.hub.TableReady());
    // Finalize stops at the failing leave packet; the flags set before it stay.
    EXPECT_THROW(u.hub.Finalize(), penta::PluginError);
    EXPECT_TRUE(u.hub.Finalized());
    EXPECT_FALSE(u.log.has("host.PluginClosed 5"));
}

// PrepCommand ignores a zero or negative length: no callback and no client data. A real packet
// goes through the dispatch message. The callback gets the whole packet length and the client gets
// only the payload.
TEST(HubTable, PacketsRunThroughTheDispatchMessage) {
    Table t;
    t.open();
    int prepared = 0;
    t.hub.OnPrepCommand = [&](TCustomPluginShare&, int len, const std::uint8_t*) { prepared += len; };
    Bytes stone = packets::TableMessage(0, 17, Bytes{3, 7, 7});
    t.hub.PrepCommand(0, stone.data());
    t.hub.PrepCommand(-1, stone.data());
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(t.client.userData.empty());

    t.receive(stone);
    EXPECT_EQ(prepared, int(stone.size()));
    EXPECT_TRUE(t.log.has("platform.SendDispatchMessage 4660"));
    ASSERT_EQ(t.client.userData.size(), 1u);
    EXPECT_EQ(t.client.userData[0], (Bytes{3, 7, 7}));
    t.hub.DispatchCommand(); // the packet is forgotten once handled
    EXPECT_EQ(t.client.userData.size(), 1u);
}

// Each bad packet is dropped without an exception, and a valid packet afterwards is still
// delivered.
TEST(HubTable, MalformedPacketsAreIgnoredAndLaterPacketsWork) {
    Table t;
    t.open();
    const Bytes bad[] = {Bytes{9, 5, 0, 0, 0, 1, 2},
                         Bytes{16, 1, 0xFF, 0xFF, 0xFF, 0x7F},
                         Bytes{10, 1, 2},
                         Bytes{3, 1},
                         Bytes{19, 0},
                         Bytes{5},
                         packets::TableMessage(3, 22)};
    for (auto& b : bad) t.receive(b);
    t.receive(packets::TableMessage(0, 17, Bytes{3}));
    EXPECT_EQ(t.client.userData.size(), 1u);
}

// A mood kind must fit in a byte: 255 is accepted and 256 raises PluginError.
TEST(HubTable, MoodKindAbove255IsARangeError) {
    Table t;
    t.open();
    EXPECT_THROW(t.receive(packets::Mood(2, 0, 2, 256, "x")), penta::PluginError);
    EXPECT_NO_THROW(t.receive(packets::Mood(2, 0, 2, 255, "x")));
}

// Challenge 52 is answered with byte 53 followed by the MD5 digest of the class ID plus
// "abcdefghijklmnop". Challenge 51 gets no answer, and neither does any challenge once the plugin
// client is detached.
TEST(HubTable, ChallengeIsAnsweredWithTheDigest) {
    Table t;
    t.open();
    t.host->sent.clear();
    t.receive(packets::Challenge(52));
    ASSERT_EQ(t.host->sent.size(), 1u);
    std::string text = kClassID + "abcdefghijklmnop";
    auto digest = MD5String(text);
    Bytes expected{53};
    expected.insert(expected.end(), digest.begin(), digest.end());
    EXPECT_EQ(t.host->sent[0].bytes, expected);

    t.receive(packets::Challenge(51)); // a check sends nothing
    EXPECT_EQ(t.host->sent.size(), 1u);

    t.hub.SetPluginClient(nullptr);
    t.receive(packets::Challenge(52));
    EXPECT_EQ(t.host->sent.size(), 1u);
}

// If the marker window's caption no longer matches, the next user-ready packet finalizes the
// table, though the client is still told.
TEST(HubTable, ChangedMarkerCaptionFinalizesBeforeReady) {
    Table t;
    t.open();
    t.platform.marker->Rename("something else");
    t.receive(packets::UserReady(2, 2));
    EXPECT_TRUE(t.hub.Finalized());
    EXPECT_TRUE(t.log.has("client.UserReady 0"));
}

// A partner destroyed at the end of this block detaches itself, so the hub forgets the chat panel
// instead of keeping a dangling pointer.
TEST(HubTable, RemovedPartnersAreForgotten) {
    Table t;
    t.open();
    {
        fakes::ChatPanel extra(t.log);
        t.hub.SetPluginChat(&extra);
        EXPECT_EQ(extra.Share, &t.hub);
    }
    EXPECT_EQ(t.hub.PluginChat(), nullptr);
    t.receive(packets::TableText(0, 65, "system")); // the chat panel is gone: only the client sees it
    EXPECT_TRUE(t.log.has("client.SystemText system"));
}

// Each show call reaches its own panel, and table text beginning "@$" goes to the events panel.
TEST(HubTable, ForwardingOperationsReachTheirPanels) {
    Table t;
    t.open();
    t.hub.ShowActionEditor();
    t.hub.ShowOptionPanel();
    t.hub.ShowAdvicePanel();
    t.hub.InsertChatText("name", 1);
    t.hub.Invite();
    t.receive(packets::TableText(0, 65, "@$event"));
    EXPECT_TRUE(t.log.has("action.ShowPanel"));
    EXPECT_TRUE(t.log.has("option.ShowPanel"));
    EXPECT_TRUE(t.log.has("advice.ShowPanel"));
    EXPECT_TRUE(t.log.has("chat.InsertInputText name"));
    EXPECT_TRUE(t.log.has("host.Invite 0"));
    EXPECT_TRUE(t.log.has("events.ShowEvents @$event"));
}

// At most the given number of characters is shown: 100 shows all of "abc", 2 shows "ab" and 0
// shows nothing. All go out as kind 0.
TEST(HubTable, HostTextIsShownUpToItsLength) {
    Table t;
    t.open();
    t.chat.lines.clear();
    t.hub.ShowHostText(100, "abc");
    t.hub.ShowHostText(2, "abc");
    t.hub.ShowHostText(0, "abc");
    ASSERT_EQ(t.chat.lines.size(), 3u);
    EXPECT_EQ(t.chat.lines[0].first, "abc");
    EXPECT_EQ(t.chat.lines[1].first, "ab");
    EXPECT_EQ(t.chat.lines[2].first, "");
    EXPECT_EQ(t.chat.lines[0].second, 0);
}

// Start.wav exists and plays as is, while the missing Ready.wav falls back to Ready.mp3. Once
// sound is disabled nothing plays, which is why only four lines appear.
TEST(HubTable, SoundsFallBackToMp3) {
    Table t;
    t.open();
    t.platform.files.insert("C:\\Plugin\\Sound\\" + kClassID + "\\Start.wav");
    t.log.lines.clear();
    t.hub.PlaySound("Start.wav");
    t.hub.PlaySound("Ready.wav");
    // Each sound's file is looked up once: the table keeps playing what it found.
    t.platform.files.clear();
    t.platform.files.insert("C:\\Plugin\\Sound\\" + kClassID + "\\Ready.wav");
    t.hub.PlaySound("Start.wav");
    t.hub.PlaySound("Ready.wav");
    t.hub.SetSoundEnabled(false);
    t.hub.PlaySound("Start.wav");
    EXPECT_EQ(t.log.lines,
              (std::vector<std::string>{"sound Start.wav", "sound Ready.mp3", "sound Start.wav", "sound Ready.mp3"}));
}

// The 64-bit value 0x500000007 reaches the client as its low half, 7, and its high half, 5.
TEST(HubTable, SeatEventsAndServerDataReachTheClient) {
    Table t;
    t.open();
    t.receive(packets::SeatEvent(2, 9, 4, Bytes{1, 2, 3}));
    t.receive(packets::AdminText(0, 0x500000007LL, 3, "note"));
    EXPECT_TRUE(t.log.has("client.SeatData 4 3 9"));
    EXPECT_TRUE(t.log.has("client.AdminText 3 note 7 5"));
}
