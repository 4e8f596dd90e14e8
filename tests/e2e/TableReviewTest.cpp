// The board after a game, driven as a player does through the board's menu
// commands and keys: the forbidden crosses read from the screen, the clipboard
// text, a game saved through the save dialog and read back, the review, and the
// analysis that marks where the game was decided.

#include "tests/e2e/AnalysedGames.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/MenuDriver.h"
#include "tests/e2e/TableDriver.h"
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>
#include <richedit.h>
#include <richole.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/GameAnalysis.h"
#include "game/GameReview.h"
#include "window/GobangBoardPanel.h"

using namespace penta::e2e;

namespace {

bool IsRed(COLORREF c) { return GetRValue(c) >= 170 && GetGValue(c) <= 90 && GetBValue(c) <= 90; }
bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 180; }
// A white stone is a light grey; the wood around it is far more red than blue.
bool IsLight(COLORREF c) { return GetRValue(c) > 150 && GetBValue(c) > 150 && GetRValue(c) < GetBValue(c) + 40; }

void Command(const GameTable& t, WORD command) { SendMessageW(t.board, WM_COMMAND, MAKEWPARAM(command, 0), 0); }
void Key(const GameTable& t, WPARAM key) {
    SendMessageW(t.board, WM_KEYDOWN, key, 0);
    PumpMessages(20);
}

// The centre of a cell's square, where a cross or a stone shows.
POINT Centre(const BoardLayout& l, BoardCell c) {
    const POINT s = CellSquare(l, c);
    return {s.x + l.cell / 2, s.y + l.cell / 2};
}
// A pixel on a stroke of the cross, off the grid lines through the centre.
COLORREF CrossStroke(const GameTable& t, const BoardLayout& l, BoardCell c) {
    const POINT p = Centre(l, c);
    return t.Pixel(p.x + 2, p.y + 2);
}
// A pixel inside a stone, off the grid lines and off its number.
COLORREF StoneBody(const GameTable& t, const BoardLayout& l, BoardCell c) {
    const POINT p = Centre(l, c);
    return t.Pixel(p.x - 9, p.y + 6);
}

// Black (seat 0, me) has h7/h6 above h8 and f8/g8 left of it: h8 is a double three.
// White's stones stand along the left edge.
const std::vector<BoardCell> kGame{{7, 6}, {0, 0}, {7, 5}, {0, 2}, {5, 7}, {0, 4}, {6, 7}, {14, 14}};
constexpr BoardCell kDoubleThree{7, 7};

TableStateText FinishedGame() {
    TableStateText s = RunningGame(0, kGame);
    s.Set(0, 0);                                   // no game runs
    s.Set(20, 1).Set(21, 1).Set(22, 1).Set(23, 2); // white (seat 1) won with a five
    return s;
}

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    for (int i = 0; i < 50 && !OpenClipboard(owner); ++i) Sleep(10);
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

BOOL CALLBACK FindDialog(HWND w, LPARAM out) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

// Fills the file name of the next file dialog (save or open) of this process and
// accepts it, from a second thread while the dialog runs its own loop.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::wstring path)
        : thread_([this, path] {
              for (int i = 0; i < 500 && !answered_; ++i) {
                  HWND dialog = nullptr;
                  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&dialog));
                  if (!dialog) {
                      Sleep(20);
                      continue;
                  }
                  // The name box: the explorer dialog's combo box, or the older edit.
                  for (int id : {0x47c, 0x480}) SetDlgItemTextW(dialog, id, path.c_str());
                  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  answered_ = true;
              }
          }) {}
    bool Join() {
        thread_.join();
        return answered_;
    }

private:
    bool answered_ = false;
    std::thread thread_;
};

