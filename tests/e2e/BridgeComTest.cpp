// The plug-in driven through COM exactly as a game hall drives it.

#include "tests/e2e/PluginFixture.h"

#include <gtest/gtest.h>

#include <wincrypt.h>

#include <cstring>

using namespace penta::e2e;

namespace {

// kMe is the own user's ID that Open passes to the plug-in and that reappears in the ready, leave
// and look-permission packets the tests expect; kKey is the table key every host call after
// GetHostParam is expected to carry.
constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kKey = 0x5A17;

// Reads a REG_SZ value under HKEY_CLASSES_ROOT, where a null name means the key's default value;
// an empty string comes back both for an empty value and for any failure, so a caller that must
// tell the two apart passes status and checks it.
std::wstring ReadRegistryText(const std::wstring& key, const wchar_t* name, LONG* status = nullptr) {
    wchar_t value[1024] = {};
    // RegGetValueW takes the buffer size in bytes, so sizeof gives the 2048 bytes of the 1024 wide
    // characters rather than a character count.
    DWORD size = sizeof value;
    LONG result = RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size);
    if (status) *status = result;
    return result == ERROR_SUCCESS ? value : L"";
}

// Any failure to open the key for reading counts as absent, so a key that exists but cannot be
// opened with KEY_READ also yields false.
bool RegistryKeyExists(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// The module's full file name, cut at MAX_PATH characters; the registration test compares it with
// the InprocServer32 default value.
std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

// MD5 by the system's crypto provider, independent of the plug-in's own.
Bytes Md5(const std::string& text) {
    // The digest starts as 16 zero bytes and stays that way if any Crypt call fails, so a failure
    // shows up as a mismatched answer packet rather than a crash.
    Bytes digest(16);
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    DWORD size = 16;
    // CRYPT_VERIFYCONTEXT asks for a provider without a key container, which is all that hashing
    // needs.
    if (CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        if (CryptCreateHash(provider, CALG_MD5, 0, 0, &hash)) {
            CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0);
            CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &size, 0);
            CryptDestroyHash(hash);
        }
        CryptReleaseContext(provider, 0);
    }
    return digest;
}

// GetErrorInfo hands over the thread's current error object and clears it, so each call reads the
// error set by the most recent failing COM call, and an empty string means none was set.
std::wstring ErrorDescription() {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return L"";
    BSTR text = nullptr;
    info->GetDescription(&text);
    // SysFreeString accepts a null BSTR, so the free below is fine even when GetDescription
    // returned no text.
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    info->Release();
    return result;
}

} // namespace

