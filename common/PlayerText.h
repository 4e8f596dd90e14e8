#pragma once
// Texts that come from other players, read as an attacker's: the address a clicked link
// may hand to the system shell, and a text made to stay on one line.

#include <cstddef>
#include <string>
#include <string_view>

namespace penta {

// Longest address handed to the shell (a browser's own limit on an address).
inline constexpr std::size_t kShellAddressMax = 2048;

// The address to open for a link's text, or an empty string when it must not be opened.
// Only absolute http://, https:// and ftp:// addresses with a host are opened (the scheme
// in lower case); a text starting with "www." opens as "http://" + the text. Anything
// else, and any address holding a control byte, a blank, a non-ASCII byte, a backslash or
// one of "<>^`{|}, is shown but never opened: the shell treats a text without a scheme
// as a path and would start the program it names.
std::string ShellAddress(std::string_view text);

// The text on one line: every control byte (0x00-0x1F, 0x7F) becomes a space. Control
// bytes are never part of a double-byte GBK character, so the text stays valid.
std::string OneLine(std::string_view text);

// A text of several lines: its line breaks (CR, LF) are kept and every other control
// byte becomes a space. For texts the plug-in composes itself, whose parts from other
// players went through OneLine first.
std::string KeepLineBreaks(std::string_view text);

} // namespace penta
