// Whole table lives (open, seat, play, result, close, release) leave no GDI or
// USER objects behind, nor threads.

#include "tests/e2e/AnalysedGames.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "window/BoardMenu.h"

using namespace penta::e2e;

namespace {

// Puts a file at the background music's place in the plug-in's folder for the life of the
// object, as an installation has it; the folders and the file it made go again at the end.
// The table sends the music's OPEN command whether or not the file is there, and Wine 8's
// media driver (mciqtz32 over quartz) leaks the file source filter it made, with that
// filter's reader thread, each time the OPEN finds no file: one thread an OPEN, two a
// table life. With a file in place the OPEN fails later (the file holds no music) and
// leaves nothing behind.
class MusicFileScope {
public:
    MusicFileScope() {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(Plugin().module(), module, MAX_PATH);
        std::wstring path(module);
        path.resize(path.find_last_of(L"\\/") + 1);
        for (const std::wstring& folder : {std::wstring(L"Sound"), std::wstring(kPluginClassIDText)}) {
            path += folder;
            if (CreateDirectoryW(path.c_str(), nullptr)) madeFolders_.push_back(path);
            path += L"\\";
        }
        path += L"\u80cc\u666f\u97f3\u4e50.mp3"; // 背景音乐.mp3
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            madeFile_ = path;
        }
        present_ = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~MusicFileScope() {
        if (!madeFile_.empty()) DeleteFileW(madeFile_.c_str());
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
            RemoveDirectoryW(folder->c_str());
    }
    MusicFileScope(const MusicFileScope&) = delete;
    MusicFileScope& operator=(const MusicFileScope&) = delete;
    bool present() const { return present_; }

private:
    std::vector<std::wstring> madeFolders_;
    std::wstring madeFile_;
    bool present_ = false;
};

} // namespace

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

// The first life starts what the system keeps once per process (Wine's audio device
// notification thread, when the music's OPEN looks for a player); after it the thread
// count stays where it is, over lives with and without an analysis.
TEST(TableResources, TablesClosedDuringOrAfterAnAnalysisLeaveNoThreadsOrHandlesBehind) {
    const MusicFileScope music;
    ASSERT_TRUE(music.present());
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
    EXPECT_EQ(start.threads, plain.threads);
    EXPECT_EQ(start.threads, analysed.threads);
}
