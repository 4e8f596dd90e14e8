#pragma once
// Small text helpers of the hub over GBK byte strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace penta::hub {

// The first maxBytes bytes of text, one byte less when that would split a
// double-byte character.
std::string CutText(std::string_view text, std::size_t maxBytes);
// Number of characters (UTF-16 units) of a GBK text.
std::size_t CharacterCount(std::string_view text);
// Upper-case hexadecimal without leading zeros (a negative value as 64-bit two's complement).
std::string HexText(std::int64_t value);
// A decimal 64-bit integer, optionally signed; nothing when the text is not one.
std::optional<std::int64_t> ParseInt64(std::string_view text);
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// Replaces the first "%s" of pattern by each argument in turn.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace penta::hub
