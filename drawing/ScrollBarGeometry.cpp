/*
 * Computes the pieces of a skinned scroll bar image from what the system reports, with no window
 * calls. PlausibleBar screens a reported screen rectangle, and PlaceThumb may move the reported
 * thumb to the drag position through ThumbFromTrackPos. LayoutBar then cuts the image into
 * buttons, track and thumb, and BarChanged tells whether a new report needs a repaint. The colour
 * helpers and the arrow point builders serve the painters that draw those parts.
 */
#include "drawing/ScrollBarGeometry.h"

#include "common/Edition.h"

#include <algorithm>
#include <cmath>

namespace penta {

bool PlausibleBar(BarKind Kind, const BarRect& Screen) {
    // An inverted rectangle is rejected before its thickness is measured; a zero-size one passes.
    if (Screen.Right < Screen.Left || Screen.Bottom < Screen.Top) return false;
    // Thickness is the extent across the bar: height for a horizontal bar, width for a vertical
    // one.
    const int thickness = Kind == BarKind::Horizontal ? Screen.Height() : Screen.Width();
    return thickness <= kMaxBarThickness;
}

bool ThumbFromTrackPos(int Length, int Button, int TrackPos, int Min, int Max, int& ThumbStart) {
    // A negative position or an empty or inverted range returns false and leaves ThumbStart
    // untouched, so the caller keeps its own value; Max <= Min also keeps the divisor below
    // nonzero.
    if (TrackPos < 0 || Max <= Min) return false;
    const double track = static_cast<double>(Length) - 2.0 * Button;
    // Computed in double so the product cannot overflow int. Example: Length 200, Button 20,
    // TrackPos 30, range 0..100 gives track 160 and start 20 + lround(160 * 30 / 100) = 68.
    ThumbStart = Button + static_cast<int>(std::lround(track * TrackPos / (static_cast<double>(Max) - Min)));
    return true;
}

void PlaceThumb(BarKind Kind, BarState& State, const BarTrack* Track) {
    // Does nothing unless the edition flag enables it and a track report is given.
    if (!edition::kThumbFromTrackPos || !Track) return;
    const bool horizontal = Kind == BarKind::Horizontal;
    const int length = horizontal ? State.Width : State.Height;
    // The button is square, so its length along the bar equals the bar's thickness.
    const int button = horizontal ? State.Height : State.Width;
    int start = 0;
    if (!ThumbFromTrackPos(length, button, Track->TrackPos, Track->Min, Track->Max, start)) return;
    // The thumb keeps its reported length: ThumbBottom moves by the same amount as ThumbTop, so it
    // must be computed before ThumbTop is overwritten.
    State.ThumbBottom = start + (State.ThumbBottom - State.ThumbTop);
    State.ThumbTop = start;
}

BarParts LayoutBar(BarKind Kind, const BarState& State) {
    BarParts parts;
    const bool horizontal = Kind == BarKind::Horizontal;
    const int length = horizontal ? State.Width : State.Height;
    const int across = horizontal ? State.Height : State.Width;
    const int button = across;
    const int half = length / 2;
    // Along the bar: first button [0, b1), track [button, length - button), second [b2, length).
    const int firstEnd = button > half ? half : button;
    const int secondStart = button > half ? length - half : length - button;
    auto span = [&](int from, int to) {
        return horizontal ? BarRect{from, 0, to, across} : BarRect{0, from, across, to};
    };
    parts.Track = span(button, length - button);
    parts.FirstButton = span(0, firstEnd);
    parts.SecondButton = span(secondStart, length);
    // The thumb needs length of at least 2.5 buttons, tested in integers as 5 * button <= 2 *
    // length: across 16 needs length 40 or more.
    parts.HasThumb = !State.Disabled && button * 5 <= length * 2;
    // Thumb coordinates are used as reported, or as moved by PlaceThumb, without clipping to the
    // track.
    if (parts.HasThumb) parts.Thumb = span(State.ThumbTop, State.ThumbBottom);
    return parts;
}

bool BarChanged(const BarState& Old, const BarState& New) {
    // Compares every field of BarState; any difference means the image must be redrawn.
    return Old.Width != New.Width || Old.Height != New.Height || Old.ThumbTop != New.ThumbTop ||
           Old.ThumbBottom != New.ThumbBottom || Old.Disabled != New.Disabled;
}

TColor Blend(TColor A, TColor B, int Percent) {
    // Percent outside 0..100 is clamped, so 0 yields A and 100 yields B.
    const int p = std::clamp(Percent, 0, 100);
    // Each channel moves linearly from a toward b with truncating division: a 200, b 100, 30
    // percent gives 200 + (-100 * 30) / 100 = 170.
    auto channel = [p](int a, int b) { return std::clamp(a + (b - a) * p / 100, 0, 255); };
    return rgb(static_cast<std::uint8_t>(channel(redOf(A), redOf(B))),
               static_cast<std::uint8_t>(channel(greenOf(A), greenOf(B))),
               static_cast<std::uint8_t>(channel(blueOf(A), blueOf(B))));
}

TColor GradientColor(TColor From, TColor To, int Index, int Count) {
    // One step or none yields From, which also keeps Count - 1 from being zero below.
    if (Count <= 1) return From;
    // Index 0 gives From and Index Count - 1 gives To; from 0 to 255 over Count 5, Index 2 gives
    // 255 * 2 / 4 = 127.
    auto channel = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * Index / (Count - 1)); };
    return rgb(channel(redOf(From), redOf(To)), channel(greenOf(From), greenOf(To)), channel(blueOf(From), blueOf(To)));
}

