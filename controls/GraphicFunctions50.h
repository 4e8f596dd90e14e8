#pragma once
// Graphic helpers of the skinned controls: window regions from pictures, masks,
// colour replacement and icons from bitmaps.

#include <windows.h>

#include "drawing/PixelRuns.h"
#include "drawing/Colors.h"
#include "framework/Graphics.h"

using penta::ColorDistance;

// A region of every pixel farther than `tolerance` from `transparentColor`; the
// caller owns it. Null when there is no graphic; empty when every pixel is transparent.
HRGN BitmapToRegion(const penta::Graphic* graphic, penta::TColor transparentColor, int tolerance);
// The same region of the first `rows` rows of a bitmap only; null when it is empty.
HRGN BitmapRowsToRegion(const penta::Bitmap& bitmap, int rows, penta::TColor transparentColor, int tolerance);

// Pixels of exactly `color` become white, all others black.
bool MakeMaskBitmap(penta::Bitmap* bitmap, penta::TColor color);
// Pixels of exactly `fromColor` become `toColor`.
bool ReplaceColor(penta::Bitmap* bitmap, penta::TColor fromColor, penta::TColor toColor);
// A 32 x 32 (large) or 16 x 16 icon of the bitmap with its transparent colour left
// out; clDefault takes the colour of the bottom-left pixel, clNone leaves nothing out. The caller destroys
// `icon` with DestroyIcon. False when it could not be made.
bool BitmapToIcon(const penta::Bitmap* bitmap, HICON& icon, bool large, int hotspotY, int hotspotX,
                  penta::TColor transparentColor);
