/*
 * Keeps bitmap pixels in a reference-counted `Store`: a top-down 32-bit DIB section whose bits are
 * reachable directly, with a memory DC made on first use. Bitmaps share a `Store` copy-on-write.
 * `writable()` copies a shared store and marks the store it hands out as `handedOut`, and both
 * caches refuse such stores. `DecodedPictures` maps resource keys to weak stores, so a resource
 * decoded once is shared while any holder lives. `DerivedPictures` does the same for pictures made
 * from a source store by a named recipe. `Picture` owns an optional `Bitmap` and loads PNG, JPEG
 * or BMP data from memory, a file or a resource.
 */
#include "framework/Graphics.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/Module.h"

namespace penta {

Bitmap::Store::Store(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes rows run top-down, so row y starts at bits + y * width, matching the
    // indexing used throughout.
    info.bmiHeader.biHeight = -h; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* section = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &section, nullptr, 0);
    // On failure, `bits` is not set; callers test it to learn of the failure.
    if (!dib) return;
    bits = static_cast<std::uint32_t*>(section);
    width = w;
    height = h;
}

Bitmap::Store::~Store() {
    if (dc) {
        // The DC's original bitmap is selected back before the DC is deleted, so the DIB is no
        // longer selected into a DC when it is deleted.
        SelectObject(dc, savedBitmap);
        DeleteDC(dc);
    }
    if (dib) DeleteObject(dib);
}

HDC Bitmap::Store::context() {
    // The DC is made once, on demand, and kept for the store's lifetime.
    if (!dc && dib) {
        dc = CreateCompatibleDC(nullptr);
        savedBitmap = SelectObject(dc, dib);
    }
    return dc;
}

Bitmap::~Bitmap() { release(); }

void Bitmap::release() {
    canvas_.reset();
    store_.reset();
}

void Bitmap::share(const std::shared_ptr<Store>& store) {
    canvas_.reset();
    store_ = store;
}

std::uint32_t* Bitmap::writable() {
    if (!store_) return nullptr;
    // Copy on write. When two bitmaps share a store, a write through one copies the pixels and
    // `hasAlpha` into a new store, and the other bitmap is unaffected. `GdiFlush` first makes
    // pending GDI drawing land in the source bits.
    if (store_.use_count() > 1) {
        auto own = std::make_shared<Store>(store_->width, store_->height);
        if (!own->bits) return nullptr;
        GdiFlush();
        std::memcpy(own->bits, store_->bits, static_cast<std::size_t>(own->width) * own->height * 4);
        own->hasAlpha = store_->hasAlpha;
        share(own);
    }
    // From here on, the caller may change the pixels in place, so the caches treat this store as
    // no longer matching what was decoded or derived.
    store_->handedOut = true;
    return store_->bits;
}

