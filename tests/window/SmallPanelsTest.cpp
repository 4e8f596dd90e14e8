// The action editor and the advice panel under Wine, linked to a hub with recording
// fakes: the grid loaded from a prepared option file (missing keys, an over-long value,
// bytes that are not GBK), read row by row through its editor, edited, saved, restored
// and used; the advice's length rule and its packet byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridge/Packets.h"
#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "tests/bridge/HubFakes.h"
#include "tests/framework/WindowTestSupport.h"
#include "panels/PanelTexts.h"
#include "window/PluginAction50.h"
#include "window/PluginAdvice50.h"
#include "window/TablePanelBuilders.h"

using namespace penta;
using penta::test::pump;

namespace {

// The files handed to ShellExecuteW once the recorder is patched in, converted to GBK, in call
// order.
std::vector<std::string> g_opened;

// This has the signature of ShellExecuteW so it can sit in that import slot; a null file is
// recorded as an empty string, and the return of 33, above 32, is what ShellExecute callers read
// as success.
HINSTANCE WINAPI RecordShell(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    g_opened.push_back(GbkFromWide(file ? file : L""));
    return reinterpret_cast<HINSTANCE>(33);
}

// Points this program's import of shell32!ShellExecuteW at the recorder.
bool RecordShellCalls() {
    // The main module's DOS header gives e_lfanew, the offset of the NT headers; their import
    // directory is a run of descriptors ended by one whose Name is zero.
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), "shell32.dll") != 0) continue;
        // OriginalFirstThunk lists the imported names and FirstThunk the bound addresses at the
        // same indices, so both pointers advance together; imports by ordinal carry no name and
        // are skipped.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "ShellExecuteW") != 0) continue;
            DWORD old;
            // Import slots are commonly read-only once loaded, so the slot is made writable for
            // the swap and its old protection is put back afterwards.
            VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<decltype(slots->u1.Function)>(&RecordShell);
            VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
            return true;
        }
    }
    // False when shell32 supplies no ShellExecuteW by name; the test asserts true so that a click
    // never reaches the real shell.
    return false;
}

// Writes a PNG of the panel's client area only when a capture directory is set; a later capture
// with the same name overwrites the file.
void Capture(TVevevuPanel& panel, const char* name) {
    if (penta::test::captureDir().empty()) return;
    const auto shot = penta::test::captureClient(panel.handle());
    penta::test::writePng(WideFromGbk(penta::test::captureDir() + "\\" + name).c_str(), *shot);
}

// The messages are sent, so each runs before the next; the pump lets anything they post run before
// the caller checks the result.
void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
}

// Clicks the centre of the control's bounds, taken in the panel's client coordinates.
void Click(TVevevuPanel& panel, penta::Control& button) {
    ClickAt(panel.handle(), button.left() + button.width() / 2, button.top() + button.height() / 2);
}

// Reads at most 2047 wide characters and converts them to GBK, so results compare with the GBK
// literals in the tests.
std::string Text(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return GbkFromWide(text);
}

// Replaces the whole text, as a paste would; the pump delivers the change notifications the panel
// reacts to.
void Type(HWND edit, const std::string& text) {
    SetWindowTextW(edit, WideFromGbk(text).c_str());
    pump();
}

// Every test gets a new fake table and new panels, so option values and logs never carry over from
// one test to the next.
struct PanelsFixture : ::testing::Test {
    std::unique_ptr<fakes::Table> t = std::make_unique<fakes::Table>();
    CustomPanel* host = nullptr;
    TPluginAction50* action = nullptr;
    TPluginAdvice50* advice = nullptr;

    void SetUp() override {
        host = new CustomPanel();
        host->setColor(0x00806040);
        host->setBounds(0, 0, 640, 480);
        host->setParent(&penta::test::sharedForm());
        const penta::table::TSmallPanels panels =
            penta::table::BuildSmallPanels(*host, penta::table::DecodeImageLists(*host));
        action = panels.Action;
        advice = panels.Advice;
        action->setBounds(20, 20, action->width(), action->height());
        advice->setBounds(360, 20, advice->width(), advice->height());
        // Linking the panels lets the hub's ShowActionEditor and ShowAdvicePanel reach them.
        t->hub.SetPluginAction(action);
        t->hub.SetPluginAdvice(advice);
        pump();
    }
    void TearDown() override {
        delete host; // the panels unlink themselves from the hub
        // The fake table goes only after the host, so the panels can still unlink from a live hub
        // while they are destroyed.
        t.reset();
    }

