#pragma once
// Small windowless controls: a label (caption text without background) and an
// image (a picture, at its size, centred or stretched).

#include <memory>

#include "framework/Control.h"
#include "framework/Graphics.h"

namespace penta {

enum class TextAlign { Left, Center, Right };

class Label : public GraphicControl {
public:
    explicit Label(Component* owner = nullptr);

    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // Clear background (the default) or filled with the control colour.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);

protected:
    void paint(Canvas& canvas) override;

private:
    TextAlign alignment_ = TextAlign::Left;
    bool wordWrap_ = false;
    bool transparent_ = true;
};

class Image : public GraphicControl {
public:
    explicit Image(Component* owner = nullptr);
    ~Image() override;

    Picture& picture() { return *picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool center() const { return center_; }
    void setCenter(bool on);

protected:
    void paint(Canvas& canvas) override;

private:
    std::unique_ptr<Picture> picture_;
    bool stretch_ = false;
    bool center_ = false;
};

} // namespace penta
