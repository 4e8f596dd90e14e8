/*
 * Encodes a PixelImage to JPEG bytes with libjpeg. encodeJpeg checks the sides and pixel count,
 * clamps the quality and owns the row buffer. encodeJpegInto then feeds the compressor one
 * scanline at a time into a memory buffer the library allocates. Any library error long-jumps back
 * to its setjmp, which destroys the compressor and returns false. encodeJpeg copies the buffer
 * only on success.
 */
#include "drawing/JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace penta {

namespace {

struct EncodeError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces the library's exit on error with a jump back to the setjmp in encodeJpegInto; the cast
// works because manager is EncodeError's first member.
void encodeErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<EncodeError*>(info->err)->jump, 1); }
void encodeSilence(j_common_ptr, int) {}

// Kept free of C++ objects with destructors: an encoder error long-jumps back into
// this frame. The output buffer is the library's (malloc), freed by the caller.
bool encodeJpegInto(const PixelImage& image, int quality, unsigned char** out, unsigned long* size,
                    unsigned char* row) {
    jpeg_compress_struct info;
    EncodeError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = encodeErrorExit;
    error.manager.emit_message = encodeSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(info.next_scanline) * image.width;
        for (int x = 0; x < image.width; ++x) {
            // Pixels are 0xAARRGGBB, so the shifts give red, green and blue in that order and drop
            // alpha: 0xFF112233 becomes bytes 0x11, 0x22, 0x33.
            row[x * 3 + 0] = static_cast<unsigned char>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(src[x]);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeJpeg(const PixelImage& image, int quality) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return std::nullopt;
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Quality outside 1..100 is pulled in: 0 becomes 1 and 150 becomes 100.
    const bool ok = encodeJpegInto(image, std::clamp(quality, 1, 100), &buffer, &size, row.data());
    std::optional<std::vector<std::uint8_t>> result;
    if (ok && buffer && size > 0) result.emplace(buffer, buffer + size);
    // Runs on every path; std::free of a null pointer does nothing.
    std::free(buffer);
    return result;
}

} // namespace penta