    // The grid's value of a row as its editor shows it once the row is clicked.
    std::string Row(int row) {
        // Grid rows are 19 pixels tall, so y = row * 19 + 9 hits the middle of a row: row 0 at 9,
        // row 2 at 47.
        ClickAt(action->Editor->handle(), 100, row * 19 + 9);
        return Text(action->Editor->editorHandle());
    }
    // The edit stays in the grid only; the option file changes only when it is saved.
    void Edit(int row, const std::string& text) {
        ClickAt(action->Editor->handle(), 100, row * 19 + 9);
        Type(action->Editor->editorHandle(), text);
    }
};

} // namespace

// The file sets key 3, gives key 7 300 bytes and key 9 bytes that are not GBK; every other key is
// missing.
TEST_F(PanelsFixture, ActionGridFromAPreparedFile) {
    const std::vector<std::string> defaults = panels::DefaultActionLines();
    auto& ini = t->options().values;
    ini["Action/&3"] = "%1跳了起来！";
    ini["Action/&7"] = std::string(300, 'w');
    ini["Action/&9"] = std::string("%1\x80好\xFF坏\xB0");
    t->open();
    // Key n is shown on grid row n - 1; row 7 shows 120 of its 300 bytes, and row 9 loses its
    // bytes that are not GBK.
    for (int n = 1; n <= 16; ++n) {
        std::string expected = panels::ValueOf(defaults, panels::ActionKey(n));
        if (n == 3) expected = "%1跳了起来！";
        if (n == 7) expected = std::string(120, 'w');
        if (n == 9) expected = "%1好坏";
        EXPECT_EQ(expected, Row(n - 1)) << n;
    }
    // Keys the file lacked now hold their defaults; the others are as they were.
    EXPECT_EQ(panels::ValueOf(defaults, "&1"), ini.at("Action/&1"));
    // Loading cuts the shown value only: the file keeps all 300 bytes until a save.
    EXPECT_EQ(std::string(300, 'w'), ini.at("Action/&7"));

    t->hub.ShowActionEditor();
    ASSERT_TRUE(action->visible());
    Capture(*action, "panel-action.png");
    // The three text buttons belong to the form designer: a player sees none of them.
    for (TVevevuTextBtn* button : action->TextButtons) EXPECT_FALSE(button->visible()) << button->caption();

    // "保存" writes every row, cut to 120 bytes, and closes.
    Edit(2, "%1拍了拍%2的肩膀。");
    // The handler is called directly, not through a click on the button.
    action->SaveButton()->onClick();
    pump();
    EXPECT_FALSE(action->visible());
    EXPECT_EQ("%1拍了拍%2的肩膀。", ini.at("Action/&3"));
    // After the save the file holds what the grid held, so keys 7 and 9 now have the cut and
    // cleaned values.
    EXPECT_EQ(std::string(120, 'w'), ini.at("Action/&7"));
    EXPECT_EQ("%1好坏", ini.at("Action/&9"));

    // "恢复默认" writes the defaults and shows them; the panel stays.
    t->hub.ShowActionEditor();
    action->DefaultButton()->onClick();
    pump();
    EXPECT_TRUE(action->visible());
    for (int n = 1; n <= 16; ++n) {
        const std::string value = panels::ValueOf(defaults, panels::ActionKey(n));
        EXPECT_EQ(value, ini.at("Action/" + panels::ActionKey(n))) << n;
        EXPECT_EQ(value, Row(n - 1)) << n;
    }
}

