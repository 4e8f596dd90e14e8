// The input is a series of packets: one byte picks the sender (two players and a
// watcher) and whether the clock moves, two bytes give the length, then the packet.

#include "tools/server/TableServer.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace penta::hall;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TableServer server;
    std::int64_t now = 0;
    for (UserId id : {UserId{1}, UserId{2}, UserId{3}}) {
        HallUser u;
        u.id = id;
        u.nickName = "user" + std::to_string(id);
        server.join(u, now);
    }
    server.receive(1, 0, client::changeSeat(0, true), now);
    server.receive(2, 0, client::changeSeat(1, true), now);
    server.receive(1, 0, client::ready(1), now);
    server.receive(2, 0, client::ready(2), now);
    std::size_t pos = 0;
    while (pos + 3 <= size) {
        std::uint8_t head = data[pos];
        std::size_t length = data[pos + 1] | (std::size_t{data[pos + 2]} << 8);
        pos += 3;
        if (length > size - pos) length = size - pos;
        UserId from = 1 + head % 3;
        if (head & 0x80) {
            now += (head & 0x3f) * 1000;
            server.tick(now);
        }
        if ((head & 0x70) == 0x70) server.disconnect(from, now);
        else server.receive(from, 0, {data + pos, length}, now);
        pos += length;
        server.takeDeliveries();
    }
    return 0;
}
