// The option, action-editor and events panels of the table window through COM, as a
// hall drives them: the option file prepared and read back key by key, clicks on the
// panels' buttons, the grid's rows read through its editor, the media commands and
// shell calls of the library recorded by pointing its imports at the test.

#include "framework/GbkText.h"
#include "tests/e2e/TableDriver.h"
#include "panels/PanelTexts.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

// ---- The library's imports -------------------------------------------------------------

std::vector<std::string> g_media;  // media command strings, GBK
std::vector<std::string> g_opened; // addresses the shell was asked to open, GBK

DWORD WINAPI RecordMedia(LPCWSTR command, LPWSTR, UINT, HWND) {
    g_media.push_back(penta::GbkFromWide(command));
    return 0;
}

HINSTANCE WINAPI RecordShell(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    g_opened.push_back(penta::GbkFromWide(file ? file : L""));
    return reinterpret_cast<HINSTANCE>(33);
}

// Media commands and shell calls of the library go to the test for the whole program.
void RecordImports() {
    static const bool patched = [] {
        HMODULE dll = Plugin().module();
        return PatchImport(dll, "winmm.dll", "mciSendStringW", reinterpret_cast<void*>(&RecordMedia)) &&
               PatchImport(dll, "shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&RecordShell));
    }();
    ASSERT_TRUE(patched);
}

// ---- The option file -----------------------------------------------------------------

std::string OptionFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(Plugin().module(), path, MAX_PATH);
    std::string dir(path);
    dir.resize(dir.find_last_of('\\') + 1);
    return dir + "\\{00017D3C-1760-4799-BA81-8F3E8EB0F37C}.ini";
}

// Writes the option file's bytes; each test starts from its own file and removes it.
struct OptionFileScope {
    explicit OptionFileScope(const std::string& bytes) {
        DeleteFileA(OptionFile().c_str());
        if (bytes.empty()) return;
        if (FILE* f = std::fopen(OptionFile().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~OptionFileScope() { DeleteFileA(OptionFile().c_str()); }
};

// A key of the option file; "<none>" when it is missing.
std::string Key(const char* section, const std::string& key) {
    char value[2048] = {};
    GetPrivateProfileStringA(section, key.c_str(), "<none>", value, sizeof value, OptionFile().c_str());
    return value;
}

// ---- Windows and clicks ------------------------------------------------------------------

void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessages(20);
}

std::string Text(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return penta::GbkFromWide(text);
}

// Text buttons of the small panels: 75 wide, 21 high, 8 above the bottom edge.
constexpr int kButtonWidth = 75, kButtonHeight = 21, kButtonBottom = 8;

struct PanelSize {
    int width, height;
};
POINT BottomButton(PanelSize panel, int index) {
    const int left = (panel.width - 2 * kButtonWidth) / 3;
    const int x = index == 0 ? left : 2 * left + kButtonWidth;
    return {x + kButtonWidth / 2, panel.height - kButtonBottom - kButtonHeight / 2};
}
// The close button, 21 x 20, 6 from the top and 10 from the right.
POINT CloseButton(PanelSize panel) { return {panel.width - 10 - 21 + 10, 6 + 10}; }

constexpr PanelSize kOption{250, 200}, kEvents{250, 200}, kAction{317, 379};

HWND Descendant(HWND window, const wchar_t* className) { return FindDescendant(window, className); }

// The BUTTON children of the option panel: sound, then music.
std::vector<HWND> CheckBoxes(HWND panel) {
    std::vector<HWND> boxes;
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        if (_wcsicmp(cls, L"Button") == 0) boxes.push_back(child);
    }
    std::sort(boxes.begin(), boxes.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return boxes;
}

bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND box, bool on) {
    if (Checked(box) != on) SendMessageW(box, BM_CLICK, 0, 0);
    PumpMessages(10);
}

std::string MusicOpen() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(Plugin().module(), path, MAX_PATH);
    std::string dir(path);
    dir.resize(dir.find_last_of('\\') + 1);
    return "OPEN \"" + dir + "Sound\\{00017D3C-1760-4799-BA81-8F3E8EB0F37C}\\背景音乐.mp3\" ALIAS NN";
}

// The media commands sent since the mark that concern the music alias.
std::vector<std::string> MusicSince(std::size_t mark) {
    std::vector<std::string> out;
    for (std::size_t i = mark; i < g_media.size(); ++i)
        if (g_media[i].find("NN") != std::string::npos || g_media[i] == "CLOSE ANIMATION") out.push_back(g_media[i]);
    return out;
}

} // namespace

