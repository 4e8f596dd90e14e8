// The portable picture decoders: what is no picture is refused, a BMP layout is
// handed out only when every part the system reads lies inside the data and the system
// gets a plain 40-byte header for it, and a JPEG is decoded within bounds of memory and
// scans.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/ImageCodec.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace penta;

// Each input carries only a format's opening bytes: the PNG signature with a chunk length but no
// chunk, the JPEG start marker and the start of a segment. They are detected by format yet refused
// by the decoder; empty data is refused too, and a single 'B' is too short to be taken for a BMP.
TEST(ImageCodec, RefusesWhatIsNoPicture) {
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    EXPECT_EQ(detectImageFormat(png), ImageFormat::Png);
    EXPECT_FALSE(decodePng(png));
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    EXPECT_EQ(detectImageFormat(jpeg), ImageFormat::Jpeg);
    EXPECT_FALSE(decodeJpeg(jpeg));
    EXPECT_FALSE(decodeJpeg({}));
    EXPECT_EQ(detectImageFormat(std::vector<std::uint8_t>{'B'}), ImageFormat::Unknown);
}

namespace {

// The bytes of a BMP file: file header, info header (40 bytes, or one of the later
// ones holding the masks, its colour space an embedded profile far past the end),
// masks after a 40-byte header, colour table (entry i is i, i + 1, i + 2, 0), rows.
struct BmpFields {
    std::int32_t width = 3, height = 2;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0, coloursUsed = 0, infoSize = 40;
    std::uint32_t headerBytes = 40; // of the info header written, whatever infoSize says
    std::int64_t offsetShift = 0;   // added to the true offset of the rows
    std::int64_t sizeShift = 0;     // bytes added (or cut) at the end
};

// The red, green and blue masks of a 32-bit picture, written after or inside the info header
// whenever compression is 3, which the BMP format defines as bit fields.
constexpr std::uint32_t kMasks[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};

// Default fields give 3 x 2 at 24 bits: each row is (3 * 24 + 31) / 32 * 4 = 12 bytes, 24 bytes of
// pixels, the rows at 14 + 40 = 54, and 78 bytes in all.
std::vector<std::uint8_t> bmpBytes(const BmpFields& f) {
    std::vector<std::uint8_t> b;
    auto u16 = [&](std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // At 8 bits or fewer, 0 colours used means the full table of 2^bits entries; otherwise exactly
    // coloursUsed entries are written, even at 24 bits.
    const std::uint32_t colours = f.bits <= 8 && f.coloursUsed == 0 ? 1u << f.bits : f.coloursUsed;
    // With a 40-byte header the masks come after it; a later header holds them inside itself, at
    // the same bytes.
    const std::uint32_t masksAfter = f.compression == 3 && f.headerBytes == 40 ? 12 : 0;
    const std::uint32_t offset = 14 + f.headerBytes + masksAfter + colours * 4;
    // Negated in 64 bits, so that a height of INT32_MIN gives 2^31 rows instead of overflowing.
    const auto rows = static_cast<std::uint32_t>(f.height < 0 ? -std::int64_t{f.height} : f.height);
    // Each row is padded up to a whole number of 4-byte words.
    const std::uint32_t pixels = (static_cast<std::uint32_t>(f.width) * f.bits + 31) / 32 * 4 * rows;
    b.push_back('B');
    b.push_back('M');
    u32(offset + pixels);
    u32(0);
    u32(static_cast<std::uint32_t>(offset + f.offsetShift));
    u32(f.infoSize);
    u32(static_cast<std::uint32_t>(f.width));
    u32(static_cast<std::uint32_t>(f.height));
    u16(1);
    u16(f.bits);
    u32(f.compression);
    u32(pixels);
    u32(2835);
    u32(2835);
    u32(f.coloursUsed);
    // The important-colours field gets a nonzero value here; the plain header handed to the system
    // must carry 0 there, as checked at byte 36.
    u32(7);
    if (f.compression == 3)
        for (std::uint32_t m : kMasks) u32(m);
    // Only headers of 108 bytes or more reach the colour space. The profile's offset and size at
    // header byte 112 fall beyond a 108-byte header and are cut off again by the resize below, so
    // only a 124-byte header keeps them; these cases are still accepted.
    if (f.headerBytes >= 108) {
        b.resize(14 + 56), u32(0x4D424544);                   // the colour space: 'MBED', an embedded profile
        b.resize(14 + 112), u32(0x7FFFFFF0), u32(0x00100000); // the profile's offset and size
    }
    // Cuts or zero-pads the header to headerBytes, whatever infoSize claims, and leaves room for
    // masks written after a 40-byte header.
    b.resize(14 + f.headerBytes + masksAfter);
    for (std::uint32_t i = 0; i < colours; ++i)
        b.insert(b.end(), {std::uint8_t(i), std::uint8_t(i + 1), std::uint8_t(i + 2), 0});
    // The pixel bytes are filler; a negative sizeShift cuts into them. offsetShift changes only
    // the recorded offset, never where the data lies.
    b.resize(static_cast<std::size_t>(static_cast<std::int64_t>(offset + pixels) + f.sizeShift), 0x5A);
    return b;
}

// Sets infoSize and headerBytes together, so the header is written at the size it claims.
BmpFields laterHeader(std::uint32_t size, std::uint16_t bits, std::uint32_t compression) {
    BmpFields f;
    f.infoSize = f.headerBytes = size;
    f.bits = bits;
    f.compression = compression;
    return f;
}

} // namespace

// In these cases a palette picture is accepted only with a table of exactly 2^bits entries, while
// a 24-bit one may carry any table. Four shifted bytes put the rows inside the colour table. 4096
// x 4096 at 1 bit needs 512 bytes a row, 2 MB in all, and is accepted; 8192 x 8192 is refused.
TEST(ImageCodec, BmpLayoutOnlyWhenEveryPartLiesInside) {
    struct Case {
        const char* what;
        BmpFields fields;
        bool accepted;
    };
    auto with = [](auto change) {
        BmpFields f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"24 bits", {}, true},
        {"top-down rows", with([](BmpFields& f) { f.height = -2; }), true},
        {"8 bits with its table", with([](BmpFields& f) { f.bits = 8; }), true},
        {"1 bit, two colours used", with([](BmpFields& f) { f.bits = 1, f.coloursUsed = 2; }), true},
        {"32 bits with masks", with([](BmpFields& f) { f.bits = 32, f.compression = 3; }), true},
        {"extra bytes after the rows", with([](BmpFields& f) { f.sizeShift = 7; }), true},
        {"rows cut short", with([](BmpFields& f) { f.sizeShift = -1; }), false},
        {"rows start past the end", with([](BmpFields& f) { f.offsetShift = 1000; }), false},
        {"rows over the colour table", with([](BmpFields& f) { f.bits = 8, f.offsetShift = -4; }), false},
        {"header size near 4 GB", with([](BmpFields& f) { f.infoSize = 0xFFFFFFF0u; }), false},
        {"header shorter than 40", with([](BmpFields& f) { f.infoSize = 12; }), false},
        {"too many colours", with([](BmpFields& f) { f.bits = 8, f.coloursUsed = 257; }), false},
        {"8 bits, table of 16 colours", with([](BmpFields& f) { f.bits = 8, f.coloursUsed = 16; }), false},
        {"4 bits, table of 2 colours", with([](BmpFields& f) { f.bits = 4, f.coloursUsed = 2; }), false},
        {"4 bits, table of 32 colours", with([](BmpFields& f) { f.bits = 4, f.coloursUsed = 32; }), false},
        {"24 bits with a table of 16", with([](BmpFields& f) { f.coloursUsed = 16; }), true},
        {"run-length compression", with([](BmpFields& f) { f.bits = 8, f.compression = 1; }), false},
        {"masks on 24 bits", with([](BmpFields& f) { f.compression = 3; }), false},
        {"2 bits", with([](BmpFields& f) { f.bits = 2; }), false},
        {"zero width", with([](BmpFields& f) { f.width = 0; }), false},
        {"zero height", with([](BmpFields& f) { f.height = 0; }), false},
        {"wider than the limit", with([](BmpFields& f) { f.width = kMaxImageSide + 1, f.sizeShift = 0; }), false},
        {"4096 x 4096", with([](BmpFields& f) { f.width = 4096, f.height = 4096, f.bits = 1; }), true},
        {"8192 x 8192", with([](BmpFields& f) { f.width = 8192, f.height = 8192, f.bits = 1; }), false},
        {"lowest height", with([](BmpFields& f) { f.height = INT32_MIN; }), false},
        {"V2 header with masks", laterHeader(52, 32, 3), true},
        {"V3 header with masks", laterHeader(56, 16, 3), true},
        {"V4 header", laterHeader(108, 24, 0), true},
        {"V5 header with masks", laterHeader(124, 32, 3), true},
        {"V5 header, 8 bits", laterHeader(124, 8, 0), true},
        {"OS/2 64-byte header", laterHeader(64, 24, 0), false},
        {"header of 41 bytes", laterHeader(41, 24, 0), false},
    };
    // The format is checked first, so each refusal comes from readBmpLayout and not from
    // detection; an accepted layout must match the fields and keep its pixels inside the data.
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = bmpBytes(c.fields);
        ASSERT_EQ(detectImageFormat(bytes), ImageFormat::Bmp) << c.what;
        const std::optional<BmpLayout> layout = readBmpLayout(bytes);
        EXPECT_EQ(layout.has_value(), c.accepted) << c.what;
        if (!layout) continue;
        EXPECT_EQ(layout->width, c.fields.width) << c.what;
        EXPECT_EQ(layout->height, c.fields.height) << c.what;
        EXPECT_EQ(layout->bitCount, c.fields.bits) << c.what;
        EXPECT_LE(layout->pixelOffset + layout->pixelBytes, bytes.size()) << c.what;
    }
    // Only 39 bytes of the info header remain, one short of the smallest accepted header.
    std::vector<std::uint8_t> headerOnly = bmpBytes({});
    headerOnly.resize(14 + 39);
    EXPECT_FALSE(readBmpLayout(headerOnly));
}

