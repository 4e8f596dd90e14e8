// The table window's information area, screenshots, background check, boss key and
// tray icon, and its size buttons, driven through COM as a hall does.

#include "framework/GbkText.h"
#include "tests/e2e/TableDriver.h"
#include "drawing/ImageCodec.h"

#include <commctrl.h>
#include <shellapi.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

// A fresh folder under the temporary folder, with its trailing separator.
std::string FreshFolder(const char* name) {
    // GetTempPathA returns a path that already ends in a backslash, so the name is appended
    // directly. The tick count makes the name differ from run to run. A failed CreateDirectoryA is
    // not checked, so an existing folder of the same name is reused.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name + std::to_string(GetTickCount()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Returns the names matching the wildcard in the folder, or an empty list when FindFirstFileA
// finds nothing. The folder must end in a separator because the pattern is appended directly.
std::vector<std::string> FilesIn(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // This is a do-while because FindFirstFileA has already filled found with the first match; a
    // plain while loop would skip it.
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Reads the whole file as raw bytes. A missing or unreadable file leaves the stream failed, so the
// vector comes back empty.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The title band is the first descendant whose class is TTitleBackground; the screenshot and size
// buttons are clicked in its client coordinates.
HWND TitleBand(HWND window) { return FindDescendant(window, L"TTitleBackground"); }

// Move, press and release go through SendMessageW to one client point. The whole click is
// therefore handled before ClickAt returns, and the tests can check files and sizes right after
// it.
void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Outer width including the frame, which is 1024 for the big layout and 800 for the small one in
// these tests.
int WindowWidth(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// The plug-in's option file (beside the library, named after the class ID).
std::string OptionFile() {
    // The module path is cut just after its last separator, leaving the folder. If there is no
    // separator, npos + 1 wraps to 0 and the file name stands alone.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(penta::e2e::Plugin().module(), path, MAX_PATH);
    std::string file(path);
    file.resize(file.find_last_of("\\/") + 1);
    // Each wide character of the class ID is narrowed by plain copy, which keeps only ASCII text
    // intact.
    const std::wstring id(kPluginClassIDText);
    return file + std::string(id.begin(), id.end()) + ".ini";
}

// Sets an option (GBK texts, as the plug-in reads them) for the life of the object, then removes it.
class OptionValue {
public:
    // The value is written at construction. Section and key are kept so the destructor can remove
    // exactly this entry.
    OptionValue(std::string section, std::string key, const std::string& value)
        : section_(std::move(section)), key_(std::move(key)) {
        WritePrivateProfileStringA(section_.c_str(), key_.c_str(), value.c_str(), OptionFile().c_str());
    }
    // Passing nullptr as the value deletes the key, so a test leaves the option file as it found
    // it.
    ~OptionValue() { WritePrivateProfileStringA(section_.c_str(), key_.c_str(), nullptr, OptionFile().c_str()); }
    // Copying is deleted so that only one object removes the entry; a copy would delete it early.
    OptionValue(const OptionValue&) = delete;
    OptionValue& operator=(const OptionValue&) = delete;

private:
    std::string section_, key_;
};

// The screenshot button of the big layout, in the title band.
constexpr POINT kScreenButton{488 + 12, 5 + 10};

} // namespace

// The window rectangle is read before the click so the decoded JPEG's size can be compared with
// the window's outer size.
TEST(TableScreenshot, WritesAJpegOfTheWindowAndNoBmp) {
    RecordingHost host;
    host.HostDirectory = FreshFolder("penta_shots");
    GameTable t(0, &host);
    ASSERT_TRUE(t.board);
    RECT r;
    GetWindowRect(t.table.window, &r);
    ClickAt(TitleBand(t.table.window), kScreenButton.x, kScreenButton.y);
    const std::vector<std::string> jpegs = FilesIn(host.HostDirectory, "*.Jpg");
    ASSERT_EQ(1u, jpegs.size());
    // 19 characters are 8 date digits, a dash, 6 time digits and ".Jpg"; this is why the dash sits
    // at index 8.
    EXPECT_EQ(19u, jpegs[0].size()); // yyyymmdd-hhmmss.Jpg
    EXPECT_EQ('-', jpegs[0][8]);
    EXPECT_TRUE(FilesIn(host.HostDirectory, "*.bmp").empty());
    // Decoding the written file, rather than only finding it, shows it is a readable JPEG.
    const auto image = penta::decodeJpeg(ReadAll(host.HostDirectory + jpegs[0]));
    ASSERT_TRUE(image);
    EXPECT_EQ(r.right - r.left, image->width);
    EXPECT_EQ(r.bottom - r.top, image->height);
    // The shot shows the window: the board area's wood, not a blank screen.
    const std::uint32_t centre = image->at(400, 380);
    // Red is bits 16–23 and blue is bits 0–7 of the pixel at (400, 380). Red must exceed blue by
    // more than 30. The + 0u keeps both sides unsigned for the comparison.
    EXPECT_GT((centre >> 16 & 0xFF) + 0u, (centre & 0xFF) + 30u) << std::hex << centre; // red over blue
}

// The host folder does not exist. The click must neither create it nor close or hide the table.
TEST(TableScreenshot, UnwritableFolderLeavesNothing) {
    RecordingHost host;
    host.HostDirectory = "C:\\penta_no_such_folder\\deeper\\";
    GameTable t(0, &host);
    ASSERT_TRUE(t.board);
    ClickAt(TitleBand(t.table.window), kScreenButton.x, kScreenButton.y);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\penta_no_such_folder"));
    EXPECT_TRUE(IsWindowVisible(t.table.window));
}

// The hall's caption carries kTableMe in brackets, and the hall is owned by the application
// window. The visibility checks below are made on that application window.
TEST(TableBossKey, AltQHidesTableAndHallToTheTrayAndBringsThemBack) {
    // A hall as the hall program makes it: a main window owned by the application's window.
    HWND application = CreateWindowExW(0, L"STATIC", L"hall application", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    std::wstring caption = L"游戏大厅[" + std::to_wstring(kTableMe) + L"]";
    HWND hall = CreateWindowExW(0, L"STATIC", caption.c_str(), WS_POPUP | WS_VISIBLE, 20, 20, 100, 100, application,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(hall);
    {
        GameTable t;
        ASSERT_TRUE(IsWindowVisible(t.table.window));
        struct Step {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
            bool tableShown, applicationShown;
        };
        // Each row is one message sent to the table and the visibility expected right after it.
        // Rows with 0x414 carry a mouse message in lParam, as a tray icon's callback does. The
        // last row sends hot-key id 77, which must change nothing.
        const Step steps[] = {
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), false, false}, // away
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), true, true},   // back
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), false, false}, // away again
            {0x414, 0, WM_MOUSEMOVE, false, false},                   // the pointer passes the icon
            {0x414, 0, WM_LBUTTONUP, true, true},                     // a click brings both back
            {WM_HOTKEY, 77, MAKELPARAM(MOD_ALT, 'W'), true, true},    // another hot key: nothing
        };
        for (const Step& s : steps) {
            SendMessageW(t.table.window, s.message, s.wParam, s.lParam);
            EXPECT_EQ(s.tableShown, IsWindowVisible(t.table.window) != FALSE) << s.message << "/" << s.lParam;
            EXPECT_EQ(s.applicationShown, IsWindowVisible(application) != FALSE) << s.message << "/" << s.lParam;
        }
        // Closed while away: the hall comes back.
        SendMessageW(t.table.window, WM_HOTKEY, 123, 0);
        ASSERT_FALSE(IsWindowVisible(application));
    }
    // Destroying the table while hidden must show the application window again.
    EXPECT_TRUE(IsWindowVisible(application));
    // The hall is destroyed before the application window that owns it.
    DestroyWindow(hall);
    DestroyWindow(application);
}

