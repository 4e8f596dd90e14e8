/*
 * Runs one two-seat table. It tracks the users present, seats, ready flags, rate allowances and
 * one TableGame, and turns each incoming packet into replies queued in out_. join(), receive(),
 * disconnect() and tick() are the entry points, and each records nowMs in lastNowMs_. The caller
 * collects the queue with takeDeliveries(), which first sends a fresh table state to each user in
 * owesState_. Game records pass through handleTableMessage(), handleRecord() and handleStone(),
 * which ask the game whether a move or request is legal and broadcast what it accepted; games end
 * through endGame(), which scores both seats.
 */
#include "tools/server/TableServer.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace penta::hall {

namespace {
// Table state codes telling whether any game has started at this table yet.
constexpr std::uint8_t kStateNoGameYet = 9;
constexpr std::uint8_t kStatePlayed = 1;
// User status values in status packets: idle between games, playing during one.
constexpr std::int32_t kStatusIdle = 0;
constexpr std::int32_t kStatusPlaying = 2;
// Addresses whose allowances are kept after their users have left.
constexpr std::size_t kRememberedAddresses = 256;
// How long a seat named in a newcomer's own record is kept from the next newcomers.
constexpr std::int64_t kOfferHeldMs = 10'000;

// Table messages of kinds this table does not run: expel votes, safe box, permissions,
// advice and the admin lists.
bool ignoredSubCode(std::uint8_t sub) {
    switch (sub) {
    case kExpel:
    case kSafeBox:
    case kAskLeave:
    case kBecomeVip:
    case kVisitSpace:
    case kLookPermission:
    case kAdminText:
    case kAdvice:
    case kAdminList:
    case kMuteList:
    case kExtraList:
    case kSpeakNotice: return true;
    default: return false;
    }
}

// A nickname as a plug-in shows it: the record's bytes up to the first NUL, control
// bytes left out.
std::string nickOnRecord(const std::string& nickName) {
    std::string shown;
    // Truncates to kMaxNickBytes, stops at the first NUL and drops bytes below 0x20 and 0x7F. Two
    // nicknames that differ only in such bytes therefore show alike and count as the same name in
    // nickNameTaken().
    for (char ch : std::string_view(nickName).substr(0, kMaxNickBytes)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == 0) break;
        if (byte >= 0x20 && byte != 0x7F) shown += ch;
    }
    return shown;
}
} // namespace

PacketKind packetKind(std::span<const std::uint8_t> packet) {
    if (packet.empty()) return PacketKind::Other;
    switch (packet[0]) {
    case kTableMessage:
        // A table message holds its type byte, an 8-byte sender ID and then the sub code at index
        // 9; a shorter packet has no sub code.
        if (packet.size() < 10) return PacketKind::Other;
        if (ignoredSubCode(packet[9])) return PacketKind::Ignored;
        switch (packet[9]) {
        case kSendUserData:
        case kPluginReady:
        case kReady:
        case kLeaveSeat: return PacketKind::Game;
        default: return PacketKind::Other;
        }
    case kLeaveTable:
    case kChangeSeat: return PacketKind::Game;
    case kSeatData: // this game has none
    case kAcknowledgeParams:
    case kAdminKickRequest:
    case kChallengeAnswer: return PacketKind::Ignored;
    default: return PacketKind::Other;
    }
}

TableServer::TableServer(TableRules rules, Logger logger) : rules_(rules), log_(std::move(logger)), game_(rules) {}

HallUser* TableServer::user(UserId id) {
    auto it = std::find_if(users_.begin(), users_.end(), [id](const HallUser& u) { return u.id == id; });
    return it == users_.end() ? nullptr : &*it;
}

const HallUser* TableServer::findUser(UserId id) const { return const_cast<TableServer*>(this)->user(id); }

bool TableServer::nickNameTaken(const std::string& nickName) const {
    const std::string wanted = nickOnRecord(nickName);
    return std::any_of(users_.begin(), users_.end(),
                       [&](const HallUser& u) { return nickOnRecord(u.nickName) == wanted; });
}

HallUser* TableServer::seatedAt(int seat) {
    for (HallUser& u : users_)
        if (u.seated && u.seat == seat) return &u;
    return nullptr;
}

void TableServer::send(UserId to, Bytes bytes) { out_.push_back({to, std::move(bytes)}); }

