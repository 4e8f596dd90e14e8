// The table service's admission with clients held in memory. The input is a script: each
// command's first byte picks one of eight clients and what it does (knock, say hello,
// send bytes or a packet, hang up, stop or go on reading), lets the clock run, or hands
// the service the next piece of an honest newcomer's stream: its hello and its plug-in's
// ready packet, cut where the script says. After the script the clock runs on, and the
// newcomer must be admitted with its ready packet answered, never cut off, unless the
// script kept its hello from coming within its deadline.

#include "common/ByteReader.h"
#include "tools/server/MemoryLine.h"
#include "tools/server/TableService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

using namespace penta;
using namespace penta::hall;

namespace {

constexpr UserId kHonestId = 9999;
constexpr std::int64_t kStepMs = 10;
constexpr std::size_t kClients = 8;

struct Script {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool more() const { return pos < size; }
    std::uint8_t next() { return pos < size ? data[pos++] : 0; }
};

const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2", "::ffff:10.0.0.1", "2001:db8::1", "2001:db8::2%eth0", "fe80::1"};
const char* const kNicks[] = {"u", "[u]", "u ", "u\x01", "u:", "u\x7f"};

// A packet of the kinds a plug-in sends, picked by the script.
Bytes packetFor(UserId me, Script& s) {
    switch (s.next() % 8) {
    case 0: return client::pluginReady(me);
    case 1: return client::ready(me);
    case 2: return client::changeSeat(s.next() % 3, s.next() % 2);
    case 3: return client::chat(me, std::string(s.next() * 3u, 'c'));
    case 4: {
        Bytes mood = ByteWriter().i64(0).i64(me).i64(static_cast<std::int64_t>(s.next()) * 3 - 100).shortString("m", 20).take();
        return tableMessage(me, kMood, mood);
    }
    case 5: return client::stone(me, s.next() % 2, 1, s.next() % 16, s.next() % 16, 0);
    case 6: return client::leaveTable(me);
    default: return tableMessage(me, kShout, Bytes(s.next(), 's'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto owned = std::make_unique<MemoryListener>();
    MemoryListener& door = *owned;
    ServiceOptions options;
    options.maxConnections = 16;
    // A pace that a few clients spend: the newcomer's hello often waits.
    options.helloBurst = 2;
    TableService service(std::move(owned), options);
    std::int64_t now = 0;
    std::array<std::shared_ptr<MemoryPipe>, kClients> clients;

    auto step = [&](std::int64_t ms) {
        now += ms;
        service.step(now);
        for (auto& c : clients)
            if (c) c->receive();
    };

    const Bytes honest = [] {
        Bytes all = helloFrame(kHonestId, "honest", true);
        Bytes ready = packetFrame(0, client::pluginReady(kHonestId));
        all.insert(all.end(), ready.begin(), ready.end());
        return all;
    }();
    const std::size_t helloSize = helloFrame(kHonestId, "honest", true).size();
    std::shared_ptr<MemoryPipe> newcomer;
    std::size_t delivered = 0;
    std::int64_t knockedAt = 0, helloDoneAt = -1;
    Bytes newcomerReceived;
    auto deliver = [&](std::size_t n) {
        if (!newcomer) {
            newcomer = door.connect("192.168.7.7");
            knockedAt = now + kStepMs;  // accepted in the next step at the soonest
        }
        n = std::min(n, honest.size() - delivered);
        newcomer->send(std::span(honest).subspan(delivered, n));
        delivered += n;
        if (delivered >= helloSize && helloDoneAt < 0) helloDoneAt = now;
    };

    Script s{data, size};
    while (s.more()) {
        const std::uint8_t command = s.next();
        auto& c = clients[command % kClients];
        const UserId id = kFirstUserId + command % kClients;
        switch ((command >> 3) % 8) {
        case 0:
            if (c) c->clientHungUp = true;
            c = door.connect(kAddresses[s.next() % std::size(kAddresses)]);
            break;
        case 1:
            if (c) {
                const std::uint8_t pick = s.next();
                c->send(helloFrame(id + pick % 3, kNicks[pick % std::size(kNicks)] + std::to_string(pick % 5), pick & 0x80));
            }
            break;
        case 2:
            if (c) {
                const std::size_t n = std::min<std::size_t>(s.next(), s.size - s.pos);
                c->send({s.data + s.pos, n});
                s.pos += n;
            }
            break;
        case 3:
            if (c) c->send(packetFrame(s.next() % 2 ? 0 : id, packetFor(id, s)));
            break;
        case 4:
            if (c) c->clientHungUp = true;
            break;
        case 5:
            if (c) c->clientRoom = s.next() % 2 ? std::numeric_limits<std::size_t>::max() : 0;
            break;
        case 6:
            step(kStepMs * (s.next() % 32));
            break;
        default:
            deliver(1 + s.next() % 16);
            break;
        }
        if (newcomer) {
            Bytes got = newcomer->receive();
            newcomerReceived.insert(newcomerReceived.end(), got.begin(), got.end());
        }
    }

    // The newcomer's stream comes in full, and the clock runs on.
    deliver(honest.size());
    FrameReader reader;
    bool answered = false;
    auto take = [&](const Bytes& bytes) {
        reader.append(bytes);
        while (auto packet = reader.next())
            answered = answered || (packet->size() >= 10 && (*packet)[0] == kTableMessage && (*packet)[9] == kServerData);
    };
    take(newcomerReceived);
    for (int i = 0; i < 2000 && !answered && !newcomer->serverClosed; ++i) {
        step(100);
        take(newcomer->receive());
    }
    const bool helloInTime = helloDoneAt - knockedAt < options.helloDeadlineMs - 1000;
    if (helloInTime && (newcomer->serverClosed || !answered || !service.hall().server().findUser(kHonestId))) std::abort();
    return 0;
}
