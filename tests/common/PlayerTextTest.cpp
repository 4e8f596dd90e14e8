// Texts from other players: which link texts reach the shell, and as what; a text kept
// on one line.

#include "common/PlayerText.h"

#include <gtest/gtest.h>

#include <string>

using penta::OneLine;
using penta::ShellAddress;

TEST(PlayerText, OnlyWebAddressesReachTheShell) {
    struct Case {
        std::string text;
        std::string opened; // empty: shown, never opened
    };
    const Case cases[] = {
        {"http://example.com/a?b=1#c", "http://example.com/a?b=1#c"},
        {"https://example.com", "https://example.com"},
        {"ftp://files.example.com/x.zip", "ftp://files.example.com/x.zip"},
        {"HTTP://EXAMPLE.COM/Path", "http://EXAMPLE.COM/Path"},
        {"HtTpS://example.com", "https://example.com"},
        {"www.example.com/x", "http://www.example.com/x"},
        {"WWW.Example.com", "http://WWW.Example.com"},
        // Paths dressed as links, and other schemes.
        {"www.\\..\\..\\..\\Windows\\System32\\calc.exe", ""},
        {"www.", ""},
        {"file:///C:/Windows/System32/calc.exe", ""},
        {"FILE://server/share/x.exe", ""},
        {"javascript:alert(1)", ""},
        {"JavaScript://example.com/%0Aalert(1)", ""},
        {"\\\\server\\share\\setup.exe", ""},
        {"//server/share/setup.exe", ""},
        {"C:\\Windows\\System32\\cmd.exe", ""},
        {"calc", ""},
        {"mailto:a@example.com", ""},
        {"ms-settings:", ""},
        {"http://", ""},
        {"http:///C:/Windows/calc.exe", ""},
        {"http:\\\\example.com", ""},
        {"http://example.com\\..\\x", ""},
        {"https://example.com/\" --new-window file:///c:/", ""},
        {"http://example.com/a b", ""},
        {" http://example.com", ""},
        {"http://example.com/\r\nx", ""},
        {"http://example.com/\tx", ""},
        {std::string("http://example.com/\0x", 21), ""},
        {"http://example.com/\x7F", ""},
        {"http://example.com/|calc", ""},
        {"http://例子.com", ""},
        {"www.example.com/<script>", ""},
        {"http://example.com/" + std::string(2100, 'a'), ""},
        {"", ""},
    };
    // The text itself goes into the failure message, so a broken case can be named.
    for (const Case& c : cases) EXPECT_EQ(ShellAddress(c.text), c.opened) << c.text;
}

// OneLine replaces each byte below 0x20, and 0x7F, with exactly one space and keeps the length.
// Bytes from 0x80 up pass through, so GBK characters survive.
TEST(PlayerText, ControlBytesBecomeSpacesAndDoubleByteCharactersStay) {
    std::string all;
    for (int b = 0; b < 0x20; ++b) all += static_cast<char>(b);
    all += '\x7F';
    // 32 control bytes plus DEL give 33 (0x21) spaces.
    EXPECT_EQ(OneLine(all), std::string(0x21, ' '));
    // CR and LF each become their own space, so "\r\n" turns into two spaces and the bracketed
    // text stays on the same line.
    EXPECT_EQ(OneLine("a\r\n[系统消息]: b"), "a  [系统消息]: b");
    // The length-3 constructor keeps the embedded null, and it too becomes a space.
    EXPECT_EQ(OneLine(std::string("x\0y", 3)), "x y");
    // The "\x81\x40" pair stays whole even though its second byte is the printable '@'.
    EXPECT_EQ(OneLine("你好 /000 \x81\x40"), "你好 /000 \x81\x40");
}