// Unregisters first so the test starts from a known absence of the CLSID key, whatever state
// earlier runs left behind.
TEST(PluginRegistration, WritesAndRemovesTheInprocServerKeys) {
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kPluginClassIDText;
    ASSERT_EQ(S_OK, Plugin().Unregister());
    EXPECT_FALSE(RegistryKeyExists(clsidKey));

    ASSERT_EQ(S_OK, Plugin().Register());
    LONG status = 0;
    // The default value of the CLSID key must exist but be empty, which only the status can tell
    // apart from a missing key.
    EXPECT_EQ(L"", ReadRegistryText(clsidKey, nullptr, &status)); // empty description
    EXPECT_EQ(ERROR_SUCCESS, status);
    EXPECT_EQ(ModulePath(Plugin().module()), ReadRegistryText(clsidKey + L"\\InprocServer32", nullptr));
    EXPECT_EQ(L"Apartment", ReadRegistryText(clsidKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_FALSE(RegistryKeyExists(clsidKey + L"\\ProgID")); // no class name in the version block

    ASSERT_EQ(S_OK, Plugin().Unregister());
    EXPECT_FALSE(RegistryKeyExists(clsidKey));
    // Registers again at the end so the server is left registered once the test finishes.
    ASSERT_EQ(S_OK, Plugin().Register());
}

// Looks up DllGetClassObject by name and casts it through void* to the standard class-object
// signature before checking that every export is also reachable by its ordinal.
TEST(PluginRegistration, FactoryServesOnlyItsClassAndCountsObjects) {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    FARPROC byName = GetProcAddress(Plugin().module(), "DllGetClassObject");
    auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(byName));
    ASSERT_NE(nullptr, get);
    // The exports are reachable by their ordinals too.
    EXPECT_EQ(byName, GetProcAddress(Plugin().module(), MAKEINTRESOURCEA(4)));
    // Names are indexed by ordinal minus one: ordinal 1 is DllUnregisterServer, 2
    // DllRegisterServer and 3 DllCanUnloadNow, while ordinal 4 was checked above against
    // DllGetClassObject.
    const char* const byOrdinal[] = {"DllUnregisterServer", "DllRegisterServer", "DllCanUnloadNow"};
    for (WORD ordinal = 1; ordinal <= 3; ++ordinal) {
        FARPROC entry = GetProcAddress(Plugin().module(), byOrdinal[ordinal - 1]);
        EXPECT_NE(nullptr, entry) << ordinal;
        EXPECT_EQ(entry, GetProcAddress(Plugin().module(), MAKEINTRESOURCEA(ordinal))) << ordinal;
    }

    // Asking for any class other than kPluginClassID, here the interface ID used as a CLSID, must
    // be refused before the real factory is requested.
    IClassFactory* factory = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              get(IID_IOrbOpenInterface, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    ASSERT_EQ(S_OK, get(kPluginClassID, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    EXPECT_EQ(S_FALSE, Plugin().CanUnloadNow()); // the factory reference keeps the library

    IOrbOpenInterface* object = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IOrbOpenInterface, reinterpret_cast<void**>(&object)));
    // The object's own pointer serves only as a non-null outer unknown; the factory must reject
    // any aggregation request with CLASS_E_NOAGGREGATION.
    IUnknown* outer = reinterpret_cast<IUnknown*>(object);
    IUnknown* aggregated = nullptr;
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&aggregated)));
    factory->Release();
    EXPECT_EQ(S_FALSE, Plugin().CanUnloadNow()); // the object is alive
    object->Release();
    // With the factory and the only object released, the library's count of live references
    // reaches zero and DllCanUnloadNow finally reports S_OK.
    EXPECT_EQ(S_OK, Plugin().CanUnloadNow());
}

// Each PluginTable creates its own plug-in object with its own fake host, so packets and captions
// can be checked per object.
TEST(PluginObject, TwoObjectsHaveTheirOwnWindowsAndHubs) {
    PluginTable first, second;
    ASSERT_TRUE(first.plugin && second.plugin);
    // Before Open the window may not exist yet, so its visibility is checked only when the fixture
    // found one.
    if (first.window) {
        EXPECT_FALSE(IsWindowVisible(first.window)); // hidden until the table opens
    }

    ASSERT_EQ(S_OK, first.Open(1, "one", 11, "a"));
    ASSERT_EQ(S_OK, second.Open(2, "two", 22, "b"));
    ASSERT_NE(nullptr, first.window);
    ASSERT_NE(nullptr, second.window);
    EXPECT_NE(first.window, second.window);
    // The table window has no owner window.
    EXPECT_EQ(nullptr, GetWindow(first.window, GW_OWNER));
    // TableMessage(11, 2) and TableMessage(22, 2) are each object's ready packet, and each host
    // receives only its own.
    EXPECT_EQ(std::vector<Bytes>{TableMessage(11, 2)}, first.host.Packets());
    EXPECT_EQ(std::vector<Bytes>{TableMessage(22, 2)}, second.host.Packets());
    EXPECT_EQ("one[a]", WindowCaption(first.window));
    EXPECT_EQ("two[b]", WindowCaption(second.window));
}

// Dropping the last reference without CloseTable must destroy the window yet send nothing to the
// host.
TEST(PluginObject, ReleaseFreesTheWindowWithoutLeaving) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    // Calls recorded after this mark are exactly those made during the release.
    std::size_t mark = table.host.Calls.size();
    HWND window = table.window;
    table.plugin.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(mark, table.host.Calls.size()); // no leave packets, no PluginClosed
    EXPECT_EQ(0, table.host.References());    // the host interface was released
}

// The interface level reported is 1, and SetHostInterface makes one host request, GetHostParam,
// and nothing else.
TEST(PluginObject, SetHostInterfaceAsksForTheHostParameter) {
    PluginTable table;
    std::int32_t level = 0;
    ASSERT_EQ(S_OK, table.plugin->GetInterfaceLevel(&level));
    EXPECT_EQ(1, level);
    ASSERT_EQ(S_OK, table.plugin->SetHostInterface(&table.host));
    EXPECT_EQ(std::vector<std::string>{"GetHostParam"}, table.host.Methods());
}

