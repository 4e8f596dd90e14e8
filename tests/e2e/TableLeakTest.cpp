// Whole table lives (open, seat, play, result, close, release) leave no GDI or
// USER objects behind, nor threads.

#include "tests/e2e/AnalysedGames.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"
#include "framework/GbkText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "window/BoardMenu.h"

using namespace penta::e2e;

namespace {

// Puts a file of the given name in the plug-in's sound folder for the life of the
// object, as an installation has it; the folders and the file it made go again at the end.
class SoundFileScope {
public:
    explicit SoundFileScope(const std::wstring& name) {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(Plugin().module(), module, MAX_PATH);
        std::wstring path(module);
        path.resize(path.find_last_of(L"\\/") + 1);
        for (const std::wstring& folder : {std::wstring(L"Sound"), std::wstring(kPluginClassIDText)}) {
            path += folder;
            if (CreateDirectoryW(path.c_str(), nullptr)) madeFolders_.push_back(path);
            path += L"\\";
        }
        path += name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            madeFile_ = path;
        }
        present_ = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~SoundFileScope() {
        if (!madeFile_.empty()) DeleteFileW(madeFile_.c_str());
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
            RemoveDirectoryW(folder->c_str());
    }
    SoundFileScope(const SoundFileScope&) = delete;
    SoundFileScope& operator=(const SoundFileScope&) = delete;
    bool present() const { return present_; }

private:
    std::vector<std::wstring> madeFolders_;
    std::wstring madeFile_;
    bool present_ = false;
};

// The background music's file. The table sends the music's OPEN command whether or not
// the file is there, and Wine 8's media driver (mciqtz32 over quartz) leaks the file
// source filter it made, with that filter's reader thread, each time the OPEN finds no
// file: one thread an OPEN, two a table life. With a file in place the OPEN fails later
// (the file holds no music) and leaves nothing behind.
SoundFileScope MusicFile() { return SoundFileScope(L"\u80cc\u666f\u97f3\u4e50.mp3"); } // 背景音乐.mp3

// The media command strings of the library, each with the thread that sent it, taken
// by the test instead of the media driver while this lives. One at a time.
class RecordedMedia {
public:
    struct Command {
        DWORD thread;
        std::string text;
    };

    RecordedMedia() {
        current_ = this;
        original_ = PatchImport(Plugin().module(), "winmm.dll", "mciSendStringW", reinterpret_cast<void*>(&Record));
    }
    ~RecordedMedia() {
        if (original_) PatchImport(Plugin().module(), "winmm.dll", "mciSendStringW", original_);
        current_ = nullptr;
        CloseHandle(sent_);
    }
    RecordedMedia(const RecordedMedia&) = delete;
    RecordedMedia& operator=(const RecordedMedia&) = delete;
    bool patched() const { return original_ != nullptr; }

    std::vector<Command> Commands() {
        std::lock_guard<std::mutex> guard(lock_);
        return commands_;
    }
    // The sounds' commands ("open", "play", "status" and "close" of an alias), not the
    // music's.
    std::vector<Command> SoundCommands() {
        std::vector<Command> sounds;
        for (Command& c : Commands())
            if (c.text.starts_with("open \"") || c.text.starts_with("play ") || c.text.starts_with("close ") ||
                c.text.starts_with("status "))
                sounds.push_back(std::move(c));
        return sounds;
    }
    // Waits, within a bounded time, until count sounds were played.
    bool WaitForPlays(std::size_t count) {
        auto plays = [&] {
            std::size_t n = 0;
            for (const Command& c : SoundCommands()) n += c.text.starts_with("play ");
            return n;
        };
        for (int turn = 0; turn < 500; ++turn) {
            if (plays() >= count) return true;
            WaitForSingleObject(sent_, 20);
        }
        return false;
    }

private:
    static DWORD WINAPI Record(LPCWSTR command, LPWSTR, UINT, HWND) {
        if (RecordedMedia* self = current_) {
            {
                std::lock_guard<std::mutex> guard(self->lock_);
                self->commands_.push_back({GetCurrentThreadId(), penta::GbkFromWide(command ? command : L"")});
            }
            SetEvent(self->sent_);
        }
        return 0;
    }

    static inline RecordedMedia* current_ = nullptr;
    void* original_ = nullptr;
    HANDLE sent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::mutex lock_;
    std::vector<Command> commands_;
};

} // namespace

