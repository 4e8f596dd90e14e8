/*
 * Parses WM_COPYDATA messages from a companion window to register or unregister its handle, and
 * sends it the game's texts as zero-terminated copy data with a bounded wait.
 */
#include "window/CompanionLink.h"

#include <charconv>
#include <cstdint>
#include <string_view>

bool TCompanionLink::Message(const COPYDATASTRUCT& data) {
    if (!data.lpData || data.cbData == 0) return false;
    std::string_view text(static_cast<const char*>(data.lpData), data.cbData);
    // Only what precedes the first zero counts, so "Close\0" and "123\0" match as sent.
    text = text.substr(0, text.find('\0'));
    if (text == "Close") {
        window_ = nullptr;
        return true;
    }
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a decimal number: "12x" or "" is refused, and a refused message
    // leaves the registered window as it was.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    window_ = reinterpret_cast<HWND>(value);
    return true;
}

void TCompanionLink::CloseCompanion() {
    if (window_) PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TCompanionLink::Send(const std::string& text) {
    if (!window_) return;
    // The size counts the terminating zero.
    COPYDATASTRUCT data{0, static_cast<DWORD>(text.size() + 1), const_cast<char*>(text.c_str())};
    DWORD_PTR result = 0;
    const HWND from = board_.handleAllocated() ? board_.handle() : nullptr;
    // A companion that hangs must not hang the table.
    SendMessageTimeoutW(window_, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, 2000, &result);
}
