// The chat of the table window through COM, as a hall drives it: packets in, the
// rich-edit control read back (text, colour at each line's start, embedded objects
// through the control's OLE interface), input typed and sent with Enter and the say
// button, the outbound packets byte for byte. Time is the test's: the library's
// GetTickCount import is pointed at a counter the test sets.

#include "framework/GbkText.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <richedit.h>
#include <richole.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

// ---- The library's tick source -----------------------------------------------------------

DWORD g_tick = 0;
DWORD WINAPI FakeTickCount() { return g_tick; }

// ---- The library's shell import ----------------------------------------------------------

std::vector<std::wstring> g_opened; // what the shell was asked to open
HINSTANCE WINAPI RecordShell(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    g_opened.emplace_back(file ? file : L"");
    return reinterpret_cast<HINSTANCE>(33);
}

// ---- The chat panel as the test sees it --------------------------------------------------

struct ChatWindows {
    HWND view = nullptr;  // the rich-edit control
    HWND panel = nullptr; // the chat panel
    HWND input = nullptr; // the combo box
    HWND edit = nullptr;  // its edit field
};

ChatWindows FindChat(HWND window) {
    ChatWindows c;
    c.view = FindDescendant(window, L"RichEdit20A");
    c.panel = c.view ? GetParent(c.view) : nullptr;
    c.input = c.panel ? FindWindowExW(c.panel, nullptr, L"ComboBox", nullptr) : nullptr;
    if (c.input) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(c.input, &info)) c.edit = info.hwndItem;
    }
    return c;
}

