#pragma once
// Decoding of the picture formats the client loads (PNG, JPEG) into plain pixel
// buffers, and the checks that let the system read a BMP file's bitmap in place.
// Portable: the Windows layer turns a PixelImage or a checked BMP into a bitmap.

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

// Pictures larger than this (either side) are refused rather than allocated: 4096 x 4096
// pixels already take 64 MB in a 32-bit process that the hall shares.
inline constexpr int kMaxImageSide = 4096;

// Where the parts of a BMP file lie: the info header with its colour table or masks
// from byte 14 on, the rows from pixelOffset on. Only handed out once every part the
// system reads lies inside the data.
struct BmpLayout {
    std::size_t infoOffset = 14;
    std::size_t pixelOffset = 0;
    std::size_t pixelBytes = 0;  // of all rows, each padded to four bytes
    int width = 0;
    int height = 0;  // negative for rows stored top-down
    int bitCount = 0;
};

ImageFormat detectImageFormat(std::span<const std::uint8_t> data);
// The layout of an uncompressed BMP file (1, 4, 8, 16, 24 or 32 bits, RGB or bit
// fields), or nothing when any field is out of range or a part lies past the end.
std::optional<BmpLayout> readBmpLayout(std::span<const std::uint8_t> data);
std::optional<PixelImage> decodePng(std::span<const std::uint8_t> data);
std::optional<PixelImage> decodeJpeg(std::span<const std::uint8_t> data);

}  // namespace penta
