/*
 * Hosts a table server and its computer players in one process: each entry point hands the server
 * an event at the clock now_, then pump moves deliveries, feeding computers' replies straight back
 * and queuing other users' packets for take.
 */
#include "tools/ai/LocalHall.h"

namespace penta::hall {

namespace {
// Delivery rounds per advance: a whole game takes far fewer, so a loop between two
// computers can never hang the host.
constexpr int kMaxRounds = 1000;
} // namespace

ComputerPlayer& LocalHall::addComputer(UserId id, const std::string& nickName, bool playAgain, int level) {
    // operator[] makes the slot on first use; a second call with the same id replaces the earlier
    // player.
    auto& player = computers_[id];
    player = std::make_unique<ComputerPlayer>(id, playAgain, level);
    HallUser u;
    u.id = id;
    u.userName = nickName;
    u.nickName = nickName;
    u.faceNo = 1;
    server_.join(u, now_);
    for (Bytes& b : player->start()) server_.receive(id, 0, b, now_);
    pump();
    return *player;
}

void LocalHall::joinUser(const HallUser& user, bool takeSeat) {
    server_.join(user, now_, takeSeat);
    pump();
}

void LocalHall::send(UserId from, UserId target, std::span<const std::uint8_t> packet) {
    server_.receive(from, target, packet, now_);
    pump();
}

void LocalHall::leave(UserId id) {
    server_.disconnect(id, now_);
    inbox_.erase(id);
    pump();
}

void LocalHall::advance(std::int64_t nowMs) {
    now_ = nowMs;
    server_.tick(now_);
    pump();
}

void LocalHall::pump() {
    // After kMaxRounds rounds pump returns even if deliveries remain.
    for (int round = 0; round < kMaxRounds; ++round) {
        auto deliveries = server_.takeDeliveries();
        if (deliveries.empty()) return;
        for (Delivery& d : deliveries) {
            auto it = computers_.find(d.to);
            if (it == computers_.end()) {
                inbox_[d.to].push_back(std::move(d.bytes));
                continue;
            }
            // Replies go back in from the computer with target 0, as its opening packets do.
            for (Bytes& reply : it->second->receive(d.bytes)) server_.receive(d.to, 0, reply, now_);
        }
    }
}

} // namespace penta::hall