// Each life plays two stone sounds; their commands go to the test, from the sound
// player's thread, which every life starts and stops again.
TEST(TableResources, FiftyTableLivesLeaveNoHandlesOrThreadsBehind) {
    const SoundFileScope stoneSound(L"Chess_Fall.wav");
    ASSERT_TRUE(stoneSound.present());
    RecordedMedia media;
    ASSERT_TRUE(media.patched());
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
    struct Counts {
        HandleCounts handles;
        int threads;
    };
    auto settled = [] {
        PumpMessages(100);
        return Counts{CountHandles(), CountThreads()};
    };
    life(); // first use loads what stays loaded: fonts, cursors, classes
    const Counts before = settled();
    for (int i = 0; i < 50; ++i) life();
    const Counts after = settled();
    std::printf("GDI %d -> %d, windows %d -> %d, menus %d -> %d, icons %d -> %d, threads %d -> %d\n",
                before.handles.Gdi, after.handles.Gdi, before.handles.Windows, after.handles.Windows,
                before.handles.Menus, after.handles.Menus, before.handles.Icons, after.handles.Icons, before.threads,
                after.threads);
    EXPECT_EQ(before.handles.Gdi, after.handles.Gdi);
    EXPECT_EQ(before.handles.Windows, after.handles.Windows);
    EXPECT_EQ(before.handles.Menus, after.handles.Menus);
    EXPECT_EQ(before.handles.Icons, after.handles.Icons);
    EXPECT_EQ(before.threads, after.threads);
    // Two sounds a life, each an open and a play, with the rotation's closes between.
    std::size_t opens = 0;
    for (const RecordedMedia::Command& c : media.SoundCommands()) {
        opens += c.text.starts_with("open \"");
        EXPECT_NE(c.thread, GetCurrentThreadId()) << c.text;
        EXPECT_TRUE(ThreadEnded(c.thread)) << c.text;
    }
    EXPECT_EQ(opens, 2u * 51);
}

// Two tables share one sound player: its thread sends both tables' sounds in the
// order they came, outlives the first table and is gone with the second.
TEST(TableResources, TheSoundThreadEndsWithTheLastTable) {
    const SoundFileScope stoneSound(L"Chess_Fall.wav");
    ASSERT_TRUE(stoneSound.present());
    RecordedMedia media;
    ASSERT_TRUE(media.patched());
    auto first = std::make_unique<GameTable>(0);
    auto second = std::make_unique<GameTable>(1);
    first->ServerState(RunningGame(0, {}));
    first->Click(CellMouse(kBig, {7, 7}));
    second->ServerState(RunningGame(0, {}));
    second->FromOpponent(StoneRecord(3, 0, 1, {3, 3}, 0));
    ASSERT_TRUE(media.WaitForPlays(2));

    first->table.plugin->CloseTable(0);
    first.reset();
    second->ServerState(RunningGame(0, {{3, 3}, {5, 5}}));
    second->FromOpponent(StoneRecord(3, 0, 3, {4, 4}, 0));
    ASSERT_TRUE(media.WaitForPlays(3));
    const std::vector<RecordedMedia::Command> sounds = media.SoundCommands();
    const DWORD worker = sounds.front().thread;
    EXPECT_NE(worker, GetCurrentThreadId());
    EXPECT_FALSE(ThreadEnded(worker)) << "the second table still holds the player";

    second->table.plugin->CloseTable(0);
    second.reset();
    EXPECT_TRUE(ThreadEnded(worker));
    std::vector<std::string> texts;
    for (const RecordedMedia::Command& c : sounds) {
        EXPECT_EQ(c.thread, worker) << c.text;
        // The rotation's closes come where the process's earlier sounds put them, and
        // the worker closes what it still has open when it stops.
        if (c.text.starts_with("open ") || c.text.starts_with("play "))
            texts.push_back(c.text.substr(0, c.text.find(' ')));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"open", "play", "open", "play", "open", "play"}));
    // Before it ended, the worker closed every alias it had opened.
    std::set<std::string> open;
    for (const RecordedMedia::Command& c : media.SoundCommands()) {
        if (c.text.starts_with("open \"")) open.insert(c.text.substr(c.text.rfind(' ') + 1));
        if (c.text.starts_with("close ")) open.erase(c.text.substr(6));
    }
    EXPECT_TRUE(open.empty());
}

// The first life starts what the system keeps once per process (Wine's audio device
// notification thread, when the music's OPEN looks for a player); after it the thread
// count stays where it is, over lives with and without an analysis.
TEST(TableResources, TablesClosedDuringOrAfterAnAnalysisLeaveNoThreadsOrHandlesBehind) {
    const SoundFileScope music = MusicFile();
    ASSERT_TRUE(music.present());
    enum class Analysis { None, ClosedDuringIt, ClosedAfterIt };
    auto life = [&](Analysis analysis) {
        GameTable t;
        // The long game keeps the analysis busy until the table closes.
        t.ServerState(FinishedState(analysis == Analysis::ClosedDuringIt ? kLongGame : kDecided));
        if (analysis != Analysis::None) SendMessageW(t.board, WM_COMMAND, MAKEWPARAM(TBoardMenu::cmdAnalyseGame, 0), 0);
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
