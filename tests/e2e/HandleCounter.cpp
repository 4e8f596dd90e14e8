#include "tests/e2e/HandleCounter.h"

#include <windows.h>

#include <cstdint>

namespace penta::e2e {
namespace {

constexpr std::uintptr_t kLastSlot = 0xFFFF;
// USER handles step by two from the first one; an odd value names the same slot as the
// even one below it.
constexpr std::uintptr_t kFirstUserSlot = 0x20;

template <typename H> H Slot(std::uintptr_t value) { return reinterpret_cast<H>(value); }

bool OwnedWindow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

bool IsIcon(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out copies of the icon's bitmaps.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

} // namespace

HandleCounts CountHandles() {
    HandleCounts counts;
    for (std::uintptr_t slot = 1; slot <= kLastSlot; ++slot) {
        if (GetObjectType(Slot<HGDIOBJ>(slot)) != 0) ++counts.Gdi;
        if (slot < kFirstUserSlot || slot % 2 != 0) continue;
        HWND window = Slot<HWND>(slot);
        if (IsWindow(window)) {
            if (OwnedWindow(window)) ++counts.Windows;
        } else if (IsMenu(Slot<HMENU>(slot))) {
            ++counts.Menus;
        } else if (IsIcon(Slot<HICON>(slot))) {
            ++counts.Icons;
        }
    }
    return counts;
}

} // namespace penta::e2e
