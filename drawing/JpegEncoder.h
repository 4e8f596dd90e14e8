#pragma once
// JPEG encoding of a pixel image, as screenshots are saved. Portable.

#include "drawing/ImageCodec.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace penta {

// The JPEG file of the image's colours (alpha is dropped) at the quality (1..100),
// or nothing for an empty image or an encoder failure.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const PixelImage& image, int quality);

} // namespace penta
