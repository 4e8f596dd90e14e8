/*
 * Connects a host to a table server and moves frames both ways without blocking. connect()
 * resolves, connects and queues the hello frame; send() queues packet frames; flush() writes from
 * the queue until the socket would block. poll() flushes first, then reads within a byte budget
 * and returns the frame reader's complete bodies in arrival order. A socket error, a broken frame
 * stream or an overfull queue clears connected_, after which send() and poll() stop using the
 * socket.
 */
#include "tools/server/TableClient.h"

#include <asio.hpp>

#include <algorithm>

namespace penta::hall {

// The context is declared first, so it is built before the socket that uses it and destroyed after
// it.
struct TableClient::Socket {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
};

TableClient::TableClient() : socket_(std::make_unique<Socket>()) {}
TableClient::~TableClient() = default;

bool TableClient::connect(const std::string& hostPort, const HallUser& me, std::string& error, bool takeSeat) {
    // The last colon splits host from port, so a host part that itself contains colons stays
    // whole.
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        error = "the server address needs the form host:port";
        return false;
    }
    if (me.id < kFirstUserId) {
        error = "user IDs start at " + std::to_string(kFirstUserId) + " (lower numbers are kinds of chat lines)";
        return false;
    }
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(socket_->io);
    auto endpoints = resolver.resolve(hostPort.substr(0, colon), hostPort.substr(colon + 1), ec);
    // Each step runs only if every earlier one succeeded, so the error reported is the first that
    // occurred.
    if (!ec) asio::connect(socket_->socket, endpoints, ec);
    if (!ec) socket_->socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (!ec) socket_->socket.non_blocking(true, ec);
    if (ec) {
        error = "cannot reach the table server at " + hostPort + ": " + ec.message();
        return false;
    }
    connected_ = true;
    unsent_.append(helloFrame({me, takeSeat}));
    flush();
    return true;
}

void TableClient::send(UserId target, std::span<const std::uint8_t> packet) {
    if (!connected_) return;
    unsent_.append(packetFrame(target, packet));
    flush();
}

void TableClient::flush() {
    if (unsent_.size() > kMaxUnsent) connected_ = false; // the server has stopped reading
    while (connected_ && !unsent_.empty()) {
        asio::error_code ec;
        auto waiting = unsent_.front();
        std::size_t n = socket_->socket.write_some(asio::buffer(waiting.data(), waiting.size()), ec);
        // A full send buffer leaves the rest queued for the next send() or poll().
        if (ec == asio::error::would_block) return;
        if (ec) {
            connected_ = false;
            return;
        }
        unsent_.consume(n);
    }
}

std::deque<Bytes> TableClient::poll(std::int64_t) {
    std::deque<Bytes> packets;
    flush();
    std::size_t budget = kReadBudget;
    while (connected_ && budget > 0) {
        std::uint8_t buffer[8192];
        asio::error_code ec;
        // Each read takes at most 8192 bytes and never more than the budget left, so one poll
        // reads at most kReadBudget bytes even from a server that keeps sending.
        std::size_t n = socket_->socket.read_some(asio::buffer(buffer, std::min(sizeof buffer, budget)), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            connected_ = false; // the server closed the line or it broke
            break;
        }
        budget -= n;
        reader_.append({buffer, n});
        while (auto body = reader_.next()) packets.push_back(std::move(*body));
        if (reader_.broken()) connected_ = false;
    }
    return packets;
}

} // namespace penta::hall
