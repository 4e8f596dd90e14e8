// The earlier edition's table window through COM: its size buttons follow the width,
// the topic button switches the board background in the option file, the option panel
// has the sound switch alone, the information area shows the face folder's portrait and
// whole lines; and captures of both layouts.

#include "framework/GbkText.h"
#include "tests/e2e/TableDriver.h"
#include "tests/framework/WindowTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

HWND TitleBand(HWND window) { return FindDescendant(window, L"TTitleBackground"); }

void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessages(20);
}

int WindowWidth(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// ---- Tool tips ---------------------------------------------------------------------------

BOOL CALLBACK CollectTips(HWND w, LPARAM p) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (std::wstring(cls) == TOOLTIPS_CLASSW) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

// The texts of the tool tips over the windowless controls of one window, as GBK.
std::multiset<std::string> HintsOf(HWND control) {
    std::multiset<std::string> hints;
    std::vector<HWND> tips;
    EnumThreadWindows(GetCurrentThreadId(), CollectTips, reinterpret_cast<LPARAM>(&tips));
    for (HWND tip : tips) {
        const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            TOOLINFOW info{};
            info.cbSize = sizeof info;
            info.lpszText = text;
            if (SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) && info.hwnd == control)
                hints.insert(penta::GbkFromWide(text));
        }
    }
    return hints;
}

// ---- The option file ---------------------------------------------------------------------

std::string OptionFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(Plugin().module(), path, MAX_PATH);
    std::string file(path);
    file.resize(file.find_last_of("\\/") + 1);
    const std::wstring id(kPluginClassIDText);
    return file + std::string(id.begin(), id.end()) + ".ini";
}

