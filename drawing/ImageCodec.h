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
    bool hasAlpha = false; // some pixel is not fully opaque
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class ImageFormat { Unknown, Bmp, Png, Jpeg };

// Pictures larger than this (either side) are refused rather than allocated: 4096 x 4096
// pixels already take 64 MB in a 32-bit process that the hall shares.
inline constexpr int kMaxImageSide = 4096;

// What the JPEG decoder may take beside the pixels it returns. A progressive picture
// keeps every coefficient until its last scan: 24 MB for 2048 x 2048 at full colour
// resolution fits, the 100 MB of 4096 x 4096 does not.
inline constexpr long kMaxJpegWorkingMemory = 32L << 20;
// Every scan of a progressive picture is another pass over all of it; a picture of
// more scans than this is refused.
inline constexpr int kMaxJpegScans = 100;

// Where the parts of a BMP file lie: the info header with its colour table or masks
// from byte 14 on, the rows from pixelOffset on. Only handed out once every part the
// system reads lies inside the data.
struct BmpLayout {
    std::size_t infoOffset = 14;
    std::size_t infoSize = 40; // of the file's header: 40, or 52, 56, 108, 124 for the later ones
    std::size_t pixelOffset = 0;
    std::size_t pixelBytes = 0; // of all rows, each padded to four bytes
    int width = 0;
    int height = 0; // negative for rows stored top-down
    int bitCount = 0;
    bool bitFields = false; // three colour masks
    int colours = 0;        // entries of the colour table
};

ImageFormat detectImageFormat(std::span<const std::uint8_t> data);
// The layout of an uncompressed BMP file (1, 4, 8, 16, 24 or 32 bits, RGB or bit
// fields), or nothing when any field is out of range or a part lies past the end.
std::optional<BmpLayout> readBmpLayout(std::span<const std::uint8_t> data);
// The BITMAPINFO to hand the system for a checked BMP: a 40-byte header whatever the
// file's was (the fields of the later headers, colour spaces and profiles, dropped),
// then the three masks of a bit-field picture, then the colour table.
std::vector<std::uint8_t> plainBmpInfo(std::span<const std::uint8_t> data, const BmpLayout& layout);
std::optional<PixelImage> decodePng(std::span<const std::uint8_t> data);
std::optional<PixelImage> decodeJpeg(std::span<const std::uint8_t> data);

} // namespace penta
