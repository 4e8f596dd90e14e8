#pragma once
// Small windowless controls of the table: a picture that sizes itself to what it
// shows and a transparent one-line label.

#include <string>
#include <string_view>

#include "framework/Control.h"
#include "framework/Graphics.h"

namespace penta {

// Whether any of the control's pixels lie in the part of the surface being painted.
inline bool NeedsPaint(Canvas& canvas, const Control& control) {
    const RECT r = control.clientRect();
    return RectVisible(canvas.handle(), &r) != FALSE;
}

// A picture on the panel: an avatar or the move-number switch. It takes the
// picture's size once it holds one.
class BoardPicture : public GraphicControl {
public:
    BoardPicture() = default;
    bool hasPicture() const { return !Picture_.empty(); }
    const Bitmap& picture() const { return Picture_; }
    void setPicture(const Bitmap& picture) {
        Picture_.assign(picture);
        Picture_.setTransparent(picture.transparent());
        Picture_.setTransparentColor(picture.transparentColor());
        setBounds(left(), top(), Picture_.width(), Picture_.height());
        invalidate();
    }

protected:
    // A picture larger than the control (a face bigger than its seat's frame) is shrunk to it.
    void paint(Canvas& canvas) override {
        if (Picture_.empty() || !NeedsPaint(canvas, *this)) return;
        if (width() < Picture_.width() || height() < Picture_.height())
            canvas.stretchDraw(RECT{0, 0, width(), height()}, Picture_);
        else canvas.draw(0, 0, Picture_);
    }

private:
    Bitmap Picture_;
};

// A transparent one-line label; long texts end with an ellipsis.
class BoardLabel : public GraphicControl {
public:
    bool autoSize = false;
    void fitText() {
        if (!autoSize) return;
        HDC dc = GetDC(nullptr);
        SIZE size{0, 0};
        {
            Canvas canvas(dc);
            canvas.setFont(font());
            size = canvas.textExtent(caption().empty() ? std::string_view("W") : std::string_view(caption()));
        }
        ReleaseDC(nullptr, dc);
        setBounds(left(), top(), size.cx, size.cy);
    }

protected:
    void paint(Canvas& canvas) override {
        if (!NeedsPaint(canvas, *this)) return;
        canvas.setFont(font());
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.drawText(caption(), clientRect(), DT_LEFT | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS);
    }
    void captionChanged() override {
        fitText();
        invalidate();
    }
};

} // namespace penta
