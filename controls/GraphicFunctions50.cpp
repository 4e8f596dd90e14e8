/*
 * Turns pictures into window regions, masks, recoloured bitmaps and icons for the skinned
 * controls. Region building scans a 32-bit bitmap for opaque runs and hands each run to
 * RegionBuilder, which batches them into region data and merges the batches. The mask, colour and
 * icon helpers share mapPixels, which rewrites each 0x00RRGGBB pixel in place and then tells the
 * bitmap it changed. BitmapToIcon chains them: it scales the picture twice, masks one copy and
 * blackens the other, then packs the mask into monochrome bits.
 */
#include "controls/GraphicFunctions50.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

using namespace penta;

namespace {

// Region data in batches: runs are collected into one RGNDATA buffer and turned into
// a region every kBatch rectangles. Batches are combined by union pairwise, like a
// binary counter, so that no union touches a region much larger than the other.
class RegionBuilder {
public:
    // A batch of 2000 rectangles keeps each RGNDATA buffer near 32 KB, because every RECT takes 16
    // bytes.
    static constexpr std::size_t kBatch = 2000;

    // Only regions still on the stack are deleted here; finish() clears the stack, so the region
    // it returns survives.
    ~RegionBuilder() {
        for (auto& [region, level] : stack_) DeleteObject(region);
    }

    // Each run becomes a rectangle one pixel tall, from left up to but not including right on row
    // y. bounds_ grows to cover it for the batch header.
    void add(const PixelRun& run) {
        rects_.push_back({run.left, run.y, run.right, run.y + 1});
        bounds_.left = std::min<LONG>(bounds_.left, run.left);
        bounds_.top = std::min<LONG>(bounds_.top, run.y);
        bounds_.right = std::max<LONG>(bounds_.right, run.right);
        bounds_.bottom = std::max<LONG>(bounds_.bottom, run.y + 1);
        if (rects_.size() >= kBatch) flush();
    }

