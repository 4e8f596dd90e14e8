// The chat's text rules on arbitrary bytes: every From and colour set gives one line
// without control bytes (a result line keeps its line breaks) that holds the text (less at most its first character, and
// another user's BELs, under the sender's name), emotion codes found are
// real codes inside the text, and the history stays within its bound.
#include "common/PlayerText.h"
#include "panels/ChatText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace penta::chat;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

// Input: From (one byte, signed), colour set (one byte), then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int64_t from = static_cast<std::int8_t>(data[0]);
    const int colorSet = data[1] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const Sender sender{"name", (data[1] & 0x80) != 0, (data[1] & 0x40) != 0};
    const ChatLine line = FormatLine(text, from, colorSet, sender);
    // Result lines, which the plug-in composes, keep their line breaks; nothing else does.
    const bool result = from == static_cast<std::int64_t>(LineKind::Result);
    const std::string shown = result ? penta::KeepLineBreaks(text) : penta::OneLine(text);
    Check(line.Text == (result ? penta::KeepLineBreaks(line.Text) : penta::OneLine(line.Text)));
    if (IsLineKind(from)) {
        Check(line.Text.size() >= text.size());
        Check(line.Text.compare(line.Text.size() - text.size(), text.size(), shown) == 0);
    } else if (text.find('\a') != std::string::npos && (sender.Admin || sender.Self)) {
        Check(line.Text.size() + 2 >= text.size() && line.Text.size() < text.size());
    } else {
        // Anybody else's line stays under the sender's name.
        std::string said = text;
        std::erase(said, '\a');
        Check(line.Text.find("name：") != std::string::npos && line.Text.ends_with("：" + penta::OneLine(said)));
    }

    // The bytes as UTF-16 units: replacing each found code by one unit never loops.
    std::u16string wide(text.begin(), text.end());
    std::u16string byCode = wide;
    for (int n = 0; n < kEmotionCount; ++n)
        for (std::size_t at = FindEmotionCode(byCode, n); at != std::u16string::npos; at = FindEmotionCode(byCode, n)) {
            Check(at + 4 <= byCode.size() && byCode[at] == u'/');
            byCode.replace(at, 4, 1, char16_t(0xFFFC));
        }
    // Left to right in one pass gives the same text.
    std::size_t next = 0;
    for (EmotionAt hit = FindNextEmotion(wide, kEmotionCount); hit.Emotion >= 0;
         hit = FindNextEmotion(wide, kEmotionCount, next)) {
        Check(hit.Pos >= next && hit.Emotion < kEmotionCount);
        wide.replace(hit.Pos, 4, 1, char16_t(0xFFFC));
        next = hit.Pos + 1;
    }
    Check(wide == byCode);

    InputHistory history;
    for (std::size_t i = 0; i < text.size(); i += 3) history.Add(text.substr(i, 5));
    Check(history.Entries().size() <= kHistoryMax);
    for (std::size_t i = 1; i < history.Entries().size(); ++i)
        Check(!SameEntry(history.Entries()[0], history.Entries()[i]));

    const std::string cut = CutText(text, data[1]);
    Check(cut.size() <= data[1] && text.compare(0, cut.size(), cut) == 0);
    const std::string trimmed = TrimBlanks(text);
    Check(trimmed.size() <= text.size());
    SendState state{static_cast<std::uint32_t>(size) * 977u, data[0] * 100u, history.First(), text, 5};
    const SendVerdict verdict = CheckSend(trimmed, state);
    Check(verdict != SendVerdict::Empty || trimmed.empty());
    return 0;
}