void Bitmap::setSize(int width, int height) {
    // The same size keeps the store and only whitens it.
    if (store_ && width == store_->width && height == store_->height) {
        fill(clWhite);
        return;
    }
    release();
    if (width <= 0 || height <= 0) {
        changed();
        return;
    }
    auto store = std::make_shared<Store>(width, height);
    if (!store->bits) {
        changed();
        return;
    }
    store_ = std::move(store);
    GdiFlush();
    // New pixels are white with a zero top byte, the alpha-free layout.
    std::fill_n(store_->bits, static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
    changed();
}

HDC Bitmap::dc() {
    // `dc()` goes through `writable()`, so GDI drawing also unshares the store and marks it handed
    // out; `sourceDc` skips that for reading only.
    if (!writable()) return nullptr;
    return store_->context();
}

HDC Bitmap::sourceDc() const { return store_ ? store_->context() : nullptr; }

Canvas& Bitmap::canvas() {
    HDC context = dc();
    // The canvas wraps the DC once; `share` and `release` reset it whenever the store changes.
    if (!canvas_) canvas_ = std::make_unique<Canvas>(context);
    return *canvas_;
}

TColor Bitmap::pixelColor(int x, int y) const {
    if (!store_ || x < 0 || y < 0 || x >= width() || y >= height()) return clNone;
    GdiFlush();
    std::uint32_t p = store_->bits[static_cast<std::size_t>(y) * width() + x];
    // Pixels are stored as 0xAARRGGBB with blue in the low byte; the top byte is ignored here.
    return rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Bitmap::fill(TColor color) {
    // Shared pixels are about to be overwritten: new ones instead of a copy.
    if (store_ && store_.use_count() > 1) share(std::make_shared<Store>(store_->width, store_->height));
    std::uint32_t* bits = writable();
    if (!bits) return;
    GdiFlush();
    COLORREF c = colorToRGB(color);
    // A `COLORREF` holds 0x00BBGGRR, which is repacked into DIB order. For example, pure red
    // becomes 0x00FF0000.
    std::uint32_t p = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    std::fill_n(bits, static_cast<std::size_t>(width()) * height(), p);
    store_->hasAlpha = false;
}

RECT Bitmap::blend(const Bitmap& picture, int x, int y, int opacity) {
    if (empty() || picture.empty()) return {};
    // Clips the picture to this bitmap. For example, a 50x50 picture at (80, -10) on a 100x100
    // target gives left 80, top 0, right min(130, 100) = 100, bottom min(40, 100) = 40. The
    // clipped rectangle is returned, or an empty one when nothing overlaps.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + picture.width(), width());
    const int bottom = std::min(y + picture.height(), height());
    if (left >= right || top >= bottom) return {};
    const bool alpha = picture.hasAlpha();
    const COLORREF key = colorToRGB(picture.transparentColor());
    const std::uint32_t keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    const std::uint32_t* source = picture.pixels();
    const auto strength = static_cast<std::uint32_t>(opacity);
    GdiFlush();
    // Fast path for an alpha-free picture at full opacity: plain copies, with only the colour key
    // skipped.
    if (!alpha && strength >= 255) {
        // Drawn as it is: each pixel copied, but for the transparent colour's.
        const bool keyed = picture.transparent();
        for (int line = top; line < bottom; ++line) {
            std::uint32_t* target = row(line);
            const std::uint32_t* from = source + static_cast<std::size_t>(line - y) * picture.width();
            for (int column = left; column < right; ++column) {
                // The top byte is masked, so the target keeps the alpha-free layout.
                const std::uint32_t p = from[column - x] & 0xFFFFFF;
                if (!keyed || p != keyPixel) target[column] = p;
            }
        }
        return {left, top, right, bottom};
    }
    for (int line = top; line < bottom; ++line) {
        std::uint32_t* target = row(line);
        const std::uint32_t* from = source + static_cast<std::size_t>(line - y) * picture.width();
        for (int column = left; column < right; ++column) {
            const std::uint32_t p = from[column - x];
            if (!alpha && picture.transparent() && (p & 0xFFFFFF) == keyPixel) continue;
            // Premultiplied where the picture has alpha; opaque otherwise.
            const std::uint32_t a = alpha ? p >> 24 : 255;
            // Each channel becomes (s * strength * 255 + d * keep) / 65025. For an opaque source
            // with s = 200 and d = 0 at strength 255, the result is 200. At strength 128, it is
            // about s * 128/255 + d * 127/255.
            const std::uint32_t keep = 255 * 255 - a * strength;
            std::uint32_t& q = target[column];
            std::uint32_t blended = 0;
            // The loop covers blue, green and red at shifts 0, 8 and 16; the blended pixel's top
            // byte stays 0.
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t s = (p >> shift) & 0xFF, d = (q >> shift) & 0xFF;
                blended |= ((s * strength * 255 + d * keep) / (255 * 255)) << shift;
            }
            q = blended;
        }
    }
    return {left, top, right, bottom};
}

void Bitmap::assign(const Bitmap& other) {
    if (&other == this) return;
    // A store nobody writes in place is shared. A handed-out one is copied instead, since its
    // holder may still change it.
    if (other.store_ && !other.store_->handedOut) {
        share(other.store_);
    } else {
        setSize(other.width(), other.height());
        if (store_ && other.store_) {
            GdiFlush();
            // `setSize` leaves no store for a zero size or a failed allocation, hence the check.
            std::memcpy(store_->bits, other.store_->bits, static_cast<std::size_t>(width()) * height() * 4);
            store_->hasAlpha = other.store_->hasAlpha;
        }
    }
    transparent_ = other.transparent_;
    transparentColor_ = other.transparentColor_;
    changed();
}

void Bitmap::assign(const PixelImage& image) {
    setSize(image.width, image.height);
    if (!store_) return;
    GdiFlush();
    const std::size_t count = static_cast<std::size_t>(width()) * height();
    // Pixel data shorter than width × height leaves the bitmap at its new size, all white.
    if (image.pixels.size() < count) return;
    std::uint32_t* bits = store_->bits;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = image.pixels[i];
        if (image.hasAlpha) {
            std::uint32_t a = p >> 24;
            // Premultiplies by alpha. For example, 0x80FF0000 (a = 128, r = 255) becomes r = 255 *
            // 128 / 255 = 128, giving 0x80800000.
            std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            p = (a << 24) | (r << 16) | (g << 8) | b;
        } else {
            p &= 0x00FFFFFF;
        }
        bits[i] = p;
    }
    // `hasAlpha` chooses the alpha-blended path in `draw` and `blend`.
    store_->hasAlpha = image.hasAlpha;
    changed();
}

