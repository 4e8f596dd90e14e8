/*
 * Drives a TableServer in process, with no network: the fixture hands it packets through receive
 * at a millisecond counter the test moves itself, drains every delivery into a per-recipient
 * inbox, and decodes those packets by their first byte and, for table messages, by the sub-code at
 * byte 9. join copies what a plug-in does by asking for the seat its own user-list entry names.
 * seatBoth and startGame build the usual two-player table, and play stamps each stone's move
 * number and colour from the game state, then moves the clock on 2 s. The tests cover seating,
 * ready handling, relays and allowances, results and scores, undo, swap, the fifth-move choice,
 * clocks, flight and dropped packets.
 */
#include "tools/server/TableServer.h"

#include "common/ByteReader.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace penta;
using namespace penta::hall;
using penta::fkDoubleThree;

namespace {

constexpr UserId kAlice = 101; // takes seat 0 and plays black in the first game
constexpr UserId kBob = 202;   // seat 1, white
constexpr UserId kCarol = 303; // a watcher

// One user-data record as a recipient got it, with bytes starting at the record's type byte;
// seatAt4 reads the 32-bit value at offset 4, which the result, draw and undo tests compare with a
// seat.
struct Record {
    std::uint8_t type = 0;
    Bytes bytes;
    int seatAt4() const { return ByteReader(bytes.data() + 4, 4).i32(); }
};

// std::getline yields no trailing empty field, so "a,b," splits into two fields and empty text
// into none; the field counts of 32 and 33 checked below rest on this.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream ss(text);
    for (std::string f; std::getline(ss, f, ',');) fields.push_back(f);
    return fields;
}

class Table : public ::testing::Test {
protected:
    // Tests that change rules also rebuild the server from them before anyone joins, as
    // SwapAfterTheThirdMove and GameTimeRunsOutAcrossMoves do.
    TableRules rules{};
    TableServer server{rules};
    // Every time given to the server comes from this counter in milliseconds; play adds 2000 after
    // each stone, so the next mover's stone arrives 2 s later.
    std::int64_t now = 1'000'000;
    // Every packet delivered, by recipient and in delivery order; only clear() empties it, so
    // assertions after clear() see only later traffic.
    std::map<UserId, std::vector<Bytes>> inbox;

    // Deliveries stay queued in the server until taken, so every call that may produce packets is
    // followed by pump, or the inbox misses them.
    void pump() {
        for (Delivery& d : server.takeDeliveries()) inbox[d.to].push_back(std::move(d.bytes));
    }
    // A user joins and, as his plug-in does, asks for the seat his own record names.
    void join(UserId id, const std::string& nick) {
        HallUser u;
        u.id = id;
        u.nickName = nick;
        // ASSERT in a void helper only returns from join; the calling test goes on, and later
        // checks on the user then fail.
        ASSERT_TRUE(server.join(u, now));
        pump();
        // Uses the latest user list the newcomer received. After the type byte come an i32 count
        // and, per entry, a seat byte, a seated byte, an i64 id and 188 more bytes, 198 in all,
        // which matches the 5 + 3 * 198 size checked in the first test.
        auto lists = packets(id, kUserList);
        ASSERT_FALSE(lists.empty());
        ByteReader r(lists.back());
        r.u8();
        // r.ok() ends the loop if the packet runs short, so a truncated list sends no seat request
        // instead of reading past the end.
        for (int i = r.i32(); i > 0 && r.ok(); --i) {
            std::uint8_t seat = r.u8();
            bool seated = r.u8() != 0;
            UserId who = r.i64();
            r.skip(188);
            if (who == id && !seated) send(id, client::changeSeat(seat, true));
        }
    }
    void send(UserId id, const Bytes& packet) {
        // The second argument is always 0 here; the packet is taken as coming from id at the
        // current clock.
        server.receive(id, 0, packet, now);
        pump();
    }
    void clear() { inbox.clear(); }

    // Table messages of one sub-code that a user received.
    std::vector<Bytes> messages(UserId id, std::uint8_t sub) {
        std::vector<Bytes> out;
        // A table message is at least 10 bytes: type at byte 0, the sender's i64 id at bytes 1 to
        // 8 (as UsersOfOneAddressShareTheirAllowances reads it), the sub-code at byte 9 and the
        // payload from byte 10, which is what is returned.
        for (const Bytes& p : inbox[id])
            if (p.size() >= 10 && p[0] == kTableMessage && p[9] == sub) out.emplace_back(p.begin() + 10, p.end());
        return out;
    }
    std::vector<Record> records(UserId id, std::uint8_t type) {
        std::vector<Record> out;
        for (Bytes& r : messages(id, kUserData))
            if (!r.empty() && r[0] == type) out.push_back({type, r});
        return out;
    }
    std::vector<Bytes> packets(UserId id, std::uint8_t type) {
        std::vector<Bytes> out;
        for (const Bytes& p : inbox[id])
            if (!p.empty() && p[0] == type) out.push_back(p);
        return out;
    }
    std::vector<std::string> lastTableState(UserId id) {
        auto states = messages(id, kServerData);
        // Empty when no table state was received, so indexing the result in a test needs an
        // earlier size check.
        if (states.empty()) return {};
        return splitFields(std::string(states.back().begin(), states.back().end()));
    }