TEST_F(PanelsFixture, ActionEditsAreLostOnCloseAndTheEditorTakes120Bytes) {
    auto& ini = t->options().values;
    ini["Action/&3"] = "%1在想。";
    t->open();
    t->hub.ShowActionEditor();
    Edit(2, "%1不想了。");
    EXPECT_TRUE(action->Modified);
    // The close button is clicked 10 pixels inside its corner; although Modified is set, the edit
    // is dropped, and the next showing reloads row 2 from the file.
    ClickAt(action->handle(), action->CloseButton->left() + 10, action->CloseButton->top() + 10);
    EXPECT_FALSE(action->visible());
    t->hub.ShowActionEditor();
    EXPECT_EQ("%1在想。", Row(2));
    EXPECT_EQ("%1在想。", ini.at("Action/&3"));

    // 130 ASCII bytes keep the first 120.
    Edit(3, std::string(130, 'x'));
    EXPECT_EQ(std::string(120, 'x'), Row(3));
    std::string han;
    for (int i = 0; i < 70; ++i) han += "好";
    // "x" plus 70 two-byte characters is 141 bytes; 1 + 59 * 2 = 119 fits, and a 60th character
    // would end at byte 121, so 118 bytes of han are kept.
    Edit(4, "x" + han);
    EXPECT_EQ("x" + han.substr(0, 118), Row(4));
}

TEST_F(PanelsFixture, DoubleClickPutsTheActionCodeIntoTheChatInputAndLeavesEditsUnsaved) {
    auto& ini = t->options().values;
    // Key &2, shown on row 1, is set to an empty action.
    ini["Action/&2"] = "";
    t->open();
    t->hub.ShowActionEditor();
    const HWND grid = action->Editor->handle();
    // The log is cleared so the counts below see only this test's calls.
    t->log.lines.clear();
    // An empty action does nothing; the earlier edition uses its code all the same.
    SendMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 1 * 19 + 9));
    pump();
    // Depending on the edition, the empty action is ignored and the panel stays, or its code "&2 "
    // is inserted and the panel closes and has to be shown again.
    if (penta::edition::kActionNeedsText) {
        EXPECT_EQ(0u, t->log.count("chat.InsertInputText"));
        EXPECT_TRUE(action->visible());
    } else {
        EXPECT_EQ(1u, t->log.count("chat.InsertInputText"));
        EXPECT_TRUE(t->log.has("chat.InsertInputText &2 "));
        EXPECT_FALSE(action->visible());
        t->hub.ShowActionEditor();
    }
    // Row 5, on the grid and in its editor once it is the current row.
    SendMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 4 * 19 + 9));
    pump();
    EXPECT_TRUE(t->log.has("chat.InsertInputText &5 "));
    EXPECT_FALSE(action->visible());
    t->hub.ShowActionEditor();
    Edit(9, "%1鼓掌！");
    // The double-click goes to the cell editor of row 9, with coordinates inside the editor, and
    // still inserts key &10.
    SendMessageW(action->Editor->editorHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    EXPECT_TRUE(t->log.has("chat.InsertInputText &10 "));
    // The edit is not saved: the file keeps the action, and the next showing reloads it.
    const std::string kept = panels::ValueOf(panels::DefaultActionLines(), "&10");
    EXPECT_EQ(kept, ini.at("Action/&10"));
    t->hub.ShowActionEditor();
    EXPECT_EQ(kept, Row(9));
}

TEST_F(PanelsFixture, MoreActionsOpensTheAddressOfTheFile) {
    ASSERT_TRUE(RecordShellCalls());
    // The address comes from the URL/ActionURL option.
    t->options().values["URL/ActionURL"] = "https://gobang.example.com/more";
    t->open();
    t->hub.ShowActionEditor();
    g_opened.clear();
    action->MoreButton()->onClick();
    pump();
    EXPECT_EQ(std::vector<std::string>{"https://gobang.example.com/more"}, g_opened);
}

