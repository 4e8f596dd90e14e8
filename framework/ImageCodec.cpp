/*
 * Recognises PNG, JPEG and BMP data by its leading bytes and decodes PNG and JPEG into PixelImage
 * buffers of 0xAARRGGBB pixels, top row first. Both decoders refuse pictures whose sides fall
 * outside 1 to kMaxImageSide before allocating any pixels, and return nullopt on any decoding
 * failure. JPEG decoding runs in a separate function so that libjpeg's error long-jump lands in a
 * frame holding no C++ objects, while the caller owns the output and the row buffer.
 */
#include "framework/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace penta {

// Only the leading bytes are checked, longest signature first; a two-byte input of "BM" gives Bmp,
// and an empty span gives Unknown.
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

std::optional<PixelImage> decodePng(std::span<const std::uint8_t> data) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return std::nullopt;
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // On little-endian Windows, BGRA byte order reads back as 0xAARRGGBB words; a row stride of 0
    // lets libpng derive rows of width pixels.
    image.format = PNG_FORMAT_BGRA;
    PixelImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The scan stops at the first pixel whose alpha is not 255, so a fully opaque picture is read
    // to its end and keeps hasAlpha false.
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

// libjpeg's error_exit must not return, so it jumps back to the setjmp in decodeJpegInto, which
// then destroys the decompressor and returns false.
void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the message output so that warnings and traces are not printed.
void jpegSilence(j_common_ptr, int) {}

// Kept free of C++ objects with destructors: a decoding error long-jumps back into
// this frame. The output and the row buffer belong to the caller.
bool decodeJpegInto(const std::uint8_t* bytes, unsigned long size, PixelImage& out,
                    std::vector<unsigned char>& row) {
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
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), size);
    jpeg_read_header(&info, TRUE);
    // Asking for RGB output makes a greyscale or YCbCr source come out as three bytes per pixel,
    // which the check after start and the packing loop rely on.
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
        // Red, green and blue bytes become 0xFFRRGGBB; a pixel of 10, 20, 30 becomes 0xFF0A141E.
        for (int x = 0; x < out.width; ++x, src += 3)
            dst[x] = 0xFF000000u | (std::uint32_t(src[0]) << 16) | (std::uint32_t(src[1]) << 8) | src[2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<PixelImage> decodeJpeg(std::span<const std::uint8_t> data) {
    // Empty input is refused before libjpeg is set up.
    if (data.empty()) return std::nullopt;
    PixelImage out;
    std::vector<unsigned char> row;
    if (!decodeJpegInto(data.data(), static_cast<unsigned long>(data.size()), out, row)) return std::nullopt;
    return out;
}

}  // namespace penta
