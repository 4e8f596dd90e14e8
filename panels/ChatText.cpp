/*
 * Turns chat text into shown lines and checks lines before they are sent. Emotion codes "/NNN" are
 * found in wide or GBK text and limited by the pictures available. A line's From value picks
 * either a kind style (a prefix and one colour per colour set) or the user-line rules. GBK-aware
 * helpers cut, trim, compare and shorten text without splitting a double-byte character.
 * InputHistory keeps its entries newest first, using SameEntry for equality, and CheckSend applies
 * the empty, interval, mute and duplicate rules in that order.
 */
#include "panels/ChatText.h"

#include <algorithm>

#include "common/PlayerText.h"

namespace penta::chat {

// Indexed by emotion number, so the position of a name in this table is the number that
// EmotionCode writes for it.
const std::array<const char*, kEmotionCount> kEmotionNames = {
    "微笑", "撇嘴", "色",   "发呆", "得意",   "流泪", "害羞",   "闭嘴",   "睡",   "大哭", "尴尬", "发怒",   "调皮",
    "呲牙", "惊讶", "难过", "酷",   "冷汗",   "抓狂", "吐",     "偷笑",   "可爱", "白眼", "傲慢", "饥饿",   "困",
    "惊恐", "流汗", "憨笑", "大兵", "奋斗",   "咒骂", "疑问",   "嘘...",  "晕",   "折磨", "衰",   "骷髅",   "敲打",
    "再见", "擦汗", "抠鼻", "鼓掌", "糗大了", "坏笑", "左哼哼", "右哼哼", "哈欠", "鄙视", "委屈", "快哭了", "阴险",
    "亲亲", "吓",   "可怜", "菜刀", "西瓜",   "啤酒", "篮球",   "乒乓",   "咖啡", "吃饭", "猪头", "玫瑰",   "凋谢",
    "示爱", "爱心", "心碎", "蛋糕", "闪电",   "炸弹", "刀",     "足球",   "瓢虫", "便便", "月亮", "太阳",   "礼物",
    "拥抱", "强",   "弱",   "握手", "胜利",   "抱拳", "勾引",   "拳头",   "差劲", "爱你", "No",   "OK"};

std::string EmotionCode(int emotion) {
    // Each digit is written separately, so the code always has four characters: emotion 7 gives
    // "/007" and 89 gives "/089"; only the last three decimal digits are kept.
    std::string code = "/000";
    code[1] = static_cast<char>('0' + emotion / 100 % 10);
    code[2] = static_cast<char>('0' + emotion / 10 % 10);
    code[3] = static_cast<char>('0' + emotion % 10);
    return code;
}

std::size_t FindEmotionCode(std::u16string_view text, int emotion, std::size_t from) {
    // An out-of-range emotion returns npos before any code is built, so EmotionCode only sees
    // 0..89 from here.
    if (emotion < 0 || emotion >= kEmotionCount) return std::u16string_view::npos;
    const std::string code = EmotionCode(emotion);
    // Widening byte by byte is exact because the code holds only ASCII.
    const std::u16string wide(code.begin(), code.end()); // digits and '/' have no case
    return text.find(wide, from);
}

namespace {

// Tries each '/' in turn and reads the three characters after it as a number; the first one whose
// three characters are all digits and whose value is below usable wins. Example: with usable 20,
// "a/123/015" skips "/123" (123 is not below 20) and returns {5, 15}.
template <class Char>
EmotionAt FindNext(std::basic_string_view<Char> text, int usable, std::size_t from) {
    // Clamped to 0..kEmotionCount, so a negative count finds nothing, and a count above 90 still
    // accepts codes only up to /089.
    usable = UsableEmotions(usable);
    for (std::size_t at = text.find(Char('/'), from); at != std::basic_string_view<Char>::npos;
         at = text.find(Char('/'), at + 1)) {
        // A '/' with fewer than three characters after it ends the search, because every later '/'
        // is even closer to the end.
        if (at + 4 > text.size()) break;
        int n = 0;
        bool digits = true;
        for (std::size_t i = 1; i <= 3; ++i) {
            const Char c = text[at + i];
            digits = digits && c >= Char('0') && c <= Char('9');
            // n is built even from non-digits; only the digits flag decides whether n is used.
            n = n * 10 + (c - Char('0'));
        }
        if (digits && n < usable) return {at, n};
    }
    return {};
}

} // namespace

EmotionAt FindNextEmotion(std::u16string_view text, int usable, std::size_t from) {
    return FindNext(text, usable, from);
}
EmotionAt FindNextEmotion(std::string_view text, int usable, std::size_t from) { return FindNext(text, usable, from); }

// Walks the codes left to right, each search starting just past the previous code, and stops early
// when no usable code is left. Example: on "x/001y/002", pictures 1 gives 5 and pictures 3 gives
// 10.
std::size_t PictureCodesEnd(std::string_view line, int usable, int pictures) {
    std::size_t end = 0;
    for (; pictures > 0; --pictures) {
        const EmotionAt hit = FindNextEmotion(line, usable, end);
        if (hit.Emotion < 0) break;
        end = hit.Pos + 4;
    }
    return end;
}

// Values 0..11 except 3, 4 and 5, which are exactly the LineKind values; any other From, including
// 3..5 and negatives, is treated as a user ID.
bool IsLineKind(std::int64_t from) { return from >= 0 && from <= 11 && from != 3 && from != 4 && from != 5; }

// A hit on "id," counts only at the start or right after a comma, so 12 is not found inside
// "112,"; every hit is tried in turn, so a false match does not hide a later true one.
bool IdInList(std::string_view list, std::int64_t id) {
    const std::string entry = std::to_string(id) + ",";
    for (std::size_t at = list.find(entry); at != std::string_view::npos; at = list.find(entry, at + 1))
        if (at == 0 || list[at - 1] == ',') return true;
    return false;
}

namespace {

// One row per kind: the prefix put before the text and a colour for each of the three colour sets,
// chosen by ColorColumn.
struct KindStyle {
    LineKind Kind;
    const char* Prefix;
    LineColor Colors[3];
};

constexpr KindStyle kKinds[] = {
    {LineKind::System, "[系统消息]: ", {0xFF0000, 0xFF0000, 0xFF0000}},
    {LineKind::Host, "", {0x0000FF, 0x4080FF, 0x0000FF}},
    {LineKind::Admin, "[管理员]: ", {0x008000, 0x00FFFF, 0x008000}},
    {LineKind::Result, "", {0xFF0000, 0x4080FF, 0xFF0000}},
    {LineKind::Hint, "[提示]：", {0x000080, 0x000080, 0x000080}},
    {LineKind::Notice, "", {0x808080, 0xA8A8A8, 0x808080}},
    {LineKind::Faint, "", {0xC0C0C0, 0xC0C0C0, 0xC0C0C0}},
    {LineKind::Broadcast, "", {0x808000, 0x804000, 0x808000}},
    {LineKind::AdminLeft, "", {0x008000, 0x00FFFF, 0x008000}},
};

// Sets 1 and 2 pick their own column; every other value, negatives included, uses column 0.
int ColorColumn(int colorSet) { return colorSet == 1 || colorSet == 2 ? colorSet : 0; }

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

} // namespace

// Result lines keep their line breaks and every other kind is made one line; a kind without a row
// in kKinds is shown without a prefix in the automatic colour.
ChatLine KindLine(const std::string& text, LineKind kind, int colorSet) {
    const std::string shown = kind == LineKind::Result ? KeepLineBreaks(text) : OneLine(text);
    for (const KindStyle& style : kKinds)
        if (style.Kind == kind) return {style.Prefix + shown, style.Colors[ColorColumn(colorSet)]};
    return {shown, kAutoColor};
}

// An empty nickname never matches, so "()" alone is never taken for a marker.
bool IsOwnAction(std::string_view text, std::string_view nickName) {
    if (nickName.empty() || !text.starts_with('\a')) return false;
    const std::string marker = "(" + std::string(nickName) + ")";
    return text.size() > marker.size() && text.ends_with(marker);
}

// An action line from an admin, from the own user or with a matching marker loses its first
// character and takes an action colour. Any other line has every BEL removed and shows as
// "name：text". The admin prefix follows the colour, so it appears only for an admin outside colour
// set 1.
ChatLine UserLine(const std::string& text, const Sender& sender, int colorSet) {
    const bool set1 = colorSet == 1;
    const bool action = text.find('\a') != std::string::npos;
    if (action && (sender.Admin || sender.Self || IsOwnAction(text, sender.NickName))) {
        // An admin's action is 0x000080 in set 1 and 0x008000 otherwise; any other sender's action
        // is always 0x000080.
        const LineColor color = sender.Admin ? (set1 ? 0x000080 : 0x008000) : 0x000080;
        return {OneLine(WithoutFirstChar(text)), color};
    }
    std::string said = text;
    if (action) said.erase(std::remove(said.begin(), said.end(), '\a'), said.end());
    const LineColor color = sender.Admin ? (set1 ? 0x00FFFF : 0x008000) : (set1 ? 0xE8E8E8 : kAutoColor);
    const std::string prefix = color == 0x008000 ? "[管理员]" : "";
    return {prefix + OneLine(sender.Name) + "：" + OneLine(said), color};
}

ChatLine FormatLine(const std::string& text, std::int64_t from, int colorSet, const Sender& sender) {
    if (IsLineKind(from)) return KindLine(text, static_cast<LineKind>(from), colorSet);
    return UserLine(text, sender, colorSet);
}

// Steps through whole characters, where a lead byte and the byte after it count as two, and stops
// before a character that would pass max. Example: max 3 on two double-byte characters keeps 2
// bytes, not 3.
std::string CutText(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    std::size_t at = 0;
    while (at < max) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
        if (at + width > max) break;
        at += width;
    }
    return std::string(text.substr(0, at));
}

