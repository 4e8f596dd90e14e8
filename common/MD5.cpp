/*
 * Computes MD5 digests incrementally. Update gathers bytes into 64-byte blocks and passes each
 * full block to Transform, which mixes it into the four-word state. Final feeds the standard
 * padding and bit length through Update, then writes the state out as 16 bytes. The object holds
 * the running state, a byte count and a partial block, and it takes one Final after any number of
 * Updates.
 */
#include "common/MD5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace penta {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Block words are read little-endian as MD5 requires, whatever the host's byte order.
std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

MD5::MD5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void MD5::Transform(const std::uint8_t* block) {
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = LoadLittleEndian(block + 4 * i);

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t mixed;
        int word;
        // Each group of 16 steps has its own mixing function and its own order of message words;
        // e.g. step 17, in the second group, reads word (5*17+1)%16 = 6.
        switch (i / 16) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = i;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            word = (5 * i + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * i + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * i) % 16;
            break;
        }
        std::uint32_t rotated = std::rotl(a + mixed + kSine[i] + words[word], static_cast<int>(kShift[i]));
        // The four registers rotate every step, and only b takes the newly mixed value.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding this block's result to the previous state chains the blocks together.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::Update(std::span<const std::uint8_t> data) {
    // used is the number of bytes of a partial block already buffered; an input too short to
    // complete that block only extends the buffer.
    std::size_t used = length_ % 64;
    length_ += data.size();
    std::size_t offset = 0;
    if (used > 0) {
        std::size_t fill = std::min(data.size(), 64 - used);
        std::memcpy(buffer_.data() + used, data.data(), fill);
        offset = fill;
        if (used + fill < 64) return;
        Transform(buffer_.data());
    }
    // Full blocks are hashed directly from the input without copying; the remainder, under 64
    // bytes, waits in the buffer for the next call.
    for (; offset + 64 <= data.size(); offset += 64) Transform(data.data() + offset);
    if (offset < data.size()) std::memcpy(buffer_.data(), data.data() + offset, data.size() - offset);
}

void MD5::Update(std::string_view data) {
    Update(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

MD5Digest MD5::Final() {
    // Padding: one 0x80 byte, zeros up to 56 mod 64, then the bit length little-endian.
    std::uint64_t bits = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // E.g. with 60 bytes fed, 120 - 60 = 60 padding bytes plus 8 length bytes make 128 in total,
    // two whole blocks; at 56 the pad is 64, which fills the 72-byte array.
    std::size_t padLength = (length_ % 64 < 56 ? 56 : 120) - length_ % 64;
    for (int i = 0; i < 8; ++i) padding[padLength + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(std::span<const std::uint8_t>(padding, padLength + 8));

    // Each state word is written out low byte first.
    MD5Digest digest;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (8 * j));
    return digest;
}

} // namespace penta

penta::MD5Digest MD5String(std::string_view Text) {
    penta::MD5 md5;
    md5.Update(Text);
    return md5.Final();
}
