/*
 * Implements the hub's text helpers over GBK bytes: cutting and counting that never split a
 * double-byte character, hex output, strict integer parsing, replacement and positional %s
 * formatting.
 */
#include "bridge/HubText.h"

#include "common/StringFunctions50.h"

#include <charconv>

namespace penta::hub {

std::string CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t i = 0;
    while (i < maxBytes) {
        // A lead byte in the last position counts as one byte. With maxBytes 2 and text "a" plus a
        // two-byte character, i goes to 1, the next step of 2 would reach 3, so only "a" is kept.
        std::size_t step = IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > maxBytes) break;
        i += step;
    }
    return std::string(text.substr(0, i));
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // A two-byte character counts once, so one ASCII letter and one two-byte character give 2.
    for (std::size_t i = 0; i < text.size(); ++count)
        i += IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    return count;
}

std::string HexText(std::int64_t value) {
    char buf[24];
    // Converting as unsigned turns -1 into FFFFFFFFFFFFFFFF; its 16 digits fit buf.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(value), 16);
    std::string s(buf, end);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
    return s;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts a minus but not a plus, so one plus is dropped here: " +42 " gives 42,
    // while "++1", "4 2", "" and out-of-range values give nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so it is never rescanned: replacing "a" by "aa"
    // in "aa" gives "aaaa" and stops. An empty from would never advance, hence the early return.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A %s with no argument left stays as written, and arguments beyond the last %s are
        // dropped: ("%s-%s", {"a"}) gives "a-%s".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace penta::hub
