// The earlier edition of the plug-in as a hall sees it through COM: its version block
// and registration, the host positions it calls, its 100-byte user records, the mouse
// press offset of its board, the absence of background music, the frame of its skinned
// panels, and its user menu.

#include "tests/e2e/MenuDriver.h"
#include "tests/e2e/TableDriver.h"

#include <commctrl.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

std::wstring Widen(const char* text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, w.data(), n);
    return w;
}

const std::wstring kDllPath = Widen(PENTA_DLL);

std::vector<BYTE> VersionBlock() {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(kDllPath.c_str(), &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(kDllPath.c_str(), 0, size, block.data())) block.clear();
    return block;
}

std::wstring VersionString(std::vector<BYTE>& block, const wchar_t* name) {
    std::wstring key = std::wstring(L"\\StringFileInfo\\080403A8\\") + name;
    wchar_t* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &len) || !value) return L"<none>";
    return std::wstring(value, wcsnlen(value, len));
}

std::wstring RegistryDefault(const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t value[256] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

} // namespace

TEST(EarlierEdition, VersionBlockNamesTheEarlierClassAndItsProgramID) {
    std::vector<BYTE> block = VersionBlock();
    ASSERT_FALSE(block.empty());
    struct Case {
        const wchar_t* name;
        std::wstring value;
    };
    const Case cases[] = {
        {L"Comments", kPluginClassIDText}, {L"LegalTrademarks", L"Pentaclient"}, {L"ProductName", L"五子棋"},
        {L"InternalName", L"23"},          {L"OriginalFilename", L"棋类"},       {L"FileVersion", L"2.101.0.21"},
        {L"ProductVersion", L"2.1.0.20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, VersionString(block, c.name)) << std::string(c.name, c.name + wcslen(c.name));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(MAKELONG(101, 2), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(21, 0), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(1, 2), fixed->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(20, 0), fixed->dwProductVersionLS);
}

TEST(EarlierEdition, RegistrationWritesTheClassWithItsProgramID) {
    ASSERT_TRUE(Plugin().loaded());
    ASSERT_EQ(S_OK, Plugin().Register());
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kPluginClassIDText;
    EXPECT_EQ(L"五子棋", RegistryDefault(clsidKey));
    EXPECT_EQ(L"Apartment", RegistryDefault(clsidKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(L"Pentaclient.Pentaclient", RegistryDefault(clsidKey + L"\\ProgID"));
    EXPECT_EQ(L"五子棋", RegistryDefault(L"Pentaclient.Pentaclient"));
    EXPECT_EQ(kPluginClassIDText, RegistryDefault(L"Pentaclient.Pentaclient\\Clsid"));

    // A hall that knows only the program ID finds the class and creates the object.
    CLSID byName{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Pentaclient.Pentaclient", &byName));
    EXPECT_TRUE(IsEqualCLSID(kPluginClassID, byName));
    IOrbOpenInterface* plugin = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(byName, nullptr, CLSCTX_INPROC_SERVER, IID_IOrbOpenInterface,
                                     reinterpret_cast<void**>(&plugin)));
    plugin->Release();
}

TEST(EarlierEdition, OpeningATableNeverAsksForTheHostsImageList) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(0x6100, "table", kTableMe, "me"));
    ASSERT_EQ(S_OK, table.plugin->CloseTable(0));
    const std::vector<std::string> methods = table.host.Methods();
    EXPECT_EQ(0, std::count(methods.begin(), methods.end(), "GetImageList"));
    EXPECT_EQ(1, std::count(methods.begin(), methods.end(), "GetHostDirectory"));
    EXPECT_EQ(1, std::count(methods.begin(), methods.end(), "PluginClosed"));
    const std::vector<Bytes> sent = table.host.Packets();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(TableMessage(kTableMe, 2), sent.front());
}

// The players are known from 100-byte records, either from the list or from an
// entering user: only then do both seats count and the own press becomes a move.
TEST(EarlierEdition, HundredByteRecordsSeatThePlayers) {
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        std::size_t listed;
        bool moves;
    };
    const auto me = packets::User(kTableMe, "me", 0, true);
    const auto opponent = packets::User(kTableOpponent, "opponent", 1, true);
    const Case cases[] = {
        {"list", {packets::UserList({me, opponent})}, 2, true},
        {"list, then enter", {packets::UserList({me}), packets::UserEnter(opponent)}, 1, true},
        {"own record only", {packets::UserList({me})}, 1, false},
    };
    for (const Case& c : cases) {
        PluginTable table;
        ASSERT_EQ(S_OK, table.Open(0x6200, "table", kTableMe, "me")) << c.what;
        for (const Bytes& p : c.packets) ASSERT_EQ(S_OK, table.Receive(p)) << c.what;
        // Each record is 100 bytes on the wire.
        EXPECT_EQ(5u + 100u * c.listed, c.packets.front().size()) << c.what;
        ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 18, RunningGame(0, {}).Packet()))) << c.what;
        HWND board = FindDescendant(table.window, L"TGobangClient");
        ASSERT_TRUE(board) << c.what;
        const std::size_t mark = table.host.Calls.size();
        const POINT p{283, 120}; // cell (1, 1)
        SendMessageW(board, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        SendMessageW(board, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(board, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        std::vector<Bytes> records;
        for (const Bytes& packet : table.host.PacketsFrom(mark))
            if (packet.size() >= 10 && packet[0] == 3 && packet[9] == 1)
                records.emplace_back(packet.begin() + 10, packet.end());
        if (c.moves) EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 1, {1, 1}, 0)}, records) << c.what;
        else EXPECT_TRUE(records.empty()) << c.what;
    }
}

