/*
 * Converts a GBK string to UTF-16 and hands it to the Windows clipboard as CF_UNICODETEXT, freeing
 * the global block itself on every path where the clipboard did not take it.
 */
#include "window/BoardClipboard.h"

#include <cstring>

#include "framework/GbkText.h"

using namespace penta;

bool CopyTextToClipboard(HWND owner, const std::string& text) {
    const std::wstring wide = WideFromGbk(text);
    // The size counts the terminating zero: "ab" becomes 3 wide characters, 6 bytes.
    const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* p = GlobalLock(memory)) {
        std::memcpy(p, wide.c_str(), bytes);
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) GlobalFree(memory); // the clipboard owns it only once placed
    return placed;
}
