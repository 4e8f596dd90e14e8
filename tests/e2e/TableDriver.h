#pragma once
// A table as a player sees it, driven through COM: seats, table states, stone and
// result records from the server, mouse messages on the board at the geometry of
// the two layouts, the warning box answered from a second thread, and pixels read
// from the screen.

#include "tests/e2e/PluginFixture.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

namespace penta::e2e {

inline constexpr std::int64_t kTableMe = 1001;
inline constexpr std::int64_t kTableOpponent = 2002;

using BoardCell = packets::RecordCell;

// Board geometry of a layout: cell size, origin.
struct BoardLayout {
    int cell;
    int originX;
    int originY;
};
inline constexpr BoardLayout kBig{34, 249, 53};
inline constexpr BoardLayout kMiddle{26, 171, 34};

// Top-left corner of the s x s square a cell's stone and marks are drawn in.
POINT CellSquare(const BoardLayout& layout, BoardCell cell);
// A mouse position over the middle of the cell's square.
POINT CellMouse(const BoardLayout& layout, BoardCell cell);

using packets::TableStateText;

// A running game: me on seat mySeat, the opponent on the other; black on seat 0;
// the given moves made; clocks of 600 and 60 seconds; forbidden moves on.
TableStateText RunningGame(std::uint8_t seatToMove, const std::vector<BoardCell>& moves);

class GameTable {
public:
    PluginTable table;
    HWND board = nullptr;

    // Opens the table as kTableMe on mySeat with kTableOpponent on the other seat,
    // through the given host or else the table's recording host.
    explicit GameTable(std::uint8_t mySeat = 0, IOrbOpenInterfaceReq* host = nullptr);
    void Receive(const Bytes& packet);
    void ServerState(const TableStateText& state) { Receive(TableMessage(0, 18, state.Packet())); }
    // A record of the server's (From 0), as it relays the opponent's moves and requests.
    void FromOpponent(const Bytes& record) { Receive(TableMessage(0, 17, record)); }

    void Click(POINT p);
    void Move(POINT p);
    // Records sent with packet 3/1 since the mark.
    std::vector<Bytes> RecordsSince(std::size_t mark) const;
    std::size_t Mark() const { return table.host.Calls.size(); }

    // A pixel of the board panel on screen as 0x00BBGGRR.
    COLORREF Pixel(int x, int y) const;
    // The chat view's whole text (GBK).
    std::string ChatText() const;
    // Moves the window to the top so that what it draws is what the screen shows.
    void BringToFront();
};

// Handles this thread's messages for the given time.
void PumpMessages(DWORD milliseconds);
// Handles this thread's messages until `done` holds (at most five seconds); tells
// whether it came true.
bool PumpUntil(const std::function<bool()>& done);
// Paints now what waits to be painted in the window and its children.
void PaintNow(HWND window);

// The library's GetTickCount, answered by the test while this lives: time stands still
// until Advance() moves it. One at a time.
class PluginTicks {
public:
    explicit PluginTicks(DWORD start = 10'000'000);
    ~PluginTicks();
    PluginTicks(const PluginTicks&) = delete;
    PluginTicks& operator=(const PluginTicks&) = delete;
    void Advance(DWORD milliseconds);
    bool patched() const { return original_ != nullptr; }

private:
    void* original_ = nullptr;
};

// The library's thread timers (SetTimer without a window), held by the test while this
// lives: none fires by itself, Fire() runs each live one of an interval once, as its
// WM_TIMER would. Window timers go to the system. Make it before the table that should
// use it. One at a time.
class PluginTimers {
public:
    PluginTimers();
    ~PluginTimers();
    PluginTimers(const PluginTimers&) = delete;
    PluginTimers& operator=(const PluginTimers&) = delete;
    // Runs every live timer of the interval once; tells how many ran.
    int Fire(UINT interval);
    bool patched() const { return setTimer_ != nullptr && killTimer_ != nullptr; }

private:
    void* setTimer_ = nullptr;
    void* killTimer_ = nullptr;
};

// The folder asked for pictures of the windows (PENTA_CAPTURE_DIR), or empty: tests that
// only write a picture run when it is set.
std::string CaptureDir();
// A file of that folder.
std::string CapturePath(const std::string& name);

// Answers the next message box of this process with the button id (IDYES, IDNO) from a
// second thread; Join() waits for it and tells whether a box was answered.
class BoxAnswer {
public:
    explicit BoxAnswer(int button);
    ~BoxAnswer();
    bool Join();

private:
    std::thread thread_;
    std::atomic<bool> answered_{false};
};

// What the window shows in `part` of its client area, read from the screen as
// 0x00RRGGBB pixels row by row; empty when nothing could be read.
std::vector<std::uint32_t> ShownPixels(HWND window, RECT part);

// The screen inside a rectangle, written as a 24-bit PNG file; with a shape (in the
// rectangle's coordinates) the pixels outside it are white.
bool SaveScreenPng(const RECT& r, const std::string& path, HRGN shape = nullptr);
// The window's picture as on screen, outside its shape white.
bool SaveWindowPng(HWND window, const std::string& path);

// Points the module's import of dll!name at replacement; returns the old target, or
// null when the module does not import it by name.
void* PatchImport(HMODULE module, const char* dll, const char* name, void* replacement);

// The descendant window of the class, or null.
HWND FindDescendant(HWND parent, const wchar_t* className);
// A rich edit control's whole text in UTF-16, paragraph breaks as '\r'.
std::wstring RichEditText(HWND view);
// A right click on a row of a list view, the pointer put there first (menus open at it).
void RightClickListRow(HWND view, int row);

} // namespace penta::e2e
