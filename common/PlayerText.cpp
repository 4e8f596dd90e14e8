/*
 * Screens link texts before they reach the shell, and replaces control bytes in texts shown to the
 * user, working byte by byte on the raw string.
 */
#include "common/PlayerText.h"

namespace penta {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool AllowedInAddress(unsigned char c) {
    if (IsControl(c) || c == ' ' || c >= 0x80) return false;
    for (char bad : std::string_view("\"<>\\^`{|}"))
        if (c == static_cast<unsigned char>(bad)) return false;
    return true;
}

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        if (c != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

} // namespace

std::string ShellAddress(std::string_view text) {
    // An empty or over-long text is refused before any of its bytes is checked.
    if (text.empty() || text.size() > kShellAddressMax) return {};
    for (char c : text)
        if (!AllowedInAddress(static_cast<unsigned char>(c))) return {};
    for (std::string_view scheme : {"http://", "https://", "ftp://"}) {
        if (!StartsWithFolded(text, scheme)) continue;
        // The host starts right after the scheme: "http:///c:/x" names no host.
        if (text.size() == scheme.size() || !IsAsciiAlnum(static_cast<unsigned char>(text[scheme.size()]))) return {};
        return std::string(scheme) + std::string(text.substr(scheme.size()));
    }
    if (text.size() > 4 && StartsWithFolded(text, "www.")) {
        const std::string address = "http://" + std::string(text);
        return address.size() > kShellAddressMax ? std::string() : address;
    }
    return {};
}

std::string KeepLineBreaks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (IsControl(static_cast<unsigned char>(c)) && c != '\r' && c != '\n') c = ' ';
    return out;
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (IsControl(static_cast<unsigned char>(c))) c = ' ';
    return out;
}

} // namespace penta