// A right click on a cell of the board, as the mouse gives it.
void RightClick(const GameTable& t, BoardCell c) {
    const POINT p = Centre(kBig, c);
    POINT screen = p;
    ClientToScreen(t.board, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(t.board, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(t.board, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    PumpMessages(50);
}

// An item of the menu as it should stand.
struct ExpectedItem {
    std::string caption;
    bool enabled, checked;
};

// The menu's items, switch first, as they should stand.
// A game can be opened once the game is finished, as it can be reviewed.
std::vector<ExpectedItem> Expected(bool marksOn, bool finished) {
    return {{"显示禁手点", true, marksOn}, {"复制棋谱", finished, false}, {"保存棋谱...", finished, false},
            {"复盘", finished, false},     {"分析", finished, false},     {"打开棋谱...", finished, false},
            {"粘贴棋谱", finished, false}};
}

void ExpectItems(const std::vector<MenuItem>& all, const std::vector<ExpectedItem>& expected) {
    std::vector<MenuItem> seen;
    for (const MenuItem& item : all)
        if (!item.separator) seen.push_back(item);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].caption, expected[i].caption) << i;
        EXPECT_EQ(!seen[i].disabled, expected[i].enabled) << i;
        EXPECT_EQ(seen[i].checked, expected[i].checked) << i;
    }
}

} // namespace

TEST(TableReview, RightClickOpensTheBoardMenu) {
    GameTable t;
    t.BringToFront();
    const std::vector<BoardCell> running{kGame.begin(), kGame.end() - 1};
    t.ServerState(RunningGame(0, running));
    const std::size_t mark = t.Mark();
    struct Step {
        std::vector<WPARAM> keys; // what the user presses in the menu
        bool marksBefore;         // the switch as the menu shows it
        bool marksAfter;          // the cross on the double three afterwards
        const char* capture;      // a picture of the open menu, or null
    };
    // The first item is the switch: down then return chooses it; escape chooses nothing.
    const Step steps[] = {
        {{VK_ESCAPE}, false, false, nullptr},
        {{VK_DOWN, VK_RETURN}, false, true, nullptr},
        {{VK_ESCAPE}, true, true, "board-menu.png"},
        {{VK_DOWN, VK_RETURN}, true, false, nullptr},
    };
    const HWND window = t.table.window;
    for (const Step& step : steps) {
        std::atomic<bool> captured{false};
        MenuDriver watch(step.keys, [&](HWND) {
            if (step.capture && !CaptureDir().empty()) captured = SaveWindowPng(window, CapturePath(step.capture));
        });
        RightClick(t, kDoubleThree); // my turn, on an empty point: no stone goes there
        watch.Join();
        ASSERT_TRUE(watch.seen);
        ExpectItems(watch.items, Expected(step.marksBefore, false));
        PumpMessages(50);
        EXPECT_EQ(IsRed(CrossStroke(t, kBig, kDoubleThree)), step.marksAfter);
        EXPECT_EQ(captured.load(), step.capture != nullptr && !CaptureDir().empty());
    }
    EXPECT_EQ(t.Mark(), mark) << "a right click sends nothing";

    // After the game the game's commands are there: copy it through the menu.
    t.ServerState(FinishedGame());
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    MenuDriver watch({VK_DOWN, VK_DOWN, VK_RETURN});
    RightClick(t, {10, 10});
    watch.Join();
    ASSERT_TRUE(watch.seen);
    ExpectItems(watch.items, Expected(false, true));
    EXPECT_EQ(penta::GbkFromWide(ClipboardText(t.table.window)),
              "1.h7 2.a1 3.h6 4.a3 5.f8 6.a5 7.g8 8.o15 白胜（五子）");
}

TEST(TableReview, ForbiddenCrossesFollowTheTableState) {
    GameTable t;
    t.BringToFront();
    t.ServerState(RunningGame(0, {kGame.begin(), kGame.end() - 1}));
    EXPECT_FALSE(IsRed(CrossStroke(t, kBig, kDoubleThree))) << "off by default";

    Command(t, TGobangBoardPanel::cmdForbiddenMarks);
    EXPECT_TRUE(IsRed(CrossStroke(t, kBig, kDoubleThree))) << std::hex << CrossStroke(t, kBig, kDoubleThree);
    // Allowed points and stones carry none.
    for (BoardCell c : {BoardCell{7, 4}, BoardCell{4, 7}, BoardCell{8, 8}, BoardCell{10, 10}})
        EXPECT_FALSE(IsRed(CrossStroke(t, kBig, c))) << c.X << "," << c.Y;
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, {7, 6})));

    // The next table state has white block the row: the three is gone, and so is the cross.
    std::vector<BoardCell> blocked{kGame.begin(), kGame.end() - 1};
    blocked.push_back({4, 7});
    t.ServerState(RunningGame(0, blocked));
    EXPECT_FALSE(IsRed(CrossStroke(t, kBig, kDoubleThree)));
    t.ServerState(RunningGame(0, {kGame.begin(), kGame.end() - 1}));
    EXPECT_TRUE(IsRed(CrossStroke(t, kBig, kDoubleThree)));

    Command(t, TGobangBoardPanel::cmdForbiddenMarks); // off again, as the option file had it
    EXPECT_FALSE(IsRed(CrossStroke(t, kBig, kDoubleThree)));
}

