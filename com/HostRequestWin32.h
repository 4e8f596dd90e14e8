#pragma once
// The host's COM request interface seen through the hub's portable IHostRequest.
// Every call returns the host's HRESULT; the hub raises its error on a failure.
// Position 6 is the edition's: the other edition's call answers E_NOTIMPL (the hub
// never makes it).

#include "bridge/HostRequest.h"
#include "com/OrbInterfaces.h"

namespace penta {

class HostRequestWin32 final : public IHostRequest {
public:
    // Holds a reference to host for the adapter's lifetime.
    explicit HostRequestWin32(IOrbEditionHost* host);
    ~HostRequestWin32() override;
    HostRequestWin32(const HostRequestWin32&) = delete;
    HostRequestWin32& operator=(const HostRequestWin32&) = delete;

    std::int32_t GetHostParam(std::int32_t& value) override;
    std::int32_t FilterText(std::int64_t tableKey, const char* text, std::int32_t textLen, char*& outText,
                            std::int32_t& outLen) override;
    std::int32_t SubmitText(std::int64_t tableKey, const char* text, std::uint8_t& allowed) override;
    std::int32_t Invite(std::int64_t tableKey, std::int64_t arg) override;
    std::int32_t PluginClosed(std::int64_t tableKey) override;
    std::int32_t ShowUserInfo(std::int64_t tableKey, std::int64_t userID) override;
    std::int32_t AddFriend(std::int64_t tableKey, std::int64_t userID) override;
    std::int32_t GetHostDirectory(std::int64_t tableKey, char* path) override;
    std::int32_t GetImageList(std::int64_t tableKey, void*& images) override;
    std::int32_t SendPacket(std::int64_t tableKey, std::int64_t targetID, std::int32_t len, const void* data) override;

private:
    IOrbEditionHost* host_;
};

} // namespace penta
