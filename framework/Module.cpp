#include "framework/Module.h"

namespace penta {

HINSTANCE moduleInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

std::span<const std::uint8_t> moduleResource(const wchar_t* name, const wchar_t* type) {
    HINSTANCE instance = moduleInstance();
    HRSRC info = FindResourceW(instance, name, type);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(instance, info);
    DWORD size = SizeofResource(instance, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) return {};
    return {static_cast<const std::uint8_t*>(data), size};
}

std::wstring gbkToWide(std::string_view gbk) {
    if (gbk.empty()) return {};
    int length = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
    return wide;
}

std::string wideToGbk(std::wstring_view wide) {
    if (wide.empty()) return {};
    int length = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string gbk(length, '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), gbk.data(), length, nullptr, nullptr);
    return gbk;
}

}  // namespace penta

namespace penta {
HCURSOR moduleCursor(const wchar_t* name) {
    HCURSOR cursor = LoadCursorW(moduleInstance(), name);
    return cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
}
}  // namespace penta
