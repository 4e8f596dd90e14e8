#pragma once
// Live GDI and USER object counts of this process, for leak tests. GetGuiResources
// answers 0 under Wine, so the handle values are probed instead: GDI handles by
// GetObjectType, windows by enumerating those of this process.

#include <windows.h>

#include <cstdint>

namespace penta::test {

inline int liveGdiObjects() {
    // A GDI handle's low word is its table index; Wine (like 16-bit Windows) accepts
    // the index alone, so probing every index finds every live object.
    int count = 0;
    for (std::uintptr_t index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
    return count;
}

namespace detail {
inline BOOL CALLBACK countWindow(HWND hwnd, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(param);
        EnumChildWindows(hwnd, countWindow, param);
    }
    return TRUE;
}
}  // namespace detail

// Windows of this process, top-level and child.
inline int liveWindows() {
    int count = 0;
    EnumWindows(detail::countWindow, reinterpret_cast<LPARAM>(&count));
    HWND message = nullptr;
    while ((message = FindWindowExW(HWND_MESSAGE, message, nullptr, nullptr)) != nullptr) detail::countWindow(message, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace penta::test
