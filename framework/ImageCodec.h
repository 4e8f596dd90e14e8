#pragma once
// Decoding of the picture formats the client loads (PNG, JPEG) into plain pixel
// buffers. Portable: the Windows layer turns a PixelImage into a bitmap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace penta {

// Top-down rows of 32-bit pixels 0xAARRGGBB (bytes blue, green, red, alpha), straight alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // some pixel is not fully opaque
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class ImageFormat { Unknown, Bmp, Png, Jpeg };

// Pictures larger than this (either side) are refused rather than allocated.
inline constexpr int kMaxImageSide = 8192;

ImageFormat detectImageFormat(std::span<const std::uint8_t> data);
std::optional<PixelImage> decodePng(std::span<const std::uint8_t> data);
std::optional<PixelImage> decodeJpeg(std::span<const std::uint8_t> data);

}  // namespace penta
