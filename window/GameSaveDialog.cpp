/*
 * Lets the player pick a file in the save dialog and writes a game record's bytes to it unchanged,
 * and formats today's local date the way a saved record stores it.
 */
#include "window/GameSaveDialog.h"

#include <cstdio>

#include "framework/GbkText.h"
#include "window/RecordFileDialog.h"

using namespace penta;

bool SaveGameRecordAs(HWND owner, const std::string& suggestedName, const std::string& contents) {
    const auto path = AskRecordFilePath(owner, TRecordFileDialog::Save, WideFromGbk(suggestedName));
    if (!path) return false;
    // CREATE_ALWAYS replaces an existing file, and sharing mode 0 keeps other openers out until
    // the handle is closed.
    HANDLE file = CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Success needs both the call to succeed and every byte to be written; after a short write the
    // newly created file is still left on disk.
    const bool ok = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                    written == contents.size();
    CloseHandle(file);
    return ok;
}

std::string GameRecordDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    // Each field is reduced modulo its digit width, so the text always fits the 16-byte buffer (10
    // characters plus the terminator), e.g. year 12345 prints as 2345.
    std::snprintf(text, sizeof text, "%04u.%02u.%02u", now.wYear % 10000u, now.wMonth % 100u, now.wDay % 100u);
    return text;
}
