#pragma once
// Nine-part stretch of a skin picture around a centre point, one axis at a time:
// the part before the centre keeps its place, the part from the centre on is
// aligned with the far edge, and the centre line fills the band between them.

#include <vector>

namespace penta {

// Copy source [srcStart, srcStart + srcLength) onto target [dstStart, dstStart + dstLength).
struct SkinBand {
    int srcStart;
    int srcLength;
    int dstStart;
    int dstLength;
    bool operator==(const SkinBand&) const = default;
};

// The bands of one axis, in drawing order (near part, far part, stretched centre
// line); later bands overwrite earlier ones where a target is shorter than the
// picture. Bands of zero or negative length are left out. `center` is clamped to
// the picture.
std::vector<SkinBand> skinBands(int pictureLength, int center, int targetLength);

} // namespace penta