// Writes the option file's bytes for the life of the object, then removes the file.
struct OptionFileScope {
    explicit OptionFileScope(const std::string& bytes) {
        DeleteFileA(OptionFile().c_str());
        if (FILE* f = std::fopen(OptionFile().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~OptionFileScope() { DeleteFileA(OptionFile().c_str()); }
};

// A key of the option file; "<none>" when it is missing.
std::string Key(const char* section, const char* key) {
    char value[512] = {};
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, OptionFile().c_str());
    return value;
}

// Title-band buttons of the big layout (left, top), clicked near their middle.
constexpr POINT kLogo{18, 3}, kMain{96, 21}, kSetup{316, 5}, kTopic{402, 5};

void ClickButton(HWND band, POINT at, int dx = 12, int dy = 10) { ClickAt(band, at.x + dx, at.y + dy); }

// Addresses the library asked the shell to open, GBK.
std::vector<std::string> g_opened;

HINSTANCE WINAPI RecordShell(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    g_opened.push_back(penta::GbkFromWide(file ? file : L""));
    return reinterpret_cast<HINSTANCE>(33);
}

} // namespace

TEST(EarlierWindow, HomeAndLogoPicturesOpenTheirLinks) {
    static const bool patched = PatchImport(Plugin().module(), "shell32.dll", "ShellExecuteW",
                                            reinterpret_cast<void*>(&RecordShell)) != nullptr;
    ASSERT_TRUE(patched);
    OptionFileScope file(
        "[URL]\r\n主页面链接地址=https://home.example.org/\r\n最左上角链接地址=http://logo.example.org/\r\n");
    GameTable t;
    HWND band = TitleBand(t.table.window);
    ASSERT_TRUE(band);
    g_opened.clear();
    ClickButton(band, kMain, 18, 7);  // 36 x 14
    ClickButton(band, kLogo, 16, 15); // 32 x 30
    EXPECT_EQ((std::vector<std::string>{"https://home.example.org/", "http://logo.example.org/"}), g_opened);

    // Anything but a web address stays unopened.
    WritePrivateProfileStringA("URL", "主页面链接地址", "C:\\Windows\\notepad.exe", OptionFile().c_str());
    WritePrivateProfileStringA("URL", "最左上角链接地址", "file:///C:/boot.ini", OptionFile().c_str());
    g_opened.clear();
    ClickButton(band, kMain, 18, 7);
    ClickButton(band, kLogo, 16, 15);
    EXPECT_TRUE(g_opened.empty()) << g_opened.front();
}

TEST(EarlierWindow, SizeButtonsFollowTheWidth) {
    GameTable t;
    HWND band = TitleBand(t.table.window);
    ASSERT_TRUE(band);
    struct Case {
        int asked, width;
        bool maximise, restore;
    };
    // 900 keeps the big layout, so the window stays 900 wide; 800 is the small window.
    const Case cases[] = {
        {1024, 1024, false, true}, {900, 900, false, false}, {800, 800, true, false}, {1024, 1024, false, true}};
    for (const Case& c : cases) {
        RECT r;
        GetWindowRect(t.table.window, &r);
        SetWindowPos(t.table.window, nullptr, 0, 0, c.asked, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages(20);
        EXPECT_EQ(c.width, WindowWidth(t.table.window)) << c.asked;
        const std::multiset<std::string> hints = HintsOf(band);
        EXPECT_EQ(c.maximise ? 1u : 0u, hints.count("最大化")) << c.asked;
        EXPECT_EQ(c.restore ? 1u : 0u, hints.count("还原")) << c.asked;
    }
}

TEST(EarlierWindow, TopicButtonSwitchesTheBoardBackgroundInTheOptions) {
    OptionFileScope file("[Option]\r\nBackGroundFileName=C:\\penta_no_such_folder\\wood.jpg\r\nHaveSound=1\r\n");
    GameTable t;
    HWND band = TitleBand(t.table.window);
    ASSERT_TRUE(band);
    ASSERT_EQ("C:\\penta_no_such_folder\\wood.jpg", Key("Option", "BackGroundFileName"));
    ASSERT_EQ("<none>", Key("Option", "BackGroundType"));
    for (const char* type : {"1", "0", "1"}) {
        ClickButton(band, kTopic);
        EXPECT_EQ(type, Key("Option", "BackGroundType"));
        EXPECT_EQ("", Key("Option", "BackGroundFileName")) << type;
    }
    EXPECT_EQ("1", Key("Option", "HaveSound"));
}

TEST(EarlierWindow, OptionPanelHasTheSoundSwitchAlone) {
    OptionFileScope file("[Option]\r\nHaveSound=1\r\nOpenMusic=1\r\n");
    GameTable t;
    HWND panel = FindDescendant(t.table.window, L"TPluginOption50");
    HWND band = TitleBand(t.table.window);
    ASSERT_TRUE(panel && band);
    std::vector<HWND> boxes;
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        if (_wcsicmp(cls, L"Button") == 0) boxes.push_back(child);
    }
    ASSERT_EQ(1u, boxes.size());
    wchar_t caption[32] = {};
    GetWindowTextW(boxes[0], caption, 32);
    EXPECT_EQ("音效", penta::GbkFromWide(caption));

    // OK writes the sound switch; the music key is neither read nor written.
    for (bool sound : {false, true}) {
        ClickButton(band, kSetup);
        ASSERT_TRUE(IsWindowVisible(panel));
        EXPECT_EQ(!sound, SendMessageW(boxes[0], BM_GETCHECK, 0, 0) == BST_CHECKED);
        SendMessageW(boxes[0], BM_CLICK, 0, 0);
        // "确定": the first of the two 75 x 21 text buttons, 8 above the bottom of the 250 x 200 panel.
        ClickAt(panel, (250 - 2 * 75) / 3 + 37, 200 - 8 - 10);
        EXPECT_FALSE(IsWindowVisible(panel));
        EXPECT_EQ(sound ? "1" : "0", Key("Option", "HaveSound"));
        EXPECT_EQ("1", Key("Option", "OpenMusic"));
    }
}

namespace {

// A PNG file of one colour.
bool WritePng(const std::string& path, int size, COLORREF colour) {
    const std::uint32_t pixel = 0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    return penta::test::writePng(penta::WideFromGbk(path).c_str(), size, size,
                                 std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, pixel));
}

// A hall folder with the face pictures 0.png and 3.png in its Face folder.
constexpr COLORREF kFaceZero = RGB(40, 60, 200), kFaceThree = RGB(40, 170, 60);
std::string HallWithFaces() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string hall = std::string(temp) + "penta_faces" + std::to_string(GetTickCount()) + "\\";
    CreateDirectoryA(hall.c_str(), nullptr);
    CreateDirectoryA((hall + "Face").c_str(), nullptr);
    WritePng(hall + "Face\\0.png", 16, kFaceZero);
    WritePng(hall + "Face\\3.png", 16, kFaceThree);
    return hall;
}

STRU_PLUGIN_USERINFO Person(std::int64_t id, const std::string& nick, int face) {
    STRU_PLUGIN_USERINFO u = packets::User(id, nick);
    u.FaceNo = face;
    u.Score = 10;
    return u;
}

