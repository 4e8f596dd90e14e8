// The stand-in game hall with the real plug-in under COM: games run to a result, every
// plug-in at the table takes every record, result and score packet, and a host outlives
// a table server that goes away.

#include "framework/GbkText.h"
#include "tools/hall/LocalHall.h"
#include "tools/host/ChildProcess.h"
#include "tools/host/HostPictures.h"
#include "tools/host/HostSession.h"
#include "tools/host/PluginLoader.h"
#include "tools/server/TableClient.h"
#include "tools/server/TableService.h"
#include "tests/e2e/PluginPath.h"
#include "tests/support/Deadline.h"

#include "drawing/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <commctrl.h>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <memory>
#include <regex>
#include <string>

using namespace penta::hall;

namespace {

std::wstring widen(const char* s) { return std::wstring(s, s + std::strlen(s)); }

const std::string kPlugin = penta::e2e::PluginPath(HALL_PLUGIN);

class Hall : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override {
        std::string error;
        auto id = registerPlugin(widen(kPlugin.c_str()), error);
        ASSERT_TRUE(id) << error;
        classId = *id;
        icons = createUserIcons();
        ASSERT_NE(icons, nullptr);
    }
    void TearDown() override {
        sessions.clear();
        if (icons) ImageList_Destroy(icons);
    }

    HostSession& openSession(TableLink& link, std::int64_t key, std::int64_t userId, const std::string& nick) {
        std::string error;
        IOrbOpenInterface* plugin = createPlugin(classId, error);
        EXPECT_NE(plugin, nullptr) << error;
        sessions.push_back(std::make_unique<HostSession>(plugin, link, "", icons));
        plugin->Release();
        EXPECT_EQ(sessions.back()->open(key, "五子棋", userId, nick, 0), S_OK);
        return *sessions.back();
    }

    // Runs the window messages and the sessions until `done` or the time is up. The
    // sessions' clock is the test's: each round moves it on by kRoundMs however long the
    // round took, so that no game turns on how fast the machine is.
    bool runUntil(const std::function<bool()>& done, int seconds, const std::function<void(std::int64_t)>& extra = {}) {
        return penta::test::waitUntil(std::chrono::seconds(seconds), done, [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            clockMs += kRoundMs;
            if (extra) extra(clockMs);
            for (auto& s : sessions) s->pump(clockMs);
        });
    }

    static constexpr std::int64_t kRoundMs = 20;
    std::int64_t clockMs = 0;

    CLSID classId{};
    HIMAGELIST icons = nullptr;
    std::vector<std::unique_ptr<HostSession>> sessions;
};

void expectWholeGame(const SessionLog& log) {
    EXPECT_EQ(log.refused, 0);
    EXPECT_TRUE(log.acknowledgedParams); // the plug-in applied the table parameters
    EXPECT_GT(log.stones, 8);
    ASSERT_TRUE(log.resultType);
    EXPECT_TRUE(*log.resultType == 1 || *log.resultType == 3) << int(*log.resultType);
    EXPECT_EQ(log.scorePackets, 1);
    EXPECT_EQ(log.gamesOver, 1);
}

TEST_F(Hall, TwoPlugInsWatchAComputerGameToItsResult) {
    LocalHall hall;
    HallUser a, b;
    a.id = 11;
    a.nickName = "甲";
    b.id = 12;
    b.nickName = "乙";
    LocalHallLink linkA(hall, a, false), linkB(hall, b, false);
    HostSession& first = openSession(linkA, 0x1001, a.id, a.nickName);
    HostSession& second = openSession(linkB, 0x1002, b.id, b.nickName);
    hall.addComputer(900001, "电脑一", false);
    hall.addComputer(900002, "电脑二", false);
    ASSERT_TRUE(runUntil([&] { return first.log().gamesOver > 0 && second.log().gamesOver > 0; }, 120));
    expectWholeGame(first.log());
    expectWholeGame(second.log());
    EXPECT_EQ(first.log().stones, second.log().stones);
    EXPECT_EQ(first.log().resultSeat, second.log().resultSeat);
    first.close();
    second.close();
    EXPECT_TRUE(first.closed());
    EXPECT_TRUE(second.closed());
}

