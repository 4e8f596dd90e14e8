#pragma once
// A list of equally sized frames kept side by side in one strip bitmap. Frames are
// drawn with their alpha, or with the transparent colour left out.

#include <functional>
#include <map>

#include "framework/Component.h"
#include "framework/Graphics.h"

#include <commctrl.h>

namespace penta {

// Draws image `index` of a system image list when the list holds it (an index may come
// from a packet); returns whether it drew.
bool DrawListImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

class ImageList : public Component {
public:
    explicit ImageList(Component* owner = nullptr) : Component(owner) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const;

    // Cuts a picture into frames of the given size, left to right, then top to bottom.
    bool setFrames(const Bitmap& strip, int frameWidth, int frameHeight);
    bool setFrames(const Picture& strip, int frameWidth, int frameHeight);
    void clear();

    TColor transparentColor() const { return transparentColor_; }
    // clNone draws frames as they are.
    void setTransparentColor(TColor color);

    // Draws frame `index` at (x, y); a disabled look is drawn greyed.
    void draw(Canvas& canvas, int x, int y, int index, bool enabled = true) const;
    // Draws frame `index` at its size into the bitmap's canvas at (x, y) (for cut-outs).
    void drawInto(Bitmap& target, int x, int y, int index) const;

    // Change listeners keyed by their owner.
    void addChangeListener(const void* key, std::function<void()> listener) { listeners_[key] = std::move(listener); }
    void removeChangeListener(const void* key) { listeners_.erase(key); }

private:
    bool frameOrigin(int index, POINT& origin) const;
    void changed();

    Bitmap strip_;
    int width_ = 0;
    int height_ = 0;
    TColor transparentColor_ = clFuchsia;
    std::map<const void*, std::function<void()>> listeners_;
};

} // namespace penta
