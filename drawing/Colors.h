#pragma once
// Colour values as the client stores them: 0x00BBGGRR is an RGB colour,
// 0xFF0000nn system colour number nn; clNone and clDefault are markers.

#include <cstdint>

namespace penta {

using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clBtnHighlight = 0xFF000014;

constexpr bool isSystemColor(TColor c) { return (c & 0xFF000000u) == 0xFF000000u; }
constexpr std::uint8_t redOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

} // namespace penta
