/*
 * Builds the command strings that open and play a sound under a numeric alias, which rotates
 * through the object's counter.
 */
#include "common/MediaCommands.h"

namespace penta {

namespace {
constexpr int kRotationClosesAll = 20; // above this, aliases 1..20 are closed
constexpr int kCloseLastAliasAt = 18;  // alias 21 is closed well before its reuse
constexpr int kLastAlias = 21;
} // namespace

std::vector<std::string> MediaAliasRotation::CommandsToPlay(const std::string& FileName) {
    std::vector<std::string> commands;
    // Alias 21 is closed on the call that opens alias 19. Aliases 1 to 20 are closed on the call
    // after alias 21 was opened, and that call restarts the count at 1.
    if (counter_ == kCloseLastAliasAt) commands.push_back("close " + std::to_string(kLastAlias));
    if (counter_ > kRotationClosesAll) {
        for (int alias = 1; alias <= kRotationClosesAll; ++alias) commands.push_back("close " + std::to_string(alias));
        counter_ = 0;
    }
    ++counter_;
    std::string alias = std::to_string(counter_);
    commands.push_back("open \"" + FileName + "\" alias " + alias);
    commands.push_back("play " + alias);
    return commands;
}

} // namespace penta
