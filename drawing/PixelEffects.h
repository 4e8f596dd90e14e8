#pragma once
// Per-channel pixel effects of the iris bitmap: brightness through a 256-entry
// table, and grey as the sum of the channel thirds.

#include <array>
#include <cstdint>

namespace penta {

// Channel selection bits of a 24-bit pixel (bytes blue, green, red).
enum ChannelBits : int { kRed = 1, kGreen = 2, kBlue = 4, kAllChannels = 7 };

// Maps `value`, clamped to [fromLow, fromHigh], linearly onto [toLow, toHigh],
// rounded to the nearest integer; 0 for an empty range on either side.
int MapRange(double value, double fromLow, double fromHigh, double toLow, double toHigh);

// Lookup table of a brightness change of `percent` (-100..100, clamped).
std::array<std::uint8_t, 256> brightnessTable(int percent);

constexpr std::uint8_t grayOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return static_cast<std::uint8_t>(blue / 3 + green / 3 + red / 3);
}

} // namespace penta
