// A whole game at a table window, driven through COM as a hall does: clicks on the
// board at its geometry, the records the plug-in sends, the server's records and
// states drawn on the board, read back from the screen.

#include "tests/e2e/TableDriver.h"
#include "tests/support/Deadline.h"
#include "drawing/ImageCodec.h"
#include "framework/ScreenCapture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <optional>

#include <string>
#include <thread>
#include <vector>

using namespace penta::e2e;

namespace {

bool IsRed(COLORREF c) { return GetRValue(c) >= 200 && GetGValue(c) <= 60 && GetBValue(c) <= 60; }
bool IsGreen(COLORREF c) {
    return GetRValue(c) <= 40 && GetGValue(c) >= 100 && GetGValue(c) <= 160 && GetBValue(c) <= 40;
}
bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 180; }

// Pixels of a one-pixel line of the bracket mark around a square: the top-left arm.
COLORREF TopLeftArm(const GameTable& t, POINT square) { return t.Pixel(square.x + 3, square.y); }
COLORREF StoneCentre(const GameTable& t, const BoardLayout& l, BoardCell c) {
    const POINT s = CellSquare(l, c);
    // Off the grid lines that cross the square's centre, still inside the stone.
    return t.Pixel(s.x + l.cell / 2 + 5, s.y + l.cell / 2 + 5);
}

} // namespace

TEST(TableWindow, BigLayoutIsTheBackgroundsSizeAndShape) {
    GameTable t;
    ASSERT_TRUE(t.board);
    RECT r;
    GetWindowRect(t.table.window, &r);
    EXPECT_EQ(1024, r.right - r.left);
    EXPECT_EQ(734, r.bottom - r.top);
    GetClientRect(t.board, &r);
    EXPECT_EQ(830, r.right);
    EXPECT_EQ(734, r.bottom);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(t.table.window, shape));
    EXPECT_TRUE(PtInRegion(shape, 2, 16));
    EXPECT_TRUE(PtInRegion(shape, 1019, 729));
    EXPECT_FALSE(PtInRegion(shape, 0, 0)); // the rounded corner of the background
    DeleteObject(shape);
}

TEST(TableWindow, OwnClickSendsTheStoneAndMarksIt) {
    GameTable t;
    t.ServerState(RunningGame(0, {}));
    std::size_t mark = t.Mark();
    t.Click(CellMouse(kBig, {7, 7}));
    EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 1, {7, 7}, 0)}, t.RecordsSince(mark));
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {7, 7})));

    // The opponent answers: his stone is drawn and takes the red mark.
    t.FromOpponent(StoneRecord(3, 1, 2, {8, 7}, 1));
    EXPECT_FALSE(IsDark(StoneCentre(t, kBig, {8, 7})));
    EXPECT_TRUE(IsRed(TopLeftArm(t, CellSquare(kBig, {8, 7}))));
    EXPECT_FALSE(IsRed(TopLeftArm(t, CellSquare(kBig, {7, 7}))));

    // A click on an occupied cell or outside the grid sends nothing.
    mark = t.Mark();
    t.Click(CellMouse(kBig, {8, 7}));
    t.Click({300, 80}); // over the top of the first row's squares: no cell
    EXPECT_TRUE(t.RecordsSince(mark).empty());
    t.Click(CellMouse(kBig, {0, 14}));
    EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 3, {0, 14}, 0)}, t.RecordsSince(mark));
}

TEST(TableWindow, HitTestFollowsThePointerOffset) {
    struct Case {
        POINT mouse;
        bool hits;
        BoardCell cell;
    };
    // Column (X - 252) div 34 and row (Y - 75) div 34; Y 76..88 hits nothing.
    const Case cases[] = {{{250, 89}, true, {0, 0}}, {{251, 100}, true, {0, 0}}, {{761, 584}, true, {14, 14}},
                          {{300, 88}, false, {}},    {{762, 300}, false, {}},    {{300, 585}, false, {}}};
    for (const Case& c : cases) {
        GameTable t;
        t.ServerState(RunningGame(0, {}));
        const std::size_t mark = t.Mark();
        t.Click(c.mouse);
        if (c.hits)
            EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 1, c.cell, 0)}, t.RecordsSince(mark))
                << c.mouse.x << "," << c.mouse.y;
        else EXPECT_TRUE(t.RecordsSince(mark).empty()) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(TableWindow, HoverMarkOnlyOnTheOwnTurn) {
    GameTable t;
    t.ServerState(RunningGame(1, {{7, 7}}));
    t.Move(CellMouse(kBig, {3, 3}));
    EXPECT_FALSE(IsGreen(TopLeftArm(t, CellSquare(kBig, {3, 3}))));

    t.FromOpponent(StoneRecord(3, 1, 2, {8, 8}, 1));
    t.ServerState(RunningGame(0, {{7, 7}, {8, 8}}));
    t.Move(CellMouse(kBig, {4, 4}));
    EXPECT_TRUE(IsGreen(TopLeftArm(t, CellSquare(kBig, {4, 4}))));
    t.Move(CellMouse(kBig, {5, 4}));
    EXPECT_TRUE(IsGreen(TopLeftArm(t, CellSquare(kBig, {5, 4}))));
    EXPECT_FALSE(IsGreen(TopLeftArm(t, CellSquare(kBig, {4, 4}))));
    EXPECT_NE(nullptr, GetCursor());
}

