// The brain's line reader: lines as std::getline gives them, and a line over the
// bound refused without keeping it, the next line read as usual.

#include "tools/brain/LineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace penta::hall;

namespace {

// What the reader gives for input, one entry per call until the end: the line, or
// "<too long>".
std::vector<std::string> readAll(const std::string& input, std::size_t longest) {
    std::istringstream in(input);
    LineReader reader(in, longest);
    std::vector<std::string> out;
    std::string line;
    for (int calls = 0; calls < 100; ++calls) {
        const LineReader::Result result = reader.next(line);
        if (result == LineReader::Result::End) break;
        out.push_back(result == LineReader::Result::TooLong ? "<too long>" : line);
    }
    return out;
}

} // namespace

TEST(LineReader, RefusesALineOverItsBoundAndReadsOn) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string input;
        Lines lines;
    };
    const Case cases[] = {
        {"lines, the last without its end", "START 5\r\nBEGIN\nEND", {"START 5\r", "BEGIN", "END"}},
        {"an empty line", "\n\nA\n", {"", "", "A"}},
        {"nothing", "", {}},
        {"exactly the bound", "12345678\nX\n", {"12345678", "X"}},
        {"one byte over", "123456789\nX\n", {"<too long>", "X"}},
        {"over, at the end of input", "123456789", {"<too long>"}},
        {"a megabyte without an end", std::string(1 << 20, 'x'), {"<too long>"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.input, 8), c.lines) << c.what;
}
