#pragma once
// The table server of one Gobang table, as a pure object: it is fed the packets of the
// users at the table with the current time and answers with packets addressed to users.
// Transports (in-process or TCP) move the bytes; tests drive it directly.

#include "tools/server/ChatLimits.h"
#include "tools/server/HallProtocol.h"
#include "tools/server/TableGame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <string>
#include <vector>

namespace penta::hall {

struct Delivery {
    UserId to = 0;
    Bytes bytes;
};

// What a packet of a user costs the allowances of his line (see TableService).
enum class PacketKind {
    Ignored, // a kind this table never runs: thrown away before it costs anything
    Game,    // the game records, ready, seats and the table state: a player's game
    Other,   // chat, shouts, moods and anything unknown
};
PacketKind packetKind(std::span<const std::uint8_t> packet);

class TableServer {
public:
    using Logger = std::function<void(const std::string&)>;

    explicit TableServer(TableRules rules = {}, Logger logger = {});

    // A user arrives and watches: he gets the user list, in which his own record names a
    // free seat when there is one, and his plug-in asks to sit down on it (packet 13).
    // Without `takeSeat` his requests for a seat are refused. False when the ID or the
    // nickname is at the table already.
    bool join(HallUser user, std::int64_t nowMs, bool takeSeat = true);
    // A packet a user's plug-in sent through its host, with the host's target ID.
    void receive(UserId from, UserId target, std::span<const std::uint8_t> packet, std::int64_t nowMs);
    // The user's connection is gone: a game he plays is lost by flight.
    void disconnect(UserId id, std::int64_t nowMs);
    // Judges the clocks; call it often (every few hundred milliseconds).
    void tick(std::int64_t nowMs);

    // The table state owed to users whose packets were refused comes last.
    std::vector<Delivery> takeDeliveries();
    // Sends `id` the table state (once, however often it is asked before the next
    // takeDeliveries): his screen may show what the table does not have.
    void resync(UserId id) { owesState_.insert(id); }

    const TableGame& game() const { return game_; }
    const HallUser* findUser(UserId id) const;
    bool nickNameTaken(const std::string& nickName) const;
    int droppedPackets() const { return dropped_; }
    bool hasUsers() const { return !users_.empty(); }

private:
    HallUser* user(UserId id);
    HallUser* seatedAt(int seat);
    // The table parameters with the seated players as the match roster.
    Bytes tableParameters();
    void send(UserId to, Bytes bytes);
    void broadcast(const Bytes& bytes);
    void sendRecord(UserId to, const Bytes& record);
    void broadcastRecord(const Bytes& record);
    void sendTableState(UserId to, std::int64_t nowMs); // 0: everybody
    void drop(UserId from, const std::string& why);
    // Drops a packet of the user's game and sends him the table state.
    void refuse(HallUser& u, const std::string& why);
    // Takes one from the user's allowance of a kind and from his address's.
    bool allowed(const HallUser& u, RateAllowance RateAllowances::*kind, std::int64_t nowMs);
    int seatToOffer(std::int64_t nowMs) const;

    void handleTableMessage(HallUser& u, std::uint8_t sub, std::span<const std::uint8_t> payload, std::int64_t nowMs);
    void handleRecord(HallUser& u, std::span<const std::uint8_t> record, std::int64_t nowMs);
    void handleStone(HallUser& u, int seat, std::span<const std::uint8_t> record, std::int64_t nowMs);
    void changeSeat(HallUser& u, int seat, bool seated, std::int64_t nowMs);
    void markReady(HallUser& u, std::int64_t nowMs);
    void startGame(std::int64_t nowMs);
    void endGame(const GameEnd& end, std::int64_t nowMs);
    void fleeIfPlaying(HallUser& u, bool disconnected, std::int64_t nowMs);
    // Frees the seat of a player who keeps a ready opponent waiting too long.
    void freeUnreadySeat(std::int64_t nowMs);
    void removeUser(UserId id, std::int64_t nowMs);

    TableRules rules_;
    Logger log_;
    std::vector<HallUser> users_;
    std::map<UserId, RateAllowances> allowances_;
    std::map<std::string, RateAllowances> addressAllowances_;
    struct Offer {
        int seat = 0;
        std::int64_t atMs = 0;
    };
    std::map<UserId, Offer> offered_; // the free seat named in a newcomer's own record
    std::set<UserId> owesState_;
    std::int64_t lastNowMs_ = 0;
    TableGame game_;
    bool ready_[2] = {false, false};
    // Since when the opponent of each seat's holder has waited for him: from the later of
    // the opponent's ready and his sitting down.
    std::int64_t waitedSince_[2] = {0, 0};
    // Players whose seat was freed, and until when they may not sit down again.
    std::map<UserId, std::int64_t> standsUntil_;
    bool playedBefore_ = false;
    int nextBlackSeat_ = 0;
    int dropped_ = 0;
    UserId gone_ = 0;
    std::uint32_t challengeSeed_ = 0x9E3779B9u;
    std::vector<Delivery> out_;
};

} // namespace penta::hall
