#pragma once
// MD5 message digest (RFC 1321).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace penta {

using MD5Digest = std::array<std::uint8_t, 16>;

// Incremental digest: feed bytes with Update, then take Final once.
class MD5 {
public:
    MD5();
    void Update(std::span<const std::uint8_t> data);
    void Update(std::string_view data);
    MD5Digest Final();

private:
    void Transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_;
    std::uint64_t length_ = 0; // bytes fed so far
    std::array<std::uint8_t, 64> buffer_{};
};

} // namespace penta

// The MD5 digest of the bytes of Text.
penta::MD5Digest MD5String(std::string_view Text);