TEST(TableReview, CopiesTheFinishedGame) {
    GameTable t;
    t.ServerState(FinishedGame());
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Command(t, TGobangBoardPanel::cmdCopyGame);
    EXPECT_EQ(penta::GbkFromWide(ClipboardText(t.table.window)),
              "1.h7 2.a1 3.h6 4.a3 5.f8 6.a5 7.g8 8.o15 白胜（五子）");
}

TEST(TableReview, SavesTheGameThroughTheSaveDialog) {
    GameTable t;
    t.ServerState(FinishedGame());
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"penta_saved_game.txt";
    DeleteFileW(path.c_str());
    FileDialogAnswer answer(path);
    Command(t, TGobangBoardPanel::cmdSaveGame);
    ASSERT_TRUE(answer.Join());

    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string contents(4096, '\0');
    DWORD read = 0;
    ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &read, nullptr);
    CloseHandle(file);
    contents.resize(read);
    std::stringstream text;
    text << contents;
    const auto game = penta::ReadGameFile(text.str());
    ASSERT_TRUE(game.has_value()) << text.str();
    ASSERT_EQ(game->Stones.size(), kGame.size());
    for (std::size_t i = 0; i < kGame.size(); ++i) {
        EXPECT_EQ(game->Stones[i].X, kGame[i].X);
        EXPECT_EQ(game->Stones[i].Y, kGame[i].Y);
    }
    EXPECT_EQ(game->Result, "0-1");
    EXPECT_EQ(game->Rules, "Renju");
    DeleteFileW(path.c_str());
}

namespace {

// Dark red pixels of the review caption, in the margin above the board's first line
// (big layout, board panel pixels), centred over the grid.
int CaptionPixels(const GameTable& t) {
    int n = 0;
    for (int y = 74; y < 91; ++y)
        for (int x = 466; x < 544; ++x) {
            const COLORREF c = t.Pixel(x, y);
            n += GetRValue(c) >= 0x60 && GetGValue(c) < 0x40 && GetBValue(c) < 0x40;
        }
    return n;
}

} // namespace

TEST(TableReview, TheBoardNamesTheStepShownWhileReviewing) {
    GameTable t;
    t.BringToFront();
    t.ServerState(FinishedGame());
    EXPECT_EQ(0, CaptionPixels(t));
    Key(t, VK_LEFT);
    EXPECT_GT(CaptionPixels(t), 20);
    EXPECT_TRUE(SaveWindowPng(t.table.window, "table-review-big.png"));
    // A game start ends the review and takes the caption away.
    t.Receive(TableMessage(0, 49));
    PumpMessages(20);
    EXPECT_EQ(0, CaptionPixels(t));
}

TEST(TableReview, StepsThroughTheGameAndLeavesOnAGameStart) {
    GameTable t;
    t.BringToFront();
    t.ServerState(FinishedGame());
    const BoardCell last = kGame.back(), first = kGame.front();
    EXPECT_TRUE(IsLight(StoneBody(t, kBig, last))) << std::hex << StoneBody(t, kBig, last);

    Key(t, VK_LEFT); // back one stone: white's last stone goes
    EXPECT_FALSE(IsLight(StoneBody(t, kBig, last)));
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, kGame[6])));
    Key(t, VK_HOME); // the empty board
    EXPECT_FALSE(IsDark(StoneBody(t, kBig, first)));
    SendMessageW(t.board, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0); // toward the user: forward
    PumpMessages(20);
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, first)));
    EXPECT_FALSE(IsLight(StoneBody(t, kBig, kGame[1])));
    Key(t, VK_END);
    EXPECT_TRUE(IsLight(StoneBody(t, kBig, last)));

    // A game start leaves the review: the new table state's board shows.
    Key(t, VK_HOME);
    t.Receive(TableMessage(0, 49));
    t.ServerState(RunningGame(0, {{3, 3}}));
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, {3, 3})));
    Key(t, VK_LEFT); // no review while a game runs
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, {3, 3})));
}