TEST_F(PanelsFixture, AdviceLengthRuleAndPacket) {
    t->open(0xABC, 1001, "me");
    HWND memo = advice->Memo->handle();
    struct Case {
        std::string typed, sent; // sent empty: refused
    };
    // Runs of spaces, and line breaks, become a single space before the length is checked: 7 + 1 +
    // 7 = 15 bytes is refused, 8 + 1 + 7 = 16 is sent, and the GBK case is 10 + 1 + 6 = 17 bytes.
    const Case cases[] = {
        {"too short", ""},
        {"abcdefg        hijklmn", ""},
        {"abcdefgh        hijklmn", "abcdefgh hijklmn"},
        {"棋盘的颜色\r\n太暗了", "棋盘的颜色 太暗了"},
    };
    for (const Case& c : cases) {
        t->hub.ShowAdvicePanel();
        ASSERT_TRUE(advice->visible());
        // Each showing starts with an empty memo, after a cancel as well as after a send.
        EXPECT_EQ("", Text(memo));
        Type(memo, c.typed);
        if (c.typed.size() > 20) Capture(*advice, "panel-advice.png");
        t->log.lines.clear();
        t->host->sent.clear();
        Click(*advice, *advice->SubmitButton());
        if (c.sent.empty()) {
            // A refusal only shows the modal error: nothing is sent, the panel stays and the typed
            // text is kept.
            EXPECT_TRUE(t->log.has("dialog.ShowModal 错误|意见内容小于16字符,不予提交,请重新输入!|0|10")) << c.typed;
            EXPECT_TRUE(t->host->sent.empty()) << c.typed;
            EXPECT_TRUE(advice->visible()) << c.typed;
            EXPECT_EQ(c.typed, Text(memo)) << c.typed;
            Click(*advice, *advice->CancelButton());
            EXPECT_FALSE(advice->visible());
            continue;
        }
        ASSERT_EQ(1u, t->host->sent.size()) << c.typed;
        const std::vector<std::uint8_t>& packet = t->host->sent[0].bytes;
        // The text and the system information are short strings of 255 bytes each.
        ASSERT_EQ(1u + 8 + 1 + 8 + 256 + 256, packet.size()) << c.typed;
        // The system information is the last 256 bytes: packet[at] is its length, and its
        // characters follow.
        const std::size_t at = packet.size() - 256;
        const std::string sysInfo(packet.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                  packet.begin() + static_cast<std::ptrdiff_t>(at) + 1 + packet[at]);
        // The information must begin with the test display's size, "1280*1024, ".
        EXPECT_EQ(0u, sysInfo.find("1280*1024, ")) << sysInfo;
        // The expected packet is built with the information read back from the packet, so the text
        // and the numbers are what this comparison checks.
        EXPECT_EQ(penta::outbound::Advice(1001, 1001, c.sent, sysInfo), packet) << c.typed;
        EXPECT_FALSE(advice->visible());
        EXPECT_EQ("", Text(memo));
    }
}

TEST_F(PanelsFixture, AdviceHoldsThePacketFieldsBytesAndNeverHalfACharacter) {
    t->open(0xABC, 1001, "me");
    t->hub.ShowAdvicePanel();
    HWND memo = advice->Memo->handle();
    std::string han;
    for (int i = 0; i < 130; ++i) han += "好";
    // A paste of 262 bytes keeps 254: a 127th "好" would end past byte 255.
    SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WideFromGbk("ab" + han).c_str()));
    pump();
    // 252 bytes of han are 126 characters, 254 bytes in all with "ab".
    const std::string kept = "ab" + han.substr(0, 252);
    EXPECT_EQ(kept, Text(memo));
    // One more byte fits, a second does not.
    SendMessageW(memo, WM_CHAR, 'x', 0);
    SendMessageW(memo, WM_CHAR, 'y', 0);
    pump();
    EXPECT_EQ(kept + "x", Text(memo));

    t->host->sent.clear();
    Click(*advice, *advice->SubmitButton());
    ASSERT_EQ(1u, t->host->sent.size());
    const std::vector<std::uint8_t>& packet = t->host->sent[0].bytes;
    const std::size_t at = packet.size() - 256;
    const std::string sysInfo(packet.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                              packet.begin() + static_cast<std::ptrdiff_t>(at) + 1 + packet[at]);
    EXPECT_EQ(penta::outbound::Advice(1001, 1001, kept + "x", sysInfo), packet);
}

TEST_F(PanelsFixture, ClosingGivesTheFocusBackEvenToAWindowHiddenMeanwhile) {
    t->open();
    // The host owns the memo, so TearDown deletes it with the host.
    auto* before = new Memo(host);
    before->setBounds(400, 400, 100, 40);
    before->setParent(host);
    SetFocus(before->handle());
    ASSERT_EQ(before->handle(), GetFocus());
    t->hub.ShowAdvicePanel();
    ASSERT_NE(before->handle(), GetFocus());
    // Hiding the memo while the panel is open checks that closing restores focus to a window that
    // is no longer visible.
    ShowWindow(before->handle(), SW_HIDE);
    Click(*advice, *advice->CancelButton());
    EXPECT_FALSE(advice->visible());
    EXPECT_EQ(before->handle(), GetFocus());
}
