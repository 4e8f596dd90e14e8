#pragma once
// Graphics: a 32-bit device-independent bitmap with direct pixel access and its own
// memory context, and a picture holder that loads BMP, PNG and JPEG from files,
// memory and the module's resources. Every format becomes a Bitmap.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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
    void changed() {
        if (onChange) onChange();
    }
};

// Pixels are 0xAARRGGBB, top row first. With `hasAlpha` the pixels are kept
// premultiplied and drawn blended; with `transparent` the transparent colour is
// left out when drawing; otherwise drawing is a plain copy.
//
// A bitmap assigned from another shares its pixels until either of them is written
// (copy on write): every writing access (pixels(), row(), dc(), canvas(), fill) makes
// the pixels the bitmap's own first. Pixels whose writing pointer or context was once
// handed out are copied, not shared, by a later assign.
class Bitmap : public Graphic {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { setSize(width, height); }
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const override { return store_ ? store_->width : 0; }
    int height() const override { return store_ ? store_->height : 0; }
    bool empty() const override { return !store_; }
    void draw(Canvas& canvas, const RECT& rect) const override;

    // New size; the content starts white (the old content is not kept).
    void setSize(int width, int height);
    void assign(const Bitmap& other);
    void assign(const PixelImage& image);
    // Copies an existing GDI bitmap (any format); false when it cannot be read.
    bool assign(HBITMAP bitmap);

    std::uint32_t* pixels() { return writable(); }
    const std::uint32_t* pixels() const { return store_ ? store_->bits : nullptr; }
    std::uint32_t* row(int y) { return writable() + static_cast<std::size_t>(y) * width(); }
    // The colour of a pixel as TColor (0x00BBGGRR); clNone outside the bitmap.
    TColor pixelColor(int x, int y) const;
    void fill(TColor color);
    // Blends the picture over this bitmap with its top left at x, y, at opacity 0 (none)
    // to 255: by its alpha when it has one, else leaving out its transparent colour when
    // it is transparent. The rectangle changed; empty when the picture falls outside.
    RECT blend(const Bitmap& picture, int x, int y, int opacity);

    // The section, to read from only.
    HBITMAP handle() const { return store_ ? store_->dib : nullptr; }
    // A memory context with the bitmap selected, made on first use, to draw into.
    HDC dc();
    // The same context to copy from only (the pixels may be shared).
    HDC dc() const { return sourceDc(); }
    HDC sourceDc() const;
    // A canvas on the bitmap; valid as long as the bitmap keeps its size.
    Canvas& canvas();

    bool hasAlpha() const { return store_ && store_->hasAlpha; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    TColor transparentColor() const { return transparentColor_; }
    void setTransparentColor(TColor color) { transparentColor_ = color; }

    void notifyChanged() { changed(); }
    // The pixels are final: the writing pointers and contexts handed out so far are done
    // with, so that a later assign (or a shared picture, below) may share them again.
    void settle() {
        if (store_) store_->handedOut = false;
    }

private:
    // The pixels: a top-down 32-bit section with its memory context.
    struct Store {
        Store(int width, int height);
        ~Store();
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        HDC context();

        int width = 0;
        int height = 0;
        std::uint32_t* bits = nullptr;
        HBITMAP dib = nullptr;
        HDC dc = nullptr;
        HGDIOBJ savedBitmap = nullptr;
        bool hasAlpha = false;
        bool handedOut = false; // a writing pointer or context was given out
    };
    friend class DecodedPictures;
    friend class DerivedPictures;

    void release();
    // The bits, this bitmap's own, marked as handed out; null when empty.
    std::uint32_t* writable();
    void share(const std::shared_ptr<Store>& store);

    std::shared_ptr<Store> store_;
    std::unique_ptr<Canvas> canvas_;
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
    // A raw-data (RCDATA) resource holding PNG or JPEG bytes, else a BITMAP resource;
    // decoded once per process while any bitmap holds it (DecodedPictures).
    bool loadFromResource(const wchar_t* name);

    std::function<void(Picture&)> onChange;

private:
    bool decodeResource(const wchar_t* name);
    void take(std::unique_ptr<Bitmap> bitmap);
    void changed() {
        if (onChange) onChange(*this);
    }

    std::unique_ptr<Bitmap> bitmap_;
};

// The module's pictures as decoded once per process: every table draws the same
// pictures, so a picture decoded while some bitmap still holds it is shared with the
// next one that loads it (read-only: a bitmap that writes gets its own copy). An entry
// holds no pixels of its own; they go with the last bitmap that shares them.
class DecodedPictures {
public:
    // The key of a resource `name` loaded as `kind`.
    static std::wstring key(const wchar_t* kind, const wchar_t* name);
    // Shares the picture of `key` into `target` (not transparent); false when none is alive.
    static bool find(const std::wstring& key, Bitmap& target);
    static void keep(const std::wstring& key, const Bitmap& decoded);

private:
    static std::map<std::wstring, std::weak_ptr<Bitmap::Store>>& entries();
    static std::mutex& lock();
};

// Pictures made from a picture in a fixed way (a skin stretched to a size), shared like
// the decoded ones: the first table makes one, and while a bitmap holds it every table
// that makes the same from the same pixels shares it, read-only. An entry holds no
// pixels of its own; they go with the last bitmap that shares them.
class DerivedPictures {
public:
    // Shares the picture made from source's pixels by `recipe` into target; false when
    // none is alive or source's pixels may have been written since.
    static bool find(const Bitmap& source, const std::wstring& recipe, Bitmap& target);
    // Keeps made (settled) as the picture made from source's pixels by `recipe`.
    static void keep(const Bitmap& source, const std::wstring& recipe, const Bitmap& made);

private:
    struct Entry {
        std::weak_ptr<Bitmap::Store> source;
        std::weak_ptr<Bitmap::Store> made;
    };
    using Key = std::pair<const void*, std::wstring>;
    static std::map<Key, Entry>& entries();
    static std::mutex& lock();
};

// A resource of type "JPEG" of our module into `target`; false, and `target`
// unchanged, when it is missing or no picture. Decoded once per process, as above.
bool loadJpegResource(Bitmap& target, const wchar_t* name);

} // namespace penta