TEST(TableReview, Captures) {
    if (CaptureDir().empty()) GTEST_SKIP() << "writes pictures only: set PENTA_CAPTURE_DIR";
    for (bool big : {true, false}) {
        GameTable t;
        if (!big) SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        t.BringToFront();
        // A middle game where black has double-three and double-four points.
        t.ServerState(RunningGame(0, {{11, 9}, {12, 3}, {6, 6},  {7, 13}, {5, 5}, {8, 5}, {8, 9}, {6, 10},
                                      {5, 9},  {2, 8},  {7, 3},  {8, 6},  {5, 7}, {4, 9}, {7, 7}, {7, 8},
                                      {1, 5},  {8, 4},  {14, 6}, {3, 8},  {7, 9}, {7, 6}, {6, 5}, {8, 8}}));
        Command(t, TGobangBoardPanel::cmdForbiddenMarks);
        PumpMessages(50);
        EXPECT_TRUE(
            SaveWindowPng(t.table.window, CapturePath(big ? "table-forbidden-big.png" : "table-forbidden-middle.png")));
        Command(t, TGobangBoardPanel::cmdForbiddenMarks);
    }
    // The open dialog, its filter's Chinese name readable.
    GameTable t;
    t.ServerState(FinishedGame());
    std::atomic<bool> captured{false};
    std::thread capture([&] {
        HWND dialog = nullptr;
        penta::test::waitUntil(
            std::chrono::seconds(5), [&] { return dialog != nullptr; },
            [&] { EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&dialog)); });
        if (!dialog) return;
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        captured = SaveWindowPng(dialog, CapturePath("dialog-open-game.png"));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    Command(t, TGobangBoardPanel::cmdOpenGame);
    capture.join();
    EXPECT_TRUE(captured);
}

namespace {

// The blue of a sequence's rings and numbers: nothing of the game is that blue.
bool IsSequenceBlue(COLORREF c) { return GetBValue(c) >= 200 && GetRValue(c) <= 60 && GetGValue(c) <= 160; }
// How many pixels of the cell's square on the big board are of the colour.
int PixelsOf(const GameTable& t, BoardCell cell, bool (*colour)(COLORREF)) {
    const POINT square = CellSquare(kBig, cell);
    int n = 0;
    for (int y = square.y; y < square.y + kBig.cell; ++y)
        for (int x = square.x; x < square.x + kBig.cell; ++x) n += colour(t.Pixel(x, y));
    return n;
}
int SequencePixels(const GameTable& t, BoardCell cell) { return PixelsOf(t, cell, IsSequenceBlue); }

bool Told(const GameTable& t, const char* text) { return t.ChatText().find(text) != std::string::npos; }

// The pictures embedded in the chat's view.
int ChatObjects(const GameTable& t) {
    HWND view = FindDescendant(t.table.window, L"RichEdit20A");
    IRichEditOle* ole = nullptr;
    if (view) SendMessageW(view, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (!ole) return -1;
    const int count = static_cast<int>(ole->GetObjectCount());
    ole->Release();
    return count;
}

// The green of the ring around a move the analysis prefers: no blue, no stone's grey.
bool IsPreferredGreen(COLORREF c) { return GetGValue(c) >= 140 && GetRValue(c) <= 90 && GetBValue(c) <= 90; }
int PreferredPixels(const GameTable& t, BoardCell cell) { return PixelsOf(t, cell, IsPreferredGreen); }

} // namespace

// One table whose finished game the board menu's "分析" analysed, for the tests that
// read what the analysis shows: the analysis runs once for them all.
class AnalysedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = new GameTable;
        GameTable& t = *table_;
        t.BringToFront();
        t.ServerState(FinishedState(kDecided));
        MenuDriver watch({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); // the fifth item: 分析
        RightClick(t, {10, 10});
        watch.Join();
        menuSeen_ = watch.seen;
        menuItems_ = watch.items;
        // The worker's result comes as a message: the turns bound the wait, they time nothing.
        for (int turn = 0; turn < 1500 && !Told(t, "错过胜机"); ++turn) PumpMessages(20);
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }

    // The review at step `step` of the game, painted.
    static void ShowStep(int step) {
        Key(*table_, VK_END);
        for (int k = static_cast<int>(kDecided.size()); k > step; --k) Key(*table_, VK_LEFT);
        PaintNow(table_->table.window);
    }
    static std::vector<penta::TCell> Stones() {
        std::vector<penta::TCell> stones;
        for (BoardCell c : kDecided) stones.push_back({c.X, c.Y});
        return stones;
    }

