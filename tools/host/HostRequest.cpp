/*
 * Implements the host's request interfaces as reference-counted COM objects. HostRequest answers
 * the plug-in from the directory and image list it was built with, records closing, invitations
 * and user-menu requests for the session to read, and passes each sent packet to its sink.
 * EarlierHostRequest forwards every call except its text check to the HostRequest it holds, and
 * that check uses allowsText.
 */
#include "tools/host/HostRequest.h"

#include <algorithm>
#include <cstring>

namespace penta::hall {

namespace {
constexpr std::size_t kPathBuffer = 260;
// Words the stand-in hall refuses in own lines of the earlier edition.
constexpr const char* kRefusedWords[] = {"fuck", "法轮"};
} // namespace

HostRequest::HostRequest(std::string hostDirectory, HIMAGELIST images, PacketSink sink)
    : hostDirectory_(std::move(hostDirectory)), images_(images), sink_(std::move(sink)) {}

// Hands out the one interface under both IDs and adds a reference the caller must release. Any
// other ID clears *object and fails.
HRESULT STDMETHODCALLTYPE HostRequest::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOrbOpenInterfaceReq)) {
        *object = static_cast<IOrbOpenInterfaceReq*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE HostRequest::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE HostRequest::Release() {
    // The count is changed with interlocked calls so that AddRef and Release may race across
    // threads. The object deletes itself when the count reaches zero, so nothing may touch it
    // after that.
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE HostRequest::GetHostParam(std::int32_t* Value) {
    if (!Value) return E_POINTER;
    *Value = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::FilterText(std::int64_t, const char* Text, std::int32_t TextLen, char** OutText,
                                                  std::int32_t* OutLen) {
    if (!OutText || !*OutText || !OutLen) return E_POINTER;
    // Copies as many bytes as both the text and the caller's buffer allow, unchanged and with no
    // terminator added. TextLen 300 with *OutLen 256 gives 256 bytes. A null Text or a negative
    // TextLen gives 0.
    std::int32_t n = Text ? std::clamp(TextLen, 0, std::max(*OutLen, 0)) : 0;
    if (n > 0) std::memcpy(*OutText, Text, static_cast<std::size_t>(n));
    *OutLen = n;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::Invite(std::int64_t, std::int64_t) {
    ++invitations_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::PluginClosed(std::int64_t) {
    closed_ = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::ShowUserInfo(std::int64_t, std::int64_t UserID) {
    shownUsers_.push_back(UserID);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::AddFriend(std::int64_t, std::int64_t UserID) {
    friendRequests_.push_back(UserID);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::GetHostDirectory(std::int64_t, char** Path) {
    if (!Path || !*Path) return E_POINTER;
    // At most 259 bytes are copied and the terminator follows them, so a longer directory arrives
    // cut short.
    std::size_t n = std::min(hostDirectory_.size(), kPathBuffer - 1);
    std::memcpy(*Path, hostDirectory_.data(), n);
    (*Path)[n] = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::GetImageList(std::int64_t, void** Images) {
    if (!Images) return E_POINTER;
    *Images = images_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRequest::SendPacket(std::int64_t, std::int64_t TargetID, std::int32_t Len,
                                                  const void* Data) {
    // A zero-length packet with null Data is accepted and reaches the sink as an empty span.
    if (Len < 0 || (Len > 0 && !Data)) return E_INVALIDARG;
    if (sink_) sink_(TargetID, {static_cast<const std::uint8_t*>(Data), static_cast<std::size_t>(Len)});
    return S_OK;
}

bool HostRequest::allowsText(const char* text) const {
    if (!text) return true;
    // Matching is a byte search over the whole line, so a refused word inside a longer word also
    // refuses the line.
    std::string line(text);
    for (const char* word : kRefusedWords)
        if (line.find(word) != std::string::npos) return false;
    return true;
}

HRESULT STDMETHODCALLTYPE EarlierHostRequest::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOrbOpenInterfaceReq)) {
        *object = static_cast<IOrbOpenInterfaceReqEarlier*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE EarlierHostRequest::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE EarlierHostRequest::SubmitText(std::int64_t, const char* Text, std::int32_t,
                                                         std::uint8_t* Allowed) {
    if (!Allowed) return E_POINTER;
    // Only a refusal is written. When the line is allowed, *Allowed keeps whatever value the
    // plug-in put there.
    if (!inner_->allowsText(Text)) *Allowed = 0;
    return S_OK;
}

} // namespace penta::hall
