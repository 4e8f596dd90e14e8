#pragma once
// The arithmetic of the skinned scroll bars, free of the window system: where the
// arrow buttons, the track and the thumb of a bar image lie, the thumb taken from
// the scroll position while the user drags it, and the colours and glyph points
// the two painters use.

#include "drawing/Colors.h"

#include <array>
#include <cstdint>

namespace penta {

struct BarRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const BarRect&) const = default;
};

struct BarPoint {
    int X = 0, Y = 0;
    bool operator==(const BarPoint&) const = default;
};

enum class BarKind : std::uint8_t { Horizontal = 0, Vertical = 1 };
enum class ArrowDirection : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// Bars thicker than this are taken as a wrong report and left as they were.
inline constexpr int kMaxBarThickness = 100;

// What the system reports of a bar, in the bar's own coordinates.
struct BarState {
    int Width = 0, Height = 0;
    int ThumbTop = 0, ThumbBottom = 0; // along the bar
    bool Disabled = false;
};

// The parts of one rendered bar image (0, 0, Width, Height).
struct BarParts {
    BarRect Track, FirstButton, SecondButton, Thumb;
    bool HasThumb = false;
};

// Well formed and at most kMaxBarThickness across.
bool PlausibleBar(BarKind Kind, const BarRect& Screen);

// The thumb start along the bar from the scroll position: Button + (Length - 2 Button)
// x TrackPos / (Max - Min), rounded; false (keep the system's) without a usable range.
bool ThumbFromTrackPos(int Length, int Button, int TrackPos, int Min, int Max, int& ThumbStart);

// What the system reports of a bar's scroll range and of the position the thumb is
// dragged to.
struct BarTrack {
    int Min = 0, Max = 0, TrackPos = 0;
};

// The thumb the image shows: the system's, moved (with its length) to the track position
// when the edition places it from there and `Track` (when given) has a usable range.
void PlaceThumb(BarKind Kind, BarState& State, const BarTrack* Track);

// The track, the two buttons (each cut to half the length when the bar is short) and
// the thumb (only when enabled and the bar holds 2.5 buttons).
BarParts LayoutBar(BarKind Kind, const BarState& State);

// Whether a new report changes the image: size, thumb or state.
bool BarChanged(const BarState& Old, const BarState& New);

// Colours of the second painter.
TColor Blend(TColor A, TColor B, int Percent);
TColor GradientColor(TColor From, TColor To, int Index, int Count);

// The second painter keeps even sizes across the bar: an odd one loses its first line.
BarRect OddAdjust(BarKind Kind, BarRect Rect);

// Glyph points: the first painter's triangle and the second painter's chevron.
std::array<BarPoint, 3> TriangleArrow(const BarRect& Button, ArrowDirection Direction);
std::array<BarPoint, 6> ChevronArrow(const BarRect& Button, ArrowDirection Direction);

} // namespace penta