    static GameTable* table_;
    static bool menuSeen_;
    static std::vector<MenuItem> menuItems_;
};
GameTable* AnalysedTable::table_ = nullptr;
bool AnalysedTable::menuSeen_ = false;
std::vector<MenuItem> AnalysedTable::menuItems_;

TEST_F(AnalysedTable, TheChatTellsTheMarksTheCurveAndALinePerSide) {
    GameTable& t = *table_;
    ASSERT_TRUE(menuSeen_);
    ExpectItems(menuItems_, Expected(false, true));
    const std::string chat = t.ChatText();
    EXPECT_NE(chat.find("失误：第10手"), std::string::npos) << chat;
    EXPECT_NE(chat.find("错过胜机：第11手"), std::string::npos) << chat;
    EXPECT_LT(chat.find("失误：第10手"), chat.find("错过胜机：第11手"));
    // The game's curve stands in the chat as a picture, before the marks; the chat ends
    // with a line per side.
    EXPECT_EQ(ChatObjects(t), 1);
    EXPECT_NE(chat.find("黑：恶手 "), std::string::npos) << chat;
    EXPECT_NE(chat.find("白：恶手 "), std::string::npos) << chat;
    if (!CaptureDir().empty()) {
        PaintNow(t.table.window);
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-analysis-curve-big.png")));
    }
}

TEST_F(AnalysedTable, SteppingBackShowsTheLineOfEachMarkedMove) {
    GameTable& t = *table_;
    // The arrow keys step back from the end to the marked moves. Steps 9 and 8 show the
    // win by threats that came before the VCF: its line as the analysis finds it.
    std::vector<BoardCell> vct;
    for (penta::TCell c : penta::AnalyseGame(Stones(), true).MissedVct.Vct.Line) vct.push_back({c.X, c.Y});
    ASSERT_FALSE(vct.empty());
    const std::vector<BoardCell> none;
    struct Step {
        int step;
        const std::vector<BoardCell>& sequence;
        const char* capture;
    };
    ShowStep(static_cast<int>(kDecided.size()));
    for (Step s : {Step{11, kVcf, "table-analysis-big.png"},
                   {10, kVcf, nullptr},
                   {9, vct, nullptr},
                   {8, vct, nullptr},
                   {7, none, nullptr}}) {
        Key(t, VK_LEFT);
        PaintNow(t.table.window);
        for (BoardCell c : s.sequence)
            EXPECT_GT(SequencePixels(t, c), 20) << "step " << s.step << " at " << c.X << "," << c.Y;
        if (s.sequence.empty()) {
            for (BoardCell c : kVcf)
                EXPECT_EQ(SequencePixels(t, c), 0) << "step " << s.step << " at " << c.X << "," << c.Y;
        }
        // The game's own stones stay: move 11 (m3) at step 11, white's o1 at step 10.
        if (s.step == 11) {
            EXPECT_TRUE(IsDark(StoneBody(t, kBig, kDecided[10])));
        }
        if (s.capture && !CaptureDir().empty()) {
            EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath(s.capture)));
        }
    }
    Key(t, VK_END); // the last stone: no mark there
    for (BoardCell c : kVcf) EXPECT_EQ(SequencePixels(t, c), 0);
}

TEST_F(AnalysedTable, ThePreferredMoveIsRingedAndShiftNumbersItsLine) {
    GameTable& t = *table_;
    // At step 7 no mark's line shows: the move the analysis preferred for black stands
    // ringed in green beside the move played, and Shift held numbers its line.
    ShowStep(7);
    const std::vector<penta::TCell> stones = Stones();
    const penta::TGameAnalysis analysis = penta::AnalyseGame(stones, true);
    const penta::TPositionValue& before = analysis.Values[6];
    ASSERT_TRUE(before.Best.OnBoard());
    ASSERT_NE(before.Best, stones[6]);
    const BoardCell best{before.Best.X, before.Best.Y};
    EXPECT_GT(PreferredPixels(t, best), 20);
    EXPECT_EQ(PreferredPixels(t, kDecided[6]), 0) << "the move played keeps its stone";
    ASSERT_GT(before.Line.size(), 1u);
    const BoardCell reply{before.Line[1].X, before.Line[1].Y};
    const bool replyFree = penta::BoardAfter(stones, 7)[before.Line[1].Index()] == penta::kEmptyCell;
    if (replyFree) {
        EXPECT_EQ(PreferredPixels(t, reply), 0);
    }
    Key(t, VK_SHIFT);
    PaintNow(t.table.window);
    if (replyFree) {
        EXPECT_GT(PreferredPixels(t, reply), 20) << "the line shows while Shift is held";
    }
    if (!CaptureDir().empty()) {
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-analysis-line-big.png")));
    }
    SendMessageW(t.board, WM_KEYUP, VK_SHIFT, 0);
    PaintNow(t.table.window);
    if (replyFree) {
        EXPECT_EQ(PreferredPixels(t, reply), 0);
    }
    EXPECT_GT(PreferredPixels(t, best), 20);
}

