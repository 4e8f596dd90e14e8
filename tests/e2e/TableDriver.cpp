/*
 * Helpers that end-to-end tests use to drive a table window: GameTable opens a table through a
 * host, feeds it packets, clicks its board and reads back records, chat text and pixels. The pump
 * helpers drain this thread's message queue for a fixed time or until a condition holds.
 * PluginTicks and PluginTimers use PatchImport to rewrite the plug-in's GetTickCount, SetTimer and
 * KillTimer imports, so a test sets the time and fires thread timers itself. Both keep their state
 * in file-level globals shared by all instances. BoxAnswer clicks a message box from a second
 * thread, and the capture helpers save screen pixels as PNG files.
 */
#include "tests/e2e/TableDriver.h"
#include "tests/support/Deadline.h"

#include <commctrl.h>
#include <richedit.h>

#include "framework/GbkText.h"
#include "framework/ScreenCapture.h"
#include "tests/framework/WindowTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace penta::e2e {

// Worked example: origin (10, 20), cell 30 and cell (2, 1) give (70, 73).
POINT CellSquare(const BoardLayout& l, BoardCell c) {
    return {l.originX + c.X * l.cell, l.originY + c.Y * l.cell + 23};
}

POINT CellMouse(const BoardLayout& l, BoardCell c) {
    // Adds half a cell to reach the square's centre; with cell 30 that is 15 on each axis.
    const POINT square = CellSquare(l, c);
    // The hit test looks at the mouse position moved by (-3, -22).
    return {square.x + l.cell / 2, square.y + l.cell / 2};
}

TableStateText RunningGame(std::uint8_t seatToMove, const std::vector<BoardCell>& moves) {
    TableStateText state;
    state.Set(0, 1).Set(2, 1).Set(6, 60).Set(7, 1).Set(13, 0).Set(14, seatToMove);
    state.Set(15, 600).Set(16, 60).Set(17, 600).Set(18, 60);
    // The move count goes into field 19, so three moves give 3.
    state.Set(19, static_cast<std::uint32_t>(moves.size())).Set(20, 0xFFFFFFFF);
    state.Moves(moves);
    return state;
}

// If setting the host or opening the table fails, the constructor returns early, no users are sent
// and board stays null.
GameTable::GameTable(std::uint8_t mySeat, IOrbOpenInterfaceReq* host) {
    if (host) {
        std::int64_t me = kTableMe;
        if (table.plugin->SetHostInterface(host) != S_OK ||
            table.plugin->OpenTable(0x7A00 + mySeat, "table", &me, "me", 0, 0, 0, 0) != S_OK)
            return;
    } else if (table.Open(0x7A00 + mySeat, "table", kTableMe, "me") != S_OK) {
        return;
    }
    // The opponent takes the other seat: mySeat 0 puts it at 1, and mySeat 1 puts it at 0.
    Receive(
        packets::UserList({packets::User(kTableMe, "me", mySeat, true),
                           packets::User(kTableOpponent, "opponent", static_cast<std::uint8_t>(1 - mySeat), true)}));
    board = FindDescendant(table.window, L"TGobangClient");
    BringToFront();
}

void GameTable::Receive(const Bytes& packet) { table.Receive(packet); }