// ---- Options ---------------------------------------------------------------------------------

namespace {

// The option panel of a table whose game runs (music plays only while a game runs),
// opened as a player opens it: "设置" in the title band.
struct OptionPanelAtTable {
    GameTable t;
    HWND panel = nullptr;
    HWND band = nullptr;
    std::vector<HWND> boxes;

    OptionPanelAtTable() {
        t.ServerState(RunningGame(0, {}));
        panel = Descendant(t.table.window, L"TPluginOption50");
        band = Descendant(t.table.window, L"TTitleBackground");
    }
    void Open() {
        ClickAt(band, 316 + 10, 5 + 10);
        boxes = CheckBoxes(panel);
    }
};

} // namespace

TEST(OptionPanel, TogglesWriteTheFileAndSwitchTheMusicAtOnce) {
    RecordImports();
    OptionFileScope file("[Option]\r\nHaveSound=1\r\nOpenMusic=0\r\n");
    OptionPanelAtTable o;
    ASSERT_TRUE(o.panel && o.band);
    EXPECT_FALSE(IsWindowVisible(o.panel));
    // It opens with the file's values.
    o.Open();
    ASSERT_TRUE(IsWindowVisible(o.panel));
    ASSERT_EQ(2u, o.boxes.size());
    EXPECT_EQ("音效", Text(o.boxes[0]));
    EXPECT_EQ("背景音乐", Text(o.boxes[1]));
    EXPECT_TRUE(Checked(o.boxes[0]));
    EXPECT_FALSE(Checked(o.boxes[1]));

    struct Step {
        bool sound, music;
        std::vector<std::string> commands;
    };
    const Step steps[] = {
        {true, true, {MusicOpen(), "PLAY NN REPEAT"}},
        {false, true, {MusicOpen(), "PLAY NN REPEAT"}},
        {false, false, {MusicOpen(), "STOP NN", "CLOSE NN", "CLOSE ANIMATION"}},
        {true, false, {MusicOpen(), "STOP NN", "CLOSE NN", "CLOSE ANIMATION"}},
    };
    for (const Step& s : steps) {
        if (!IsWindowVisible(o.panel)) o.Open();
        ASSERT_TRUE(IsWindowVisible(o.panel));
        SetChecked(o.boxes[0], s.sound);
        SetChecked(o.boxes[1], s.music);
        const std::size_t mark = g_media.size();
        const POINT ok = BottomButton(kOption, 0);
        ClickAt(o.panel, ok.x, ok.y);
        EXPECT_FALSE(IsWindowVisible(o.panel));
        EXPECT_EQ(s.sound ? "1" : "0", Key("Option", "HaveSound")) << s.sound << s.music;
        EXPECT_EQ(s.music ? "1" : "0", Key("Option", "OpenMusic")) << s.sound << s.music;
        EXPECT_EQ(s.commands, MusicSince(mark)) << s.sound << s.music;
    }
}

TEST(OptionPanel, CancelAndTheCloseButtonChangeNothing) {
    RecordImports();
    OptionFileScope file("[Option]\r\nHaveSound=1\r\nOpenMusic=0\r\n");
    OptionPanelAtTable o;
    ASSERT_TRUE(o.panel && o.band);
    o.Open();
    ASSERT_EQ(2u, o.boxes.size());
    SetChecked(o.boxes[0], false);
    SetChecked(o.boxes[1], true);
    const std::size_t mark = g_media.size();
    const POINT cancel = BottomButton(kOption, 1);
    ClickAt(o.panel, cancel.x, cancel.y);
    EXPECT_FALSE(IsWindowVisible(o.panel));
    EXPECT_EQ("1", Key("Option", "HaveSound"));
    EXPECT_EQ("0", Key("Option", "OpenMusic"));
    EXPECT_TRUE(MusicSince(mark).empty());
    // The panel shows the file again.
    o.Open();
    EXPECT_TRUE(Checked(o.boxes[0]));
    EXPECT_FALSE(Checked(o.boxes[1]));
    SetChecked(o.boxes[1], true);
    const POINT close = CloseButton(kOption);
    ClickAt(o.panel, close.x, close.y);
    EXPECT_FALSE(IsWindowVisible(o.panel));
    EXPECT_EQ("0", Key("Option", "OpenMusic"));
    EXPECT_TRUE(MusicSince(mark).empty());
}

