/*
 * Builds the integer and boolean option accessors on the file's own string read and write.
 */
#include "contracts/PluginPlatform.h"

#include <charconv>

namespace penta {

// Example: " -$1F " is trimmed of spaces to "-$1F", the minus sign is noted, "$" selects base 16,
// 1F parses to 31 and the result is -31.
std::int32_t IIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) {
    std::string text = ReadString(section, key, "");
    std::string_view v(text);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    bool negative = !v.empty() && v.front() == '-';
    if (negative || (!v.empty() && v.front() == '+')) v.remove_prefix(1);
    int base = 10;
    if (v.starts_with("$")) {
        v.remove_prefix(1);
        base = 16;
    } else if (v.starts_with("0x") || v.starts_with("0X")) {
        v.remove_prefix(2);
        base = 16;
    }
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
    // An empty number, a parse failure or trailing characters such as the "ab" of "12ab" give def.
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size()) return def;
    value = negative ? -value : value;
    // The range check runs after the sign is applied, so "-2147483648" is accepted while
    // "$FFFFFFFF" (4294967295) gives def.
    if (value < INT32_MIN || value > INT32_MAX) return def;
    return std::int32_t(value);
}

bool IIniFile::ReadBool(std::string_view section, std::string_view key, bool def) {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace penta
