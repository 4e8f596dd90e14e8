// The portable picture decoders: what is no picture is refused, and a BMP layout is
// handed out only when every part the system reads lies inside the data.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/ImageCodec.h"

using namespace penta;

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

// The bytes of a BMP file: file header, 40-byte info header, colour table, rows.
struct BmpFields {
    std::int32_t width = 3, height = 2;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0, coloursUsed = 0, infoSize = 40;
    std::int64_t offsetShift = 0;  // added to the true offset of the rows
    std::int64_t sizeShift = 0;    // bytes added (or cut) at the end
};

std::vector<std::uint8_t> bmpBytes(const BmpFields& f) {
    std::vector<std::uint8_t> b;
    auto u16 = [&](std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const std::uint32_t colours = f.bits <= 8 && f.coloursUsed == 0 ? 1u << f.bits : f.coloursUsed;
    const std::uint32_t masks = f.compression == 3 ? 12 : 0;
    const std::uint32_t offset = 14 + 40 + colours * 4 + masks;
    const auto rows = static_cast<std::uint32_t>(f.height < 0 ? -std::int64_t{f.height} : f.height);
    const std::uint32_t pixels = (static_cast<std::uint32_t>(f.width) * f.bits + 31) / 32 * 4 * rows;
    b.push_back('B'), b.push_back('M');
    u32(offset + pixels), u32(0), u32(static_cast<std::uint32_t>(offset + f.offsetShift));
    u32(f.infoSize), u32(static_cast<std::uint32_t>(f.width)), u32(static_cast<std::uint32_t>(f.height));
    u16(1), u16(f.bits), u32(f.compression), u32(pixels), u32(2835), u32(2835), u32(f.coloursUsed), u32(0);
    b.resize(static_cast<std::size_t>(static_cast<std::int64_t>(offset + pixels) + f.sizeShift), 0x5A);
    return b;
}

}  // namespace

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
    };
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
    std::vector<std::uint8_t> headerOnly = bmpBytes({});
    headerOnly.resize(14 + 39);
    EXPECT_FALSE(readBmpLayout(headerOnly));
}
