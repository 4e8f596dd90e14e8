#pragma once
// Lines of a stream with a bound on their length: a longer line is skipped to its
// end without being kept, so no input can make the reader hold more than the bound.

#include <cstddef>
#include <istream>
#include <string>

namespace penta::hall {

class LineReader {
public:
    enum class Result { Line, TooLong, End };

    LineReader(std::istream& in, std::size_t longest) : in_(in), longest_(longest) {}

    // The next line without its '\n' (as std::getline gives it); TooLong (line left
    // empty) for one of more than `longest` bytes; End when the stream has none.
    Result next(std::string& line);

private:
    std::istream& in_;
    std::size_t longest_;
};

} // namespace penta::hall
