// Texts of the small panels: the actions in the option file (defaults, missing and
// over-long values, bytes that are not GBK), the advice's cleaning and length rule,
// and the fields of an events message.

#include "panels/PanelTexts.h"

#include "tests/bridge/HubFakes.h"

#include <gtest/gtest.h>

using namespace penta::panels;

namespace {

// Joins `times` copies of piece; used to build long runs of a two-byte character.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

} // namespace

// Each default line must start with "%1", fit in kActionMaxBytes, come back unchanged from
// ValidGbk, and be found under ActionKey(n) for n from 1 to kActionCount.
TEST(PanelTexts, DefaultActionsAreSixteenKeyedLinesNamingTheActor) {
    const std::vector<std::string> lines = DefaultActionLines();
    ASSERT_EQ(kActionCount, static_cast<int>(lines.size()));
    for (int n = 1; n <= kActionCount; ++n) {
        const std::string value = ValueOf(lines, ActionKey(n));
        EXPECT_EQ(0u, value.find("%1")) << n;
        EXPECT_LE(value.size(), kActionMaxBytes) << n;
        EXPECT_EQ(value, ValidGbk(value)) << n;
        // Every '%' marks a user, %1 or %2, but in action 16's own text, which keeps a bare
        // "%" before "说道" as its table gives it.
        for (std::size_t at = value.find('%'); at != std::string::npos; at = value.find('%', at + 1))
            EXPECT_TRUE(value[at + 1] == '1' || value[at + 1] == '2' || n == 16) << n;
        // A spoken part is quoted to the line's end.
        const std::size_t quote = value.find('"');
        // Once a quote opens, the next quote must be the line's last byte.
        if (quote != std::string::npos) {
            EXPECT_EQ(value.size() - 1, value.find('"', quote + 1)) << n;
        }
    }
    // Keys are "&" and the action number, as these lookups show.
    EXPECT_EQ("%1兴奋地对%2说道：\"哇噻，酷毙了！\"", ValueOf(lines, "&5"));
    EXPECT_EQ("%1愉快地微笑着！", ValueOf(lines, "&2"));
    EXPECT_EQ("%1欣赏地看着%说道：\"果然是高手！佩服，佩服！\"", ValueOf(lines, "&16"));
}

// ValueOf takes the text after the first '=' on the first line whose key matches, so "&1=again" is
// never read and "&1" does not match "&10". A line without '=' never matches. Keys match ignoring
// case, as "A" finds "a=b=c".
TEST(PanelTexts, ValueOfTakesTheFirstLineOfTheKey) {
    const std::vector<std::string> lines{"&1=one", "noequals", "&10=ten", "&1=again", "a=b=c"};
    EXPECT_EQ("one", ValueOf(lines, "&1"));
    EXPECT_EQ("ten", ValueOf(lines, "&10"));
    EXPECT_EQ("b=c", ValueOf(lines, "A"));
    EXPECT_EQ("", ValueOf(lines, "&2"));
    EXPECT_EQ("", ValueOf(lines, "noequals"));
}

// CleanActionText drops lone 0x80 and 0xFF bytes, a lead byte with nothing or a digit after it,
// and control bytes including tab and DEL. It keeps valid pairs, then cuts to 120 bytes on a
// boundary: "x" and 60 two-byte characters is 121 bytes, so the last character goes whole.
TEST(PanelTexts, ActionTextsKeepGbkCharactersAndCutAtABoundary) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const std::string han = "好"; // two bytes
    const Case cases[] = {
        {"plain", "%1 waves", "%1 waves"},
        {"chinese", "%1微笑", "%1微笑"},
        {"lone 0x80 and 0xFF",
         std::string("a\x80"
                     "b\xFF"
                     "c"),
         "abc"},
        {"lead byte at the end", "ab" + std::string("\xB0"), "ab"},
        {"lead byte before a digit",
         std::string("\xB0"
                     "1") +
             "ok",
         "1ok"},
        {"lead byte and a letter are one character",
         std::string("\xB0"
                     "A"),
         std::string("\xB0"
                     "A")},
        {"control bytes",
         std::string("a\tb\x01"
                     "c\x7F"),
         "abc"},
        {"120 bytes stay", std::string(120, 'x'), std::string(120, 'x')},
        {"121 bytes are cut", std::string(121, 'x'), std::string(120, 'x')},
        {"cut never splits a character", "x" + Repeat(han, 60), "x" + Repeat(han, 59)},
        {"cut after cleaning", std::string("\x80") + Repeat(han, 60), Repeat(han, 60)},
    };
    // Cleaning comes first: dropping the lone 0x80 leaves exactly 120 bytes, so nothing is cut.
    for (const Case& c : cases) EXPECT_EQ(c.out, CleanActionText(c.in)) << c.name;
}