BarRect OddAdjust(BarKind Kind, BarRect Rect) {
    // An odd thickness across the bar is made even by dropping the first row or column; the length
    // along the bar is untouched.
    if (Kind == BarKind::Horizontal && Rect.Height() % 2 != 0) ++Rect.Top;
    if (Kind == BarKind::Vertical && Rect.Width() % 2 != 0) ++Rect.Left;
    return Rect;
}

std::array<BarPoint, 3> TriangleArrow(const BarRect& r, ArrowDirection Direction) {
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    switch (Direction) {
    case ArrowDirection::Left: {
        // g is a fifth of the button width; the tip sits left of centre and the base is g to its
        // right. A button at 0, 0, 20, 20 gives g 4, tip (7, 9) and base points (11, 13) and (11,
        // 5).
        const int g = r.Width() / 5, x = (L + R - 2) / 2 - g / 2, y = (T + B - 1) / 2;
        return {{{x, y}, {x + g, y + g}, {x + g, y - g}}};
    }
    case ArrowDirection::Right: {
        // The +1 here against -2 for the left arrow places the mirrored tip past the centre so the
        // two arrows sit symmetrically.
        const int g = r.Width() / 5, x = (L + R + 1) / 2 + g / 2, y = (T + B - 1) / 2;
        return {{{x, y}, {x - g, y - g}, {x - g, y + g}}};
    }
    case ArrowDirection::Up: {
        const int g = r.Height() / 5, x = (L + R - 1) / 2, y = (T + B - 2) / 2 - g / 2;
        return {{{x, y}, {x - g, y + g}, {x + g, y + g}}};
    }
    case ArrowDirection::Down:
    // Any value other than the first three draws a down arrow.
    default: {
        const int g = r.Height() / 5, x = (L + R - 1) / 2, y = (T + B + 1) / 2 + g / 2;
        return {{{x, y}, {x - g, y - g}, {x + g, y - g}}};
    }
    }
}

std::array<BarPoint, 6> ChevronArrow(const BarRect& r, ArrowDirection Direction) {
    // R1 and B1 are the last pixel column and row inside the button.
    const int L = r.Left, T = r.Top, R1 = r.Right - 1, B1 = r.Bottom - 1;
    const bool horizontal = Direction == ArrowDirection::Left || Direction == ArrowDirection::Right;
    // h is the arm length, a fifth of the size plus one; l is half of it and m the arm thickness
    // step. A 20-pixel button gives h 5, l 2, m 1.
    const int h = (horizontal ? r.Width() : r.Height()) / 5 + 1, l = h / 2, m = std::max(l - 1, 0);
    // Offsets of the left-pointing chevron: along (towards the tail) and across.
    const std::array<BarPoint, 6> shape{{{0, 0}, {h, h}, {h + m, h - m}, {2 * m, 0}, {h + m, -h + m}, {h, -h}}};
    std::array<BarPoint, 6> points{};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const int along = shape[i].X, side = shape[i].Y;
        // Left adds the along offset to a tip placed l before the centre, Right subtracts it to
        // mirror; Up and Down do the same on Y with the side offsets on X.
        switch (Direction) {
        case ArrowDirection::Left: points[i] = {(L + R1 - 2) / 2 - l + along, (T + B1) / 2 + side}; break;
        case ArrowDirection::Right: points[i] = {(L + R1 + 2) / 2 + l - along, (T + B1) / 2 + side}; break;
        case ArrowDirection::Up: points[i] = {(L + R1) / 2 + side, (T + B1 - 2) / 2 - l + along}; break;
        case ArrowDirection::Down: points[i] = {(L + R1) / 2 + side, (T + B1 + 2) / 2 + l - along}; break;
        }
    }
    return points;
}

} // namespace penta