namespace {

// The tray icon calls of the plug-in, recorded and passed on.
struct TrayCall {
    // One record per Shell_NotifyIconW call: the message, the structure size, the flags, the
    // callback message, the tip as GBK, and the real call's result.
    DWORD message;
    DWORD size;
    UINT flags, callback;
    std::string tip;
    BOOL result;
};
// These are globals because the replacement function is a plain function pointer with no context
// to carry state.
std::vector<TrayCall> g_trayCalls;
using NotifyFunction = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
NotifyFunction g_realNotify = nullptr;

// The real function is called first, so the icon really appears or disappears, and its result is
// recorded. The tip is converted to GBK so it can be compared with a narrow literal.
BOOL WINAPI RecordTrayCall(DWORD message, PNOTIFYICONDATAW data) {
    const BOOL result = g_realNotify(message, data);
    g_trayCalls.push_back(
        {message, data->cbSize, data->uFlags, data->uCallbackMessage, penta::GbkFromWide(data->szTip), result});
    return result;
}

} // namespace

// The plug-in's import of Shell_NotifyIconW is redirected to RecordTrayCall. The returned previous
// pointer is kept, used to forward calls, and restored at the end.
TEST(TableBossKey, AltQIsTheTablesHotKeyAndTheTrayIconCarriesTheTip) {
    void* real =
        PatchImport(Plugin().module(), "shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(&RecordTrayCall));
    ASSERT_TRUE(real);
    g_realNotify = reinterpret_cast<NotifyFunction>(real);
    g_trayCalls.clear();
    {
        GameTable t;
        // The table holds Alt+Q: nobody else can register it meanwhile.
        EXPECT_FALSE(RegisterHotKey(nullptr, 0x2345, MOD_ALT, 'Q'));
        SendMessageW(t.table.window, WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'));
        ASSERT_FALSE(IsWindowVisible(t.table.window));
        ASSERT_EQ(1u, g_trayCalls.size());
        const TrayCall& add = g_trayCalls[0];
        EXPECT_EQ(static_cast<DWORD>(NIM_ADD), add.message);
        // The full NOTIFYICONDATAW size is expected in both the add and the delete call.
        EXPECT_EQ(sizeof(NOTIFYICONDATAW), add.size);
        EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), add.flags);
        EXPECT_EQ(0x414u, add.callback);
        EXPECT_EQ("Kelvar游戏", add.tip);
        EXPECT_TRUE(add.result);
        // The icon is there while the table is away.
        NOTIFYICONDATAW probe{};
        probe.cbSize = sizeof probe;
        probe.hWnd = t.table.window;
        probe.uID = 0;
        EXPECT_TRUE(g_realNotify(NIM_MODIFY, &probe));
        SendMessageW(t.table.window, WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'));
        ASSERT_TRUE(IsWindowVisible(t.table.window));
        ASSERT_EQ(2u, g_trayCalls.size());
        EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), g_trayCalls[1].message);
        EXPECT_EQ(sizeof(NOTIFYICONDATAW), g_trayCalls[1].size);
        // After the second Alt+Q deleted the icon, the same probe must fail.
        EXPECT_FALSE(g_realNotify(NIM_MODIFY, &probe));
    }
    PatchImport(Plugin().module(), "shell32.dll", "Shell_NotifyIconW", real);
    // The closed table gave the key back.
    EXPECT_TRUE(RegisterHotKey(nullptr, 0x2345, MOD_ALT, 'Q'));
    UnregisterHotKey(nullptr, 0x2345);
}