TEST(PluginObject, OpenTableSetsTheCaptionAndSendsReady) {
    PluginTable table;
    // OpenWithValue passes 7 in the argument that the range check in the next tests limits to 16
    // bits.
    ASSERT_EQ(S_OK, table.OpenWithValue(kKey, "abc", kMe, "xyz", 7));
    ASSERT_NE(nullptr, table.window);

    EXPECT_EQ("abc[xyz]", WindowCaption(table.window));
    EXPECT_TRUE(IsWindowVisible(table.window));
    // Opening asks the host in this order: parameter, directory, image list, then sends the ready
    // packet.
    EXPECT_EQ((std::vector<std::string>{"GetHostParam", "GetHostDirectory", "GetImageList", "SendPacket"}),
              table.host.Methods());
    // Every host call other than GetHostParam carries the key of the table that was opened.
    for (const HostCall& call : table.host.Calls) {
        if (call.Method != "GetHostParam") {
            EXPECT_EQ(kKey, call.TableKey) << call.Method;
        }
    }
    HostCall ready = table.host.CallsOf("SendPacket").at(0);
    // The ready packet goes to target 0, and its bytes must match exactly.
    EXPECT_EQ(0, ready.TargetID);
    EXPECT_EQ((Bytes{3, 0xE9, 0x03, 0, 0, 0, 0, 0, 0, 2}), ready.Data);
}

TEST(PluginObject, LongCaptionWhoseByte22StartsAChineseCharacterIsCut) {
    struct Case {
        const char* title;
        const char* caption;
    };
    // The caption is "title[nick]": with a 20-byte title "中" starts at byte 22 and the
    // caption becomes its first 23 bytes and ".]"; one byte more and it stays whole.
    const Case cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst[中.]"},
        {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu[中文名字]"},
    };
    // Each case uses a fresh table so one caption cannot carry over into the next.
    for (const Case& c : cases) {
        PluginTable table;
        ASSERT_EQ(S_OK, table.OpenWithValue(kKey, c.title, kMe, "中文名字", 7));
        EXPECT_EQ(c.caption, WindowCaption(table.window)) << c.title;
    }
}

TEST(PluginObject, ValueAboveSixteenBitsFailsWithErrorInfo) {
    PluginTable table;
    // The object tells a host that its failures carry error information.
    ComRef<ISupportErrorInfo> support;
    // QueryInterface fills the ComRef through put, so the ComRef owns the returned reference.
    ASSERT_EQ(S_OK, table.plugin->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.put())));
    EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_IOrbOpenInterface));

    // 65536 is one above the largest 16-bit unsigned value, and the open fails with E_UNEXPECTED.
    EXPECT_EQ(E_UNEXPECTED, table.OpenWithValue(kKey, "abc", kMe, "xyz", 65536));
    EXPECT_EQ(L"Range check error", ErrorDescription());
    ASSERT_NE(nullptr, table.window);
    EXPECT_EQ("abc[xyz]", WindowCaption(table.window)); // the caption changed before the check
    // The failed open leaves the window hidden and sends no ready packet.
    EXPECT_FALSE(IsWindowVisible(table.window));
    EXPECT_TRUE(table.host.Packets().empty());

    std::int64_t me = kMe;
    // 65535, the largest 16-bit value, is accepted by OpenTable on the same object.
    ASSERT_EQ(S_OK, table.plugin->OpenTable(kKey, "abc", &me, "xyz", 65535, 0, 0, 0));
    EXPECT_EQ(E_UNEXPECTED, table.plugin->UpdateUser(&me, "new", 65536, 0, 0));
    EXPECT_EQ(L"Range check error", ErrorDescription());
    // -1 fails as well, so the accepted range is 0 through 65535, with 65535 passing on the next
    // line.
    EXPECT_EQ(E_UNEXPECTED, table.plugin->UpdateUser(&me, "new", -1, 0, 0));
    EXPECT_EQ(S_OK, table.plugin->UpdateUser(&me, "new", 65535, 0, 0));
}

