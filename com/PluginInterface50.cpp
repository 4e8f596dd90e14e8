/*
 * Implements the COM object the host drives for one table: creation, reference counting, interface
 * queries and the IOrbOpenInterface calls. The constructor builds the registered form and takes
 * its hub. Every interface call then runs through Guarded, which holds an extra reference and
 * wraps the body in SafeCall, so an exception becomes E_UNEXPECTED with error information tagged
 * with IID_IOrbOpenInterface. Most calls return S_OK without acting when there is no hub. Text
 * from the host is GBK and is widened for window captions, and 16-bit values are range-checked
 * before they reach the hub.
 */
#include "com/PluginInterface50.h"

#include "com/ComServerWin32.h"
#include "bridge/CustomPluginShare.h"
#include "com/HostRequestWin32.h"
#include "framework/GbkText.h"

#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace {

// Publishes text as the calling thread's COM error information.
void SetComErrorInfo(const std::string& text) {
    ICreateErrorInfo* create = nullptr;
    // If the error object cannot be made, the failure HRESULT goes out without a description.
    if (FAILED(CreateErrorInfo(&create))) return;
    std::wstring description = penta::WideFromGbk(text);
    // The GUID matches the one InterfaceSupportsErrorInfo answers S_OK for, so the host knows to
    // read this information.
    create->SetGUID(IID_IOrbOpenInterface);
    create->SetSource(const_cast<LPOLESTR>(L"Pentaclient"));
    create->SetDescription(description.data());
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo keeps its own reference, so both local references are released afterwards.
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
}

// Runs body; an exception becomes E_UNEXPECTED with its text as error information.
template <typename Body>
HRESULT SafeCall(Body&& body) {
    try {
        body();
        return S_OK;
    } catch (const std::exception& e) {
        // The text is taken from what() and widened from GBK.
        SetComErrorInfo(e.what());
    } catch (...) {
        // An exception of any other type still yields error information, with a fixed text.
        SetComErrorInfo("Unexpected error");
    }
    return E_UNEXPECTED;
}

// The host's values above 65535 do not fit the 16-bit fields they are stored in.
void CheckValue16(std::int32_t value) { penta::CheckRange(value, 65535, "Range check error"); }

// A null pointer from the host becomes an empty string instead of being read.
std::string TextOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

} // namespace