// Every byte at or below space counts as blank, so tabs and line breaks go too; bytes 0x80 and up
// are kept.
std::string TrimBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return std::string(text.substr(begin, end - begin));
}

// A double-byte character must match in both bytes exactly, so a trail byte that looks like a
// lowercase letter is never folded; single bytes fold a-z to upper case, so "abc" equals "ABC".
bool SameEntry(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = a[i], y = b[i];
        if (IsLeadByte(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
        if (fold(x) != fold(y)) return false;
    }
    return true;
}

std::string WithoutFirstChar(std::string_view text) {
    if (text.empty()) return {};
    const std::size_t width = IsLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1 ? 2 : 1;
    return std::string(text.substr(width));
}

// An entry equal by SameEntry moves to the front with its stored spelling kept. A new text goes on
// top, and the oldest entry is dropped once there are more than kHistoryMax. Add therefore never
// stores a second equal entry.
void InputHistory::Add(const std::string& text) {
    auto same =
        std::find_if(entries_.begin(), entries_.end(), [&](const std::string& e) { return SameEntry(e, text); });
    if (same != entries_.end()) {
        // Using same+1 as the end moves only the matched entry to the front and shifts the newer
        // entries down by one.
        std::rotate(entries_.begin(), same, same + 1);
    } else {
        entries_.insert(entries_.begin(), text);
        if (entries_.size() > kHistoryMax) entries_.pop_back();
    }
}

// The leading comma bounds every ID on both sides, so ID 5 matches "3,5," but not "15,"; an ID
// without its trailing comma is not found.
bool IsMuted(std::string_view mutedIDs, std::int64_t myUserID) {
    if (mutedIDs.empty()) return false;
    const std::string list = "," + std::string(mutedIDs);
    return list.find("," + std::to_string(myUserID) + ",") != std::string::npos;
}

// The checks run in a fixed order, so a muted user who sends too quickly gets TooFast rather than
// Muted.
SendVerdict CheckSend(std::string_view trimmed, const SendState& state) {
    if (trimmed.empty()) return SendVerdict::Empty;
    // Example: Now 100 after LastTick 0xFFFFFF00 gives 356.
    const std::uint32_t since = state.Now - state.LastTick; // wraps with the tick counter
    // A gap equal to the interval still counts as too fast; since LastTick starts at 0, a first
    // send is refused while Now is 2000 or less.
    if (since <= kSendInterval) return SendVerdict::TooFast;
    if (IsMuted(state.MutedIDs, state.MyUserID)) return SendVerdict::Muted;
    // Only a line within 3000 ms of the last one is compared with the newest history entry, and
    // the comparison is by exact bytes, not SameEntry.
    if (since <= kDuplicateInterval && state.FirstHistoryEntry && *state.FirstHistoryEntry == trimmed)
        return SendVerdict::Duplicate;
    return SendVerdict::Send;
}

// A function-local static, created on the first call and then shared by every caller in the
// process.
SendTicks& SharedSendTicks() {
    static SendTicks ticks;
    return ticks;
}

} // namespace penta::chat
