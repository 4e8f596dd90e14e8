/*
 * A COM host that records every call the plug-in makes on it, in order. Record is the single path
 * for each call: a Failures entry makes that method return its error, but the call is still
 * recorded, and the OnCall hook sees it before the return. CallsOf, PacketsFrom and Methods filter
 * the same Calls vector. PluginLibrary calls the library's exported registration functions by
 * name. CreatePlugin, PluginWindows and WindowCaption create the object and find and read its
 * windows on the calling thread.
 */
#include "tests/e2e/RecordingHost.h"

#include "framework/GbkText.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace penta::e2e {

std::vector<HostCall> RecordingHost::CallsOf(const std::string& method) const {
    std::vector<HostCall> result;
    for (const HostCall& call : Calls)
        if (call.Method == method) result.push_back(call);
    return result;
}

// The index counts every recorded call, not only packets, so a mark taken as Calls.size() before
// an action returns just the packets sent after it.
std::vector<Bytes> RecordingHost::PacketsFrom(std::size_t index) const {
    std::vector<Bytes> result;
    for (std::size_t i = index; i < Calls.size(); ++i)
        if (Calls[i].Method == "SendPacket") result.push_back(Calls[i].Data);
    return result;
}

std::vector<std::string> RecordingHost::Methods() const {
    std::vector<std::string> result;
    for (const HostCall& call : Calls) result.push_back(call.Method);
    return result;
}

// The result is chosen before the call is stored, so OnCall cannot change what this call returns.
HRESULT RecordingHost::Record(HostCall call) {
    auto failure = Failures.find(call.Method);
    HRESULT result = failure == Failures.end() ? S_OK : failure->second;
    Calls.push_back(call);
    if (OnCall) OnCall(call);
    return result;
}

