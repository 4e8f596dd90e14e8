#include "window/GameSaveDialog.h"

#include <commdlg.h>

#include <cstdio>

#include "framework/GbkText.h"

using namespace penta;

bool SaveGameRecordAs(HWND owner, const std::string& suggestedName, const std::string& contents) {
    wchar_t path[MAX_PATH] = {};
    const std::wstring suggested = WideFromGbk(suggestedName);
    suggested.copy(path, MAX_PATH - 1);
    const std::wstring filter = WideFromGbk("棋谱 (*.txt)") + L'\0' + L"*.txt" + L'\0' + WideFromGbk("所有文件 (*.*)") +
                                L'\0' + L"*.*" + L'\0';
    const std::wstring title = WideFromGbk("保存棋谱");
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = L"txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetSaveFileNameW(&ofn)) return false;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                    written == contents.size();
    CloseHandle(file);
    return ok;
}

std::string GameRecordDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%04u.%02u.%02u", now.wYear % 10000u, now.wMonth % 100u, now.wDay % 100u);
    return text;
}