// fakes::Ini keys values as "Section/key". LoadActions cleans each value it reads and falls back
// to the default only when the key is absent, so a present empty value stays empty. Action n lands
// in texts[n-1].
TEST(PanelTexts, LoadActionsFromTheFileWithDefaults) {
    fakes::Ini ini;
    const std::vector<std::string> defaults = DefaultActionLines();
    ini.values["Action/&3"] = "%1 jumps";
    ini.values["Action/&4"] = ""; // present and empty: stays empty
    ini.values["Action/&7"] = std::string(300, 'y');
    ini.values["Action/&9"] = std::string("bad\x80\xFF"
                                          "end\xC4");
    const ActionTexts texts = LoadActions(ini, defaults);
    EXPECT_EQ("%1 jumps", texts[2]);
    EXPECT_EQ("", texts[3]);
    EXPECT_EQ(std::string(120, 'y'), texts[6]);
    EXPECT_EQ("badend", texts[8]);
    EXPECT_EQ(ValueOf(defaults, "&1"), texts[0]);
    EXPECT_EQ(ValueOf(defaults, "&16"), texts[15]);
    // Missing keys are written with their defaults; present ones are left as they are.
    EXPECT_EQ(ValueOf(defaults, "&1"), ini.values.at("Action/&1"));
    EXPECT_EQ(std::string(300, 'y'), ini.values.at("Action/&7"));
    // All 16 keys now exist: the 12 missing ones were written and the 4 present ones kept.
    EXPECT_EQ(16u, ini.values.size());
}

// SaveActions stores cleaned texts: "x" and 70 two-byte characters is 141 bytes, so it is stored
// as "x" and 59. RestoreDefaultActions writes every default back to the file and returns them.
TEST(PanelTexts, SaveCutsAndRestoreWritesTheDefaults) {
    fakes::Ini ini;
    ActionTexts texts;
    for (int n = 0; n < kActionCount; ++n) texts[n] = "t" + std::to_string(n);
    texts[4] = "x" + Repeat("好", 70);
    SaveActions(ini, texts);
    EXPECT_EQ("t0", ini.values.at("Action/&1"));
    EXPECT_EQ("x" + Repeat("好", 59), ini.values.at("Action/&5"));
    EXPECT_EQ("t15", ini.values.at("Action/&16"));

    const std::vector<std::string> defaults = DefaultActionLines();
    const ActionTexts restored = RestoreDefaultActions(ini, defaults);
    for (int n = 1; n <= kActionCount; ++n) {
        EXPECT_EQ(ValueOf(defaults, ActionKey(n)), restored[n - 1]);
        EXPECT_EQ(restored[n - 1], ini.values.at("Action/" + ActionKey(n)));
    }
    // Reading back gives what was restored.
    EXPECT_EQ(restored, LoadActions(ini, {}));
}

// Runs of spaces collapse to one, CR LF becomes one space, and a space before a break gives two
// spaces. Advice is long enough at 16 bytes after cleaning; each double-byte character counts two,
// so seven give only 14.
TEST(PanelTexts, AdviceCleaningAndLengthRule) {
    struct Case {
        const char* name;
        std::string in, cleaned;
        bool sent;
    };
    const Case cases[] = {
        {"runs of spaces", "a    b     c", "a b c", false},
        {"fifteen after cleaning", "abcdefg        hijklmn", "abcdefg hijklmn", false},
        {"sixteen after cleaning", "abcdefgh        hijklmn", "abcdefgh hijklmn", true},
        {"line break is one space", "abcdefgh\r\nhijklmn", "abcdefgh hijklmn", true},
        {"space then break", "abcdefg \r\nhijklmn", "abcdefg  hijklmn", true},
        {"chinese counts bytes", "意见意见意见意见", "意见意见意见意见", true},
        {"seven characters", "意见意见意见意", "意见意见意见意", false},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cleaned, CleanAdviceText(c.in)) << c.name;
        EXPECT_EQ(c.sent, AdviceLongEnough(CleanAdviceText(c.in))) << c.name;
    }
}

// Fields follow each "@$" in order: text, title, button caption, address. Text before the first
// separator and fields past the fourth are dropped, and missing fields stay empty. A separator
// counts only at a character boundary, so the lead byte 0xC0 takes the '@' after it as one
// character.
TEST(PanelTexts, EventsMessageFields) {
    struct Case {
        const char* name;
        std::string message;
        EventsMessage fields;
    };
    const Case cases[] = {
        {"four fields",
         "@$周末比赛开始了@$比赛通知@$去看看@$http://example.com/e",
         {"周末比赛开始了", "比赛通知", "去看看", "http://example.com/e"}},
        {"two fields", "@$notice@$title", {"notice", "title", "", ""}},
        {"one field", "@$only", {"only", "", "", ""}},
        {"separator alone", "@$", {"", "", "", ""}},
        {"empty", "", {"", "", "", ""}},
        {"text before the first separator is no field", "lead@$a@$b", {"a", "b", "", ""}},
        {"extra fields ignored", "@$a@$b@$c@$d@$e", {"a", "b", "c", "d"}},
        // "@$" inside a double-byte character is no separator: 0xC0 0x40 is one character.
        {"separator bytes inside a character", std::string("@$\xC0@$x@$t"), {std::string("\xC0@$x"), "t", "", ""}},
    };
    for (const Case& c : cases) {
        const EventsMessage m = ParseEventsMessage(c.message);
        EXPECT_EQ(c.fields.Text, m.Text) << c.name;
        EXPECT_EQ(c.fields.Title, m.Title) << c.name;
        EXPECT_EQ(c.fields.ButtonCaption, m.ButtonCaption) << c.name;
        EXPECT_EQ(c.fields.Address, m.Address) << c.name;
    }
}
