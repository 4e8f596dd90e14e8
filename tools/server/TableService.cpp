#include "tools/server/TableService.h"

#include <asio.hpp>

#include <algorithm>
#include <cstring>

namespace penta::hall {

namespace {
constexpr UserId kFirstComputerId = 900001;
}

struct TableService::Network {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
};

struct TableService::Connection {
    explicit Connection(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    asio::ip::tcp::socket socket;
    FrameReader reader;
    UserId user = 0;
    Bytes pending;
    bool closed = false;
};

TableService::TableService(std::uint16_t port, TableRules rules, TableServer::Logger logger)
    : net_(std::make_unique<Network>()), hall_(rules, std::move(logger)) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    net_->acceptor.open(endpoint.protocol());
    net_->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    net_->acceptor.bind(endpoint);
    net_->acceptor.listen();
    net_->acceptor.non_blocking(true);
}

TableService::~TableService() = default;

std::uint16_t TableService::port() const { return net_->acceptor.local_endpoint().port(); }

void TableService::addComputersAfter(int users, int computers, bool playAgain) {
    computersWaitFor_ = users;
    computers_ = computers;
    playAgain_ = playAgain;
}

void TableService::accept() {
    for (;;) {
        asio::error_code ec;
        asio::ip::tcp::socket socket(net_->io);
        net_->acceptor.accept(socket, ec);
        if (ec) return;
        socket.non_blocking(true, ec);
        socket.set_option(asio::ip::tcp::no_delay(true), ec);
        if (!ec) connections_.push_back(std::make_unique<Connection>(std::move(socket)));
    }
}

void TableService::read(Connection& c) {
    while (!c.closed) {
        std::uint8_t buffer[8192];
        asio::error_code ec;
        std::size_t n = c.socket.read_some(asio::buffer(buffer), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            c.closed = true;
            break;
        }
        c.reader.append({buffer, n});
    }
    while (auto body = c.reader.next()) {
        if (c.user == 0) {
            auto hello = parseHello(*body);
            if (!hello || hall_.server().findUser(hello->user.id)) {
                c.closed = true;
                return;
            }
            c.user = hello->user.id;
            hall_.joinUser(hello->user, hello->takeSeat);
            ++joined_;
            continue;
        }
        if (body->size() < 8) continue;
        UserId target = 0;
        std::memcpy(&target, body->data(), 8);
        hall_.send(c.user, target, std::span<const std::uint8_t>(*body).subspan(8));
    }
    if (c.reader.broken()) c.closed = true;
}

void TableService::write(Connection& c) {
    for (Bytes& packet : hall_.take(c.user)) {
        Bytes f = frame(packet);
        c.pending.insert(c.pending.end(), f.begin(), f.end());
    }
    while (!c.pending.empty() && !c.closed) {
        asio::error_code ec;
        std::size_t n = c.socket.write_some(asio::buffer(c.pending), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            c.closed = true;
            break;
        }
        c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

void TableService::step(std::int64_t nowMs) {
    accept();
    for (auto& c : connections_) read(*c);
    if (computersWaitFor_ >= 0 && joined_ >= computersWaitFor_) {
        for (int i = 0; i < computers_; ++i)
            hall_.addComputer(kFirstComputerId + i, i == 0 ? "电脑" : "电脑" + std::to_string(i + 1), playAgain_);
        computersWaitFor_ = -1;
    }
    hall_.advance(nowMs);
    for (auto& c : connections_)
        if (c->user != 0) write(*c);
    for (auto& c : connections_)
        if (c->closed && c->user != 0) hall_.leave(c->user);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(), [](auto& c) { return c->closed; }),
                       connections_.end());
    for (auto& c : connections_) write(*c);
}

} // namespace penta::hall
