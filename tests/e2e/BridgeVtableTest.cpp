// A host that binds both interfaces by position only, the way a hall written in another
// language does: plain tables of __stdcall functions whose argument slots follow the
// documented layout (an Int64 is two 32-bit slots). Catches a method out of place or a
// slot count that does not match.

#include "tests/e2e/PluginFixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/Edition.h"

using namespace penta::e2e;

namespace {

using U32 = std::uint32_t;

// The host object: a vtable pointer and what the calls recorded.
struct PositionalHost {
    void* const* vtable;
    std::vector<int> positions{}; // method positions after IUnknown, in call order
    Bytes ready{};
    U32 readyTargetLow = 0xFFFFFFFF;
};

PositionalHost* Self(void* self) { return static_cast<PositionalHost*>(self); }

HRESULT __stdcall QueryInterfaceSlot(void* self, const IID* iid, void** out) {
    if (*iid == IID_IUnknown || *iid == IID_IOrbOpenInterfaceReq) {
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG __stdcall AddRefSlot(void*) { return 2; }
ULONG __stdcall ReleaseSlot(void*) { return 1; }
HRESULT __stdcall GetHostParamSlot(void* self, std::int32_t* value) {
    Self(self)->positions.push_back(1);
    *value = 1;
    return S_OK;
}
HRESULT __stdcall PluginClosedSlot(void* self, U32, U32) {
    Self(self)->positions.push_back(12);
    return S_OK;
}
HRESULT __stdcall GetHostDirectorySlot(void* self, U32, U32, char** path) {
    Self(self)->positions.push_back(14);
    std::strcpy(*path, "C:\\Hall");
    return S_OK;
}
HRESULT __stdcall GetImageListSlot(void* self, U32, U32, void** images) {
    Self(self)->positions.push_back(15);
    *images = nullptr;
    return S_OK;
}
HRESULT __stdcall SendPacketSlot(void* self, U32, U32, U32 targetLow, U32, std::int32_t len, const void* data) {
    PositionalHost* host = Self(self);
    host->positions.push_back(19);
    if (host->ready.empty()) {
        host->ready.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + len);
        host->readyTargetLow = targetLow;
    }
    return S_OK;
}
// Positions the plug-in must never call; their slot records a negative position.
template <int Position>
HRESULT __stdcall UnusedSlot(void* self) {
    Self(self)->positions.push_back(-Position);
    return E_NOTIMPL;
}

void* const kHostTable[3 + 19] = {
    reinterpret_cast<void*>(&QueryInterfaceSlot),   reinterpret_cast<void*>(&AddRefSlot),
    reinterpret_cast<void*>(&ReleaseSlot),
    reinterpret_cast<void*>(&GetHostParamSlot), // 1
    reinterpret_cast<void*>(&UnusedSlot<2>),        reinterpret_cast<void*>(&UnusedSlot<3>),
    reinterpret_cast<void*>(&UnusedSlot<4>),        reinterpret_cast<void*>(&UnusedSlot<5>),
    reinterpret_cast<void*>(&UnusedSlot<6>), // FilterText, not reached here
    reinterpret_cast<void*>(&UnusedSlot<7>),        reinterpret_cast<void*>(&UnusedSlot<8>),
    reinterpret_cast<void*>(&UnusedSlot<9>), // Invite, not reached here
    reinterpret_cast<void*>(&UnusedSlot<10>),       reinterpret_cast<void*>(&UnusedSlot<11>),
    reinterpret_cast<void*>(&PluginClosedSlot), // 12
    reinterpret_cast<void*>(&UnusedSlot<13>),
    reinterpret_cast<void*>(&GetHostDirectorySlot), // 14
    reinterpret_cast<void*>(&GetImageListSlot),     // 15
    reinterpret_cast<void*>(&UnusedSlot<16>),       reinterpret_cast<void*>(&UnusedSlot<17>),
    reinterpret_cast<void*>(&UnusedSlot<18>),
    reinterpret_cast<void*>(&SendPacketSlot), // 19
};

// The plug-in's methods called by position (after IUnknown), with their documented slots.
template <typename F>
F PluginSlot(IOrbOpenInterface* plugin, int position) {
    void* const* vtable = *reinterpret_cast<void* const* const*>(plugin);
    return reinterpret_cast<F>(vtable[2 + position]);
}

} // namespace

TEST(PluginBinding, HostAndPluginMeetByPosition) {
    PluginTable table;
    PositionalHost host{kHostTable};
    IOrbOpenInterface* plugin = table.plugin.get();

    using GetLevel = HRESULT(__stdcall*)(void*, std::int32_t*);
    using SetHost = HRESULT(__stdcall*)(void*, void*);
    using Open =
        HRESULT(__stdcall*)(void*, U32, U32, const char*, std::int64_t*, const char*, std::int32_t, U32, U32, U32);
    using Close = HRESULT(__stdcall*)(void*, U32);
    using Receive = HRESULT(__stdcall*)(void*, std::int32_t, const char*);
    using Eleven = HRESULT(__stdcall*)(void*, U32, U32, U32, U32, U32, U32, U32, U32, U32, U32, U32);

    std::int32_t level = 0;
    ASSERT_EQ(S_OK, PluginSlot<GetLevel>(plugin, 1)(plugin, &level));
    EXPECT_EQ(1, level);
    ASSERT_EQ(S_OK, PluginSlot<SetHost>(plugin, 2)(plugin, &host));
    std::int64_t me = 0x0102030405LL;
    ASSERT_EQ(S_OK, PluginSlot<Open>(plugin, 3)(plugin, 0x77, 0, "t", &me, "n", 1, 0, 0, 0));
    ASSERT_EQ(S_OK, PluginSlot<Eleven>(plugin, 5)(plugin, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    const char nothing[] = {0};
    ASSERT_EQ(S_OK, PluginSlot<Receive>(plugin, 13)(plugin, 0, nothing));
    ASSERT_EQ(S_OK, PluginSlot<Close>(plugin, 8)(plugin, 0));
    table.plugin.reset();

    // The earlier edition never asks for the host's image list (position 15).
    const std::vector<int> called =
        penta::edition::kEarlier ? std::vector<int>{1, 14, 19, 19, 12} : std::vector<int>{1, 14, 15, 19, 19, 12};
    EXPECT_EQ(called, host.positions);
    EXPECT_EQ((Bytes{3, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 2}), host.ready);
    EXPECT_EQ(0u, host.readyTargetLow);
}
