/*
 * Draws the analysed game's curve into a pixel buffer. AnalysisCurve fills the background, then
 * draws the frame and a grey row at 50 %. It maps each position to a point through BlackChances
 * and CurvePoint and joins neighbours with Line. Finally it puts a Dot on each marked move,
 * choosing the colour with ProvenMark and MoveQuality. All drawing goes through Plot, which clips,
 * so points near the edges never write outside Pixels.
 */
#include "game/AnalysisCurve.h"

#include <algorithm>
#include <cstdlib>

namespace penta {

namespace {

// A margin around the curve, so that the dots at its ends and edges show whole.
constexpr int kMargin = 3;
// The dot fills every offset with x²+y² ≤ 5, which is 21 pixels: a 5×5 square without its four
// corners.
constexpr int kDotRadius = 2;

// Clips to the picture, so Line and Dot may pass coordinates outside it.
void Plot(TCurvePicture& p, int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < p.Width && y < p.Height) p.Pixels[static_cast<std::size_t>(y) * p.Width + x] = colour;
}

// Bresenham's line, both ends drawn.
void Line(TCurvePicture& p, TCurvePoint a, TCurvePoint b, std::uint32_t colour) {
    // dy is kept negative so that one error term decides the x step, the y step or both on each
    // pass.
    const int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(p, a.X, a.Y, colour);
        // The end point is plotted before this test, so both ends are drawn, and equal ends give a
        // single pixel.
        if (a.X == b.X && a.Y == b.Y) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            a.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            a.Y += sy;
        }
    }
}

void Dot(TCurvePicture& p, TCurvePoint c, std::uint32_t colour) {
    for (int y = -kDotRadius; y <= kDotRadius; ++y)
        for (int x = -kDotRadius; x <= kDotRadius; ++x)
            if (x * x + y * y <= kDotRadius * kDotRadius + 1) Plot(p, c.X + x, c.Y + y, colour);
}

// A Move of 0 never matches, whatever the four mark fields hold.
bool ProvenMark(const TGameAnalysis& a, int move) {
    return move != 0 && (a.MissedWin.Move == move || a.Blunder.Move == move || a.MissedVct.Move == move ||
                         a.VctBlunder.Move == move);
}

} // namespace

// The value is for the side to move. With an even stone count black moves, so the chances are
// already black's; with an odd count they are inverted, e.g. 3 stones and 30 % gives 70 %.
int BlackChances(const TPositionValue& value, int stones) {
    const int chances = value.Won() ? 100 : value.Lost() ? 0 : std::clamp(value.Chances, 0, 100);
    return stones % 2 == 0 ? chances : 100 - chances;
}

// With 160×56: w = 153 and h = 49. The first position is at x = 3 and the last at x = 156. 50 %
// maps to y = 3 + 50·49/100 = 27, 100 % to y = 3 and 0 % to y = 52.
TCurvePoint CurvePoint(int position, int positions, int chances, int width, int height) {
    const int w = std::max(width - 2 * kMargin - 1, 1), h = std::max(height - 2 * kMargin - 1, 1);
    const int x = kMargin + (positions > 1 ? position * w / (positions - 1) : 0);
    const int y = kMargin + (100 - std::clamp(chances, 0, 100)) * h / 100;
    return {x, y};
}

TCurvePicture AnalysisCurve(const TGameAnalysis& analysis, int width, int height) {
    TCurvePicture p;
    const int positions = static_cast<int>(analysis.Values.size());
    // Needs two values and at least 8×8 pixels, otherwise it returns a 0×0 picture with no pixels.
    if (positions < 2 || width < 2 * kMargin + 2 || height < 2 * kMargin + 2) return p;
    p.Width = width;
    p.Height = height;
    p.Pixels.assign(static_cast<std::size_t>(width) * height, kCurveBackground);
    for (int x = 0; x < width; ++x) {
        Plot(p, x, 0, kCurveFrame);
        Plot(p, x, height - 1, kCurveFrame);
    }
    for (int y = 0; y < height; ++y) {
        Plot(p, 0, y, kCurveFrame);
        Plot(p, width - 1, y, kCurveFrame);
    }
    const int middle = CurvePoint(0, positions, 50, width, height).Y;
    for (int x = 1; x + 1 < width; ++x) Plot(p, x, middle, kCurveMiddle);
    std::vector<TCurvePoint> points;
    for (int k = 0; k < positions; ++k)
        points.push_back(
            CurvePoint(k, positions, BlackChances(analysis.Values[static_cast<std::size_t>(k)], k), width, height));
    for (int k = 1; k < positions; ++k)
        Line(p, points[static_cast<std::size_t>(k) - 1], points[static_cast<std::size_t>(k)], kCurveLine);
    // A move's dot sits on the position after it.
    for (int move = 1; move < positions; ++move) {
        const TMoveQuality q = MoveQuality(analysis, move);
        // Proven marks win over Bad, and Bad over Dubious; background means no dot at all.
        const std::uint32_t colour = ProvenMark(analysis, move)   ? kCurveProven
                                     : q == TMoveQuality::Bad     ? kCurveBad
                                     : q == TMoveQuality::Dubious ? kCurveDubious
                                                                  : kCurveBackground;
        if (colour != kCurveBackground) Dot(p, points[static_cast<std::size_t>(move)], colour);
    }
    return p;
}

} // namespace penta
