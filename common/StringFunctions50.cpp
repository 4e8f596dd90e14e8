/*
 * Provides a GBK-aware substring search, the text helpers built on it, and zlib compression of a
 * stream or a string. FindText walks the text one character at a time, so a match never starts on
 * the second byte of a double-byte character. GetToken, CopyBefore and CopyAfter locate their
 * separators through it. CompressStream feeds the source to deflate in blocks and writes each
 * output buffer to the destination as it fills.
 */
#include "common/StringFunctions50.h"

#include <zlib.h>

#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace penta {

ByteSet ByteRange(unsigned char first, unsigned char last) {
    ByteSet set;
    // The counter is unsigned rather than unsigned char, so a range ending at 255 stops instead of
    // wrapping.
    for (unsigned value = first; value <= last; ++value) set.set(value);
    return set;
}

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether Sub stands at Text[at], comparing byte for byte or with ASCII letters folded.
// Only single-byte characters of Sub fold; Sub is aligned with Text's characters.
bool MatchesAt(std::string_view text, std::string_view sub, std::size_t at, bool ignoreCase) {
    if (!ignoreCase) return text.compare(at, sub.size(), sub) == 0;
    bool secondByte = false;
    for (std::size_t i = 0; i < sub.size(); ++i) {
        char a = text[at + i], b = sub[i];
        // Only bytes that start a character of sub go through FoldAscii; the trailing byte of a
        // double-byte character is compared as it stands.
        bool fold = !secondByte;
        secondByte = !secondByte && IsGbkLeadByte(static_cast<unsigned char>(b));
        if (fold ? FoldAscii(a) != FoldAscii(b) : a != b) return false;
    }
    return true;
}

} // namespace

std::size_t FindText(std::string_view Text, std::string_view Sub, bool IgnoreCase, std::size_t From) {
    if (Sub.empty() || Sub.size() > Text.size()) return std::string_view::npos;
    std::size_t at = 0;
    while (at + Sub.size() <= Text.size()) {
        // Positions before From are still walked so that character alignment holds; a From inside
        // a double-byte character takes effect at the next character start.
        if (at >= From && MatchesAt(Text, Sub, at, IgnoreCase)) return at;
        bool doubleByte = IsGbkLeadByte(static_cast<unsigned char>(Text[at])) && at + 1 < Text.size();
        at += doubleByte ? 2 : 1;
    }
    return std::string_view::npos;
}

} // namespace penta

// N counts from 0: GetToken("a,b,c", 1, ",") gives "b". An N past the last separator, or a
// negative N, gives an empty string. With an empty Sep no separator is ever found, so N = 0
// returns the whole text.
std::string GetToken(std::string_view Text, int N, std::string_view Sep) {
    if (N < 0) return {};
    std::size_t start = 0;
    for (int piece = 0; piece < N; ++piece) {
        std::size_t at = penta::FindText(Text, Sep, false, start);
        if (at == std::string_view::npos) return {};
        start = at + Sep.size();
    }
    std::size_t end = penta::FindText(Text, Sep, false, start);
    return std::string(Text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// When Sub is absent, both CopyBefore and CopyAfter return an empty string, the same result as a
// match at the very start or the very end.
std::string CopyBefore(std::string_view Text, std::string_view Sub, bool IgnoreCase) {
    std::size_t at = penta::FindText(Text, Sub, IgnoreCase);
    return at == std::string_view::npos ? std::string() : std::string(Text.substr(0, at));
}

std::string CopyAfter(std::string_view Text, std::string_view Sub, bool IgnoreCase) {
    std::size_t at = penta::FindText(Text, Sub, IgnoreCase);
    return at == std::string_view::npos ? std::string() : std::string(Text.substr(at + Sub.size()));
}

std::string FilterChars(std::string_view Text, const penta::ByteSet& Set) {
    std::string kept;
    kept.reserve(Text.size());
    for (char c : Text)
        if (Set.test(static_cast<unsigned char>(c))) kept.push_back(c);
    return kept;
}

namespace {

constexpr std::size_t kSourceBlock = 16534;

struct DeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};

} // namespace

void CompressStream(std::istream& Source, std::ostream& Dest) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib: deflateInit failed");
    // The guard calls deflateEnd on every exit, including the exceptions thrown below.
    std::unique_ptr<z_stream, DeflateEnd> guard(&stream);

    std::array<char, 16384> output;
    // With Z_NO_FLUSH it repeats while deflate fills the whole output buffer; with Z_FINISH it
    // repeats until deflate reports the stream end.
    auto drain = [&](int flush) {
        int result;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(output.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) throw std::runtime_error("zlib: deflate failed");
            Dest.write(output.data(), static_cast<std::streamsize>(output.size() - stream.avail_out));
        } while (flush == Z_FINISH ? result != Z_STREAM_END : stream.avail_out == 0);
    };

    std::vector<char> block(kSourceBlock);
    // A short last read sets failbit but still reports its bytes through gcount, so the loop stops
    // only when a read yields nothing.
    while (Source.read(block.data(), static_cast<std::streamsize>(block.size())), Source.gcount() > 0) {
        stream.next_in = reinterpret_cast<Bytef*>(block.data());
        stream.avail_in = static_cast<uInt>(Source.gcount());
        drain(Z_NO_FLUSH);
    }
    // Reaching the end of the source is not an error for the caller's stream.
    if (Source.eof()) Source.clear(Source.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    drain(Z_FINISH);
}

// Returns the zlib-format compression of Text's bytes.
std::string CompressString(std::string_view Text) {
    std::istringstream source{std::string(Text)};
    std::ostringstream dest;
    CompressStream(source, dest);
    return std::move(dest).str();
}
