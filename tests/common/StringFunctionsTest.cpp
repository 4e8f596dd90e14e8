/*
 * Exercises the GBK-aware string helpers (GetToken, CopyBefore and CopyAfter, FilterChars) and the
 * zlib compression helpers CompressString and CompressStream. Inflate and Compress2AtLevel9 call
 * zlib directly, so compressed output is checked against an independent decoder and an independent
 * encoder. Sample builds the same mixed ASCII and GBK text on every run. RecordingSource logs each
 * bulk read size requested of its stream buffer.
 */
#include "common/StringFunctions50.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Two GBK characters: "把" = B0 D1, "好" = BA C3; "\xB0\x7C" is a character whose second
// byte is '|', "\xB0\x61" one whose second byte is 'a'.
const std::string kBarTrail = "\xB0\x7C";
// A case-insensitive search for 'a' can only skip this text if the matcher treats 0x61 as the
// trail of the character.
const std::string kLowerATrail = "\xB0\x61";

struct TokenCase {
    std::string text;
    int n;
    std::string sep;
    std::string expected;
};

// Every separator counts, so empty pieces are counted too: "a,,b" splits into "a", "", "b". An
// index that is negative or past the last piece gives "", and an empty separator returns the whole
// text.
TEST(GetToken, PicksThePieceOrNothing) {
    const TokenCase cases[] = {
        {"one two three", 0, " ", "one"},
        {"one two three", 1, " ", "two"},
        {"one two three", 2, " ", "three"},
        {"one two three", 3, " ", ""},
        {"one two three", -1, " ", ""},
        {"a,,b", 1, ",", ""},
        {"a,,b", 2, ",", "b"},
        {",a", 0, ",", ""},
        {"a,", 1, ",", ""},
        {"a,", 2, ",", ""},
        {"", 0, ",", ""},
        {"whole", 0, ",", "whole"},
        {"a::b::c", 2, "::", "c"},
        {"whole", 0, "", "whole"},
        // '|' as the second byte of a character is not a separator.
        {"x" + kBarTrail + "y|z", 0, "|", "x" + kBarTrail + "y"},
        {"x" + kBarTrail + "y|z", 1, "|", "z"},
    };
    // The text, index and separator are quoted in the message, so empty strings stay visible.
    for (const auto& c : cases)
        EXPECT_EQ(GetToken(c.text, c.n, c.sep), c.expected) << '"' << c.text << "\" " << c.n << " \"" << c.sep << '"';
}

struct CutCase {
    std::string text;
    std::string sub;
    bool ignoreCase;
    std::string before;
    std::string after;
};