// Each click lands 12 and 10 pixels inside a button's left and top. The pumped messages let the
// resize finish before the width is read.
TEST(TableTitleBand, SizeButtonRestoresAndMaximises) {
    GameTable t;
    ASSERT_EQ(1024, WindowWidth(t.table.window));
    HWND band = TitleBand(t.table.window);
    // Big layout: restore at 900 (left of help at 930) gives the small window.
    ClickAt(band, 900 + 12, 8 + 10);
    PumpMessages(20);
    EXPECT_EQ(800, WindowWidth(t.table.window));
    // Small layout: maximise at 676 (left of help at 706) gives the big window again.
    ClickAt(band, 676 + 12, 8 + 10);
    PumpMessages(20);
    EXPECT_EQ(1024, WindowWidth(t.table.window));
}

// Only writes pictures. The running game with two stones makes the board in the picture non-empty.
TEST(TableTitleBand, Captures) {
    if (CaptureDir().empty()) GTEST_SKIP() << "writes pictures only: set PENTA_CAPTURE_DIR";
    GameTable t;
    t.ServerState(RunningGame(0, {{7, 7}, {8, 6}}));
    t.BringToFront();
    EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-title-buttons-big.png")));
    ClickAt(TitleBand(t.table.window), 900 + 12, 8 + 10); // restore: the small window
    t.BringToFront();
    EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-title-buttons-small.png")));
}

