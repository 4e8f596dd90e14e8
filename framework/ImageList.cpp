/*
 * Keeps one strip bitmap cut into equal frames and draws single frames from it by GDI:
 * alpha-blended when the strip has alpha, else with the transparent colour left out, else copied.
 * Frame indices map to grid positions through frameOrigin, which both drawing paths use. Every
 * change to the strip, frame size or colour notifies listeners registered by key.
 */
#include "framework/ImageList.h"

namespace penta {

// Partial frames at the right or bottom edge are not counted: a 100x32 strip with 32x32 frames
// holds 3 frames.
int ImageList::count() const {
    if (width_ <= 0 || height_ <= 0 || strip_.empty()) return 0;
    return (strip_.width() / width_) * (strip_.height() / height_);
}

bool ImageList::setFrames(const Bitmap& strip, int frameWidth, int frameHeight) {
    if (strip.empty() || frameWidth <= 0 || frameHeight <= 0 || frameWidth > strip.width() ||
        frameHeight > strip.height())
        return false;
    // Assigning shares the strip's pixels until either bitmap is written.
    strip_.assign(strip);
    width_ = frameWidth;
    height_ = frameHeight;
    changed();
    return true;
}

bool ImageList::setFrames(const Picture& strip, int frameWidth, int frameHeight) {
    return strip.hasGraphic() && setFrames(*strip.graphic(), frameWidth, frameHeight);
}

void ImageList::clear() {
    strip_.setSize(0, 0);
    width_ = height_ = 0;
    changed();
}

void ImageList::setTransparentColor(TColor color) {
    if (color == transparentColor_) return;
    transparentColor_ = color;
    changed();
}

bool ImageList::frameOrigin(int index, POINT& origin) const {
    if (index < 0 || index >= count()) return false;
    const int columns = strip_.width() / width_;
    // With 3 columns, index 4 lies at column 1, row 1, so at (width_, height_).
    origin = {(index % columns) * width_, (index / columns) * height_};
    return true;
}

void ImageList::draw(Canvas& canvas, int x, int y, int index, bool enabled) const {
    POINT o;
    if (!frameOrigin(index, o)) return;
    HDC target = canvas.handle();
    if (strip_.hasAlpha()) {
        // A disabled frame is drawn at constant opacity 128, half of full.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(enabled ? 255 : 128), AC_SRC_ALPHA};
        GdiAlphaBlend(target, x, y, width_, height_, strip_.dc(), o.x, o.y, width_, height_, blend);
    } else if (transparentColor_ != clNone) {
        GdiTransparentBlt(target, x, y, width_, height_, strip_.dc(), o.x, o.y, width_, height_,
                          colorToRGB(transparentColor_));
    } else {
        BitBlt(target, x, y, width_, height_, strip_.dc(), o.x, o.y, SRCCOPY);
    }
}

// Taking the target's canvas makes its pixels its own before drawing; GdiFlush makes the batched
// drawing reach the pixels before the caller reads them.
void ImageList::drawInto(Bitmap& target, int x, int y, int index) const {
    if (target.empty()) return;
    draw(target.canvas(), x, y, index);
    GdiFlush();
}

void ImageList::changed() {
    // Listeners run from a copy so that one may add or remove listeners; the key check skips a
    // listener removed by an earlier one during this round.
    auto copy = listeners_;
    for (auto& [key, listener] : copy)
        if (listeners_.count(key) && listener) listener();
}

bool DrawListImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    // The index is range-checked against the list's count before ImageList_Draw is called.
    if (!list || index < 0 || index >= ImageList_GetImageCount(list)) return false;
    return ImageList_Draw(list, index, dc, x, y, style) != FALSE;
}

} // namespace penta