TEST(OptionPanel, BareWindowOpensItWithDefaultsWithoutAFile) {
    RecordImports();
    OptionFileScope file(""); // no file at all: sound on, music off
    GameTable t;
    HWND panel = Descendant(t.table.window, L"TPluginOption50");
    ASSERT_TRUE(panel);
    // A fresh file gets the default actions, so that the chat can send them.
    const std::vector<std::string> defaults = penta::panels::DefaultActionLines();
    for (int n = 1; n <= 16; ++n) {
        const std::string key = penta::panels::ActionKey(n);
        EXPECT_EQ(penta::panels::ValueOf(defaults, key), Key("Action", key)) << key;
    }
    // Below the title band, right of the column: no control there.
    ClickAt(t.table.window, 1020, 300);
    ASSERT_TRUE(IsWindowVisible(panel));
    const std::vector<HWND> boxes = CheckBoxes(panel);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_TRUE(Checked(boxes[0]));
    EXPECT_FALSE(Checked(boxes[1]));
    if (!CaptureDir().empty()) SaveWindowPng(panel, CapturePath("panel-option.png"));

    // OK writes what the boxes show, and the focus goes back where it was.
    SetFocus(t.board);
    ClickAt(t.table.window, 1020, 300);
    SetFocus(boxes[0]);
    SetChecked(boxes[0], false);
    const POINT ok = BottomButton(kOption, 0);
    ClickAt(panel, ok.x, ok.y);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ("0", Key("Option", "HaveSound"));
    EXPECT_EQ("0", Key("Option", "OpenMusic"));
    EXPECT_EQ(t.board, GetFocus());
}

// ---- Events ----------------------------------------------------------------------------------

