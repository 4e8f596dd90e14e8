// The user list of the table window, driven through COM as a hall does: user
// packets in, the list view's rows and cells read back with its own messages, header
// clicks, the skinned user menu read while it is open and its commands' packets byte
// for byte, the seats' names, captures, and bad user packets.

#include "framework/GbkText.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/MenuDriver.h"
#include "tests/e2e/TableDriver.h"
#include "tests/support/Deadline.h"
#include "tests/support/HubPackets.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace penta::e2e;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A user with the fields the list and the menu show.
struct UserSpec {
    std::int64_t id;
    std::string nick;
    std::uint8_t seat = 0, seated = 0;
    std::int64_t money = 0, money2 = 0, score = 0;
    std::int32_t wins = 0, losses = 0, draws = 0, escapes = 0, drops = 0;
    std::uint8_t vip = 0;
};

STRU_PLUGIN_USERINFO Record(const UserSpec& u) {
    STRU_PLUGIN_USERINFO r = packets::User(u.id, u.nick, u.seat, u.seated != 0);
    r.Money = u.money;
    r.Money2 = u.money2;
    r.Score = u.score;
    r.Wins = u.wins;
    r.Losses = u.losses;
    r.Draws = u.draws;
    r.Escapes = u.escapes;
    r.Drops = u.drops;
    r.VipLevel = u.vip;
    return r;
}

Bytes Enter(const UserSpec& u) { return packets::UserEnter(Record(u)); }

Bytes List(const std::vector<UserSpec>& users, std::int32_t count) {
    std::vector<STRU_PLUGIN_USERINFO> records;
    for (const UserSpec& u : users) records.push_back(Record(u));
    return packets::UserList(records, count);
}

// A plain update of the totals (Kind 2).
Bytes Totals(std::int64_t id, std::int64_t scoreChange, std::int64_t score, std::int64_t money) {
    return packets::GameResult(2, {TScoreResult{id, scoreChange, score, 0, money}});
}

// 3, Me, sub-code, then the tail.
Bytes Expected(std::int64_t me, std::uint8_t sub, const Bytes& tail = {}) {
    Bytes p = packets::TableMessage(me, sub);
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
}
Bytes Int64Tail(std::int64_t v) { return packets::Raw(&v, sizeof v); }

