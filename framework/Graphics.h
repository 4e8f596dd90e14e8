#pragma once
// Graphics: a 32-bit device-independent bitmap with direct pixel access and its own
// memory context, and a picture holder that loads BMP, PNG and JPEG from files,
// memory and the module's resources. Every format becomes a Bitmap.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/Canvas.h"
#include "drawing/Colors.h"
#include "drawing/ImageCodec.h"

namespace penta {

class Graphic {
public:
    virtual ~Graphic() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool empty() const = 0;
    // Draws the whole graphic into `rect` of the canvas (stretched when the sizes differ).
    virtual void draw(Canvas& canvas, const RECT& rect) const = 0;

    std::function<void()> onChange;

protected:
    void changed() { if (onChange) onChange(); }
};

// Pixels are 0xAARRGGBB, top row first. With `hasAlpha` the pixels are kept
// premultiplied and drawn blended; with `transparent` the transparent colour is
// left out when drawing; otherwise drawing is a plain copy.
class Bitmap : public Graphic {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { setSize(width, height); }
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool empty() const override { return !bits_; }
    void draw(Canvas& canvas, const RECT& rect) const override;

    // New size; the content starts white (the old content is not kept).
    void setSize(int width, int height);
    void assign(const Bitmap& other);
    void assign(const PixelImage& image);
    // Copies an existing GDI bitmap (any format); false when it cannot be read.
    bool assign(HBITMAP bitmap);

    std::uint32_t* pixels() { return bits_; }
    const std::uint32_t* pixels() const { return bits_; }
    std::uint32_t* row(int y) { return bits_ + static_cast<std::size_t>(y) * width_; }
    // The colour of a pixel as TColor (0x00BBGGRR); clNone outside the bitmap.
    TColor pixelColor(int x, int y) const;
    void fill(TColor color);

    HBITMAP handle() const { return dib_; }
    // A memory context with the bitmap selected, made on first use.
    HDC dc() const;
    // A canvas on the bitmap; valid as long as the bitmap keeps its size.
    Canvas& canvas();

    bool hasAlpha() const { return hasAlpha_; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    TColor transparentColor() const { return transparentColor_; }
    void setTransparentColor(TColor color) { transparentColor_ = color; }

    void notifyChanged() { changed(); }

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    std::uint32_t* bits_ = nullptr;
    HBITMAP dib_ = nullptr;
    mutable HDC dc_ = nullptr;
    mutable HGDIOBJ savedBitmap_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    bool hasAlpha_ = false;
    bool transparent_ = false;
    TColor transparentColor_ = clFuchsia;
};

// Holds one graphic (or none) and tells its owner when it changes.
class Picture {
public:
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Bitmap* graphic() const { return bitmap_.get(); }
    bool hasGraphic() const { return bitmap_ && !bitmap_->empty(); }
    int width() const { return hasGraphic() ? bitmap_->width() : 0; }
    int height() const { return hasGraphic() ? bitmap_->height() : 0; }

    // Copies the other picture's graphic (or clears when it has none).
    void assign(const Picture* other);
    void assign(const Bitmap& bitmap);
    void clear();

    // Each loader leaves the picture unchanged and returns false when the data is
    // missing or not a picture it can read.
    bool loadFromMemory(std::span<const std::uint8_t> data);
    bool loadFromFile(const std::wstring& path);
    // A raw-data (RCDATA) resource holding PNG or JPEG bytes, else a BITMAP resource.
    bool loadFromResource(const wchar_t* name);

    std::function<void(Picture&)> onChange;

private:
    void take(std::unique_ptr<Bitmap> bitmap);
    void changed() { if (onChange) onChange(*this); }

    std::unique_ptr<Bitmap> bitmap_;
};

// A resource of type "JPEG" of our module into `target`; false, and `target`
// unchanged, when it is missing or no picture.
bool loadJpegResource(Bitmap& target, const wchar_t* name);

}  // namespace penta
