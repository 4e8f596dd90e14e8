#pragma once
// A stand-in game-hall host for end-to-end tests: it loads Pentaclient.dll through COM
// exactly as a hall does (DllRegisterServer, then CoCreateInstance with the class ID),
// implements the host request interface and records every call it receives, packets
// byte for byte, so that tests can check what the plug-in said.

#include "com/OrbInterfaces.h"
#include "tests/support/HubPackets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace penta::e2e {

using Bytes = packets::Bytes;

// The class ID in the plug-in's version block, of the edition this build makes.
inline constexpr CLSID kCurrentClassID = {0x00017D3C, 0x1760, 0x4799, {0xBA, 0x81, 0x8F, 0x3E, 0x8E, 0xB0, 0xF3, 0x7C}};
inline constexpr CLSID kEarlierClassID = {0x0017AFF1, 0x1298, 0x495F, {0x8C, 0xA9, 0x22, 0x79, 0x3B, 0x72, 0x16, 0x6C}};
inline constexpr CLSID kPluginClassID = edition::kEarlier ? kEarlierClassID : kCurrentClassID;
inline constexpr const wchar_t* kPluginClassIDText =
    edition::kEarlier ? L"{0017AFF1-1298-495F-8CA9-22793B72166C}" : L"{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";

// An owning COM reference.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    explicit ComRef(T* adopted) : p_(adopted) {}
    ComRef(const ComRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComRef& operator=(ComRef other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComRef() { reset(); }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put() {
        reset();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

// One request the plug-in made of the host.
struct HostCall {
    std::string Method; // "GetHostParam", "FilterText", "SubmitText", "Invite", "PluginClosed",
                        // "ShowUserInfo", "GetHostDirectory", "GetImageList", "AddFriend",
                        // "SendPacket", "Reserved<n>"
    std::int64_t TableKey = 0;
    std::int64_t TargetID = 0; // SendPacket's target, Invite's argument, the user of
                               // ShowUserInfo and AddFriend
    Bytes Data{};              // SendPacket's bytes, FilterText's text
};

// The host of this build's edition: position 6 is FilterText or SubmitText.
class RecordingHost final : public IOrbEditionHost {
public:
    // What the host answers.
    std::int32_t HostParam = 0x1234;
    std::string HostDirectory = "C:\\PentaHost";
    // Answer GetHostDirectory by pointing the argument at the host's own text instead
    // of filling the plug-in's buffer.
    bool DirectoryInOwnBuffer = false;
    void* ImageList = nullptr;
    // Methods that return the given failure instead of doing their work.
    std::map<std::string, HRESULT> Failures;
    // SubmitText refuses a text that holds this (when not empty).
    std::string RefusedWord;

    // Runs after each call was recorded, e.g. to release the plug-in from PluginClosed
    // as some halls do.
    std::function<void(const HostCall&)> OnCall;

    std::vector<HostCall> Calls;

    // The calls of one method, in order.
    std::vector<HostCall> CallsOf(const std::string& method) const;
    // The packets sent so far, in order.
    std::vector<Bytes> Packets() const { return PacketsFrom(0); }
    // The packets sent from the index-th call on (use Calls.size() as a mark).
    std::vector<Bytes> PacketsFrom(std::size_t index) const;
    std::vector<std::string> Methods() const;
    long References() const { return refCount_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refCount_); }
    // The host object belongs to the test; the count only shows who still holds it.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refCount_); }

    HRESULT STDMETHODCALLTYPE GetHostParam(std::int32_t* Value) override;
    HRESULT STDMETHODCALLTYPE Reserved2(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved3(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved4(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved5(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE FilterText(std::int64_t TableKey, const char* Text, std::int32_t TextLen, char** OutText,
                                         std::int32_t* OutLen);
    // Records the text (Data) and the mode (TargetID).
    HRESULT STDMETHODCALLTYPE SubmitText(std::int64_t TableKey, const char* Text, std::int32_t Mode,
                                         std::uint8_t* Allowed);
    HRESULT STDMETHODCALLTYPE Reserved7(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved8(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Invite(std::int64_t TableKey, std::int64_t Arg) override;
    HRESULT STDMETHODCALLTYPE Reserved10(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved11(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE PluginClosed(std::int64_t TableKey) override;
    HRESULT STDMETHODCALLTYPE ShowUserInfo(std::int64_t TableKey, std::int64_t UserID) override;
    HRESULT STDMETHODCALLTYPE GetHostDirectory(std::int64_t TableKey, char** Path) override;
    HRESULT STDMETHODCALLTYPE GetImageList(std::int64_t TableKey, void** Images) override;
    HRESULT STDMETHODCALLTYPE AddFriend(std::int64_t TableKey, std::int64_t UserID) override;
    HRESULT STDMETHODCALLTYPE Reserved17(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE Reserved18(std::int64_t TableKey, std::int32_t) override;
    HRESULT STDMETHODCALLTYPE SendPacket(std::int64_t TableKey, std::int64_t TargetID, std::int32_t Len,
                                         const void* Data) override;

private:
    // Records the call; returns the failure configured for method, S_OK otherwise.
    HRESULT Record(HostCall call);

    long refCount_ = 0;
};

// The plug-in library loaded and registered as a hall does before the first table.
class PluginLibrary {
public:
    // Loads the library file; loaded() tells whether that worked.
    explicit PluginLibrary(const std::wstring& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    HRESULT Register() const;
    HRESULT Unregister() const;
    HRESULT CanUnloadNow() const;

private:
    HRESULT Call(const char* entry) const;
    HMODULE module_ = nullptr;
};

// Creates a plug-in object through COM (the calling thread has called CoInitialize).
ComRef<IOrbOpenInterface> CreatePlugin(HRESULT* result = nullptr);

// The plug-in's table windows owned by the calling thread.
std::vector<HWND> PluginWindows();
// The window text as GBK bytes.
std::string WindowCaption(HWND window);

// Packets and records are built by the tests' one encoder.
using packets::LeaveNotice;
using packets::SeatRecord;
using packets::StoneRecord;
using packets::TableMessage;
using packets::UserRecord;

} // namespace penta::e2e
