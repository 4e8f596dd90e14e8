// Opening, closing and releasing many tables in one process leaves no window, menu,
// icon or GDI object behind.

#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/PluginFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>

using namespace penta::e2e;

namespace {
constexpr std::int64_t kMe = 1001;
}

TEST(PluginResources, HundredTablesLeaveNoHandlesBehind) {
    // A short table life: users arrive and sit, a game starts, a stone and a chat line
    // come in, the game ends and the table closes.
    auto cycle = [](std::int64_t key) {
        PluginTable table;
        ASSERT_EQ(S_OK, table.Open(key, "abc", kMe, "xyz"));
        ASSERT_EQ(S_OK, table.Receive(packets::UserList(
                            {packets::User(kMe, "me", 0, true), packets::User(2002, "rival", 1, true)})));
        ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 49)));
        ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 17, StoneRecord(3, 1, 1, {7, 7}, 1))));
        ASSERT_EQ(S_OK, table.Receive(packets::TableText(2002, 67, "hi")));
        ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 50)));
        ASSERT_EQ(S_OK, table.plugin->CloseTable(0));
    };
    cycle(1);
    HandleCounts first = CountHandles();
    for (std::int64_t key = 2; key <= 100; ++key) cycle(key);
    HandleCounts last = CountHandles();
    EXPECT_EQ(first.Gdi, last.Gdi);
    EXPECT_EQ(first.Windows, last.Windows);
    EXPECT_EQ(first.Menus, last.Menus);
    EXPECT_EQ(first.Icons, last.Icons);
    EXPECT_GT(first.Gdi, 0); // the probe sees the stock objects at least
}

TEST(PluginResources, CounterSeesObjectsComeAndGo) {
    auto make = [] {
        return std::tuple{CreateSolidBrush(RGB(1, 2, 3)), CreatePopupMenu(),
                          CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)};
    };
    auto destroy = [](std::tuple<HBRUSH, HMENU, HWND> objects) {
        DestroyWindow(std::get<2>(objects));
        DestroyMenu(std::get<1>(objects));
        DeleteObject(std::get<0>(objects));
    };
    destroy(make()); // the first window of a thread brings the system's own helpers along
    HandleCounts before = CountHandles();
    auto objects = make();
    HandleCounts during = CountHandles();
    destroy(objects);
    HandleCounts after = CountHandles();
    EXPECT_EQ(before.Gdi + 1, during.Gdi);
    EXPECT_GT(during.Windows, before.Windows); // the thread's IME window may come along
    EXPECT_EQ(before.Menus + 1, during.Menus);
    EXPECT_EQ(before.Gdi, after.Gdi);
    EXPECT_EQ(before.Windows, after.Windows);
    EXPECT_EQ(before.Menus, after.Menus);
}

TEST(PluginResources, CounterLeavesOutOtherThreadsWindows) {
    const HandleCounts before = CountHandles();
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    std::thread helper([&] {
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        SetEvent(made);
        WaitForSingleObject(done, INFINITE);
        DestroyWindow(window);
    });
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(made, 10000));
    const bool alive = IsWindow(window);
    const HandleCounts during = CountHandles();
    SetEvent(done);
    helper.join();
    CloseHandle(made);
    CloseHandle(done);
    EXPECT_TRUE(alive);
    EXPECT_EQ(before.Windows, during.Windows);
}
