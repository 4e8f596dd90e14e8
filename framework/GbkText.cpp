/*
 * Converts between GBK (code page 936) and UTF-16 with two system calls each way: one to learn the
 * output size, one to fill the buffer. Empty input or a failed conversion gives an empty string,
 * and no error is reported.
 */
#include "framework/GbkText.h"

#include <windows.h>

namespace penta {

namespace {
constexpr UINT kGbkCodePage = 936;
}

std::wstring WideFromGbk(std::string_view gbk) {
    if (gbk.empty()) return {};
    int size = static_cast<int>(gbk.size());
    int needed = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    // Lengths are passed explicitly, so the output holds exactly `needed` characters and no
    // terminator.
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, wide.data(), needed);
    return wide;
}

std::string GbkFromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    int size = static_cast<int>(wide.size());
    int needed = WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string gbk(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, gbk.data(), needed, nullptr, nullptr);
    return gbk;
}

} // namespace penta
