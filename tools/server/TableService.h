#pragma once
// A table served on the network: hosts connect over TCP on the loopback interface (see
// HallWire.h), the table and its computer players run in this process. Single-threaded:
// step() accepts, reads, runs the table and writes without ever blocking.

#include "tools/ai/LocalHall.h"
#include "tools/server/HallWire.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace penta::hall {

class TableService {
public:
    // Listens on 127.0.0.1:port; port 0 picks a free one.
    TableService(std::uint16_t port, TableRules rules = {}, TableServer::Logger logger = {});
    ~TableService();

    std::uint16_t port() const;
    // Computer players sit down once `users` hosts have joined (at once for 0); with
    // `playAgain` they get ready again after every game.
    void addComputersAfter(int users, int computers, bool playAgain = true);
    void step(std::int64_t nowMs);
    int users() const { return joined_; }
    const LocalHall& hall() const { return hall_; }

private:
    struct Network;
    struct Connection;
    void accept();
    void read(Connection& c);
    void write(Connection& c);

    std::unique_ptr<Network> net_;
    std::vector<std::unique_ptr<Connection>> connections_;
    LocalHall hall_;
    int joined_ = 0;
    int computersWaitFor_ = -1;
    int computers_ = 0;
    bool playAgain_ = true;
};

} // namespace penta::hall