TEST(PluginObject, FailedHostRequestFailsTheCall) {
    PluginTable table;
    // Failures makes the fake host return E_FAIL from the named method, and the plug-in turns that
    // into E_UNEXPECTED with a description naming the method.
    table.host.Failures["GetHostDirectory"] = E_FAIL;
    EXPECT_EQ(E_UNEXPECTED, table.Open(kKey, "abc", kMe, "xyz"));
    EXPECT_EQ(L"host request failed: GetHostDirectory", ErrorDescription());
    EXPECT_TRUE(table.host.CallsOf("GetImageList").empty()); // the operation ended there
}

TEST(PluginObject, FailedHostRequestDuringDispatchFailsReceiveCommand) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    table.host.Failures["SendPacket"] = E_FAIL;
    // The server says the own user left: the plug-in leaves, and the leave packet fails.
    EXPECT_EQ(E_UNEXPECTED, table.Receive(packets::UserLeave(kMe)));
    EXPECT_EQ(L"host request failed: SendPacket", ErrorDescription());
    // The failed send ends the dispatch before the plug-in can report itself closed.
    EXPECT_TRUE(table.host.CallsOf("PluginClosed").empty());
}

TEST(PluginObject, CloseTableLeavesAndReportsClosedLast) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    std::size_t mark = table.host.Calls.size();
    ASSERT_EQ(S_OK, table.plugin->CloseTable(0));
    // PacketsFrom returns only the packets sent after the mark, so the leave notice is the one
    // packet CloseTable sends.
    EXPECT_EQ(std::vector<Bytes>{LeaveNotice(kMe)}, table.host.PacketsFrom(mark));
    ASSERT_FALSE(table.host.Calls.empty());
    EXPECT_EQ("PluginClosed", table.host.Calls.back().Method);
    EXPECT_EQ(kKey, table.host.Calls.back().TableKey);

    std::size_t closed = table.host.Calls.size();
    ASSERT_EQ(S_OK, table.plugin->CloseTable(0)); // a second close does nothing
    EXPECT_EQ(closed, table.host.Calls.size());
}

TEST(PluginObject, HostMayReleaseThePluginWhenItIsClosed) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    HWND window = table.window;
    // A raw pointer is kept because the callback resets table.plugin while CloseTable is still
    // running on this object.
    IOrbOpenInterface* plugin = table.plugin.get();
    bool aliveInCallback = false;
    table.host.OnCall = [&](const HostCall& call) {
        if (call.Method != "PluginClosed") return;
        table.plugin.reset(); // the hall's last reference
        // The hub is still inside Finalize: its window must not be gone yet.
        aliveInCallback = IsWindow(window);
    };
    // Called through the raw pointer: the object must survive until this call returns, even though
    // its last outside reference is dropped inside the PluginClosed callback.
    EXPECT_EQ(S_OK, plugin->CloseTable(0));
    EXPECT_FALSE(table.plugin);
    EXPECT_TRUE(aliveInCallback);
    // The window is gone only after CloseTable has returned, so releasing from inside the callback
    // defers the destruction.
    EXPECT_FALSE(IsWindow(window)); // freed once the call had returned
    EXPECT_EQ("PluginClosed", table.host.Calls.back().Method);
}

// The table lives on the thread that created the object: its window is that thread's,
// and a packet is dispatched by a sent message, its answers made of the host on that
// thread before ReceiveCommand returns, with nothing left in the message queue.
TEST(PluginObject, APacketIsHandledOnTheCallersThreadBeforeReceiveCommandReturns) {
    // The window must belong to the thread that created the object and calls it.
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    ASSERT_NE(nullptr, table.window);
    EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(table.window, nullptr));

    bool inCall = false;
    // Each host call is recorded with whether it came during Receive on the window's thread.
    std::vector<std::pair<std::string, bool>> seen; // method, made during ReceiveCommand on this thread
    table.host.OnCall = [&](const HostCall& call) {
        seen.emplace_back(call.Method,
                          inCall && GetWindowThreadProcessId(table.window, nullptr) == GetCurrentThreadId());
    };
    // inCall is true only around Receive, so any host call made later, for example from a posted
    // message handled afterwards, would be recorded with false.
    inCall = true;
    ASSERT_EQ(S_OK, table.Receive(packets::Challenge(52)));
    inCall = false;
    EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"SendPacket", true}}), seen);
    MSG pending;
    // PM_NOREMOVE only peeks, checking that no message in this range is still waiting for the
    // window after Receive returned.
    EXPECT_FALSE(PeekMessageW(&pending, table.window, 0x040D, 0x040D, PM_NOREMOVE));
}

