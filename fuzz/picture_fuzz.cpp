// Picture decoding from memory on arbitrary bytes: a PNG or JPEG decodes to a picture
// of the size it claims within the side limit, or to nothing; a BMP layout names only
// bytes inside the data, and the plain header made for it is read from inside it.
#include "drawing/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckImage(const std::optional<penta::PixelImage>& image) {
    if (!image) return;
    Check(image->width > 0 && image->width <= penta::kMaxImageSide);
    Check(image->height > 0 && image->height <= penta::kMaxImageSide);
    Check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    switch (penta::detectImageFormat(bytes)) {
    case penta::ImageFormat::Png: CheckImage(penta::decodePng(bytes)); break;
    case penta::ImageFormat::Jpeg: CheckImage(penta::decodeJpeg(bytes)); break;
    case penta::ImageFormat::Bmp:
        if (const std::optional<penta::BmpLayout> layout = penta::readBmpLayout(bytes)) {
            Check(layout->pixelOffset >= layout->infoOffset + 40);
            Check(layout->pixelOffset + layout->pixelBytes <= size);
            // Every byte the system would read, touched under the address sanitizer.
            unsigned sum = 0;
            for (std::size_t i = 0; i < layout->pixelOffset + layout->pixelBytes; ++i) sum += data[i];
            Check(sum <= 255u * size);
            // The header the system gets instead of the file's: 40 bytes, masks, table.
            const std::vector<std::uint8_t> info = penta::plainBmpInfo(bytes, *layout);
            Check(info.size() == 40 + (layout->bitFields ? 12u : 0u) + 4u * layout->colours);
        }
        break;
    case penta::ImageFormat::Unknown: break;
    }
    return 0;
}