// A room that hides (or shows) its users' data, with the names of its amounts.
Bytes RoomParams(bool hideInfo) {
    const TTableParams params = packets::NamedRoomParams(hideInfo);
    return TableMessage(0, 17, packets::TableParamsRecord(params, {packets::Roster(kTableMe, "me")}));
}

HWND ListView(HWND window) { return FindDescendant(window, L"SysListView32"); }

// The right-hand column, which holds the information area: the user list's grandparent.
HWND Column(HWND window) { return GetParent(GetParent(ListView(window))); }

void SelectNick(HWND window, const std::string& nick) {
    HWND view = ListView(window);
    const int count = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (penta::GbkFromWide(text) != nick) continue;
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        PumpMessages(20);
        return;
    }
    ADD_FAILURE() << "no row " << nick;
}

// Pixels of the column's screen area in a rectangle of its own coordinates.
std::vector<COLORREF> ColumnPixels(HWND window, RECT r) {
    HWND column = Column(window);
    UpdateWindow(column);
    HDC dc = GetDC(column);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(column, dc);
    return pixels;
}

// The portrait's middle pixel: the picture sits at (21, 30) in the column.
COLORREF PortraitPixel(HWND window) { return ColumnPixels(window, {29, 38, 30, 39}).front(); }

} // namespace

TEST(EarlierWindow, InformationShowsTheFacePictureAndWholeLines) {
    // 20 bytes: the name line runs past the 110 pixels a cut line keeps (to x 186).
    const std::string longNick = "abcdefghijklmnopqrst";
    for (bool hidden : {false, true}) {
        PluginTable table;
        table.host.HostDirectory = HallWithFaces();
        ASSERT_EQ(S_OK, table.Open(0x7C00, "table", kTableMe, "me"));
        table.Receive(RoomParams(hidden));
        table.Receive(packets::UserList(
            {Person(kTableMe, "me", 5), Person(kTableOpponent, "opponent", 3), Person(3003, longNick, 3)}));
        SetWindowPos(table.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        PumpMessages(50);
        ASSERT_TRUE(ListView(table.window));

        struct Case {
            const char* nick;
            COLORREF portrait; // 0: no picture of either face
        };
        // Face 3 has its picture, face 5 none; hidden data shows face 0 (and "****" in the
        // list) for everybody else.
        const char* other = hidden ? "****" : "opponent";
        const Case cases[] = {
            {other, hidden ? kFaceZero : kFaceThree}, {"me", 0}, {other, hidden ? kFaceZero : kFaceThree}};
        for (const Case& c : cases) {
            SelectNick(table.window, c.nick);
            const COLORREF shown = PortraitPixel(table.window);
            if (c.portrait) EXPECT_EQ(c.portrait, shown) << c.nick << " hidden " << hidden;
            else EXPECT_TRUE(shown != kFaceZero && shown != kFaceThree) << c.nick << " hidden " << hidden;
        }
        // The lines have no hints.
        EXPECT_TRUE(HintsOf(Column(table.window)).empty());
        if (hidden) continue;
        // The long name is shown whole: its line reaches past x 186, where a short one has ended.
        const RECT beyondCut{188, 13, 198, 25};
        SelectNick(table.window, "opponent");
        const std::vector<COLORREF> shortLine = ColumnPixels(table.window, beyondCut);
        SelectNick(table.window, longNick);
        EXPECT_NE(shortLine, ColumnPixels(table.window, beyondCut));
    }
}

TEST(EarlierWindow, Captures) {
    if (CaptureDir().empty()) GTEST_SKIP() << "writes pictures only: set PENTA_CAPTURE_DIR";
    {
        GameTable t;
        t.Receive(RoomParams(false));
        t.ServerState(RunningGame(1, {{7, 7}, {8, 6}, {6, 8}, {8, 8}, {8, 7}, {6, 7}, {9, 7}}));
        t.FromOpponent(StoneRecord(3, 1, 8, {10, 7}, 1));
        SelectNick(t.table.window, "opponent");
        t.BringToFront();
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-earlier-big.png")));
    }
    {
        GameTable t;
        SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        t.Receive(RoomParams(false));
        t.ServerState(RunningGame(1, {{7, 7}, {8, 6}, {6, 8}}));
        t.FromOpponent(StoneRecord(3, 1, 4, {8, 8}, 1));
        SelectNick(t.table.window, "me");
        t.BringToFront();
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-earlier-small.png")));
    }
}
