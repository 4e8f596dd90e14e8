/*
 * Splits one axis of a skin picture into copy bands that stretch it to a target length around a
 * centre line.
 */
#include "drawing/SkinStretch.h"

#include <algorithm>

namespace penta {

std::vector<SkinBand> skinBands(int pictureLength, int center, int targetLength) {
    std::vector<SkinBand> bands;
    if (pictureLength <= 0 || targetLength <= 0) return bands;
    center = std::clamp(center, 0, pictureLength - 1);
    const int farLength = pictureLength - center;
    if (center > 0) bands.push_back({0, center, 0, center});
    // Picture 10, centre 4, target 20: the far part lands at [14, 20) and the centre line fills
    // [4, 14).
    bands.push_back({center, farLength, targetLength - farLength, farLength});
    const int middle = targetLength - farLength - center;
    if (middle > 0) bands.push_back({center, 1, center, middle});
    return bands;
}

} // namespace penta
