#pragma once
// The texts of the option, action-editor, events and advice panels, free of any
// window: the sixteen table actions with their defaults and their place in the
// option file, the cleaning and length rule of an advice, and the fields of an
// events message.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace penta {
class IIniFile;
}

namespace penta::panels {

// ---- Actions --------------------------------------------------------------------------------

inline constexpr int kActionCount = 16;
// Bytes an action text may hold, in the editor and in the file.
inline constexpr std::size_t kActionMaxBytes = 120;
inline constexpr const char* kActionSection = "Action";

// "&1" .. "&16".
std::string ActionKey(int n);
// The sixteen default lines "&N=text" (%1 the acting user, %2 the other one).
std::vector<std::string> DefaultActionLines();
// The value of the first "key=value" line whose key is `key` (ASCII letters folded);
// empty when there is none.
std::string ValueOf(const std::vector<std::string>& lines, std::string_view key);

// Bytes of `text` that form GBK characters, in order: a lone byte 0x80 or 0xFF, a lead
// byte without a trail byte (0x40-0xFE, not 0x7F) and control characters are left out.
std::string ValidGbk(std::string_view text);
// At most `maxBytes` bytes of `text`, never ending inside a double-byte character.
std::string CutGbk(std::string_view text, std::size_t maxBytes);
// An action text as the editor holds it: valid GBK, at most kActionMaxBytes bytes.
std::string CleanActionText(std::string_view text);

using ActionTexts = std::array<std::string, kActionCount>;
// The "Action" section's "&1" .. "&16", cleaned; a key the file lacks takes its line of
// `defaults` and is written to the file with it.
ActionTexts LoadActions(IIniFile& ini, const std::vector<std::string>& defaults);
// Writes "&1" .. "&16", each cut to kActionMaxBytes bytes.
void SaveActions(IIniFile& ini, const ActionTexts& texts);
// The defaults of "&1" .. "&16", written to the file as they are returned.
ActionTexts RestoreDefaultActions(IIniFile& ini, const std::vector<std::string>& defaults);

// ---- Advice ---------------------------------------------------------------------------------

// Bytes an advice may hold: the packet's text field.
inline constexpr std::size_t kAdviceMaxBytes = 255;
// Bytes a cleaned advice must hold to be sent.
inline constexpr std::size_t kAdviceMinBytes = 16;
// Runs of spaces become one space, then every "\r\n" one space.
std::string CleanAdviceText(std::string_view text);
inline bool AdviceLongEnough(std::string_view cleaned) { return cleaned.size() >= kAdviceMinBytes; }
inline constexpr const char* kAdviceTooShortCaption = "错误";
inline constexpr const char* kAdviceTooShortText = "意见内容小于16字符,不予提交,请重新输入!";

// ---- Events ---------------------------------------------------------------------------------

inline constexpr std::string_view kEventsSeparator = "@$";
struct EventsMessage {
    std::string Text;          // field 1: the notice
    std::string Title;         // field 2
    std::string ButtonCaption; // field 3
    std::string Address;       // field 4
};
// Field n is the text between the n-th and the (n+1)-th "@$"; a missing field is empty.
EventsMessage ParseEventsMessage(std::string_view message);

} // namespace penta::panels
