#pragma once
// The host's request interface as the hub sees it: the calls of the game-hall
// host that the plug-in uses, with portable types. The Windows layer adapts the
// host's COM interface to it; tests pass a recording fake. Every call returns a
// status (negative = failure, as an HRESULT); the hub turns a failure into a
// PluginError that ends the operation in progress.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace penta {

// The one error the hub raises: a failed host request or a value out of range.
// The COM layer turns it (like any exception) into a failure HRESULT.
class PluginError : public std::runtime_error {
public:
    enum class Kind { HostRequest, Range };
    PluginError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Raises a range error unless value fits 0..max (for 16-bit fields from the host).
inline void CheckRange(std::int64_t value, std::int64_t max, const char* what) {
    if (value < 0 || value > max) throw PluginError(PluginError::Kind::Range, what);
}

constexpr std::size_t kHostDirectorySize = 260;

class IHostRequest {
public:
    virtual ~IHostRequest() = default;

    // Position 1: a value the hub stores and does not use.
    virtual std::int32_t GetHostParam(std::int32_t& value) = 0;
    // Position 6 of the current edition: on entry outText points to a buffer of textLen + 10 bytes and
    // outLen holds that size; on return the outLen bytes at outText are shown.
    virtual std::int32_t FilterText(std::int64_t tableKey, const char* text, std::int32_t textLen, char*& outText,
                                    std::int32_t& outLen) = 0;
    // Position 6 of the earlier edition: an own chat line or broadcast before it is
    // sent; allowed is 1 on entry and the text goes out only when it stays non-zero.
    // A host without the check allows everything.
    virtual std::int32_t SubmitText(std::int64_t tableKey, const char* text, std::uint8_t& allowed) {
        (void)tableKey;
        (void)text;
        (void)allowed;
        return 0;
    }
    // Position 13 of the earlier edition: the user menu's name line asks the host to show
    // that user. A host without it does nothing.
    virtual std::int32_t ShowUserInfo(std::int64_t tableKey, std::int64_t userID) {
        (void)tableKey;
        (void)userID;
        return 0;
    }
    // Position 16 of the earlier edition: the user menu's "加为好友" (add the user as a friend).
    virtual std::int32_t AddFriend(std::int64_t tableKey, std::int64_t userID) {
        (void)tableKey;
        (void)userID;
        return 0;
    }
    // Position 9: the host's invite function.
    virtual std::int32_t Invite(std::int64_t tableKey, std::int64_t arg) = 0;
    // Position 12: the last call for an open table.
    virtual std::int32_t PluginClosed(std::int64_t tableKey) = 0;
    // Position 14: path points to a zero-filled buffer of kHostDirectorySize bytes.
    virtual std::int32_t GetHostDirectory(std::int64_t tableKey, char* path) = 0;
    // Position 15: the host's image list of user icons (not owned by the plug-in).
    virtual std::int32_t GetImageList(std::int64_t tableKey, void*& images) = 0;
    // Position 19: delivers len bytes to the game server; target 0 = the whole table.
    virtual std::int32_t SendPacket(std::int64_t tableKey, std::int64_t targetID, std::int32_t len,
                                    const void* data) = 0;
};

} // namespace penta
