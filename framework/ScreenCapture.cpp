/*
 * Copies a screen rectangle through a display context into a compatible bitmap, then reads the
 * bitmap back as 32-bit top-down pixels.
 */
#include "framework/ScreenCapture.h"

namespace penta {

std::optional<PixelImage> CaptureScreen(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Empty, inverted or oversized rectangles give nothing before any system object is made.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
    HDC display = CreateDCW(L"DisPlay", nullptr, nullptr, nullptr);
    if (!display) return std::nullopt;
    HDC memory = CreateCompatibleDC(display);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(display, w, h) : nullptr;
    std::optional<PixelImage> image;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        const bool copied = BitBlt(memory, 0, 0, w, h, display, r.left, r.top, SRCCOPY);
        // The bitmap is deselected before GetDIBits, which requires that it not be selected into a
        // context.
        SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h; // rows top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        PixelImage pixels;
        pixels.width = w;
        pixels.height = h;
        pixels.pixels.resize(static_cast<std::size_t>(w) * h);
        // An image is returned only when the copy succeeded and all h rows were read; otherwise
        // nothing is returned, though every object is still freed.
        if (copied &&
            GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.pixels.data(), &info, DIB_RGB_COLORS) == h) {
            // The screen has no alpha: the fourth byte is whatever the driver left there.
            for (std::uint32_t& p : pixels.pixels) p |= 0xFF000000u;
            image = std::move(pixels);
        }
        DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
    DeleteDC(display);
    return image;
}

} // namespace penta
