// Figures of a call through COM: ReceiveCommand of a remote stone (packet stored, the
// window's message, the hub, the board) and of a packet nobody handles.

#include "bench/figures/Figures.h"
#include "tests/e2e/PluginFixture.h"

#include <vector>

using namespace penta::e2e;
using penta::figures::TimesMs;

namespace {

constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kKey = 0x5A18;

std::vector<double> Microseconds(std::vector<double> ms) {
    for (double& v : ms) v *= 1000;
    return ms;
}

} // namespace

// The own user watches 2002 (black, seat 0) play 3003 (white, seat 1); every stone goes
// to a new cell, five games of 200 stones.
PENTA_FIGURE(plugin_receive_remote_stone, "us") {
    PluginTable table;
    if (table.Open(kKey, "abc", kMe, "xyz") != S_OK) return {};
    if (table.Receive(packets::UserList({packets::User(kMe, "me"), packets::User(2002, "black", 0, true),
                                         packets::User(3003, "white", 1, true)})) != S_OK)
        return {};
    std::vector<double> samples;
    for (int game = 0; game < 5; ++game) {
        table.Receive(TableMessage(0, 49));
        for (std::uint8_t move = 0; move < 200; ++move) {
            const std::uint8_t seat = move % 2;
            const Bytes stone =
                TableMessage(seat == 0 ? 2002 : 3003, 17, StoneRecord(3, seat, move + 1, {move % 15, move / 15}, seat));
            for (double ms : TimesMs(
                     1, [] {}, [&] { table.Receive(stone); }))
                samples.push_back(ms);
        }
        table.Receive(TableMessage(0, 50));
    }
    return Microseconds(samples);
}

// The same road for a packet nobody handles: COM call, hub and window message only.
PENTA_FIGURE(plugin_receive_ignored_packet, "us") {
    PluginTable table;
    if (table.Open(kKey + 1, "abc", kMe, "xyz") != S_OK) return {};
    const Bytes ignored = TableMessage(2002, 22);
    return Microseconds(TimesMs(
        1000, [] {}, [&] { table.Receive(ignored); }));
}
