/*
 * Loads a plug-in library the way a game hall would. registerPlugin runs the library's
 * DllRegisterServer, unloads the library, then reads the class ID from a Comments string in its
 * version resource. createPlugin asks COM for a new IOrbOpenInterface of that class. Failures come
 * back as text that includes the HRESULT formatted by hex().
 */
#include "tools/host/PluginLoader.h"

#include <cstdio>
#include <vector>

namespace penta::hall {

namespace {

std::string hex(HRESULT hr) {
    char buf[16];
    // Writes eight upper-case hex digits; E_NOTIMPL, for example, becomes "0x80004001".
    std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

std::optional<std::wstring> versionComments(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::nullopt;
    struct Translation {
        WORD language, codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    std::vector<std::wstring> keys;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length))
        for (UINT i = 0; i < length / sizeof(Translation); ++i) {
            wchar_t key[64];
            swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\Comments", translations[i].language,
                     translations[i].codePage);
            keys.push_back(key);
        }
    keys.push_back(L"\\StringFileInfo\\080404b0\\Comments");
    keys.push_back(L"\\StringFileInfo\\040904b0\\Comments");
    for (const std::wstring& key : keys) {
        wchar_t* text = nullptr;
        if (VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) && text && length > 0)
            return std::wstring(text);
    }
    return std::nullopt;
}

} // namespace

std::wstring programFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    // With no separator, npos + 1 wraps to 0 and the result is empty. A failed GetModuleFileNameW
    // also gives an empty string.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::optional<CLSID> registerPlugin(const std::wstring& dllPath, std::string& error) {
    HMODULE module = LoadLibraryW(dllPath.c_str());
    if (!module) {
        error = "cannot load the plug-in library (error " + std::to_string(GetLastError()) + ")";
        return std::nullopt;
    }
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto registerServer =
        reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    // A library without the export fails as E_NOTIMPL.
    HRESULT hr = registerServer ? registerServer() : E_NOTIMPL;
    // Unloaded right after registering; COM loads the library again in createPlugin.
    FreeLibrary(module);
    if (FAILED(hr)) {
        error = "DllRegisterServer failed with " + hex(hr);
        return std::nullopt;
    }
    auto comments = versionComments(dllPath);
    CLSID classId;
    // The Comments text must parse as a class ID, so any other text fails here even after
    // registration succeeded.
    if (!comments || FAILED(CLSIDFromString(const_cast<LPOLESTR>(comments->c_str()), &classId))) {
        error = "the plug-in's version block names no class ID";
        return std::nullopt;
    }
    return classId;
}

IOrbOpenInterface* createPlugin(const CLSID& classId, std::string& error) {
    IOrbOpenInterface* plugin = nullptr;
    // The calling thread must have initialized COM. On success the caller owns the one returned
    // reference.
    HRESULT hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOrbOpenInterface,
                                  reinterpret_cast<void**>(&plugin));
    if (FAILED(hr)) {
        error = "CoCreateInstance failed with " + hex(hr);
        return nullptr;
    }
    return plugin;
}

} // namespace penta::hall