BOOL CALLBACK FindListView(HWND child, LPARAM out) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (std::wcscmp(name, L"SysListView32") != 0) return TRUE;
    *reinterpret_cast<HWND*>(out) = child;
    return FALSE;
}

BOOL CALLBACK CollectUserList(HWND w, LPARAM lists) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (std::wcscmp(cls, L"TFormPluginClient") != 0) return TRUE;
    HWND view = nullptr;
    EnumChildWindows(w, FindListView, reinterpret_cast<LPARAM>(&view));
    if (!view) return TRUE;
    std::vector<std::string> nicks;
    const int rows = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        wchar_t text[64] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 63;
        SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        nicks.push_back(penta::GbkFromWide(text));
    }
    reinterpret_cast<std::vector<std::vector<std::string>>*>(lists)->push_back(nicks);
    return TRUE;
}

// The nicknames in the user list of every table window of this thread, per window.
std::vector<std::vector<std::string>> UserListsOnScreen() {
    std::vector<std::vector<std::string>> lists;
    EnumThreadWindows(GetCurrentThreadId(), CollectUserList, reinterpret_cast<LPARAM>(&lists));
    return lists;
}

TEST_F(Hall, PlayersAndWatchersAreListedAtEveryTable) {
    LocalHall hall;
    hall.addComputer(900001, "电脑", false);
    HallUser player, watcher;
    player.id = 21;
    player.nickName = "Alice";
    watcher.id = 22;
    watcher.nickName = "Carol";
    LocalHallLink playerLink(hall, player), watcherLink(hall, watcher, false);
    // The sessions go before the links they use, whichever way the test ends.
    struct Closer {
        std::vector<std::unique_ptr<HostSession>>& sessions;
        ~Closer() { sessions.clear(); }
    } closer{sessions};
    openSession(playerLink, 0x1011, player.id, player.nickName);
    openSession(watcherLink, 0x1012, watcher.id, watcher.nickName);
    std::vector<std::vector<std::string>> lists;
    auto listed = [&] {
        lists = UserListsOnScreen();
        if (lists.size() != 2) return false;
        for (auto& l : lists)
            if (l.size() != 3) return false;
        return true;
    };
    ASSERT_TRUE(runUntil(listed, 30));
    // Each table lists its own user first, then the others as they arrived.
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(lists[0], (std::vector<std::string>{"Alice", "电脑", "Carol"}));
    EXPECT_EQ(lists[1], (std::vector<std::string>{"Carol", "电脑", "Alice"}));
    const HallUser* seen = hall.server().findUser(watcher.id);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->seated);
}

TEST_F(Hall, AHostOutlivesItsTableServer) {
    auto service = std::make_unique<TableService>(0);
    addComputersAfter(*service, 1, 1);
    TableClient link;
    HallUser me;
    me.id = 21;
    me.nickName = "me";
    std::string error;
    ASSERT_TRUE(link.connect("127.0.0.1:" + std::to_string(service->port()), me, error)) << error;
    HostSession& session = openSession(link, 0x2001, me.id, me.nickName);
    ASSERT_TRUE(
        runUntil([&] { return session.log().acknowledgedParams; }, 30, [&](std::int64_t now) { service->step(now); }));
    service.reset();
    ASSERT_TRUE(runUntil([&] { return session.serverLost(); }, 30));
    EXPECT_EQ(session.log().refused, 0);
    EXPECT_FALSE(session.closed());
    session.close();
    EXPECT_TRUE(session.closed());
}

// A child program with its output (and its errors) collected.
class Child {
public:
    explicit Child(const std::string& commandLine) {
        std::string error;
        started_ = process_.start(penta::WideFromGbk(commandLine), ChildProcess::Input::Inherited,
                                  ChildProcess::ErrorOutput::IntoOutput, error);
    }
    bool started() const { return started_; }
    // Reads what the child wrote so far.
    const std::string& output() {
        process_.readAvailable(output_);
        return output_;
    }
    std::optional<DWORD> waitExit(DWORD ms) {
        // The pipe is kept drained while waiting, so that the child never blocks on it.
        std::optional<DWORD> code;
        penta::test::waitUntil(
            std::chrono::milliseconds(ms), [&] { return (code = process_.waitForExit(50)).has_value(); },
            [&] { output(); }, std::chrono::milliseconds(0));
        output();
        return code;
    }

private:
    ChildProcess process_;
    std::string output_;
    bool started_ = false;
};

