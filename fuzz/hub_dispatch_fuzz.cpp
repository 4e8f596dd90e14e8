// The hub's whole dispatch on arbitrary packets, on a table with users, a game
// client and panels; afterwards a valid stone must still reach the client.

#include "../tests/bridge/HubFakes.h"
#include "tests/support/HubPackets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fakes::Table t;
    t.open(0xABC, 1001, "me");
    t.options().values["Action/&wave"] = "%1 waves at %2";
    t.receive(packets::UserList({packets::User(1001, "me", 0, true), packets::User(2, "two", 1, true)}));
    try {
        t.hub.PrepCommand(int(size), data);
    } catch (const penta::PluginError&) {
        // A value out of range ends that packet's handling; the table goes on.
    }
    t.client.userData.clear();
    t.hub.SetInterface(t.host); // the table may have been closed: it still dispatches
    t.receive(packets::TableMessage(0, 17, {3, 7, 7}));
    if (!t.hub.Blocked() && t.client.userData.size() != 1) std::abort();
    return 0;
}
