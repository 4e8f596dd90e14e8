#pragma once
// A table server whose users are in this process: a host's users send their packets in
// and collect what the server addresses to them; a seated player of this process (a
// computer of the stand-in hall) answers each packet at once, or later when it thinks on
// a thread of its own.

#include "tools/server/TableLink.h"
#include "tools/server/TableServer.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace penta::hall {

// A user of the table that lives in this process and answers every packet at once.
class InstantPlayer {
public:
    virtual ~InstantPlayer() = default;
    // The packets to send when the player has joined the table.
    virtual std::vector<Bytes> start() = 0;
    // The packets to send in answer to one packet of the server.
    virtual std::vector<Bytes> receive(std::span<const std::uint8_t> packet) = 0;
    // A player that thinks elsewhere answers later: what it has to send by now.
    virtual std::vector<Bytes> collect() { return {}; }
    // Whether answers are still to come.
    virtual bool busy() const { return false; }
};

class LocalTable {
public:
    explicit LocalTable(TableRules rules = {}, TableServer::Logger logger = {}) : server_(rules, std::move(logger)) {}

    // A player of this process joins as user `id` and takes a seat.
    void addPlayer(UserId id, const std::string& nickName, std::unique_ptr<InstantPlayer> player);
    void joinUser(const HallUser& user, bool takeSeat = true);
    void send(UserId from, UserId target, std::span<const std::uint8_t> packet);
    void leave(UserId id);
    // Sends the user the table state (see TableServer::resync).
    void resync(UserId id) {
        server_.resync(id);
        pump();
    }
    // Runs the clocks, takes what the players of this process answered since, and moves
    // packets until the table is quiet.
    void advance(std::int64_t nowMs);
    // Whether a player of this process still thinks about an answer.
    bool busy() const;
    // Packets the server addressed to a user of the host, oldest first.
    std::deque<Bytes> take(UserId id) { return std::exchange(inbox_[id], {}); }

    const TableServer& server() const { return server_; }

private:
    void pump();

    TableServer server_;
    std::map<UserId, std::unique_ptr<InstantPlayer>> players_;
    std::map<UserId, std::deque<Bytes>> inbox_;
    std::int64_t now_ = 0;
};

// A user's line to a table served in this process.
class LocalTableLink final : public TableLink {
public:
    LocalTableLink(LocalTable& table, const HallUser& user, bool takeSeat = true) : table_(table), me_(user.id) {
        table_.joinUser(user, takeSeat);
    }
    void send(UserId target, std::span<const std::uint8_t> packet) override { table_.send(me_, target, packet); }
    std::deque<Bytes> poll(std::int64_t nowMs) override {
        table_.advance(nowMs);
        return table_.take(me_);
    }
    bool connected() const override { return true; }

private:
    LocalTable& table_;
    UserId me_;
};

} // namespace penta::hall