// The room's parameters record (type 255) as the server sends it to the table, with
// the names of the moneys and the score and the hidden-data switch.
Bytes RoomParams(bool hideInfo) {
    Bytes record{255, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes fields(129, 0);
    fields[41] = hideInfo ? 1 : 0;
    auto name = [&fields](std::size_t at, const std::string& text) {
        fields[at] = static_cast<std::uint8_t>(text.size());
        std::memcpy(&fields[at + 1], text.data(), text.size());
    };
    name(45, "Kelvar币"); // Money2Name
    name(87, "游戏豆");   // MoneyName
    name(108, "积分");    // ScoreName
    record.insert(record.end(), fields.begin(), fields.end());
    record.insert(record.end(), {0, 0, 0, 0}); // no roster
    return packets::TableMessage(0, 17, record);
}

HWND ListView(HWND window) { return FindDescendant(window, L"SysListView32"); }

Rows ReadRows(HWND view) {
    Rows rows;
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int count = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> cells;
        for (int c = 0; c < columns; ++c) {
            wchar_t text[128] = {};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = 127;
            SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            cells.push_back(penta::GbkFromWide(text));
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> Nicks(HWND view) {
    std::vector<std::string> out;
    for (auto& row : ReadRows(view)) out.push_back(row.empty() ? "" : row[0]);
    return out;
}

void SelectRow(HWND view, int index) {
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int SelectedRow(HWND view) {
    return static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ClickHeader(HWND view, int column) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = view;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(view));
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    // The header tells the view, which tells its parent: the same notification.
    SendMessageW(GetParent(view), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The texts of the table window's tool tips (the seated names among them).
struct TipSearch {
    HWND window;
    std::vector<std::string> texts;
};

BOOL CALLBACK CollectTips(HWND w, LPARAM lp) {
    auto& s = *reinterpret_cast<TipSearch*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    HWND owner = GetWindow(w, GW_OWNER);
    if (wcscmp(cls, TOOLTIPS_CLASSW) != 0 || !owner || GetAncestor(owner, GA_ROOT) != s.window) return TRUE;
    const int n = static_cast<int>(SendMessageW(w, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.lpszText = text;
        if (SendMessageW(w, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)))
            s.texts.push_back(penta::GbkFromWide(text));
    }
    return TRUE;
}

std::vector<std::string> TipTexts(HWND window) {
    TipSearch search{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectTips, reinterpret_cast<LPARAM>(&search));
    return search.texts;
}

std::vector<std::string> HeaderCaptions(HWND view) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    std::vector<std::string> captions;
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < columns; ++c) {
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 63;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
        captions.push_back(penta::GbkFromWide(text));
    }
    return captions;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    for (auto& x : v)
        if (x == s) return true;
    return false;
}

// The table of GameTable: me on seat 0, the opponent on seat 1, then the users given.
struct UserTable : GameTable {
    HWND view = nullptr;
    explicit UserTable(bool hideInfo = false) {
        Receive(RoomParams(hideInfo));
        view = ListView(table.window);
        BringToFront();
        PumpMessages(50);
    }
    std::vector<Bytes> PacketsSince(std::size_t mark) const { return table.host.PacketsFrom(mark); }
    // Opens the user menu on a row with a right click; the driver acts on it.
    void RightClick(int row) { RightClickListRow(view, row); }
};

const std::vector<std::string> kOpponentMenu = {"acc2002[2002]，普通用户",
                                                "昵称：opponent",
                                                "游戏豆：700",
                                                "-",
                                                "胜：6  负：3  平：1  局数：10",
                                                "胜率：60.00%  逃跑率：10.00%  断线率：0.00%",
                                                "游戏等级：  积分：150",
                                                "-",
                                                "请他(她)离开",
                                                "成为VIP会员",
                                                "进入他(她)的空间",
                                                "-",
                                                "屏蔽该玩家信息"};

} // namespace

TEST(UserList, RowsFollowTheUserPackets) {
    UserTable t;
    ASSERT_TRUE(t.view);
    // Nick, level, money, score; the ID and the second money are not shown.
    EXPECT_EQ(ReadRows(t.view), (Rows{{"me", "", "0", "0"}, {"opponent", "", "0", "0"}}));
    EXPECT_EQ(SelectedRow(t.view), 0);

    t.Receive(Enter({3003, "watcher", 0, 0, 40, 0, 15}));
    t.Receive(Enter({3004, "Zed", 1, 0, 90, 0, 5}));
    EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "opponent", "watcher", "Zed"}));
    EXPECT_EQ(ReadRows(t.view)[2], (std::vector<std::string>{"watcher", "", "40", "15"}));

    t.Receive(Totals(3003, 5, 20, 41));
    EXPECT_EQ(ReadRows(t.view)[2], (std::vector<std::string>{"watcher", "", "41", "20"}));

    t.Receive(packets::UserLeave(kTableOpponent));
    t.Receive(packets::UserLeave(777)); // never entered
    EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "watcher", "Zed"}));
    t.Receive(packets::UserSeat(3004, 1, 1));
    EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "watcher", "Zed"}));
}

TEST(UserList, HeaderCaptionsWaitForTheRoomsMoneyNames) {
    GameTable t;
    HWND view = ListView(t.table.window);
    ASSERT_TRUE(view);
    SelectRow(view, 1);
    EXPECT_EQ(HeaderCaptions(view), (std::vector<std::string>{"", "", "", ""}));
    // The room's names come; the next selection puts them over the columns.
    t.Receive(RoomParams(false));
    SelectRow(view, 0);
    EXPECT_EQ(HeaderCaptions(view), (std::vector<std::string>{"昵称", "等级", "游戏豆", "积分"}));
}

