// The chat panel's input box under Wine: where its edit field sits and the colours it
// answers for its edit field and list, drawn by the box itself or, in the earlier
// edition, as a plain combo box.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/Canvas.h"
#include "tests/framework/WindowTestSupport.h"
#include "window/PluginChat50.h"
#include "window/TablePanelBuilders.h"

using namespace penta;
using penta::test::pump;

namespace {

constexpr TColor kInputColor = 0x00856C04; // the window's: dark, and still written in the font's colour

struct Colours {
    bool brush;
    COLORREF back, text;
};

// What the box answers when its edit field or list asks for colours.
Colours Answer(HWND combo, UINT message, HWND child) {
    HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = SendMessageW(combo, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));
    const Colours c{brush != 0, GetBkColor(dc), GetTextColor(dc)};
    DeleteDC(dc);
    return c;
}

} // namespace

TEST(ChatInput, EditFieldPlaceAndColours) {
    auto* host = new CustomPanel();
    host->setBounds(0, 0, 400, 400);
    host->setParent(&penta::test::sharedForm());
    auto* chat = penta::table::BuildChatPanel(*host, penta::table::DecodeImageLists(*host));
    chat->setBounds(0, 0, 300, 350);
    pump();
    HWND combo = chat->Input->handle();
    HWND edit = chat->Input->EditHandle();
    ASSERT_TRUE(edit);

    // The own painting lays the edit field flat at (2, 2) beside the drop-down button; a
    // plain combo box leaves it where the system puts it.
    RECT client, field;
    GetClientRect(combo, &client);
    GetWindowRect(edit, &field);
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&field), 2);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    const int button = std::max<int>(16, info.rcButton.right - info.rcButton.left);
    const RECT want = penta::edition::kOwnDrawnChatInput
                          ? RECT{2, 2, 2 + client.right - button - 3, 2 + client.bottom - 4}
                          : info.rcItem;
    EXPECT_TRUE(EqualRect(&want, &field))
        << field.left << "," << field.top << "," << field.right << "," << field.bottom;

    // Enabled, both write in the font's colour on the input colour, dark as it is.
    // Disabled, only the own painting turns grey.
    const COLORREF input = colorToRGB(kInputColor);
    const COLORREF text = colorToRGB(chat->Input->font().color());
    for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX}) {
        const Colours c = Answer(combo, message, message == WM_CTLCOLOREDIT ? edit : info.hwndList);
        EXPECT_TRUE(c.brush) << message;
        EXPECT_EQ(input, c.back) << message;
        EXPECT_EQ(text, c.text) << message;
    }
    chat->Input->setEnabled(false);
    const Colours disabled = Answer(combo, WM_CTLCOLOREDIT, edit);
    EXPECT_EQ(penta::edition::kOwnDrawnChatInput ? colorToRGB(clBtnFace) : input, disabled.back);
    delete host;
}

TEST(ChatLines, ALineBeforeTheViewHasItsWindowIsShownOnceItHasOne) {
    auto* host = new CustomPanel();
    host->setBounds(0, 0, 400, 400);
    host->setParent(&penta::test::sharedForm());
    auto* chat = new TPluginChat50(host);
    chat->setBounds(0, 0, 300, 350);
    chat->AddChatText("early", 1);
    EXPECT_FALSE(chat->View->handleAllocated());
    chat->setParent(host);
    chat->handle();
    pump();
    ASSERT_TRUE(chat->View->handleAllocated());
    wchar_t text[256] = {};
    GetWindowTextW(chat->View->handle(), text, 255);
    EXPECT_EQ(0u, GbkFromWide(text).find("early")) << GbkFromWide(text);
    delete host;
}
