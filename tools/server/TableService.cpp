#include "tools/server/TableService.h"

#include <asio.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#ifndef _WIN32
#include <poll.h>
#endif

namespace penta::hall {

namespace {
// IDs remembered with the address that keeps them; when full, those of absent users
// are forgotten.
constexpr std::size_t kRememberedIds = 4096;
constexpr std::size_t kRememberedAddresses = 1024;
// Bytes read from a client whose hello waits: its first packets, and the end of its line.
constexpr std::size_t kWaitingReadBytes = 16 * 1024;

ServiceOptions onLoopback(std::uint16_t port) {
    ServiceOptions options;
    options.port = port;
    return options;
}
} // namespace

struct TableService::Network {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
};

struct TableService::Connection {
    Connection(asio::ip::tcp::socket s, std::string from, std::int64_t nowMs, const ServiceOptions& o)
        : socket(std::move(s)), address(std::move(from)), since(nowMs), packets(o.packetBurst, o.packetIntervalMs),
          gamePackets(o.gameBurst, o.gameIntervalMs) {}
    asio::ip::tcp::socket socket;
    std::string address;
    std::int64_t since;  // when it was accepted
    FrameReader reader;
    UserId user = 0;     // 0 until the hello is admitted
    std::optional<Hello> waiting;  // a hello that waits for its turn
    OutputQueue pending;
    RateAllowance packets;
    RateAllowance gamePackets;
    bool owesState = false;  // a game packet of it was dropped
    bool closed = false;
    // It filled its read budget in the last step: more is waiting in its socket. Such a
    // client is read only after the others' packets have been relayed.
    bool heavy = false;
    std::size_t readThisStep = 0;
    bool readMore = false;  // to be read in the second pass of this step
};

namespace {
#ifdef _WIN32
using PollEntry = WSAPOLLFD;
int pollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
    return WSAPoll(entries, static_cast<ULONG>(count), timeoutMs);
}
#else
using PollEntry = pollfd;
int pollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
    return ::poll(entries, static_cast<nfds_t>(count), timeoutMs);
}
#endif
} // namespace

TableService::TableService(const ServiceOptions& options, TableRules rules, TableServer::Logger logger)
    : options_(options), net_(std::make_unique<Network>()), hall_(rules, logger), log_(std::move(logger)),
      hellos_(options.helloBurst, options.helloIntervalMs) {
    idAddress_ = options_.members;
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options_.address), options_.port);
    net_->acceptor.open(endpoint.protocol());
    net_->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    net_->acceptor.bind(endpoint);
    net_->acceptor.listen();
    net_->acceptor.non_blocking(true);
}

TableService::TableService(std::uint16_t port, TableRules rules, TableServer::Logger logger)
    : TableService(onLoopback(port), rules, std::move(logger)) {}

TableService::~TableService() = default;

std::uint16_t TableService::port() const { return net_->acceptor.local_endpoint().port(); }

void TableService::seatAfter(int users, Seating seat) {
    seatingWaitsFor_ = users;
    seating_ = std::move(seat);
}

std::size_t TableService::bufferedBytes() const {
    std::size_t total = 0;
    for (const auto& c : connections_) total += c->reader.buffered() + c->pending.size();
    return total;
}

void TableService::cutOff(Connection& c, const std::string& why) {
    if (c.closed) return;
    c.closed = true;
    ++cutOff_;
    if (log_) log_("closed a connection" + (c.user ? " of user " + std::to_string(c.user) : std::string()) + ": " + why);
}

bool TableService::userConnected(UserId id) const {
    return std::any_of(connections_.begin(), connections_.end(), [id](auto& c) { return !c->closed && c->user == id; });
}

