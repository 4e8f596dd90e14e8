/*
 * Draws the face pictures the plug-in shows, writes them as PNG or BMP files, and finds and
 * captures the table window. drawFace renders a shaded round face in RGBA. ensureFacePictures
 * writes it at each size into the Face folders, and createUserIcons premultiplies it into a
 * 16-pixel image list. findTableWindow looks among the calling thread's windows for a visible one
 * of the plug-in's form class. captureWindowPng raises and repaints that window before it grabs
 * its screen rectangle.
 */
#include "tools/host/HostPictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/GbkText.h"
#include "framework/ScreenCapture.h"

namespace penta::hall {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};
// One colour per face number; the array's size is kFaceCount, so every face index has a colour.
constexpr Rgb kFaceColours[kFaceCount] = {
    {0x3b, 0x7d, 0xd8}, {0xd8, 0x5a, 0x3b}, {0x4c, 0xa8, 0x5a}, {0x9b, 0x59, 0xb6}};

// A round face of one colour with two eyes and a smile on a transparent ground, RGBA.
std::vector<std::uint8_t> drawFace(int size, Rgb colour) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    // c is the middle of the pixel grid, 20.5 for size 42; the radius there is 19.32.
    double c = (size - 1) / 2.0, radius = size * 0.46;
    auto put = [&](int x, int y, Rgb k, double alpha) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
        p[0] = k.r;
        p[1] = k.g;
        p[2] = k.b;
        p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            // Pixels more than one pixel past the radius stay all zero, so they are transparent.
            // The rest get alpha radius + 1 - d, clamped, so the rim fades over about a pixel: at
            // d = radius + 0.5 the alpha is 0.5.
            if (d > radius + 1) continue;
            // Inside the disc (dx + dy) / (2 radius) stays within about ±0.71, so shade runs from
            // about 0.75 to 1.25. The min below caps channels that brightening pushes past 255.
            double shade = 1.0 - 0.35 * (dx + dy) / (2 * radius); // light from the top left
            Rgb k{static_cast<std::uint8_t>(std::min(255.0, colour.r * shade)),
                  static_cast<std::uint8_t>(std::min(255.0, colour.g * shade)),
                  static_cast<std::uint8_t>(std::min(255.0, colour.b * shade))};
            double eye = size * 0.08;
            // The eyes are discs of radius 0.08 size, centred 0.16 size left and right and 0.1
            // size above the middle; at size 42 that is ±6.72, -4.2, radius 3.36.
            bool inEye = std::hypot(dx + size * 0.16, dy + size * 0.1) < eye ||
                         std::hypot(dx - size * 0.16, dy + size * 0.1) < eye;
            double smile = std::hypot(dx, dy + size * 0.02);
            // This is a ring band of radius 0.24 size and width 0.08 size around a point just
            // above the middle. Keeping only rows below dy = 0.08 size leaves a lower arc.
            bool inSmile = dy > size * 0.08 && std::abs(smile - size * 0.24) < size * 0.04;
            if (inEye || inSmile) k = {0xff, 0xff, 0xff};
            put(x, y, k, radius + 1 - d);
        }
    return px;
}

// Pixels of `format` (PNG_FORMAT_RGBA or PNG_FORMAT_BGRA), top row first, as a PNG file.
bool writePng(const std::wstring& path, int width, int height, png_uint_32 format, const std::uint8_t* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    // The file is closed even after a failed write, and success needs both the write and the
    // close.
    const bool written = png_image_write_to_stdio(&image, file, 0, pixels, 0, nullptr) != 0;
    return std::fclose(file) == 0 && written;
}

// RGBA pixels, top row first, laid over `ground` as a 24-bit BMP file.
bool writeBmp(const std::wstring& path, int size, const std::vector<std::uint8_t>& rgba, Rgb ground) {
    // BMP rows are padded to a multiple of four bytes: size 42 gives 126 bytes, rounded up to 128.
    const int stride = (size * 3 + 3) & ~3;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = size;
    info.biHeight = size; // bottom row first
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride) * size;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;
    std::vector<std::uint8_t> rows(info.biSizeImage, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Source row y lands in stored row size - 1 - y, because a positive height stores rows
            // bottom first.
            std::uint8_t* q = &rows[static_cast<std::size_t>(size - 1 - y) * stride + x * 3];
            auto over = [&](std::uint8_t top, std::uint8_t under) {
                // This blends with integer arithmetic: a channel of 255 at alpha 128 over 214
                // gives (32640 + 27178) / 255 = 234.
                return static_cast<std::uint8_t>((top * p[3] + under * (255 - p[3])) / 255);
            };
            // The file stores each pixel as blue, green, red, so the channels are swapped from
            // RGBA.
            q[0] = over(p[2], ground.b);
            q[1] = over(p[1], ground.g);
            q[2] = over(p[0], ground.r);
        }
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                         std::fwrite(&info, sizeof info, 1, file) == 1 &&
                         std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
    return std::fclose(file) == 0 && written;
}