    void seatBoth() {
        // Alice joins first and is offered seat 0, Bob seat 1; playMoves and the seats passed to
        // play rely on this.
        join(kAlice, "alice");
        join(kBob, "bob");
        send(kAlice, client::pluginReady(kAlice));
        send(kBob, client::pluginReady(kBob));
    }
    void startGame() {
        seatBoth();
        send(kAlice, client::ready(kAlice));
        send(kBob, client::ready(kBob));
        // Both readies must start the game; clear() then leaves only packets from the first move
        // onward for the test to read.
        ASSERT_TRUE(server.game().running());
        clear();
    }
    void play(UserId id, int seat, int x, int y) {
        send(id,
             client::stone(id, seat, server.game().moveCount() + 1, x, y, seat == server.game().blackSeat() ? 0 : 1));
        now += 2000;
    }
    // Alternating moves, black from alice (seat 0) and white from bob (seat 1).
    void playMoves(const std::vector<std::pair<int, int>>& moves) {
        for (auto [x, y] : moves) {
            // The seat to move picks the sender, seat 0 mapping to Alice and seat 1 to Bob, so the
            // list gives cells only and keeps working when black changes seats or a side moves
            // twice.
            int seat = server.game().seatToMove();
            play(seat == 0 ? kAlice : kBob, seat, x, y);
        }
    }
    void expectResult(UserId id, int seat, ResultType type, std::uint8_t winKind, std::uint8_t forbidden) {
        auto results = records(id, kResult);
        // Exactly one result record, 11 bytes: seat at offset 4, result type at 8, a win-kind byte
        // at 9 and a forbidden-kind byte at 10; FiveWinsWithScoresAndGameOver expects Line with 2
        // and 0.
        ASSERT_EQ(results.size(), 1u);
        const Bytes& r = results[0].bytes;
        ASSERT_EQ(r.size(), 11u);
        EXPECT_EQ(results[0].seatAt4(), seat);
        EXPECT_EQ(r[8], static_cast<std::uint8_t>(type));
        EXPECT_EQ(r[9], winKind);
        EXPECT_EQ(r[10], forbidden);
    }
    // The score changes of packet 16, by user.
    std::map<UserId, std::int64_t> scoreChanges(UserId id) {
        auto scores = packets(id, kGameScores);
        std::map<UserId, std::int64_t> out;
        // Anything but a single scores packet gives an empty map. After the type byte come a byte
        // that must be 1, an i32 count and, per user, an i64 id, an i64 change and 24 skipped
        // bytes. A user absent from the packet reads as 0 through operator[].
        if (scores.size() != 1) return out;
        ByteReader r(scores[0]);
        r.u8();
        EXPECT_EQ(r.u8(), 1);
        int count = r.i32();
        for (int i = 0; i < count; ++i) {
            UserId who = r.i64();
            out[who] = r.i64();
            r.skip(24);
        }
        EXPECT_TRUE(r.ok());
        return out;
    }
    // The game ends with record 7 before the scores and the game-over notice.
    void expectGameOverOrder(UserId id) {
        const auto& in = inbox[id];
        // index gives in.size() when nothing matches, so the three comparisons together require
        // all three packets to be present, in the order result, scores, game-over.
        auto index = [&](auto pred) { return std::find_if(in.begin(), in.end(), pred) - in.begin(); };
        auto result = index([](const Bytes& p) { return p.size() > 10 && p[9] == kUserData && p[10] == kResult; });
        auto scores = index([](const Bytes& p) { return p[0] == kGameScores; });
        // The game-over notice is a bare 10-byte table message with no payload.
        auto over = index([](const Bytes& p) { return p.size() == 10 && p[0] == kTableMessage && p[9] == kGameOver; });
        EXPECT_LT(result, scores);
        EXPECT_LT(scores, over);
        EXPECT_LT(over, static_cast<long>(in.size()));
    }
};

TEST_F(Table, JoinSeatsUsersAndAnswersThePlugInReadyPacket) {
    join(kAlice, "alice");
    join(kBob, "bob");
    join(kCarol, "carol");
    // Each newcomer gets the list with himself; the others get his arrival.
    auto list = packets(kCarol, kUserList);
    ASSERT_EQ(list.size(), 1u);
    // One type byte, the i32 count and three 198-byte entries; the nickname sits 20 bytes after
    // the id, as the skip and chars(20) below read it.
    ASSERT_EQ(list[0].size(), 5u + 3 * 198);
    ByteReader r(list[0]);
    r.u8();
    EXPECT_EQ(r.i32(), 3);
    EXPECT_EQ(r.u8(), 0); // alice: seat 0, seated
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.i64(), kAlice);
    r.skip(20);
    EXPECT_EQ(r.chars(20), "alice");
    // Alice was at the table when Bob and Carol arrived, so she got one arrival each.
    EXPECT_EQ(packets(kAlice, kUserEnter).size(), 2u);
    EXPECT_EQ(packets(kCarol, kChallenge).size(), 1u);
    EXPECT_FALSE(server.findUser(kCarol)->seated);

    send(kCarol, client::pluginReady(kCarol));
    auto params = records(kCarol, kTableParams);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].bytes.size(), 152u + 2 * 63);                   // the two seated players as the roster
    EXPECT_EQ(ByteReader(params[0].bytes.data() + 19 + 4, 4).i32(), 1); // scores are counted
    auto state = lastTableState(kCarol);
    ASSERT_EQ(state.size(), 32u); // fields 0..31; the empty move list adds no field
    EXPECT_EQ(state[0], "0");
    EXPECT_EQ(state[2], "9");
    EXPECT_EQ(state[6], "3C");
    EXPECT_EQ(state[7], "1");
    EXPECT_EQ(state[9], "0"); // no fifth-move choice unless the table is set up for it
    EXPECT_EQ(state[20], "FFFFFFFF");
}

TEST_F(Table, SeatChangesAreAnsweredWithPacket14) {
    seatBoth();
    join(kCarol, "carol");
    clear();
    // Seat 1 is Bob's, so the request is refused and Alice is told of no seat change at all.
    send(kCarol, client::changeSeat(1, true)); // taken: refused
    EXPECT_TRUE(packets(kAlice, kUserSeat).empty());
    send(kBob, client::changeSeat(1, false));
    send(kCarol, client::changeSeat(1, true));
    auto seats = packets(kAlice, kUserSeat);
    ASSERT_EQ(seats.size(), 2u);
    // The second change is Carol's sitting; the first is Bob's standing up. The packet is the
    // type, Carol's i64 id and three bytes of 1.
    EXPECT_EQ(seats[1], (ByteWriter().u8(kUserSeat).i64(kCarol).u8(1).u8(1).u8(1).take()));
    EXPECT_TRUE(server.findUser(kCarol)->seated);
}

