// Whole table lives (open, seat, play, result, close, release) leave no GDI or
// USER objects behind.

#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace penta::e2e;

TEST(TableResources, FiftyTableLivesLeaveNoHandlesBehind) {
    auto life = [] {
        GameTable t;
        t.ServerState(RunningGame(0, {}));
        t.Click(CellMouse(kBig, {7, 7}));
        t.FromOpponent(StoneRecord(3, 1, 2, {8, 8}, 1));
        t.Move(CellMouse(kBig, {9, 9}));
        t.Receive(TableMessage(0, 17, SeatRecord(7, 0, {4, 0, 0})));
        t.table.plugin->CloseTable(0);
    };
    // Counts are taken once the messages a closing table leaves behind are handled, so
    // that a window whose destruction is still on its way is not taken for a leak.
    auto settledCounts = [] {
        PumpMessages(100);
        return CountHandles();
    };
    life(); // first use loads what stays loaded: fonts, cursors, classes
    const HandleCounts before = settledCounts();
    for (int i = 0; i < 50; ++i) life();
    const HandleCounts after = settledCounts();
    std::printf("GDI %d -> %d, windows %d -> %d, menus %d -> %d, icons %d -> %d\n", before.Gdi, after.Gdi,
                before.Windows, after.Windows, before.Menus, after.Menus, before.Icons, after.Icons);
    EXPECT_EQ(before.Gdi, after.Gdi);
    EXPECT_EQ(before.Windows, after.Windows);
    EXPECT_EQ(before.Menus, after.Menus);
    EXPECT_EQ(before.Icons, after.Icons);
}