namespace {
// The hook procedure has no context, so the watched window and the count live in globals set
// before the hook is installed.
HWND g_helpWindow = nullptr;
int g_helpCount = 0;
// Counts only WM_HELP sent to the table window. CallNextHookEx is always called so other hooks on
// the thread still run.
LRESULT CALLBACK CountHelp(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_HELP && call->hwnd == g_helpWindow) ++g_helpCount;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

// The help link option is emptied for the test's lifetime so F1 opens nothing outside the test.
TEST(TableTitleBand, F1AsksTheWindowForHelp) {
    const OptionValue noLink("URL", "帮助链接地址", ""); // nothing to open in a test
    GameTable t;
    g_helpWindow = t.table.window;
    g_helpCount = 0;
    // WH_CALLWNDPROC on this thread sees messages sent by SendMessage within the thread, which is
    // how WM_HELP reaches the window here.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountHelp, nullptr, GetCurrentThreadId());
    // SendInput feeds the real input queue, so the table must be in the foreground and the board
    // must have the focus for F1 to reach it.
    SetForegroundWindow(t.table.window);
    SetFocus(t.board);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F1;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    PumpUntil([] { return g_helpCount > 0; });
    // The extra pumping after the first help lets a duplicate WM_HELP arrive, and the check then
    // expects exactly one.
    PumpMessages(20); // a second help would come with the same keys
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(1, g_helpCount);
}

namespace {

// The window whose tooltips are wanted, and the tooltip windows found for it.
struct TipSearch {
    HWND window;
    std::vector<HWND> tips;
};

// Keeps tooltip windows owned by the table or by any of its descendants. It always returns TRUE so
// enumeration covers every window of the thread.
BOOL CALLBACK CollectTips(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<TipSearch*>(p);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    HWND owner = GetWindow(w, GW_OWNER);
    if (std::wstring(cls) == TOOLTIPS_CLASSW && owner && (owner == s->window || IsChild(s->window, owner)))
        s->tips.push_back(w);
    return TRUE;
}

// The hints of the information labels (left 76 in the column), by top, as GBK.
std::map<int, std::string> InformationHints(HWND window) {
    std::map<int, std::string> hints;
    TipSearch search{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectTips, reinterpret_cast<LPARAM>(&search));
    for (HWND tips : search.tips) {
        const int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            TOOLINFOW info{};
            info.cbSize = sizeof info;
            // TTM_ENUMTOOLSW copies the tool text into lpszText, so a buffer of 256 wide
            // characters is supplied.
            info.lpszText = text;
            if (!SendMessageW(tips, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) || info.rect.left != 76)
                continue;
            hints[info.rect.top] = penta::GbkFromWide(text);
        }
    }
    return hints;
}

} // namespace

// ---- With the user list and the chat -------------------------------------------------------