TEST_F(Table, AWatcherIsKeptOffTheSeats) {
    HallUser watcher;
    watcher.id = kCarol;
    // Joined with the third argument false: the user stays unseated even after asking for a seat,
    // and does not hold seat 0 from Alice, who joins later.
    server.join(watcher, now, false);
    pump();
    EXPECT_FALSE(server.findUser(kCarol)->seated);
    send(kCarol, client::changeSeat(0, true));
    EXPECT_FALSE(server.findUser(kCarol)->seated);
    join(kAlice, "alice");
    EXPECT_TRUE(server.findUser(kAlice)->seated);
    EXPECT_EQ(server.findUser(kAlice)->seat, 0);
}

TEST_F(Table, NewcomersWatchUntilTheyAskForTheSeatTheirRecordNames) {
    HallUser a, b, again;
    a.id = kAlice;
    a.nickName = "alice";
    b.id = kBob;
    b.nickName = "bob";
    again.id = kCarol;
    again.nickName = "alice";
    ASSERT_TRUE(server.join(a, now));
    ASSERT_TRUE(server.join(b, now));
    // The refusal is judged on the nickname alone, since Carol's id is new.
    EXPECT_FALSE(server.join(again, now)); // the nickname is at the table
    pump();
    EXPECT_FALSE(server.findUser(kAlice)->seated);
    // Two newcomers are offered different seats before either sits down.
    EXPECT_EQ(server.findUser(kAlice)->seat, 0);
    EXPECT_EQ(server.findUser(kBob)->seat, 1);
    send(kBob, client::changeSeat(1, true));
    EXPECT_TRUE(server.findUser(kBob)->seated);
}

