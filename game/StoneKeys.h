#pragma once
// Random keys of the stones for hashing positions: a position's hash is the
// exclusive or of the keys of its stones, kept up to date stone by stone.

#include <array>
#include <cstdint>

#include "game/GobangBoard.h"

namespace penta {

using TStoneKeys = std::array<std::array<std::uint64_t, kCellCount>, 2>;

// The keys by colour (kBlack, kWhite) and cell index, the same in every run.
inline const TStoneKeys& StoneKeys() {
    static const TStoneKeys keys = [] {
        TStoneKeys k{};
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        for (auto& colour : k)
            for (auto& key : colour) {
                // splitmix64
                x += 0x9E3779B97F4A7C15ull;
                std::uint64_t z = x;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
                key = z ^ (z >> 31);
            }
        return k;
    }();
    return keys;
}

} // namespace penta