TEST(PluginObject, NonPositiveLengthsAndForeignPacketsAreIgnored) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    std::size_t mark = table.host.Calls.size();
    // A type 12 packet that is never delivered: zero and negative lengths and a null buffer must
    // all return S_OK without touching the host.
    const char packet[] = {12, 1, 2, 3};
    EXPECT_EQ(S_OK, table.plugin->ReceiveCommand(0, packet));
    EXPECT_EQ(S_OK, table.plugin->ReceiveCommand(-5, packet));
    EXPECT_EQ(S_OK, table.plugin->ReceiveCommand(10, nullptr));
    const std::vector<Bytes> ignored = {
        {5, 1, 2, 3},           // unknown type
        TableMessage(2002, 22), // unknown sub-code
        {10, 1, 2},             // a user record cut short
        {14, 1},                // a seat change cut short
    };
    // Unknown types, unknown sub-codes and truncated records are all accepted with S_OK and
    // produce no host call at all.
    for (const Bytes& p : ignored) EXPECT_EQ(S_OK, table.Receive(p));
    EXPECT_EQ(mark, table.host.Calls.size());
}

TEST(PluginObject, InboundPacketsDriveTheOutboundAnswers) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    std::size_t mark = table.host.Calls.size();

    // The user list: the own user is on seat 1 but not seated, 2002 sits on seat 0.
    ASSERT_EQ(S_OK, table.Receive(packets::UserList(
                        {packets::User(kMe, "player", 1, false), packets::User(2002, "player", 0, true)})));
    EXPECT_EQ((std::vector<Bytes>{{13, 1, 1}}), table.host.PacketsFrom(mark)); // asks for its own seat

    // A watcher arrives: the plug-in asks for the lists about him.
    mark = table.host.Calls.size();
    ASSERT_EQ(S_OK, table.Receive(packets::UserEnter(packets::User(3003, "watcher"))));
    EXPECT_EQ((std::vector<Bytes>{TableMessage(3003, 145), TableMessage(3003, 147), TableMessage(0, 146)}),
              table.host.PacketsFrom(mark));

    // The own user sits down and a game starts: the user list lets watchers of the own
    // seat look on (the option is on by default, and the own record counts too).
    mark = table.host.Calls.size();
    ASSERT_EQ(S_OK, table.Receive(packets::UserSeat(kMe, 1, 1)));
    ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 49)));
    EXPECT_EQ((std::vector<Bytes>{packets::LookPermission(kMe, kMe, 1)}), table.host.PacketsFrom(mark));

    // A challenge is answered with the MD5 of the class ID text and the challenge bytes;
    // a check (51) computes the same and answers nothing.
    mark = table.host.Calls.size();
    // The challenge is the type byte 52 followed by 16 bytes, 0x80 + 7 * i for i from 0 to 15, so
    // 0x80, 0x87 and so on.
    Bytes challenge{52};
    for (std::uint8_t i = 0; i < 16; ++i) challenge.push_back(static_cast<std::uint8_t>(0x80 + i * 7));
    ASSERT_EQ(S_OK, table.Receive(challenge));
    // The expected answer hashes the class ID text followed by the raw challenge bytes, computed
    // here by the system provider rather than by the plug-in.
    std::string answered = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";
    answered.append(challenge.begin() + 1, challenge.end());
    Bytes answer{53};
    Bytes digest = Md5(answered);
    answer.insert(answer.end(), digest.begin(), digest.end());
    // The same payload resent as type 51 must produce no packet, so exactly one answer, the 53, is
    // expected.
    challenge[0] = 51;
    ASSERT_EQ(S_OK, table.Receive(challenge));
    EXPECT_EQ(std::vector<Bytes>{answer}, table.host.PacketsFrom(mark));

    // Seated in a running game, closing the table leaves the game and then the table.
    mark = table.host.Calls.size();
    ASSERT_EQ(S_OK, table.plugin->CloseTable(0));
    // Because the own user is seated and a game has started, CloseTable first sends sub-code 96
    // and then the leave notice.
    EXPECT_EQ((std::vector<Bytes>{TableMessage(kMe, 96), LeaveNotice(kMe)}), table.host.PacketsFrom(mark));
    EXPECT_EQ("PluginClosed", table.host.Calls.back().Method);
}