HRESULT STDMETHODCALLTYPE RecordingHost::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // Both accepted IIDs get the same IOrbEditionHost pointer; any other IID gets E_NOINTERFACE
    // and a null pointer.
    if (riid == IID_IUnknown || riid == IID_IOrbOpenInterfaceReq) {
        *ppv = static_cast<IOrbEditionHost*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE RecordingHost::GetHostParam(std::int32_t* Value) {
    HRESULT hr = Record({"GetHostParam"});
    if (SUCCEEDED(hr) && Value) *Value = HostParam;
    return hr;
}

HRESULT STDMETHODCALLTYPE RecordingHost::FilterText(std::int64_t TableKey, const char* Text, std::int32_t TextLen,
                                                    char** OutText, std::int32_t* OutLen) {
    Bytes text;
    if (Text && TextLen > 0) text.assign(Text, Text + TextLen);
    HRESULT hr = Record({"FilterText", TableKey, 0, text});
    // Output is written only when the plug-in passes a pointer to a non-null buffer and a length.
    if (FAILED(hr) || !OutText || !*OutText || !OutLen) return hr;
    // A pass-through filter: the text as it came, cut to the plug-in's buffer.
    std::size_t n = std::min<std::size_t>(text.size(), *OutLen > 0 ? *OutLen : 0);
    std::memcpy(*OutText, text.data(), n);
    *OutLen = static_cast<std::int32_t>(n);
    return hr;
}

HRESULT STDMETHODCALLTYPE RecordingHost::SubmitText(std::int64_t TableKey, const char* Text, std::int32_t Mode,
                                                    std::uint8_t* Allowed) {
    std::string text = Text ? Text : "";
    HRESULT hr = Record({"SubmitText", TableKey, Mode, Bytes(text.begin(), text.end())});
    // Allowed is only ever cleared, never set to 1. An empty RefusedWord refuses nothing.
    if (SUCCEEDED(hr) && Allowed && !RefusedWord.empty() && text.find(RefusedWord) != std::string::npos) *Allowed = 0;
    return hr;
}

HRESULT STDMETHODCALLTYPE RecordingHost::Invite(std::int64_t TableKey, std::int64_t Arg) {
    return Record({"Invite", TableKey, Arg});
}

HRESULT STDMETHODCALLTYPE RecordingHost::PluginClosed(std::int64_t TableKey) {
    return Record({"PluginClosed", TableKey});
}

HRESULT STDMETHODCALLTYPE RecordingHost::ShowUserInfo(std::int64_t TableKey, std::int64_t UserID) {
    return Record({"ShowUserInfo", TableKey, UserID});
}

HRESULT STDMETHODCALLTYPE RecordingHost::AddFriend(std::int64_t TableKey, std::int64_t UserID) {
    return Record({"AddFriend", TableKey, UserID});
}

HRESULT STDMETHODCALLTYPE RecordingHost::GetHostDirectory(std::int64_t TableKey, char** Path) {
    HRESULT hr = Record({"GetHostDirectory", TableKey});
    // In this mode the plug-in gets a pointer into HostDirectory itself, which stays valid only
    // while that string is unchanged.
    if (SUCCEEDED(hr) && Path && DirectoryInOwnBuffer) {
        *Path = HostDirectory.data();
    } else if (SUCCEEDED(hr) && Path && *Path) {
        // Otherwise the plug-in's buffer must hold 260 bytes: a 300-character directory copies 259
        // bytes and puts the terminator at index 259.
        std::size_t n = std::min<std::size_t>(HostDirectory.size(), 259);
        std::memcpy(*Path, HostDirectory.data(), n);
        (*Path)[n] = '\0';
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE RecordingHost::GetImageList(std::int64_t TableKey, void** Images) {
    HRESULT hr = Record({"GetImageList", TableKey});
    if (SUCCEEDED(hr) && Images) *Images = ImageList;
    return hr;
}

HRESULT STDMETHODCALLTYPE RecordingHost::SendPacket(std::int64_t TableKey, std::int64_t TargetID, std::int32_t Len,
                                                    const void* Data) {
    Bytes bytes;
    // A null pointer or a length of zero or less records an empty packet.
    if (Data && Len > 0) {
        auto* p = static_cast<const std::uint8_t*>(Data);
        bytes.assign(p, p + Len);
    }
    return Record({"SendPacket", TableKey, TargetID, bytes});
}

// Each reserved slot is recorded as "Reserved" plus its number with the table key; its int32
// argument is dropped.
#define PENTA_RESERVED(n)                                                                                              \
    HRESULT STDMETHODCALLTYPE RecordingHost::Reserved##n(std::int64_t TableKey, std::int32_t) {                        \
        return Record({"Reserved" #n, TableKey});                                                                      \
    }
PENTA_RESERVED(2)
PENTA_RESERVED(3)
PENTA_RESERVED(4)
PENTA_RESERVED(5)
PENTA_RESERVED(7)
PENTA_RESERVED(8)
PENTA_RESERVED(10)
PENTA_RESERVED(11)
PENTA_RESERVED(17)
PENTA_RESERVED(18)
#undef PENTA_RESERVED

PluginLibrary::PluginLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}

PluginLibrary::~PluginLibrary() {
    if (module_) FreeLibrary(module_);
}

// Returns E_HANDLE when the library did not load and E_NOTIMPL when the export is missing.
HRESULT PluginLibrary::Call(const char* entry) const {
    if (!module_) return E_HANDLE;
    auto function = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module_, entry));
    return function ? function() : E_NOTIMPL;
}

HRESULT PluginLibrary::Register() const { return Call("DllRegisterServer"); }
HRESULT PluginLibrary::Unregister() const { return Call("DllUnregisterServer"); }
HRESULT PluginLibrary::CanUnloadNow() const { return Call("DllCanUnloadNow"); }

ComRef<IOrbOpenInterface> CreatePlugin(HRESULT* result) {
    ComRef<IOrbOpenInterface> plugin;
    // This needs COM on the thread and the class registered, both of which Plugin() provides. The
    // HRESULT is reported only if the caller asks for it.
    HRESULT hr = CoCreateInstance(kPluginClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IOrbOpenInterface,
                                  reinterpret_cast<void**>(plugin.put()));
    if (result) *result = hr;
    return plugin;
}

namespace {

BOOL CALLBACK CollectPluginWindow(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wcscmp(name, L"TFormPluginClient") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

} // namespace

// Only top-level windows of the calling thread are seen, so the plug-in must create its window on
// this thread.
std::vector<HWND> PluginWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectPluginWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string WindowCaption(HWND window) {
    wchar_t text[512] = {};
    int n = GetWindowTextW(window, text, 512);
    // Captions longer than 511 characters are cut, and a failed read gives an empty string.
    return GbkFromWide(std::wstring_view(text, n > 0 ? static_cast<std::size_t>(n) : 0));
}

} // namespace penta::e2e
