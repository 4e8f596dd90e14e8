/*
 * Runs one Gobang table over TCP: it accepts non-blocking sockets, cuts their bytes into frames,
 * admits each client's hello at a pace, relays its packets into `hall_`, and writes the answers
 * back. `step` does this in a fixed order: accept, a first read pass giving every client a small
 * share, admission of waiting hellos, hello deadlines, one-time seating, `serve`, and then a
 * second pass for the rest of the read budgets. `Connection` holds each socket's state. `ids_`
 * binds a user ID to a normalized address, and `addressHellos_` paces hellos per address. `wait`
 * polls the sockets between steps.
 */
#include "tools/server/TableService.h"

#include <asio.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#ifndef _WIN32
#include <poll.h>
#endif

namespace penta::hall {

namespace {
// The cap on remembered per-address hello paces; when a new address would exceed it, entries for
// addresses with no connection in the list are dropped first.
constexpr std::size_t kRememberedAddresses = 1024;
// Connections beyond the cap that may still say hello: a member's among them gets in.
constexpr std::size_t kRoomAtTheDoor = 8;
// Upper bound on `wait`'s timeout while `hall_.busy()`, so an answer that arrives without a socket
// is picked up within a few milliseconds.
constexpr std::int64_t kThinkingPollMs = 5;

// Options differing from their defaults only in the port.
ServiceOptions onLoopback(std::uint16_t port) {
    ServiceOptions options;
    options.port = port;
    return options;
}

#ifdef _WIN32
using PollEntry = WSAPOLLFD;
using NativeSocket = SOCKET;
int pollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
    return WSAPoll(entries, static_cast<ULONG>(count), timeoutMs);
}
// What tells that a client has hung up while its bytes stay unread: asked at once, and
// waited for (WSAPoll reports a hang-up without being asked).
constexpr short kHangUpEvents = POLLRDNORM;
// A waiting client is polled with no events requested; WSAPoll still sets the hang-up flags in
// `revents`.
constexpr short kWaitingEvents = 0;
constexpr short kHangUpSeen = POLLHUP | POLLERR | POLLNVAL;
#else
using PollEntry = pollfd;
using NativeSocket = int;
int pollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
    return ::poll(entries, static_cast<nfds_t>(count), timeoutMs);
}
#ifdef POLLRDHUP
// POLLRDHUP reports a peer that shut down its sending side even while unread bytes remain in the
// socket.
constexpr short kHangUpEvents = POLLRDHUP;
constexpr short kWaitingEvents = POLLRDHUP;
constexpr short kHangUpSeen = POLLRDHUP | POLLHUP | POLLERR | POLLNVAL;
#else
// Without POLLRDHUP only hang-ups and errors are seen, so a half-closed peer with unread data is
// not detected here.
constexpr short kHangUpEvents = 0;
constexpr short kWaitingEvents = 0;
constexpr short kHangUpSeen = POLLHUP | POLLERR | POLLNVAL;
#endif
#endif