TEST_F(Hall, AComputerGameUnderTheFifthMoveChoiceReachesBothPlugIns) {
    TableRules rules;
    rules.fifthChoiceRule = true;
    std::string drops;
    LocalHall hall(rules, [&drops](const std::string& line) { drops += line + "\n"; });
    HallUser a;
    a.id = 21;
    a.nickName = "丙";
    LocalHallLink link(hall, a, false);
    HostSession& watcher = openSession(link, 0x1003, a.id, a.nickName);
    hall.addComputer(900001, "电脑一", false);
    hall.addComputer(900002, "电脑二", false);
    ASSERT_TRUE(runUntil([&] { return watcher.log().gamesOver > 0; }, 120));
    expectWholeGame(watcher.log());
    EXPECT_EQ(watcher.log().stones, static_cast<int>(hall.server().game().moves().size()));
    // Every offer and choice of the computers was legal (the watcher's request for a seat
    // is refused as at any table).
    EXPECT_EQ(drops.find("dropped a packet of user 90000"), std::string::npos) << drops;
    const auto& moves = hall.server().game().moves();
    ASSERT_GE(moves.size(), 7u);
    EXPECT_TRUE(moves[6] == moves[4] || moves[6] == moves[5]); // white kept one offered stone
    watcher.close();
    EXPECT_TRUE(watcher.closed());
}

std::string resultLine(const std::string& output) {
    std::smatch m;
    static const std::regex line("game over: result type [0-9]+, seat -?[0-9]+[^\r\n]*");
    return std::regex_search(output, m, line) ? m.str() : std::string();
}

