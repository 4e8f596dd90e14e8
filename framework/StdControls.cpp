/*
 * Paints two windowless controls: a label draws its caption with its alignment and wrapping, and
 * an image draws its picture at its size, centred or stretched. Each setter repaints only when the
 * value actually changes.
 */
#include "framework/StdControls.h"

namespace penta {

Label::Label(Component* owner) : GraphicControl(owner) { setBounds(0, 0, 65, 17); }

void Label::setAlignment(TextAlign alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidate();
}

void Label::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    invalidate();
}

void Label::setTransparent(bool on) {
    if (on == transparent_) return;
    transparent_ = on;
    invalidate();
}

void Label::paint(Canvas& canvas) {
    if (!transparent_) {
        canvas.setBrushColor(color());
        canvas.fillRect(clientRect());
    }
    canvas.setBrushStyle(BrushStyle::Clear);
    UINT flags = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
    flags |= alignment_ == TextAlign::Center ? DT_CENTER : alignment_ == TextAlign::Right ? DT_RIGHT : DT_LEFT;
    // A disabled label draws its caption in grey.
    if (!enabled()) canvas.setFontColor(0x808080);
    canvas.drawText(caption(), clientRect(), flags);
}

Image::Image(Component* owner) : GraphicControl(owner), picture_(std::make_unique<Picture>()) {
    setBounds(0, 0, 105, 105);
    // Any change of the picture repaints the image.
    picture_->onChange = [this](Picture&) { invalidate(); };
}

Image::~Image() {
    beginDestroy();
    // The picture's callback captures this, so it is cleared before the image is gone.
    picture_->onChange = nullptr;
}

void Image::setStretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    invalidate();
}

void Image::setCenter(bool on) {
    if (on == center_) return;
    center_ = on;
    invalidate();
}

void Image::paint(Canvas& canvas) {
    if (!picture_->hasGraphic()) return;
    const Bitmap& graphic = *picture_->graphic();
    if (stretch_) {
        canvas.stretchDraw(clientRect(), graphic);
    } else if (center_) {
        // In a 100-pixel-wide image, a 60-pixel graphic is drawn at x 20; a 140-pixel graphic is
        // drawn at x -20 and is clipped equally on both sides.
        canvas.draw((width() - graphic.width()) / 2, (height() - graphic.height()) / 2, graphic);
    } else {
        canvas.draw(0, 0, graphic);
    }
}

} // namespace penta
