#pragma once
// The chat's text rules, free of any window: the emotion table and its codes, the
// kinds of lines with their prefixes and colours in the three colour sets, user and
// action lines, the input history and the checks made before a line is sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penta::chat {

// Colours are 0x00BBGGRR; kAutoColor is the view's automatic text colour.
using LineColor = std::uint32_t;
inline constexpr LineColor kAutoColor = 0x20000000;

// ---- Emotions -----------------------------------------------------------------------------

inline constexpr int kEmotionCount = 90;
// Names in emotion order (GBK).
extern const std::array<const char*, kEmotionCount> kEmotionNames;

// "/" and the number in three digits: "/000" .. "/089".
std::string EmotionCode(int emotion);
// Emotions a picture list of `pictures` frames can show.
inline int UsableEmotions(int pictures) {
    return pictures < 0 ? 0 : pictures < kEmotionCount ? pictures : kEmotionCount;
}
// Position of the first code of `emotion` at or after `from` in the view's text, or npos.
std::size_t FindEmotionCode(std::u16string_view text, int emotion, std::size_t from = 0);
// The first code of any of the first `usable` emotions at or after `from`. Codes never
// overlap (each starts with the only '/' it holds), so replacing them left to right
// gives the same text as replacing them emotion by emotion.
struct EmotionAt {
    std::size_t Pos = std::u16string_view::npos;
    int Emotion = -1;
};
EmotionAt FindNextEmotion(std::u16string_view text, int usable, std::size_t from = 0);
// The same in a GBK line ('/' and digits are never part of a double-byte character).
EmotionAt FindNextEmotion(std::string_view text, int usable, std::size_t from = 0);
// The byte just past the `pictures`-th code of the first `usable` emotions in the line,
// or 0 when the line holds none or no picture is wanted.
std::size_t PictureCodesEnd(std::string_view line, int usable, int pictures);
// Bounds on the pictures: a line becomes at most kLinePicturesMax of them and the view
// holds at most kViewPicturesMax; codes past either bound stay text. Each picture is an
// embedded object with bitmaps of its own, in a process the hall shares.
inline constexpr int kLinePicturesMax = 16;
inline constexpr int kViewPicturesMax = 200;
// The pictures a new line may become while the view holds `inView`.
inline int PicturesForLine(int inView) {
    const int room = kViewPicturesMax - (inView < 0 ? 0 : inView);
    return room <= 0 ? 0 : room < kLinePicturesMax ? room : kLinePicturesMax;
}
// True when the text holds a '/' at all (a line without one has no emotion).
inline bool MayHoldEmotion(std::string_view line) { return line.find('/') != std::string_view::npos; }

// ---- Lines --------------------------------------------------------------------------------

// The From values that are kinds of lines; any other value is the sender's user ID.
enum class LineKind : int {
    System = 0, // "[系统消息]: %s"
    Host = 1,
    Admin = 2, // "[管理员]: %s"
    Result = 6,
    Hint = 7, // "[提示]：%s"
    Notice = 8,
    Faint = 9,
    Broadcast = 10,
    AdminLeft = 11,
};
bool IsLineKind(std::int64_t from);

// Whole-ID membership in a list of decimal IDs each followed by a comma.
bool IdInList(std::string_view list, std::int64_t id);

struct ChatLine {
    std::string Text;
    LineColor Color = kAutoColor;
};

// A line of a kind, in colour set `colorSet` (0, 1, 2; other values use set 0). Control
// bytes become spaces, except the line breaks of the results the plug-in composes.
ChatLine KindLine(const std::string& text, LineKind kind, int colorSet);

// A line of a user: "name：text", or an action line when the text holds BEL and comes
// from an administrator or from the own user, or is an action as the sending plug-in
// builds it: BEL first, the sender's own nickname in parentheses last. Any other line
// of another user shows under its sender's name, in a user's colour, whatever bytes it
// holds: its BELs go, and every other control byte becomes a space, so that one line is
// one paragraph.
struct Sender {
    std::string Name; // as shown
    bool Admin = false;
    bool Self = false;
    std::string NickName = {}; // the nickname the table knows for the sender, hidden or not
};
// Whether a line is an action whose marker names its sender.
bool IsOwnAction(std::string_view text, std::string_view nickName);
ChatLine UserLine(const std::string& text, const Sender& sender, int colorSet);

// The line shown for AddChatText(text, from).
ChatLine FormatLine(const std::string& text, std::int64_t from, int colorSet, const Sender& sender);

// ---- Lines of the view --------------------------------------------------------------------

inline constexpr int kTrimAt = 120;   // lines in the view that start a trim
inline constexpr int kTrimCount = 81; // oldest lines removed then
// Longest line the view takes, in bytes: more than its 119 lines can show, and a bound
// on the work of wrapping one long word.
inline constexpr std::size_t kViewLineMax = 4096;
// The text cut to at most `max` bytes without splitting a double-byte character.
std::string CutText(std::string_view text, std::size_t max);

// ---- Input --------------------------------------------------------------------------------

inline constexpr std::size_t kInputMaxChars = 200;
inline constexpr std::size_t kHistoryMax = 50;

// Blanks and control characters removed at both ends.
std::string TrimBlanks(std::string_view text);
// Equal as the input's list compares its entries: letters without regard to case
// (single-byte letters only; the second byte of a double-byte character is kept).
bool SameEntry(std::string_view a, std::string_view b);
// The first character of a GBK text removed (one or two bytes).
std::string WithoutFirstChar(std::string_view text);

class InputHistory {
public:
    // Moves an equal entry to the top, or puts the text on top; keeps the newest 50.
    void Add(const std::string& text);
    void Clear() { entries_.clear(); }
    const std::vector<std::string>& Entries() const { return entries_; }
    const std::string* First() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    std::vector<std::string> entries_;
};

enum class SendVerdict { Empty, TooFast, Muted, Duplicate, Send };

inline constexpr std::uint32_t kSendInterval = 2000;      // ms: lines closer than this are dropped
inline constexpr std::uint32_t kDuplicateInterval = 3000; // ms: a repeated line closer than this is refused

struct SendState {
    std::uint32_t Now = 0;      // tick of the attempt
    std::uint32_t LastTick = 0; // tick of the last line sent the same way
    const std::string* FirstHistoryEntry = nullptr;
    std::string_view MutedIDs;
    std::int64_t MyUserID = 0;
};

// What happens to a trimmed line that the user sends.
SendVerdict CheckSend(std::string_view trimmed, const SendState& state);
// The mute rule: the own ID is in the (non-empty) muted list.
bool IsMuted(std::string_view mutedIDs, std::int64_t myUserID);

inline constexpr const char* kMutedNotice = "您已被管理员禁言";
inline constexpr const char* kDuplicateNotice = "3秒内不能发重复消息!";

// The ticks of the last line sent by the say button and by Enter (0 before any),
// which every chat panel of the process shares.
struct SendTicks {
    std::uint32_t Say = 0;
    std::uint32_t Enter = 0;

    // Back to the state of a fresh process (for tests).
    void Reset() { *this = SendTicks{}; }
};

// The one pair of send ticks of the process.
SendTicks& SharedSendTicks();

} // namespace penta::chat
