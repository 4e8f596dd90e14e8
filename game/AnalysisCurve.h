#pragma once
// The course of an analysed game as a small picture for the chat: black's chances
// position by position as a line over the moves, black's side above the middle, and a
// dot on each marked move (a "恶手" red, a "疑问手" orange, a proven "失误" or "错过胜机"
// purple). A proven win counts as all the chances, a proven loss as none.

#include <cstdint>
#include <vector>

#include "game/GameAnalysis.h"

namespace penta {

struct TCurvePicture {
    int Width = 0, Height = 0;
    // 0x00RRGGBB, the top row first.
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

inline constexpr std::uint32_t kCurveBackground = 0xFFFFFF;
// A frame of one pixel around the picture (the chat shows its corner's colour as its
// own background).
inline constexpr std::uint32_t kCurveFrame = 0x808080;
inline constexpr std::uint32_t kCurveMiddle = 0xC8C8C8;
inline constexpr std::uint32_t kCurveLine = 0x1E3C8C;
inline constexpr std::uint32_t kCurveBad = 0xDC1E1E;
inline constexpr std::uint32_t kCurveDubious = 0xF09600;
inline constexpr std::uint32_t kCurveProven = 0x8C28B4;

// Black's chances in percent at the position with that many stones, by its value for
// the side to move there.
int BlackChances(const TPositionValue& value, int stones);

// Where the curve puts a position in a picture of the size: x from the left edge's
// empty board to the right edge's last position, y from 100 % black at the top to 0 %
// at the bottom.
struct TCurvePoint {
    int X = 0, Y = 0;
};
TCurvePoint CurvePoint(int position, int positions, int chances, int width, int height);

// The picture of the analysis's values; an empty picture when there are fewer than two.
// The default size fits the chat of the small layout.
TCurvePicture AnalysisCurve(const TGameAnalysis& analysis, int width = 160, int height = 56);

} // namespace penta