TEST(UserList, LevelColumnFromTheLevelTableAndItsSort) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(Plugin().module(), path, MAX_PATH);
    std::string file(path);
    file.resize(file.find_last_of('\\') + 1);
    file += "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}.ini";
    const std::string levels = "[Level]\r\nLevelCount=3\r\nLevel1Name=novice\r\nLevel2Score=100\r\n"
                               "Level2Name=Adept\r\nLevel3Score=500\r\nLevel3Name=master\r\n";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(levels.data(), 1, levels.size(), f);
        std::fclose(f);
    }
    {
        UserTable t;
        t.Receive(Enter({3003, "carol", 0, 0, 40, 0, 600}));
        t.Receive(Enter({3004, "Bob", 0, 0, 90, 0, 150}));
        const Rows rows = ReadRows(t.view);
        ASSERT_EQ(4u, rows.size());
        EXPECT_EQ((std::vector<std::string>{rows[0][1], rows[1][1], rows[2][1], rows[3][1]}),
                  (std::vector<std::string>{"novice", "novice", "master", "Adept"}));
        // Level names sort as text, letter case ignored; the own row stays first.
        ClickHeader(t.view, 1);
        EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "Bob", "carol", "opponent"}));
        ClickHeader(t.view, 1);
        EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "opponent", "carol", "Bob"}));
    }
    DeleteFileA(file.c_str());
}

TEST(UserList, NamesShowInTheSeatsOnceTheListIsThere) {
    UserTable t;
    const std::vector<std::string> tips = TipTexts(t.table.window);
    EXPECT_TRUE(Contains(tips, "opponent"));
    EXPECT_FALSE(Contains(tips, "****"));
}

TEST(UserList, HeaderClicksSortOwnRowFirst) {
    UserTable t;
    t.Receive(Enter({3003, "carol", 0, 0, 40, 0, 300}));
    t.Receive(Enter({3004, "Bob", 0, 0, 90, 0, 5}));
    t.Receive(Enter({3005, "al", 0, 0, 10, 0, 77}));
    struct Case {
        int column;
        std::vector<std::string> order;
    };
    // Columns: 0 nick, 1 level, 2 money, 3 score. Every table starts with each column unclicked.
    const Case clicks[] = {
        {3, {"me", "opponent", "Bob", "al", "carol"}},
        {3, {"me", "carol", "al", "Bob", "opponent"}},
        {0, {"me", "al", "Bob", "carol", "opponent"}},
        {0, {"me", "opponent", "carol", "Bob", "al"}},
    };
    // The rows move with their users, and the selection with its user.
    SelectRow(t.view, 3);
    ASSERT_EQ(Nicks(t.view)[3], "Bob");
    for (const Case& c : clicks) {
        ClickHeader(t.view, c.column);
        EXPECT_EQ(Nicks(t.view), c.order) << "column " << c.column;
        const int selected = SelectedRow(t.view);
        ASSERT_GE(selected, 0);
        EXPECT_EQ(Nicks(t.view)[std::size_t(selected)], "Bob") << "column " << c.column;
    }
}

TEST(UserList, AnonymousRoomMasksOthersAndKeepsTheOrder) {
    UserTable t(true);
    t.Receive(Enter({3003, "carol", 0, 0, 40, 0, 300}));
    EXPECT_EQ(ReadRows(t.view),
              (Rows{{"me", "", "0", "0"}, {"****", "****", "****", "****"}, {"****", "****", "****", "****"}}));
    ClickHeader(t.view, 3); // no sorting in an anonymous room
    SelectRow(t.view, 2);
    ClickHeader(t.view, 3);
    EXPECT_EQ(SelectedRow(t.view), 2);
    EXPECT_EQ(ReadRows(t.view)[0][0], "me");
    // Nor a user menu on somebody else.
    MenuDriver driver({VK_ESCAPE}, {}, 1);
    t.RightClick(2);
    driver.Join();
    EXPECT_FALSE(driver.seen);
}

