#pragma once
// A host's line to a table server over TCP (see HallWire.h for the framing). The socket
// is non-blocking and driven by poll(), so the host's window thread never waits on it.

#include "tools/server/HallWire.h"
#include "tools/server/TableLink.h"

#include <memory>
#include <string>

namespace penta::hall {

class TableClient final : public TableLink {
public:
    TableClient();
    ~TableClient() override;

    // Connects to "host:port" and introduces the user.
    bool connect(const std::string& hostPort, const HallUser& me, std::string& error, bool takeSeat = true);
    void send(UserId target, std::span<const std::uint8_t> packet) override;
    std::deque<Bytes> poll(std::int64_t nowMs) override;
    bool connected() const override { return connected_; }

private:
    struct Socket;
    std::unique_ptr<Socket> socket_;
    FrameReader reader_;
    bool connected_ = false;
};

} // namespace penta::hall
