#pragma once
// Counts the live GDI and USER objects of the calling process by probing handle values,
// because GetGuiResources reports 0 under Wine. Under Wine a handle whose high word is 0
// names the live object in that table slot, whatever its generation.

#include <windows.h>
#include <tlhelp32.h>

#include <cstddef>
#include <cstdint>

namespace penta::e2e {

struct HandleCounts {
    int Gdi = 0;     // bitmaps, DCs, brushes, pens, fonts, regions, palettes
    int Windows = 0; // windows of the calling thread, top-level and child
    int Menus = 0;
    int Icons = 0; // icons and cursors
};

namespace detail {

constexpr std::uintptr_t kLastSlot = 0xFFFF;
// USER handles step by two from the first one; an odd value names the same slot as the
// even one below it.
constexpr std::uintptr_t kFirstUserSlot = 0x20;

template <typename H>
H Slot(std::uintptr_t value) {
    return reinterpret_cast<H>(value);
}

// Only the calling thread's windows count: the code under test makes its windows on
// the thread that calls it, while system helpers (winmm's device thread under Wine)
// keep windows on threads of their own that come and go on their own schedule.
inline bool OwnedWindow(HWND window) {
    DWORD process = 0;
    return GetWindowThreadProcessId(window, &process) == GetCurrentThreadId() && process == GetCurrentProcessId();
}

inline bool IsIcon(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out copies of the icon's bitmaps.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

} // namespace detail

inline HandleCounts CountHandles() {
    using namespace detail;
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

// The threads of the process that are still running or not yet waited out.
inline int CountThreads() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// Whether the thread of this ID has ended (or is gone altogether).
inline bool ThreadEnded(DWORD id) {
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (!thread) return true;
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// Committed private memory of the process, summed over its regions (the process
// memory counters report 0 under Wine).
inline std::size_t CommittedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (auto* p = static_cast<std::uint8_t*>(nullptr); VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if (static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize < p) break;
    }
    return total;
}

} // namespace penta::e2e