void TableService::accept(std::int64_t nowMs) {
    for (;;) {
        asio::error_code ec;
        asio::ip::tcp::socket socket(net_->io);
        net_->acceptor.accept(socket, ec);
        if (ec) return;
        socket.non_blocking(true, ec);
        if (!ec) socket.set_option(asio::ip::tcp::no_delay(true), ec);
        if (!ec) socket.set_option(asio::socket_base::send_buffer_size(options_.sendBuffer), ec);
        std::string address;
        if (!ec) address = socket.remote_endpoint(ec).address().to_string();
        if (ec) continue;
        auto fromThere = std::count_if(connections_.begin(), connections_.end(),
                                       [&](auto& c) { return !c->closed && c->address == address; });
        if (static_cast<std::size_t>(fromThere) >= options_.maxPerAddress) {
            ++cutOff_;
            if (log_) log_("turned a connection away: " + address + " has " + std::to_string(fromThere) + " already");
            continue;
        }
        auto live = std::count_if(connections_.begin(), connections_.end(), [](auto& c) { return !c->closed; });
        if (static_cast<std::size_t>(live) >= options_.maxConnections) {
            // Full: the oldest connection still owing its hello makes room; without one,
            // the newcomer is turned away.
            auto waiting = std::find_if(connections_.begin(), connections_.end(),
                                        [](auto& c) { return !c->closed && c->user == 0; });
            if (waiting == connections_.end()) {
                ++cutOff_;
                if (log_) log_("turned a connection away: the table is full");
                continue;
            }
            cutOff(**waiting, "room for a newcomer");
        }
        connections_.push_back(std::make_unique<Connection>(std::move(socket), std::move(address), nowMs, options_));
    }
}

void TableService::hello(Connection& c, const Bytes& body, std::int64_t nowMs) {
    c.waiting = parseHello(body);
    if (!c.waiting) return cutOff(c, "no valid hello");
    c.waiting->user.address = c.address;
    admit(c, nowMs);
    if (c.waiting) ++hellosDeferred_;
}

std::string TableService::refusal(const Connection& c) const {
    const HallUser& u = c.waiting->user;
    const std::string who = "user " + std::to_string(u.id);
    if (isComputerId(u.id)) return who + " is a computer player's";
    if (userConnected(u.id) || hall_.server().findUser(u.id)) return who + " is here already";
    if (auto keeper = idAddress_.find(u.id); keeper != idAddress_.end() && keeper->second != c.address)
        return who + " belongs to another address";
    if (hall_.server().nickNameTaken(u.nickName)) return "the nickname of " + who + " is at the table already";
    return {};
}

void TableService::admit(Connection& c, std::int64_t nowMs) {
    if (c.closed || !c.waiting) return;
    if (std::string why = refusal(c); !why.empty()) return cutOff(c, why);
    if (!addressHellos_.contains(c.address) && addressHellos_.size() >= kRememberedAddresses)
        std::erase_if(addressHellos_, [this](auto& entry) {
            return std::none_of(connections_.begin(), connections_.end(), [&](auto& o) { return o->address == entry.first; });
        });
    RateAllowance& fromThere =
        addressHellos_.try_emplace(c.address, options_.helloBurstPerAddress, options_.helloIntervalPerAddressMs).first->second;
    if (!fromThere.available(nowMs) || !hellos_.available(nowMs)) return;  // its turn comes later
    fromThere.take(nowMs);
    hellos_.take(nowMs);
    Hello admitted = std::move(*c.waiting);
    c.waiting.reset();
    const UserId id = admitted.user.id;
    if (!idAddress_.contains(id) && idAddress_.size() >= kRememberedIds)
        std::erase_if(idAddress_, [this](auto& entry) {
            return !options_.members.contains(entry.first) && !hall_.server().findUser(entry.first);
        });
    if (idAddress_.size() < kRememberedIds) idAddress_.emplace(id, c.address);
    c.user = id;
    hall_.joinUser(admitted.user, admitted.takeSeat);
    ++joined_;
    takeFrames(c, nowMs);  // what came after the hello
}

bool TableService::read(Connection& c, std::size_t budget, std::int64_t nowMs) {
    // A client whose hello waits is read only so far: enough to see its line end.
    if (c.waiting) budget = std::min(budget, kWaitingReadBytes - std::min(kWaitingReadBytes, c.reader.buffered()));
    while (!c.closed && budget > 0) {
        std::uint8_t buffer[8192];
        asio::error_code ec;
        std::size_t n = c.socket.read_some(asio::buffer(buffer, std::min(sizeof buffer, budget)), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            c.closed = true;  // the client closed the line or it broke
            break;
        }
        budget -= n;
        c.readThisStep += n;
        c.reader.append({buffer, n});
        takeFrames(c, nowMs);
        if (c.reader.broken()) cutOff(c, "a frame longer than any packet");
    }
    return !c.closed && !c.waiting && budget == 0;
}

