#pragma once
// Conversions between GBK (code page 936) byte strings, as the protocol and the option
// files hold texts, and the UTF-16 strings of the W functions.

#include <string>
#include <string_view>

namespace penta {

std::wstring WideFromGbk(std::string_view gbk);
std::string GbkFromWide(std::wstring_view wide);

} // namespace penta
