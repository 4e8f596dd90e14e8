// The portable picture decoders: what is no picture is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/ImageCodec.h"

using namespace penta;

TEST(ImageCodec, RefusesWhatIsNoPicture) {
    // Only the signature and a first chunk length are here, so detection succeeds from the header
    // but decoding must fail on the missing chunk data.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    EXPECT_EQ(detectImageFormat(png), ImageFormat::Png);
    EXPECT_FALSE(decodePng(png));
    // Start-of-image and an APP0 marker with its length, but no segment body behind them.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    EXPECT_EQ(detectImageFormat(jpeg), ImageFormat::Jpeg);
    EXPECT_FALSE(decodeJpeg(jpeg));
    EXPECT_FALSE(decodeJpeg({}));
    // A single byte matches neither signature.
    EXPECT_EQ(detectImageFormat(std::vector<std::uint8_t>{'B'}), ImageFormat::Unknown);
}
