/*
 * Owns a 24-bit DIB section kept selected into its own memory device context. Allocate and
 * FreeBits pair up to create and release the section, the context and the row table. Resize and
 * SetSize reallocate only when the size changes. Pixels move to and from framework bitmaps through
 * GetDIBits and BitBlt. The effects write channel bytes through mapChannels and then call
 * changed().
 */
#include "controls/PluginBitmap.h"

#include <algorithm>
#include <cstring>

#include "drawing/PixelEffects.h"

using namespace penta;

void TIrisBitmap::FreeBits() {
    if (!Allocated) return;
    // The old bitmap is selected back before the context is deleted, because GDI cannot delete a
    // bitmap that is still selected into a context.
    SelectObject(DC, savedBitmap_);
    DeleteDC(DC);
    DeleteObject(DIB);
    Rows.clear();
    DC = nullptr;
    DIB = nullptr;
    Bits = nullptr;
    savedBitmap_ = nullptr;
    Width = Height = 0;
    Allocated = false;
}

void TIrisBitmap::Allocate(int W, int H) {
    FreeBits();
    if (W <= 0 || H <= 0) return;
    Header = BITMAPINFOHEADER{};
    Header.biSize = sizeof(BITMAPINFOHEADER);
    Header.biWidth = W;
    // A negative height makes the DIB top-down, so Rows[0] is the top row.
    Header.biHeight = -H;
    Header.biPlanes = 1;
    Header.biBitCount = 24;
    Header.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&Header), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(dib);
        return;
    }
    // The fields are set only after both objects exist, so a failure leaves the bitmap empty, as
    // FreeBits left it.
    Width = W;
    Height = H;
    DIB = dib;
    Bits = static_cast<std::uint8_t*>(bits);
    // Rows are padded to a multiple of 4 bytes. 3W + W % 4 always is one: width 5 gives 15 + 1 =
    // 16 bytes.
    RowTail = W % 4;
    RowSize = 3 * W + RowTail;
    ImageSize = RowSize * H;
    Rows.resize(H);
    for (int i = 0; i < H; ++i) Rows[i] = Bits + static_cast<std::size_t>(i) * RowSize;
    DC = dc;
    savedBitmap_ = SelectObject(DC, DIB);
    Allocated = true;
}

bool TIrisBitmap::Resize(int W, int H) {
    W = std::max(W, 0);
    H = std::max(H, 0);
    if (W == Width && H == Height) return false;
    Allocate(W, H);
    return true;
}

void TIrisBitmap::SetSize(int W, int H) {
    if (Resize(W, H)) changed();
}

void TIrisBitmap::Assign(const TIrisBitmap* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    if (source->empty()) {
        FreeBits();
    } else {
        Resize(source->Width, source->Height);
        // The sizes now match, so both bitmaps share one row size and the whole image copies in
        // one block.
        if (Allocated) std::memcpy(Bits, source->Bits, ImageSize);
    }
    changed();
}

void TIrisBitmap::FromBitmap(const Bitmap& bitmap) {
    Allocate(bitmap.width(), bitmap.height());
    if (!Allocated) return;
    HDC screen = GetDC(nullptr);
    // GetDIBits converts the source into this DIB's 24-bit top-down layout, as described by
    // Header.
    GetDIBits(screen, bitmap.handle(), 0, Height, Bits, reinterpret_cast<BITMAPINFO*>(&Header), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
}

void TIrisBitmap::ToBitmap(Bitmap& bitmap) const {
    if (!Allocated) return;
    bitmap.setSize(Width, Height);
    bitmap.setTransparent(false);
    BitBlt(bitmap.dc(), 0, 0, Width, Height, DC, 0, 0, SRCCOPY);
    // Pending GDI work is flushed so that the destination's pixels are ready before the caller
    // reads them.
    GdiFlush();
}

void TIrisBitmap::draw(Canvas& canvas, const RECT& rect) const {
    if (!Allocated) return;
    BitBlt(canvas.handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, DC, 0, 0, SRCCOPY);
}

// Applies `map(byte)` to the selected channel bytes of every pixel.
template <typename Map>
static void mapChannels(TIrisBitmap& image, int channels, Map&& map) {
    GdiFlush();
    const bool blue = channels & kBlue, green = channels & kGreen, red = channels & kRed;
    for (int y = 0; y < image.Height; ++y) {
        // The 24-bit pixel bytes are in blue, green, red order, which matches p[0], p[1] and p[2]
        // in the effects.
        std::uint8_t* p = image.Row(y);
        for (int x = 0; x < image.Width; ++x, p += 3) map(p, blue, green, red);
    }
}

void TIrisBitmap::Brightness(int Amount, int Channels) {
    if (!Allocated || (Channels & kAllChannels) == 0) return;
    const auto table = brightnessTable(Amount);
    mapChannels(*this, Channels, [&](std::uint8_t* p, bool b, bool g, bool r) {
        if (b) p[0] = table[p[0]];
        if (g) p[1] = table[p[1]];
        if (r) p[2] = table[p[2]];
    });
    changed();
}

void TIrisBitmap::Gray(int Channels) {
    if (!Allocated) return;
    mapChannels(*this, Channels, [](std::uint8_t* p, bool b, bool g, bool r) {
        // The grey value comes from all three channels before any of them is overwritten.
        const std::uint8_t grey = grayOf(p[0], p[1], p[2]);
        if (b) p[0] = grey;
        if (g) p[1] = grey;
        if (r) p[2] = grey;
    });
    changed();
}