// A newcomer who never takes the seat he was offered keeps it from the next ones only
// for a while.
TEST_F(Table, ASeatOfferNotTakenLapses) {
    join(kAlice, "alice");
    HallUser idle;
    idle.id = kBob;
    idle.nickName = "idle";
    ASSERT_TRUE(server.join(idle, now)); // offered seat 1, and never asks for it
    HallUser carol;
    carol.id = kCarol;
    carol.nickName = "carol";
    // The offer to Bob made at now still holds at now + 9,999 but has lapsed at now + 10,000, so
    // an offer lasts between those two marks.
    ASSERT_TRUE(server.join(carol, now + 9'999));
    EXPECT_EQ(server.findUser(kCarol)->seat, 0); // no seat to offer: the record names none
    // Carol leaves and rejoins so that her record is worked out again after the lapse.
    server.disconnect(kCarol, now + 9'999);
    ASSERT_TRUE(server.join(carol, now + 10'000));
    EXPECT_EQ(server.findUser(kCarol)->seat, 1);
    send(kCarol, client::changeSeat(1, true));
    EXPECT_TRUE(server.findUser(kCarol)->seated);
}

TEST_F(Table, ReadyAndSeatChangesDoNotRepeatWithoutEnd) {
    seatBoth();
    clear();
    for (int i = 0; i < 10; ++i) send(kAlice, client::ready(kAlice));
    // Ten readies in a row reach Bob as one ready notice, while Alice gets the table state back.
    EXPECT_EQ(messages(kBob, kUserReady).size(), 1u);
    EXPECT_FALSE(messages(kAlice, kServerData).empty()); // the repeats were answered with the state
    // Standing up and sitting down at once: four sittings down (Bob's first one among
    // them), then one per 2 s; standing up is never held back.
    clear();
    for (int i = 0; i < 20; ++i) {
        send(kBob, client::changeSeat(1, false));
        send(kBob, client::changeSeat(1, true));
    }
    // Bob starts seated, so each sitting let through follows a standing up: four stands and three
    // sits make 7, the fourth sitting allowance being his sitting in seatBoth. Once the sits are
    // refused he stays standing, and the further stands add nothing to the count.
    EXPECT_EQ(packets(kAlice, kUserSeat).size(), 3u + 4u);
    EXPECT_FALSE(server.findUser(kBob)->seated);
    // 2000 ms later one more sitting is allowed, the pace of one per 2 s.
    now += 2000;
    send(kBob, client::changeSeat(1, true));
    EXPECT_TRUE(server.findUser(kBob)->seated);
}

// The chat, shout, mood and seat allowances of users of one address are the address's too.
TEST_F(Table, UsersOfOneAddressShareTheirAllowances) {
    for (auto [id, nick, address] : {std::tuple{kAlice, "alice", "10.0.0.1"}, std::tuple{kBob, "bob", "10.0.0.1"},
                                     std::tuple{kCarol, "carol", "10.0.0.2"}}) {
        HallUser u;
        u.id = id;
        u.nickName = nick;
        u.address = address;
        // No pump between joins, and clear() afterwards drops the arrival packets before the
        // chats.
        server.join(u, now);
    }
    pump();
    clear();
    for (int i = 0; i < 3; ++i) {
        send(kAlice, client::chat(kAlice, "hi"));
        send(kBob, client::chat(kBob, "hi"));
        send(kCarol, client::chat(kCarol, "hi"));
    }
    auto from = [&](UserId id) {
        return std::count_if(inbox[kCarol].begin(), inbox[kCarol].end(), [id](const Bytes& p) {
            // Counts chats in Carol's inbox by the sender's id at bytes 1 to 8; the sender gets
            // her own line too, as from(kCarol) shows.
            return p.size() > 9 && p[9] == kChat && ByteReader(p.data() + 1, 8).i64() == id;
        });
    };
    EXPECT_EQ(from(kAlice) + from(kBob), 3);
    EXPECT_EQ(from(kCarol), 3);
}

TEST_F(Table, BothReadyStartsTheGameAndStonesAreRelayed) {
    seatBoth();
    clear();
    send(kAlice, client::ready(kAlice));
    EXPECT_FALSE(server.game().running());
    send(kBob, client::ready(kBob));
    ASSERT_TRUE(server.game().running());
    auto readies = messages(kAlice, kUserReady);
    ASSERT_EQ(readies.size(), 2u);
    // Bob's ready notice is his i64 id followed by a byte of 1.
    EXPECT_EQ(readies[1], (ByteWriter().i64(kBob).u8(1).take()));
    EXPECT_EQ(messages(kBob, kGameStart).size(), 1u);
    // Everybody learns the game's players as the match roster of the table parameters,
    // after which the result lines of the game are named.
    auto params = records(kBob, kTableParams);
    ASSERT_EQ(params.size(), 1u);
    // The roster starts at offset 148 with an i32 count, then 63-byte entries of an i64 id, a
    // 20-byte name and 35 skipped bytes, so two players give 152 + 2 * 63 bytes, as checked in the
    // first test.
    ByteReader roster(params[0].bytes.data() + 148, params[0].bytes.size() - 148);
    ASSERT_EQ(roster.i32(), 2);
    for (auto [id, name] : {std::pair{kAlice, "alice"}, std::pair{kBob, "bob"}}) {
        EXPECT_EQ(roster.i64(), id);
        EXPECT_EQ(roster.chars(20), name);
        roster.skip(63 - 28);
    }
    EXPECT_TRUE(roster.ok());
    EXPECT_EQ(roster.remaining(), 0u);
    auto state = lastTableState(kBob);
    ASSERT_GE(state.size(), 32u);
    // Field 0 reads 1 while a game runs and 0 before and after, and field 13 follows blackSeat, 0
    // here and 1 in NextGameAlternatesColours.
    EXPECT_EQ(state[0], "1");
    EXPECT_EQ(state[13], "0");
    EXPECT_EQ(state[15], "384");

    clear();
    play(kAlice, 0, 7, 7);
    play(kBob, 1, 7, 8);
    auto stones = records(kCarol, kStone);
    EXPECT_TRUE(stones.empty());
    stones = records(kBob, kStone);
    ASSERT_EQ(stones.size(), 2u);
    // The stone record is the type, then i32 seat 1, move 2, x 7 and y 8, then two bytes of 1.
    EXPECT_EQ(stones[1].bytes, (ByteWriter().u8(kStone).i32(1).i32(2).i32(7).i32(8).u8(1).u8(1).take()));
    send(kAlice, client::pluginReady(kAlice));
    state = lastTableState(kAlice);
    ASSERT_EQ(state.size(), 33u);
    // Field 19 is the move count and field 32 the moves as one hex digit for x and one for y, so
    // (7,7) then (7,8) read 7778.
    EXPECT_EQ(state[19], "2");
    EXPECT_EQ(state[32], "7778");
}

TEST_F(Table, FiveWinsWithScoresAndGameOver) {
    startGame();
    // Black lays (0,14) to (4,14) along row 14 while white's stones on row 0 are two cells apart,
    // so only black's ninth stone makes a five.
    playMoves({{0, 14}, {0, 0}, {1, 14}, {2, 0}, {2, 14}, {4, 0}, {3, 14}, {6, 0}, {4, 14}});
    EXPECT_FALSE(server.game().running());
    expectResult(kBob, 0, ResultType::Line, 2, 0);
    auto changes = scoreChanges(kBob);
    // The winner gains 10 and the loser loses 10 under the default rules.
    EXPECT_EQ(changes[kAlice], 10);
    EXPECT_EQ(changes[kBob], -10);
    expectGameOverOrder(kAlice);
    EXPECT_EQ(server.findUser(kAlice)->wins, 1);
    EXPECT_EQ(server.findUser(kBob)->losses, 1);
    auto state = lastTableState(kAlice);
    EXPECT_EQ(state[0], "0");
    EXPECT_EQ(state[22], "1");
}

TEST_F(Table, ForbiddenBlackMoveLoses) {
    startGame();
    // Black's ninth stone at (7, 7) makes two open threes.
    playMoves({{5, 7}, {0, 0}, {6, 7}, {2, 0}, {7, 5}, {4, 0}, {7, 6}, {6, 2}, {7, 7}});
    expectResult(kAlice, 0, ResultType::Forbidden, 0, static_cast<std::uint8_t>(fkDoubleThree));
    // The forbidden move costs black the game, so white gains the 10.
    EXPECT_EQ(scoreChanges(kAlice)[kBob], 10);
    expectGameOverOrder(kBob);
}

TEST_F(Table, NextGameAlternatesColours) {
    startGame();
    // Resigning from seat 0 while black gives BlackResigned.
    send(kAlice, client::request(kAlice, kResign, 0));
    expectResult(kBob, 0, ResultType::BlackResigned, 0, 0);
    send(kAlice, client::ready(kAlice));
    send(kBob, client::ready(kBob));
    ASSERT_TRUE(server.game().running());
    // The second game gives black to seat 1.
    EXPECT_EQ(server.game().blackSeat(), 1);
    EXPECT_EQ(lastTableState(kAlice)[13], "1");
}

TEST_F(Table, DrawNeedsBothSeats) {
    startGame();
    play(kAlice, 0, 7, 7);
    send(kAlice, client::request(kAlice, kDrawRequest, 0));
    // The request goes to Bob as a draw record naming seat 0, and the game runs on until Bob asks
    // too.
    auto asked = records(kBob, kDrawAsked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].seatAt4(), 0);
    EXPECT_TRUE(server.game().running());
    send(kBob, client::request(kBob, kDrawRequest, 1));
    expectResult(kAlice, 1, ResultType::Draw, 0, 0);
    // Neither side gains from a draw; each is counted one draw.
    EXPECT_EQ(scoreChanges(kAlice)[kAlice], 0);
    EXPECT_EQ(server.findUser(kAlice)->draws, 1);
    EXPECT_EQ(server.findUser(kBob)->draws, 1);
}

TEST_F(Table, AMoveCancelsAPendingDrawRequest) {
    startGame();
    send(kAlice, client::request(kAlice, kDrawRequest, 0));
    // The stone withdraws Alice's request, so Bob's request only asks Alice afresh and does not
    // end the game.
    play(kAlice, 0, 7, 7);
    send(kBob, client::request(kBob, kDrawRequest, 1));
    EXPECT_TRUE(server.game().running());
}

TEST_F(Table, UndoTakesBackOneOrTwoMoves) {
    startGame();
    play(kAlice, 0, 7, 7);
    play(kBob, 1, 7, 8);
    play(kAlice, 0, 8, 8);
    // Black asks right after moving: one move goes.
    send(kAlice, client::request(kAlice, kUndoRequest, 0));
    auto asked = records(kBob, kUndo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].seatAt4(), 0);
    // Byte 8 is 0 on the request sent to the other side and nonzero on the undo record once it is
    // agreed.
    EXPECT_EQ(asked[0].bytes[8], 0);
    send(kBob, client::request(kBob, kUndoRequest, 1));
    auto undone = records(kAlice, kUndo);
    ASSERT_EQ(undone.size(), 2u);
    EXPECT_EQ(undone[1].seatAt4(), 0);
    EXPECT_NE(undone[1].bytes[8], 0);
    EXPECT_EQ(server.game().moveCount(), 2);
    EXPECT_EQ(server.game().seatToMove(), 0);

    // White asks after black answered: two moves go.
    play(kAlice, 0, 9, 9);
    // After Alice's (9,9) the count is 3 and Bob asks with her stone last, so his (7,8) and her
    // (9,9) go: 3 become 1 and Bob moves again.
    send(kBob, client::request(kBob, kUndoRequest, 1));
    send(kAlice, client::request(kAlice, kUndoRequest, 0));
    EXPECT_EQ(server.game().moveCount(), 1);
    EXPECT_EQ(server.game().seatToMove(), 1);
}

TEST_F(Table, UndoWithoutAnOwnStoneIsRefused) {
    startGame();
    play(kAlice, 0, 7, 7);
    int dropped = server.droppedPackets();
    // Bob has no stone on the board, so the request is counted as one dropped packet and Alice
    // gets no undo record.
    send(kBob, client::request(kBob, kUndoRequest, 1));
    EXPECT_TRUE(records(kAlice, kUndo).empty());
    EXPECT_EQ(server.droppedPackets(), dropped + 1);
}

TEST_F(Table, SwapAfterTheThirdMove) {
    rules.swapRule = true;
    server = TableServer(rules);
    startGame();
    play(kAlice, 0, 7, 7);
    // After one stone a swap is refused; it is taken after black's third stone.
    send(kBob, client::request(kBob, kSwapRequest, 1)); // too early
    EXPECT_TRUE(records(kAlice, kSwapped).empty());
    play(kBob, 1, 7, 8);
    play(kAlice, 0, 8, 8);
    send(kBob, client::request(kBob, kSwapRequest, 1));
    ASSERT_EQ(records(kAlice, kSwapped).size(), 1u);
    EXPECT_EQ(server.game().blackSeat(), 1);
    // After the swap seat 1 is black, and seat 0, now white, is to play move 4.
    EXPECT_EQ(server.game().seatToMove(), 0); // the new white plays move 4
}

// Fifth-move choice: black offers two fifth stones (moves 5 and 6), white keeps one (move 7).
class FifthChoice : public Table {
protected:
    // The two cells black offers as its fifth stone, both empty after the four opening moves of
    // restart.
    static constexpr std::pair<int, int> kOfferA{9, 7}, kOfferB{5, 9};
    void SetUp() override {
        rules.fifthChoiceRule = true;
        restart();
    }
    // A fresh server with the current rules and an empty inbox, then four moves, so black is
    // always to play move 5 when a case begins.
    void restart() {
        server = TableServer(rules);
        inbox.clear();
        startGame();
        playMoves({{7, 7}, {7, 8}, {8, 8}, {6, 8}});
    }
    void offerBoth() {
        play(kAlice, 0, kOfferA.first, kOfferA.second);
        play(kAlice, 0, kOfferB.first, kOfferB.second);
    }
    // What the server's board holds at that cell: kEmpty, penta::kBlack, or white's value.
    std::int8_t at(std::pair<int, int> c) { return server.game().board()[cellIndex(c.first, c.second)]; }
};

TEST_F(FifthChoice, BlackOffersTwoStonesAndWhiteKeepsOne) {
    send(kAlice, client::pluginReady(kAlice));
    ASSERT_GE(lastTableState(kAlice).size(), 10u);
    // With the rule on, field 9 reads 1, where the first test without it reads 0.
    EXPECT_EQ(lastTableState(kAlice)[9], "1");
    clear();
    play(kAlice, 0, kOfferA.first, kOfferA.second);
    EXPECT_EQ(server.game().seatToMove(), 0); // black offers the second stone as well
    play(kAlice, 0, kOfferB.first, kOfferB.second);
    EXPECT_EQ(server.game().seatToMove(), 1);
    EXPECT_EQ(at(kOfferA), penta::kBlack);
    EXPECT_EQ(at(kOfferB), penta::kBlack);
    play(kBob, 1, kOfferB.first, kOfferB.second); // white keeps the second offer

    auto stones = records(kAlice, kStone);
    ASSERT_EQ(stones.size(), 3u);
    // The third stone record is white's choice; it repeats the kept cell as move 7 from seat 1.
    const Bytes& choice = stones[2].bytes;
    ByteReader r(choice);
    r.u8();
    EXPECT_EQ(r.i32(), 1); // seat
    EXPECT_EQ(r.i32(), 7); // move number
    EXPECT_EQ(r.i32(), kOfferB.first);
    EXPECT_EQ(r.i32(), kOfferB.second);
    EXPECT_EQ(r.u8(), 1);              // the chooser's colour, as the plug-in sends it
    // Byte 17 is the colour byte after the type and four i32 fields, 0 for black's second offer.
    EXPECT_EQ(stones[1].bytes[17], 0); // the second offer is black
    EXPECT_EQ(at(kOfferA), kEmpty);
    EXPECT_EQ(at(kOfferB), penta::kBlack);
    EXPECT_EQ(server.game().seatToMove(), 1); // white's own stone is move 8
    play(kBob, 1, 10, 10);
    EXPECT_EQ(server.game().seatToMove(), 0);

    send(kAlice, client::pluginReady(kAlice));
    auto fields = lastTableState(kAlice);
    ASSERT_GE(fields.size(), 33u);
    EXPECT_EQ(fields[19], "8");
    // Pairs read (7,7), (7,8), (8,8), (6,8), then offers (9,7) and (5,9), the kept (5,9) again as
    // move 7 and white's (10,10) as a, a.
    EXPECT_EQ(fields[32], "77788868975959aa"); // move 7 repeats the kept cell
}

TEST_F(FifthChoice, MovesOutOfTheRuleAreDroppedAndPutRight) {
    struct Case {
        const char* name;
        int offers; // fifth stones offered before the bad move
        UserId who;
        std::pair<int, int> cell;
    };
    // Each case goes against the choice: a second offer on the first one, white keeping an empty
    // cell, one of its own stones or one of black's opening stones, and black choosing in white's
    // place.
    const Case cases[] = {
        {"second offer on the first", 1, kAlice, kOfferA},      {"white keeps an empty cell", 2, kBob, {10, 10}},
        {"white keeps one of its own stones", 2, kBob, {7, 8}}, {"white keeps black's first stone", 2, kBob, {7, 7}},
        {"black chooses for white", 2, kAlice, kOfferA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from four moves, so the offers and the expected count of 4 plus the
        // offers are the same every time.
        restart();
        if (c.offers >= 1) play(kAlice, 0, kOfferA.first, kOfferA.second);
        if (c.offers >= 2) play(kAlice, 0, kOfferB.first, kOfferB.second);
        const Board before = server.game().board();
        const int dropped = server.droppedPackets();
        clear();
        play(c.who, c.who == kAlice ? 0 : 1, c.cell.first, c.cell.second);
        EXPECT_EQ(server.droppedPackets(), dropped + 1);
        EXPECT_TRUE(records(kAlice, kStone).empty());
        // The bad move is dropped without a stone record, and its sender alone gets the table
        // state back.
        EXPECT_FALSE(messages(c.who, kServerData).empty()); // the sender's board is put right
        EXPECT_EQ(server.game().moveCount(), 4 + c.offers);
        EXPECT_EQ(server.game().board(), before);
    }
}

TEST_F(FifthChoice, UndoAroundTheChoiceRestoresTheOffers) {
    struct Case {
        const char* name;
        bool whiteMovesEighth;
        UserId asker;
        int movesLeft;
        std::int8_t offerA, offerB;
    };
    // From offers at moves 5 and 6, white's choice at 7 and, in two cases, white's (10,10) at 8:
    // white alone takes back its last move (7 to 6, 8 to 7), while black goes back to its own
    // second offer, leaving 5 with offer B empty.
    const Case cases[] = {
        {"white takes back its choice", false, kBob, 6, penta::kBlack, penta::kBlack},
        {"black takes back its second offer", false, kAlice, 5, penta::kBlack, kEmpty},
        {"white takes back its eighth move", true, kBob, 7, kEmpty, penta::kBlack},
        {"black takes back over the choice", true, kAlice, 5, penta::kBlack, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        offerBoth();
        play(kBob, 1, kOfferB.first, kOfferB.second);
        if (c.whiteMovesEighth) play(kBob, 1, 10, 10);
        const UserId other = c.asker == kAlice ? kBob : kAlice;
        const int askerSeat = c.asker == kAlice ? 0 : 1;
        send(c.asker, client::request(c.asker, kUndoRequest, askerSeat));
        send(other, client::request(other, kUndoRequest, 1 - askerSeat));
        EXPECT_EQ(server.game().moveCount(), c.movesLeft);
        // Whatever was taken back, the asker is the one to move next.
        EXPECT_EQ(server.game().seatToMove(), askerSeat);
        EXPECT_EQ(at(kOfferA), c.offerA);
        EXPECT_EQ(at(kOfferB), c.offerB);
        EXPECT_EQ(at({10, 10}), kEmpty);
    }
    // After white took back its choice it may keep the other offer.
    restart();
    offerBoth();
    play(kBob, 1, kOfferB.first, kOfferB.second);
    send(kBob, client::request(kBob, kUndoRequest, 1));
    send(kAlice, client::request(kAlice, kUndoRequest, 0));
    // After the choice was taken back both offers stand again, so white may now keep A instead,
    // and B goes.
    play(kBob, 1, kOfferA.first, kOfferA.second);
    EXPECT_EQ(server.game().moveCount(), 7);
    EXPECT_EQ(at(kOfferA), penta::kBlack);
    EXPECT_EQ(at(kOfferB), kEmpty);
}

TEST_F(FifthChoice, WhiteRunsOutOfTimeWhileChoosing) {
    offerBoth();
    clear();
    // Offer B moved the clock on 2 s, so white has waited 59 s after this step and the game still
    // runs; 3 s more make 62 s, past the grace second, and white loses on time.
    now += 57'000; // white's turn began 2 s ago
    server.tick(now);
    pump();
    EXPECT_TRUE(server.game().running());
    now += 3'000;
    server.tick(now);
    pump();
    expectResult(kAlice, 1, ResultType::WhiteTimeout, 0, 0);
}

TEST_F(FifthChoice, BlackFiveAfterTheChoiceIsJudgedOnTheKeptStone) {
    // Black's offers at (9,7) and (5,9); white keeps (9,7). The removed offer must not
    // count: black's row 9 line through (5,9) does not exist.
    offerBoth();
    play(kBob, 1, kOfferA.first, kOfferA.second);
    playMoves({{0, 14}, {6, 9}, {1, 14}, {7, 9}, {2, 14}, {8, 9}, {14, 0}, {4, 9}, {14, 1}});
    // Black has (4,9) (6,9) (7,9) (8,9) and the empty (5,9): no five yet.
    EXPECT_TRUE(server.game().running());
    EXPECT_EQ(at(kOfferB), kEmpty);
    play(kAlice, 0, kOfferB.first, kOfferB.second); // now black fills (5,9): five in a row
    ASSERT_FALSE(server.game().running());
    EXPECT_EQ(server.game().lastEnd()->type, ResultType::Line);
    EXPECT_EQ(server.game().lastEnd()->seat, 0);
}

TEST_F(Table, ResignationLosesForTheResigningColour) {
    startGame();
    send(kBob, client::request(kBob, kResign, 1));
    // Resigning from seat 1 gives WhiteResigned, and Alice gains the 10.
    expectResult(kAlice, 1, ResultType::WhiteResigned, 0, 0);
    EXPECT_EQ(scoreChanges(kBob)[kAlice], 10);
}

TEST_F(Table, ClocksJudgeTimeouts) {
    startGame();
    now += 60'000;
    server.tick(now);
    pump();
    EXPECT_TRUE(server.game().running()); // within the grace second
    // Black moved at 60 s, inside the grace second, so the move stands; play then adds 2 s, and
    // 61.5 s more leave white waiting 63.5 s, past the step limit.
    play(kAlice, 0, 7, 7);                // charged 60 s of black's game time
    now += 61'500;
    server.tick(now);
    pump();
    expectResult(kAlice, 1, ResultType::WhiteTimeout, 0, 0);
}

TEST_F(Table, GameTimeRunsOutAcrossMoves) {
    rules.gameSeconds = 5;
    server = TableServer(rules);
    startGame();
    play(kAlice, 0, 7, 7); // at once
    play(kBob, 1, 7, 8);   // after 2 s; black's clock has run 2 s since
    now += 3'900;          // black has used 5.9 s: within the grace second
    server.tick(now);
    pump();
    EXPECT_TRUE(server.game().running());
    // Black's 6.1 s pass 5 s of game time and the grace second.
    now += 200;
    server.tick(now);
    pump();
    expectResult(kBob, 0, ResultType::BlackTimeout, 0, 0);
}

TEST_F(Table, DisconnectDuringAGameIsFlight) {
    startGame();
    join(kCarol, "carol");
    // Bob's disconnect ends the game as flight for seat 1 and removes him; he gets no result
    // record, while Alice and the watcher Carol do.
    server.disconnect(kBob, now);
    pump();
    expectResult(kAlice, 1, ResultType::Fled, 0, 0);
    expectResult(kCarol, 1, ResultType::Fled, 0, 0);
    EXPECT_EQ(scoreChanges(kAlice)[kAlice], 10);
    // The leave notice is only the type byte and Bob's i64 id.
    EXPECT_EQ(packets(kAlice, kUserLeave).back(), (ByteWriter().u8(kUserLeave).i64(kBob).take()));
    EXPECT_EQ(server.findUser(kBob), nullptr);
    EXPECT_TRUE(records(kBob, kResult).empty());
}

TEST_F(Table, LeavingTheSeatDuringAGameIsFlight) {
    startGame();
    // Standing up mid-game counts as flight and adds one to Alice's escapes.
    send(kAlice, client::changeSeat(0, false));
    expectResult(kBob, 0, ResultType::Fled, 0, 0);
    EXPECT_EQ(server.findUser(kAlice)->escapes, 1);
    EXPECT_FALSE(server.findUser(kAlice)->seated);
}

TEST_F(Table, ASeatWhoseHolderKeepsAReadyOpponentWaitingIsFreed) {
    seatBoth();
    now += 100'000;
    join(kCarol, "carol"); // a watcher who wants to play
    send(kAlice, client::ready(kAlice));
    clear();
    // Alice was ready at now, so Bob keeps seat 1 one millisecond before readyWaitMs has passed
    // and loses it exactly at readyWaitMs, because Carol is there to play.
    server.tick(now + rules.readyWaitMs - 1);
    pump();
    EXPECT_TRUE(server.findUser(kBob)->seated);
    server.tick(now + rules.readyWaitMs);
    pump();
    // Bob watches on, and the table is told why.
    ASSERT_NE(server.findUser(kBob), nullptr);
    EXPECT_FALSE(server.findUser(kBob)->seated);
    // Carol learns of the freed seat by one seat change and one system text naming bob.
    EXPECT_EQ(packets(kCarol, kUserSeat).size(), 1u);
    auto notes = messages(kCarol, kSystemText);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(std::string(notes[0].begin(), notes[0].end()).find("bob"), std::string::npos);
    // He may not take the seat back at once; Carol may, and her wait starts as she sits.
    now += rules.readyWaitMs;
    // Bob may not sit again at once; Carol may, and her own wait is counted from her sitting, so
    // she is still seated one millisecond short of it.
    send(kBob, client::changeSeat(1, true));
    EXPECT_FALSE(server.findUser(kBob)->seated);
    send(kCarol, client::changeSeat(1, true));
    ASSERT_TRUE(server.findUser(kCarol)->seated);
    server.tick(now + rules.readyWaitMs - 1);
    pump();
    EXPECT_TRUE(server.findUser(kCarol)->seated);
    send(kCarol, client::ready(kCarol));
    EXPECT_TRUE(server.game().running());
    // Once the wait is over he may sit down again.
    now += rules.readyWaitMs;
    // Carol stands up during the game, which is flight, so seat 1 is free for Bob, whose wait has
    // now passed.
    send(kCarol, client::changeSeat(1, false)); // Carol flees: the seat is free
    send(kBob, client::changeSeat(1, true));
    EXPECT_TRUE(server.findUser(kBob)->seated);
}

// One person against his opponent with nobody else at the table keeps his seat however
// long he takes to press Start.
TEST_F(Table, ASeatNobodyWaitsForStaysItsHolders) {
    seatBoth();
    send(kAlice, client::ready(kAlice));
    // Ten waits pass without Bob losing his seat, since no watcher waits for it.
    server.tick(now + 10 * rules.readyWaitMs);
    pump();
    EXPECT_TRUE(server.findUser(kBob)->seated);
}

TEST_F(Table, NicknamesAreComparedAsThePlugInShowsThem) {
    join(kAlice, "Alice");
    // Each of these counts as taken beside Alice and its join is refused: a NUL and more after the
    // name, a 0x01 inside it, and a DEL at its end.
    for (const std::string& nick : {std::string("Alice\0x", 7), std::string("Al\x01ice"), std::string("Alice\x7f")}) {
        SCOPED_TRACE(nick);
        HallUser u;
        u.id = kCarol;
        u.nickName = nick;
        EXPECT_TRUE(server.nickNameTaken(nick));
        EXPECT_FALSE(server.join(u, now));
    }
    // A different printable letter does not count as taken.
    EXPECT_FALSE(server.nickNameTaken("Alicf"));
}

TEST_F(Table, ChatIsRelayedWithTheSendersRealId) {
    seatBoth();
    clear();
    Bytes forged = client::chat(kBob, "你好");
    send(kAlice, forged);
    auto lines = packets(kBob, kTableMessage);
    ASSERT_EQ(lines.size(), 1u);
    // The id in the packet is replaced by the sender's, so Bob gets exactly the bytes
    // client::chat(kAlice, ...) builds.
    EXPECT_EQ(lines[0], client::chat(kAlice, "你好"));
}

// Texts are relayed as long and as often as the plug-in sends them, and no more: each
// case sends its texts at the given offsets (ms) and expects that many relayed to Bob.
TEST_F(Table, TextsAreRelayedWithinThePlugInsOwnLengthAndPace) {
    // A broadcast whose text begins with the "[alice]:" head; size counts only the characters
    // after it.
    const auto shout = [](std::size_t size) {
        std::string text = "[alice]:" + std::string(size, 'b');
        return tableMessage(kAlice, kShout, Bytes(text.begin(), text.end()));
    };
    struct Case {
        const char* name;
        std::uint8_t sub;
        std::vector<std::pair<std::int64_t, Bytes>> texts;
        std::size_t relayed;
    };
    const Bytes longest = client::chat(kAlice, std::string(kMaxChatBytes, 'a'));
    const Bytes tooLong = client::chat(kAlice, std::string(kMaxChatBytes + 1, 'a'));
    const Bytes line = client::chat(kAlice, "hi");
    // Worked counts: six lines within 5 ms relay 3; four lines at once relay 3 and one more 1000
    // ms later is the fourth; two lines every 2001 ms all get through. Broadcasts 5 s apart all
    // pass, 1 s apart only 2 of 3, and the bare head alone is refused.
    std::vector<Case> cases = {
        {"the longest line", kChat, {{0, longest}}, 1},
        {"a byte more", kChat, {{0, tooLong}}, 0},
        {"say and Enter every 2 s",
         kChat,
         {{0, line}, {0, line}, {2001, line}, {2001, line}, {4002, line}, {4002, line}},
         6},
        {"a flood", kChat, {{0, line}, {1, line}, {2, line}, {3, line}, {4, line}, {5, line}}, 3},
        {"the flood's allowance comes back", kChat, {{0, line}, {0, line}, {0, line}, {0, line}, {1000, line}}, 4},
        {"the longest broadcast", kShout, {{0, shout(kMaxShoutTextBytes)}}, 1},
        {"a longer broadcast", kShout, {{0, shout(kMaxShoutTextBytes + 1)}}, 0},
        {"a broadcast of its head alone", kShout, {{0, shout(0)}}, 0},
        {"the longest broadcast without its head",
         kShout,
         {{0, tableMessage(kAlice, kShout, Bytes(kMaxShoutTextBytes, 'b'))}},
         1},
        {"broadcasts every 5 s", kShout, {{0, shout(9)}, {5000, shout(9)}, {10000, shout(9)}}, 3},
        {"broadcasts 1 s apart", kShout, {{0, shout(9)}, {1000, shout(9)}, {2000, shout(9)}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case, so one case's used allowance does not carry into the next.
        TableServer fresh{rules};
        HallUser a, b;
        a.id = kAlice;
        b.id = kBob;
        a.nickName = "alice";
        b.nickName = "bob";
        fresh.join(a, now);
        fresh.join(b, now);
        fresh.takeDeliveries();
        std::size_t relayed = 0;
        for (const auto& [at, packet] : c.texts) {
            fresh.receive(kAlice, 0, packet, now + at);
            for (const Delivery& d : fresh.takeDeliveries())
                relayed += d.to == kBob && d.bytes.size() > 9 && d.bytes[9] == c.sub;
        }
        EXPECT_EQ(relayed, c.relayed);
    }
}

TEST_F(Table, MalformedPacketsAreDroppedWithoutDisturbingTheGame) {
    startGame();
    struct Case {
        const char* name;
        Bytes packet;
    };
    // Every case is a single packet the server must count as dropped, leaving Bob with no packet
    // from it.
    std::vector<Case> cases = {
        {"empty", {}},
        {"short table message", {3, 1, 2}},
        {"unknown type", {5, 0, 0}},
        {"unknown sub-code", client::gameRecord(kAlice, {})},
        {"short stone", client::gameRecord(kAlice, Bytes{2, 0, 0, 0, 0, 1})},
        {"stone for the other seat", client::stone(kAlice, 1, 1, 7, 7, 1)},
        {"stone off the board", client::stone(kAlice, 0, 1, 15, 3, 0)},
        {"short request", client::gameRecord(kAlice, Bytes{6, 0, 0})},
        {"unknown record", client::request(kAlice, static_cast<RecordType>(99), 0)},
        {"bad seat change", client::changeSeat(7, true)},
        {"short mood", tableMessage(kAlice, kMood, Bytes{1, 2, 3})},
        // A plug-in fails the whole packet on a mood kind that does not fit its byte.
        {"mood kind 256",
         tableMessage(kAlice, kMood, ByteWriter().i64(0).i64(kAlice).i64(256).shortString("x", 20).take())},
        {"mood kind -1",
         tableMessage(kAlice, kMood, ByteWriter().i64(0).i64(kAlice).i64(-1).shortString("x", 20).take())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = server.droppedPackets();
        clear();
        send(kAlice, c.packet);
        EXPECT_EQ(server.droppedPackets(), before + 1);
        EXPECT_TRUE(inbox[kBob].empty());
    }
    // Out of turn: dropped, and the sender gets the table state to put its board right.
    clear();
    // Black is to move, so Bob's stone is dropped: Alice gets no stone and Bob gets the table
    // state once.
    play(kBob, 1, 3, 3);
    EXPECT_TRUE(records(kAlice, kStone).empty());
    EXPECT_EQ(messages(kBob, kServerData).size(), 1u);
    // A packet from somebody who is not at the table.
    int before = server.droppedPackets();
    // Id 999 never joined; its ready is counted as dropped, and no delivery from it is checked.
    server.receive(999, 0, client::ready(999), now);
    EXPECT_EQ(server.droppedPackets(), before + 1);
    // The game goes on.
    play(kAlice, 0, 7, 7);
    EXPECT_EQ(records(kBob, kStone).size(), 1u);
}

} // namespace