bool Bitmap::assign(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    setSize(info.bmWidth, info.bmHeight);
    if (!store_) return false;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width();
    header.bmiHeader.biHeight = -height();
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // `GetDIBits` writes the bitmap into the store's bits as 32-bit top-down rows and returns the
    // number of rows copied.
    int rows = GetDIBits(screen, bitmap, 0, height(), store_->bits, &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The top byte is cleared to match the alpha-free layout.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width()) * height(); i < n; ++i) store_->bits[i] &= 0x00FFFFFF;
    changed();
    return rows == height();
}

void Bitmap::draw(Canvas& canvas, const RECT& rect) const {
    if (!store_) return;
    const int width_ = width(), height_ = height();
    const bool hasAlpha_ = store_->hasAlpha;
    HDC target = canvas.handle();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w == 0 || h == 0) return;
    // Premultiplied alpha goes to `GdiAlphaBlend`, a transparent colour to `GdiTransparentBlt`, an
    // unscaled picture to `BitBlt`, and anything else to `StretchBlt` in `COLORONCOLOR` mode, with
    // the old mode restored afterwards.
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

std::wstring DecodedPictures::key(const wchar_t* kind, const wchar_t* name) {
    std::wstring key = kind;
    key += L':';
    // Integer identifiers become "#" plus the number, so kind "resource" with id 101 gives
    // "resource:#101". Names are upper-cased, so "logo" and "LOGO" share one entry.
    if (IS_INTRESOURCE(name)) return key + L'#' + std::to_wstring(reinterpret_cast<std::uintptr_t>(name));
    // Resource names are found without regard to case.
    for (const wchar_t* c = name; *c; ++c) key += static_cast<wchar_t>(std::towupper(*c));
    return key;
}

std::map<std::wstring, std::weak_ptr<Bitmap::Store>>& DecodedPictures::entries() {
    // Created on first use and guarded by `lock()`.
    static std::map<std::wstring, std::weak_ptr<Bitmap::Store>> decoded;
    return decoded;
}

std::mutex& DecodedPictures::lock() {
    static std::mutex guard;
    return guard;
}

bool DecodedPictures::find(const std::wstring& key, Bitmap& target) {
    std::shared_ptr<Bitmap::Store> store;
    {
        std::lock_guard<std::mutex> guard(lock());
        auto it = entries().find(key);
        if (it == entries().end()) return false;
        // Entries hold weak references and keep no pixels alive. An expired or handed-out entry is
        // erased on lookup.
        store = it->second.lock();
        // Pixels written in place by their only holder are no longer the resource's.
        if (store && store->handedOut) store.reset();
        if (!store) entries().erase(it);
    }
    if (!store) return false;
    target.share(store);
    // The cache holds only pixels, so transparency is reset to defaults.
    target.transparent_ = false;
    target.transparentColor_ = clFuchsia;
    return true;
}

void DecodedPictures::keep(const std::wstring& key, const Bitmap& decoded) {
    if (!decoded.store_ || decoded.store_->handedOut) return;
    std::lock_guard<std::mutex> guard(lock());
    // A weak reference is stored, replacing any earlier entry for the key.
    entries()[key] = decoded.store_;
}

std::map<DerivedPictures::Key, DerivedPictures::Entry>& DerivedPictures::entries() {
    static std::map<Key, Entry> made;
    return made;
}

std::mutex& DerivedPictures::lock() {
    static std::mutex guard;
    return guard;
}

