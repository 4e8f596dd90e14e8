// Text helpers on arbitrary bytes: the pieces they return are parts of the input, a cut
// around a marker puts the text back together, and compression round-trips.
#include "common/StringFunctions50.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Inflate(const std::string& compressed, std::size_t expected) {
    std::string out(expected + 1, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    Check(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                     static_cast<uLong>(compressed.size())) == Z_OK);
    out.resize(size);
    return out;
}

} // namespace

// Input: one control byte (token number and case folding), then the text, a zero byte
// and the separator or marker.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int n = data[0] & 0x0F;
    const bool ignoreCase = data[0] & 0x80;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t zero = input.find('\0');
    std::string_view text = input.substr(0, zero);
    std::string_view sub = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

    std::string token = GetToken(text, n, sub);
    Check(token.empty() || text.find(token) != std::string_view::npos);
    Check(token.size() <= text.size());

    std::size_t at = penta::FindText(text, sub, ignoreCase);
    std::string before = CopyBefore(text, sub, ignoreCase);
    std::string after = CopyAfter(text, sub, ignoreCase);
    if (at == std::string_view::npos) {
        Check(before.empty() && after.empty());
    } else {
        Check(at + sub.size() <= text.size());
        Check(before.size() == at);
        Check(before + std::string(text.substr(at, sub.size())) + after == text);
    }

    std::string kept = FilterChars(text, penta::ByteRange(32, 255));
    for (char c : kept) Check(static_cast<unsigned char>(c) >= 32);

    if (text.size() <= 4096) Check(Inflate(CompressString(text), text.size()) == text);
    return 0;
}