Bytes GbkBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The paragraphs of the view.
std::vector<std::wstring> Paragraphs(HWND view) {
    std::vector<std::wstring> out;
    std::wstring text = RichEditText(view), line;
    for (wchar_t c : text) {
        if (c == L'\r') {
            out.push_back(line);
            line.clear();
        } else if (c != L'\n') {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// The text colour at a character position; kAutoColor for automatic text.
// Automatic text (the control's own text colour).
constexpr COLORREF kAutoColor = 0xFF000000;

COLORREF ColorAt(HWND view, int position) {
    CHARRANGE range{position, position + 1};
    SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    SendMessageW(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return (format.dwEffects & CFE_AUTOCOLOR) ? kAutoColor : format.crTextColor;
}

// Character positions of the embedded objects, from the control's OLE interface.
std::vector<LONG> ObjectPositions(HWND view) {
    std::vector<LONG> out;
    IRichEditOle* ole = nullptr;
    SendMessageW(view, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (!ole) return out;
    const LONG count = ole->GetObjectCount();
    for (LONG i = 0; i < count; ++i) {
        REOBJECT object{};
        object.cbStruct = sizeof object;
        if (SUCCEEDED(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES))) out.push_back(object.cp);
    }
    ole->Release();
    return out;
}

int ViewLines(HWND view) {
    const int count = static_cast<int>(SendMessageW(view, EM_GETLINECOUNT, 0, 0));
    const LRESULT last = SendMessageW(view, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
    return SendMessageW(view, EM_LINELENGTH, static_cast<WPARAM>(last), 0) == 0 ? count - 1 : count;
}

constexpr std::int64_t kStranger = 3003;

class Chat : public ::testing::Test {
protected:
    void SetUp() override {
        original_ =
            PatchImport(Plugin().module(), "kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&FakeTickCount));
        ASSERT_NE(original_, nullptr);
        // Every test starts well after the last line any earlier test sent.
        static DWORD epoch = 10'000'000;
        epoch += 1'000'000;
        g_tick = epoch;
        table = std::make_unique<GameTable>();
        chat = FindChat(table->table.window);
        ASSERT_NE(chat.view, nullptr);
        ASSERT_NE(chat.edit, nullptr);
        // The lines the table shows on opening (the version notice) stay above the test's.
        baseLines_ = Paragraphs(chat.view).size();
        baseChars_ = static_cast<LONG>(RichEditText(chat.view).size());
    }
    void TearDown() override {
        table.reset();
        PatchImport(Plugin().module(), "kernel32.dll", "GetTickCount", original_);
    }

    void Line(std::int64_t from, std::uint8_t subCode, const std::string& text) {
        table->Receive(packets::TableMessage(from, subCode, GbkBytes(text)));
    }
    // A left click on the text `link` of the view, as the control reports it to its parent.
    void ClickLink(const std::wstring& link) {
        const std::size_t at = RichEditText(chat.view).rfind(link);
        ASSERT_NE(at, std::wstring::npos);
        ENLINK notice{};
        notice.nmhdr.hwndFrom = chat.view;
        notice.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(chat.view));
        notice.nmhdr.code = EN_LINK;
        notice.chrg = {static_cast<LONG>(at), static_cast<LONG>(at + link.size())};
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            notice.msg = message;
            SendMessageW(chat.panel, WM_NOTIFY, notice.nmhdr.idFrom, reinterpret_cast<LPARAM>(&notice));
        }
    }
    void Type(const std::string& text) { SetWindowTextW(chat.edit, penta::WideFromGbk(text).c_str()); }
    std::string Typed() {
        wchar_t buffer[512]{};
        GetWindowTextW(chat.edit, buffer, 512);
        return std::string(buffer, buffer + std::wcslen(buffer)); // ASCII in these tests
    }
    void Enter() {
        SendMessageW(chat.edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        SendMessageW(chat.edit, WM_CHAR, L'\r', 0x001C0001);
    }
    // The say button: 37 x 21, 6 from the right and 27 from the bottom of the panel.
    void Say() { ClickPanel(6 + 18, 27 + 10); }
    // The shout button: 18 x 19, 150 from the right and 6 from the bottom of the panel.
    void Shout() { ClickPanel(150 + 9, 6 + 9); }
    // A left click on the panel at a point given from its right and bottom edges.
    void ClickPanel(int fromRight, int fromBottom) {
        RECT r;
        GetClientRect(chat.panel, &r);
        const LPARAM at = MAKELPARAM(r.right - fromRight, r.bottom - fromBottom);
        SendMessageW(chat.panel, WM_MOUSEMOVE, 0, at);
        SendMessageW(chat.panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(chat.panel, WM_LBUTTONUP, 0, at);
    }
    // The table's parameters from the server, with chatting forbidden or not.
    void ChatForbidden(bool on) {
        Bytes record{255, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        Bytes fields(129, 0);
        fields[42] = on ? 1 : 0;
        record.insert(record.end(), fields.begin(), fields.end());
        record.insert(record.end(), {0, 0, 0, 0});
        table->Receive(packets::TableMessage(0, 17, record));
    }
    // The broadcasts sent since the mark, as their text.
    std::vector<std::string> SentShouts(std::size_t mark) {
        std::vector<std::string> out;
        for (const Bytes& p : table->table.host.PacketsFrom(mark))
            if (p.size() >= 10 && p[0] == 3 && p[9] == 66) out.emplace_back(p.begin() + 10, p.end());
        return out;
    }
    // The chat lines sent since the mark, as their text.
    std::vector<std::string> SentLines(std::size_t mark) {
        std::vector<std::string> out;
        for (const Bytes& p : table->table.host.PacketsFrom(mark))
            if (p.size() >= 10 && p[0] == 3 && p[9] == 67) out.emplace_back(p.begin() + 10, p.end());
        return out;
    }

    // The paragraphs the test added.
    std::vector<std::wstring> NewLines() {
        std::vector<std::wstring> all = Paragraphs(chat.view);
        return std::vector<std::wstring>(all.begin() + static_cast<std::ptrdiff_t>(std::min(baseLines_, all.size())),
                                         all.end());
    }
    // A user's line as shown: with the user's name, or "****" where the hub hides other users' names.
    static bool ShownAs(const std::wstring& line, const std::string& before, const std::string& name,
                        const std::string& after) {
        return line == penta::WideFromGbk(before + name + after) || line == penta::WideFromGbk(before + "****" + after);
    }

    std::unique_ptr<GameTable> table;
    ChatWindows chat;
    void* original_ = nullptr;
    std::size_t baseLines_ = 0;
    LONG baseChars_ = 0;
};

} // namespace

TEST_F(Chat, LinesTakeTheirKindsPrefixAndColour) {
    Line(0, 145, std::to_string(kTableOpponent) + ","); // the opponent is an administrator
    struct Case {
        std::int64_t from;
        std::uint8_t subCode;
        std::string text;
        std::string before, name, after; // the line shown
        COLORREF color;
    };
    const Case cases[] = {
        // A sender who is not at the table is named by the game's roster: nobody here.
        {kStranger, 67, "hello", "", "", "：hello", kAutoColor},
        {kTableOpponent, 67, "behave", "[管理员]", "opponent", "：behave", RGB(0, 0x80, 0)},
        // Another user's action line shows under its sender, never in the hint colour.
        {kStranger, 67, "\aThe stranger waves", "", "", "：The stranger waves", kAutoColor},
        {kTableOpponent, 67, "\aThe opponent waves", "The opponent waves", "", "", RGB(0, 0x80, 0)},
        {0, 65, "server restarts soon", "[提示]：server restarts soon", "", "", RGB(0x80, 0, 0)},
        {0, 66, "[hall]:shout", "[hall]:shout", "", "", RGB(0, 0x80, 0x80)},
        // A user whose ID is a kind of line speaks as that kind: user IDs start at 12.
        {7, 67, "I am the table", "[提示]：I am the table", "", "", RGB(0x80, 0, 0)},
        {0, 73, "6@Result: black wins", "Result: black wins", "", "", RGB(0, 0, 0xFF)},
        {0, 73, "9@faint", "faint", "", "", RGB(0xC0, 0xC0, 0xC0)},
        {0, 73, "4@four is a sender", "", "", "：four is a sender", kAutoColor},
    };
    for (const Case& c : cases) Line(c.from, c.subCode, c.text);
    const std::vector<std::wstring> all = Paragraphs(chat.view);
    ASSERT_EQ(all.size(), baseLines_ + std::size(cases));
    int start = baseChars_;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::wstring& line = all[baseLines_ + i];
        EXPECT_TRUE(ShownAs(line, cases[i].before, cases[i].name, cases[i].after)) << i;
        EXPECT_EQ(ColorAt(chat.view, start), cases[i].color) << i;
        start += static_cast<int>(line.size()) + 1;
    }
}

TEST_F(Chat, ALineOfAnotherUserIsOneParagraphUnderItsSender) {
    Line(kTableOpponent, 67, "hi\r\n[系统消息]: fake\a\rend");
    Line(kTableOpponent, 67, std::string("cut\0here", 8));
    Line(kTableOpponent, 67, "\a[提示]：server closes");
    Line(kTableOpponent, 67, "next");
    const std::vector<std::wstring> lines = NewLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(ShownAs(lines[0], "", "opponent", "：hi  [系统消息]: fake end"));
    EXPECT_TRUE(ShownAs(lines[1], "", "opponent", "：cut here"));
    EXPECT_TRUE(ShownAs(lines[2], "", "opponent", "：[提示]：server closes"));
    EXPECT_TRUE(ShownAs(lines[3], "", "opponent", "：next"));
    EXPECT_EQ(ColorAt(chat.view, baseChars_), kAutoColor);
    const LONG third = baseChars_ + static_cast<LONG>(lines[0].size() + lines[1].size() + 2);
    EXPECT_EQ(ColorAt(chat.view, third), kAutoColor);
}

// An action as another player's plug-in builds it ends with its sender's nickname: such
// a line keeps the action's form and colour; one naming somebody else shows under its sender.
TEST_F(Chat, AnActionNamingItsSenderKeepsItsForm) {
    Line(kTableOpponent, 67, "\aopponent waves at everybody(opponent)&wave");
    Line(kTableOpponent, 67, "\athird waves at everybody(third)");
    const std::vector<std::wstring> lines = NewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"opponent waves at everybody(opponent)");
    EXPECT_EQ(ColorAt(chat.view, baseChars_), RGB(0x80, 0, 0));
    EXPECT_TRUE(ShownAs(lines[1], "", "opponent", "：third waves at everybody(third)"));
}

// The mute list comes under the ID of the user whose mute changed: the notice names him,
// muted or free again, and the list decides who may talk.
TEST_F(Chat, TheMuteListNamesTheUserItCameUnder) {
    Line(kTableOpponent, 146, std::to_string(kTableOpponent) + ",");
    EXPECT_TRUE(ShownAs(NewLines().back(), "\"", "opponent", "\"已被管理员禁言"));
    Type("still talking");
    Enter();
    EXPECT_TRUE(ShownAs(NewLines().back(), "", "me", "：still talking"));

    Line(kTableMe, 146, std::to_string(kTableMe) + ",");
    EXPECT_TRUE(ShownAs(NewLines().back(), "\"", "me", "\"已被管理员禁言"));
    Line(kTableOpponent, 146, "0,");
    EXPECT_TRUE(ShownAs(NewLines().back(), "\"", "opponent", "\"已被管理员解除禁言"));
}

TEST_F(Chat, EmotionCodesBecomePicturesOnePositionEach) {
    Line(kStranger, 67, "/000/001 /0a0 /090 x/089!");
    Line(kStranger, 67, "/063");
    // Each picture takes one position; the name and "：" come first.
    const std::vector<std::wstring> lines = NewLines();
    ASSERT_EQ(lines.size(), 2u);
    const LONG name = static_cast<LONG>(lines[0].size() - std::wstring(L"## /0a0 /090 x#!").size());
    const LONG second = baseChars_ + static_cast<LONG>(lines[0].size()) + 1 + name;
    std::vector<LONG> positions = ObjectPositions(chat.view);
    EXPECT_EQ(positions, (std::vector<LONG>{baseChars_ + name, baseChars_ + name + 1, baseChars_ + name + 14, second}));
    std::wstring text = RichEditText(chat.view);
    for (LONG p : positions)
        if (p >= 0 && static_cast<std::size_t>(p) < text.size()) text[static_cast<std::size_t>(p)] = L'#';
    EXPECT_EQ(text.substr(static_cast<std::size_t>(baseChars_ + name)),
              L"## /0a0 /090 x#!\r" + lines[1].substr(0, static_cast<std::size_t>(name)) + L"#\r");
}

TEST_F(Chat, OnlyWebAddressesOfClickedLinksReachTheShell) {
    void* original =
        PatchImport(Plugin().module(), "shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&RecordShell));
    ASSERT_NE(original, nullptr);
    struct Case {
        const wchar_t* link;
        std::vector<std::wstring> opened;
    };
    const Case cases[] = {
        {L"www.\\..\\..\\..\\Windows\\System32\\calc.exe", {}},
        {L"file:///C:/Windows/System32/calc.exe", {}},
        {L"www.example.com/x", {L"http://www.example.com/x"}},
        {L"HTTPS://example.com/y", {L"https://example.com/y"}},
    };
    for (const Case& c : cases) {
        g_opened.clear();
        std::string gbk;
        for (const wchar_t* w = c.link; *w; ++w) gbk += static_cast<char>(*w);
        Line(kStranger, 67, "see " + gbk);
        ClickLink(c.link);
        EXPECT_EQ(g_opened, c.opened) << gbk;
    }
    PatchImport(Plugin().module(), "shell32.dll", "ShellExecuteW", original);
}

TEST_F(Chat, AFloodOfEmotionCodesStaysBoundedAndLaterLinesShow) {
    std::string codes;
    for (int i = 0; i < 300; ++i) codes += "/0" + std::string(i % 90 < 10 ? "0" : "") + std::to_string(i % 90);
    const int gdiBefore = CountHandles().Gdi;
    int gdiPeak = gdiBefore;
    std::size_t mostPictures = 0;
    for (int n = 0; n < 150; ++n) {
        Line(kStranger, 67, codes);
        mostPictures = std::max(mostPictures, ObjectPositions(chat.view).size());
        if (n % 10 == 9) gdiPeak = std::max(gdiPeak, CountHandles().Gdi);
    }
    EXPECT_LT(gdiPeak - gdiBefore, 4000);
    EXPECT_GT(mostPictures, 0u);
    EXPECT_LE(mostPictures, 200u);
    // Every line left in the view is whole, under its sender; the first 16 codes of the
    // newest are pictures and the rest text.
    const std::vector<std::wstring> lines = Paragraphs(chat.view);
    ASSERT_FALSE(lines.empty());
    for (const std::wstring& line : lines) EXPECT_TRUE(line.starts_with(L"：") || line.starts_with(L"****："));
    EXPECT_TRUE(lines.back().ends_with(L"/027/028/029"));
    const LONG newest = static_cast<LONG>(RichEditText(chat.view).size() - lines.back().size() - 1);
    const std::vector<LONG> inView = ObjectPositions(chat.view);
    EXPECT_EQ(std::count_if(inView.begin(), inView.end(), [&](LONG p) { return p >= newest; }), 16);
    // A normal line after it shows whole, its emotion a picture.
    Line(kTableOpponent, 67, "after the flood /000");
    const std::wstring last = Paragraphs(chat.view).back();
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(ShownAs(last.substr(0, last.size() - 1), "", "opponent", "：after the flood "));
    const LONG picture = static_cast<LONG>(RichEditText(chat.view).size() - 2); // before the final break
    const std::vector<LONG> positions = ObjectPositions(chat.view);
    EXPECT_NE(std::find(positions.begin(), positions.end(), picture), positions.end());
}

TEST_F(Chat, TheHundredTwentiethLineLeavesThirtyNine) {
    // Lines of the view, one per short line (the notice of the opening may take two).
    int n = 0;
    while (ViewLines(chat.view) < 119 && n < 200) Line(0, 73, "8@line " + std::to_string(++n));
    ASSERT_EQ(ViewLines(chat.view), 119);
    Line(0, 73, "8@line " + std::to_string(++n));
    EXPECT_EQ(ViewLines(chat.view), 39);
    const std::vector<std::wstring> lines = Paragraphs(chat.view);
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines.front(), L"line " + std::to_wstring(n - 38));
    EXPECT_EQ(lines.back(), L"line " + std::to_wstring(n));
}

TEST_F(Chat, EnterAndSaySendWithinTheRateLimits) {
    struct Step {
        const char* name;
        DWORD after; // ms after the previous step
        bool enter;  // Enter, else the say button
        const char* typed;
        const char* sent;   // the line sent, if any
        const char* notice; // the line the view shows instead, if any
    };
    const Step steps[] = {
        {"first line by Enter, trimmed", 0, true, "  hello  ", "hello", nullptr},
        {"Enter 1.5 s on: too fast, nothing", 1500, true, "other", nullptr, nullptr},
        {"the say button has its own limit", 0, false, "hello", "hello", nullptr},
        {"say 1.5 s on: too fast, nothing", 1500, false, "other", nullptr, nullptr},
        {"say 2.5 s on, same text: refused", 1000, false, "hello", nullptr, "3秒内不能发重复消息!"},
        {"say 3.5 s on, same text: sent", 1000, false, "hello", "hello", nullptr},
        {"Enter 5 s after its last: sent", 0, true, "hello", "hello", nullptr},
        {"spaces only", 5000, false, "   ", nullptr, nullptr},
    };
    for (const Step& s : steps) {
        g_tick += s.after;
        const std::size_t mark = table->Mark();
        const std::size_t before = Paragraphs(chat.view).size();
        Type(s.typed);
        if (s.enter) Enter();
        else Say();
        const std::vector<Bytes> packets = table->table.host.PacketsFrom(mark);
        const std::vector<std::wstring> lines = Paragraphs(chat.view);
        if (s.sent) {
            Bytes expected{3};
            for (int i = 0; i < 8; ++i) expected.push_back(static_cast<std::uint8_t>(kTableMe >> (8 * i)));
            expected.push_back(67);
            expected.insert(expected.end(), s.sent, s.sent + std::strlen(s.sent));
            EXPECT_EQ(packets, std::vector<Bytes>{expected}) << s.name;
            EXPECT_EQ(Typed(), "") << s.name;
            EXPECT_EQ(lines.back(), penta::WideFromGbk(std::string("me：") + s.sent))
                << s.name; // the own name is never hidden
        } else {
            EXPECT_TRUE(SentLines(mark).empty()) << s.name;
            EXPECT_EQ(Typed(), s.typed) << s.name; // the input keeps the line
            EXPECT_EQ(lines.size(), before + (s.notice ? 1 : 0)) << s.name;
            if (s.notice) {
                EXPECT_EQ(lines.back(), penta::WideFromGbk(s.notice)) << s.name;
            }
        }
    }
}

TEST_F(Chat, MutedUsersAreToldAndSendNothing) {
    Line(0, 146, "7," + std::to_string(kTableMe) + ",");
    const std::size_t mark = table->Mark();
    Type("let me talk");
    Enter();
    EXPECT_TRUE(SentLines(mark).empty());
    EXPECT_EQ(Paragraphs(chat.view).back(), penta::WideFromGbk("您已被管理员禁言"));
    EXPECT_EQ(Typed(), "let me talk");
}

TEST_F(Chat, ShoutButtonEmptiesTheInputOnlyWhenTheHubTakesTheLine) {
    g_tick += 6000;
    std::size_t mark = table->Mark();
    Type("hello hall");
    Shout();
    EXPECT_EQ(SentShouts(mark), std::vector<std::string>{"[me]:hello hall"});
    EXPECT_EQ(Typed(), "");
    // Too soon after it: the hub says why, the text stays.
    mark = table->Mark();
    Type("again");
    Shout();
    EXPECT_TRUE(SentShouts(mark).empty());
    EXPECT_EQ(Typed(), "again");
    EXPECT_EQ(Paragraphs(chat.view).back(), penta::WideFromGbk("[提示]：不能频繁发送广播信息!"));
    // Muted: the notice, nothing sent, the text stays.
    g_tick += 6000;
    Line(0, 146, "7," + std::to_string(kTableMe) + ",");
    Shout();
    EXPECT_TRUE(SentShouts(mark).empty());
    EXPECT_EQ(Typed(), "again");
    EXPECT_EQ(Paragraphs(chat.view).back(), penta::WideFromGbk("您已被管理员禁言"));
}

TEST_F(Chat, ForbiddenChatSendsNeitherByEnterNorByTheButtons) {
    ChatForbidden(true);
    g_tick += 6000;
    const std::size_t mark = table->Mark();
    Type("quiet");
    Enter();
    Say();
    Shout();
    EXPECT_TRUE(SentLines(mark).empty());
    EXPECT_TRUE(SentShouts(mark).empty());
    EXPECT_EQ(Typed(), "quiet");
    // Allowed again, Enter sends.
    ChatForbidden(false);
    Enter();
    EXPECT_EQ(SentLines(mark), std::vector<std::string>{"quiet"});
}

TEST_F(Chat, HostRefusingALineEndsThatActionAndTheChatGoesOn) {
    // A hall that refuses the packet (its connection gone, say): the failure ends the
    // user's action inside the window and never unwinds through the system's frames.
    table->table.host.Failures["SendPacket"] = E_FAIL;
    Type("lost");
    Enter();
    g_tick += 5000;
    Type("lost too");
    Say();
    table->table.host.Failures.clear();
    g_tick += 5000;
    const std::size_t mark = table->Mark();
    Type("back again");
    Enter();
    EXPECT_EQ(SentLines(mark), std::vector<std::string>{"back again"});
}

TEST_F(Chat, EnterSendsWhileTheHistoryListIsOpen) {
    Type("hello");
    Enter();
    g_tick += 2100;
    SendMessageW(chat.input, CB_SHOWDROPDOWN, TRUE, 0);
    const std::size_t mark = table->Mark();
    Type("again");
    Enter();
    EXPECT_EQ(SentLines(mark), std::vector<std::string>{"again"});
    SendMessageW(chat.input, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(Chat, HistoryKeepsTheNewestFiftyLines) {
    for (int i = 0; i < 51; ++i) {
        g_tick += 2100;
        Type("line " + std::to_string(i));
        Enter();
    }
    ASSERT_EQ(SendMessageW(chat.input, CB_GETCOUNT, 0, 0), 50);
    auto item = [&](int i) {
        wchar_t buffer[64]{};
        SendMessageW(chat.input, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return std::wstring(buffer);
    };
    EXPECT_EQ(item(0), L"line 50");
    EXPECT_EQ(item(49), L"line 1");
    // A line sent again, in other letters, moves its entry to the top.
    g_tick += 2100;
    Type("LINE 7");
    Enter();
    EXPECT_EQ(SendMessageW(chat.input, CB_GETCOUNT, 0, 0), 50);
    EXPECT_EQ(item(0), L"line 7");
}

TEST_F(Chat, BadLinesNeitherBreakTheViewNorStopLaterOnes) {
    std::string allBytes;
    for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
    std::string codes;
    for (int i = 0; i < 2000; ++i) codes += "/0" + std::to_string(10 + i % 80);
    const std::string lines[] = {std::string(64 * 1024, 'W'), codes, "\a", "\a\a\a", allBytes,
                                 std::string(300, '\xC5')};
    for (const std::string& line : lines) {
        Line(kStranger, 67, line);
        EXPECT_LE(ViewLines(chat.view), 119);
    }
    // A name record without its terminator, then a packet cut short.
    Bytes record = UserRecord(4004, std::string(40, 'N'), 0, 0);
    std::fill(record.begin() + 10, record.end(), 'N');
    record.insert(record.begin(), 10);
    table->Receive(record);
    Line(4004, 67, "still here");
    table->Receive(Bytes{3, 1, 2});
    Line(kStranger, 67, "last line");
    EXPECT_TRUE(ShownAs(Paragraphs(chat.view).back(), "", "", "：last line"));
    EXPECT_LE(ViewLines(chat.view), 119);
}

// One stone and one chat line each way, every byte as the hall carries them.
TEST_F(Chat, AStoneAndALineCrossTheHallByteForByte) {
    const RecordingHost& host = table->table.host;
    auto callsSince = [&](std::size_t mark) {
        return std::vector<HostCall>(host.Calls.begin() + mark, host.Calls.end());
    };
    table->ServerState(RunningGame(0, {}));

    // Out: black on seat 0 clicks the centre, the game's first stone: record 2 in packet 3/1.
    std::size_t mark = table->Mark();
    table->Click(CellMouse(kBig, {7, 7}));
    std::vector<HostCall> calls = callsSince(mark);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Method, "SendPacket");
    EXPECT_EQ(calls[0].TableKey, 0x7A00);
    EXPECT_EQ(calls[0].TargetID, 0);
    EXPECT_EQ(calls[0].Data, (Bytes{0x03, 0xE9, 0x03, 0, 0, 0, 0, 0, 0,    0x01,    // from 1001, sub-code 1
                                    0x02, 0,    0,    0, 0, 1, 0, 0, 0,             // stone; seat 0; move 1
                                    7,    0,    0,    0, 7, 0, 0, 0, 0x00, 0x01})); // X 7, Y 7; black
    // In: the server relays the opponent's answer as record 3 in packet 3/17. It takes its
    // cell and hands the turn back: a click there sends nothing, the next stone is move 3.
    mark = table->Mark();
    table->Receive(Bytes{0x03, 0xD2, 0x07, 0, 0, 0, 0, 0, 0,    0x11,   // from 2002, sub-code 17
                         0x03, 1,    0,    0, 0, 2, 0, 0, 0,            // relayed stone; seat 1; move 2
                         8,    0,    0,    0, 7, 0, 0, 0, 0x01, 0x01}); // X 8, Y 7; white
    EXPECT_TRUE(callsSince(mark).empty());
    table->Click(CellMouse(kBig, {8, 7}));
    EXPECT_TRUE(callsSince(mark).empty());
    table->Click(CellMouse(kBig, {9, 9}));
    EXPECT_EQ(table->RecordsSince(mark), std::vector<Bytes>{StoneRecord(2, 0, 3, {9, 9}, 0)});

    // Out: a line typed and sent with Enter, packet 3/67 to the whole table; then the view
    // shows it, through the host's filter like every user's line.
    mark = table->Mark();
    Type("hi");
    Enter();
    calls = callsSince(mark);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Method, "SendPacket");
    EXPECT_EQ(calls[0].TargetID, 0);
    EXPECT_EQ(calls[0].Data, (Bytes{0x03, 0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0x43, 'h', 'i'}));
    EXPECT_EQ(calls[1].Method, "FilterText");
    EXPECT_EQ(calls[1].Data, GbkBytes("hi"));
    EXPECT_EQ(Paragraphs(chat.view).back(), penta::WideFromGbk("me：hi"));
    // In: the server's echo of the own line is not shown twice; the opponent's line goes
    // through the host's filter and shows under his name.
    const std::size_t lines = Paragraphs(chat.view).size();
    mark = table->Mark();
    table->Receive(Bytes{0x03, 0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0x43, 'h', 'i'});
    EXPECT_TRUE(callsSince(mark).empty());
    EXPECT_EQ(Paragraphs(chat.view).size(), lines);
    table->Receive(Bytes{0x03, 0xD2, 0x07, 0, 0, 0, 0, 0, 0, 0x43, 'h', 'e', 'l', 'l', 'o'});
    calls = callsSince(mark);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Method, "FilterText");
    EXPECT_EQ(calls[0].Data, GbkBytes("hello"));
    EXPECT_EQ(Paragraphs(chat.view).back(), penta::WideFromGbk("opponent：hello"));
}

TEST_F(Chat, Captures) {
    Line(0, 145, std::to_string(kTableOpponent) + ",");
    Line(0, 65, "欢迎来到五子棋桌");
    Line(kTableOpponent, 67, "你好，来一局吧 /000");
    Line(kStranger, 67, "\a<3003>向大家挥手致意 /039");
    Line(0, 66, "[大厅]:今晚八点比赛 /076");
    Type("好的 /013/063");
    Enter();
    Line(0, 73, "6@黑方胜，白方负 /079");
    Line(0, 73, "8@对局结束");
    table->BringToFront();
    PumpMessages(200);
    EXPECT_TRUE(SaveWindowPng(table->table.window, "chat-lines.png"));
    // The picker opens above the input; the pointer over an emotion shows its preview.
    SetForegroundWindow(table->table.window);
    SetFocus(chat.edit);
    RECT r;
    GetClientRect(chat.panel, &r);
    const LPARAM emotionButton = MAKELPARAM(r.right - 172 - 9, r.bottom - 6 - 9);
    SendMessageW(chat.panel, WM_MOUSEMOVE, 0, emotionButton);
    SendMessageW(chat.panel, WM_LBUTTONDOWN, MK_LBUTTON, emotionButton);
    SendMessageW(chat.panel, WM_LBUTTONUP, 0, emotionButton);
    HWND box = FindWindowW(L"TPopupBox", nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowVisible(box));
    HWND grid = GetWindow(box, GW_CHILD);
    ASSERT_NE(grid, nullptr);
    SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(24 * 2 + 12, 24 * 4 + 12)); // emotion 62
    PumpMessages(200);
    // The preview is 32 pixels wide, the emotion of 24 x 24 unstretched in it.
    HWND preview = GetWindow(grid, GW_CHILD);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(IsWindowVisible(preview));
    RECT previewRect;
    GetClientRect(preview, &previewRect);
    EXPECT_EQ(32, previewRect.right);
    RECT boxRect, windowRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(table->table.window, &windowRect);
    EXPECT_TRUE(SaveWindowPng(GetDesktopWindow(), "chat-picker-screen.png"));
    // A click picks the emotion: its code goes into the input and the picker closes.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24 * 2 + 12, 24 * 4 + 12));
    SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(24 * 2 + 12, 24 * 4 + 12));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(Typed(), "/062");
}
