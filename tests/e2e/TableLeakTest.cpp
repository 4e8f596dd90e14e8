// Whole table lives (open, seat, play, result, close, release) leave no GDI or
// USER objects behind, nor threads of a game analysis.

#include "tests/e2e/AnalysedGames.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "window/BoardMenu.h"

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

// Table lives leave threads behind under Wine whether or not they analyse (the system's
// own helpers), so the lives with an analysis are compared with as many without.
TEST(TableResources, TablesClosedDuringOrAfterAnAnalysisLeaveNoThreadsOrHandlesBehind) {
    enum class Analysis { None, ClosedDuringIt, ClosedAfterIt };
    auto life = [&](Analysis analysis) {
        GameTable t;
        // The long game keeps the analysis busy until the table closes.
        t.ServerState(FinishedState(analysis == Analysis::ClosedDuringIt ? kLongGame : kDecided));
        if (analysis != Analysis::None)
            SendMessageW(t.board, WM_COMMAND, MAKEWPARAM(TBoardMenu::cmdAnalyseGame, 0), 0);
        if (analysis == Analysis::ClosedAfterIt) {
            // The done message comes back within a bounded number of turns.
            auto told = [&] { return t.ChatText().find("错过胜机") != std::string::npos; };
            for (int turn = 0; turn < 600 && !told(); ++turn) PumpMessages(20);
            EXPECT_TRUE(told());
        }
        t.table.plugin->CloseTable(0);
    };
    struct Counts {
        HandleCounts handles;
        int threads;
    };
    auto settled = [] {
        PumpMessages(100);
        return Counts{CountHandles(), CountThreads()};
    };
    life(Analysis::ClosedAfterIt);
    const Counts start = settled();
    for (int i = 0; i < 10; ++i) life(Analysis::None);
    const Counts plain = settled();
    for (int i = 0; i < 10; ++i) life(i % 2 == 0 ? Analysis::ClosedDuringIt : Analysis::ClosedAfterIt);
    const Counts analysed = settled();
    std::printf("GDI %d -> %d -> %d, windows %d -> %d -> %d, threads %d -> %d -> %d\n", start.handles.Gdi,
                plain.handles.Gdi, analysed.handles.Gdi, start.handles.Windows, plain.handles.Windows,
                analysed.handles.Windows, start.threads, plain.threads, analysed.threads);
    EXPECT_EQ(start.handles.Gdi, analysed.handles.Gdi);
    EXPECT_EQ(start.handles.Windows, analysed.handles.Windows);
    EXPECT_EQ(analysed.threads - plain.threads, plain.threads - start.threads);
}