TEST(EarlierEdition, PressIsShiftedByItsOwnOffset) {
    struct Case {
        POINT mouse;
        bool hits;
        BoardCell cell;
    };
    // The press at (X, Y) chooses column (X - 249) div 34 and row (Y - 15 - 53) div 34,
    // inside the board rectangle from (247, 67); the pointer's (-3, -22) would choose
    // (0, 1), nothing, (14, 14) and (14, 14) for the first four.
    const Case cases[] = {{{283, 120}, true, {1, 1}},
                          {{282, 82}, true, {0, 0}},
                          {{760, 580}, false, {}},
                          {{755, 575}, true, {14, 14}},
                          {{300, 81}, false, {}}};
    for (const Case& c : cases) {
        GameTable t;
        t.ServerState(RunningGame(0, {}));
        const std::size_t mark = t.Mark();
        t.Click(c.mouse);
        if (c.hits)
            EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 1, c.cell, 0)}, t.RecordsSince(mark))
                << c.mouse.x << "," << c.mouse.y;
        else EXPECT_TRUE(t.RecordsSince(mark).empty()) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(EarlierEdition, LibraryHoldsNoMediaCommands) {
    std::ifstream file(PENTA_DLL, std::ios::binary);
    ASSERT_TRUE(file);
    const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 100000u);
    for (const char* command : {"PLAY NN", "STOP NN", "CLOSE NN", "ALIAS NN", "CLOSE ANIMATION"})
        EXPECT_EQ(std::string::npos, image.find(command)) << command;
}

TEST(EarlierEdition, SmallLayoutIsEightHundredBySixHundred) {
    GameTable t;
    HWND band = FindDescendant(t.table.window, L"TTitleBackground");
    ASSERT_TRUE(band);
    RECT r;
    GetWindowRect(t.table.window, &r);
    EXPECT_EQ(1024, r.right - r.left);
    EXPECT_EQ(734, r.bottom - r.top);
    // A double click on an empty spot of the title band switches to the small layout,
    // whose background gives the window its size.
    SendMessageW(band, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(700, 12));
    SendMessageW(band, WM_LBUTTONUP, 0, MAKELPARAM(700, 12));
    GetWindowRect(t.table.window, &r);
    EXPECT_EQ(800, r.right - r.left);
    EXPECT_EQ(600, r.bottom - r.top);
}

namespace {

// The chat input's edit field of the table window.
HWND ChatInputEdit(HWND window) {
    HWND combo = FindDescendant(window, L"ComboBox");
    return combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
}

} // namespace