// Maps asio results onto `Status`: `would_block` becomes WouldBlock, any other error (end of
// stream included) becomes Closed with 0 bytes, and success becomes Done with the count.
class SocketLine final : public ClientLine {
public:
    explicit SocketLine(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {}

    std::size_t read(std::span<std::uint8_t> buffer, Status& status) override {
        asio::error_code ec;
        std::size_t n = socket_.read_some(asio::buffer(buffer.data(), buffer.size()), ec);
        status = ec == asio::error::would_block ? Status::WouldBlock : ec ? Status::Closed : Status::Done;
        return ec ? 0 : n;
    }
    std::size_t write(std::span<const std::uint8_t> bytes, Status& status) override {
        asio::error_code ec;
        std::size_t n = socket_.write_some(asio::buffer(bytes.data(), bytes.size()), ec);
        status = ec == asio::error::would_block ? Status::WouldBlock : ec ? Status::Closed : Status::Done;
        return ec ? 0 : n;
    }
    // A zero-timeout poll of this one socket; true only when poll reports it and one of the
    // hang-up flags is set.
    bool hungUp() override {
        PollEntry entry{socket_.native_handle(), kHangUpEvents, 0};
        return pollSockets(&entry, 1, 0) > 0 && (entry.revents & kHangUpSeen) != 0;
    }
    // `native_handle` is not const in asio, hence the cast.
    std::int64_t handle() const override {
        return static_cast<std::int64_t>(const_cast<asio::ip::tcp::socket&>(socket_).native_handle());
    }

private:
    asio::ip::tcp::socket socket_;
};

// Binds with `reuse_address` and listens without blocking, so `accept` returns at once when no
// client is pending.
class SocketListener final : public Listener {
public:
    explicit SocketListener(const ServiceOptions& options) : sendBuffer_(options.sendBuffer) {
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen();
        acceptor_.non_blocking(true);
    }
    // Returns null when accepting fails, which includes having nothing pending. A socket that
    // fails any setup step is abandoned and the loop tries the next pending one.
    std::unique_ptr<ClientLine> accept(std::string& address) override {
        for (;;) {
            asio::error_code ec;
            asio::ip::tcp::socket socket(io_);
            acceptor_.accept(socket, ec);
            if (ec) return nullptr;
            socket.non_blocking(true, ec);
            if (!ec) socket.set_option(asio::ip::tcp::no_delay(true), ec);
            if (!ec) socket.set_option(asio::socket_base::send_buffer_size(sendBuffer_), ec);
            if (!ec) address = socket.remote_endpoint(ec).address().to_string();
            if (!ec) return std::make_unique<SocketLine>(std::move(socket));
        }
    }
    std::uint16_t port() const override { return acceptor_.local_endpoint().port(); }
    std::int64_t handle() const override {
        return static_cast<std::int64_t>(const_cast<asio::ip::tcp::acceptor&>(acceptor_).native_handle());
    }

private:
    int sendBuffer_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
};

} // namespace

