/*
 * Declares the two objects a plug-in calls back into. HostRequest implements the current request
 * interface. Its working slots do three things: they record what the plug-in asked for (closing,
 * invitations, users to show or befriend) for the session and tests to read; they answer with the
 * host directory and icon list; or they hand packets to a PacketSink. EarlierHostRequest fills the
 * earlier edition's slots in the same order, delegates each to a HostRequest it holds a reference
 * on, and answers only slot 6, SubmitText, itself. Both objects start with one reference and free
 * themselves in Release.
 */
#pragma once
// The host's side of the plug-in contract: the request interface the plug-in calls.
// Text filtering passes text through; packets go to the table through a callback.

#include "com/OrbInterfaces.h"

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace penta::hall {

class HostRequest final : public IOrbOpenInterfaceReq {
public:
    using PacketSink = std::function<void(std::int64_t target, std::span<const std::uint8_t> packet)>;

    // Created with one reference, which the creator owns.
    HostRequest(std::string hostDirectory, HIMAGELIST images, PacketSink sink);

    // Set by PluginClosed and never cleared, so once the plug-in reports closing,
    // HostSession::closed() stays true for good.
    bool closed() const { return closed_; }
    // Number of Invite calls. Their arguments are not kept.
    int invitations() const { return invitations_; }
    // The users the plug-in's user menu asked the hall to show or to befriend, in order.
    const std::vector<std::int64_t>& shownUsers() const { return shownUsers_; }
    const std::vector<std::int64_t>& friendRequests() const { return friendRequests_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetHostParam(std::int32_t* Value) override;
    // Reserved slots only hold their vtable positions so that later slots line up with the
    // interface. Each one ignores its arguments and succeeds.
    HRESULT STDMETHODCALLTYPE Reserved2(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved3(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved4(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved5(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FilterText(std::int64_t TableKey, const char* Text, std::int32_t TextLen, char** OutText,
                                         std::int32_t* OutLen) override;
    HRESULT STDMETHODCALLTYPE Reserved7(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved8(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Invite(std::int64_t TableKey, std::int64_t Arg) override;
    HRESULT STDMETHODCALLTYPE Reserved10(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved11(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PluginClosed(std::int64_t TableKey) override;
    HRESULT STDMETHODCALLTYPE ShowUserInfo(std::int64_t TableKey, std::int64_t UserID) override;
    HRESULT STDMETHODCALLTYPE GetHostDirectory(std::int64_t TableKey, char** Path) override;
    HRESULT STDMETHODCALLTYPE GetImageList(std::int64_t TableKey, void** Images) override;
    HRESULT STDMETHODCALLTYPE AddFriend(std::int64_t TableKey, std::int64_t UserID) override;
    HRESULT STDMETHODCALLTYPE Reserved17(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved18(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendPacket(std::int64_t TableKey, std::int64_t TargetID, std::int32_t Len,
                                         const void* Data) override;

    // The earlier edition's check of an own line (position 6 there): refuses a line
    // that holds one of the refused words, allows every other.
    bool allowsText(const char* text) const;

private:
    // Private, so only Release can delete the object. It must therefore be made with new and
    // cannot live on the stack.
    ~HostRequest() = default;

    // Starts at one for the creator's reference, so the creator calls Release once and never a
    // matching AddRef.
    LONG references_ = 1;
    std::string hostDirectory_;
    // Not destroyed here; HostRequest only lends the handle out through GetImageList.
    HIMAGELIST images_;
    // May be empty, in which case SendPacket drops packets and still succeeds.
    PacketSink sink_;
    bool closed_ = false;
    int invitations_ = 0;
    // A user is appended on each call with repeats kept, so a user asked for twice appears twice.
    std::vector<std::int64_t> shownUsers_, friendRequests_;
};

// The same host for a plug-in of the earlier edition, whose request interface differs
// in position 6 only: every other call goes to the HostRequest it holds.
class EarlierHostRequest final : public IOrbOpenInterfaceReqEarlier {
public:
    // Takes a reference on inner; created with one reference, which the creator owns.
    explicit EarlierHostRequest(HostRequest* inner) : inner_(inner) { inner_->AddRef(); }

    // Returns this wrapper, not the inner HostRequest, so the plug-in keeps calling through the
    // earlier layout.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override;

    // Through these delegations, the inner object's counters and sink see calls from either
    // edition alike.
    HRESULT STDMETHODCALLTYPE GetHostParam(std::int32_t* Value) override { return inner_->GetHostParam(Value); }
    HRESULT STDMETHODCALLTYPE Reserved2(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved3(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved4(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved5(std::int64_t, std::int32_t) override { return S_OK; }
    // Decides through inner_->allowsText; Mode is ignored.
    HRESULT STDMETHODCALLTYPE SubmitText(std::int64_t TableKey, const char* Text, std::int32_t Mode,
                                         std::uint8_t* Allowed) override;
    HRESULT STDMETHODCALLTYPE Reserved7(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved8(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Invite(std::int64_t TableKey, std::int64_t Arg) override {
        return inner_->Invite(TableKey, Arg);
    }
    HRESULT STDMETHODCALLTYPE Reserved10(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved11(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PluginClosed(std::int64_t TableKey) override { return inner_->PluginClosed(TableKey); }
    HRESULT STDMETHODCALLTYPE ShowUserInfo(std::int64_t TableKey, std::int64_t UserID) override {
        return inner_->ShowUserInfo(TableKey, UserID);
    }
    HRESULT STDMETHODCALLTYPE GetHostDirectory(std::int64_t TableKey, char** Path) override {
        return inner_->GetHostDirectory(TableKey, Path);
    }
    HRESULT STDMETHODCALLTYPE GetImageList(std::int64_t TableKey, void** Images) override {
        return inner_->GetImageList(TableKey, Images);
    }
    HRESULT STDMETHODCALLTYPE AddFriend(std::int64_t TableKey, std::int64_t UserID) override {
        return inner_->AddFriend(TableKey, UserID);
    }
    HRESULT STDMETHODCALLTYPE Reserved17(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved18(std::int64_t, std::int32_t) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendPacket(std::int64_t TableKey, std::int64_t TargetID, std::int32_t Len,
                                         const void* Data) override {
        return inner_->SendPacket(TableKey, TargetID, Len, Data);
    }

private:
    // Gives back the reference taken in the constructor. The inner object may outlive the wrapper,
    // but never the reverse.
    ~EarlierHostRequest() { inner_->Release(); }

    LONG references_ = 1;
    HostRequest* inner_;
};

} // namespace penta::hall