TEST(TableReview, ASecondAnalyseStopsTheFirst) {
    GameTable t;
    t.BringToFront();
    t.ServerState(FinishedState(kLongGame));
    PumpMessages(50);
    Command(t, TGobangBoardPanel::cmdAnalyseGame);
    // Under way: the caption counts the positions done.
    PumpMessages(20);
    if (!CaptureDir().empty()) {
        for (int turn = 0; turn < 100; ++turn) PumpMessages(20);
        PaintNow(t.table.window);
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-analysing-big.png")));
    }
    Command(t, TGobangBoardPanel::cmdAnalyseGame);
    PumpMessages(20);
    EXPECT_TRUE(Told(t, "分析已停止")) << t.ChatText();
    for (int turn = 0; turn < 25; ++turn) PumpMessages(20);
    const std::string chat = t.ChatText();
    for (const char* notice : {"失误", "错过胜机", "未发现胜机", "恶手"})
        EXPECT_EQ(chat.find(notice), std::string::npos) << chat;
}

TEST(TableReview, AGameStartCancelsARunningAnalysis) {
    GameTable t;
    t.BringToFront();
    // The threads a game start leaves, with and without an analysis under way: the
    // system's own (the music's, the sounds') come either way, the analysis's must not.
    const TableStateText longGame = FinishedState(kLongGame);
    auto threadsLeftByAGameStart = [&](bool analysing) {
        t.ServerState(longGame);
        PumpMessages(50);
        const int before = CountThreads();
        if (analysing) Command(t, TGobangBoardPanel::cmdAnalyseGame);
        t.Receive(TableMessage(0, 49)); // the analysis stops and is waited for
        return CountThreads() - before;
    };
    threadsLeftByAGameStart(false);
    const int plain = threadsLeftByAGameStart(false);
    EXPECT_EQ(threadsLeftByAGameStart(true), plain);
    for (int turn = 0; turn < 50; ++turn) PumpMessages(20);
    const std::string chat = t.ChatText();
    for (const char* notice : {"失误", "错过胜机", "未发现胜机"})
        EXPECT_EQ(chat.find(notice), std::string::npos) << chat;
    // The table goes on: the next game's stones show.
    t.ServerState(RunningGame(0, {{3, 3}}));
    EXPECT_TRUE(IsDark(StoneBody(t, kBig, {3, 3})));
}

// ---- A game from a file or the clipboard ----------------------------------------------------------

namespace {

// h8 h9 j10 in the board's own cells: black, white, black.
const std::vector<BoardCell> kOpened{{7, 7}, {7, 8}, {9, 9}};

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

void WriteTempFile(const std::wstring& path, const std::string& contents) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
}