void GameTable::Move(POINT p) { SendMessageW(board, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }

void GameTable::Click(POINT p) {
    Move(p);
    SendMessageW(board, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(board, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Keeps packets whose byte 0 is 3 and byte 9 is 1, and drops their ten-byte head; a 14-byte match
// gives a 4-byte record.
std::vector<Bytes> GameTable::RecordsSince(std::size_t mark) const {
    std::vector<Bytes> records;
    for (const Bytes& p : table.host.PacketsFrom(mark))
        if (p.size() >= 10 && p[0] == 3 && p[9] == 1) records.emplace_back(p.begin() + 10, p.end());
    return records;
}

COLORREF GameTable::Pixel(int x, int y) const {
    HDC dc = GetDC(board);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(board, dc);
    return c;
}

std::string GameTable::ChatText() const {
    HWND view = FindDescendant(table.window, L"RichEdit20A");
    return view ? penta::GbkFromWide(RichEditText(view)) : std::string{};
}

void GameTable::BringToFront() {
    SetWindowPos(table.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(table.window);
    PumpMessages(50);
}

bool PumpUntil(const std::function<bool()>& done) {
    // Returns false if done is still not true after five seconds, draining the queue on each
    // round.
    return penta::test::waitUntil(std::chrono::seconds(5), done, [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    });
}

void PumpMessages(DWORD milliseconds) {
    penta::test::keepRunning(std::chrono::milliseconds(milliseconds), [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    });
}

// RDW_UPDATENOW paints pending invalid areas of the window and its children before returning.
void PaintNow(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

namespace {

DWORD g_ticks = 0;
DWORD WINAPI TestTickCount() { return g_ticks; }

struct TestTimer {
    UINT interval;
    TIMERPROC proc;
};
// Thread timers (no window) the plug-in asked for, by id; nothing fires them except Fire.
std::map<UINT_PTR, TestTimer> g_timers;
UINT_PTR g_nextTimer = 0x7E570000;
decltype(&SetTimer) g_systemSetTimer = nullptr;
decltype(&KillTimer) g_systemKillTimer = nullptr;

UINT_PTR WINAPI TestSetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc) {
    // Window timers go to the real SetTimer, so only windowless ones are held here.
    if (window) return g_systemSetTimer(window, id, interval, proc);
    // A zero or unknown id gets a fresh id from the counter; a known id keeps its id and gets the
    // new interval and procedure.
    if (id == 0 || !g_timers.count(id)) id = g_nextTimer++;
    g_timers[id] = {interval, proc};
    return id;
}

BOOL WINAPI TestKillTimer(HWND window, UINT_PTR id) {
    // Unknown windowless ids and window timers fall through to the real KillTimer.
    if (!window && g_timers.erase(id)) return TRUE;
    return g_systemKillTimer(window, id);
}

} // namespace

PluginTicks::PluginTicks(DWORD start) {
    g_ticks = start;
    // original_ is null when the import was not found, and then the destructor restores nothing.
    original_ = PatchImport(Plugin().module(), "kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&TestTickCount));
}

PluginTicks::~PluginTicks() {
    if (original_) PatchImport(Plugin().module(), "kernel32.dll", "GetTickCount", original_);
}

// DWORD arithmetic wraps past 0xFFFFFFFF, just as the real tick count does.
void PluginTicks::Advance(DWORD milliseconds) { g_ticks += milliseconds; }

PluginTimers::PluginTimers() {
    g_timers.clear();
    // The forwarding pointers must be set before the patch: a window timer set before that would
    // call through a null pointer.
    g_systemSetTimer = &SetTimer;
    g_systemKillTimer = &KillTimer;
    setTimer_ = PatchImport(Plugin().module(), "user32.dll", "SetTimer", reinterpret_cast<void*>(&TestSetTimer));
    killTimer_ = PatchImport(Plugin().module(), "user32.dll", "KillTimer", reinterpret_cast<void*>(&TestKillTimer));
}

PluginTimers::~PluginTimers() {
    if (setTimer_) PatchImport(Plugin().module(), "user32.dll", "SetTimer", setTimer_);
    if (killTimer_) PatchImport(Plugin().module(), "user32.dll", "KillTimer", killTimer_);
    g_timers.clear();
}

int PluginTimers::Fire(UINT interval) {
    // The ids are collected first because a procedure may set or kill timers and change the map
    // while it runs.
    std::vector<UINT_PTR> due;
    for (const auto& [id, timer] : g_timers)
        if (timer.interval == interval) due.push_back(id);
    int ran = 0;
    for (UINT_PTR id : due) {
        const auto it = g_timers.find(id); // an earlier one may have stopped it
        if (it == g_timers.end()) continue;
        // A procedure gets a null window and the fake tick count; a timer without one is posted as
        // WM_TIMER to this thread and needs a pump to be delivered.
        if (it->second.proc) it->second.proc(nullptr, WM_TIMER, id, g_ticks);
        else PostThreadMessageW(GetCurrentThreadId(), WM_TIMER, id, 0);
        ++ran;
    }
    return ran;
}

std::string CaptureDir() { return penta::test::captureDir(); }

// The name is joined to CaptureDir with a backslash, so an empty directory gives a path at the
// drive root.
std::string CapturePath(const std::string& name) { return CaptureDir() + "\\" + name; }

namespace {

struct BoxSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Matches only visible windows of this process with the standard dialog class, and stops the
    // enumeration at the first one.
    if (process == GetCurrentProcessId() && std::wcscmp(cls, L"#32770") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<BoxSearch*>(param)->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

BoxAnswer::BoxAnswer(int button) {
    // The search runs on its own thread because the box's modal loop blocks the test thread; it
    // polls every 10 ms for up to five seconds.
    thread_ = std::thread([this, button] {
        penta::test::waitUntil(
            std::chrono::seconds(5), [this] { return answered_.load(); },
            [this, button] {
                BoxSearch search;
                EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
                if (!search.found) return;
                // Posting rather than sending keeps this thread from waiting on the blocked one.
                PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                answered_ = true;
            },
            std::chrono::milliseconds(10));
    });
}

// Joining here keeps the thread, which captures this, from outliving the object.
BoxAnswer::~BoxAnswer() {
    if (thread_.joinable()) thread_.join();
}

bool BoxAnswer::Join() {
    if (thread_.joinable()) thread_.join();
    // False when no box appeared within five seconds.
    return answered_;
}

std::vector<std::uint32_t> ShownPixels(HWND window, RECT part) {
    // The RECT's two corners are mapped as two POINTs from window to screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&part), 2);
    const auto image = CaptureScreen(part);
    if (!image) return {};
    std::vector<std::uint32_t> pixels = image->pixels;
    // The top byte is cleared so that comparisons look at colour only.
    for (auto& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

bool SaveScreenPng(const RECT& r, const std::string& path, HRGN shape) {
    const auto image = CaptureScreen(r);
    if (!image) return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            // The region is in window coordinates, which match the image's origin when the capture
            // rectangle is the window rectangle; points outside become white and every pixel is
            // made opaque.
            const bool inside = !shape || PtInRegion(shape, x, y);
            pixels[static_cast<std::size_t>(y) * image->width + x] =
                0xFF000000u | (inside ? image->at(x, y) & 0xFFFFFFu : 0xFFFFFFu);
        }
    return penta::test::writePng(penta::WideFromGbk(path).c_str(), image->width, image->height, pixels);
}

// Rewrites one named import slot of module and returns the previous address, or null if the DLL or
// name is not found; passing that address back restores the slot.
void* PatchImport(HMODULE module, const char* dll, const char* name, void* replacement) {
    auto* base = reinterpret_cast<std::uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), dll) != 0) continue;
        // OriginalFirstThunk holds the names and FirstThunk the addresses the loader bound, in the
        // same order, so both are walked in step.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal have no name to compare and are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
            DWORD old;
            // The import table is usually read-only, so the slot is made writable only for the
            // swap, and its old protection is put back.
            VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<decltype(slots->u1.Function)>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
            return previous;
        }
    }
    return nullptr;
}

bool SaveWindowPng(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    // Outside the window's shape the screen shows what lies behind: keep it white.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(window, shape) != ERROR;
    const bool ok = SaveScreenPng(r, path, shaped ? shape : nullptr);
    DeleteObject(shape);
    return ok;
}

namespace {
struct DescendantSearch {
    const wchar_t* className;
    HWND found = nullptr;
};
BOOL CALLBACK FindChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DescendantSearch*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (std::wcscmp(cls, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

// EnumChildWindows visits children at every depth; the first exact, case-sensitive class match
// wins, and null comes back when none matches.
HWND FindDescendant(HWND parent, const wchar_t* className) {
    DescendantSearch search{className};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring RichEditText(HWND view) {
    // Code page 1200 is UTF-16, so lengths count wide characters.
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    const LRESULT n = SendMessageW(view, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // One more character than the length leaves room for the terminator EM_GETTEXTEX writes.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    get.codepage = 1200;
    const LRESULT got =
        SendMessageW(view, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    // Trims to the count actually copied, which drops the terminator.
    text.resize(static_cast<std::size_t>(got));
    return text;
}

void RightClickListRow(HWND view, int row) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    // Aims 20 pixels inside the row's left edge, halfway down the row.
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    POINT screen = p;
    ClientToScreen(view, &screen);
    // The real cursor is also moved there, for handlers that read the cursor position rather than
    // the message's point.
    SetCursorPos(screen.x, screen.y);
    SendMessageW(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(view, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    PumpMessages(50);
}

} // namespace penta::e2e
