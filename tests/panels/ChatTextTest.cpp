// The chat's text rules: kinds and colour sets, user and action lines, emotion codes,
// the input history and the checks before sending, with the tick given by the test.
#include "panels/ChatText.h"

#include <gtest/gtest.h>

#include <string>

using namespace penta::chat;

namespace {

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

} // namespace

// For each kind code, the text and colour are checked against colour sets 0, 1, 2 and 7. Set 7 is
// not a known set, so it must give set 0's colours. Only kinds 0, 2 and 7 get a prefix: 0 and 2
// use ": ", while 7 uses a full-width colon with no space.
TEST(ChatText, KindsTakeTheirPrefixAndTheColourOfTheSet) {
    struct Case {
        std::int64_t from;
        const char* shown;
        // Index i here pairs with sets[i] below, so the fourth column is the expectation for set
        // 7.
        LineColor colors[4]; // sets 0, 1, 2 and an unknown set (which uses set 0)
    };
    const Case cases[] = {
        {0, "[系统消息]: x", {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
        {1, "x", {0x0000FF, 0x4080FF, 0x0000FF, 0x0000FF}},
        {2, "[管理员]: x", {0x008000, 0x00FFFF, 0x008000, 0x008000}},
        {6, "x", {0xFF0000, 0x4080FF, 0xFF0000, 0xFF0000}},
        {7, "[提示]：x", {0x000080, 0x000080, 0x000080, 0x000080}},
        {8, "x", {0x808080, 0xA8A8A8, 0x808080, 0x808080}},
        {9, "x", {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0}},
        {10, "x", {0x808000, 0x804000, 0x808000, 0x808000}},
        {11, "x", {0x008000, 0x00FFFF, 0x008000, 0x008000}},
    };
    const int sets[] = {0, 1, 2, 7};
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i) {
            // The sender info is passed but must never show, since no expected text for these
            // kinds contains the sender's name.
            ChatLine line = FormatLine("x", c.from, sets[i], {"nobody", false});
            EXPECT_EQ(line.Text, c.shown) << c.from;
            EXPECT_EQ(line.Color, c.colors[i]) << c.from << " set " << sets[i];
        }
}

// Only kind 6 keeps its carriage returns, yet even there the ESC byte becomes a space. For kinds 7
// and 10, each CR and each LF becomes one space of its own.
TEST(ChatText, ResultLinesKeepTheirBreaksAndOtherKindsDoNot) {
    EXPECT_EQ(FormatLine("本局积分:\ra\x1B: +1\rb: -1", 6, 0, {}).Text, "本局积分:\ra : +1\rb: -1");
    EXPECT_EQ(FormatLine("one\rtwo\nthree", 7, 0, {}).Text, "[提示]：one two three");
    EXPECT_EQ(FormatLine("one\rtwo", 10, 0, {}).Text, "one two");
}

// Codes 3, 4 and 5, and values outside the kinds such as 12, -1 and 1001, fall through to a user
// line: the sender, a full-width colon, then the text.
TEST(ChatText, ThreeFourAndFiveAreSendersNotKinds) {
    for (std::int64_t from : {3, 4, 5, 12, -1, 1001}) {
        EXPECT_FALSE(IsLineKind(from)) << from;
        EXPECT_EQ(FormatLine("hi", from, 0, {"bob", false}).Text, "bob：hi") << from;
    }
}

// An ordinary user's line gets kAutoColor in sets 0 and 2, and 0xE8E8E8 in set 1. An
// administrator's line gets its own colour per set and loses the "[管理员]" prefix only in set 1.
TEST(ChatText, UserAndActionLinesByAdminAndColourSet) {
    struct Case {
        std::string text;
        bool admin;
        int set;
        const char* shown;
        LineColor color;
        // Left false by most cases, which makes them lines from some other user.
        bool self = false;
    };
    const Case cases[] = {
        {"hi", false, 0, "bob：hi", kAutoColor},
        {"hi", false, 1, "bob：hi", 0xE8E8E8},
        {"hi", false, 2, "bob：hi", kAutoColor},
        {"hi", true, 0, "[管理员]bob：hi", 0x008000},
        {"hi", true, 1, "bob：hi", 0x00FFFF},
        {"hi", true, 2, "[管理员]bob：hi", 0x008000},
        // An action line (BEL) shows without its sender only for administrators and the
        // own user; anybody else's shows under the sender, in a user's colour.
        {"\abob waves", false, 0, "bob waves", 0x000080, true},
        {"\abob waves", false, 1, "bob waves", 0x000080, true},
        {"\abob waves", true, 0, "bob waves", 0x008000},
        {"\abob waves", true, 1, "bob waves", 0x000080},
        {"\abob waves", false, 0, "bob：bob waves", kAutoColor},
        {"\a[提示]：server closes", false, 1, "bob：[提示]：server closes", 0xE8E8E8},
        {"\a", false, 0, "bob：", kAutoColor},
        // A BEL anywhere makes an action line; its first character goes, whole.
        {"好\a", false, 0, " ", 0x000080, true},
        {"\a", true, 0, "", 0x008000},
        // Line breaks and other control bytes never start a paragraph of their own.
        {"hi\r\n[系统消息]: bye", false, 0, "bob：hi  [系统消息]: bye", kAutoColor},
        {std::string("a\0b\x1B\x7F", 5), false, 0, "bob：a b  ", kAutoColor},
        {"\a\r[提示]：x", true, 0, " [提示]：x", 0x008000},
        // Another user's action as the sending plug-in builds it, its marker naming the
        // sender, keeps its form; a marker naming somebody else does not.
        {"\aBob欣赏地看着大家说道：(Bob)", false, 0, "Bob欣赏地看着大家说道：(Bob)", 0x000080},
        {"\aBob欣赏地看着大家说道：(Bob)", false, 1, "Bob欣赏地看着大家说道：(Bob)", 0x000080},
        {"\aAlice欣赏地看着大家说道：(Alice)", false, 0, "bob：Alice欣赏地看着大家说道：(Alice)", kAutoColor},
        {"(Bob)\a", false, 0, "bob：(Bob)", kAutoColor},
        {"\aBob waves\r\n(Bob)", false, 0, "Bob waves  (Bob)", 0x000080},
    };
    for (const Case& c : cases) {
        // "bob" is the name shown before the colon. The marker cases expect "(Bob)" to match this
        // sender, and "Bob" is given here only as the fourth field.
        ChatLine line = UserLine(c.text, {"bob", c.admin, c.self, "Bob"}, c.set);
        EXPECT_EQ(line.Text, c.shown) << c.text << " admin " << c.admin << " set " << c.set;
        EXPECT_EQ(line.Color, c.color) << c.text << " admin " << c.admin << " set " << c.set;
    }
}

// An ID counts only when a comma follows it and the list start or a comma precedes it. So "211,"
// does not hold 11, and "11" without its comma holds nothing. Negative IDs match as text, so "-3,"
// holds -3.
TEST(ChatText, AdminListMembershipIsByWholeID) {
    EXPECT_TRUE(IdInList("5,11,", 11));
    EXPECT_TRUE(IdInList("11,", 11));
    EXPECT_FALSE(IdInList("211,", 11));
    EXPECT_FALSE(IdInList("11", 11));
    EXPECT_FALSE(IdInList("", 0));
    EXPECT_TRUE(IdInList("-3,", -3));
}

// A code is a slash and exactly three digits, and it matches only its own number. "/09" is too
// short and "/0a0" is not digits. In "//001" the code starts at the second slash, position 1.
TEST(ChatText, EmotionCodesAreFoundWhereTheyStand) {
    struct Case {
        const char* text;
        int emotion;
        std::size_t at;
    };
    // npos is the not-found answer in every expectation below.
    const std::size_t none = std::u16string_view::npos;
    const Case cases[] = {
        {"/000/001", 0, 0}, {"/000/001", 1, 4}, {"a/0890", 89, 1}, {"/0a0", 0, none},
        {"/090", 89, none}, {"/09", 9, none},   {"//001", 1, 1},   {"", 0, none},
    };
    for (const Case& c : cases) EXPECT_EQ(FindEmotionCode(Wide(c.text), c.emotion), c.at) << c.text << " " << c.emotion;
    // The third argument is where the search starts: starting at 1 passes the code at 0 and finds
    // the one at 5.
    EXPECT_EQ(FindEmotionCode(Wide("/000x/000"), 0, 1), 5u);
    EXPECT_EQ(FindEmotionCode(Wide("/090"), 90), none); // no 91st emotion
    struct Next {
        const char* text;
        int usable;
        std::size_t at;
        int emotion;
    };
    // FindNextEmotion returns the first well-formed code whose number is below usable, with its
    // position and number, or npos and -1. "/0a0" is skipped, "/089" needs usable 90, and usable 0
    // finds nothing.
    const Next next[] = {
        {"a/0a0/001", 90, 5, 1}, {"/089", 90, 0, 89},  {"/089", 89, none, -1},    {"/090/0", 90, none, -1},
        {"x/00", 90, none, -1},  {"//012", 90, 1, 12}, {"/000/001", 0, none, -1},
    };
    for (const Next& c : next) {
        EmotionAt hit = FindNextEmotion(Wide(c.text), c.usable);
        EXPECT_EQ(hit.Pos, c.at) << c.text;
        EXPECT_EQ(hit.Emotion, c.emotion) << c.text;
    }
    // Starting at position 1 passes over "/000" and finds "/001" at 4.
    EXPECT_EQ(FindNextEmotion(Wide("/000/001"), 90, 1).Pos, 4u);
    EXPECT_EQ(EmotionCode(7), "/007");
    EXPECT_EQ(EmotionCode(89), "/089");
    // UsableEmotions clamps its argument into 0..kEmotionCount: 200 gives the full count, 30 stays
    // 30, and -1 gives 0.
    EXPECT_EQ(UsableEmotions(200), kEmotionCount);
    EXPECT_EQ(UsableEmotions(30), 30);
    EXPECT_EQ(UsableEmotions(-1), 0);
    EXPECT_STREQ(kEmotionNames[0], "微笑");
    EXPECT_STREQ(kEmotionNames[63], "玫瑰");
    EXPECT_STREQ(kEmotionNames[70], "炸弹");
    EXPECT_STREQ(kEmotionNames[89], "OK");
}

TEST(ChatText, TrimAndCaseInsensitiveEntries) {
    // Spaces, tabs, CR and LF go from both ends only; the inner space stays, and an all-blank
    // string trims to empty.
    EXPECT_EQ(TrimBlanks("  a b \t\r\n"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_TRUE(SameEntry("Hello", "hELLO"));
    EXPECT_FALSE(SameEntry("Hello", "Hell"));
    // The second byte of a double-byte character is not a letter to fold.
    EXPECT_FALSE(SameEntry("\xC5\x41", "\xC5\x61"));
    // With equal lead bytes the trail bytes stay equal, so only the final ASCII letter is folded.
    EXPECT_TRUE(SameEntry("\xC5\x41x", "\xC5\x41X"));
    // The whole double-byte character is dropped; a lone lead byte (see the last check) leaves an
    // empty string.
    EXPECT_EQ(WithoutFirstChar("好a"), "a");
    struct Cut {
        std::string text;
        std::size_t max;
        std::string cut;
    };
    // CutText keeps at most max bytes and backs off rather than split a character. With max 2,
    // "a好b" gives "a", because byte 2 is the lead of 好; with max 3 the pair fits. A lone lead byte
    // within the limit is kept.
    const Cut cuts[] = {
        {"abc", 5, "abc"}, {"abcdef", 3, "abc"}, {"a好b", 2, "a"}, {"a好b", 3, "a好"}, {"\xC5", 1, "\xC5"}, {"", 0, ""},
    };
    for (const Cut& c : cuts) EXPECT_EQ(CutText(c.text, c.max), c.cut) << c.text << " " << c.max;
    EXPECT_EQ(WithoutFirstChar("\xC5"), "");
}

TEST(ChatText, HistoryMovesRepeatsToTheTopAndKeepsTheNewestFifty) {
    InputHistory history;
    for (int i = 0; i < 51; ++i) history.Add("line " + std::to_string(i));
    ASSERT_EQ(history.Entries().size(), 50u);
    EXPECT_EQ(history.Entries().front(), "line 50");
    EXPECT_EQ(history.Entries().back(), "line 1");
    // The repeat is found ignoring case. The stored spelling is kept and moved to the top, and the
    // size stays 50 because nothing new is added.
    history.Add("LINE 10");
    EXPECT_EQ(history.Entries().size(), 50u);
    EXPECT_EQ(history.Entries().front(), "line 10"); // the stored entry moves, as typed first
    EXPECT_EQ(history.Entries()[1], "line 50");
    history.Clear();
    // After Clear, First gives null rather than an empty entry.
    EXPECT_EQ(history.First(), nullptr);
}

// Any text within 2000 ms of the last send, bounds included, is TooFast. The same exact text is a
// Duplicate up to 3000 ms. Empty text is reported before anything else, and TooFast before Muted.
TEST(ChatText, SendChecksFollowTheTicks) {
    const std::string last = "hello";
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t now, lastTick;
        const char* muted;
        SendVerdict verdict;
    };
    const Case cases[] = {
        {"empty", "", 100000, 0, "", SendVerdict::Empty},
        {"first line", "hi", 100000, 0, "", SendVerdict::Send},
        {"1.5 s after", "other", 101500, 100000, "", SendVerdict::TooFast},
        {"2.0 s after", "other", 102000, 100000, "", SendVerdict::TooFast},
        {"2.5 s after, other text", "other", 102500, 100000, "", SendVerdict::Send},
        {"2.5 s after, same text", "hello", 102500, 100000, "", SendVerdict::Duplicate},
        {"3.0 s after, same text", "hello", 103000, 100000, "", SendVerdict::Duplicate},
        {"3.5 s after, same text", "hello", 103500, 100000, "", SendVerdict::Send},
        {"duplicate is exact", "HELLO", 102500, 100000, "", SendVerdict::Send},
        {"muted", "hi", 200000, 100000, "7,1001,", SendVerdict::Muted},
        {"muted first in list", "hi", 200000, 100000, "1001,", SendVerdict::Muted},
        {"other muted", "hi", 200000, 100000, "11001,", SendVerdict::Send},
        {"too fast wins over muted", "hi", 100500, 100000, "1001,", SendVerdict::TooFast},
        {"tick wrapped", "hi", 1000, 0xFFFFF000u, "", SendVerdict::Send},
    };
    // Ticks are unsigned 32-bit, so the wrapped case gives 1000 - 0xFFFFF000 = 5096 ms, which is
    // past both limits and so Send.
    for (const Case& c : cases) {
        // Field order: now, last send tick, last sent text, mute list, own ID 1001.
        SendState state{c.now, c.lastTick, &last, c.muted, 1001};
        EXPECT_EQ(CheckSend(c.text, state), c.verdict) << c.name;
    }
    // An empty mute list mutes nobody.
    EXPECT_FALSE(IsMuted("", 1001));
}

// PictureCodesEnd gives the byte index just past the last of at most `pictures` usable codes, or 0
// when none are allowed or found. In "a/000b/001c", one picture ends at 5, two at 10, and nine
// still at 10. In "你/001" the end at 6 counts 你 as two bytes.
TEST(ChatText, APictureBoundCutsTheLineAfterItsLastPicture) {
    struct Case {
        const char* line;
        int usable, pictures;
        std::size_t end;
    };
    const Case cases[] = {
        {"a/000b/001c", 90, 1, 5}, {"a/000b/001c", 90, 2, 10}, {"a/000b/001c", 90, 9, 10}, {"a/000b/001c", 90, 0, 0},
        {"/0a0/090", 90, 4, 0},    {"/089", 89, 1, 0},         {"你/001", 90, 1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureCodesEnd(c.line, c.usable, c.pictures), c.end) << c.line << " " << c.pictures;
    // Pictures already in view limit a line: with none in view a line may have kLinePicturesMax.
    // With three left below kViewPicturesMax it may have 3, and past the view limit it may have 0.
    EXPECT_EQ(PicturesForLine(0), kLinePicturesMax);
    EXPECT_EQ(PicturesForLine(kViewPicturesMax - 3), 3);
    EXPECT_EQ(PicturesForLine(kViewPicturesMax + 50), 0);
}
