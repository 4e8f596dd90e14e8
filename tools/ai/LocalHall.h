#pragma once
// A table server with its computer players in one process: the host's users send their
// packets in and collect what the server addresses to them; the computers answer at once.

#include "tools/ai/ComputerPlayer.h"
#include "tools/server/TableLink.h"
#include "tools/server/TableServer.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace penta::hall {

class LocalHall {
public:
    explicit LocalHall(TableRules rules = {}, TableServer::Logger logger = {}) : server_(rules, std::move(logger)) {}

    // A computer player sits down; `playAgain` makes it get ready again after each game.
    ComputerPlayer& addComputer(UserId id, const std::string& nickName, bool playAgain = true,
                                int level = kDefaultLevel);
    void joinUser(const HallUser& user, bool takeSeat = true);
    void send(UserId from, UserId target, std::span<const std::uint8_t> packet);
    void leave(UserId id);
    // Sends the user the table state (see TableServer::resync).
    void resync(UserId id) {
        server_.resync(id);
        pump();
    }
    // Runs the clocks and moves packets until the table is quiet.
    void advance(std::int64_t nowMs);
    // Packets the server addressed to a user of the host, oldest first.
    std::deque<Bytes> take(UserId id) { return std::exchange(inbox_[id], {}); }

    const TableServer& server() const { return server_; }

private:
    void pump();

    TableServer server_;
    std::map<UserId, std::unique_ptr<ComputerPlayer>> computers_;
    std::map<UserId, std::deque<Bytes>> inbox_;
    std::int64_t now_ = 0;
};

} // namespace penta::hall

namespace penta::hall {

// A user's line to a table served in this process.
class LocalHallLink final : public TableLink {
public:
    LocalHallLink(LocalHall& hall, const HallUser& user, bool takeSeat = true) : hall_(hall), me_(user.id) {
        hall_.joinUser(user, takeSeat);
    }
    void send(UserId target, std::span<const std::uint8_t> packet) override { hall_.send(me_, target, packet); }
    std::deque<Bytes> poll(std::int64_t nowMs) override {
        hall_.advance(nowMs);
        return hall_.take(me_);
    }
    bool connected() const override { return true; }

private:
    LocalHall& hall_;
    UserId me_;
};

} // namespace penta::hall