namespace {

// Each finds the first descendant of that class: the user list and the chat view.
HWND ListView(HWND window) { return FindDescendant(window, L"SysListView32"); }
HWND ChatView(HWND window) { return FindDescendant(window, L"RichEdit20A"); }

// The chat view's whole text as GBK.
std::string ChatText(HWND window) { return penta::GbkFromWide(RichEditText(ChatView(window))); }

// The row of the list that shows the nick in its first column, or -1.
int RowOf(HWND view, const std::string& nick) {
    // Row texts are read into 64-character buffers and compared as GBK, so a nick longer than the
    // buffer would never match.
    const int count = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (penta::GbkFromWide(text) == nick) return i;
    }
    return -1;
}

// stateMask limits the change to the selected and focused bits. The pumping lets the table handle
// the list's change notification before its hints are read.
void SelectRow(HWND view, int index) {
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    PumpMessages(20);
}

// A room's parameters: the amounts' names, and whether it hides its users' data.
Bytes RoomParams(bool hideInfo) {
    // The roster lists the four users whose rows the tests select, including the 11- and
    // 12-character nicks used for truncation.
    const TTableParams params = packets::NamedRoomParams(hideInfo);
    // The roster names the players whose results count.
    return TableMessage(0, 17,
                        packets::TableParamsRecord(
                            params, {packets::Roster(kTableMe, "me"), packets::Roster(kTableOpponent, "opponent"),
                                     packets::Roster(3003, "abcdefghijk"), packets::Roster(3004, "abcdefghijkl")}));
}

// Starts from packets::User and overrides the score, both money fields and the portrait index.
STRU_PLUGIN_USERINFO Person(std::int64_t id, const std::string& nick, std::int64_t score, std::int64_t money,
                            std::int64_t money2, int icon) {
    STRU_PLUGIN_USERINFO u = packets::User(id, nick);
    u.Score = score;
    u.Money = money;
    u.Money2 = money2;
    u.IconIndex = icon;
    return u;
}

// Two 16 x 16 portraits in plain colours, as a hall's image list of user icons.
constexpr COLORREF kPortraits[2] = {RGB(200, 40, 40), RGB(40, 160, 60)};
// Each colour fills a 16 x 16 bitmap. The bitmap is deselected from the memory DC before
// ImageList_Add copies it, then deleted.
HIMAGELIST Portraits() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : kPortraits) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r{0, 0, 16, 16};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

// The portrait's middle pixel on screen: the column is the user list's grandparent.
COLORREF PortraitPixel(HWND window) {
    // The portrait's top left is at (21, 30) in the column, so (29, 38) is the middle of its 16 x
    // 16 square. GetPixel reads what is on screen, so the table must be on top.
    HWND column = GetParent(GetParent(ListView(window)));
    HDC dc = GetDC(column);
    const COLORREF c = GetPixel(dc, 21 + 8, 30 + 8);
    ReleaseDC(column, dc);
    return c;
}

// Portraits are declared before the table, so the image list exists when it is handed to the host
// before Open. The destructor releases the plug-in before destroying the image list it was given.
struct InfoTable {
    HIMAGELIST portraits = Portraits();
    PluginTable table;
    HWND view = nullptr;
    explicit InfoTable(bool hideInfo) {
        table.host.ImageList = portraits;
        // If Open fails, view stays null, and every test stops at ASSERT_TRUE(t.view).
        if (table.Open(0x7B00, "table", kTableMe, "me") != S_OK) return;
        table.Receive(RoomParams(hideInfo));
        table.Receive(packets::UserList(
            {Person(kTableMe, "me", 1200, 350, 77, 1), Person(kTableOpponent, "opponent", 150, 700, 5, 1),
             Person(3003, "abcdefghijk", 1, 2, 3, 1), Person(3004, "abcdefghijkl", 4, 5, 6, 0)}));
        view = ListView(table.window);
        // Bringing the table to the top makes screen pixel reads in PortraitPixel see the table
        // and not another window.
        SetWindowPos(table.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        PumpMessages(50);
    }
    ~InfoTable() {
        table.plugin.reset();
        ImageList_Destroy(portraits);
    }
    std::map<int, std::string> Select(int row) {
        SelectRow(view, row);
        return InformationHints(table.window);
    }
};

using Lines = std::map<int, std::string>;

} // namespace