void TableServer::broadcast(const Bytes& bytes) {
    for (const HallUser& u : users_)
        if (u.id != gone_) send(u.id, bytes);
}

void TableServer::sendRecord(UserId to, const Bytes& record) { send(to, tableMessage(0, kUserData, record)); }

void TableServer::broadcastRecord(const Bytes& record) { broadcast(tableMessage(0, kUserData, record)); }

void TableServer::sendTableState(UserId to, std::int64_t nowMs) {
    TableSnapshot s;
    game_.fillSnapshot(s, nowMs);
    s.stateCode = playedBefore_ ? kStatePlayed : kStateNoGameYet;
    s.ready[0] = ready_[0];
    s.ready[1] = ready_[1];
    std::string text = tableStateText(s);
    Bytes packet = tableMessage(0, kServerData, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // Target 0 means every user at the table.
    if (to == 0) broadcast(packet);
    else send(to, std::move(packet));
}

void TableServer::drop(UserId from, const std::string& why) {
    ++dropped_;
    if (log_) log_("dropped a packet of user " + std::to_string(from) + ": " + why);
}

void TableServer::refuse(HallUser& u, const std::string& why) {
    drop(u.id, why);
    resync(u.id);
}

std::vector<Delivery> TableServer::takeDeliveries() {
    // Owed states go out first, stamped with lastNowMs_ from the latest entry call; a user who
    // left since then gets nothing. Both queues are left empty.
    for (UserId id : std::exchange(owesState_, {}))
        if (user(id) && id != gone_) sendTableState(id, lastNowMs_);
    return std::exchange(out_, {});
}

bool TableServer::allowed(const HallUser& u, RateAllowance RateAllowances::*kind, std::int64_t nowMs) {
    RateAllowance& own = allowances_[u.id].*kind;
    // Without an address only the user's own allowance counts. With one, both are checked before
    // either is taken, so a refusal by one allowance costs nothing from the other, and users
    // sharing an address draw on one shared allowance.
    if (u.address.empty()) return own.take(nowMs);
    RateAllowance& shared = addressAllowances_[u.address].*kind;
    if (!own.available(nowMs) || !shared.available(nowMs)) return false;
    own.take(nowMs);
    shared.take(nowMs);
    return true;
}

int TableServer::seatToOffer(std::int64_t nowMs) const {
    // Returns the lower seat that nobody sits on and that no newcomer was offered within
    // kOfferHeldMs, or -1. Example: A is offered seat 0 at 0 ms and B seat 1 at 5000 ms; C at
    // 12000 ms gets seat 0 again if A has not sat down.
    for (int seat = 0; seat < 2; ++seat) {
        bool taken =
            std::any_of(users_.begin(), users_.end(), [seat](const HallUser& u) { return u.seated && u.seat == seat; });
        // A plug-in asks for its seat at once: an offer not taken for a while is no more.
        bool offered = std::any_of(offered_.begin(), offered_.end(), [&](auto& o) {
            return o.second.seat == seat && nowMs - o.second.atMs < kOfferHeldMs;
        });
        if (!taken && !offered) return seat;
    }
    return -1;
}

bool TableServer::join(HallUser joiner, std::int64_t nowMs, bool takeSeat) {
    lastNowMs_ = nowMs;
    // ID 0 is refused because 0 stands for the server as a sender and for every user as a target.
    if (user(joiner.id) || joiner.id == 0) {
        if (log_) log_("refused a second arrival of user " + std::to_string(joiner.id));
        return false;
    }
    if (nickNameTaken(joiner.nickName)) {
        if (log_) log_("refused user " + std::to_string(joiner.id) + ": the nickname is at the table already");
        return false;
    }
    joiner.seated = false;
    joiner.seat = 0;
    joiner.watchOnly = !takeSeat;
    // An offer only sets the seat number; the user is not seated until changeSeat() seats him, and
    // offered_ keeps the seat from later newcomers meanwhile.
    if (int seat = seatToOffer(nowMs); takeSeat && seat >= 0) {
        joiner.seat = static_cast<std::uint8_t>(seat);
        offered_[joiner.id] = {seat, nowMs};
    }
    // Once 256 addresses are remembered, entries of addresses no present user has are dropped. The
    // joiner is not in users_ yet, so his own address's entry goes too unless someone present
    // shares it.
    if (!joiner.address.empty() && addressAllowances_.size() >= kRememberedAddresses)
        std::erase_if(addressAllowances_, [this](auto& entry) {
            return std::none_of(users_.begin(), users_.end(),
                                [&](const HallUser& u) { return u.address == entry.first; });
        });
    // Present users learn of the joiner before he is added, so the list he receives next already
    // includes himself.
    for (const HallUser& u : users_) send(u.id, userEnterPacket(joiner));
    users_.push_back(joiner);
    send(joiner.id, userListPacket(users_));
    if (joiner.right) broadcast(userRightPacket(joiner.id, joiner.right));
    std::array<std::uint8_t, 16> challenge;
    for (auto& b : challenge) {
        // One linear congruential step per byte, keeping the state's bits from 24 up.
        challengeSeed_ = challengeSeed_ * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(challengeSeed_ >> 24);
    }
    send(joiner.id, challengePacket(challenge));
    return true;
}

void TableServer::receive(UserId from, UserId target, std::span<const std::uint8_t> packet, std::int64_t nowMs) {
    lastNowMs_ = nowMs;
    HallUser* u = user(from);
    if (!u) return drop(from, "not at the table");
    if (packet.empty()) return drop(from, "empty packet");
    ByteReader r(packet);
    std::uint8_t type = r.u8();
    switch (type) {
    case kTableMessage: {
        r.i64(); // the sender's own ID as the plug-in wrote it; the connection tells who sent it
        std::uint8_t sub = r.u8();
        if (!r.ok()) return drop(from, "short table message");
        return handleTableMessage(*u, sub, r.rest(), nowMs);
    }
    case kAcknowledgeParams: return;
    // Leaving during a game counts as an escape and ends the game before the user is removed.
    case kLeaveTable: fleeIfPlaying(*u, false, nowMs); return removeUser(from, nowMs);
    case kChangeSeat: {
        std::uint8_t seat = r.u8();
        bool seated = r.u8() != 0;
        if (!r.ok() || seat > 1) return drop(from, "bad seat change");
        return changeSeat(*u, seat, seated, nowMs);
    }
    case kChallengeAnswer:
        // The length is the type byte plus 16 bytes, the size of the challenge join() sends.
        if (packet.size() != 17) return drop(from, "bad challenge answer");
        return;
    case kSeatData:         // this game has none
    case kAdminKickRequest: // nobody holds admin rights at this table
        if (log_) log_("ignored packet type " + std::to_string(type) + " of user " + std::to_string(from));
        return;
    default: return drop(from, "unknown packet type " + std::to_string(type));
    }
}

void TableServer::handleTableMessage(HallUser& u, std::uint8_t sub, std::span<const std::uint8_t> payload,
                                     std::int64_t nowMs) {
    switch (sub) {
    case kSendUserData:
        if (payload.empty()) return drop(u.id, "empty game record");
        return handleRecord(u, payload, nowMs);
    case kPluginReady: sendRecord(u.id, tableParameters()); return sendTableState(u.id, nowMs);
    case kReady: return markReady(u, nowMs);
    case kChat:
        if (payload.empty()) return drop(u.id, "empty text");
        if (payload.size() > kMaxChatBytes) return drop(u.id, "text too long");
        // Each kind of text draws on its own allowance, chosen by the member pointer.
        if (!allowed(u, &RateAllowances::chat, nowMs)) return drop(u.id, "texts too often");
        return broadcast(tableMessage(u.id, sub, payload));
    case kShout: {
        // A broadcast names its sender in its head: the plug-in writes "[nick]:" itself,
        // and a text without its sender's own head gets one in front.
        const std::string nick = nickOnRecord(u.nickName);
        const std::string head = "[" + nick + "]:";
        auto text = payload;
        // Example for nick "ab": the head "[ab]:" is 5 bytes, and both "[ab]:hi" and "hi" leave
        // the text "hi", sent as "[ab]:hi". The length limit applies to the text without its head.
        if (text.size() >= head.size() && std::equal(head.begin(), head.end(), text.begin()))
            text = text.subspan(head.size());
        if (text.empty()) return drop(u.id, "empty text");
        if (text.size() > kMaxShoutTextBytes) return drop(u.id, "text too long");
        if (!allowed(u, &RateAllowances::shout, nowMs)) return drop(u.id, "texts too often");
        Bytes shout(head.begin(), head.end());
        shout.insert(shout.end(), text.begin(), text.end());
        return broadcast(tableMessage(u.id, kShout, shout));
    }
    case kMood: {
        if (!allowed(u, &RateAllowances::mood, nowMs)) return drop(u.id, "moods too often");
        ByteReader r(payload);
        UserId addressee = r.i64();
        r.i64(); // the sender as the plug-in wrote it
        std::int64_t kind = r.i64();
        r.shortString(20);
        if (!r.ok()) return drop(u.id, "short mood");
        // Every plug-in takes the kind as one byte and fails the packet with any other.
        if (kind < 0 || kind > 255) return drop(u.id, "mood kind out of range");
        Bytes packet = tableMessage(u.id, kMood, payload.first(45));
        // A mood to a present user goes only to him; addressee 0, or one who is not here, makes it
        // a broadcast.
        if (addressee != 0 && user(addressee)) send(addressee, std::move(packet));
        else broadcast(packet);
        return;
    }
    case kLeaveSeat:
        if (u.seated) changeSeat(u, u.seat, false, nowMs);
        return;
    default:
        if (ignoredSubCode(sub)) {
            if (log_) log_("ignored table message " + std::to_string(sub) + " of user " + std::to_string(u.id));
            return;
        }
        return drop(u.id, "unknown table message " + std::to_string(sub));
    }
}

void TableServer::handleRecord(HallUser& u, std::span<const std::uint8_t> record, std::int64_t nowMs) {
    // Only seated users send game records; refuse() logs the drop and calls resync() for the
    // sender.
    if (!u.seated) return refuse(u, "game record from a watcher");
    ByteReader r(record);
    // A stone record has its seat right after the type byte, while every other record has three
    // bytes between them. The seat must be the sender's own.
    std::uint8_t type = r.u8();
    if (type == kStonePlaced) {
        int seat = r.i32();
        if (!r.ok() || seat != u.seat) return refuse(u, "bad stone record");
        return handleStone(u, seat, record, nowMs);
    }
    r.skip(3);
    int seat = r.i32();
    if (!r.ok() || seat != u.seat) return refuse(u, "bad game record");
    if (!game_.running()) return refuse(u, "game record while no game runs");
    int other = 1 - seat;
    switch (type) {
    case kResign:
        return endGame({seat, game_.colorOf(seat) == kBlack ? ResultType::BlackResigned : ResultType::WhiteResigned},
                       nowMs);
    case kDrawRequest:
        // A draw request while the other seat's request waits is the agreement and ends the game
        // as a draw.
        if (game_.drawAsked(other)) return endGame({seat, ResultType::Draw}, nowMs);
        if (!game_.mayAskDraw(seat)) return refuse(u, "a second draw request in one turn");
        game_.askDraw(seat);
        return broadcastRecord(seatRecord(kDrawAsked, seat));
    case kUndoRequest:
        if (game_.undoAsked(other)) {
            // Likewise, an undo request that answers the other seat's waiting one takes back moves
            // until it is that seat's turn, then broadcasts that seat's undo record with its flag
            // true.
            game_.takeBack(other, nowMs);
            return broadcastRecord(undoRecord(other, true));
        }
        if (!game_.hasStones(seat)) return refuse(u, "undo without an own stone");
        if (!game_.mayAskUndo(seat)) return refuse(u, "a second undo request in one turn");
        game_.askUndo(seat);
        return broadcastRecord(undoRecord(seat, false));
    case kSwapRequest:
        if (!game_.maySwap(seat)) return refuse(u, "swap not allowed now"); // the client swapped on its own
        game_.swap(nowMs);
        return broadcastRecord(seatRecord(kSwapped, seat));
    default: return refuse(u, "unknown game record " + std::to_string(type));
    }
}

void TableServer::handleStone(HallUser& u, int seat, std::span<const std::uint8_t> record, std::int64_t nowMs) {
    ByteReader r(record);
    // x and y are read from byte 9 on; handleRecord() has already checked the seat.
    r.skip(9);
    int x = r.i32();
    int y = r.i32();
    if (!r.ok()) return refuse(u, "short stone record");
    const Placement placed = game_.place(seat, x, y, nowMs);
    if (placed.outcome == Placed::Refused) return refuse(u, "illegal stone"); // the client already shows the stone
    // The stone is broadcast even when it ended the game, with its move number counted after
    // placing.
    broadcastRecord(stoneRecord(seat, game_.moveCount(), x, y, game_.colorOf(seat)));
    if (placed.outcome == Placed::Ended) endGame(placed.end, nowMs);
}

void TableServer::changeSeat(HallUser& u, int seat, bool seated, std::int64_t nowMs) {
    if (seated) {
        // Sitting down is refused to watchers, onto a taken seat, during the bar set by
        // freeUnreadySeat(), and past the seat allowance; sitting where one already sits does
        // nothing.
        if (u.watchOnly) return drop(u.id, "a watcher asked for a seat");
        HallUser* holder = seatedAt(seat);
        if (holder == &u) return;
        if (holder) return drop(u.id, "seat taken");
        if (auto until = standsUntil_.find(u.id); until != standsUntil_.end()) {
            if (nowMs < until->second) return drop(u.id, "a seat again soon after leaving it unready");
            standsUntil_.erase(until);
        }
        // Every seat change plays a sound and loads a face on every screen.
        if (!allowed(u, &RateAllowances::seat, nowMs)) return drop(u.id, "seat changes too often");
        offered_.erase(u.id);
        // Moving from one seat to the other during a game counts as fleeing, while a user who was
        // not seated is unaffected. The old seat's ready flag is then cleared.
        fleeIfPlaying(u, false, nowMs);
        if (u.seated) ready_[u.seat] = false;
    } else {
        if (!u.seated || u.seat != seat) return;
        fleeIfPlaying(u, false, nowMs);
    }
    // The target seat starts unready either way, and a newly seated user starts the wait clock
    // that freeUnreadySeat() measures.
    ready_[seat] = false;
    if (seated) waitedSince_[seat] = nowMs;
    u.seat = static_cast<std::uint8_t>(seat);
    u.seated = seated;
    broadcast(userSeatPacket(u.id, u.seat, seated));
}

void TableServer::markReady(HallUser& u, std::int64_t nowMs) {
    if (!u.seated || game_.running()) return refuse(u, "ready while not seated or playing");
    if (ready_[u.seat]) return refuse(u, "ready again");
    ready_[u.seat] = true;
    // The other seat's wait clock starts now: freeUnreadySeat() frees that seat if it stays
    // unready for readyWaitMs while this one is ready.
    waitedSince_[1 - u.seat] = nowMs;
    broadcast(tableMessage(0, kUserReady, userReadyPayload(u.id)));
    // Both ready flags are not enough on their own; both seats must still be held.
    if (ready_[0] && ready_[1] && seatedAt(0) && seatedAt(1)) startGame(nowMs);
}

Bytes TableServer::tableParameters() {
    std::vector<RosterPlayer> roster;
    for (int seat = 0; seat < 2; ++seat)
        if (const HallUser* p = seatedAt(seat)) roster.push_back({p->id, p->nickName, p->wins + p->losses + p->draws});
    return tableParamsRecord("积分", roster);
}

void TableServer::startGame(std::int64_t nowMs) {
    playedBefore_ = true;
    game_.start(nextBlackSeat_, nowMs);
    // Black alternates between the seats from one game to the next.
    nextBlackSeat_ = 1 - nextBlackSeat_;
    broadcastRecord(tableParameters()); // this game's players, whom the result lines name
    broadcast(tableMessage(0, kGameStart));
    for (int seat = 0; seat < 2; ++seat) {
        // Both seats are held here, as markReady() checks before calling.
        HallUser* p = seatedAt(seat);
        p->status = kStatusPlaying;
        broadcast(userStatusPacket(p->id, p->status));
    }
    sendTableState(0, nowMs);
}

void TableServer::endGame(const GameEnd& end, std::int64_t nowMs) {
    game_.finish(end);
    broadcastRecord(
        resultRecord(end.seat, end.type, static_cast<std::uint8_t>(end.win), static_cast<std::uint8_t>(end.forbidden)));
    // A draw has no winner. For a line, end.seat is the winner; for every other type it is the
    // loser, so the other seat wins. Example with scorePerGame 10: seat 0 flees, the winner is
    // seat 1, seat 1 gains 10 and a win, and seat 0 loses 10 and gains a loss.
    int winner = end.type == ResultType::Draw ? -1 : end.type == ResultType::Line ? end.seat : 1 - end.seat;
    std::vector<ScoreEntry> entries;
    for (int seat = 0; seat < 2; ++seat) {
        HallUser* p = seatedAt(seat);
        // An empty seat gets no score entry.
        if (!p) continue;
        std::int64_t change = winner < 0 ? 0 : seat == winner ? rules_.scorePerGame : -rules_.scorePerGame;
        p->score += change;
        (change > 0 ? p->wins : change < 0 ? p->losses : p->draws) += 1;
        p->status = kStatusIdle;
        entries.push_back({p->id, change, p->score, 0, p->money});
    }
    broadcast(scoresPacket(1, entries));
    // The next game needs both players to mark ready again.
    ready_[0] = ready_[1] = false;
    broadcast(tableMessage(0, kGameOver));
    for (const ScoreEntry& e : entries) broadcast(userStatusPacket(e.id, kStatusIdle));
    sendTableState(0, nowMs);
}

void TableServer::fleeIfPlaying(HallUser& u, bool disconnected, std::int64_t nowMs) {
    if (!game_.running() || !u.seated) return;
    (disconnected ? u.drops : u.escapes) += 1;
    endGame({u.seat, ResultType::Fled}, nowMs);
}

void TableServer::removeUser(UserId id, std::int64_t nowMs) {
    auto it = std::find_if(users_.begin(), users_.end(), [id](const HallUser& u) { return u.id == id; });
    if (it == users_.end()) return;
    // A seated leaver's ready flag is cleared so the next occupant does not inherit it.
    if (it->seated) ready_[it->seat] = false;
    users_.erase(it);
    allowances_.erase(id);
    standsUntil_.erase(id);
    offered_.erase(id);
    broadcast(userLeavePacket(id));
}

void TableServer::disconnect(UserId id, std::int64_t nowMs) {
    lastNowMs_ = nowMs;
    HallUser* u = user(id);
    if (!u) return;
    gone_ = id; // nothing more can reach him
    fleeIfPlaying(*u, true, nowMs);
    removeUser(id, nowMs);
    // Cleared afterwards so later broadcasts reach everyone again.
    gone_ = 0;
}

void TableServer::tick(std::int64_t nowMs) {
    lastNowMs_ = nowMs;
    if (auto seat = game_.timedOut(nowMs))
        endGame({*seat, game_.colorOf(*seat) == kBlack ? ResultType::BlackTimeout : ResultType::WhiteTimeout}, nowMs);
    freeUnreadySeat(nowMs);
}

void TableServer::freeUnreadySeat(std::int64_t nowMs) {
    // Only somebody who could sit down waits for a seat: with nobody else at the table
    // (one person against the computer) the seat stays his however long he takes.
    const bool someoneWaits =
        std::any_of(users_.begin(), users_.end(), [](const HallUser& u) { return !u.seated && !u.watchOnly; });
    if (game_.running() || !someoneWaits) return;
    for (int seat = 0; seat < 2; ++seat) {
        const int other = 1 - seat;
        HallUser* holder = seatedAt(seat);
        // A seat is freed only when it is held and unready, faces a seated ready opponent, and has
        // been waited on for readyWaitMs. Example with 60000: the opponent readies at 0 ms, so at
        // 60000 ms the holder stands up and may not sit again before 120000 ms.
        if (!holder || ready_[seat] || !ready_[other] || !seatedAt(other)) continue;
        if (nowMs - waitedSince_[seat] < rules_.readyWaitMs) continue;
        // He watches on; his seat is free for somebody who plays.
        const std::string text = nickOnRecord(holder->nickName) + " 在对手准备后 " +
                                 std::to_string(rules_.readyWaitMs / 1000) + " 秒内未开始，已起身旁观";
        changeSeat(*holder, seat, false, nowMs);
        // The bar lives in standsUntil_, which changeSeat() checks and removeUser() erases.
        standsUntil_[holder->id] = nowMs + rules_.readyWaitMs;
        broadcast(tableMessage(0, kSystemText, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    }
}

} // namespace penta::hall