TEST(TableWindow, ForbiddenWarningAnsweredNoThenYes) {
    // Black to play (7, 7) between two twos of its own: a double three.
    const std::vector<BoardCell> moves{{5, 7}, {0, 0}, {6, 7}, {14, 0}, {7, 5}, {0, 14}, {7, 6}, {14, 14}};
    GameTable t;
    t.ServerState(RunningGame(0, moves));
    std::size_t mark = t.Mark();
    {
        BoxAnswer no(IDNO);
        t.Click(CellMouse(kBig, {7, 7}));
        EXPECT_TRUE(no.Join());
    }
    PumpMessages(50);
    EXPECT_TRUE(t.RecordsSince(mark).empty());
    EXPECT_FALSE(IsDark(StoneCentre(t, kBig, {7, 7})));
    {
        BoxAnswer yes(IDYES);
        t.Click(CellMouse(kBig, {7, 7}));
        EXPECT_TRUE(yes.Join());
    }
    PumpMessages(50);
    EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 9, {7, 7}, 0)}, t.RecordsSince(mark));
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {7, 7})));
}

TEST(TableWindow, FifthMoveChoiceKeepsTheClickedCandidate) {
    // I play white on seat 1; black offered two fifth stones, (9, 9) and (3, 3).
    GameTable t(1);
    TableStateText state = RunningGame(1, {{7, 7}, {7, 8}, {8, 7}, {6, 8}, {9, 9}, {3, 3}});
    state.Set(9, 1);
    t.ServerState(state);
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {3, 3})));
    // The own seat is shown at the bottom whatever its number: white there, black at the top.
    EXPECT_FALSE(IsDark(t.Pixel(68 + 20, 355 + 20)));
    EXPECT_TRUE(IsDark(t.Pixel(68 + 20, 57 + 20)));
    const std::size_t mark = t.Mark();
    t.Click(CellMouse(kBig, {9, 9}));
    EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 1, 7, {9, 9}, 1)}, t.RecordsSince(mark));
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {9, 9})));
    EXPECT_FALSE(IsDark(StoneCentre(t, kBig, {3, 3})));
}

TEST(TableWindow, StepSwitchShowsTheMoveNumbers) {
    GameTable t;
    t.ServerState(RunningGame(0, {{7, 7}, {8, 8}}));
    const POINT s = CellSquare(kBig, {7, 7});
    auto lightPixels = [&] {
        int light = 0;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                if (GetRValue(t.Pixel(s.x + 17 + dx, s.y + 17 + dy)) > 200) ++light;
        return light;
    };
    const int plain = lightPixels(); // the stone's own shine
    t.Click({50 + 20, 620 + 20});    // on the switch, outside its active area
    EXPECT_EQ(plain, lightPixels());
    t.Click({50 + 125, 620 + 25});
    EXPECT_GT(lightPixels(), plain + 3); // "1" in light text on the black stone
    t.Click({50 + 125, 620 + 25});
    EXPECT_EQ(plain, lightPixels());
}

TEST(TableWindow, UndoTakesTheStonesOff) {
    GameTable t;
    t.ServerState(RunningGame(0, {{7, 7}, {8, 8}}));
    ASSERT_TRUE(IsDark(StoneCentre(t, kBig, {7, 7})));
    t.Click(CellMouse(kBig, {6, 6}));
    ASSERT_TRUE(IsDark(StoneCentre(t, kBig, {6, 6})));
    // The server takes back the own last move (seat 0).
    t.Receive(TableMessage(0, 17, SeatRecord(17, 0, {1})));
    EXPECT_FALSE(IsDark(StoneCentre(t, kBig, {6, 6})));
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {7, 7})));
}

TEST(TableWindow, ResultMarksTheFiveAndShowsThePictures) {
    // Black's five on row 7 from column 3 to 7.
    GameTable t;
    t.ServerState(RunningGame(1, {{3, 7}, {3, 8}, {4, 7}, {4, 8}, {5, 7}, {5, 8}, {6, 7}, {6, 8}, {7, 7}}));
    const COLORREF before = t.Pixel(130 + 16, 350 + 16);
    t.Receive(TableMessage(0, 17, SeatRecord(7, 0, {1, 2, 0})));
    t.Receive(TableMessage(0, 50));
    const COLORREF own = t.Pixel(130 + 16, 350 + 16), other = t.Pixel(130 + 16, 52 + 16);
    EXPECT_NE(before, own);
    EXPECT_TRUE(IsRed(own) || GetRValue(own) > GetBValue(own) + 80) << std::hex << own;    // "胜" on red
    EXPECT_GT(GetBValue(other) + GetGValue(other), GetRValue(other)) << std::hex << other; // "负" on blue-grey
    // The winning stones carry the win ring: their picture differs from a plain stone.
    const POINT s = CellSquare(kBig, {5, 7}), plain = CellSquare(kBig, {5, 8});
    EXPECT_NE(t.Pixel(s.x + 17, s.y + 2), t.Pixel(plain.x + 17, plain.y + 2));
}