// Label tops step by 14 from 13. A 12-character nick is cut to 10 characters plus "..", while an
// 11-character nick is shown whole. The second money field shows only for me (77) and is masked
// for others. Icon index 1 or 0 picks the first or second portrait colour.
TEST(TableInformation, LinesOfTheSelectedUser) {
    InfoTable t(false);
    ASSERT_TRUE(t.view);
    struct Case {
        const char* nick;
        Lines lines;
        COLORREF portrait;
    };
    const Case cases[] = {
        {"opponent",
         {{13, "昵称：opponent"}, {27, "积分：150"}, {41, "等级："}, {55, "Kelvar币：****"}, {69, "游戏豆：700"}},
         kPortraits[1]},
        {"me",
         {{13, "昵称：me"}, {27, "积分：1200"}, {41, "等级："}, {55, "Kelvar币：77"}, {69, "游戏豆：350"}},
         kPortraits[1]},
        {"abcdefghijk",
         {{13, "昵称：abcdefghijk"}, {27, "积分：1"}, {41, "等级："}, {55, "Kelvar币：****"}, {69, "游戏豆：2"}},
         kPortraits[1]},
        {"abcdefghijkl",
         {{13, "昵称：abcdefghij.."}, {27, "积分：4"}, {41, "等级："}, {55, "Kelvar币：****"}, {69, "游戏豆：5"}},
         kPortraits[0]},
    };
    for (const Case& c : cases) {
        const int row = RowOf(t.view, c.nick);
        ASSERT_GE(row, 0) << c.nick;
        EXPECT_EQ(c.lines, t.Select(row)) << c.nick;
        EXPECT_EQ(c.portrait, PortraitPixel(t.table.window)) << c.nick;
    }
    // A new score of the selected user shows at once.
    t.table.Receive(packets::GameResult(2, {TScoreResult{3004, 10, 14, 1, 6}}));
    PumpMessages(20);
    EXPECT_EQ("积分：14", InformationHints(t.table.window)[27]);
    EXPECT_EQ("游戏豆：6", InformationHints(t.table.window)[69]);
}

// With hidden user data, my own lines and portrait stay. Every other user is fully masked and gets
// portrait 0, although their icon index is 1.
TEST(TableInformation, AnonymousRoomMasksOthersButNotMe) {
    InfoTable t(true);
    ASSERT_TRUE(t.view);
    const int me = RowOf(t.view, "me");
    ASSERT_GE(me, 0);
    EXPECT_EQ((Lines{{13, "昵称：me"}, {27, "积分：1200"}, {41, "等级："}, {55, "Kelvar币：77"}, {69, "游戏豆：350"}}),
              t.Select(me));
    EXPECT_EQ(kPortraits[1], PortraitPixel(t.table.window));
    // Any row that is not mine works; rows 0 and 1 cover both positions my row can take.
    const int other = me == 0 ? 1 : 0;
    EXPECT_EQ(
        (Lines{
            {13, "昵称：****"}, {27, "积分：****"}, {41, "等级：****"}, {55, "Kelvar币：****"}, {69, "游戏豆：****"}}),
        t.Select(other));
    EXPECT_EQ(kPortraits[0], PortraitPixel(t.table.window)); // the first picture for everybody else
}

