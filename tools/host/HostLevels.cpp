#include "tools/host/HostLevels.h"

#include <objbase.h>

#include <iterator>

#include "framework/GbkText.h"

namespace penta::hall {

namespace {

struct Level {
    const wchar_t* name;
    int score; // the lowest score of the level
};

// A Gobang hall's usual ladder, from beginner to third dan.
constexpr Level kLevels[] = {
    {L"新手", 0},       {L"入门", 20},  {L"业余三级", 60}, {L"业余二级", 120},
    {L"业余一级", 200}, {L"初段", 320}, {L"二段", 480},    {L"三段", 700},
};

std::wstring optionFile(const std::wstring& dllPath, const CLSID& classId) {
    wchar_t id[64] = {};
    if (!StringFromGUID2(classId, id, static_cast<int>(std::size(id)))) return {};
    const std::size_t slash = dllPath.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : dllPath.substr(0, slash + 1)) + id + L".ini";
}

} // namespace

bool ensureLevelTable(const std::wstring& dllPath, const CLSID& classId) {
    // The plug-in reads and writes the file in GBK through the ANSI functions: so do we,
    // so that the names read back as they were written whatever the code page.
    const std::string file = GbkFromWide(optionFile(dllPath, classId));
    if (file.empty()) return false;
    if (GetPrivateProfileIntA("Level", "LevelCount", 0, file.c_str()) > 0) return true;
    bool ok = true;
    auto write = [&](const std::wstring& key, const std::wstring& value) {
        ok = WritePrivateProfileStringA("Level", GbkFromWide(key).c_str(), GbkFromWide(value).c_str(), file.c_str()) &&
             ok;
    };
    int number = 0;
    for (const Level& level : kLevels) {
        const std::wstring n = std::to_wstring(++number);
        write(L"Level" + n + L"Name", level.name);
        write(L"Level" + n + L"Score", std::to_wstring(level.score));
    }
    write(L"LevelRelateScore", L"1");
    // Written last: a table cut short by a failed write is written again next time.
    if (ok) write(L"LevelCount", std::to_wstring(number));
    return ok;
}

} // namespace penta::hall
