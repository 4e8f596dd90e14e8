#pragma once
// The skinned popup menu of the table window, driven from a second thread while the
// table's thread runs it: its items read as the system holds them, then keys pressed.

#include "framework/GbkText.h"
#include "tests/support/Deadline.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace penta::e2e {

// An item of the open menu as the system holds it.
struct MenuItem {
    std::string caption;
    bool separator, disabled;
    UINT command;
    std::vector<std::string> submenu; // captions of the item's submenu
    bool checked = false;
};

// The captions of a menu's items, separators as "-".
inline std::vector<std::string> MenuCaptions(HMENU menu) {
    std::vector<std::string> captions;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        captions.push_back((info.fType & MFT_SEPARATOR) ? std::string("-") : penta::GbkFromWide(text));
    }
    return captions;
}

// Watches for the popup menu from a second thread while the table's thread runs it:
// reads its items, lets the caller look at it, then presses the given keys.
class MenuDriver {
public:
    // Waits up to `seconds` for the menu (a short wait where no menu may open).
    MenuDriver(std::vector<WPARAM> keys, std::function<void(HWND)> look = {}, int seconds = 10)
        : thread_([this, keys, look, seconds] {
              const penta::test::Deadline deadline{std::chrono::seconds(seconds)};
              HWND menu = nullptr;
              while (!menu && !deadline.passed()) {
                  menu = FindWindowW(L"#32768", nullptr);
                  if (menu && !IsWindowVisible(menu)) menu = nullptr;
                  if (!menu) std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              if (!menu) return;
              // The skinned menu gets its shape once its first item is drawn; then it is
              // painted through before anybody looks at it.
              HRGN probe = CreateRectRgn(0, 0, 0, 0);
              while (GetWindowRgn(menu, probe) == ERROR && IsWindow(menu) && !deadline.passed())
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              DeleteObject(probe);
              UpdateWindow(menu);
              window = menu;
              HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
              for (int i = 0, n = GetMenuItemCount(handle); i < n; ++i) {
                  wchar_t text[256] = {};
                  MENUITEMINFOW info{};
                  info.cbSize = sizeof info;
                  info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
                  info.dwTypeData = text;
                  info.cch = 255;
                  GetMenuItemInfoW(handle, static_cast<UINT>(i), TRUE, &info);
                  items.push_back({penta::GbkFromWide(text), (info.fType & MFT_SEPARATOR) != 0,
                                   (info.fState & MFS_DISABLED) != 0, info.wID,
                                   info.hSubMenu ? MenuCaptions(info.hSubMenu) : std::vector<std::string>{},
                                   (info.fState & MFS_CHECKED) != 0});
              }
              HRGN region = CreateRectRgn(0, 0, 0, 0);
              shaped = GetWindowRgn(menu, region) != ERROR;
              RECT r;
              GetWindowRect(menu, &r);
              cornerCut = shaped && !PtInRegion(region, 0, 0);
              middleKept = shaped && PtInRegion(region, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
              DeleteObject(region);
              if (look) look(menu);
              // All at once: the menu takes posted messages before the pointer's, so no
              // pointer movement comes between the keys (one that left the menu would
              // take its highlight away before Enter).
              for (WPARAM key : keys) PostMessageW(menu, WM_KEYDOWN, key, 0);
              seen = true;
          }) {}
    ~MenuDriver() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    std::atomic<bool> seen{false};
    HWND window = nullptr;
    std::vector<MenuItem> items;
    bool shaped = false, cornerCut = false, middleKept = false;

private:
    std::thread thread_;
};

inline std::vector<std::string> Captions(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.separator ? "-" : i.caption);
    return out;
}

} // namespace penta::e2e
