#pragma once
// A table served on the network: hosts connect over TCP (see HallWire.h), the table and
// the players seated in this process run here. Single-threaded: step() accepts, reads, runs
// the table and writes without ever blocking.
//
// No client can hold up or bloat the others: each one is read for a bounded number of
// bytes per step, and in two passes. The first takes a small share from every client
// that has not filled its budget lately (room for any packet a player sends by hand) and
// the table relays what came; only then are the rest of the budgets read, so a bulk
// sender delays another client's stone by at most one share's work per step, and by none
// once it has filled a budget. Frames are cut as they arrive. A client that does not
// read what it is sent (its host may show a modal dialog) first loses its chat, moods and
// shouts, and is told how many once it reads again; it is disconnected only when its
// game's packets pass a bound (it leaves as if its line broke).
//
// A crowd cannot push a seated player out of his game, nor keep a newcomer out. Addresses
// are compared in one form: an IPv4 address mapped into IPv6 is the IPv4 address, a
// scope is dropped, and an IPv6 address counts as its /64 network. Connections are capped
// overall and per address; the first frame (the hello) must come within a deadline; hellos
// are admitted at a bounded pace per address and overall (a newcomer makes every plug-in
// at the table answer). A hello that comes faster waits its turn, and nothing more is read
// from its connection until it is admitted, with all it sent after the hello, or refused;
// a waiting connection that hangs up is closed. Of the waiting hellos, that of the address
// admitted least lately goes first, then the oldest. When the table is full a member gets
// in in place of the watcher that has been idle longest, and nobody else does.
//
// A user ID is admitted once at a time, and from one address only: the address it first
// came from keeps it, unless the ID is a member's whose address is given. When the list of
// kept IDs is full, the ID seen least lately is forgotten, but never one seen within an
// hour: a newcomer is then admitted without keeping his ID. A nickname must show as it
// stands: no control bytes, none of "[", "]" and ":", no blanks at its end.
//
// A connection's packets are charged by kind: its game (records, ready, seats, the table
// state) has an allowance of its own, chat and moods another, and kinds the table never
// runs are thrown away before they cost anything. A game packet over its allowance is
// not lost silently: the sender gets the table state to put its screen right.

#include "tools/server/ChatLimits.h"
#include "tools/server/HallWire.h"
#include "tools/server/LocalTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penta::hall {

// One client's connection as the service uses it; nothing in it blocks.
class ClientLine {
public:
    enum class Status { Done, WouldBlock, Closed };
    virtual ~ClientLine() = default;
    // Reads into `buffer`; the count read when Done.
    virtual std::size_t read(std::span<std::uint8_t> buffer, Status& status) = 0;
    // Writes what the line takes now; the count written when Done.
    virtual std::size_t write(std::span<const std::uint8_t> bytes, Status& status) = 0;
    // Whether the client has hung up, asked without reading what it sent.
    virtual bool hungUp() = 0;
    // The system's socket to wait on; -1 for a line without one.
    virtual std::int64_t handle() const { return -1; }
};

// Where the service's connections come from.
class Listener {
public:
    virtual ~Listener() = default;
    // A connection that knocked, and the address it comes from; null when none waits.
    virtual std::unique_ptr<ClientLine> accept(std::string& address) = 0;
    virtual std::uint16_t port() const { return 0; }
    virtual std::int64_t handle() const { return -1; }
};

// The form in which addresses are compared and counted (see above). A text that is no
// address stays as it is, without a scope.
std::string normalAddress(std::string_view address);
// Why a nickname may not be used at the table; empty when it may.
std::string nickNameFault(std::string_view nickName);

struct ServiceOptions {
    std::string address = "127.0.0.1"; // the interface to listen on
    std::uint16_t port = 0;            // 0: any free port
    std::size_t maxConnections = 64;
    std::size_t maxPerAddress = 4; // connections from one address at once
    std::int64_t helloDeadlineMs = 5000;
    std::size_t readBudget = 4 * 1024; // bytes read from one client in one step
    // Of those, bytes read before the table relays: a stone, a ready or the longest chat
    // line fits, framed.
    std::size_t firstShare = 1024;
    std::size_t maxPending = 256 * 1024; // bytes waiting for one client before it is cut off
    // Bytes waiting for one client beyond which its chat, moods and shouts are dropped (at
    // most half of maxPending).
    std::size_t chatterPending = 32 * 1024;
    int sendBuffer = 64 * 1024; // the system's send buffer of each client's socket
    // Packets other than the game that one client may hand the table: a burst (a full
    // table's newcomers each get a mood), then one per interval; what comes faster is dropped.
    int packetBurst = 200;
    std::int64_t packetIntervalMs = 10;
    // A client's game packets: far more than a player sends by hand.
    int gameBurst = 40;
    std::int64_t gameIntervalMs = 100;
    // Hellos admitted from one address, and from all together.
    int helloBurstPerAddress = 4;
    std::int64_t helloIntervalPerAddressMs = 1000;
    int helloBurst = 16;
    std::int64_t helloIntervalMs = 250;
    // IDs that are admitted from the given address only.
    std::map<UserId, std::string> members;
    // User IDs kept with their addresses, and how long one is kept at least once seen.
    std::size_t rememberedIds = 4096;
    std::int64_t idKeptMs = 60 * 60 * 1000;
};