// Returning FALSE stops the enumeration at the first visible window of the form class, storing it
// through found; hidden ones are passed over.
BOOL CALLBACK findTable(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) != L"TFormPluginClient" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

struct ChildSearch {
    const wchar_t* className;
    HWND found = nullptr;
};

// The first child whose class matches wins, visible or not; EnumChildWindows also visits
// descendants of children.
BOOL CALLBACK findChild(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<ChildSearch*>(search);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) != s.className) return TRUE;
    s.found = window;
    return FALSE;
}

} // namespace

HWND findChildOfClass(HWND parent, const wchar_t* className) {
    ChildSearch search{className};
    // A null parent enumerates nothing, so the result is nullptr.
    if (parent) EnumChildWindows(parent, findChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findTableWindow() {
    HWND found = nullptr;
    // Only windows created by the calling thread are searched.
    EnumThreadWindows(GetCurrentThreadId(), findTable, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool captureWindowPng(HWND window, const std::string& path) {
    RECT r;
    if (!window || !GetWindowRect(window, &r)) return false;
    // The window is raised without activation and repainted at once, because the capture reads the
    // screen: anything covering the rectangle would appear in the picture.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const auto image = penta::CaptureScreen(r);
    return image && writePng(penta::WideFromGbk(path), image->width, image->height, PNG_FORMAT_BGRA,
                             reinterpret_cast<const std::uint8_t*>(image->pixels.data()));
}

bool ensureFacePictures(const std::string& hostDirectory) {
    struct Folder {
        const wchar_t* name;
        int size;
    };
    bool ok = true;
    // hostDirectory must end in a separator, as "Face" is appended directly.
    const std::wstring faces = penta::WideFromGbk(hostDirectory) + L"Face";
    CreateDirectoryW(faces.c_str(), nullptr);
    // Files that already exist are kept, and a failed write clears ok but the remaining faces are
    // still written.
    for (Folder f : {Folder{L"Big", 42}, Folder{L"Small", 32}}) {
        std::wstring dir = faces + L"\\" + f.name + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int i = 0; i < kFaceCount; ++i) {
            std::wstring path = dir + std::to_wstring(i) + L".png";
            if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
            // The write comes before && ok so it still runs after an earlier failure.
            ok = writePng(path, f.size, f.size, PNG_FORMAT_RGBA, drawFace(f.size, kFaceColours[i]).data()) && ok;
        }
    }
    // The earlier edition's single folder: BMP faces for the seats (on the seat frame's
    // grey, as BMP has no transparency) and PNG portraits for the information area.
    constexpr int kSeatFaceSize = 42;
    constexpr Rgb kSeatFrameGrey{0xD6, 0xDC, 0xDC};
    for (int i = 0; i < kFaceCount; ++i) {
        const std::vector<std::uint8_t> face = drawFace(kSeatFaceSize, kFaceColours[i]);
        const std::wstring stem = faces + L"\\" + std::to_wstring(i);
        if (GetFileAttributesW((stem + L".bmp").c_str()) == INVALID_FILE_ATTRIBUTES)
            ok = writeBmp(stem + L".bmp", kSeatFaceSize, face, kSeatFrameGrey) && ok;
        if (GetFileAttributesW((stem + L".png").c_str()) == INVALID_FILE_ATTRIBUTES)
            ok = writePng(stem + L".png", kSeatFaceSize, kSeatFaceSize, PNG_FORMAT_RGBA, face.data()) && ok;
    }
    return ok;
}

HIMAGELIST createUserIcons() {
    constexpr int kSize = 16;
    HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR32, kFaceCount, 0);
    if (!list) return nullptr;
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < kFaceCount; ++i) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kSize;
        // A negative height makes the DIB top-down, matching drawFace's row order, so no flip is
        // needed.
        bi.bmiHeader.biHeight = -kSize;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A face whose bitmap cannot be made is skipped, which moves every later face to a lower
        // index in the list.
        if (!bitmap) continue;
        std::vector<std::uint8_t> face = drawFace(kSize, kFaceColours[i]);
        auto* out = static_cast<std::uint8_t*>(bits);
        // Each colour channel is scaled by alpha: red 200 at alpha 128 becomes 100.
        for (int p = 0; p < kSize * kSize; ++p) { // premultiplied BGRA
            std::uint8_t a = face[p * 4 + 3];
            out[p * 4 + 0] = static_cast<std::uint8_t>(face[p * 4 + 2] * a / 255);
            out[p * 4 + 1] = static_cast<std::uint8_t>(face[p * 4 + 1] * a / 255);
            out[p * 4 + 2] = static_cast<std::uint8_t>(face[p * 4 + 0] * a / 255);
            out[p * 4 + 3] = a;
        }
        // The image list copies the bitmap, so the bitmap is deleted right after; no mask is given
        // because the alpha channel carries the transparency.
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

} // namespace penta::hall