HRESULT TPluginInterface50::Create(REFIID riid, void** ppv) {
    TPluginInterface50* object = nullptr;
    // Both a failed allocation and a constructor that throws, for example from the form factory,
    // end here as E_UNEXPECTED with error information.
    HRESULT hr = SafeCall([&] { object = new TPluginInterface50(); });
    if (FAILED(hr)) return hr;
    // The count starts at 1. A successful query raises it to 2, and the Release below brings it
    // back to 1, owned by the caller. If the query fails, the count falls to 0 and the object
    // deletes itself.
    hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

TPluginInterface50::TPluginInterface50() {
    if (penta::PluginFormFactory factory = penta::FindPluginForm("TFormPluginClient")) {
        Form = factory();
        // A factory that returns null leaves Share null, and every hub call then does nothing.
        if (Form) Share = Form->FindPluginShare();
    }
    penta::ComObjectCreated(); // last: a constructor that throws leaves no count behind
}

TPluginInterface50::~TPluginInterface50() {
    Share = nullptr;
    // Resetting explicitly makes the window go before the sound player, and both go before the
    // process count drops.
    Form.reset();
    Sounds_.reset();
    penta::ComObjectDestroyed();
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // IUnknown is answered with the IOrbOpenInterface base, so every query for IUnknown gives the
    // same pointer.
    if (riid == IID_IUnknown || riid == IID_IOrbOpenInterface) {
        *ppv = static_cast<IOrbOpenInterface*>(this);
    } else if (riid == IID_ISupportErrorInfo) {
        *ppv = static_cast<ISupportErrorInfo*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Each pointer handed out carries its own reference.
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE TPluginInterface50::AddRef() { return static_cast<ULONG>(++refCount_); }

ULONG STDMETHODCALLTYPE TPluginInterface50::Release() {
    long count = --refCount_;
    // The count is read into a local before delete, so nothing of the object is touched
    // afterwards.
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::InterfaceSupportsErrorInfo(REFIID riid) {
    return riid == IID_IOrbOpenInterface ? S_OK : S_FALSE;
}

template <typename Body>
HRESULT TPluginInterface50::Guarded(Body&& body) {
    // A host may release its last reference from inside one of its own callbacks (for
    // example in PluginClosed); the object stays alive until the call has unwound.
    AddRef();
    HRESULT hr = SafeCall(std::forward<Body>(body));
    Release();
    return hr;
}

// nullptr when no form was built, and Handle() otherwise creates the window on first use.
HWND TPluginInterface50::FormHandle() const { return Form ? Form->Handle() : nullptr; }

HRESULT STDMETHODCALLTYPE TPluginInterface50::GetInterfaceLevel(std::int32_t* Level) {
    return Guarded([&] {
        // A null out-pointer is skipped and the call still returns S_OK. Without a hub the level
        // is -1.
        if (!Level) return;
        *Level = Share ? Share->InterfaceLevel() : -1;
    });
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::SetHostInterface(IUnknown* Host) {
    return Guarded([&] {
        if (!Share) return;
        std::shared_ptr<penta::IHostRequest> adapter;
        // A null Host gives the hub an empty pointer, so the hub holds no host.
        if (Host) adapter = std::make_shared<penta::HostRequestWin32>(static_cast<IOrbEditionHost*>(Host));
        Share->SetInterface(std::move(adapter));
    });
}

// The last three int32 arguments are accepted and ignored.
HRESULT STDMETHODCALLTYPE TPluginInterface50::OpenTable(std::int64_t TableKey, const char* Title, std::int64_t* UserID,
                                                        const char* NickName, std::int32_t Value, std::int32_t,
                                                        std::int32_t, std::int32_t) {
    return Guarded([&] {
        if (!Share) return;
        std::string title = TextOrEmpty(Title);
        std::string nickName = TextOrEmpty(NickName);
        HWND window = FormHandle();
        // For a title "Room" and a nickname "Ann" the caption becomes "Room[Ann]".
        SetWindowTextW(window, penta::WideFromGbk(title + "[" + nickName + "]").c_str());
        // The caption is set before this check. If Value is out of range and the check throws, the
        // caption stays set, and Initialize and ShowWindow are skipped.
        CheckValue16(Value);
        // The window handle goes to the hub as an int64 through intptr_t, the same way
        // SendDispatchMessage turns it back into an HWND. A null UserID becomes 0.
        Share->Initialize(title, nickName, TableKey, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window)),
                          UserID ? *UserID : 0, static_cast<std::uint16_t>(Value));
        // The window is shown only after the hub has been initialised.
        ShowWindow(window, SW_SHOW);
    });
}

// Reserved1 to Reserved5 ignore their arguments and always succeed.
HRESULT STDMETHODCALLTYPE TPluginInterface50::Reserved1(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                        std::int32_t, std::int32_t, std::int32_t) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::Reserved2(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                        std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                        std::int32_t, std::int32_t, std::int32_t) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::Reserved3(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                        std::int32_t, std::int32_t) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::Reserved4(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                        std::int32_t, std::int32_t, std::int32_t) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::CloseTable(std::int32_t) {
    // The argument is ignored.
    return Guarded([&] {
        if (Share) Share->Finalize();
    });
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::ActivateWindow(std::int32_t Mode) {
    return Guarded([&] {
        HWND window = FormHandle();
        // Only mode 2 acts. Any other mode, or a missing window, returns S_OK and does nothing.
        if (!window || Mode != 2) return;
        // Position and size are kept, so the zero coordinates passed below are ignored.
        constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE;
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, keep);
        // Going topmost and then back brings the window above the others without leaving it
        // topmost.
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
        ShowWindow(window, SW_SHOW);
        // A minimised window is restored after it is shown.
        if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    });
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::UpdateUser(std::int64_t* UserID, const char* NickName, std::int32_t Value,
                                                         std::int32_t, std::int32_t) {
    return Guarded([&] {
        if (!Share) return;
        // A Value out of range is stopped here and never reaches the hub.
        CheckValue16(Value);
        Share->UpdateUser(TextOrEmpty(NickName), static_cast<std::uint16_t>(Value), UserID ? *UserID : 0);
    });
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::Reserved5(std::int32_t, std::int32_t, std::int32_t) { return S_OK; }

HRESULT STDMETHODCALLTYPE TPluginInterface50::ShowHostText(std::int32_t Len, const char* Text) {
    // A null Text is replaced by an empty string, and Len is passed on unchanged.
    return Guarded([&] {
        if (Share) Share->ShowHostText(Len, Text ? Text : "");
    });
}

HRESULT STDMETHODCALLTYPE TPluginInterface50::ReceiveCommand(std::int32_t aiLen, const char* alpPackData) {
    return Guarded([&] {
        // A packet with no length or no data is dropped, and the call still succeeds.
        if (!Share || aiLen <= 0 || !alpPackData) return;
        Share->PrepCommand(aiLen, reinterpret_cast<const std::uint8_t*>(alpPackData));
    });
}
