#pragma once
// The media control command strings that start one sound. Each sound is opened under
// a numeric alias 1 ... 21 that rotates through the process, and every alias is closed
// before it is used again, so sounds may overlap and no device stays open for long.

#include <string>
#include <vector>

namespace penta {

class MediaAliasRotation {
public:
    // The commands to send, in order, to play FileName under the next alias.
    std::vector<std::string> CommandsToPlay(const std::string& FileName);

private:
    int counter_ = 0;
};

} // namespace penta