TEST(UserList, UserMenuOfAnOrdinaryUserAndItsCommands) {
    UserTable t;
    t.Receive(packets::UserLeave(kTableOpponent));
    t.Receive(Enter({kTableOpponent, "opponent", 1, 1, 700, 9, 150, 6, 3, 1, 1, 0, 0}));
    ASSERT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "opponent"}));

    // No selected row: no menu.
    SelectRow(t.view, 0);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(t.view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    {
        MenuDriver driver({VK_ESCAPE}, {}, 1);
        t.RightClick(1);
        EXPECT_EQ(SelectedRow(t.view), -1); // the press selects nothing
        driver.Join();
        EXPECT_FALSE(driver.seen);
    }

    SelectRow(t.view, 1);
    std::size_t mark = t.Mark();
    {
        // From nothing highlighted: up goes to the last item (block), up again to "进入他(她)的空间",
        // once more to "成为VIP会员", once more to "请他(她)离开".
        MenuDriver driver({VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, [&](HWND menu) {
            RECT window, popup, both;
            GetWindowRect(t.table.window, &window);
            GetWindowRect(menu, &popup);
            UnionRect(&both, &window, &popup);
            both.left = std::max<LONG>(both.left, popup.left - 420);
            both.top = std::max<LONG>(both.top, popup.top - 200);
            SaveScreenPng(both, "user-menu.png");
        });
        t.RightClick(1);
        driver.Join();
        ASSERT_TRUE(driver.seen);
        EXPECT_EQ(Captions(driver.items), kOpponentMenu);
        EXPECT_TRUE(driver.shaped);
        EXPECT_TRUE(driver.cornerCut);
        EXPECT_TRUE(driver.middleKept);
    }
    EXPECT_EQ(t.PacketsSince(mark), (std::vector<Bytes>{Expected(kTableMe, 6, Int64Tail(kTableOpponent))}));
    const auto calls = t.table.host.CallsOf("SendPacket");
    EXPECT_EQ(calls.back().TargetID, kTableMe);

    for (auto [ups, sub] : {std::pair{2, 8}, std::pair{3, 7}}) {
        mark = t.Mark();
        std::vector<WPARAM> keys(std::size_t(ups), VK_UP);
        keys.push_back(VK_RETURN);
        MenuDriver driver(keys);
        t.RightClick(1);
        driver.Join();
        const Bytes expected = sub == 8 ? Expected(kTableMe, 8, Int64Tail(kTableOpponent)) : Expected(kTableMe, 7);
        EXPECT_EQ(t.PacketsSince(mark), std::vector<Bytes>{expected}) << sub;
    }
}

TEST(UserList, UserMenuOfTheOwnUserAndOfAVip) {
    UserTable t;
    t.Receive(packets::UserLeave(kTableOpponent));
    t.Receive(Enter({kTableOpponent, "opponent", 1, 1, 700, 9, 150, 0, 0, 0, 0, 0, 3}));
    SelectRow(t.view, 1);
    {
        MenuDriver driver({VK_ESCAPE});
        t.RightClick(1);
        driver.Join();
        ASSERT_FALSE(driver.items.empty());
        EXPECT_EQ(driver.items[0].caption, "acc2002[2002]，VIP(3)");
        EXPECT_EQ(driver.items[5].caption, "胜率：0.00%  逃跑率：0.00%  断线率：0.00%");
    }
    SelectRow(t.view, 0);
    {
        MenuDriver driver({VK_ESCAPE});
        t.RightClick(0);
        driver.Join();
        // The own user: both moneys, "my space", no leave request, no block switch.
        const std::vector<std::string> own = Captions(driver.items);
        ASSERT_EQ(own.size(), 10u);
        EXPECT_EQ(own[2], "游戏豆：0  Kelvar币：0");
        EXPECT_EQ(own[8], "成为VIP会员");
        EXPECT_EQ(own[9], "进入我的空间");
    }
}

TEST(UserList, BlockSwitchFlipsItsCaptionAndStopsTheChatLines) {
    UserTable t;
    // A chat line of the opponent reaches the chat through the host's text filter.
    auto reaches = [&t](const std::string& line) {
        const std::size_t before = t.table.host.CallsOf("FilterText").size();
        t.Receive(packets::TableText(kTableOpponent, 67, line));
        const auto calls = t.table.host.CallsOf("FilterText");
        return calls.size() > before && std::string(calls.back().Data.begin(), calls.back().Data.end()) == line;
    };
    EXPECT_TRUE(reaches("hello"));
    SelectRow(t.view, 1);
    bool blocked = false;
    for (const char* expected : {"屏蔽该玩家信息", "◆屏蔽该玩家信息", "屏蔽该玩家信息"}) {
        MenuDriver driver({VK_UP, VK_RETURN});
        t.RightClick(1);
        driver.Join();
        ASSERT_FALSE(driver.items.empty());
        EXPECT_EQ(driver.items.back().caption, expected);
        blocked = !blocked;
        EXPECT_EQ(reaches(blocked ? "while blocked" : "after unblocking"), !blocked);
    }
}

TEST(UserList, BadUserPacketsLeaveTheListInStep) {
    UserTable t;
    // Repeated IDs, a count larger than the entries, names without terminator and with control bytes.
    UserSpec odd{5005, std::string(20, '\x07')};
    t.Receive(List({{5001, "dup"}, {5001, "dup again"}, odd}, 9));
    t.Receive(List({{5002, "short"}}, 200));
    for (int i = 0; i < 200; ++i) t.Receive(Enter({6000 + i, "p" + std::to_string(i), 0, 0, i, 0, 199 - i}));
    t.Receive(packets::UserLeave(999999));
    const Rows rows = ReadRows(t.view);
    ASSERT_EQ(rows.size(), 2u + 2u + 1u + 200u); // me, opponent; 5001 once and 5005; 5002; the 200
    EXPECT_EQ(rows[0][0], "me");
    ClickHeader(t.view, 3);
    ClickHeader(t.view, 3); // descending: the highest score under the own row
    EXPECT_EQ(Nicks(t.view)[1], "p0");
    for (int i = 0; i < 200; i += 2) t.Receive(packets::UserLeave(6000 + i));
    EXPECT_EQ(ReadRows(t.view).size(), 105u);
    t.Receive(Enter({7000, "late"}));
    EXPECT_EQ(Nicks(t.view).back(), "late");
}

TEST(UserList, Captures) {
    UserTable t;
    t.Receive(Enter({3003, "观战者", 0, 0, 40, 0, 15}));
    t.Receive(Enter({3004, "Zed", 1, 0, 90, 0, 5}));
    t.Receive(Enter({3005, "棋友", 0, 0, 1200, 0, 320}));
    SelectRow(t.view, 2);
    PumpMessages(100);
    // The selected row in its colours, the own row in the others'.
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(t.view, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 3, (r.top + r.bottom) / 2};
    ClientToScreen(t.view, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF selected = GetPixel(screen, p.x, p.y);
    SendMessageW(t.view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    POINT q{r.right - 3, (r.top + r.bottom) / 2};
    ClientToScreen(t.view, &q);
    const COLORREF plain = GetPixel(screen, q.x, q.y);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(selected, RGB(0xCD, 0x8C, 0x25));
    EXPECT_EQ(plain, RGB(0x06, 0x90, 0xAA));
    EXPECT_TRUE(SaveWindowPng(t.table.window, "user-list.png"));
}

TEST(UserList, DoubleClickMentionsTheUserInTheChatInput) {
    UserTable t;
    HWND input = FindDescendant(t.table.window, L"ComboBox");
    ASSERT_TRUE(input);
    SelectRow(t.view, 1);
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(t.view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    SendMessageW(t.view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 20, (r.top + r.bottom) / 2));
    // The mention goes through the panel's own posted message.
    EXPECT_TRUE(PumpUntil([&] { return WindowCaption(input).find("opponent") != std::string::npos; }))
        << WindowCaption(input);
}

// A crowd that comes and goes in batches leaves the table's memory where it was and
// only the users present in the list. The host's record of sent packets is emptied
// after each batch, so that what stays is what the plug-in keeps.
TEST(UserList, ChurnOfACrowdGivesItsMemoryBack) {
    UserTable t;
    ASSERT_TRUE(t.view);
    constexpr int kBatch = 100;
    std::int64_t nextID = 100'000;
    auto batch = [&] {
        const std::int64_t first = nextID;
        for (int i = 0; i < kBatch; ++i, ++nextID) t.Receive(Enter({nextID, "guest" + std::to_string(nextID), 1}));
        for (std::int64_t id = first; id < nextID; ++id) t.Receive(packets::UserLeave(id));
        t.table.host.Calls.clear();
        t.table.host.Calls.shrink_to_fit();
        PumpMessages(20);
    };
    // The first batches grow what is kept for any crowd: the list's and the index's
    // room, the bounded record of who left, the chat's notices up to their limit.
    for (int i = 0; i < 3; ++i) batch();
    const std::size_t before = CommittedPrivateBytes();
    for (int i = 0; i < 10; ++i) batch();
    const std::size_t after = CommittedPrivateBytes();
    std::printf("committed private bytes %zu -> %zu over %d users\n", before, after, 10 * kBatch);
    EXPECT_LE(after, before + 64 * 1024);
    EXPECT_EQ(Nicks(t.view), (std::vector<std::string>{"me", "opponent"}));
}