void PutOnClipboard(HWND owner, const std::string& gbk) {
    const std::wstring wide = penta::WideFromGbk(gbk);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    for (int i = 0; i < 50 && !OpenClipboard(owner); ++i) Sleep(10);
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

// Opens the file through the menu command and the open dialog.
void OpenThroughTheDialog(const GameTable& t, const std::wstring& path) {
    FileDialogAnswer answer(path);
    Command(t, TGobangBoardPanel::cmdOpenGame);
    ASSERT_TRUE(answer.Join());
    PumpMessages(50);
}

bool HasStone(const GameTable& t, BoardCell c, bool black) {
    const COLORREF body = StoneBody(t, kBig, c);
    return black ? IsDark(body) : IsLight(body);
}

// The review shows the stones in order, one a step, and has as many steps as stones.
void ExpectReviewOf(const GameTable& t, const std::vector<BoardCell>& stones) {
    EXPECT_GT(CaptionPixels(t), 20) << "the review's caption";
    Key(t, VK_END);
    for (std::size_t k = 0; k < stones.size(); ++k) EXPECT_TRUE(HasStone(t, stones[k], k % 2 == 0)) << k;
    Key(t, VK_HOME);
    for (BoardCell c : stones) EXPECT_FALSE(HasStone(t, c, true) || HasStone(t, c, false));
    for (std::size_t k = 0; k < stones.size(); ++k) {
        EXPECT_FALSE(HasStone(t, stones[k], k % 2 == 0)) << "before step " << k + 1;
        Key(t, VK_RIGHT);
        EXPECT_TRUE(HasStone(t, stones[k], k % 2 == 0)) << "at step " << k + 1;
    }
    // The game's own stones are gone from the board.
    for (BoardCell c : kGame) EXPECT_FALSE(HasStone(t, c, true) || HasStone(t, c, false));
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(TableReview, OpensASavedGameAPiskvorkRecordAndPastedMovesIntoTheReview) {
    GameTable t;
    t.BringToFront();
    t.ServerState(FinishedGame());

    penta::TGameFile saved;
    for (BoardCell c : kOpened) saved.Stones.push_back({c.X, c.Y});
    saved.Rules = "Renju";
    const std::wstring savedPath = TempPath(L"penta_opened_game.txt");
    WriteTempFile(savedPath, penta::WriteGameFile(saved));
    OpenThroughTheDialog(t, savedPath);
    ExpectReviewOf(t, kOpened);
    // It is analysed as a game just played.
    Command(t, TGobangBoardPanel::cmdAnalyseGame);
    for (int turn = 0; turn < 500 && !Told(t, "未发现胜机"); ++turn) PumpMessages(20);
    EXPECT_TRUE(Told(t, "未发现胜机")) << t.ChatText();

    const std::wstring psqPath = TempPath(L"penta_opened_game.psq");
    WriteTempFile(psqPath, "Piskvorky 15x15, 11:11, 0\r\n8,8,120\r\n8,9,80\r\n10,10,0\r\n-1\r\n");
    OpenThroughTheDialog(t, psqPath);
    ExpectReviewOf(t, kOpened);

    PutOnClipboard(t.table.window, "1.h8 2.h9 3.j10 未完");
    Command(t, TGobangBoardPanel::cmdPasteGame);
    PumpMessages(50);
    ExpectReviewOf(t, kOpened);
    EXPECT_EQ(Count(t.ChatText(), "无法打开棋谱"), 0u) << t.ChatText();
    DeleteFileW(savedPath.c_str());
    DeleteFileW(psqPath.c_str());
}

TEST(TableReview, ABadFileOrBadClipboardTextLeavesTheTableAsItWas) {
    GameTable t;
    t.BringToFront();
    t.ServerState(FinishedGame());
    auto expectUntouched = [&t] {
        EXPECT_EQ(CaptionPixels(t), 0) << "no review";
        for (std::size_t k = 0; k < kGame.size(); ++k) EXPECT_TRUE(HasStone(t, kGame[k], k % 2 == 0)) << k;
        for (BoardCell c : kOpened) EXPECT_FALSE(HasStone(t, c, true) || HasStone(t, c, false));
    };

    const std::wstring path = TempPath(L"penta_bad_game.txt");
    WriteTempFile(path, "1.h8 2.h9 3.h8");
    OpenThroughTheDialog(t, path);
    expectUntouched();
    std::string chat = t.ChatText();
    EXPECT_EQ(Count(chat, "无法打开棋谱"), 1u) << chat;
    EXPECT_EQ(Count(chat, "无法打开棋谱（penta_bad_game.txt）：第3手下在已有棋子的点上"), 1u) << chat;

    PutOnClipboard(t.table.window, "see you at the club tonight");
    Command(t, TGobangBoardPanel::cmdPasteGame);
    PumpMessages(50);
    expectUntouched();
    chat = t.ChatText();
    EXPECT_EQ(Count(chat, "无法打开棋谱"), 2u) << chat;
    EXPECT_EQ(Count(chat, "无法打开棋谱（剪贴板）：不是可以读的棋谱"), 1u) << chat;
    DeleteFileW(path.c_str());
}
