// JPEG encoding: what is written decodes to the same size and, at quality 100, to
// nearly the same colours; images that cannot be encoded give nothing.

#include "drawing/JpegEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace penta;

namespace {

// Builds a w x h image of four flat quarters, pushed row by row from the top. The column term x *
// 2 / w is 0 on the left half and 1 on the right, and the row term adds 2 for the bottom half. For
// w = 34, x = 16 gives 32 / 34 = 0 and x = 17 gives 34 / 34 = 1. A 1 x 1 image holds only
// colours[0].
PixelImage Quarters(int w, int h) {
    PixelImage image;
    image.width = w;
    image.height = h;
    const std::uint32_t colours[4] = {0xFFD03020, 0xFF20A040, 0xFF3050E0, 0xFFF0F0F0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.pixels.push_back(colours[(x * 2 / w) + 2 * (y * 2 / h)]);
    return image;
}

// Returns the largest absolute difference among the three low bytes (shifts 0, 8 and 16). Bits 24
// to 31 are never compared.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

} // namespace

TEST(JpegEncoder, RoundTripKeepsSizeAndColours) {
    struct Case {
        int w, h;
    };
    // The sizes include 1 x 1 and 34 x 18, which are not whole numbers of JPEG's 8 x 8 blocks, so
    // the encoder must handle partial blocks at the right and bottom edges.
    for (Case c : {Case{1, 1}, Case{34, 18}, Case{64, 48}, Case{1024, 734}}) {
        const PixelImage image = Quarters(c.w, c.h);
        const auto bytes = encodeJpeg(image, 100);
        // Uses ASSERT rather than EXPECT because the lines below dereference bytes; a failure ends
        // this test.
        ASSERT_TRUE(bytes) << c.w << "x" << c.h;
        EXPECT_EQ(ImageFormat::Jpeg, detectImageFormat(*bytes));
        const auto decoded = decodeJpeg(*bytes);
        ASSERT_TRUE(decoded) << c.w << "x" << c.h;
        EXPECT_EQ(c.w, decoded->width);
        EXPECT_EQ(c.h, decoded->height);
        // The middle of each quarter, away from the edges where blocks blend.
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                // Picks the centre of quarter (qx, qy). For width 34, qx = 0 gives 34 / 4 = 8 and
                // qx = 1 gives 102 / 4 = 25. In the 1 x 1 case all four picks land on (0, 0),
                // which has only one colour.
                const int x = (2 * qx + 1) * c.w / 4, y = (2 * qy + 1) * c.h / 4;
                EXPECT_LE(ChannelDistance(image.at(x, y), decoded->at(x, y)), 6) << c.w << "x" << c.h;
            }
    }
}

TEST(JpegEncoder, HigherQualityIsLarger) {
    const PixelImage image = Quarters(64, 64);
    PixelImage noisy = image;
    for (std::size_t i = 0; i < noisy.pixels.size(); ++i)
        noisy.pixels[i] ^= static_cast<std::uint32_t>(i * 2654435761u) & 0x1F1F1F;
    // Dereferences both results without checking them, so it relies on both encodings succeeding.
    EXPECT_GT(encodeJpeg(noisy, 100)->size(), encodeJpeg(noisy, 30)->size());
}

TEST(JpegEncoder, RefusesImagesItCannotWrite) {
    PixelImage empty;
    EXPECT_FALSE(encodeJpeg(empty, 100));
    PixelImage short_ = Quarters(8, 8);
    // Keeps 10 pixels where 8 x 8 needs 64.
    short_.pixels.resize(10); // fewer pixels than the size says
    EXPECT_FALSE(encodeJpeg(short_, 100));
    PixelImage huge;
    // A width one past kMaxImageSide must be refused.
    huge.width = kMaxImageSide + 1;
    huge.height = 1;
    EXPECT_FALSE(encodeJpeg(huge, 100));
}