TEST(EventsPanel, ShowsTheFourFieldsOfOneMessage) {
    RecordImports();
    OptionFileScope file("");
    GameTable t;
    HWND panel = Descendant(t.table.window, L"TPluginEvents50");
    ASSERT_TRUE(panel);
    HWND memo = Descendant(panel, L"Edit");
    ASSERT_TRUE(memo);
    const POINT details = BottomButton(kEvents, 0);

    t.Receive(
        packets::TableText(0, 65, "@$周末五子棋大赛今晚八点开始！@$比赛通知@$去报名@$http://gobang.example.com/event"));
    ASSERT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ("周末五子棋大赛今晚八点开始！", Text(memo));
    EXPECT_EQ("比赛通知", Text(panel));
    PumpMessages(50);
    if (!CaptureDir().empty()) SaveWindowPng(t.table.window, CapturePath("panel-events.png"));
    g_opened.clear();
    ClickAt(panel, details.x, details.y);
    EXPECT_EQ(std::vector<std::string>{"http://gobang.example.com/event"}, g_opened);
    EXPECT_TRUE(IsWindowVisible(panel));

    // The button's caption is drawn: another caption changes the button's pixels.
    auto buttonPixels = [&] {
        HDC dc = GetDC(panel);
        std::vector<COLORREF> pixels;
        for (int y = details.y - 6; y <= details.y + 6; ++y)
            for (int x = details.x - 30; x <= details.x + 30; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(panel, dc);
        return pixels;
    };
    const auto first = buttonPixels();
    t.Receive(packets::TableText(
        0, 65, "@$周末五子棋大赛今晚八点开始！@$比赛通知@$活动详情@$http://gobang.example.com/event"));
    PumpMessages(30);
    EXPECT_NE(first, buttonPixels());

    // "关闭" hides it.
    const POINT close = BottomButton(kEvents, 1);
    ClickAt(panel, close.x, close.y);
    EXPECT_FALSE(IsWindowVisible(panel));
}

TEST(EventsPanel, MissingFieldsGiveEmptyFieldsAndAnEmptyTitle) {
    RecordImports();
    OptionFileScope file("");
    GameTable t;
    HWND panel = Descendant(t.table.window, L"TPluginEvents50");
    ASSERT_TRUE(panel);
    HWND memo = Descendant(panel, L"Edit");
    const POINT details = BottomButton(kEvents, 0);
    struct Case {
        const char* message;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"@$只有通知@$只有标题", "只有通知", "只有标题"},
        {"@$只有通知", "只有通知", ""},
        {"@$", "", ""},
        // An address that is not a web address is never opened.
        {"@$通知@$标题@$打开@$C:\\Windows\\system32\\cmd.exe", "通知", "标题"},
    };
    for (const Case& c : cases) {
        t.Receive(packets::TableText(0, 65, c.message));
        ASSERT_TRUE(IsWindowVisible(panel)) << c.message;
        EXPECT_EQ(c.text, Text(memo)) << c.message;
        EXPECT_EQ(c.title, Text(panel)) << c.message;
        g_opened.clear();
        ClickAt(panel, details.x, details.y);
        EXPECT_TRUE(g_opened.empty()) << c.message;
        const POINT close = CloseButton(kEvents);
        ClickAt(panel, close.x, close.y);
        EXPECT_FALSE(IsWindowVisible(panel)) << c.message;
    }

    // The details button shows whatever the address: the same pixels for a web address and
    // for one the shell is never given.
    auto buttonPixels = [&](const char* message) {
        t.Receive(packets::TableText(0, 65, message));
        PumpMessages(30);
        HDC dc = GetDC(panel);
        std::vector<COLORREF> pixels;
        for (int y = details.y - 6; y <= details.y + 6; ++y)
            for (int x = details.x - 30; x <= details.x + 30; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(panel, dc);
        return pixels;
    };
    const auto web = buttonPixels("@$通知@$标题@$打开@$http://gobang.example.com/event");
    const auto local = buttonPixels("@$通知@$标题@$打开@$C:\\Windows\\system32\\cmd.exe");
    EXPECT_EQ(web, local);
    const auto without = buttonPixels("@$通知@$标题@$打开");
    EXPECT_EQ(web, without);
}

// ---- Action editor with the chat ---------------------------------------------------------

namespace {

// The chat's input box: the edit field of the combo box in the panel that holds the view.
HWND ChatInput(HWND window) {
    HWND view = FindDescendant(window, L"RichEdit20A");
    HWND panel = view ? GetParent(view) : nullptr;
    HWND combo = panel ? FindWindowExW(panel, nullptr, L"ComboBox", nullptr) : nullptr;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return combo && GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

} // namespace

TEST(ActionEditor, AnUnsavedEditIsDroppedAndTheFilesActionIsUsedInTheChat) {
    RecordImports();
    OptionFileScope file("[Action]\r\n&3=%1在想。\r\n");
    GameTable t;
    HWND panel = Descendant(t.table.window, L"TPluginAction50");
    HWND input = ChatInput(t.table.window);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(input);
    HWND chatPanel = GetParent(GetParent(input));
    HWND grid = Descendant(panel, L"PentaValueListEditor");
    ASSERT_TRUE(grid);
    HWND editor = GetWindow(grid, GW_CHILD);
    ASSERT_TRUE(editor);
    auto rowAt = [](int row) { return MAKELPARAM(100, row * 19 + 9); };

    // The chat's action button (18 x 19, 128 from the right and 6 from the bottom) opens the editor.
    RECT chat;
    GetClientRect(chatPanel, &chat);
    auto openEditor = [&] {
        SetFocus(input);
        ClickAt(chatPanel, chat.right - 128 - 9, chat.bottom - 6 - 9);
        ASSERT_TRUE(IsWindowVisible(panel));
    };
    openEditor();
    PumpMessages(50);
    if (!CaptureDir().empty()) SaveWindowPng(t.table.window, CapturePath("panel-action-table.png"));
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, rowAt(2));
    SendMessageW(grid, WM_LBUTTONUP, 0, rowAt(2));
    EXPECT_EQ("%1在想。", Text(editor));
    SetWindowTextW(editor, L"%1拍了拍%2的肩膀。");
    // Where the designer's "保存" sits, a player finds nothing to press.
    ClickAt(panel, kAction.width - 8 - kButtonWidth / 2, kAction.height - kButtonBottom - kButtonHeight / 2);
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ("%1在想。", Key("Action", "&3"));

    // A double click on the action puts its code into the chat input; Enter sends it as
    // the file holds it, the edit dropped.
    SendMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, rowAt(2));
    PumpMessages(20);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ("&3 ", Text(input));
    const std::size_t mark = t.Mark();
    SendMessageW(input, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    SendMessageW(input, WM_CHAR, L'\r', 0x001C0001);
    std::vector<std::string> lines;
    for (const Bytes& p : t.table.host.PacketsFrom(mark))
        if (p.size() >= 10 && p[0] == 3 && p[9] == 67) lines.emplace_back(p.begin() + 10, p.end());
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("\x07me在想。")) << lines[0];
    EXPECT_EQ("%1在想。", Key("Action", "&3"));
}
