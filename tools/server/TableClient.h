#pragma once
// A host's line to a table server over TCP (see HallWire.h for the framing). The socket
// is non-blocking and driven by poll(), so the host's window thread never waits on it:
// send() queues the frame and poll() writes what the socket takes. What a server sends is
// read for a bounded number of bytes per poll into a bounded frame reader; a server that
// lets the queue of unsent frames pass its bound has stopped reading and counts as gone.

#include "tools/server/HallWire.h"
#include "tools/server/TableLink.h"

#include <memory>
#include <string>

namespace penta::hall {

class TableClient final : public TableLink {
public:
    static constexpr std::size_t kReadBudget = 256 * 1024; // bytes read in one poll
    static constexpr std::size_t kMaxUnsent = 1024 * 1024; // bytes queued for the server

    TableClient();
    ~TableClient() override;

    // Connects to "host:port" and introduces the user.
    bool connect(const std::string& hostPort, const HallUser& me, std::string& error, bool takeSeat = true);
    void send(UserId target, std::span<const std::uint8_t> packet) override;
    std::deque<Bytes> poll(std::int64_t nowMs) override;
    bool connected() const override { return connected_; }
    std::size_t unsent() const { return unsent_.size(); }

private:
    void flush();

    struct Socket;
    std::unique_ptr<Socket> socket_;
    FrameReader reader_;
    OutputQueue unsent_;
    bool connected_ = false;
};

} // namespace penta::hall