TEST(TableWindow, ClocksCountForTheSeatToMove) {
    PluginTimers timers; // the clock's seconds are the test's
    ASSERT_TRUE(timers.patched());
    GameTable t;
    t.ServerState(RunningGame(0, {}));
    auto clockRow = [&](int x, int y) {
        std::vector<COLORREF> row;
        for (int dx = 0; dx < 60; ++dx)
            for (int dy = 0; dy < 19; dy += 3) row.push_back(t.Pixel(x + dx, y + dy));
        return row;
    };
    const auto own = clockRow(110, 542), other = clockRow(110, 242);
    for (int second = 0; second < 2; ++second) ASSERT_EQ(1, timers.Fire(1000)) << "one clock timer";
    PaintNow(t.table.window);
    EXPECT_NE(own, clockRow(110, 542));
    EXPECT_EQ(other, clockRow(110, 242));
}

TEST(TableWindow, MiddleLayoutPlaysAtItsOwnGeometry) {
    GameTable t;
    SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages(50);
    RECT r;
    GetWindowRect(t.table.window, &r);
    EXPECT_EQ(800, r.right - r.left);
    GetClientRect(t.board, &r);
    EXPECT_EQ(620, r.right);
    EXPECT_EQ(566, r.bottom);
    t.ServerState(RunningGame(0, {}));
    const std::size_t mark = t.Mark();
    t.Click(CellMouse(kMiddle, {7, 7}));
    EXPECT_EQ(std::vector<Bytes>{StoneRecord(2, 0, 1, {7, 7}, 0)}, t.RecordsSince(mark));
    t.FromOpponent(StoneRecord(3, 1, 2, {8, 7}, 1));
    EXPECT_TRUE(IsRed(TopLeftArm(t, CellSquare(kMiddle, {8, 7}))));
    EXPECT_TRUE(IsDark(StoneCentre(t, kMiddle, {7, 7})));
}

// The title band: the logo ends where the small layout's title begins (x 50), and the
// title text stays clear of the home picture at x 96 (top 16 small, 21 big).
TEST(TableWindow, TitleKeepsClearOfTheLogoAndTheHomePicture) {
    for (const bool big : {true, false}) {
        GameTable t;
        if (!big) SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        t.BringToFront();
        HDC dc = GetDC(t.table.window);
        int bright = 0;
        for (int y = 8; y < (big ? 21 : 16); ++y)
            for (int x = 100; x < 128; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (GetRValue(c) >= 200 && GetGValue(c) >= 200 && GetBValue(c) >= 200) ++bright;
            }
        ReleaseDC(t.table.window, dc);
        EXPECT_EQ(bright, 0) << (big ? "big" : "middle");
    }
    HMODULE dll = GetModuleHandleW(L"Pentaclient.dll");
    ASSERT_NE(dll, nullptr);
    HRSRC logo = FindResourceW(dll, L"VIVUVADED_PICBUTTONLOGO1", MAKEINTRESOURCEW(10));
    ASSERT_NE(logo, nullptr);
    ASSERT_GE(SizeofResource(dll, logo), 24u);
    const auto* png = static_cast<const unsigned char*>(LockResource(LoadResource(dll, logo)));
    const unsigned width = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
    EXPECT_LE(width, 50u - 18u);
}

namespace {

// A PNG picture of the plug-in's resources, decoded.
std::optional<penta::PixelImage> ResourcePicture(const wchar_t* name) {
    HMODULE dll = GetModuleHandleW(L"Pentaclient.dll");
    HRSRC found = dll ? FindResourceW(dll, name, MAKEINTRESOURCEW(10)) : nullptr;
    if (!found) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(dll, found)));
    return penta::decodePng(std::span(bytes, SizeofResource(dll, found)));
}

// The top-left corner of a window as on screen, as 0x00RRGGBB pixels.
std::vector<std::uint32_t> CornerPixels(HWND window, int size) { return ShownPixels(window, RECT{0, 0, size, size}); }

// How many fully opaque pixels of the face, put at (x, y), the corner shows as they are.
int FaceMatches(const std::vector<std::uint32_t>& corner, int size, const penta::PixelImage& face, int x, int y) {
    int matches = 0;
    for (int fy = 0; fy < face.height; ++fy)
        for (int fx = 0; fx < face.width; ++fx) {
            const std::uint32_t p = face.at(fx, fy);
            if (p >> 24 != 0xFF || x + fx >= size || y + fy >= size) continue;
            matches += corner[static_cast<std::size_t>(y + fy) * size + x + fx] == (p & 0x00FFFFFFu);
        }
    return matches;
}

} // namespace