// Whatever header the file has, the system gets a 40-byte header followed by the masks and the
// colour table. The V4 case at 8 bits has 0 colours used and so gets the full 256; the 24-bit case
// gets no table.
TEST(ImageCodec, TheSystemGetsAPlainHeaderWithTheMasksAndColourTable) {
    struct Case {
        const char* what;
        BmpFields fields;
        std::size_t masks, colours;
    };
    const Case cases[] = {
        {"40 bytes, masks after it", laterHeader(40, 32, 3), 3, 0},
        {"V5, masks inside it", laterHeader(124, 32, 3), 3, 0},
        {"V4, 8 bits", laterHeader(108, 8, 0), 0, 256},
        {"V5, 24 bits", laterHeader(124, 24, 0), 0, 0},
        {"40 bytes, 1 bit", laterHeader(40, 1, 0), 0, 2},
    };
    // Reads a little-endian 32-bit value, the byte order of every BMP field.
    auto u32 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = bmpBytes(c.fields);
        const std::optional<BmpLayout> layout = readBmpLayout(bytes);
        ASSERT_TRUE(layout);
        const std::vector<std::uint8_t> info = plainBmpInfo(bytes, *layout);
        ASSERT_EQ(info.size(), 40 + 4 * (c.masks + c.colours));
        EXPECT_EQ(u32(info, 0), 40u);
        EXPECT_EQ(u32(info, 4), std::uint32_t(c.fields.width));
        EXPECT_EQ(u32(info, 8), std::uint32_t(c.fields.height));
        EXPECT_EQ(info[12], 1);
        EXPECT_EQ(info[14], c.fields.bits);
        EXPECT_EQ(u32(info, 16), c.fields.compression);
        EXPECT_EQ(u32(info, 20), layout->pixelBytes);
        EXPECT_EQ(u32(info, 32), c.colours);
        EXPECT_EQ(u32(info, 36), 0u);
        for (std::size_t m = 0; m < c.masks; ++m) EXPECT_EQ(u32(info, 40 + 4 * m), kMasks[m]);
        // bmpBytes wrote entry i as the bytes i, i + 1, i + 2 and 0, each kept to 8 bits: entry
        // 255 is 255, 0, 1, read back as 0x0100FF.
        for (std::size_t i = 0; i < c.colours; ++i)
            EXPECT_EQ(u32(info, 40 + 4 * (c.masks + i)), std::uint32_t(i & 0xFF) | std::uint32_t((i + 1) & 0xFF) << 8 |
                                                             std::uint32_t((i + 2) & 0xFF) << 16)
                << i;
    }
}

