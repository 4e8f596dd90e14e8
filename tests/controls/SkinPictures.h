#pragma once
// Pictures the control tests make themselves: skins with transparent corners and
// button frame strips.

#include "framework/Graphics.h"
#include "framework/ImageList.h"

namespace penta::test {

// A skin whose pixel (x, y) has the colour rgb(10x, 10y, 100), except the given
// corners, which are fuchsia.
inline void makeCodedSkin(Bitmap& skin, int width, int height) {
    skin.setSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) skin.row(y)[x] = (10u * x << 16) | (10u * y << 8) | 100u;
    skin.row(0)[0] = 0x00FF00FF;
    skin.row(height - 1)[width - 1] = 0x00FF00FF;
}

// A dialog skin: rounded box with a title band, fuchsia outside the corners.
inline void makeDialogSkin(Bitmap& skin, int width, int height, int titleHeight) {
    skin.setSize(width, height);
    const int radius = 6;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int dx = x < radius ? radius - x : x >= width - radius ? x - (width - radius - 1) : 0;
            int dy = y < radius ? radius - y : y >= height - radius ? y - (height - radius - 1) : 0;
            std::uint32_t p;
            if (dx * dx + dy * dy > radius * radius) p = 0x00FF00FF;
            else if (y < titleHeight) p = 0x002A6FB8 + (static_cast<std::uint32_t>(y) << 1);
            else if (x == 0 || y == height - 1 || x == width - 1) p = 0x001F4F86;
            else p = 0x00F4F7FB;
            skin.row(y)[x] = p;
        }
}

// Four button frames of `width` x `height` side by side, one solid colour each,
// with a fuchsia top-left pixel.
inline void makeFrames(ImageList& list, int width, int height, const std::uint32_t (&colours)[4]) {
    Bitmap strip(width * 4, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x) strip.row(y)[x] = colours[x / width];
    for (int i = 0; i < 4; ++i) strip.row(0)[i * width] = 0x00FF00FF;
    list.setFrames(strip, width, height);
}

} // namespace penta::test
