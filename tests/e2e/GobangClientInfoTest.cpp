// The table window's information area, screenshots, background check, boss key and
// tray icon, and its size buttons, driven through COM as a hall does.

#include "tests/e2e/TableDriver.h"
#include "framework/ImageCodec.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

// A fresh folder under the temporary folder, with its trailing separator.
std::string FreshFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name + std::to_string(GetTickCount()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::string> FilesIn(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HWND TitleBand(HWND window) { return FindDescendant(window, L"TTitleBackground"); }

void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

int WindowWidth(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// The plug-in's option file (beside the library, named after the class ID).
std::string OptionFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(penta::e2e::Plugin().module(), path, MAX_PATH);
    std::string file(path);
    file.resize(file.find_last_of("\\/") + 1);
    const std::wstring id(kPluginClassIDText);
    return file + std::string(id.begin(), id.end()) + ".ini";
}

// Sets an option (GBK texts, as the plug-in reads them) for the life of the object, then removes it.
class OptionValue {
public:
    OptionValue(std::string section, std::string key, const std::string& value)
        : section_(std::move(section)), key_(std::move(key)) {
        WritePrivateProfileStringA(section_.c_str(), key_.c_str(), value.c_str(), OptionFile().c_str());
    }
    ~OptionValue() { WritePrivateProfileStringA(section_.c_str(), key_.c_str(), nullptr, OptionFile().c_str()); }
    OptionValue(const OptionValue&) = delete;
    OptionValue& operator=(const OptionValue&) = delete;

private:
    std::string section_, key_;
};

// The screenshot button of the big layout, in the title band.
constexpr POINT kScreenButton{488 + 12, 5 + 10};

} // namespace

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
    EXPECT_EQ(19u, jpegs[0].size()); // yyyymmdd-hhmmss.Jpg
    EXPECT_EQ('-', jpegs[0][8]);
    EXPECT_TRUE(FilesIn(host.HostDirectory, "*.bmp").empty());
    const auto image = penta::decodeJpeg(ReadAll(host.HostDirectory + jpegs[0]));
    ASSERT_TRUE(image);
    EXPECT_EQ(r.right - r.left, image->width);
    EXPECT_EQ(r.bottom - r.top, image->height);
    // The shot shows the window: the board area's wood, not a blank screen.
    const std::uint32_t centre = image->at(400, 380);
    EXPECT_GT((centre >> 16 & 0xFF) + 0u, (centre & 0xFF) + 30u) << std::hex << centre; // red over blue
}

TEST(TableScreenshot, UnwritableFolderLeavesNothing) {
    RecordingHost host;
    host.HostDirectory = "C:\\penta_no_such_folder\\deeper\\";
    GameTable t(0, &host);
    ASSERT_TRUE(t.board);
    ClickAt(TitleBand(t.table.window), kScreenButton.x, kScreenButton.y);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\penta_no_such_folder"));
    EXPECT_TRUE(IsWindowVisible(t.table.window));
}

TEST(TableBossKey, AltQHidesTableAndHallToTheTrayAndBringsThemBack) {
    // A hall as the hall program makes it: a main window owned by the application's window.
    HWND application = CreateWindowExW(0, L"STATIC", L"hall application", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                       nullptr, nullptr, nullptr, nullptr);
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
        const Step steps[] = {
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), false, false},  // away
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), true, true},    // back
            {WM_HOTKEY, 123, MAKELPARAM(MOD_ALT, 'Q'), false, false},  // away again
            {0x414, 0, WM_MOUSEMOVE, false, false},                    // the pointer passes the icon
            {0x414, 0, WM_LBUTTONUP, true, true},                      // a click brings both back
            {WM_HOTKEY, 77, MAKELPARAM(MOD_ALT, 'W'), true, true},     // another hot key: nothing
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
    EXPECT_TRUE(IsWindowVisible(application));
    DestroyWindow(hall);
    DestroyWindow(application);
}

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

TEST(TableTitleBand, Captures) {
    GameTable t;
    t.ServerState(RunningGame(0, {{7, 7}, {8, 6}}));
    t.BringToFront();
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-info-big.png"));
    ClickAt(TitleBand(t.table.window), 900 + 12, 8 + 10);  // restore: the small window
    t.BringToFront();
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-info-small.png"));
}

namespace {
HWND g_helpWindow = nullptr;
int g_helpCount = 0;
LRESULT CALLBACK CountHelp(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_HELP && call->hwnd == g_helpWindow) ++g_helpCount;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

TEST(TableTitleBand, F1AsksTheWindowForHelp) {
    const OptionValue noLink("URL", "帮助链接地址", ""); // nothing to open in a test
    GameTable t;
    g_helpWindow = t.table.window;
    g_helpCount = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountHelp, nullptr, GetCurrentThreadId());
    SetForegroundWindow(t.table.window);
    SetFocus(t.board);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F1;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    PumpMessages(100);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(1, g_helpCount);
}

namespace {

struct TipSearch {
    HWND window;
    std::vector<HWND> tips;
};

BOOL CALLBACK CollectTips(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<TipSearch*>(p);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    HWND owner = GetWindow(w, GW_OWNER);
    if (std::wstring(cls) == TOOLTIPS_CLASSW && owner && IsChild(s->window, owner)) s->tips.push_back(w);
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
            info.lpszText = text;
            if (!SendMessageW(tips, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)) || info.rect.left != 76) continue;
            const int n = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
            std::string gbk(static_cast<std::size_t>(std::max(n - 1, 0)), '\0');
            WideCharToMultiByte(936, 0, text, -1, gbk.data(), n, nullptr, nullptr);
            hints[info.rect.top] = gbk;
        }
    }
    return hints;
}

} // namespace
