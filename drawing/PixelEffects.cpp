/*
 * Builds the brightness table. MapRange turns -100..100 percent into a -256..256 amount, and each
 * entry moves toward 255 or toward 0 by amount/256 of its remaining distance.
 */
#include "drawing/PixelEffects.h"

#include <algorithm>
#include <cmath>

namespace penta {

int MapRange(double value, double fromLow, double fromHigh, double toLow, double toHigh) {
    if (fromLow == fromHigh || toLow == toHigh) return 0;
    value = std::clamp(value, std::min(fromLow, fromHigh), std::max(fromLow, fromHigh));
    return static_cast<int>(std::lround((toHigh - toLow) / (fromHigh - fromLow) * (value - fromLow) + toLow));
}

std::array<std::uint8_t, 256> brightnessTable(int percent) {
    const int amount = MapRange(percent, -100, 100, -256, 256);
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // At 50 percent the amount is 128, so 0 maps to 127; at -50 percent, 200 maps to 100.
        int v = amount > 0 ? i + (amount * (255 - i)) / 256 : i - (i * -amount) / 256;
        table[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
    return table;
}

} // namespace penta