TEST(HallPrograms, SelfPlayHostRunsAGameToAResult) {
    for (const char* rule : {"", " --fifth-move"}) {
        SCOPED_TRACE(rule);
        Child host(std::string("\"") + HALL_HOST + "\" --self-play --time-limit 240" + rule + " --plugin \"" + kPlugin +
                   "\"");
        ASSERT_TRUE(host.started());
        auto code = host.waitExit(300'000);
        ASSERT_TRUE(code) << host.output();
        EXPECT_EQ(*code, 0u) << host.output();
        EXPECT_NE(resultLine(host.output()), "") << host.output();
        EXPECT_NE(host.output().find("1 score packets"), std::string::npos) << host.output();
    }
}

// Our computer as a Gomocup brain program takes a seat of the self-play table through the
// protocol, and an engine that never answers is named with the time it was given.
TEST(HallPrograms, AnEngineProgramPlaysThroughTheBrainProtocol) {
    Child host(std::string("\"") + HALL_HOST + "\" --self-play --time-limit 240 --plugin \"" + kPlugin +
               "\" --engine \"" + HALL_BRAIN + "\"");
    ASSERT_TRUE(host.started());
    auto code = host.waitExit(300'000);
    ASSERT_TRUE(code) << host.output();
    EXPECT_EQ(*code, 0u) << host.output();
    EXPECT_NE(resultLine(host.output()), "") << host.output();
    EXPECT_EQ(host.output().find("the engine"), std::string::npos) << host.output();
}

TEST(HallPrograms, AnEngineThatDoesNotAnswerIsNamed) {
    Child host(std::string("\"") + HALL_HOST + "\" --self-play --time-limit 60 --plugin \"" + kPlugin +
               "\" --engine-wait 2 --engine \"" + HALL_SILENT_BRAIN + "\"");
    ASSERT_TRUE(host.started());
    auto code = host.waitExit(60'000);
    ASSERT_TRUE(code) << host.output();
    EXPECT_EQ(*code, 8u) << host.output();
    EXPECT_NE(host.output().find("did not answer within 2 s"), std::string::npos) << host.output();
}

// IDs 0 to 11 are the chat's kinds of line: pentahost refuses them before it loads anything.
TEST(HallPrograms, AUserIdBelowTwelveIsRefused) {
    for (const char* id : {"0", "7", "11"}) {
        Child host(std::string("\"") + HALL_HOST + "\" --user-id " + id + " --plugin \"" + kPlugin + "\"");
        ASSERT_TRUE(host.started());
        const auto code = host.waitExit(30'000);
        ASSERT_TRUE(code) << host.output();
        EXPECT_NE(*code, 0u) << id;
        EXPECT_NE(host.output().find("--user-id"), std::string::npos) << host.output();
    }
}

// pentahost's own table window, captured after it opened with the given nickname.
std::optional<penta::PixelImage> HostCapture(const std::string& nick, const std::string& key) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "pentahost-names-" + key + ".png";
    DeleteFileA(file.c_str());
    Child host(std::string("\"") + HALL_HOST + "\" --nick " + nick + " --table-key " + key +
               " --time-limit 60 --capture \"" + file + "\" --plugin \"" + kPlugin + "\"");
    const auto code = host.waitExit(90'000);
    EXPECT_TRUE(code && *code == 0) << host.output();
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    DeleteFileA(file.c_str());
    return penta::decodePng(png);
}

// Two names of one length differ on screen, and only in one label-sized place of the
// seats' column: a font without their letters would draw both as the same row of boxes.
TEST(HallPrograms, HostDrawsTheOwnNameLetterByLetter) {
    const auto first = HostCapture("Player", "41"), second = HostCapture("Mixbug", "42");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->width, second->width);
    ASSERT_EQ(first->height, second->height);
    constexpr int kSeatColumn = 240; // left of the board, both layouts
    int differing = 0;
    RECT box{first->width, first->height, -1, -1};
    for (int y = 0; y < first->height; ++y)
        for (int x = 0; x < std::min(kSeatColumn, first->width); ++x) {
            if (first->at(x, y) == second->at(x, y)) continue;
            ++differing;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                   std::max<LONG>(box.bottom, y)};
        }
    EXPECT_GT(differing, 0);
    EXPECT_LE(box.right - box.left, 90) << box.left << "," << box.top; // the width of a name label
    EXPECT_LE(box.bottom - box.top, 16) << box.left << "," << box.top;
}

TEST(HallPrograms, TwoHostsMeetOnLoopback) {
    Child server(std::string("\"") + HALL_SERVER + "\" --port 0 --computers 2 --wait-users 2 --one-game --quiet");
    ASSERT_TRUE(server.started());
    std::smatch m;
    static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    std::string out;
    penta::test::waitUntil(
        std::chrono::seconds(30), [&] { return std::regex_search(out = server.output(), m, listening); }, [] {},
        std::chrono::milliseconds(50));
    ASSERT_FALSE(m.empty()) << out;
    std::string address = "127.0.0.1:" + m[1].str();
    // One computer, two tables for the plug-in: each host needs its own table key.
    auto hostCommand = [&](const char* nick, const char* id) {
        return std::string("\"") + HALL_HOST + "\" --self-play --time-limit 240 --server " + address + " --nick " +
               nick + " --user-id " + id + " --table-key " + id + " --plugin \"" + kPlugin + "\"";
    };
    Child first(hostCommand("east", "31")), second(hostCommand("west", "32"));
    // Both pipes are drained while waiting, so that neither child blocks on its output.
    std::optional<DWORD> firstCode, secondCode;
    for (int i = 0; i < 3000 && !(firstCode && secondCode); ++i) {
        if (!firstCode) firstCode = first.waitExit(50);
        if (!secondCode) secondCode = second.waitExit(50);
    }
    ASSERT_TRUE(firstCode && secondCode) << first.output() << second.output();
    EXPECT_EQ(*firstCode, 0u) << first.output();
    EXPECT_EQ(*secondCode, 0u) << second.output();
    std::string result = resultLine(first.output());
    EXPECT_NE(result, "") << first.output();
    EXPECT_EQ(result, resultLine(second.output()));
}

} // namespace