namespace {} // namespace

// Every inbound kind that needs no confirmation, through COM, the window message and
// the real game client and panels: what reaches the host afterwards.
TEST(PluginObject, EveryInboundKindIsHandled) {
    // kRival sits on seat 1 opposite the own user on seat 0, so packets about an opponent in the
    // game have someone to refer to.
    constexpr std::int64_t kRival = 2002;
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    ASSERT_EQ(S_OK, table.Receive(packets::UserList(
                        {packets::User(kMe, "me", 0, true), packets::User(kRival, "rival", 1, true)})));

    struct Case {
        const char* what;
        Bytes packet;
        std::vector<std::string> filtered; // lines the host is asked to filter
        std::vector<Bytes> sent;
    };
    using namespace packets;
    // The cases run in order on one table, so state builds up: the game starts before the stone,
    // the result comes before the game over, and the rival leaves last.
    const std::vector<Case> cases = {
        {"game start", TableMessage(0, 49), {"****游戏开始****"}, {}},
        {"stone", TableMessage(0, 17, StoneRecord(3, 1, 1, {7, 7}, 1)), {}, {}},
        {"rival ready", UserReady(kRival, kRival), {}, {}},
        {"text", TableTextPacket(kRival, "hello"), {"hello"}, {}},
        {"chat", TableText(kRival, 67, "hi there"), {"hi there"}, {}},
        {"own chat echo", TableText(kMe, 67, "mine"), {}, {}},
        {"shout", TableText(kRival, 66, "loud"), {}, {}},
        {"system text", TableText(0, 65, "sys"), {}, {}},
        {"kind text", TableText(0, 73, "7@kind"), {}, {}},
        {"admin list", TableText(0, 145, "123,"), {}, {}},
        {"mute list", TableText(0, 146, "456,"), {}, {}},
        {"extra list", TableText(0, 147, "789,"), {}, {}},
        {"mood", Mood(kRival, 0, kRival, 1, "ok"), {}, {}},
        {"look permission", LookPermission(0, kMe, 1), {}, {}},
        {"safe box", TableMessage(0, 21, Bytes(11, 0)), {}, {}},
        {"right", UserRight(kRival, 1), {}, {}},
        {"status", UserStatus(kRival, 3), {}, {}},
        {"seat event", SeatEvent(0, kRival, 5), {}, {}},
        {"game result", GameResult(0, {TScoreResult{}}), {}, {}},
        {"game over", TableMessage(0, 50), {"****游戏结束****"}, {}},
        {"rival leaves", UserLeave(kRival), {}, {}},
    };
    for (const Case& c : cases) {
        std::size_t mark = table.host.Calls.size();
        ASSERT_EQ(S_OK, table.Receive(c.packet)) << c.what;
        std::vector<std::string> filtered;
        // Each FilterText call's data is read back as a string, so the lines the host was asked to
        // filter can be compared in order.
        for (std::size_t i = mark; i < table.host.Calls.size(); ++i)
            if (table.host.Calls[i].Method == "FilterText")
                filtered.emplace_back(table.host.Calls[i].Data.begin(), table.host.Calls[i].Data.end());
        EXPECT_EQ(c.filtered, filtered) << c.what;
        EXPECT_EQ(c.sent, table.host.PacketsFrom(mark)) << c.what;
    }
}

