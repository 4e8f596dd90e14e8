#pragma once
// TPluginInterface50, the COM object the host creates once per open table. It owns the
// table window and forwards every IOrbOpenInterface call to the window's hub; an
// exception escaping a call becomes a failure HRESULT with COM error information.

#include "com/OrbInterfaces.h"
#include "com/PluginFormWin32.h"
#include "framework/MediaPlayer.h"

#include <oaidl.h>

#include <memory>

class TCustomPluginShare;

class TPluginInterface50 final : public IOrbOpenInterface, public ISupportErrorInfo {
public:
    // Creates an object and queries it for riid. A window that fails to build fails the
    // creation with E_UNEXPECTED and COM error information.
    static HRESULT Create(REFIID riid, void** ppv);

    // Creates the window of the registered form class "TFormPluginClient", hidden and
    // with no owner, and takes its hub. Without that class the object stays inert.
    TPluginInterface50();
    ~TPluginInterface50();
    TPluginInterface50(const TPluginInterface50&) = delete;
    TPluginInterface50& operator=(const TPluginInterface50&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    HRESULT STDMETHODCALLTYPE GetInterfaceLevel(std::int32_t* Level) override;
    HRESULT STDMETHODCALLTYPE SetHostInterface(IUnknown* Host) override;
    HRESULT STDMETHODCALLTYPE OpenTable(std::int64_t TableKey, const char* Title, std::int64_t* UserID,
                                        const char* NickName, std::int32_t Value, std::int32_t, std::int32_t,
                                        std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved1(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved3(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved4(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE CloseTable(std::int32_t) override;
    HRESULT STDMETHODCALLTYPE ActivateWindow(std::int32_t Mode) override;
    HRESULT STDMETHODCALLTYPE UpdateUser(std::int64_t* UserID, const char* NickName, std::int32_t Value, std::int32_t,
                                         std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved5(std::int32_t, std::int32_t, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE ShowHostText(std::int32_t Len, const char* Text) override;
    HRESULT STDMETHODCALLTYPE ReceiveCommand(std::int32_t aiLen, const char* alpPackData) override;

private:
    // Runs body as one interface call: errors become a failure HRESULT with error
    // information, and the object outlives the call.
    template <typename Body>
    HRESULT Guarded(Body&& body);
    HWND FormHandle() const;

    long refCount_ = 1;
    // The process's sound player, held while the table lives: the last table to go
    // stops its thread (after the window, whose closing may still play a sound).
    std::shared_ptr<penta::MediaPlayer> Sounds_ = penta::UseMediaPlayer();
    std::unique_ptr<penta::TPluginForm> Form;
    TCustomPluginShare* Share = nullptr;
};
