/*
 * Wraps a host interface, holding one reference on it from construction to destruction, and passes
 * each request straight through. Reference outputs become pointer arguments, and the host's result
 * code is returned unchanged. Only the host directory request does more: it brings the host's
 * answer into the caller's buffer and bounds it.
 */
#include "bridge/HostRequestWin32.h"

#include <cstring>

namespace penta {

HostRequestWin32::HostRequestWin32(IOrbOpenInterfaceReq* host) : host_(host) {
    if (host_) host_->AddRef();
}

HostRequestWin32::~HostRequestWin32() {
    if (host_) host_->Release();
}

std::int32_t HostRequestWin32::GetHostParam(std::int32_t& value) {
    return host_->GetHostParam(&value);
}

std::int32_t HostRequestWin32::FilterText(std::int64_t tableKey, const char* text,
                                          std::int32_t textLen, char*& outText,
                                          std::int32_t& outLen) {
    return host_->FilterText(tableKey, text, textLen, &outText, &outLen);
}

std::int32_t HostRequestWin32::Invite(std::int64_t tableKey, std::int64_t arg) {
    return host_->Invite(tableKey, arg);
}

std::int32_t HostRequestWin32::PluginClosed(std::int64_t tableKey) {
    return host_->PluginClosed(tableKey);
}

std::int32_t HostRequestWin32::GetHostDirectory(std::int64_t tableKey, char* path) {
    // The host receives a pointer to the caller's buffer; if it writes in place, answer stays
    // equal to path and nothing is copied.
    char* answer = path;
    HRESULT hr = host_->GetHostDirectory(tableKey, &answer);
    // A host may point the argument at a text of its own instead of filling ours.
    if (answer && answer != path) {
        // path must hold kHostDirectorySize bytes: at most kHostDirectorySize - 1 bytes are
        // copied, and a terminator follows them.
        std::size_t n = strnlen(answer, kHostDirectorySize - 1);
        std::memcpy(path, answer, n);
        path[n] = '\0';
    }
    // Ends the buffer even when the host filled it in place without a terminator; the result code
    // is returned whatever it was.
    path[kHostDirectorySize - 1] = '\0';
    return hr;
}

std::int32_t HostRequestWin32::GetImageList(std::int64_t tableKey, void*& images) {
    return host_->GetImageList(tableKey, &images);
}

std::int32_t HostRequestWin32::SendPacket(std::int64_t tableKey, std::int64_t targetID,
                                          std::int32_t len, const void* data) {
    return host_->SendPacket(tableKey, targetID, len, data);
}

} // namespace penta
