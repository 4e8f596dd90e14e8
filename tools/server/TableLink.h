#pragma once
// One user's line to a table server, as the host sees it: packets out with a target,
// packets in as the server addressed them.

#include "tools/server/HallProtocol.h"

#include <cstdint>
#include <deque>
#include <span>

namespace penta::hall {

class TableLink {
public:
    virtual ~TableLink() = default;
    virtual void send(UserId target, std::span<const std::uint8_t> packet) = 0;
    // Lets the line do its work (sockets, clocks) and returns what arrived, oldest first.
    virtual std::deque<Bytes> poll(std::int64_t nowMs) = 0;
    // False once the server has gone away.
    virtual bool connected() const = 0;
};

} // namespace penta::hall