// The information labels are as wide as the layout shows them, from the moment the
// layout changes: 110 pixels in the big window, 100 in the 800-wide one.
TEST(TableInformation, LabelsFollowALayoutSwitchAtOnce) {
    InfoTable t(false);
    ASSERT_TRUE(t.view);
    ASSERT_EQ(1024, WindowWidth(t.table.window));
    t.Select(RowOf(t.view, "opponent"));
    // Same search as InformationHints, but it collects rectangle widths. No text buffer is set,
    // since only the rectangles are read.
    auto widths = [&] {
        std::map<int, int> out;
        TipSearch search{t.table.window, {}};
        EnumThreadWindows(GetCurrentThreadId(), CollectTips, reinterpret_cast<LPARAM>(&search));
        for (HWND tips : search.tips) {
            const int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                TOOLINFOW info{};
                info.cbSize = sizeof info;
                if (SendMessageW(tips, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) && info.rect.left == 76)
                    out[info.rect.top] = info.rect.right - info.rect.left;
            }
        }
        return out;
    };
    // A double-click on the band at x = 200, away from its buttons, toggles between the 1024- and
    // 800-wide layouts.
    auto switchLayout = [&] {
        HWND band = TitleBand(t.table.window);
        SendMessageW(band, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 12));
        SendMessageW(band, WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
        PumpMessages(20);
    };
    // All five labels share one width per layout: 110 when big, 100 when small.
    const std::map<int, int> big{{13, 110}, {27, 110}, {41, 110}, {55, 110}, {69, 110}};
    const std::map<int, int> small{{13, 100}, {27, 100}, {41, 100}, {55, 100}, {69, 100}};
    EXPECT_EQ(big, widths());
    switchLayout();
    ASSERT_EQ(800, WindowWidth(t.table.window));
    EXPECT_EQ(small, widths());
    switchLayout();
    ASSERT_EQ(1024, WindowWidth(t.table.window));
    EXPECT_EQ(big, widths());
}

TEST(TableInformation, Capture) {
    if (CaptureDir().empty()) GTEST_SKIP() << "writes pictures only: set PENTA_CAPTURE_DIR";
    InfoTable t(false);
    SelectRow(t.view, RowOf(t.view, "opponent"));
    EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-information.png")));
}

// First scope: a saved shot puts the notice and the full file path in the chat. Second scope: an
// unwritable folder puts the failure notice and the folder path there.
TEST(TableScreenshot, NoticesInTheChat) {
    {
        RecordingHost host;
        host.HostDirectory = FreshFolder("penta_shot_notice");
        GameTable t(0, &host);
        ClickAt(TitleBand(t.table.window), kScreenButton.x, kScreenButton.y);
        const std::vector<std::string> jpegs = FilesIn(host.HostDirectory, "*.Jpg");
        ASSERT_EQ(1u, jpegs.size());
        const std::string text = ChatText(t.table.window);
        EXPECT_NE(std::string::npos, text.find("截图路径为：")) << text;
        EXPECT_NE(std::string::npos, text.find(host.HostDirectory + jpegs[0])) << text;
    }
    {
        RecordingHost host;
        host.HostDirectory = "C:\\penta_no_such_folder\\deeper\\";
        GameTable t(0, &host);
        ClickAt(TitleBand(t.table.window), kScreenButton.x, kScreenButton.y);
        const std::string text = ChatText(t.table.window);
        EXPECT_NE(std::string::npos, text.find("截图未能保存到：")) << text;
        EXPECT_NE(std::string::npos, text.find("C:\\penta_no_such_folder\\deeper\\")) << text;
    }
}

TEST(TableBackground, FileThatIsNotAPictureGivesTheNotice) {
    const std::string folder = FreshFolder("penta_back");
    {
        // The unnamed streams are closed at the end of each statement, so both files are complete
        // before any table reads them.
        std::ofstream(folder + "notes.jpg") << "not a picture";
        // A 1 x 1 BMP: file header, info header, one padded row.
        const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,   0,    0,    0, 1, 0,
                                     0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,    0,    0,    0, 0, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0x20, 0x40, 0x80, 0};
        std::ofstream(folder + "dot.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    struct Case {
        const char* file;
        bool notice;
    };
    // Only the valid bitmap must load without the notice; both the text file named .jpg and the
    // missing file must give it.
    for (Case c : {Case{"notes.jpg", true}, Case{"dot.bmp", false}, Case{"missing.bmp", true}}) {
        // The option is declared before the table, so the table is destroyed first and the option
        // is removed afterwards, in every iteration.
        const OptionValue back("Option", "BackGroundFileName", folder + c.file);
        GameTable t;
        const std::string text = ChatText(t.table.window);
        EXPECT_EQ(c.notice, text.find("文件格式无效,请更换较图片!") != std::string::npos) << c.file << ": " << text;
        EXPECT_TRUE(IsWindowVisible(t.table.window));
    }
}

