/*
 * Pulls bytes one at a time from the stream's buffer until '\n' or end of input, keeping only the
 * first longest_ bytes of the line.
 */
#include "tools/brain/LineReader.h"

namespace penta::hall {

LineReader::Result LineReader::next(std::string& line) {
    line.clear();
    std::streambuf* source = in_.rdbuf();
    bool tooLong = false;
    bool anything = false;
    for (;;) {
        const int c = source ? source->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in_.setstate(std::ios::eofbit);
            // A last line without '\n' still comes back as Line; End is given only when no byte at
            // all was read.
            if (!anything) return Result::End;
            break;
        }
        anything = true;
        if (c == '\n') break;
        if (line.size() < longest_) line += static_cast<char>(c);
        else tooLong = true;
    }
    if (!tooLong) return Result::Line;
    line.clear();
    return Result::TooLong;
}

} // namespace penta::hall