void TableService::takeFrames(Connection& c, std::int64_t nowMs) {
    while (!c.closed) {
        auto body = c.reader.next();
        if (!body) return;
        if (c.user == 0) {
            hello(c, *body, nowMs);
            if (c.user == 0) return;  // the frames after a waiting hello stay unread
            continue;
        }
        if (body->size() < 8) continue;
        auto packet = std::span<const std::uint8_t>(*body).subspan(8);
        const PacketKind kind = packetKind(packet);
        if (kind == PacketKind::Ignored) continue;
        if (!(kind == PacketKind::Game ? c.gamePackets : c.packets).take(nowMs)) {
            ++throttled_;
            c.owesState = c.owesState || kind == PacketKind::Game;
            continue;
        }
        UserId target = 0;
        std::memcpy(&target, body->data(), 8);
        hall_.send(c.user, target, packet);
    }
}

void TableService::write(Connection& c) {
    for (Bytes& packet : hall_.take(c.user)) c.pending.append(frame(packet));
    if (c.pending.size() > options_.maxPending) return cutOff(c, "it does not read what it is sent");
    while (!c.pending.empty() && !c.closed) {
        asio::error_code ec;
        auto waiting = c.pending.front();
        std::size_t n = c.socket.write_some(asio::buffer(waiting.data(), waiting.size()), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            c.closed = true;
            break;
        }
        c.pending.consume(n);
    }
}

void TableService::step(std::int64_t nowMs) {
    accept(nowMs);
    // First pass: a share of every client that sent little lately, so that what a player
    // sent is relayed before any bulk sender's backlog is read.
    const std::size_t share = std::min(options_.firstShare, options_.readBudget);
    bool anyMore = false;
    for (auto& c : connections_) {
        c->readThisStep = 0;
        c->readMore = c->heavy || read(*c, share, nowMs);
        anyMore = anyMore || c->readMore;
    }
    for (auto& c : connections_) {
        admit(*c, nowMs);
        if (c->user == 0 && !c->waiting && nowMs - c->since > options_.helloDeadlineMs) cutOff(*c, "no hello in time");
    }
    if (seatingWaitsFor_ >= 0 && joined_ >= seatingWaitsFor_) {
        if (seating_) seating_(hall_);
        seatingWaitsFor_ = -1;
    }
    serve(nowMs);
    for (auto& c : connections_) c->heavy = false;
    if (!anyMore) return;
    // Second pass: the rest of the budgets.
    for (auto& c : connections_)
        if (std::exchange(c->readMore, false)) c->heavy = read(*c, options_.readBudget - c->readThisStep, nowMs);
    serve(nowMs);
}

void TableService::serve(std::int64_t nowMs) {
    for (auto& c : connections_)
        if (std::exchange(c->owesState, false) && c->user != 0 && !c->closed) hall_.resync(c->user);
    hall_.advance(nowMs);
    for (auto& c : connections_)
        if (c->user != 0) write(*c);
    for (auto& c : connections_)
        if (c->closed && c->user != 0) hall_.leave(c->user);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(), [](auto& c) { return c->closed; }),
                       connections_.end());
    for (auto& c : connections_)
        if (c->user != 0) write(*c);
}

void TableService::wait(std::int64_t nowMs, std::int64_t maxMs) {
    std::int64_t timeout = std::max<std::int64_t>(maxMs, 0);
    std::vector<PollEntry> entries;
    entries.reserve(connections_.size() + 1);
    entries.push_back(PollEntry{net_->acceptor.native_handle(), POLLIN, 0});
    for (auto& c : connections_) {
        if (c->heavy) return;  // its socket holds more already
        if (c->waiting) timeout = std::min<std::int64_t>(timeout, options_.helloIntervalMs);
        if (c->user == 0 && !c->waiting) timeout = std::min(timeout, std::max<std::int64_t>(c->since + options_.helloDeadlineMs + 1 - nowMs, 0));
        // A client whose hello waits and who has sent all it may is not listened to.
        short events = c->waiting && c->reader.buffered() >= kWaitingReadBytes ? 0 : POLLIN;
        if (!c->pending.empty()) events |= POLLOUT;
        entries.push_back(PollEntry{c->socket.native_handle(), events, 0});
    }
    pollSockets(entries.data(), entries.size(), static_cast<int>(timeout));
}

} // namespace penta::hall
