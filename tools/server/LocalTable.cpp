/*
 * Runs a TableServer inside the process. Every entry point hands input to the server and then
 * calls pump, which moves the server's deliveries. Packets for in-process players are answered at
 * once and their replies are fed back in. Packets for every other user wait in an inbox until take
 * is called. now_ is the last time given to advance and is passed on every server call.
 */
#include "tools/server/LocalTable.h"

#include <algorithm>

namespace penta::hall {

namespace {
// Delivery rounds per advance: a whole game takes far fewer, so a loop between two
// players of this process can never hang the host.
constexpr int kMaxRounds = 1000;
} // namespace

// The player is stored before join, so pump can already find it when the server's first deliveries
// arrive. Its start packets go in with target 0.
void LocalTable::addPlayer(UserId id, const std::string& nickName, std::unique_ptr<InstantPlayer> player) {
    InstantPlayer& seated = *(players_[id] = std::move(player));
    HallUser u;
    u.id = id;
    u.userName = nickName;
    u.nickName = nickName;
    u.faceNo = 1;
    server_.join(u, now_);
    for (Bytes& b : seated.start()) server_.receive(id, 0, b, now_);
    pump();
}

void LocalTable::joinUser(const HallUser& user, bool takeSeat) {
    server_.join(user, now_, takeSeat);
    pump();
}

void LocalTable::send(UserId from, UserId target, std::span<const std::uint8_t> packet) {
    server_.receive(from, target, packet, now_);
    pump();
}

void LocalTable::leave(UserId id) {
    server_.disconnect(id, now_);
    inbox_.erase(id);
    pump();
}

// The clocks tick first, and after that the answers the players finished in the meantime are fed
// in.
void LocalTable::advance(std::int64_t nowMs) {
    now_ = nowMs;
    server_.tick(now_);
    for (auto& [id, player] : players_)
        for (Bytes& b : player->collect()) server_.receive(id, 0, b, now_);
    pump();
}

bool LocalTable::busy() const {
    return std::any_of(players_.begin(), players_.end(), [](auto& entry) { return entry.second->busy(); });
}

// Each round feeds replies back to the server, and those replies may produce new deliveries in the
// next round. The loop ends when a round finds nothing, or after kMaxRounds rounds.
void LocalTable::pump() {
    for (int round = 0; round < kMaxRounds; ++round) {
        auto deliveries = server_.takeDeliveries();
        if (deliveries.empty()) return;
        for (Delivery& d : deliveries) {
            auto it = players_.find(d.to);
            if (it == players_.end()) {
                inbox_[d.to].push_back(std::move(d.bytes));
                continue;
            }
            for (Bytes& reply : it->second->receive(d.bytes)) server_.receive(d.to, 0, reply, now_);
        }
    }
}

} // namespace penta::hall