// An own chat line goes to the host's position 6 first (text, mode 1, flag set to 1);
// the line is sent only when the host leaves the flag set.
TEST(EarlierEdition, OwnLineIsSubmittedToTheHostBeforeItIsSent) {
    struct Case {
        const char* what;
        std::string text;
        bool sent;
    };
    const Case cases[] = {{"refused", "bad luck", false}, {"allowed", "good luck", true}};
    PluginTicks ticks; // the chat input's clock is the test's
    ASSERT_TRUE(ticks.patched());
    GameTable t;
    t.table.host.RefusedWord = "bad";
    HWND edit = ChatInputEdit(t.table.window);
    ASSERT_TRUE(edit);
    for (const Case& c : cases) {
        // The chat input takes one line per two seconds.
        ticks.Advance(2100);
        const std::size_t mark = t.Mark();
        SetWindowTextA(edit, c.text.c_str());
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageW(edit, WM_CHAR, L'\r', 0);
        PumpMessages(50);
        std::vector<HostCall> submitted;
        for (std::size_t i = mark; i < t.table.host.Calls.size(); ++i)
            if (t.table.host.Calls[i].Method == "SubmitText") submitted.push_back(t.table.host.Calls[i]);
        ASSERT_EQ(1u, submitted.size()) << c.what;
        EXPECT_EQ(c.text, std::string(submitted[0].Data.begin(), submitted[0].Data.end())) << c.what;
        EXPECT_EQ(1, submitted[0].TargetID) << c.what;
        std::vector<Bytes> chat;
        for (const Bytes& p : t.table.host.PacketsFrom(mark))
            if (p.size() >= 10 && p[0] == 3 && p[9] == 67) chat.push_back(p);
        if (c.sent) EXPECT_EQ(std::vector<Bytes>{packets::TableText(kTableMe, 67, c.text)}, chat) << c.what;
        else EXPECT_TRUE(chat.empty()) << c.what;
    }
}

// The skinned panels keep the standard panel's one-pixel frame: the user list's view,
// aligned to the whole panel, sits one pixel inside it on every side.
TEST(EarlierEdition, UserListViewSitsInsideThePanelsFrame) {
    GameTable t;
    HWND view = FindDescendant(t.table.window, L"SysListView32");
    ASSERT_TRUE(view);
    HWND panel = GetParent(view);
    ASSERT_NE(t.table.window, panel);
    RECT outer, inner;
    GetWindowRect(panel, &outer);
    GetWindowRect(view, &inner);
    EXPECT_EQ(outer.left + 1, inner.left);
    EXPECT_EQ(outer.top + 1, inner.top);
    EXPECT_EQ(outer.right - 1, inner.right);
    EXPECT_EQ(outer.bottom - 1, inner.bottom);
}

namespace {

// The table of GameTable with the opponent's record as the server lists it (100 bytes,
// with its network interval), the own user an administrator of the given level, the
// room's money and score names, and the user list's second row (the opponent) selected.
struct MenuTable : GameTable {
    HWND view = nullptr;
    explicit MenuTable(std::uint8_t right) {
        STRU_PLUGIN_USERINFO opponent = packets::User(kTableOpponent, "opponent", 1, true);
        opponent.NetInterval = 42;
        opponent.Wins = 3;
        opponent.Losses = 1;
        Receive(packets::UserLeave(kTableOpponent));
        Receive(packets::UserEnter(opponent));
        Receive(packets::UserRight(kTableMe, right));
        Receive(TableMessage(0, 17, packets::TableParamsRecord(packets::NamedRoomParams(false), {})));
        view = FindDescendant(table.window, L"SysListView32");
        BringToFront();
        PumpMessages(50);
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    }
    // Opens the user menu on the opponent's row; the driver reads it and presses its keys.
    void OpenMenu(MenuDriver& driver) {
        RightClickListRow(view, 1);
        driver.Join();
    }
    // The chat view's whole text.
    std::wstring ChatText() const {
        HWND chat = FindDescendant(table.window, L"RichEdit20A");
        return chat ? RichEditText(chat) : std::wstring{};
    }
};

} // namespace

