#pragma once
// The pixel arithmetic behind window shapes: which pixels of a skin count as the
// transparent colour, and the one-row runs of the others that make a window region.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/Colors.h"

namespace penta {

// Mean of the absolute channel differences of two RGB colours, rounded down.
constexpr int ColorDistance(TColor a, TColor b) {
    auto diff = [](int x, int y) { return x > y ? x - y : y - x; };
    return (diff(redOf(a), redOf(b)) + diff(greenOf(a), greenOf(b)) + diff(blueOf(a), blueOf(b))) / 3;
}

// One row run of opaque pixels: columns [left, right) of row y.
struct PixelRun {
    int left;
    int y;
    int right;
    bool operator==(const PixelRun&) const = default;
};

// Collects the runs of a 32-bit BGRx pixel buffer, row by row, left to right; a
// pixel is transparent when its distance to `transparent` (an RGB colour) is at
// most `tolerance`. `stride` is the byte step from one row to the next and may be
// negative for bottom-up buffers. `emit` is called for every run.
template <typename Emit>
void forEachOpaqueRun(const std::uint8_t* row0, int width, int height, std::ptrdiff_t stride, TColor transparent,
                      int tolerance, Emit&& emit) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = row0 + stride * y;
        int x = 0;
        while (x < width) {
            int start = x;
            while (x < width) {
                const std::uint8_t* p = row + 4 * x;
                if (ColorDistance(transparent, rgb(p[2], p[1], p[0])) <= tolerance) break;
                ++x;
            }
            if (x > start) emit(PixelRun{start, y, x});
            ++x; // skip the transparent pixel that ended the run
        }
    }
}

std::vector<PixelRun> opaqueRuns(const std::uint8_t* row0, int width, int height, std::ptrdiff_t stride,
                                 TColor transparent, int tolerance);

} // namespace penta