TEST(TableWindow, TitleButtonFaceStaysInPlaceWhilePressed) {
    GameTable t;
    HWND band = FindDescendant(t.table.window, L"TTitleBackground");
    ASSERT_NE(band, nullptr);
    const auto normal = ResourcePicture(L"VIVUVADED_PICBUTTONLOGO1"),
               down = ResourcePicture(L"VIVUVADED_PICBUTTONLOGO2");
    ASSERT_TRUE(normal && down);
    constexpr int kCorner = 64;
    // Where the logo button shows its face near the band's corner.
    std::vector<std::uint32_t> corner = CornerPixels(band, kCorner);
    POINT at{0, 0};
    int best = 0;
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 30; ++x)
            if (const int m = FaceMatches(corner, kCorner, *normal, x, y); m > best) {
                best = m;
                at = {x, y};
            }
    ASSERT_GT(best, 0);
    const LPARAM middle = MAKELPARAM(at.x + normal->width / 2, at.y + normal->height / 2);
    SendMessageW(band, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    UpdateWindow(band);
    PumpMessages(50);
    corner = CornerPixels(band, kCorner);
    SendMessageW(band, WM_LBUTTONUP, 0, middle);
    const int inPlace = FaceMatches(corner, kCorner, *down, at.x, at.y);
    EXPECT_GT(inPlace, FaceMatches(corner, kCorner, *down, at.x + 1, at.y + 1));
    EXPECT_GT(inPlace, FaceMatches(corner, kCorner, *normal, at.x, at.y)); // the pressed face shows
}

TEST(TableWindow, Captures) {
    if (CaptureDir().empty()) GTEST_SKIP() << "writes pictures only: set PENTA_CAPTURE_DIR";
    {
        GameTable t;
        t.ServerState(RunningGame(0, {{7, 7}, {8, 6}, {6, 8}, {8, 8}, {8, 7}, {6, 7}}));
        t.Click(CellMouse(kBig, {9, 7}));
        t.FromOpponent(StoneRecord(3, 1, 8, {10, 7}, 1));
        t.Move(CellMouse(kBig, {9, 9}));
        PumpMessages(100);
        t.Move(CellMouse(kBig, {9, 10}));
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-big.png")));
    }
    {
        GameTable t;
        SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        t.ServerState(RunningGame(1, {{7, 7}, {8, 6}, {6, 8}}));
        t.FromOpponent(StoneRecord(3, 1, 4, {8, 8}, 1));
        t.Click(CellMouse(kMiddle, {9, 9}));
        t.BringToFront();
        EXPECT_TRUE(SaveWindowPng(t.table.window, CapturePath("table-middle.png")));
    }
}

namespace {

// A companion program's window: it keeps every text the board sends it.
class Companion {
public:
    Companion() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TableCompanion";
        RegisterClassW(&wc);
        window = CreateWindowW(L"TableCompanion", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Companion() { DestroyWindow(window); }

    // Sends a registration text to the board; the answer of WM_COPYDATA.
    LRESULT Tell(HWND board, const std::string& text) const {
        COPYDATASTRUCT data{7, static_cast<DWORD>(text.size() + 1), const_cast<char*>(text.c_str())};
        return SendMessageW(board, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data));
    }
    LRESULT Register(HWND board) const { return Tell(board, std::to_string(reinterpret_cast<std::uintptr_t>(window))); }

