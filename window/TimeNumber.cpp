/*
 * Builds a clock control from a bitmap strip of equal-width glyphs. LoadDigits takes the strip and
 * sizes the face from the glyph width. SetValue stores the seconds and recomposes the face, and
 * paint draws it.
 */
#include "window/TimeNumber.h"

#include "game/GobangPublic.h"

TTimeNumber::TTimeNumber(penta::Component* owner) : GraphicControl(owner) {
    setBounds(0, 0, 56, 19);
    Face_.setSize(56, 19);
    Digits_.setTransparent(true);
    Face_.setTransparent(true);
}

bool TTimeNumber::LoadDigits(HINSTANCE Instance, const wchar_t* ResName) {
    auto handle = static_cast<HBITMAP>(LoadImageW(Instance, ResName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!handle) return false;
    penta::Bitmap strip;
    const bool ok = strip.assign(handle) && strip.width() >= penta::kClockGlyphs;
    DeleteObject(handle);
    if (!ok) return false;
    Digits_.assign(strip);
    Digits_.setTransparent(true);
    Digits_.setTransparentColor(Digits_.pixelColor(0, Digits_.height() - 1));
    // The glyph width is the strip width divided by kClockGlyphs, rounded down; the face holds
    // kClockSlots of them.
    const int w = Digits_.width() / penta::kClockGlyphs * penta::kClockSlots;
    Face_.setSize(w, Digits_.height());
    Face_.setTransparentColor(Digits_.transparentColor());
    setBounds(left(), top(), w, Digits_.height());
    Compose();
    return true;
}

void TTimeNumber::SetValue(std::int32_t Seconds) {
    Value_ = Seconds;
    Compose();
    invalidate();
}

void TTimeNumber::Compose() {
    // Clearing to the transparent colour leaves a blank face when no strip is loaded.
    Face_.fill(Face_.transparentColor());
    if (Digits_.empty()) return;
    const int w = Digits_.width() / penta::kClockGlyphs, h = Digits_.height();
    for (const penta::TGlyphCopy& g : penta::ComposeClockFace(Value_, w))
        BitBlt(Face_.dc(), g.DestLeft, 0, w, h, Digits_.sourceDc(), g.Glyph * w, 0, SRCCOPY);
}

void TTimeNumber::paint(penta::Canvas& canvas) {
    const RECT r = clientRect();
    // Drawn only when the control's rectangle meets the canvas's clip region.
    if (RectVisible(canvas.handle(), &r)) canvas.draw(0, 0, Face_);
}
