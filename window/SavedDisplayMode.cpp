/*
 * Reads the desktop's width, height and colour depth from the screen device context; a
 * TSavedDisplayMode keeps the mode seen at its construction, and its destructor restores that
 * mode.
 */
#include "window/SavedDisplayMode.h"

#include <windows.h>

TDisplayMode CurrentDisplayMode() {
    HDC dc = GetDC(nullptr);
    if (!dc) return {};
    const TDisplayMode mode{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, BITSPIXEL)};
    ReleaseDC(nullptr, dc);
    return mode;
}

TSavedDisplayMode::~TSavedDisplayMode() {
    // Nothing is switched when all three values still match, so an unchanged screen is left alone.
    if (CurrentDisplayMode() == saved_) return;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(saved_.Width);
    mode.dmPelsHeight = static_cast<DWORD>(saved_.Height);
    mode.dmBitsPerPel = static_cast<DWORD>(saved_.BitsPerPixel);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    ChangeDisplaySettingsW(&mode, CDS_UPDATEREGISTRY);
}
