/*
 * Checks SignedIntText, which writes a 64-bit integer with a plus sign only above zero, and
 * MediaAliasRotation, which turns a file into command strings that open it under a numbered alias
 * and play it. The rotation cycles through aliases 1 to 21 and closes each one before it is opened
 * again.
 */
#include "common/CommonFunctions50.h"
#include "common/MediaCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(SignedIntText, PlusOnlyAboveZero) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {5, "+5"},
        {-5, "-5"},
        {std::numeric_limits<std::int64_t>::max(), "+9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    // The extremes test both ends; the minimum's magnitude has no positive int64 counterpart.
    for (const auto& [value, text] : cases) EXPECT_EQ(SignedIntText(value), text);
}

std::vector<std::string> Play(penta::MediaAliasRotation& rotation, const std::string& file) {
    return rotation.CommandsToPlay(file);
}

TEST(MediaAliasRotation, OpensAndPlaysUnderTheNextAlias) {
    penta::MediaAliasRotation rotation;
    EXPECT_EQ(Play(rotation, "C:\\s\\a b.wav"),
              (std::vector<std::string>{"open \"C:\\s\\a b.wav\" alias 1", "play 1"}));
    EXPECT_EQ(Play(rotation, "x.mp3"), (std::vector<std::string>{"open \"x.mp3\" alias 2", "play 2"}));
}

TEST(MediaAliasRotation, ClosesEveryAliasBeforeItsReuse) {
    penta::MediaAliasRotation rotation;
    std::vector<std::vector<std::string>> calls;
    // 42 calls cover two full rounds of the 21 aliases.
    for (int call = 1; call <= 42; ++call) calls.push_back(Play(rotation, "s.wav"));

    // Call 19 closes alias 21 ahead of its first use in call 21.
    EXPECT_EQ(calls[18], (std::vector<std::string>{"close 21", "open \"s.wav\" alias 19", "play 19"}));
    EXPECT_EQ(calls[20], (std::vector<std::string>{"open \"s.wav\" alias 21", "play 21"}));

    // The 22nd call closes aliases 1 to 20 and opens alias 1 again.
    std::vector<std::string> expected;
    for (int alias = 1; alias <= 20; ++alias) expected.push_back("close " + std::to_string(alias));
    expected.push_back("open \"s.wav\" alias 1");
    expected.push_back("play 1");
    EXPECT_EQ(calls[21], expected);

    // The next round closes alias 21 at its 19th call, before reopening it at its 21st.
    EXPECT_EQ(calls[39].front(), "close 21");
    EXPECT_EQ(calls[41], (std::vector<std::string>{"open \"s.wav\" alias 21", "play 21"}));
}

} // namespace