bool DerivedPictures::find(const Bitmap& source, const std::wstring& recipe, Bitmap& target) {
    if (!source.store_ || source.store_->handedOut) return false;
    std::shared_ptr<Bitmap::Store> made;
    {
        std::lock_guard<std::mutex> guard(lock());
        // The key is the source store's address plus the recipe.
        auto it = entries().find(Key(source.store_.get(), recipe));
        if (it == entries().end()) return false;
        made = it->second.made.lock();
        // The same address may hold other pixels once the first ones are gone.
        if (!made || made->handedOut || it->second.source.lock() != source.store_) {
            entries().erase(it);
            return false;
        }
    }
    target.share(made);
    // Unlike `DecodedPictures::find`, this notifies the target's listeners itself.
    target.changed();
    return true;
}

void DerivedPictures::keep(const Bitmap& source, const std::wstring& recipe, const Bitmap& made) {
    if (!source.store_ || source.store_->handedOut || !made.store_ || made.store_->handedOut) return;
    std::lock_guard<std::mutex> guard(lock());
    // Expired entries are pruned on each `keep`, so dead stores don't accumulate in the map.
    std::erase_if(entries(), [](const auto& entry) { return entry.second.made.expired(); });
    entries()[Key(source.store_.get(), recipe)] = Entry{source.store_, made.store_};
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
    // Copies through `Bitmap::assign`, which shares the store when it is not handed out.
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
    // The format is chosen from the data's content, not from a file name.
    switch (detectImageFormat(data)) {
    case ImageFormat::Png: image = decodePng(data); break;
    case ImageFormat::Jpeg: image = decodeJpeg(data); break;
    case ImageFormat::Bmp: {
        // The system reads the rows in place once they are known to lie inside the
        // data, and a plain 40-byte header with the masks and colour table beside them.
        const std::optional<BmpLayout> layout = readBmpLayout(data);
        if (!layout) return false;
        const std::vector<std::uint8_t> plainInfo = plainBmpInfo(data, *layout);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(plainInfo.data());
        HDC screen = GetDC(nullptr);
        HBITMAP handle =
            CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, data.data() + layout->pixelOffset, info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        if (!handle) return false;
        auto bitmap = std::make_unique<Bitmap>();
        // The system bitmap is copied into a DIB-section bitmap, then deleted.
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
    // The bitmap is empty after `assign` when the size is zero or the store could not be made.
    if (bitmap->empty()) return false;
    take(std::move(bitmap));
    return true;
}

bool Picture::loadFromFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    std::vector<std::uint8_t> bytes;
    // Files that are empty, or 64 MiB (67108864 bytes) or larger, are rejected.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        // A short read fails the load.
        ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    return ok && loadFromMemory(bytes);
}

bool Picture::loadFromResource(const wchar_t* name) {
    const std::wstring key = DecodedPictures::key(L"resource", name);
    // A cache hit gives the picture a new `Bitmap` sharing the cached pixels.
    if (auto cached = std::make_unique<Bitmap>(); DecodedPictures::find(key, *cached)) {
        take(std::move(cached));
        return true;
    }
    if (!decodeResource(name)) return false;
    // After decoding, `bitmap_` is offered to the cache, which refuses a handed-out store.
    DecodedPictures::keep(key, *bitmap_);
    return true;
}

bool Picture::decodeResource(const wchar_t* name) {
    auto raw = moduleResource(name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    // Raw data is tried first; if it is missing or fails to decode, the name is loaded as a bitmap
    // resource.
    if (!raw.empty() && loadFromMemory(raw)) return true;
    HBITMAP handle = static_cast<HBITMAP>(LoadImageW(moduleInstance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!handle) return false;
    auto bitmap = std::make_unique<Bitmap>();
    bool ok = bitmap->assign(handle);
    DeleteObject(handle);
    if (!ok) return false;
    take(std::move(bitmap));
    return true;
}

bool loadJpegResource(Bitmap& target, const wchar_t* name) {
    const std::wstring key = DecodedPictures::key(L"JPEG", name);
    if (DecodedPictures::find(key, target)) {
        // `find` does not fire the target's change notification, so it is fired here; on a miss,
        // `assign` fires it.
        target.notifyChanged();
        return true;
    }
    Picture picture;
    const auto bytes = moduleResource(name, L"JPEG");
    if (bytes.empty() || !picture.loadFromMemory(bytes) || !picture.graphic()) return false;
    DecodedPictures::keep(key, *picture.graphic());
    // The store is cached before `assign`, so the target and later lookups share the same decoded
    // pixels.
    target.assign(*picture.graphic());
    return true;
}

} // namespace penta