namespace {

// Rows of an overlay's middle column that differ from the track colour: the thumb and the arrows.
std::vector<int> OverlayThumbRows(HWND overlay) {
    // The client width is taken as the side of a square at each end. Rows from width + 2 to bottom
    // − width − 2 are sampled at x = width / 2 + 3 against the track colour.
    RECT r;
    GetClientRect(overlay, &r);
    HDC dc = GetDC(overlay);
    std::vector<int> rows;
    for (int y = r.right + 2; y < r.bottom - r.right - 2; ++y)
        if (GetPixel(dc, r.right / 2 + 3, y) != RGB(0x08, 0x77, 0x9C)) rows.push_back(y);
    ReleaseDC(overlay, dc);
    return rows;
}

// The overlay is a visible sibling of the control, of class TISEmbedScrollBar, whose screen
// rectangle equals the control's vertical scroll bar. Without scroll bar information it returns
// null.
HWND VerticalOverlayOf(HWND control) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(control, OBJID_VSCROLL, &info)) return nullptr;
    for (HWND w = GetWindow(GetParent(control), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(w, cls, 64);
        RECT r;
        GetWindowRect(w, &r);
        if (std::wstring(cls) == L"TISEmbedScrollBar" && IsWindowVisible(w) && EqualRect(&r, &info.rcScrollBar))
            return w;
    }
    return nullptr;
}

} // namespace

// Eighteen users and forty chat lines make both views scroll. Each view is scrolled to the top
// first, so the thumb's first differing row can be compared after ten page-downs.
TEST(TableScrollBars, OverlaysOnTheUserListAndTheChatFollowScrolling) {
    GameTable t;
    std::vector<STRU_PLUGIN_USERINFO> many{packets::User(kTableMe, "me", 0, true),
                                           packets::User(kTableOpponent, "opponent", 1, true)};
    for (int i = 0; i < 16; ++i) many.push_back(Person(5000 + i, "guest" + std::to_string(i), i * 10, i, 0, 0));
    t.Receive(packets::UserList(many));
    for (int i = 0; i < 40; ++i) t.Receive(packets::TableTextPacket(kTableOpponent, "line " + std::to_string(i)));
    t.BringToFront();
    HWND views[2] = {ListView(t.table.window), ChatView(t.table.window)};
    std::vector<int> before[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(views[i]) << i;
        SendMessageW(views[i], WM_VSCROLL, SB_TOP, 0);
        PumpMessages(20);
        HWND overlay = VerticalOverlayOf(views[i]);
        ASSERT_TRUE(overlay) << i;
        before[i] = OverlayThumbRows(overlay);
        ASSERT_FALSE(before[i].empty()) << i;
    }
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-scrollbars-top.png"));
    for (int i = 0; i < 2; ++i) {
        for (int page = 0; page < 10; ++page) SendMessageW(views[i], WM_VSCROLL, SB_PAGEDOWN, 0);
        PumpMessages(20);
        const std::vector<int> after = OverlayThumbRows(VerticalOverlayOf(views[i]));
        ASSERT_FALSE(after.empty()) << i;
        // After ten page-downs the first differing row must lie more than 10 pixels below where it
        // was at the top.
        EXPECT_GT(after.front(), before[i].front() + 10) << i; // the thumb went down
    }
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-scrollbars-bottom.png"));
}