std::string normalAddress(std::string_view text) {
    std::string address(text.substr(0, text.find('%')));
    asio::error_code ec;
    asio::ip::address parsed = asio::ip::make_address(address, ec);
    if (ec) return address;
    if (parsed.is_v4()) return parsed.to_string();
    asio::ip::address_v6 v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

// An empty result means no fault. Bytes are checked one at a time, so bytes of 0x80 and above
// pass, and an empty nickname passes as well.
std::string nickNameFault(std::string_view nick) {
    for (unsigned char ch : nick) {
        if (ch < 0x20 || ch == 0x7F) return "a control byte in the nickname";
        if (ch == '[' || ch == ']' || ch == ':') return "\"[\", \"]\" or \":\" in the nickname";
    }
    if (!nick.empty() && nick.back() == ' ') return "blanks at the end of the nickname";
    return {};
}

struct TableService::Connection {
    // Each connection gets its own packet allowances, built from the options' bursts and
    // intervals.
    Connection(std::unique_ptr<ClientLine> l, std::string from, std::int64_t nowMs, const ServiceOptions& o)
        : line(std::move(l)), address(std::move(from)), since(nowMs), lastActive(nowMs),
          packets(o.packetBurst, o.packetIntervalMs), gamePackets(o.gameBurst, o.gameIntervalMs) {}
    std::unique_ptr<ClientLine> line;
    std::string address;     // in its normal form
    std::int64_t since;      // when it was accepted
    std::int64_t lastActive; // when it last had a packet relayed
    FrameReader reader;
    UserId user = 0;              // 0 until the hello is admitted
    std::optional<Hello> waiting; // a hello that waits for its turn
    std::uint64_t helloOrder = 0; // 0 until it said hello
    OutputQueue pending;
    int chatterDropped = 0; // since it last read all it was sent
    RateAllowance packets;
    RateAllowance gamePackets;
    bool owesState = false; // a game packet of it was dropped
    bool closed = false;
    // It filled its read budget in the last step: more is waiting in its socket. Such a
    // client is read only after the others' packets have been relayed.
    bool heavy = false;
    // Bytes read over both passes of the current step; the second pass gets only `readBudget`
    // minus this.
    std::size_t readThisStep = 0;
    bool readMore = false; // to be read in the second pass of this step
};

// Member addresses are normalized once. Each member ID goes into `ids_` with `seenMs` 0, so
// `refusal` rejects that ID from any other address from the start.
TableService::TableService(std::unique_ptr<Listener> listener, const ServiceOptions& options, TableRules rules,
                           TableServer::Logger logger)
    : options_(options), listener_(std::move(listener)), hall_(rules, logger), log_(std::move(logger)),
      hellos_(options.helloBurst, options.helloIntervalMs) {
    // `options_` is a copy of `options`; its member map is rebuilt with normalized addresses.
    options_.members.clear();
    for (const auto& [id, address] : options.members) {
        options_.members[id] = normalAddress(address);
        ids_[id] = {normalAddress(address), 0};
    }
}

TableService::TableService(const ServiceOptions& options, TableRules rules, TableServer::Logger logger)
    : TableService(std::make_unique<SocketListener>(options), options, rules, std::move(logger)) {}

TableService::TableService(std::uint16_t port, TableRules rules, TableServer::Logger logger)
    : TableService(onLoopback(port), rules, std::move(logger)) {}

TableService::~TableService() = default;

std::uint16_t TableService::port() const { return listener_->port(); }

// Once `joined_` reaches `users`, `step` calls `seat` once with `hall_`; -1 in `seatingWaitsFor_`
// means this is done or was never asked.
void TableService::seatAfter(int users, Seating seat) {
    seatingWaitsFor_ = users;
    seating_ = std::move(seat);
}

std::size_t TableService::bufferedBytes() const {
    std::size_t total = 0;
    for (const auto& c : connections_) total += c->reader.buffered() + c->pending.size();
    return total;
}

// Idempotent, so a connection is counted in `cutOff_` once. Hang-ups and broken lines set `closed`
// directly and are not counted.
void TableService::cutOff(Connection& c, const std::string& why) {
    if (c.closed) return;
    c.closed = true;
    ++cutOff_;
    if (log_)
        log_("closed a connection" + (c.user ? " of user " + std::to_string(c.user) : std::string()) + ": " + why);
}

bool TableService::userConnected(UserId id) const {
    return std::any_of(connections_.begin(), connections_.end(), [id](auto& c) { return !c->closed && c->user == id; });
}

std::size_t TableService::live() const {
    return static_cast<std::size_t>(
        std::count_if(connections_.begin(), connections_.end(), [](auto& c) { return !c->closed; }));
}

// Accepts until the listener has nothing more. The per-address check compares normalized addresses
// of live connections only.
void TableService::accept(std::int64_t nowMs) {
    for (;;) {
        std::string from;
        std::unique_ptr<ClientLine> line = listener_->accept(from);
        if (!line) return;
        const std::string address = normalAddress(from);
        auto fromThere = std::count_if(connections_.begin(), connections_.end(),
                                       [&](auto& c) { return !c->closed && c->address == address; });
        if (static_cast<std::size_t>(fromThere) >= options_.maxPerAddress) {
            ++cutOff_;
            if (log_) log_("turned a connection away: " + address + " has " + std::to_string(fromThere) + " already");
            continue;
        }
        if (live() >= options_.maxConnections) {
            // Full: connections whose clients have hung up are let go first (their going
            // is read only later in the step).
            for (auto& c : connections_)
                if (!c->closed && c->line->hungUp()) c->closed = true;
        }
        if (live() >= options_.maxConnections) {
            // Still full: the oldest connection still owing its hello makes room. Without
            // one, a few more may knock: a member's hello among them gets in (see roomFor).
            auto silent = std::find_if(connections_.begin(), connections_.end(),
                                       [](auto& c) { return !c->closed && c->helloOrder == 0; });
            if (silent != connections_.end()) {
                cutOff(**silent, "room for a newcomer");
            } else if (live() >= options_.maxConnections + kRoomAtTheDoor) {
                ++cutOff_;
                if (log_) log_("turned a connection away: the table is full");
                continue;
            }
        }
        connections_.push_back(std::make_unique<Connection>(std::move(line), address, nowMs, options_));
    }
}

// The connection's address replaces whatever the hello carried. `helloOrder` counts from 1, so 0
// keeps meaning "no hello yet". A hello still waiting after `admitWaiting` is counted as deferred.
void TableService::hello(Connection& c, const Bytes& body, std::int64_t nowMs) {
    c.waiting = parseHello(body);
    if (!c.waiting) return cutOff(c, "no valid hello");
    c.waiting->user.address = c.address;
    c.helloOrder = ++hellosSeen_;
    if (std::string why = refusal(c); !why.empty()) return cutOff(c, why);
    admitWaiting(nowMs);
    if (c.waiting && !c.closed) ++hellosDeferred_;
}

// An empty result admits the hello. It is checked on arrival and again at admission, because the
// table can change while a hello waits.
std::string TableService::refusal(const Connection& c) const {
    const HallUser& u = c.waiting->user;
    const std::string who = "user " + std::to_string(u.id);
    if (isComputerId(u.id)) return who + " is a computer player's";
    if (std::string fault = nickNameFault(u.nickName); !fault.empty()) return fault + " of " + who;
    // The ID is refused both while a live connection holds it and while the hall still lists it.
    if (userConnected(u.id) || hall_.server().findUser(u.id)) return who + " is here already";
    if (auto keeper = ids_.find(u.id); keeper != ids_.end() && keeper->second.address != c.address)
        return who + " belongs to another address";
    if (hall_.server().nickNameTaken(u.nickName)) return "the nickname of " + who + " is at the table already";
    return {};
}

bool TableService::isMember(const Connection& c) const {
    auto member = options_.members.find(c.waiting->user.id);
    return member != options_.members.end() && member->second == c.address;
}

// Counts the other live connections that said hello, whether admitted or waiting. Past the cap,
// only a member gets in, and only by evicting the admitted, unseated non-member watcher idle
// longest; waiting connections (user 0) are never evicted.
bool TableService::roomFor(Connection& c) {
    const auto atTable = std::count_if(connections_.begin(), connections_.end(),
                                       [&](auto& o) { return !o->closed && o.get() != &c && o->helloOrder != 0; });
    if (static_cast<std::size_t>(atTable) < options_.maxConnections) return true;
    if (!isMember(c)) return false;
    // The watcher that has been idle longest and is no member makes room.
    Connection* idlest = nullptr;
    for (auto& o : connections_) {
        if (o->closed || o->user == 0 || options_.members.contains(o->user)) continue;
        const HallUser* u = hall_.server().findUser(o->user);
        if (u && u->seated) continue;
        if (!idlest || o->lastActive < idlest->lastActive) idlest = o.get();
    }
    if (!idlest) return false;
    cutOff(*idlest, "room for member " + std::to_string(c.waiting->user.id));
    return true;
}

// Each round needs a token in the global hello allowance. An address never admitted has
// `lastAdmittedMs` at its minimum, so it goes ahead of any address admitted before.
void TableService::admitWaiting(std::int64_t nowMs) {
    for (;;) {
        if (!hellos_.available(nowMs)) return;
        // Of the hellos the pace of their address lets in, that of the address admitted
        // least lately goes first, then the oldest.
        Connection* next = nullptr;
        AddressHellos* nextAddress = nullptr;
        for (auto& c : connections_) {
            if (c->closed || !c->waiting) continue;
            if (!addressHellos_.contains(c->address) && addressHellos_.size() >= kRememberedAddresses)
                std::erase_if(addressHellos_, [this](auto& entry) {
                    return std::none_of(connections_.begin(), connections_.end(),
                                        [&](auto& o) { return o->address == entry.first; });
                });
            AddressHellos& fromThere =
                addressHellos_
                    .try_emplace(c->address,
                                 AddressHellos{{options_.helloBurstPerAddress, options_.helloIntervalPerAddressMs},
                                               std::numeric_limits<std::int64_t>::min()})
                    .first->second;
            // An address out of its own pace is skipped this round; its hellos stay waiting.
            if (!fromThere.pace.available(nowMs)) continue;
            if (!next || fromThere.lastAdmittedMs < nextAddress->lastAdmittedMs ||
                (fromThere.lastAdmittedMs == nextAddress->lastAdmittedMs && c->helloOrder < next->helloOrder)) {
                next = c.get();
                nextAddress = &fromThere;
            }
        }
        if (!next) return;
        // The table may have changed while it waited.
        if (std::string why = refusal(*next); !why.empty()) {
            cutOff(*next, why);
            continue;
        }
        if (!roomFor(*next)) {
            cutOff(*next, "the table is full");
            continue;
        }
        // Only an admitted hello takes from its address's pace and from the global one.
        nextAddress->pace.take(nowMs);
        nextAddress->lastAdmittedMs = nowMs;
        hellos_.take(nowMs);
        admit(*next, nowMs);
    }
}

// A known ID only has `seenMs` refreshed. At capacity, members, connected IDs and IDs at the table
// are never forgotten. For example, with `idKeptMs` 60000 and the oldest forgettable ID seen 30000
// ms ago, the newcomer's ID is not remembered and stays unbound to any address.
void TableService::keepId(UserId id, const std::string& address, std::int64_t nowMs) {
    if (auto kept = ids_.find(id); kept != ids_.end()) {
        kept->second.seenMs = nowMs;
        return;
    }
    if (ids_.size() >= options_.rememberedIds) {
        // The ID seen least lately is forgotten, unless it was seen within the time an ID
        // is kept at least: then the newcomer's ID is not kept.
        auto oldest = ids_.end();
        for (auto it = ids_.begin(); it != ids_.end(); ++it) {
            if (options_.members.contains(it->first) || userConnected(it->first) || hall_.server().findUser(it->first))
                continue;
            if (oldest == ids_.end() || it->second.seenMs < oldest->second.seenMs) oldest = it;
        }
        if (oldest == ids_.end() || nowMs - oldest->second.seenMs < options_.idKeptMs) return;
        ids_.erase(oldest);
    }
    ids_.emplace(id, KeptId{address, nowMs});
}

// `read` stops while a hello waits, so frames that arrived behind it are still in the reader;
// `takeFrames` handles them once the user has joined.
void TableService::admit(Connection& c, std::int64_t nowMs) {
    Hello admitted = std::move(*c.waiting);
    c.waiting.reset();
    const UserId id = admitted.user.id;
    keepId(id, c.address, nowMs);
    c.user = id;
    c.lastActive = nowMs;
    hall_.joinUser(admitted.user, admitted.takeSeat);
    ++joined_;
    takeFrames(c, nowMs); // what came after the hello
}

// True when the whole budget was read from a connection that is still open and admitted, meaning
// its socket probably holds more. For example, a budget of 20000 is read as 8192, 8192 and 3616
// bytes.
bool TableService::read(Connection& c, std::size_t budget, std::int64_t nowMs) {
    // Nothing more is read from a client whose hello waits.
    while (!c.closed && !c.waiting && budget > 0) {
        std::uint8_t buffer[8192];
        ClientLine::Status status;
        std::size_t n = c.line->read({buffer, std::min(sizeof buffer, budget)}, status);
        if (status == ClientLine::Status::WouldBlock) break;
        if (status != ClientLine::Status::Done) {
            c.closed = true; // the client closed the line or it broke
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

// The first frame from a connection is its hello. Every later frame carries the host's target ID
// in its first 8 bytes, copied raw, followed by the packet. Frames shorter than 8 bytes and
// Ignored packets cost nothing. Over its allowance, a packet is dropped, and a dropped game packet
// makes `serve` resync the user's table state.
void TableService::takeFrames(Connection& c, std::int64_t nowMs) {
    while (!c.closed && !c.waiting) {
        auto body = c.reader.next();
        if (!body) return;
        if (c.user == 0) {
            hello(c, *body, nowMs);
            // Once a hello waits, the loop condition stops here, and the following frames stay in
            // the reader.
            continue; // the frames after a waiting hello stay where they are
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
        c.lastActive = nowMs;
        UserId target = 0;
        std::memcpy(&target, body->data(), 8);
        hall_.send(c.user, target, packet);
    }
}

// Moves the hall's answers for this user into `pending` and writes as much as the socket takes.
// Chatter is dropped once `pending` exceeds min(`chatterPending`, `maxPending` / 2): with 64 KiB
// and 1 MiB the threshold is 64 KiB. The size is checked against `maxPending` after appending, so
// a single burst can trigger the cut.
void TableService::write(Connection& c) {
    for (Bytes& packet : hall_.take(c.user)) {
        if (c.pending.size() > std::min(options_.chatterPending, options_.maxPending / 2) && isChatter(packet)) {
            ++c.chatterDropped;
            ++chatterDropped_;
            continue;
        }
        c.pending.append(frame(packet));
    }
    if (c.pending.size() > options_.maxPending) return cutOff(c, "it does not read what it is sent");
    while (!c.pending.empty() && !c.closed) {
        ClientLine::Status status;
        std::size_t n = c.line->write(c.pending.front(), status);
        if (status == ClientLine::Status::WouldBlock) break;
        if (status != ClientLine::Status::Done) {
            c.closed = true;
            break;
        }
        c.pending.consume(n);
        // When the queue has drained, a system text from ID 0 tells the client how many chats,
        // moods and broadcasts were lost. The loop goes on to write that text too.
        if (c.pending.empty() && c.chatterDropped > 0) {
            // It reads again: it learns what it missed.
            const std::string text =
                "网络繁忙：" + std::to_string(std::exchange(c.chatterDropped, 0)) + " 条聊天、心情和广播未送达";
            c.pending.append(
                frame(tableMessage(0, kSystemText, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})));
        }
    }
}

void TableService::step(std::int64_t nowMs) {
    accept(nowMs);
    // A waiting client that hangs up is gone: its unread bytes never tell.
    for (auto& c : connections_)
        if (c->waiting && !c->closed && c->line->hungUp()) c->closed = true;
    // First pass: a share of every client that sent little lately, so that what a player
    // sent is relayed before any bulk sender's backlog is read.
    const std::size_t share = std::min(options_.firstShare, options_.readBudget);
    bool anyMore = false;
    for (auto& c : connections_) {
        c->readThisStep = 0;
        // A connection that was heavy last step skips the first pass and goes straight to the
        // second pass, after the lighter clients have been served.
        c->readMore = c->heavy || read(*c, share, nowMs);
        anyMore = anyMore || c->readMore;
    }
    admitWaiting(nowMs);
    for (auto& c : connections_)
        if (c->helloOrder == 0 && nowMs - c->since > options_.helloDeadlineMs) cutOff(*c, "no hello in time");
    // Runs once, in the first step whose joins reach the count.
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

// Resyncs owed states before advancing the hall. Each user of a closed connection leaves the hall
// with the kept ID's `seenMs` refreshed, so `idKeptMs` counts from the leaving. The second round
// of writes carries the answers produced by those leaves.
void TableService::serve(std::int64_t nowMs) {
    for (auto& c : connections_)
        if (std::exchange(c->owesState, false) && c->user != 0 && !c->closed) hall_.resync(c->user);
    hall_.advance(nowMs);
    for (auto& c : connections_)
        if (c->user != 0) write(*c);
    for (auto& c : connections_)
        if (c->closed && c->user != 0) {
            if (auto kept = ids_.find(c->user); kept != ids_.end()) kept->second.seenMs = nowMs;
            hall_.leave(c->user);
        }
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(), [](auto& c) { return c->closed; }),
                       connections_.end());
    for (auto& c : connections_)
        if (c->user != 0) write(*c);
}

// Returns at once when a heavy connection has bytes waiting or there is nothing to poll. The poll
// result is ignored; the next `step` finds what is ready. Lines whose handle is negative add no
// entry but still shorten the timeout.
void TableService::wait(std::int64_t nowMs, std::int64_t maxMs) {
    std::int64_t timeout = std::max<std::int64_t>(maxMs, 0);
    std::vector<PollEntry> entries;
    entries.reserve(connections_.size() + 1);
    if (listener_->handle() >= 0)
        entries.push_back(PollEntry{static_cast<NativeSocket>(listener_->handle()), POLLIN, 0});
    // A player of this process that thinks on its own thread answers without a socket:
    // its answer is looked for often.
    if (hall_.busy()) timeout = std::min<std::int64_t>(timeout, kThinkingPollMs);
    for (auto& c : connections_) {
        if (c->heavy) return; // its socket holds more already
        if (c->waiting) timeout = std::min<std::int64_t>(timeout, options_.helloIntervalMs);
        if (c->helloOrder == 0)
            timeout = std::min(timeout, std::max<std::int64_t>(c->since + options_.helloDeadlineMs + 1 - nowMs, 0));
        if (c->line->handle() < 0) continue;
        // A client whose hello waits is listened to only for its hanging up.
        short events = c->waiting ? kWaitingEvents : POLLIN;
        if (!c->pending.empty()) events |= POLLOUT;
        entries.push_back(PollEntry{static_cast<NativeSocket>(c->line->handle()), events, 0});
    }
    if (entries.empty()) return;
    pollSockets(entries.data(), entries.size(), static_cast<int>(timeout));
}

} // namespace penta::hall
