// The information area's lines: the cut of the name line at 17 bytes, the masking of
// anonymous rooms, the own user's second money; screenshot file names.

#include "panels/ClientInformation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The record starts zeroed, so every field not set here, and the rest of NickName after a short
// nick, is zero.
STRU_PLUGIN_USERINFO User(const char* nick, std::int64_t score, std::int64_t money, std::int64_t money2, int icon) {
    STRU_PLUGIN_USERINFO u{};
    std::strncpy(u.NickName, nick, sizeof u.NickName);
    u.Score = score;
    u.Money = money;
    u.Money2 = money2;
    u.IconIndex = icon;
    return u;
}

// In order, these are the labels of the GamePoint, Success and Money lines, as the expected lines
// below use them.
const TAmountNames kNames{"游戏豆", "积分", "银子"};

} // namespace

// After the 6-byte label, a nick of up to 11 bytes fits in 17. A longer line keeps 16 bytes and
// "..", or 17 bytes and "." when byte 16 starts a double-byte character, so no line passes 18
// bytes.
TEST(ClientInformation, NameLineIsCutAt17BytesWithoutSplittingACharacter) {
    struct Case {
        const char* nick;
        const char* line;
    };
    // "昵称：" is 6 bytes.
    const Case cases[] = {
        {"abcdefghijk", "昵称：abcdefghijk"},       // 17 bytes: kept
        {"abcdefghijkl", "昵称：abcdefghij.."},     // 18 bytes: 16 and ".."
        {"abcdefghi中x", "昵称：abcdefghi中."},     // byte 16 starts "中": 17 and "."
        {"abcdefgh中xx", "昵称：abcdefgh中.."},     // byte 16 ends "中": 16 and ".."
        {"五子棋高手五子棋", "昵称：五子棋高手.."}, // byte 16 ends "手": 16 and ".."
        {"a五子棋高手五子", "昵称：a五子棋高手."},  // byte 16 starts "手": 17 and "."
        {"", "昵称："},
    };
    for (const Case& c : cases) {
        const TUserInfoLines lines = UserInfoLines(User(c.nick, 0, 0, 0, 0), false, false, kNames, "");
        EXPECT_EQ(c.line, lines.NickName) << c.nick;
        EXPECT_LE(lines.NickName.size(), 18u);
    }
    // A lead byte at the very end of a long line is not paired with what is not there.
    EXPECT_EQ(std::string("0123456789abcdef.."), CutInfoLine("0123456789abcdefgh"));
    // Here bytes 16 and 17 form one character, so 17 bytes are kept with one dot. In the check
    // above, the plain text keeps 16 bytes and two dots.
    EXPECT_EQ(std::string("0123456789abcde\xD6\xD0."), CutInfoLine("0123456789abcde\xD6\xD0\xB9"));
}

// In an anonymous room another user's lines all show "****" and the portrait index becomes 0,
// while the own user sees everything. Money2 shows only for the own user: "****" for others even
// in an open room. The \x01 byte in the nick never reaches the shown name.
TEST(ClientInformation, MaskedOwnAndOtherUsers) {
    struct Case {
        const char* name;
        bool masked, own;
        TUserInfoLines expected;
    };
    const Case cases[] = {
        {"other, open room", false, false, {"昵称：Alice", "积分：1200", "等级：棋圣", "银子：****", "游戏豆：350", 3}},
        {"other, anonymous room",
         true,
         false,
         {"昵称：****", "积分：****", "等级：****", "银子：****", "游戏豆：****", 0}},
        {"own user, anonymous room",
         false,
         true,
         {"昵称：Alice", "积分：1200", "等级：棋圣", "银子：-7", "游戏豆：350", 3}},
    };
    for (const Case& c : cases) {
        const TUserInfoLines lines = UserInfoLines(User("Ali\x01"
                                                        "ce",
                                                        1200, 350, -7, 3),
                                                   c.masked, c.own, kNames, "棋圣");
        EXPECT_EQ(c.expected.NickName, lines.NickName) << c.name;
        EXPECT_EQ(c.expected.Success, lines.Success) << c.name;
        EXPECT_EQ(c.expected.Level, lines.Level) << c.name;
        EXPECT_EQ(c.expected.Money, lines.Money) << c.name;
        EXPECT_EQ(c.expected.GamePoint, lines.GamePoint) << c.name;
        EXPECT_EQ(c.expected.PortraitIndex, lines.PortraitIndex) << c.name;
    }
}

// NickName is filled to its full size with no terminator, and the line is still cut to 10 name
// bytes and ".." after the label.
TEST(ClientInformation, FullTwentyByteNameWithoutTerminator) {
    STRU_PLUGIN_USERINFO u{};
    std::memset(u.NickName, 'n', sizeof u.NickName);
    u.Score = 5;
    EXPECT_EQ("昵称：nnnnnnnnnn..", UserInfoLines(u, false, false, kNames, "").NickName);
}

// The name is the directory as given, then the date and time as zero-padded yyyymmdd-hhmmss, then
// the extension with its case kept.
TEST(ClientInformation, ShotFileNames) {
    EXPECT_EQ("C:\\Hall\\20261203-070509.bmp", ShotFileName("C:\\Hall\\", {2026, 12, 3, 7, 5, 9}, ".bmp"));
    EXPECT_EQ("20000101-000000.Jpg", ShotFileName("", {2000, 1, 1, 0, 0, 0}, ".Jpg"));
    EXPECT_EQ("D:\\19991231-235959.Jpg", ShotFileName("D:\\", {1999, 12, 31, 23, 59, 59}, ".Jpg"));
}

// Control bytes are removed first. The caption changes only when it is longer than 23 bytes and
// byte 22 starts a double-byte character; then 23 bytes are kept and ".]" is added. An empty
// expected window means the caption stays.
TEST(ClientInformation, CaptionCutTo23BytesWhenByte22StartsADoubleByteCharacter) {
    struct Case {
        const char* name;
        std::string caption, window; // window empty: the caption stays
    };
    const Case cases[] = {
        {"byte 22 leads", "abcdefghijklmnopqrstu中文字", "abcdefghijklmnopqrstu中.]"},
        {"byte 22 trails", "abcdefghijklmnopqrst中文字", ""},
        {"ascii", "abcdefghijklmnopqrstuvwxyz", ""},
        {"exactly 23 bytes", "abcdefghijklmnopqrstu中", ""},
        {"control bytes removed first",
         "\x01"
         "abcdefghijklmnopqrstu中文",
         "abcdefghijklmnopqrstu中.]"},
        {"short", "五子棋[me]", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.window, CutWindowCaption(c.caption)) << c.name;
}
