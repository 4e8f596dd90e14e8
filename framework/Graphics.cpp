#include "framework/Graphics.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/Module.h"

namespace penta {

Bitmap::~Bitmap() { release(); }

void Bitmap::release() {
    canvas_.reset();
    if (dc_) {
        SelectObject(dc_, savedBitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
    }
    if (dib_) DeleteObject(dib_);
    dib_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

void Bitmap::setSize(int width, int height) {
    if (width == width_ && height == height_ && bits_) {
        fill(clWhite);
        return;
    }
    release();
    hasAlpha_ = false;
    if (width <= 0 || height <= 0) {
        changed();
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib_) {
        changed();
        return;
    }
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    GdiFlush();
    std::fill_n(bits_, static_cast<std::size_t>(width_) * height_, 0x00FFFFFFu);
    changed();
}

HDC Bitmap::dc() const {
    if (!dc_ && dib_) {
        dc_ = CreateCompatibleDC(nullptr);
        savedBitmap_ = SelectObject(dc_, dib_);
    }
    return dc_;
}

Canvas& Bitmap::canvas() {
    if (!canvas_) canvas_ = std::make_unique<Canvas>(dc());
    return *canvas_;
}

TColor Bitmap::pixelColor(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    GdiFlush();
    std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
    return rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Bitmap::fill(TColor color) {
    if (!bits_) return;
    GdiFlush();
    COLORREF c = colorToRGB(color);
    std::uint32_t p = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    std::fill_n(bits_, static_cast<std::size_t>(width_) * height_, p);
    hasAlpha_ = false;
}

void Bitmap::assign(const Bitmap& other) {
    if (&other == this) return;
    setSize(other.width_, other.height_);
    if (bits_ && other.bits_) {
        GdiFlush();
        std::memcpy(bits_, other.bits_, static_cast<std::size_t>(width_) * height_ * 4);
    }
    hasAlpha_ = other.hasAlpha_;
    transparent_ = other.transparent_;
    transparentColor_ = other.transparentColor_;
    changed();
}

void Bitmap::assign(const PixelImage& image) {
    setSize(image.width, image.height);
    if (!bits_) return;
    GdiFlush();
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    if (image.pixels.size() < count) return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = image.pixels[i];
        if (image.hasAlpha) {
            std::uint32_t a = p >> 24;
            std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            p = (a << 24) | (r << 16) | (g << 8) | b;
        } else {
            p &= 0x00FFFFFF;
        }
        bits_[i] = p;
    }
    hasAlpha_ = image.hasAlpha;
    changed();
}

bool Bitmap::assign(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    setSize(info.bmWidth, info.bmHeight);
    if (!bits_) return false;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width_;
    header.bmiHeader.biHeight = -height_;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, height_, bits_, &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) bits_[i] &= 0x00FFFFFF;
    changed();
    return rows == height_;
}

void Bitmap::draw(Canvas& canvas, const RECT& rect) const {
    if (!bits_) return;
    HDC target = canvas.handle();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w == 0 || h == 0) return;
    if (hasAlpha_) {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(target, rect.left, rect.top, w, h, dc(), 0, 0, width_, height_, blend);
    } else if (transparent_) {
        GdiTransparentBlt(target, rect.left, rect.top, w, h, dc(), 0, 0, width_, height_,
                          colorToRGB(transparentColor_));
    } else if (w == width_ && h == height_) {
        BitBlt(target, rect.left, rect.top, w, h, dc(), 0, 0, SRCCOPY);
    } else {
        int oldMode = SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, rect.left, rect.top, w, h, dc(), 0, 0, width_, height_, SRCCOPY);
        SetStretchBltMode(target, oldMode);
    }
}

void Picture::take(std::unique_ptr<Bitmap> bitmap) {
    bitmap_ = std::move(bitmap);
    changed();
}

void Picture::assign(const Picture* other) {
    if (other == this) return;
    if (!other || !other->hasGraphic()) {
        clear();
        return;
    }
    assign(*other->bitmap_);
}

void Picture::assign(const Bitmap& bitmap) {
    auto copy = std::make_unique<Bitmap>();
    copy->assign(bitmap);
    take(std::move(copy));
}

void Picture::clear() { take(nullptr); }

bool Picture::loadFromMemory(std::span<const std::uint8_t> data) {
    std::optional<PixelImage> image;
    switch (detectImageFormat(data)) {
    case ImageFormat::Png: image = decodePng(data); break;
    case ImageFormat::Jpeg: image = decodeJpeg(data); break;
    case ImageFormat::Bmp: {
        // The system reads the bitmap in place once its tables and rows are known to
        // lie inside the data.
        const std::optional<BmpLayout> layout = readBmpLayout(data);
        if (!layout) return false;
        const auto* info = reinterpret_cast<const BITMAPINFO*>(data.data() + layout->infoOffset);
        HDC screen = GetDC(nullptr);
        HBITMAP handle = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, data.data() + layout->pixelOffset, info,
                                        DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        if (!handle) return false;
        auto bitmap = std::make_unique<Bitmap>();
        bool ok = bitmap->assign(handle);
        DeleteObject(handle);
        if (!ok) return false;
        take(std::move(bitmap));
        return true;
    }
    case ImageFormat::Unknown: return false;
    }
    if (!image) return false;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->assign(*image);
    if (bitmap->empty()) return false;
    take(std::move(bitmap));
    return true;
}

bool Picture::loadFromFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    std::vector<std::uint8_t> bytes;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    return ok && loadFromMemory(bytes);
}

bool Picture::loadFromResource(const wchar_t* name) {
    auto raw = moduleResource(name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!raw.empty() && loadFromMemory(raw)) return true;
    HBITMAP handle = static_cast<HBITMAP>(
        LoadImageW(moduleInstance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!handle) return false;
    auto bitmap = std::make_unique<Bitmap>();
    bool ok = bitmap->assign(handle);
    DeleteObject(handle);
    if (!ok) return false;
    take(std::move(bitmap));
    return true;
}

bool loadJpegResource(Bitmap& target, const wchar_t* name) {
    Picture picture;
    const auto bytes = moduleResource(name, L"JPEG");
    if (bytes.empty() || !picture.loadFromMemory(bytes) || !picture.graphic()) return false;
    target.assign(*picture.graphic());
    return true;
}

}  // namespace penta