// An administrator's menu on another player: the edition's own lines and commands,
// the network interval from the 100-byte record, the kicks in a submenu.
TEST(EarlierEdition, UserMenuShowsTheEditionsItems) {
    MenuTable t(1);
    ASSERT_TRUE(t.view);
    // The level column (the second one shown) is 40 pixels wide.
    EXPECT_EQ(40, static_cast<int>(SendMessageW(t.view, LVM_GETCOLUMNWIDTH, 1, 0)));
    MenuDriver driver({VK_ESCAPE});
    t.OpenMenu(driver);
    ASSERT_TRUE(driver.seen);
    const std::vector<std::string> expected = {"opponent[2002]",
                                               "做动作",
                                               "游戏豆:0 Kelvar币:****",
                                               "等级: 积分:0",
                                               "胜:3 负:1 平:0",
                                               "-",
                                               "胜率: 75.00",
                                               "逃跑率: 0.00",
                                               "旁观对象: ",
                                               "网络响应时间间隔: 42",
                                               "加为好友",
                                               "踢出用户",
                                               "发起驱逐",
                                               "屏蔽该玩家信息",
                                               "禁言此玩家"};
    EXPECT_EQ(expected, Captions(driver.items));
    // A level-1 administrator may kick for 24 hours, not for good.
    ASSERT_EQ(expected.size(), driver.items.size());
    EXPECT_EQ(std::vector<std::string>{"24小时踢出"}, driver.items[11].submenu);
    EXPECT_TRUE(driver.items[10].submenu.empty());
}

// Choosing the last item (the mute command) sends the 10-byte mute request for the
// user, or, for an administrator, shows the refusal and sends nothing.
TEST(EarlierEdition, MuteCommandSendsTheRequestOrRefusesAnAdministrator) {
    MenuTable t(1);
    std::size_t mark = t.Mark();
    {
        MenuDriver driver({VK_UP, VK_RETURN});
        t.OpenMenu(driver);
        ASSERT_TRUE(driver.seen);
    }
    const std::vector<Bytes> sent = t.table.host.PacketsFrom(mark);
    ASSERT_EQ(1u, sent.size());
    const Bytes expected = {3, 0xD2, 0x07, 0, 0, 0, 0, 0, 0, 146}; // 2002 in bytes 1 to 8
    EXPECT_EQ(expected, sent[0]);
    EXPECT_EQ(0, t.table.host.CallsOf("SendPacket").back().TargetID);

    t.Receive(packets::TableText(0, 145, "2002,"));
    EXPECT_EQ(std::wstring::npos, t.ChatText().find(L"不可禁言管理员"));
    mark = t.Mark();
    {
        MenuDriver driver({VK_UP, VK_RETURN});
        t.OpenMenu(driver);
        ASSERT_TRUE(driver.seen);
    }
    EXPECT_TRUE(t.table.host.PacketsFrom(mark).empty());
    EXPECT_NE(std::wstring::npos, t.ChatText().find(L"不可禁言管理员"));
}

// The name line asks the host (position 13) to show the user and "加为好友" (position
// 16) to befriend it; both pass the table key and the user's ID.
TEST(EarlierEdition, UserCommandsReachTheHost) {
    MenuTable t(0);
    struct Case {
        const char* method;
        std::vector<WPARAM> keys;
    };
    // Without rights the menu ends with "加为好友", "发起驱逐", "屏蔽该玩家信息".
    const Case cases[] = {{"ShowUserInfo", {VK_DOWN, VK_RETURN}}, {"AddFriend", {VK_UP, VK_UP, VK_UP, VK_RETURN}}};
    for (const Case& c : cases) {
        const std::size_t mark = t.Mark();
        MenuDriver driver(c.keys);
        t.OpenMenu(driver);
        ASSERT_TRUE(driver.seen) << c.method;
        std::vector<HostCall> calls(t.table.host.Calls.begin() + static_cast<std::ptrdiff_t>(mark),
                                    t.table.host.Calls.end());
        ASSERT_EQ(1u, calls.size()) << c.method;
        EXPECT_EQ(c.method, calls[0].Method);
        EXPECT_EQ(0x7A00, calls[0].TableKey) << c.method;
        EXPECT_EQ(kTableOpponent, calls[0].TargetID) << c.method;
    }
}
