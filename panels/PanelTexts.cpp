/*
 * Keeps the sixteen table actions, the advice text and the events message. Actions are stored
 * under "&N" keys of the "Action" section and read with a sentinel default, so a missing key can
 * be told from an empty one. A missing key is filled from the "&N=text" default lines, and every
 * value is cleaned to valid GBK of at most 120 bytes. Advice cleaning collapses space runs and
 * joins lines, and events fields are split on "@$".
 */
#include "panels/PanelTexts.h"

#include "contracts/PluginPlatform.h"
#include "common/StringFunctions50.h"

namespace penta::panels {

namespace {

// Lead text, then the spoken part in double quotes when there is one.
constexpr const char* kDefaultActions[kActionCount] = {
    "%1愉快地向在场所有人打招呼！",
    "%1愉快地微笑着！",
    "%1高兴得想跳舞！",
    "%1开始认真思考这个问题！",
    "%1兴奋地对%2说道：\"哇噻，酷毙了！\"",
    "%1急得对%2说：\"快点快点，不能慢到这种地步！\"",
    "%1热泪盈眶地对%2说：\"好，好，好同志！\"",
    "%1盯着%2，脸上露出疑惑的表情。",
    "%1放声大哭，引来无数的旁观者。",
    "%1看着%2非常吃惊：\"天呐，怎么会这样呢！\"",
    "%1疑惑的看着%2 心里想：\"这家伙会不会象棋啊？！\"",
    "%1难过地看着%2：\"口吐白沫，昏倒在地上！\"",
    "%1找了块湿毛巾给%2擦了擦额头上的汗水！",
    "%1得意地对%2说：\"我是棋仙，谁来挑战？\"",
    "%1失望地对%2[唉]的一声叹了口气！",
    // The other user's mark is "%2" like everywhere else: a bare "%" would show as it stands.
    "%1欣赏地看着%说道：\"果然是高手！佩服，佩服！\"",
};

// Trail bytes span 0x40..0xFE without 0x7F, a range that includes ASCII letters and digits.
bool IsGbkTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only a-z are folded; bytes 0x80 and up must match exactly.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // Each search starts at the end of the text just inserted, so a replacement that holds from is
    // not replaced again.
    for (std::size_t at = FindText(text, from); at != std::string::npos;
         at = FindText(text, from, false, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string ActionKey(int n) { return "&" + std::to_string(n); }

std::vector<std::string> DefaultActionLines() {
    std::vector<std::string> lines;
    // n - 1 because keys count from 1 while the table counts from 0.
    for (int n = 1; n <= kActionCount; ++n) lines.push_back(ActionKey(n) + "=" + kDefaultActions[n - 1]);
    return lines;
}

std::string ValueOf(const std::vector<std::string>& lines, std::string_view key) {
    for (const std::string& line : lines) {
        // Only the first '=' splits, so a value may itself hold '='; lines without '=' are
        // skipped.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && SameKey(std::string_view(line).substr(0, eq), key)) return line.substr(eq + 1);
    }
    return {};
}

// Example: 0x41 0x81 0x7F gives "A": 0x81 is dropped because 0x7F is not a trail byte, then 0x7F
// is dropped as a control byte.
std::string ValidGbk(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) continue;
        if (byte < 0x80) {
            out += text[i];
        } else if (IsGbkLeadByte(byte) && i + 1 < text.size() &&
                   IsGbkTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            out.append(text.substr(i, 2));
            ++i;
        }
    }
    return out;
}

// A lead byte counts as two, even at the end of the text. Example: maxBytes 3 on "A" and two
// double-byte characters keeps "A" and the first character.
std::string CutGbk(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + (IsGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > maxBytes || next > text.size()) break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

// Validation runs before the cut, so dropped bytes do not count against the limit.
std::string CleanActionText(std::string_view text) { return CutGbk(ValidGbk(text), kActionMaxBytes); }

ActionTexts LoadActions(IIniFile& ini, const std::vector<std::string>& defaults) {
    // Control bytes, never a value of the file (the profile functions strip a default's
    // trailing blanks, so it must not end in one).
    const std::string missing("\x01\x02", 2);
    ActionTexts texts;
    for (int n = 1; n <= kActionCount; ++n) {
        const std::string key = ActionKey(n);
        // The sentinel tells a missing key from one stored empty, and an empty stored value stays
        // empty.
        std::string value = ini.ReadString(kActionSection, key, missing);
        if (value == missing) {
            // The chat expands an action from the file: a fresh file gets the defaults.
            value = ValueOf(defaults, key);
            // The default is written as it stands and is cleaned only in the returned texts.
            ini.WriteString(kActionSection, key, value);
        }
        texts[n - 1] = CleanActionText(value);
    }
    return texts;
}

void SaveActions(IIniFile& ini, const ActionTexts& texts) {
    for (int n = 1; n <= kActionCount; ++n)
        ini.WriteString(kActionSection, ActionKey(n), CutGbk(texts[n - 1], kActionMaxBytes));
}

ActionTexts RestoreDefaultActions(IIniFile& ini, const std::vector<std::string>& defaults) {
    ActionTexts texts;
    for (int n = 1; n <= kActionCount; ++n) {
        texts[n - 1] = ValueOf(defaults, ActionKey(n));
        // Each default is written and returned as it stands, without cleaning.
        ini.WriteString(kActionSection, ActionKey(n), texts[n - 1]);
    }
    return texts;
}

std::string CleanAdviceText(std::string_view text) {
    std::string cleaned(text);
    while (cleaned.find("  ") != std::string::npos) ReplaceAll(cleaned, "  ", " ");
    // Breaks are joined after the spaces are collapsed, so "a \r\n b" becomes "a   b".
    ReplaceAll(cleaned, "\r\n", " ");
    return cleaned;
}

// Text before the first separator and fields past the fourth are ignored.
EventsMessage ParseEventsMessage(std::string_view message) {
    return {GetToken(message, 1, kEventsSeparator), GetToken(message, 2, kEventsSeparator),
            GetToken(message, 3, kEventsSeparator), GetToken(message, 4, kEventsSeparator)};
}

} // namespace penta::panels