// Both functions cut at the first match only. When nothing matches, or the marker is empty or
// longer than the text, both give "". In kLowerATrail + "A", the 0x61 inside the character is
// skipped, so 'A' at index 2 matches: before is kLowerATrail and after is "".
TEST(CopyBeforeAndAfter, CutAtTheFirstOccurrence) {
    const CutCase cases[] = {
        {"x<12>", "<", false, "x", "12>"},
        {"<12>", "<", false, "", "12>"},
        {"x<", "<", false, "x", ""},
        {"a<b<c", "<", false, "a", "b<c"},
        {"x<12>", "[", false, "", ""},
        {"x<12>", "", false, "", ""},
        {"", "<", false, "", ""},
        {"<", "<<", false, "", ""},
        {"HelloWorld", "world", false, "", ""},
        {"HelloWorld", "world", true, "Hello", ""},
        {"HelloWorld", "LOW", true, "Hel", "orld"},
        // A match inside a double-byte character does not count.
        {"x" + kBarTrail + "|y", "|", false, "x" + kBarTrail, "y"},
        {kLowerATrail + "A", "a", true, kLowerATrail, ""},
        {kLowerATrail, "a", true, "", ""},
        // Double-byte characters of the marker are compared as they stand.
        {"\xBA\xC3x\xB0\xD1y", "X\xB0\xD1", true, "\xBA\xC3", "y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyBefore(c.text, c.sub, c.ignoreCase), c.before) << c.text << " / " << c.sub;
        EXPECT_EQ(CopyAfter(c.text, c.sub, c.ignoreCase), c.after) << c.text << " / " << c.sub;
    }
}

TEST(FilterChars, KeepsOnlyBytesOfTheSetInOrder) {
    const penta::ByteSet printable = penta::ByteRange(32, 255);
    // The literal is split because the hex escape would otherwise swallow the 'b' that follows.
    // The explicit length 7 covers a, 0x01, b, 0x1F, tab, c and 0x7F, and tab is dropped like the
    // other controls.
    EXPECT_EQ(FilterChars(std::string("a\x01"
                                      "b\x1F\tc\x7F",
                                      7),
                          printable),
              "abc\x7F");
    // Both GBK bytes lie above 32, so they stay.
    EXPECT_EQ(FilterChars("\xB0\xD1 x", printable), "\xB0\xD1 x");
    EXPECT_EQ(FilterChars(std::string("\0\0a", 3), printable), "a");
    EXPECT_EQ(FilterChars("", printable), "");
    EXPECT_EQ(FilterChars("a1b2c3", penta::ByteRange('0', '9')), "123");
    // An empty set keeps nothing.
    EXPECT_EQ(FilterChars("abc", penta::ByteSet{}), "");
}

// Feeds the whole input at once and drains the output 4096 bytes at a time while inflate returns
// Z_OK. It then requires Z_STREAM_END with no input left, so trailing bytes after the stream fail
// the test.
std::string Inflate(const std::string& compressed) {
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    // next_in is not const in zlib's default build; inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char buffer[4096];
    int result;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // Appends only what this call produced: the buffer size minus the space still free.
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (result == Z_OK);
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the end of the zlib stream";
    inflateEnd(&stream);
    return out;
}

// Reference encoder: compressBound gives a size that always suffices, and compress2 writes the
// real size back so the string can be trimmed to it.
std::string Compress2AtLevel9(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// A fixed seed and a linear congruential step make the same text on every run; unsigned arithmetic
// wraps modulo 2^32 without undefined behaviour.
std::string Sample(std::size_t size) {
    std::string text;
    unsigned seed = 12345;
    while (text.size() < size) {
        seed = seed * 1103515245 + 12345;
        // Bit 8 of the seed picks a GBK character or a space, and the trailing resize may split
        // the last character in half.
        text += "T1A55E3-" + std::to_string(seed % 977) + (seed & 0x100 ? "\xB0\xD1" : " ");
    }
    text.resize(size);
    return text;
}

TEST(CompressString, IsTheZlibStreamAtLevel9) {
    // The sizes include 0 and sit around 16534, the block size that CompressStream reads in.
    for (std::size_t size : {0u, 1u, 40u, 16533u, 16534u, 16535u, 100000u}) {
        std::string text = Sample(size);
        std::string compressed = CompressString(text);
        ASSERT_GE(compressed.size(), 2u);
        // zlib header: deflate with a 32K window, level flag "maximum compression".
        EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0xDA);
        // The output must equal compress2 at level 9 byte for byte, not merely decode to the same
        // text.
        EXPECT_EQ(compressed, Compress2AtLevel9(text)) << size;
        EXPECT_EQ(Inflate(compressed), text) << size;
    }
}

// Two texts that differ only in their last character must not give the same output.
TEST(CompressString, DiffersForTheMarkersOfDifferentTables) {
    EXPECT_NE(CompressString("{00017D3C-1760-4799-BA81-8F3E8EB0F37C}-1A"),
              CompressString("{00017D3C-1760-4799-BA81-8F3E8EB0F37C}-1B"));
}

// A source that records the size of every read its reader asks for.
class RecordingSource : public std::stringbuf {
public:
    // The stream buffer is opened for reading only.
    explicit RecordingSource(const std::string& data) : std::stringbuf(data, std::ios::in) {}
    std::vector<std::streamsize> reads;

protected:
    // Bulk reads such as istream::read go through sgetn to this function; it records the requested
    // count and then reads as normal.
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        reads.push_back(n);
        return std::stringbuf::xsgetn(s, n);
    }
};

// The seek means CompressStream must start where the stream stands, not at the buffer's start. 2 *
// 16534 + 100 bytes give two full reads and then a remainder.
TEST(CompressStream, ReadsBlocksOf16534BytesFromTheCurrentPosition) {
    const std::string prefix = "already read;";
    const std::string body = Sample(2 * 16534 + 100);
    RecordingSource buffer(prefix + body);
    std::istream source(&buffer);
    source.seekg(static_cast<std::streamoff>(prefix.size()));
    std::ostringstream dest;

    CompressStream(source, dest);

    ASSERT_GE(buffer.reads.size(), 3u);
    EXPECT_EQ(buffer.reads[0], 16534);
    EXPECT_EQ(buffer.reads[1], 16534);
    EXPECT_EQ(Inflate(dest.str()), body);
    EXPECT_TRUE(source.good()) << "the end of the source leaves the stream usable";
}

// Output is appended after "head", so the first four bytes stay and only the rest must inflate to
// the input.
TEST(CompressStream, AppendsToWhatTheDestinationHolds) {
    std::istringstream source("abc");
    std::ostringstream dest;
    dest << "head";
    CompressStream(source, dest);
    std::string written = dest.str();
    ASSERT_EQ(written.substr(0, 4), "head");
    EXPECT_EQ(Inflate(written.substr(4)), "abc");
}

} // namespace
