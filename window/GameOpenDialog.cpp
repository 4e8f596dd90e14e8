/*
 * Reads a game record from a file chosen in the open dialog or from the clipboard, labels its
 * source, and sets TooLarge or a Fault text instead of Text when the data is over maxBytes or
 * cannot be read. Clipboard Unicode text is turned into GBK, with 8-bit text as the fallback.
 */
#include "window/GameOpenDialog.h"

#include <string>

#include "framework/GbkText.h"
#include "window/RecordFileDialog.h"

using namespace penta;

namespace {

constexpr const char* kClipboardSource = "剪贴板";

// The file's name without its folders, shortened to fit the board's caption.
std::string SourceName(const std::wstring& path) {
    constexpr std::size_t kLongest = 24;
    // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, so a bare name
    // is kept whole.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    // A name of 30 characters keeps its first 23 and gains an ellipsis, 24 in all.
    if (name.size() > kLongest) name = name.substr(0, kLongest - 1) + L'\x2026';
    return GbkFromWide(name);
}

// The characters before the first zero among count (no read past count).
template <typename Char>
std::size_t TextLength(const Char* text, std::size_t count) {
    std::size_t n = 0;
    while (n < count && text[n] != 0) ++n;
    return n;
}

} // namespace

std::optional<IGobangView::TOutsideText> OpenGameRecord(HWND owner, std::size_t maxBytes) {
    const auto path = AskRecordFilePath(owner, TRecordFileDialog::Open);
    if (!path) return std::nullopt;
    return ReadGameRecordFile(*path, maxBytes);
}

IGobangView::TOutsideText ReadGameRecordFile(const std::wstring& path, std::size_t maxBytes) {
    IGobangView::TOutsideText record;
    record.Source = SourceName(path);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        record.Fault = "文件打不开";
        return record;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        record.Fault = "文件读不出";
    } else if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        record.TooLarge = true;
    } else {
        record.Text.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, record.Text.data(), static_cast<DWORD>(record.Text.size()), &read, nullptr))
            record.Fault = "文件读不出";
        // Text is cut to the bytes actually read, which may be fewer than the size asked for.
        record.Text.resize(read);
    }
    CloseHandle(file);
    return record;
}

IGobangView::TOutsideText PasteGameRecord(HWND owner, std::size_t maxBytes) {
    IGobangView::TOutsideText record;
    record.Source = kClipboardSource;
    // Another program may hold the clipboard a moment.
    bool opened = false;
    // Up to ten tries 10 ms apart, about 100 ms in all.
    for (int tries = 0; tries < 10 && !(opened = OpenClipboard(owner)); ++tries) Sleep(10);
    if (!opened) {
        record.Fault = "剪贴板打不开";
        return record;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block may be larger than the text, or hold no zero at all; the length stops at
            // whichever comes first.
            const std::size_t length = TextLength(text, GlobalSize(data) / sizeof(wchar_t));
            // Each character takes a byte of GBK at least.
            if (length > maxBytes) record.TooLarge = true;
            else record.Text = GbkFromWide(std::wstring_view(text, length));
            GlobalUnlock(data);
        }
    } else if (HANDLE bytes = GetClipboardData(CF_TEXT)) {
        if (const auto* text = static_cast<const char*>(GlobalLock(bytes))) {
            const std::size_t length = TextLength(text, GlobalSize(bytes));
            if (length > maxBytes) record.TooLarge = true;
            else record.Text.assign(text, length);
            GlobalUnlock(bytes);
        }
    }
    CloseClipboard();
    // GBK can take more bytes than characters: 100 Chinese characters pass the first check with
    // maxBytes 150 but become 200 bytes, so the limit is checked again on the result.
    if (record.Text.size() > maxBytes) {
        record.TooLarge = true;
        record.Text.clear();
    }
    return record;
}
