// The table window of 800 x 600 in either edition: the right-hand column's user list,
// with a full list, keeps its columns and its scroll bar inside the window's shape.

#include "tests/e2e/TableDriver.h"
#include "tests/support/HubPackets.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

using namespace penta::e2e;

TEST(SmallLayout, UserListColumnsAndScrollBarStayInTheWindow) {
    GameTable t;
    SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages(50);
    for (int i = 0; i < 14; ++i) t.Receive(packets::UserEnter(packets::User(3000 + i, "user" + std::to_string(i))));
    t.BringToFront();
    PumpMessages(50);
    HWND view = FindDescendant(t.table.window, L"SysListView32");
    ASSERT_TRUE(view);
    RECT window, list;
    GetWindowRect(t.table.window, &window);
    GetWindowRect(view, &list);
    ASSERT_EQ(800, window.right - window.left);
    // The window shows its shape only: the list ends inside it.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    RECT shown{0, 0, window.right - window.left, window.bottom - window.top};
    if (GetWindowRgn(t.table.window, shape) != ERROR) GetRgnBox(shape, &shown);
    DeleteObject(shape);
    EXPECT_LE(list.right - window.left, shown.right);
    // Fourteen users need the vertical scroll bar; the four columns fit beside it.
    EXPECT_TRUE(GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL);
    int columns = 0;
    for (int c = 0; c < 4; ++c) columns += static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, c, 0));
    EXPECT_LE(columns + GetSystemMetrics(SM_CXVSCROLL), list.right - list.left);
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-small-users.png"));
}
