#pragma once
// The two COM interfaces between a game-hall host and the plug-in.
//
// A host binds both interfaces by vtable position, so the method order and the
// number of 32-bit argument slots of every method are fixed: an Int64 takes two
// slots, and with __stdcall the callee pops exactly the slots it declares. Slots
// that nobody calls are declared as reserved methods so that the later positions
// stay where the host expects them.
//
// Texts are zero-terminated code page 936 strings.

#include <windows.h>
#include <unknwn.h>

#include "common/Edition.h"

#include <cstdint>
#include <type_traits>

// {CA7E6096-1E95-4855-ABDB-A40772E3C202}
inline constexpr GUID IID_IOrbOpenInterface = {
    0xCA7E6096, 0x1E95, 0x4855, {0xAB, 0xDB, 0xA4, 0x07, 0x72, 0xE3, 0xC2, 0x02}};
// {A992843F-0737-41CA-81C4-C78EAB522845}
inline constexpr GUID IID_IOrbOpenInterfaceReq = {
    0xA992843F, 0x0737, 0x41CA, {0x81, 0xC4, 0xC7, 0x8E, 0xAB, 0x52, 0x28, 0x45}};

// The host's request interface, implemented by the host and handed to the plug-in
// with SetHostInterface. TableKey is the key the host passed to OpenTable. The two
// editions differ in position 6 only; the chain below keeps every position in place.
// Positions 13 and 16 serve the earlier edition's user menu.
struct IOrbHostHead : public IUnknown {
    // 1: called once when the interface is handed over.
    virtual HRESULT STDMETHODCALLTYPE GetHostParam(std::int32_t* Value) = 0;
    // 2-5: not used by the plug-in.
    virtual HRESULT STDMETHODCALLTYPE Reserved2(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved3(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved4(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5(std::int64_t TableKey, std::int32_t Arg) = 0;
};

// Position 6 of the current edition.
struct IOrbHostFilter : public IOrbHostHead {
    // 6: on entry *OutText points to a plug-in buffer of *OutLen = TextLen + 10 bytes;
    // on return the plug-in shows the *OutLen bytes at *OutText (<= 0: nothing).
    virtual HRESULT STDMETHODCALLTYPE FilterText(std::int64_t TableKey, const char* Text, std::int32_t TextLen,
                                                 char** OutText, std::int32_t* OutLen) = 0;
};

// Position 6 of the earlier edition.
struct IOrbHostSubmit : public IOrbHostHead {
    // 6: an own chat line or broadcast before it is sent. Mode is 1; *Allowed is 1 on
    // entry, and the text is sent only when the host leaves it non-zero.
    virtual HRESULT STDMETHODCALLTYPE SubmitText(std::int64_t TableKey, const char* Text, std::int32_t Mode,
                                                 std::uint8_t* Allowed) = 0;
};

template <typename Six>
struct IOrbHostTail : public Six {
    // 7-8: not used by the plug-in.
    virtual HRESULT STDMETHODCALLTYPE Reserved7(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8(std::int64_t TableKey, std::int32_t Arg) = 0;
    // 9: run the host's invite function; Arg is always 0.
    virtual HRESULT STDMETHODCALLTYPE Invite(std::int64_t TableKey, std::int64_t Arg) = 0;
    // 10-11: not used by the plug-in.
    virtual HRESULT STDMETHODCALLTYPE Reserved10(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11(std::int64_t TableKey, std::int32_t Arg) = 0;
    // 12: the last call for an open table.
    virtual HRESULT STDMETHODCALLTYPE PluginClosed(std::int64_t TableKey) = 0;
    // 13: the earlier edition's user menu asks the host to show the user UserID (the
    // current edition never calls it).
    virtual HRESULT STDMETHODCALLTYPE ShowUserInfo(std::int64_t TableKey, std::int64_t UserID) = 0;
    // 14: *Path points to a zero-filled 260-byte buffer that receives the host's
    // directory as a zero-terminated text.
    virtual HRESULT STDMETHODCALLTYPE GetHostDirectory(std::int64_t TableKey, char** Path) = 0;
    // 15: the host's image list of user icons (an HIMAGELIST), valid until the table
    // closes; the plug-in never frees it.
    virtual HRESULT STDMETHODCALLTYPE GetImageList(std::int64_t TableKey, void** Images) = 0;
    // 16: the earlier edition's user menu adds the user UserID as a friend (the current
    // edition never calls it).
    virtual HRESULT STDMETHODCALLTYPE AddFriend(std::int64_t TableKey, std::int64_t UserID) = 0;
    // 17-18: not used by the plug-in.
    virtual HRESULT STDMETHODCALLTYPE Reserved17(std::int64_t TableKey, std::int32_t Arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved18(std::int64_t TableKey, std::int32_t Arg) = 0;
    // 19: deliver Len bytes to the game server; TargetID 0 is the whole table.
    virtual HRESULT STDMETHODCALLTYPE SendPacket(std::int64_t TableKey, std::int64_t TargetID, std::int32_t Len,
                                                 const void* Data) = 0;
};

struct IOrbOpenInterfaceReq : public IOrbHostTail<IOrbHostFilter> {};
struct IOrbOpenInterfaceReqEarlier : public IOrbHostTail<IOrbHostSubmit> {};

// The request interface of the edition this library is built as.
using IOrbEditionHost = std::conditional_t<penta::edition::kEarlier, IOrbOpenInterfaceReqEarlier, IOrbOpenInterfaceReq>;

// The plug-in interface that the host calls on the object it created.
struct IOrbOpenInterface : public IUnknown {
    // 1: -1 when the object has no hub.
    virtual HRESULT STDMETHODCALLTYPE GetInterfaceLevel(std::int32_t* Level) = 0;
    // 2: the host's request interface of this library's edition (IOrbEditionHost).
    virtual HRESULT STDMETHODCALLTYPE SetHostInterface(IUnknown* Host) = 0;
    // 3: Value must fit in 16 bits; the last three slots are ignored.
    virtual HRESULT STDMETHODCALLTYPE OpenTable(std::int64_t TableKey, const char* Title, std::int64_t* UserID,
                                                const char* NickName, std::int32_t Value, std::int32_t Arg6,
                                                std::int32_t Arg7, std::int32_t Arg8) = 0;
    // 4-7: accepted and ignored.
    virtual HRESULT STDMETHODCALLTYPE Reserved1(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t, std::int32_t) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved3(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved4(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t, std::int32_t) = 0;
    // 8: the argument is ignored.
    virtual HRESULT STDMETHODCALLTYPE CloseTable(std::int32_t Reserved) = 0;
    // 9: Mode 2 brings the window forward; other modes do nothing.
    virtual HRESULT STDMETHODCALLTYPE ActivateWindow(std::int32_t Mode) = 0;
    // 10: Value must fit in 16 bits; the last two slots are ignored.
    virtual HRESULT STDMETHODCALLTYPE UpdateUser(std::int64_t* UserID, const char* NickName, std::int32_t Value,
                                                 std::int32_t Arg4, std::int32_t Arg5) = 0;
    // 11: accepted and ignored.
    virtual HRESULT STDMETHODCALLTYPE Reserved5(std::int32_t, std::int32_t, std::int32_t) = 0;
    // 12: the first Len bytes of Text as a host line.
    virtual HRESULT STDMETHODCALLTYPE ShowHostText(std::int32_t Len, const char* Text) = 0;
    // 13: one packet from the server, handled completely before the call returns.
    virtual HRESULT STDMETHODCALLTYPE ReceiveCommand(std::int32_t aiLen, const char* alpPackData) = 0;
};

#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IOrbOpenInterface, 0xCA7E6096, 0x1E95, 0x4855, 0xAB, 0xDB, 0xA4, 0x07, 0x72, 0xE3, 0xC2, 0x02)
__CRT_UUID_DECL(IOrbOpenInterfaceReq, 0xA992843F, 0x0737, 0x41CA, 0x81, 0xC4, 0xC7, 0x8E, 0xAB, 0x52, 0x28, 0x45)
#endif