    // The union of everything added; the caller owns it.
    HRGN finish() {
        // Pending runs are flushed. If nothing was ever added, a flush with no rectangles still
        // yields an empty region, so the result is empty rather than null. Afterwards the
        // remaining regions are merged whatever their levels.
        if (!rects_.empty() || stack_.empty()) flush();
        while (stack_.size() > 1) combineTop();
        HRGN result = stack_.empty() ? nullptr : stack_.back().first;
        stack_.clear();
        return result;
    }

private:
    // The header and the rectangles share one byte buffer, because RGNDATA ends in a
    // variable-length Buffer.
    void flush() {
        const std::size_t count = rects_.size();
        std::vector<std::uint8_t> buffer(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
        auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = static_cast<DWORD>(count);
        data->rdh.nRgnSize = 0;
        data->rdh.rcBound = count ? bounds_ : RECT{0, 0, 0, 0};
        if (count) std::copy(rects_.begin(), rects_.end(), reinterpret_cast<RECT*>(data->Buffer));
        HRGN batch = ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
        // If ExtCreateRegion fails, an empty rectangle region stands in, so the batch still counts
        // as a level on the stack.
        if (!batch) batch = CreateRectRgn(0, 0, 0, 0);
        rects_.clear();
        // The bounds are reset so that the first add of the next batch sets every edge from its
        // own run.
        bounds_ = {LONG_MAX, LONG_MAX, 0, 0};
        if (!batch) return;
        // Trace: the third batch lands at level 0 on top of a level 1 and stays. The fourth batch
        // merges with the third into level 1, and that merges with the older level 1 into level 2.
        stack_.emplace_back(batch, 0);
        while (stack_.size() > 1 && stack_[stack_.size() - 2].second == stack_.back().second) combineTop();
    }

    // The top region is ORed into the one below it and then deleted. The survivor's level becomes
    // one more than the higher of the two.
    void combineTop() {
        auto [top, level] = stack_.back();
        stack_.pop_back();
        CombineRgn(stack_.back().first, stack_.back().first, top, RGN_OR);
        DeleteObject(top);
        stack_.back().second = std::max(stack_.back().second, level) + 1;
    }

    std::vector<RECT> rects_;
    RECT bounds_{LONG_MAX, LONG_MAX, 0, 0};
    std::vector<std::pair<HRGN, int>> stack_;
};

} // namespace

HRGN BitmapToRegion(const Graphic* graphic, TColor transparentColor, int tolerance) {
    if (!graphic || graphic->empty() || graphic->width() <= 0 || graphic->height() <= 0) return nullptr;
    // Any graphic that is not our 32-bit bitmap is drawn into one first.
    const Bitmap* bitmap = dynamic_cast<const Bitmap*>(graphic);
    // A temporary bitmap holds the rendered copy; unique_ptr frees it once the region is built.
    std::unique_ptr<Bitmap> rendered;
    if (!bitmap) {
        rendered = std::make_unique<Bitmap>(graphic->width(), graphic->height());
        rendered->canvas().draw(0, 0, *graphic);
        bitmap = rendered.get();
    }
    return BitmapRowsToRegion(*bitmap, bitmap->height(), transparentColor, tolerance);
}

HRGN BitmapRowsToRegion(const Bitmap& bitmap, int rows, TColor transparentColor, int tolerance) {
    if (bitmap.empty()) return nullptr;
    // Pending GDI drawing is flushed so that the pixel memory read directly below is up to date.
    GdiFlush();
    RegionBuilder builder;
    // The stride is width times 4 because pixels are 32-bit with no row padding. rows is clamped,
    // so asking for 500 rows of a 300-row bitmap scans 300.
    forEachOpaqueRun(reinterpret_cast<const std::uint8_t*>(bitmap.pixels()), bitmap.width(),
                     std::clamp(rows, 0, bitmap.height()), static_cast<std::ptrdiff_t>(bitmap.width()) * 4,
                     colorToRGB(transparentColor), tolerance, [&](const PixelRun& run) { builder.add(run); });
    return builder.finish();
}

static bool mapPixels(Bitmap* bitmap, auto&& map) {
    if (!bitmap || bitmap->empty()) return false;
    GdiFlush();
    std::uint32_t* p = bitmap->pixels();
    for (std::size_t i = 0, n = static_cast<std::size_t>(bitmap->width()) * bitmap->height(); i < n; ++i)
        p[i] = map(p[i]);
    bitmap->notifyChanged();
    return true;
}

// A COLORREF holds red in its low byte, but pixels hold it in bits 16 to 23. Red 0x000000FF
// therefore becomes the pixel value 0x00FF0000.
static std::uint32_t pixelOf(TColor color) {
    COLORREF c = colorToRGB(color);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool MakeMaskBitmap(Bitmap* bitmap, TColor color) {
    const std::uint32_t key = pixelOf(color);
    return mapPixels(
        bitmap, [&](std::uint32_t p) { return (p & 0xFF000000u) | ((p & 0x00FFFFFFu) == key ? 0x00FFFFFFu : 0u); });
}

bool ReplaceColor(Bitmap* bitmap, TColor fromColor, TColor toColor) {
    const std::uint32_t from = pixelOf(fromColor), to = pixelOf(toColor);
    return mapPixels(bitmap, [&](std::uint32_t p) { return (p & 0x00FFFFFFu) == from ? (p & 0xFF000000u) | to : p; });
}

bool BitmapToIcon(const Bitmap* bitmap, HICON& icon, bool large, int hotspotY, int hotspotX, TColor transparentColor) {
    if (!bitmap || bitmap->empty()) return false;
    const int size = large ? 32 : 16;
    Bitmap mask(size, size), colour(size, size);
    if (mask.empty() || colour.empty()) return false;
    mask.canvas().stretchDraw(RECT{0, 0, size, size}, *bitmap);
    colour.canvas().stretchDraw(RECT{0, 0, size, size}, *bitmap);
    GdiFlush();
    // clDefault is read from the bottom-left pixel of the already scaled mask.
    if (transparentColor == clDefault) transparentColor = mask.pixelColor(0, size - 1);
    if (transparentColor == clNone) {
        mask.fill(clBlack); // no transparent colour: every pixel shows
    } else {
        MakeMaskBitmap(&mask, transparentColor);
        // Transparent colour pixels are made black because, where the mask bit is 1, the icon XORs
        // its colour with the screen, and black leaves the screen as it is.
        ReplaceColor(&colour, transparentColor, clBlack);
    }

    // The icon mask is a monochrome bitmap: white (1) where the icon is transparent.
    const int stride = ((size + 15) / 16) * 2; // monochrome rows are word aligned
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (mask.pixelColor(x, y) == clWhite)
                bits[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    HBITMAP monochrome = CreateBitmap(size, size, 1, 1, bits.data());
    if (!monochrome) return false;
    // A colour bitmap without alpha so that the mask decides transparency.
    HDC screen = GetDC(nullptr);
    HBITMAP colourBitmap = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    if (colourBitmap) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, colourBitmap);
        BitBlt(dc, 0, 0, size, size, colour.dc(), 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.xHotspot = hotspotX;
    info.yHotspot = hotspotY;
    info.hbmMask = monochrome;
    info.hbmColor = colourBitmap;
    HICON made = colourBitmap ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not the icon was
    // made.
    DeleteObject(monochrome);
    if (colourBitmap) DeleteObject(colourBitmap);
    if (!made) return false;
    // icon is written only on success, so the caller's handle is untouched on failure.
    icon = made;
    return true;
}