    HWND window = nullptr;
    std::vector<std::string> texts;
    bool askedToClose = false;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Companion*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const char* text = static_cast<const char*>(data->lpData);
            // The length counts the terminating zero.
            if (data->cbData > 0 && text[data->cbData - 1] == '\0') self->texts.emplace_back(text);
            return TRUE;
        }
        if (self && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            self->askedToClose = true;
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

} // namespace

TEST(CompanionLink, FollowsTheGameUntilItUnregisters) {
    Companion companion;
    {
        GameTable t;
        EXPECT_EQ(FALSE, companion.Tell(t.board, "12ab"));
        t.ServerState(RunningGame(0, {}));
        t.Click(CellMouse(kBig, {7, 7}));
        EXPECT_TRUE(companion.texts.empty()); // nobody registered yet

        ASSERT_EQ(TRUE, companion.Register(t.board));
        EXPECT_EQ(FALSE, companion.Tell(t.board, "-5"));
        t.FromOpponent(StoneRecord(3, 1, 2, {8, 7}, 1));
        t.Click(CellMouse(kBig, {6, 7}));
        t.FromOpponent(StoneRecord(3, 1, 4, {8, 6}, 1));
        // The server takes back the opponent's last move (white, seat 1).
        t.Receive(TableMessage(0, 17, SeatRecord(17, 1, {1})));
        EXPECT_EQ((std::vector<std::string>{"Point,8,7", "Point,6,7", "Point,8,6", "HuiQi, 1"}), companion.texts);

        companion.texts.clear();
        t.ServerState(RunningGame(1, {{3, 7}, {3, 8}, {4, 7}, {4, 8}, {5, 7}, {5, 8}, {6, 7}, {6, 8}, {7, 7}}));
        t.Receive(TableMessage(0, 17, SeatRecord(7, 0, {1, 2, 0})));
        EXPECT_EQ(std::vector<std::string>{"Win,0,3747576777,1,2,0"}, companion.texts);

        companion.texts.clear();
        EXPECT_EQ(TRUE, companion.Tell(t.board, "Close"));
        t.Receive(TableMessage(0, 49));
        EXPECT_TRUE(companion.texts.empty());

        ASSERT_EQ(TRUE, companion.Register(t.board));
        t.Receive(TableMessage(0, 49));
        EXPECT_EQ(std::vector<std::string>{"Begin"}, companion.texts);
        EXPECT_FALSE(companion.askedToClose);
    }
    // The table went away with the companion registered: it asks the companion to close.
    PumpMessages(50);
    EXPECT_TRUE(companion.askedToClose);
}

TEST(TableWindow, TitleBandDoubleClickSwitchesTheWidth) {
    GameTable t;
    HWND band = FindDescendant(t.table.window, L"TTitleBackground");
    ASSERT_TRUE(band);
    auto bounds = [&] {
        RECT r;
        GetWindowRect(t.table.window, &r);
        return r;
    };
    // An empty spot of the title band in both layouts, between the home and the setup buttons.
    SendMessageW(band, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 12));
    SendMessageW(band, WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
    RECT r = bounds();
    EXPECT_EQ(800, r.right - r.left); // the small mode takes the small background's size
    SendMessageW(band, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 12));
    SendMessageW(band, WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
    r = bounds();
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(1024, r.right - r.left);
    EXPECT_EQ(734, r.bottom - r.top);
}

namespace {

struct DialogSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindDialogPanel(HWND window, LPARAM param) {
    RECT r;
    GetWindowRect(window, &r);
    // The confirmation dialog: the only small visible panel directly on the table window.
    if (IsWindowVisible(window) && r.right - r.left < 400 && r.bottom - r.top < 300 && r.right - r.left > 100) {
        reinterpret_cast<DialogSearch*>(param)->found = window;
        return FALSE;
    }
    return TRUE;
}

// Consents in the table's dialog once it shows, from a thread of its own while the
// table's thread runs the dialog; answered tells that it did.
std::thread ConsentInTablesDialog(HWND table, std::atomic<bool>& answered) {
    return std::thread([table, &answered] {
        penta::test::waitUntil(
            std::chrono::seconds(3), [&] { return answered.load(); },
            [&] {
                DialogSearch search;
                EnumChildWindows(table, FindDialogPanel, reinterpret_cast<LPARAM>(&search));
                if (!search.found || GetParent(search.found) != table) return;
                PostMessageW(search.found, WM_KEYDOWN, VK_RETURN, 0);
                answered = true;
            },
            std::chrono::milliseconds(10));
    });
}

} // namespace

namespace {

// What the table's dialog showed while a packet was handled: whether it showed at all,
// and the pixels of its message body (below the 30-pixel title, above the 21-pixel
// buttons and their 10-pixel margin). A dialog that shows is answered with Enter.
struct DialogSeen {
    bool shown = false;
    std::vector<std::uint32_t> body;
};

std::vector<std::uint32_t> BodyPixels(HWND dialog) {
    RECT r;
    GetClientRect(dialog, &r);
    if (r.right <= 0 || r.bottom - 31 - 30 <= 0) return {};
    return ShownPixels(dialog, RECT{0, 30, r.right, r.bottom - 31});
}

DialogSeen DialogFor(GameTable& t, const Bytes& packet) {
    std::atomic<bool> done{false};
    DialogSeen seen;
    std::thread watch([&] {
        while (!done) {
            DialogSearch search;
            EnumChildWindows(t.table.window, FindDialogPanel, reinterpret_cast<LPARAM>(&search));
            if (search.found && GetParent(search.found) == t.table.window && !seen.shown) {
                // Read once it has painted: nothing of it waits to be painted any more, and
                // two readings in a row agree.
                std::vector<std::uint32_t> last;
                penta::test::waitUntil(
                    std::chrono::seconds(2), [&] { return !seen.body.empty() && seen.body == last; },
                    [&] {
                        last = std::move(seen.body);
                        seen.body = GetUpdateRect(search.found, nullptr, FALSE) ? std::vector<std::uint32_t>{}
                                                                                : BodyPixels(search.found);
                    },
                    std::chrono::milliseconds(20));
                seen.shown = true;
                PostMessageW(search.found, WM_KEYDOWN, VK_RETURN, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    t.Receive(packet);
    done = true;
    watch.join();
    return seen;
}

} // namespace

// A tip, a result record and a mute list change nothing when a player's ID sends them:
// only the server speaks for the table.
TEST(TableWindow, OnlyTheServerGivesTipsAndResults) {
    GameTable t;
    t.ServerState(RunningGame(1, {{3, 7}, {3, 8}, {4, 7}, {4, 8}, {5, 7}, {5, 8}, {6, 7}, {6, 8}, {7, 7}}));
    const Bytes tip{254, 'h', 'i', 0};
    EXPECT_FALSE(DialogFor(t, TableMessage(kTableOpponent, 17, tip)).shown);
    EXPECT_TRUE(DialogFor(t, TableMessage(0, 17, tip)).shown);

    const COLORREF before = t.Pixel(130 + 16, 350 + 16);
    t.Receive(TableMessage(kTableOpponent, 17, SeatRecord(7, 0, {1, 2, 0})));
    EXPECT_EQ(before, t.Pixel(130 + 16, 350 + 16));
    t.Receive(TableMessage(0, 17, SeatRecord(7, 0, {1, 2, 0})));
    EXPECT_NE(before, t.Pixel(130 + 16, 350 + 16));
}

// The expel reason's line breaks show as spaces: the dialog reads exactly as it does for
// the same reason written with spaces, one line for the question and one for the reason.
TEST(TableWindow, AnExpelReasonShowsOnOneLine) {
    GameTable t;
    t.Receive(packets::UserEnter(packets::User(3003, "third")));
    const DialogSeen spaced = DialogFor(t, packets::Expel(kTableOpponent, kTableOpponent, 3003, 1, "a  b c d"));
    const DialogSeen broken = DialogFor(t, packets::Expel(kTableOpponent, kTableOpponent, 3003, 1, "a\r\nb\rc\nd"));
    ASSERT_TRUE(spaced.shown);
    ASSERT_TRUE(broken.shown);
    ASSERT_FALSE(spaced.body.empty());
    EXPECT_TRUE(spaced.body == broken.body);
    // A different reason reads differently: the comparison sees the text.
    const DialogSeen other = DialogFor(t, packets::Expel(kTableOpponent, kTableOpponent, 3003, 1, "a  b c e"));
    EXPECT_FALSE(spaced.body == other.body);
}

TEST(TableWindow, DrawRequestIsAskedInTheTablesDialog) {
    GameTable t;
    t.ServerState(RunningGame(1, {{7, 7}}));
    const std::size_t mark = t.Mark();
    std::atomic<bool> answered{false};
    std::thread answer = ConsentInTablesDialog(t.table.window, answered);
    t.FromOpponent(SeatRecord(9, 1)); // the opponent asks for a draw: the dialog runs until answered
    answer.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(std::vector<Bytes>{SeatRecord(8, 0)}, t.RecordsSince(mark)); // consent
}

TEST(TableWindow, TheNextMoveWipesTheRequestMarkAndOnlyAShownOne) {
    GameTable t;
    t.ServerState(RunningGame(1, {{7, 7}}));
    const POINT otherMark{130 + 16, 52 + 16}, ownMark{130 + 16, 350 + 16};
    const COLORREF clean = t.Pixel(otherMark.x, otherMark.y), ownClean = t.Pixel(ownMark.x, ownMark.y);
    std::atomic<bool> answered{false};
    std::thread answer = ConsentInTablesDialog(t.table.window, answered);
    t.FromOpponent(SeatRecord(9, 1)); // the opponent's draw request shows its mark
    answer.join();
    ASSERT_NE(clean, t.Pixel(otherMark.x, otherMark.y));
    t.FromOpponent(StoneRecord(3, 1, 2, {8, 8}, 1));
    EXPECT_EQ(clean, t.Pixel(otherMark.x, otherMark.y));
    EXPECT_EQ(ownClean, t.Pixel(ownMark.x, ownMark.y)); // the own place, never used, stays as it was
}

TEST(TableWindow, StartButtonAnnouncesReadinessAndTheReadyPictureShows) {
    GameTable t;
    TableStateText waiting;
    waiting.Set(2, 1).Set(6, 60).Set(7, 1).Set(15, 600).Set(16, 60).Set(17, 600).Set(18, 60).Set(20, 0xFFFFFFFF);
    t.ServerState(waiting);
    const COLORREF before = t.Pixel(481 + 32, 475 + 15);
    const std::size_t mark = t.Mark();
    t.Click({377 + 32, 639 + 15}); // the Start button
    EXPECT_EQ(std::vector<Bytes>{TableMessage(kTableMe, 3)}, t.table.host.PacketsFrom(mark));
    waiting.Set(3, 1); // the server confirms: seat 0 is ready
    t.ServerState(waiting);
    EXPECT_NE(before, t.Pixel(481 + 32, 475 + 15));
    // The ready picture is a red stamp.
    COLORREF stamp = 0;
    for (int dx = 0; dx < 65 && !IsRed(stamp); ++dx) stamp = t.Pixel(481 + dx, 475 + 15);
    EXPECT_TRUE(IsRed(stamp)) << std::hex << stamp;
}

namespace {

BOOL CALLBACK CollectTipTexts(HWND window, LPARAM param) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (std::wcscmp(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
    auto* texts = reinterpret_cast<std::vector<std::wstring>*>(param);
    const int count = static_cast<int>(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.lpszText = text;
        if (SendMessageW(window, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info))) texts->emplace_back(text);
    }
    return TRUE;
}

} // namespace

TEST(TableWindow, HintsOfTheTitleButtonsAndTheSeatedNames) {
    GameTable t;
    t.ServerState(RunningGame(0, {}));
    std::vector<std::wstring> texts;
    EnumThreadWindows(GetCurrentThreadId(), CollectTipTexts, reinterpret_cast<LPARAM>(&texts));
    auto has = [&](const std::wstring& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has(L"关闭"));
    EXPECT_TRUE(has(L"截取游戏屏幕"));
    EXPECT_TRUE(has(L"me")) << texts.size(); // the own name on its seat label
}

TEST(TableWindow, ClockValuesAtTheEndsOfTheRangeLeaveTheTablePlaying) {
    PluginTimers timers; // the clock's seconds are the test's
    ASSERT_TRUE(timers.patched());
    GameTable t;
    // The opponent's seat empties during the game: the wait countdown runs from the state.
    t.Receive(packets::UserLeave(kTableOpponent));
    const std::uint32_t ends[][2] = {
        {0x80000000u, 0x7FFFFFFFu}, {0x7FFFFFFFu, 0x80000000u}, {0xFFFFFFFFu, 0x7FFFFFFFu}};
    for (const auto& end : ends) {
        TableStateText state = RunningGame(0, {{7, 7}});
        state.Set(6, end[0]).Set(30, end[1]).Set(15, end[0]).Set(16, end[1]).Set(17, end[1]).Set(18, end[0]);
        t.ServerState(state);
        ASSERT_EQ(1, timers.Fire(1000)) << "one clock timer"; // a tick of the clocks
        EXPECT_TRUE(IsWindow(t.table.window));
    }
    // An ordinary state afterwards is drawn as usual.
    t.ServerState(RunningGame(0, {{7, 7}, {8, 8}}));
    EXPECT_TRUE(IsDark(StoneCentre(t, kBig, {7, 7})));
    EXPECT_FALSE(IsDark(StoneCentre(t, kBig, {8, 8})));
}

namespace {

// The documented dialog picture, and the dialog of the table window as the screen shows it.
std::optional<penta::PixelImage> DocsPicture(const char* name) {
    std::ifstream file(std::string(PENTA_DOCS_DIR) + "/" + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return penta::decodePng(bytes);
}

// Whether the rectangle's pixels inside the window's shape agree in both pictures (colour
// only): outside it the screen shows what lies behind.
bool SameRegion(const penta::PixelImage& a, const penta::PixelImage& b, const RECT& r, HRGN shape) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (PtInRegion(shape, x, y) && (a.at(x, y) & 0xFFFFFFu) != (b.at(x, y) & 0xFFFFFFu)) return false;
    return true;
}

} // namespace

// "离开" asks in the table's dialog, which looks as docs/dialog-mode1.png shows it: the
// same size, title band, close button and OK button (the body text and the counting
// Cancel button differ).
TEST(TableWindow, TheLeaveDialogIsTheDocumentedOne) {
    const auto docs = DocsPicture("dialog-mode1.png");
    ASSERT_TRUE(docs);
    GameTable t;
    TableStateText waiting;
    waiting.Set(2, 1).Set(6, 60).Set(7, 1).Set(15, 600).Set(16, 60).Set(17, 600).Set(18, 60).Set(20, 0xFFFFFFFF);
    t.ServerState(waiting);
    const RECT titleBand{0, 0, docs->width, 30};
    const RECT closeButton{docs->width - 21 - 10, 6, docs->width - 10, 26};
    const RECT okHalf{0, docs->height - 21 - 10, docs->width / 2, docs->height - 10};
    std::optional<penta::PixelImage> shot;
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    std::atomic<bool> answered{false};
    std::thread watch([&] {
        HWND dialog = nullptr;
        // Compared once the title band reads as the picture's (it has been painted), or as
        // it is when the time is up.
        penta::test::waitUntil(
            std::chrono::seconds(5),
            [&] {
                return shot && shot->width == docs->width && shot->height == docs->height &&
                       SameRegion(*shot, *docs, titleBand, shape);
            },
            [&] {
                DialogSearch search;
                EnumChildWindows(t.table.window, FindDialogPanel, reinterpret_cast<LPARAM>(&search));
                if (!(dialog = search.found)) return;
                RECT r;
                GetWindowRect(dialog, &r);
                GetWindowRgn(dialog, shape);
                shot = penta::CaptureScreen(r);
            },
            std::chrono::milliseconds(20));
        if (dialog) PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        answered = dialog != nullptr;
    });
    t.Click({377 + 32, 639 + 31 + 9 + 15}); // the Leave button, below Start
    watch.join();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, docs->width);
    ASSERT_EQ(shot->height, docs->height);
    EXPECT_TRUE(SameRegion(*shot, *docs, titleBand, shape));
    EXPECT_TRUE(SameRegion(*shot, *docs, closeButton, shape));
    EXPECT_TRUE(SameRegion(*shot, *docs, okHalf, shape));
    DeleteObject(shape);
}

// A hall that answers a request under the asker's own ID and relays a player's records
// under that player's ID: both screens take the table state and the parameters, show the
// stone relayed from its seat's holder, and take back the move when the take-back comes
// under the ID of the player who agreed to it. A table state under another user's ID
// changes nothing.
TEST(TableWindow, AHallThatAnswersUnderTheAskersIDIsHeard) {
    GameTable white(1), black(0); // me on each seat in turn, the opponent on the other
    auto ownID = [](std::uint8_t sub, const Bytes& payload) { return TableMessage(kTableMe, sub, payload); };
    auto darkAt = [](GameTable& t, BoardCell c) {
        t.BringToFront();
        return IsDark(StoneCentre(t, kBig, c));
    };
    Bytes acknowledged{7};
    for (int i = 0; i < 8; ++i) acknowledged.push_back(static_cast<std::uint8_t>(kTableMe >> (8 * i)));
    for (GameTable* t : {&black, &white}) {
        const std::size_t mark = t->Mark();
        t->Receive(ownID(18, RunningGame(0, {{7, 7}, {8, 8}}).Packet()));
        t->Receive(ownID(17, packets::TableParamsRecord(TTableParams{}, {})));
        const std::vector<Bytes> sent = t->table.host.PacketsFrom(mark);
        EXPECT_NE(std::find(sent.begin(), sent.end(), acknowledged), sent.end()); // the parameters were applied
        EXPECT_TRUE(darkAt(*t, {7, 7}));
    }
    black.BringToFront();
    black.Click(CellMouse(kBig, {6, 6}));
    white.Receive(TableMessage(kTableOpponent, 17, StoneRecord(3, 0, 3, {6, 6}, 0))); // under black's ID
    EXPECT_TRUE(darkAt(black, {6, 6}));
    EXPECT_TRUE(darkAt(white, {6, 6}));

    // Black asks to take the stone back; white agrees in his dialog.
    const std::size_t mark = white.Mark();
    std::atomic<bool> answered{false};
    std::thread answer = ConsentInTablesDialog(white.table.window, answered);
    white.Receive(TableMessage(kTableOpponent, 17, SeatRecord(17, 0, {0})));
    answer.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(std::vector<Bytes>{SeatRecord(16, 1)}, white.RecordsSince(mark));
    // The take-back, under the ID of white, who agreed: the other seat on black's screen, the
    // own ID on white's.
    black.Receive(TableMessage(kTableOpponent, 17, SeatRecord(17, 0, {1})));
    white.Receive(TableMessage(kTableMe, 17, SeatRecord(17, 0, {1})));
    for (GameTable* t : {&black, &white}) {
        EXPECT_FALSE(darkAt(*t, {6, 6}));
        EXPECT_TRUE(darkAt(*t, {7, 7}));
    }
    black.Receive(TableMessage(kTableOpponent, 18, RunningGame(0, {}).Packet()));
    EXPECT_TRUE(darkAt(black, {7, 7}));
}

namespace {

// The display as the plug-in reads it, and the switches it asks for, while a test holds
// its imports: a test's display under Xvfb has one mode only.
struct TDisplayModeSeen {
    int width, height, bits;
    bool operator==(const TDisplayModeSeen&) const = default;
};
struct DisplaySwitch {
    TDisplayModeSeen mode;
    DWORD flags;
    bool operator==(const DisplaySwitch&) const = default;
};
TDisplayModeSeen g_display{1280, 1024, 32};
std::vector<DisplaySwitch> g_switches;
decltype(&GetDeviceCaps) g_systemDeviceCaps = &GetDeviceCaps;

int WINAPI TestDeviceCaps(HDC dc, int index) {
    switch (index) {
    case HORZRES: return g_display.width;
    case VERTRES: return g_display.height;
    case BITSPIXEL: return g_display.bits;
    default: return g_systemDeviceCaps(dc, index);
    }
}

LONG WINAPI RecordDisplaySwitch(DEVMODEW* mode, DWORD flags) {
    g_switches.push_back({{int(mode->dmPelsWidth), int(mode->dmPelsHeight), int(mode->dmBitsPerPel)}, flags});
    g_display = g_switches.back().mode;
    return DISP_CHANGE_SUCCESSFUL;
}

} // namespace

// A table records the display mode it opened in; when something switched the display
// meanwhile, closing the table switches it back, into the system's settings.
TEST(TableWindow, ClosingTheTableSwitchesTheDisplayBack) {
    HMODULE plugin = Plugin().module();
    void* caps = PatchImport(plugin, "gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*>(&TestDeviceCaps));
    void* change =
        PatchImport(plugin, "user32.dll", "ChangeDisplaySettingsW", reinterpret_cast<void*>(&RecordDisplaySwitch));
    ASSERT_TRUE(caps && change);
    struct Case {
        const char* what;
        std::optional<TDisplayModeSeen> meanwhile;
        std::vector<DisplaySwitch> switches;
    };
    const Case cases[] = {
        {"unchanged", std::nullopt, {}},
        {"smaller", TDisplayModeSeen{800, 600, 32}, {{{1280, 1024, 32}, CDS_UPDATEREGISTRY}}},
        {"fewer colours", TDisplayModeSeen{1280, 1024, 16}, {{{1280, 1024, 32}, CDS_UPDATEREGISTRY}}},
    };
    for (const Case& c : cases) {
        g_display = {1280, 1024, 32};
        g_switches.clear();
        {
            GameTable t;
            if (c.meanwhile) g_display = *c.meanwhile;
        }
        EXPECT_EQ(g_switches, c.switches) << c.what;
        EXPECT_EQ(g_display, (TDisplayModeSeen{1280, 1024, 32})) << c.what;
    }
    PatchImport(plugin, "gdi32.dll", "GetDeviceCaps", caps);
    PatchImport(plugin, "user32.dll", "ChangeDisplaySettingsW", change);
}
