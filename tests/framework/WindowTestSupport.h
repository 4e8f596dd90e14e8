#pragma once
// Helpers of the window tests: pumping messages, capturing what a window shows,
// and encoding pictures for the loaders.

#include <windows.h>

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/Form.h"
#include "tests/support/Deadline.h"
#include "framework/Graphics.h"

namespace penta::test {

// Handles every queued message.
inline void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps messages for about `ms` milliseconds.
inline void pumpFor(DWORD ms) {
    keepRunning(std::chrono::milliseconds(ms), [] { pump(); });
}

// One shown top-level form for the whole test program: Wine without a window
// manager waits up to two seconds whenever a shown top-level window goes away, so
// tests put their controls on this one and delete only the controls.
inline Form& sharedForm() {
    static Form* form = [] {
        auto* f = new Form();
        f->setBounds(40, 40, 640, 480);
        f->handle();
        f->show();
        pump();
        return f;
    }();
    return *form;
}

// What the window shows now in `part` of its client area, as it is on the screen:
// nothing is painted first.
inline std::unique_ptr<Bitmap> captureShown(HWND hwnd, const RECT& part) {
    auto bitmap = std::make_unique<Bitmap>(part.right - part.left, part.bottom - part.top);
    HDC dc = GetDC(hwnd);
    BitBlt(bitmap->dc(), 0, 0, bitmap->width(), bitmap->height(), dc, part.left, part.top, SRCCOPY);
    ReleaseDC(hwnd, dc);
    GdiFlush();
    return bitmap;
}

// What the window shows in its whole client area now.
inline std::unique_ptr<Bitmap> captureShown(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return captureShown(hwnd, r);
}

// What the window shows in its client area, after all pending painting.
inline std::unique_ptr<Bitmap> captureClient(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    return captureShown(hwnd);
}

// The folder PENTA_CAPTURE_DIR names for the pictures of docs/; empty when unset.
inline std::string captureDir() {
    const char* dir = std::getenv("PENTA_CAPTURE_DIR");
    return dir ? dir : "";
}

// The raw 0xRRGGBB value of a pixel; 0xFFFFFFFF outside the bitmap.
inline std::uint32_t pixelAt(const Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return 0xFFFFFFFFu;
    GdiFlush();
    return bitmap.pixels()[static_cast<std::size_t>(y) * bitmap.width() + x] & 0x00FFFFFFu;
}

// PNG bytes of a picture made of 0xAARRGGBB pixels.
inline std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// Writes a picture of 0xAARRGGBB pixels as a PNG file.
inline bool writePng(const wchar_t* path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    const auto bytes = encodePng(width, height, pixels);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Writes a bitmap as a PNG file, every pixel opaque.
inline bool writePng(const wchar_t* path, const Bitmap& bitmap) {
    std::vector<std::uint32_t> pixels(bitmap.pixels(), bitmap.pixels() + bitmap.width() * bitmap.height());
    for (auto& p : pixels) p |= 0xFF000000u;
    return writePng(path, bitmap.width(), bitmap.height(), pixels);
}

} // namespace penta::test