class TableService {
public:
    explicit TableService(const ServiceOptions& options, TableRules rules = {}, TableServer::Logger logger = {});
    // Listens on 127.0.0.1:port.
    explicit TableService(std::uint16_t port, TableRules rules = {}, TableServer::Logger logger = {});
    // Takes its connections from `listener` instead of a socket of its own.
    TableService(std::unique_ptr<Listener> listener, const ServiceOptions& options, TableRules rules = {},
                 TableServer::Logger logger = {});
    ~TableService();

    std::uint16_t port() const;
    // Seats the players of this process with `seat` once `users` hosts have joined (at
    // once for 0).
    using Seating = std::function<void(LocalTable&)>;
    void seatAfter(int users, Seating seat);
    void step(std::int64_t nowMs);
    // Waits until a client has sent something, a client that was owed output can take
    // it, a newcomer knocks, a hello's deadline passes, or `maxMs` have gone by. Returns
    // at once while a client has more waiting than one step reads.
    void wait(std::int64_t nowMs, std::int64_t maxMs);
    int users() const { return joined_; }
    const LocalTable& hall() const { return hall_; }

    // Open connections, those that have not said hello included.
    std::size_t connections() const { return connections_.size(); }
    // Bytes the service holds for its clients: unread frames and unsent output.
    std::size_t bufferedBytes() const;
    // Connections closed by the service's own rules (limits, refused hellos).
    int cutOff() const { return cutOff_; }
    // Packets dropped because their client sent them too fast.
    int throttled() const { return throttled_; }
    // Hellos that had to wait for their turn.
    int hellosDeferred() const { return hellosDeferred_; }
    // Chat lines, moods and shouts not sent to clients that did not read.
    int chatterDropped() const { return chatterDropped_; }
    // Whether `id` is kept for an address.
    bool keepsId(UserId id) const { return ids_.contains(id); }

private:
    struct Connection;
    struct KeptId {
        std::string address;
        std::int64_t seenMs = 0;
    };
    struct AddressHellos {
        RateAllowance pace;
        std::int64_t lastAdmittedMs;
    };
    void accept(std::int64_t nowMs);
    // Reads at most `budget` bytes; true when it read them all (more may be waiting).
    bool read(Connection& c, std::size_t budget, std::int64_t nowMs);
    // Hands the frames read so far to the table.
    void takeFrames(Connection& c, std::int64_t nowMs);
    void hello(Connection& c, const Bytes& body, std::int64_t nowMs);
    // Admits waiting hellos in turn while the pace allows.
    void admitWaiting(std::int64_t nowMs);
    void admit(Connection& c, std::int64_t nowMs);
    // Why the waiting hello of a connection cannot be admitted; empty when it can.
    std::string refusal(const Connection& c) const;
    bool isMember(const Connection& c) const;
    // Makes room at a full table for the connection; false when there is none to make.
    bool roomFor(Connection& c);
    void keepId(UserId id, const std::string& address, std::int64_t nowMs);
    void write(Connection& c);
    // Runs the table and writes what it addressed to each client; forgets closed ones.
    void serve(std::int64_t nowMs);
    void cutOff(Connection& c, const std::string& why);
    bool userConnected(UserId id) const;
    std::size_t live() const;

    ServiceOptions options_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Connection>> connections_;
    LocalTable hall_;
    TableServer::Logger log_;
    int joined_ = 0;
    int cutOff_ = 0;
    int throttled_ = 0;
    int hellosDeferred_ = 0;
    int chatterDropped_ = 0;
    std::uint64_t hellosSeen_ = 0;
    RateAllowance hellos_;
    std::map<std::string, AddressHellos> addressHellos_;
    std::map<UserId, KeptId> ids_; // the address that keeps each ID
    int seatingWaitsFor_ = -1;
    Seating seating_;
};

} // namespace penta::hall
