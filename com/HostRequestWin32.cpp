/*
 * Adapts the host's COM request interface to the hub's IHostRequest. Each method forwards to the
 * host call of the same name, passes reference arguments by address and returns the host's HRESULT
 * unchanged. The constructor takes a reference to the host, and the destructor releases it.
 * Position 6 is settled at compile time by the built edition's interface, and GetHostDirectory is
 * the only call whose answer is reworked.
 */
#include "com/HostRequestWin32.h"

#include <cstring>
#include <type_traits>

namespace penta {

// The forwarding methods use host_ without a check, so they need the non-null host given here; the
// reference is held until the destructor.
HostRequestWin32::HostRequestWin32(IOrbEditionHost* host) : host_(host) {
    if (host_) host_->AddRef();
}

HostRequestWin32::~HostRequestWin32() {
    if (host_) host_->Release();
}

std::int32_t HostRequestWin32::GetHostParam(std::int32_t& value) { return host_->GetHostParam(&value); }

// Position 6 as the host's interface has it; the other edition's call is not made.
template <typename Host>
std::int32_t CallFilterText(Host* host, std::int64_t tableKey, const char* text, std::int32_t textLen, char*& outText,
                            std::int32_t& outLen) {
    // if constexpr picks the call at compile time from the edition's interface; the discarded
    // branch is not instantiated, so the other edition's method need not exist on it.
    if constexpr (std::is_base_of_v<IOrbHostFilter, Host>)
        return host->FilterText(tableKey, text, textLen, &outText, &outLen);
    else return E_NOTIMPL;
}
template <typename Host>
std::int32_t CallSubmitText(Host* host, std::int64_t tableKey, const char* text, std::uint8_t& allowed) {
    // Mode is fixed to 1, and allowed goes in and comes back out.
    if constexpr (std::is_base_of_v<IOrbHostSubmit, Host>) return host->SubmitText(tableKey, text, 1, &allowed);
    else return E_NOTIMPL;
}

std::int32_t HostRequestWin32::FilterText(std::int64_t tableKey, const char* text, std::int32_t textLen, char*& outText,
                                          std::int32_t& outLen) {
    return CallFilterText(host_, tableKey, text, textLen, outText, outLen);
}

std::int32_t HostRequestWin32::SubmitText(std::int64_t tableKey, const char* text, std::uint8_t& allowed) {
    return CallSubmitText(host_, tableKey, text, allowed);
}

std::int32_t HostRequestWin32::Invite(std::int64_t tableKey, std::int64_t arg) { return host_->Invite(tableKey, arg); }

std::int32_t HostRequestWin32::PluginClosed(std::int64_t tableKey) { return host_->PluginClosed(tableKey); }

std::int32_t HostRequestWin32::ShowUserInfo(std::int64_t tableKey, std::int64_t userID) {
    return host_->ShowUserInfo(tableKey, userID);
}

std::int32_t HostRequestWin32::AddFriend(std::int64_t tableKey, std::int64_t userID) {
    return host_->AddFriend(tableKey, userID);
}

// path must hold kHostDirectorySize bytes. If the host points the argument at its own text, at
// most kHostDirectorySize - 1 bytes are copied: with a size of 260, a 300-byte text keeps 259
// bytes and a zero. The last byte is zeroed in every case.
std::int32_t HostRequestWin32::GetHostDirectory(std::int64_t tableKey, char* path) {
    char* answer = path;
    HRESULT hr = host_->GetHostDirectory(tableKey, &answer);
    // A host may point the argument at a text of its own instead of filling ours.
    if (answer && answer != path) {
        std::size_t n = strnlen(answer, kHostDirectorySize - 1);
        std::memcpy(path, answer, n);
        path[n] = '\0';
    }
    path[kHostDirectorySize - 1] = '\0';
    return hr;
}

std::int32_t HostRequestWin32::GetImageList(std::int64_t tableKey, void*& images) {
    return host_->GetImageList(tableKey, &images);
}

std::int32_t HostRequestWin32::SendPacket(std::int64_t tableKey, std::int64_t targetID, std::int32_t len,
                                          const void* data) {
    return host_->SendPacket(tableKey, targetID, len, data);
}

} // namespace penta