TEST(PluginObject, SecondCopyOfTheSameTableIsRefused) {
    // The three objects live in one process; second reuses first's table key, while other uses a
    // different key.
    PluginTable first, second, other;
    ASSERT_EQ(S_OK, first.Open(kKey, "abc", kMe, "xyz"));
    ASSERT_EQ(S_OK, second.Open(kKey, "abc", 2002, "two"));
    ASSERT_EQ(S_OK, other.Open(kKey + 1, "abc", 3003, "three"));

    // The refused copy sends no ready packet; it leaves and reports itself closed.
    EXPECT_EQ(std::vector<Bytes>{TableMessage(kMe, 2)}, first.host.Packets());
    // The refused copy sends only its leave notice, for its own user 2002.
    EXPECT_EQ(std::vector<Bytes>{LeaveNotice(2002)}, second.host.Packets());
    EXPECT_EQ("PluginClosed", second.host.Calls.back().Method);
    EXPECT_EQ(std::vector<Bytes>{TableMessage(3003, 2)}, other.host.Packets());

    // Once the first copy has gone, the table can be opened again.
    first.plugin->CloseTable(0);
    // The first copy is both closed and released before the table key is tried again.
    first.plugin.reset();
    PluginTable third;
    ASSERT_EQ(S_OK, third.Open(kKey, "abc", 4004, "four"));
    EXPECT_EQ(std::vector<Bytes>{TableMessage(4004, 2)}, third.host.Packets());
}

TEST(PluginObject, ActivateWindowOnlyInModeTwo) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    ASSERT_NE(nullptr, table.window);
    // Minimized first so that only a mode that restores the window changes IsIconic.
    ShowWindow(table.window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(table.window));
    // Modes 1 and 3 return S_OK but leave the window minimized; only mode 2 restores and shows it.
    for (std::int32_t mode : {1, 3}) {
        EXPECT_EQ(S_OK, table.plugin->ActivateWindow(mode));
        EXPECT_TRUE(IsIconic(table.window)) << mode;
    }
    EXPECT_EQ(S_OK, table.plugin->ActivateWindow(2));
    EXPECT_FALSE(IsIconic(table.window));
    EXPECT_TRUE(IsWindowVisible(table.window));
}

TEST(PluginObject, ReservedMethodsAcceptTheirSlots) {
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(kKey, "abc", kMe, "xyz"));
    std::size_t mark = table.host.Calls.size();
    EXPECT_EQ(S_OK, table.plugin->Reserved1(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(S_OK, table.plugin->Reserved2(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_EQ(S_OK, table.plugin->Reserved3(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(S_OK, table.plugin->Reserved4(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(S_OK, table.plugin->Reserved5(1, 2, 3));
    EXPECT_EQ(S_OK, table.plugin->ShowHostText(100, "short"));
    EXPECT_EQ(S_OK, table.plugin->ShowHostText(0, "none"));
    // None of the reserved methods or ShowHostText calls reaches the host.
    EXPECT_EQ(mark, table.host.Calls.size());
}

TEST(PluginObject, TableOpenInAnotherProcessIsFoundToo) {
    const std::int64_t key = 0x7E57;
    // Manual-reset named events: the peer process signals ready once its table is open and waits
    // for quit before exiting.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"PentaMarkerPeerReady");
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, L"PentaMarkerPeerQuit");
    // The peer program's path is quoted in case it contains spaces, and the table key is passed as
    // its only argument.
    std::string command = std::string("\"") + PENTA_MARKER_PEER + "\" " + std::to_string(key);
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    HANDLE waits[] = {ready, process.hProcess};
    // Waits for either ready or the peer's exit, up to 120 seconds; if the peer exits first, the
    // result is WAIT_OBJECT_0 + 1 and the assertion fails with the message.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waits, FALSE, 120000)) << "the peer did not open its table";

    {
        // Scoped so the refused table is destroyed before the peer is told to quit.
        PluginTable refused;
        ASSERT_EQ(S_OK, refused.Open(key, "abc", kMe, "xyz"));
        // The key is held by another process, and this copy is still refused: it sends only its
        // leave notice and reports itself closed.
        EXPECT_EQ(std::vector<Bytes>{LeaveNotice(kMe)}, refused.host.Packets());
        EXPECT_EQ("PluginClosed", refused.host.Calls.back().Method);
    }

    SetEvent(quit);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
    DWORD exitCode = 1;
    // exitCode starts at 1, so a failed GetExitCodeProcess cannot pass as a clean exit.
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(0u, exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(ready);
    CloseHandle(quit);

    // With the peer gone, the same key opens normally and sends its ready packet.
    PluginTable later;
    ASSERT_EQ(S_OK, later.Open(key, "abc", kMe, "xyz"));
    EXPECT_EQ(std::vector<Bytes>{TableMessage(kMe, 2)}, later.host.Packets());
}
