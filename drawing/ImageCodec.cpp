#include "drawing/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace penta {

ImageFormat detectImageFormat(std::span<const std::uint8_t> data) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), png, 8) == 0) return ImageFormat::Png;
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

static bool sizeAcceptable(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

namespace {

std::uint32_t readU32(std::span<const std::uint8_t> data, std::size_t at) {
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
           std::uint32_t(data[at + 3]) << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

} // namespace

namespace {

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kMasks = 12;

bool knownInfoSize(std::uint64_t size) {
    // BITMAPINFOHEADER and its V2, V3, V4 and V5 successors; the 64-byte OS/2 header
    // numbers its compressions differently.
    return size == kInfoHeader || size == 52 || size == 56 || size == 108 || size == 124;
}

void writeU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::optional<BmpLayout> readBmpLayout(std::span<const std::uint8_t> data) {
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    if (data.size() < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    // Sums below stay in 64 bits: on a 32-bit system a header size near 4 GB would
    // otherwise wrap around and pass.
    const std::uint64_t pixelOffset = readU32(data, 10);
    const std::uint64_t infoSize = readU32(data, 14);
    const auto width = static_cast<std::int32_t>(readU32(data, 18));
    const auto height = static_cast<std::int32_t>(readU32(data, 22));
    const int bits = readU16(data, 28);
    const std::uint32_t compression = readU32(data, 30);
    const std::uint64_t coloursUsed = readU32(data, 46);
    if (!knownInfoSize(infoSize)) return std::nullopt;
    if (width <= 0 || width > kMaxImageSide || height == 0 || height > kMaxImageSide || height < -kMaxImageSide)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != kRgb && !(compression == kBitFields && (bits == 16 || bits == 32))) return std::nullopt;
    // A paletted picture has its whole colour table, one entry for every value a pixel
    // can hold (a shorter table leaves pixels naming colours past its end); deeper ones
    // may carry one as well.
    if (bits <= 8 && coloursUsed != 0 && coloursUsed != (1u << bits)) return std::nullopt;
    const std::uint64_t colours = bits <= 8 ? (1u << bits) : coloursUsed;
    if (colours > 256) return std::nullopt;
    // The masks follow a 40-byte header; the later headers hold them.
    const std::uint64_t masks = compression == kBitFields && infoSize == kInfoHeader ? kMasks : 0;
    if (kFileHeader + infoSize + colours * 4 + masks > pixelOffset || pixelOffset >= data.size()) return std::nullopt;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    if (data.size() - pixelOffset < rowBytes * rows) return std::nullopt;
    BmpLayout layout;
    layout.infoSize = static_cast<std::size_t>(infoSize);
    layout.pixelOffset = static_cast<std::size_t>(pixelOffset);
    layout.pixelBytes = static_cast<std::size_t>(rowBytes * rows);
    layout.width = width;
    layout.height = height;
    layout.bitCount = bits;
    layout.bitFields = compression == kBitFields;
    layout.colours = static_cast<int>(colours);
    return layout;
}

std::vector<std::uint8_t> plainBmpInfo(std::span<const std::uint8_t> data, const BmpLayout& layout) {
    const auto header = data.subspan(layout.infoOffset);
    std::vector<std::uint8_t> info(header.begin(), header.begin() + kInfoHeader);
    writeU32(info, 0, kInfoHeader);
    info[12] = 1, info[13] = 0; // one plane
    writeU32(info, 20, static_cast<std::uint32_t>(layout.pixelBytes));
    writeU32(info, 32, static_cast<std::uint32_t>(layout.colours));
    writeU32(info, 36, 0); // every colour important
    if (layout.bitFields) info.insert(info.end(), header.begin() + kInfoHeader, header.begin() + kInfoHeader + kMasks);
    const std::size_t table = layout.infoSize + (layout.bitFields && layout.infoSize == kInfoHeader ? kMasks : 0);
    info.insert(info.end(), header.begin() + table, header.begin() + table + 4 * layout.colours);
    return info;
}

std::optional<PixelImage> decodePng(std::span<const std::uint8_t> data) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return std::nullopt;
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;
    PixelImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    for (std::uint32_t p : out.pixels)
        if ((p >> 24) != 0xFF) {
            out.hasAlpha = true;
            break;
        }
    return out;
}

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void jpegSilence(j_common_ptr, int) {}

// Called between the steps of reading the input: ends the decoding once a picture
// has more scans than any honest one needs.
void jpegCountScans(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxJpegScans)
        std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1);
}

// Kept free of C++ objects with destructors: a decoding error long-jumps back into
// this frame. The output and the row buffer belong to the caller.
bool decodeJpegInto(const std::uint8_t* bytes, unsigned long size, PixelImage& out, std::vector<unsigned char>& row) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Beyond this the decoder would need a backing store, which it has not: it stops
    // with an error instead of allocating.
    info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegCountScans;
    info.progress = &progress;
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), size);
    jpeg_read_header(&info, TRUE);
    // Refused before the decoder allocates for the size the header claims.
    if (!sizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (!sizeAcceptable(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    out.hasAlpha = false;
    row.resize(static_cast<std::size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
        const unsigned char* src = row.data();
        for (int x = 0; x < out.width; ++x, src += 3)
            dst[x] = 0xFF000000u | (std::uint32_t(src[0]) << 16) | (std::uint32_t(src[1]) << 8) | src[2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::optional<PixelImage> decodeJpeg(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    PixelImage out;
    std::vector<unsigned char> row;
    if (!decodeJpegInto(data.data(), static_cast<unsigned long>(data.size()), out, row)) return std::nullopt;
    return out;
}

} // namespace penta
