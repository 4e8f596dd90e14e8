#pragma once
// What the screen shows inside a rectangle, read into memory: the table window's
// screenshot button and the host's table picture read the screen here, and so do the
// end-to-end tests that compare what a player sees.

#include <windows.h>

#include <optional>

#include "drawing/ImageCodec.h"

namespace penta {

// The screen's pixels inside `r` (screen coordinates), opaque; nothing for an empty
// rectangle or when the system gives no bitmap. Copied as the screenshot button
// copies: from a context on the display into a compatible bitmap.
std::optional<PixelImage> CaptureScreen(const RECT& r);

} // namespace penta
