// Library entry points of the in-process server: DllMain, the class factory of
// TPluginInterface50 and the standard registry entries of one apartment-threaded class.

#include "com/ComServerWin32.h"

#include "com/PluginInterface50.h"
#include "framework/CommonFunctions50Win32.h"
#include "framework/GbkText.h"

#include <olectl.h>

#include <atomic>
#include <string>

namespace penta {
namespace {

// Set by StartServer at process attach; PluginModulePath reads the file name through it.
HMODULE g_module = nullptr;
// All zero until StartServer parses it; DllGetClassObject matches requests against it.
CLSID g_classID = {};
// Live objects counted through ComObjectCreated and ComObjectDestroyed.
std::atomic<long> g_objects{0};
// LockServer calls and factory references together; DllCanUnloadNow answers S_OK only when this
// and g_objects are both zero.
std::atomic<long> g_locks{0};

// The one class factory: multi-instance, every CreateInstance makes a new object.
// It lives as long as the library and does not count as an object.
class TPluginFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static; holding it keeps the library loaded like a lock.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++g_locks); }
    // Never deletes, since the factory is a static object.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--g_locks); }

    // Aggregation is refused, and each call asks TPluginInterface50::Create for a new object
    // answering riid.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return TPluginInterface50::Create(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) ++g_locks;
        else --g_locks;
        return S_OK;
    }
};

TPluginFactory g_factory;

// StringFromGUID2 writes the braced form, 38 characters and a zero, so 40 is enough; on failure
// the zeroed buffer gives an empty text.
std::wstring GuidText(const GUID& guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

std::wstring ModuleBaseName() {
    std::wstring path = PluginModulePath();
    std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// The program ID is "<library>.<class name>"; empty when the version block names no class.
std::wstring ProgramID() {
    if (ModuleVersion.LegalTrademarks.empty()) return {};
    return ModuleBaseName() + L"." + WideFromGbk(ModuleVersion.LegalTrademarks);
}

// Creates or opens the key under HKEY_CLASSES_ROOT, and a null name writes its default value. The
// size is in bytes with the terminating zero, so "Apartment" takes 10 wide characters, 20 bytes.
bool SetKeyValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

// RegDeleteTreeW empties the key but leaves it, so RegDeleteKeyW then removes the key itself. A
// missing key counts as success, so unregistering twice succeeds.
LONG DeleteKeyTree(const std::wstring& key) {
    LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    if (status == ERROR_SUCCESS) status = RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// The first failure decides the result, but the program ID is still removed after a failed class
// key delete.
HRESULT UnregisterPluginClass() {
    std::wstring clsidKey = L"CLSID\\" + GuidText(g_classID);
    LONG status = DeleteKeyTree(clsidKey);
    std::wstring progID = ProgramID();
    if (!progID.empty()) {
        LONG progStatus = DeleteKeyTree(progID);
        if (status == ERROR_SUCCESS) status = progStatus;
    }
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT RegisterPluginClass() {
    std::wstring clsid = GuidText(g_classID);
    std::wstring clsidKey = L"CLSID\\" + clsid;
    std::wstring description = WideFromGbk(ModuleVersion.ProductName);
    // The chain stops at its first failed write. The class key gets the product name, the library
    // path and the apartment threading model.
    bool ok = SetKeyValue(clsidKey, nullptr, description) &&
              SetKeyValue(clsidKey + L"\\InprocServer32", nullptr, PluginModulePath()) &&
              SetKeyValue(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    std::wstring progID = ProgramID();
    if (ok && !progID.empty()) {
        ok = SetKeyValue(clsidKey + L"\\ProgID", nullptr, progID) && SetKeyValue(progID, nullptr, description) &&
             SetKeyValue(progID + L"\\Clsid", nullptr, clsid);
    }
    if (ok) return S_OK;
    // A failed registration removes whatever was written, so no partial entries stay behind.
    UnregisterPluginClass();
    return SELFREG_E_CLASS;
}

// Reads the version block and the class ID; false makes the library fail to load.
bool StartServer(HMODULE module) {
    g_module = module;
    LoadModuleVersion(module);
    std::wstring text = WideFromGbk(ModuleVersion.Comments);
    // The version block's Comments holds the class ID as braced text, parsed after conversion from
    // code page 936.
    return IIDFromString(text.c_str(), &g_classID) == S_OK;
}

} // namespace

HMODULE PluginModule() { return g_module; }

// Starts at MAX_PATH and doubles while the name fills the whole buffer, which is how
// GetModuleFileNameW shows truncation: 260, then 520, and so on. A result of 0 means failure and
// gives an empty path.
std::wstring PluginModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

const CLSID& PluginClassID() { return g_classID; }

void ComObjectCreated() { ++g_objects; }
void ComObjectDestroyed() { --g_objects; }

} // namespace penta

extern "C" {

// Only process attach does work, and a FALSE from it makes the loader fail the load.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Thread notifications stay on: the static runtime needs them for its thread data.
    if (reason == DLL_PROCESS_ATTACH) return penta::StartServer(instance) ? TRUE : FALSE;
    return TRUE;
}

// Only the own class ID is served. QueryInterface on the factory adds a reference, which counts as
// a lock.
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (rclsid != penta::g_classID) return CLASS_E_CLASSNOTAVAILABLE;
    return penta::g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return penta::g_objects == 0 && penta::g_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return penta::RegisterPluginClass(); }

STDAPI DllUnregisterServer() { return penta::UnregisterPluginClass(); }

} // extern "C"