namespace {

// A JPEG of w x h pixels in colour; progressive in `scans` scans (the DC of all three
// components, then each component's AC coefficients in bands), or baseline for 0.
std::vector<std::uint8_t> jpegBytes(int w, int h, int scans) {
    // jpeg_mem_dest allocates the output buffer; its bytes are copied into the vector before it is
    // freed.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        // The first scan holds the DC coefficients of all three components, from 0 to 0, with no
        // successive approximation.
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        const int bands = scans - 1; // 3 to 189
        for (int component = 0; component < 3; ++component) {
            // The AC bands are shared out as evenly as they go, and each component's bands
            // together cover coefficients 1 to 63. With 10 scans, 9 bands give each component 3: 1
            // to 21, 22 to 42 and 43 to 63. With 190 scans each band holds a single coefficient.
            const int own = bands / 3 + (component < bands % 3 ? 1 : 0);
            for (int band = 0; band < own; ++band)
                script.push_back({1, {component, 0, 0, 0}, 1 + band * 63 / own, (band + 1) * 63 / own, 0, 0});
        }
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    // Green is a constant 90 on every pixel; it is what the scan test reads back after lossy
    // decoding.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; ++x)
            row[3 * x] = std::uint8_t(x * 7 + info.next_scanline), row[3 * x + 1] = 90,
                    row[3 * x + 2] = std::uint8_t(x);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// The same JPEG claiming another size in its frame header: its scans then fall short,
// which the decoder takes as a picture cut off (grey where data is missing).
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> jpeg, int w, int h) {
    // Finds the first baseline (0xC0) or progressive (0xC2) frame marker. The height follows at
    // bytes 5 and 6 past it and the width at 7 and 8, both big-endian; the loop bound keeps byte 8
    // inside the data.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(h >> 8), jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8), jpeg[i + 8] = std::uint8_t(w);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

} // namespace

TEST(ImageCodec, JpegScansAreBounded) {
    // One scan over the limit is refused, and so is 190, the most jpegBytes can build; within the
    // limit, the green of pixel (3, 5) must come back near 90.
    for (int scans : {10, kMaxJpegScans, kMaxJpegScans + 1, 190}) {
        const std::optional<PixelImage> image = decodeJpeg(jpegBytes(16, 16, scans));
        EXPECT_EQ(image.has_value(), scans <= kMaxJpegScans) << scans << " scans";
        if (!image) continue;
        EXPECT_EQ(image->width, 16);
        EXPECT_NEAR(int(image->at(3, 5) >> 8 & 0xFF), 90, 8) << scans << " scans";
    }
}

TEST(ImageCodec, JpegDecodingStaysWithinItsWorkingMemory) {
    // A progressive picture keeps all of its coefficients: at 4096 x 4096 (48 MB even
    // with its colour at half resolution) it is refused before they are allocated; at
    // 1024 x 1024 it decodes. A baseline picture needs a few rows only, at any size.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> jpeg;
        bool decoded;
    };
    const Case cases[] = {
        {"progressive 1024 x 1024", jpegBytes(1024, 1024, 10), true},
        {"progressive claiming 4096 x 4096", claimingSize(jpegBytes(16, 16, 10), 4096, 4096), false},
        {"progressive claiming 2048 x 2048", claimingSize(jpegBytes(16, 16, 10), 2048, 2048), true},
        {"baseline claiming 4096 x 4096", claimingSize(jpegBytes(16, 16, 0), 4096, 4096), true},
    };
    // A decoded picture must hold exactly one pixel value for each of its width x height pixels,
    // whether or not it was cut short.
    for (const Case& c : cases) {
        const std::optional<PixelImage> image = decodeJpeg(c.jpeg);
        EXPECT_EQ(image.has_value(), c.decoded) << c.what;
        if (image) {
            EXPECT_EQ(image->pixels.size(), std::size_t(image->width) * image->height) << c.what;
        }
    }
}
