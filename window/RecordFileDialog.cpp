/*
 * Runs the system open or save dialog for game records and returns the chosen path. Opening
 * accepts .txt and .psq files, which must exist. Saving appends .txt when no extension is typed
 * and asks before overwriting.
 */
#include "window/RecordFileDialog.h"

#include <commdlg.h>

#include "framework/GbkText.h"

using namespace penta;

std::optional<std::wstring> AskRecordFilePath(HWND owner, TRecordFileDialog dialog, const std::wstring& suggested) {
    const bool opening = dialog == TRecordFileDialog::Open;
    // Pairs of a description and its patterns, each ended by a zero.
    const std::wstring records = opening ? L"*.txt;*.psq" : L"*.txt";
    const std::wstring filter = WideFromGbk("棋谱") + L" (" + records + L")" + L'\0' + records + L'\0' +
                                WideFromGbk("所有文件 (*.*)") + L'\0' + L"*.*" + L'\0';
    const std::wstring title = WideFromGbk(opening ? "打开棋谱" : "保存棋谱");
    wchar_t path[MAX_PATH] = {};
    // The suggestion is cut to MAX_PATH - 1 characters; the zero-filled buffer keeps the
    // terminator.
    suggested.copy(path, MAX_PATH - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory where it was, whatever folder is
    // browsed.
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (opening) {
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    } else {
        ofn.lpstrDefExt = L"txt";
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    }
    // The dialog has written the chosen path into the same buffer.
    return std::wstring(path);
}
