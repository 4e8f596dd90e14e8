// The table service against clients that break the rules: in every case an honest pair
// at the table goes on playing and the service holds a bounded number of bytes. The
// service's clock is the test's own counter, so deadlines and rate limits are reached by
// stepping, not by waiting.

#include "common/ByteReader.h"
#include "tools/hall/LocalHall.h"
#include "tools/server/TableClient.h"
#include "tools/server/TableService.h"
#include "tests/support/Deadline.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace penta;
using namespace penta::hall;

namespace {

constexpr UserId kAlice = 21; // seat 0, black in the first game
constexpr UserId kBob = 22;   // seat 1
constexpr std::int64_t kStepMs = 10;

// A TCP client that does only what a test tells it: no framing rules of its own.
class RawClient {
public:
    // `from`: the loopback address the connection comes from.
    explicit RawClient(std::uint16_t port, int receiveBuffer = 0, const char* from = "127.0.0.1") {
        socket_.open(asio::ip::tcp::v4());
        socket_.bind({asio::ip::make_address(from), 0});
        if (receiveBuffer > 0) socket_.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        socket_.non_blocking(true);
    }
    // Writes what the socket takes now; false once the line is broken.
    bool offer(std::span<const std::uint8_t> bytes, std::size_t* written = nullptr) {
        asio::error_code ec;
        std::size_t n = socket_.write_some(asio::buffer(bytes.data(), bytes.size()), ec);
        if (written) *written = ec ? 0 : n;
        return !ec || ec == asio::error::would_block;
    }
    // Reads and drops what arrived; false once the server has closed the line.
    bool open() {
        for (;;) {
            std::uint8_t buffer[4096];
            asio::error_code ec;
            socket_.read_some(asio::buffer(buffer), ec);
            if (ec == asio::error::would_block) return true;
            if (ec) return false;
        }
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
};

bool isStone(const Bytes& p) { return p.size() >= 11 && p[0] == kTableMessage && p[9] == kUserData && p[10] == kStone; }
bool isMessage(const Bytes& p, std::uint8_t sub) { return p.size() >= 10 && p[0] == kTableMessage && p[9] == sub; }

bool isRecord(const Bytes& p, std::uint8_t type) { return isMessage(p, kUserData) && p.size() >= 11 && p[10] == type; }

// An honest player: what its plug-in sends by itself, it sends too. It asks for the seat
// its own record names and answers every newcomer with the requests for the user lists
// and, when seated, its mood.
struct Player {
    UserId id = 0;
    TableClient line;
    std::deque<Bytes> inbox;
    void take(Bytes packet) {
        ByteReader r(packet);
        std::uint8_t type = r.u8();
        if (type == kUserList) {
            r.i32();
            while (r.has(198)) {
                std::uint8_t seat = r.u8();
                bool seated = r.u8() != 0;
                UserId who = r.i64();
                r.skip(188);
                if (who == id && !seated) line.send(0, client::changeSeat(seat, true));
            }
        } else if (type == kUserEnter) {
            r.skip(2);
            UserId newcomer = r.i64();
            for (std::uint8_t sub : {145, 147, 146})
                line.send(id, tableMessage(id, sub, ByteWriter().i64(sub == 146 ? 0 : newcomer).take()));
            line.send(
                newcomer,
                tableMessage(id, kMood, ByteWriter().i64(newcomer).raw(Bytes(16, 0)).shortString("加油", 20).take()));
        }
        inbox.push_back(std::move(packet));
    }
    int stones() const { return static_cast<int>(std::count_if(inbox.begin(), inbox.end(), isStone)); }
    bool saw(std::uint8_t sub) const {
        return std::any_of(inbox.begin(), inbox.end(), [sub](const Bytes& p) { return isMessage(p, sub); });
    }
};

class HostileClients : public ::testing::Test {
protected:
    ServiceOptions options = [] {
        ServiceOptions o;
        o.helloDeadlineMs = 1000;
        o.maxPending = 16 * 1024;
        o.sendBuffer = 16 * 1024;
        return o;
    }();
    // Clocks long enough that the turns a test steps through never time a player out.
    TableRules rules = [] {
        TableRules r;
        r.gameSeconds = r.stepSeconds = 1'000'000;
        return r;
    }();
    std::unique_ptr<TableService> service;
    std::int64_t now = 0;
    int turns = 0; // turns of the service's loop so far
    Player alice, bob;
    std::size_t mostBuffered = 0;
    int moves = 0;
    std::function<void()> hostile = [] {}; // what the hostile side does every round

    void SetUp() override {
        service = std::make_unique<TableService>(options, rules);
        join(alice, kAlice, "Alice");
        ASSERT_TRUE(run([&] { return seated(kAlice); }));
        join(bob, kBob, "Bob");
        ASSERT_TRUE(run([&] { return seated(kBob); }));
        for (Player* p : {&alice, &bob}) {
            UserId id = p == &alice ? kAlice : kBob;
            p->line.send(0, client::pluginReady(id));
            p->line.send(0, client::ready(id));
        }
        ASSERT_TRUE(run([&] { return alice.saw(kGameStart) && bob.saw(kGameStart); }));
    }

    bool seated(UserId id) const {
        const HallUser* u = service->hall().server().findUser(id);
        return u && u->seated;
    }
    void join(Player& p, UserId id, const std::string& nick) {
        p.id = id;
        HallUser me;
        me.id = id;
        me.nickName = nick;
        std::string error;
        ASSERT_TRUE(p.line.connect(address(), me, error)) << error;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(service->port()); }

    // One turn of the loop: the service's clock moves on by kStepMs.
    void round() {
        hostile();
        now += kStepMs;
        ++turns;
        service->step(now);
        mostBuffered = std::max(mostBuffered, service->bufferedBytes());
        for (Player* p : {&alice, &bob})
            for (Bytes& b : p->line.poll(now)) p->take(std::move(b));
    }
    bool run(const std::function<bool()>& done) {
        return penta::test::waitUntil(
            std::chrono::seconds(20), done, [&] { round(); }, std::chrono::milliseconds(1));
    }

    // The pair plays `count` more stones, away from any line of five; true when every
    // stone reached both players.
    bool playStones(int count) {
        for (int i = 0; i < count; ++i, ++moves) {
            int seat = moves % 2;
            UserId id = seat == 0 ? kAlice : kBob;
            Player& p = seat == 0 ? alice : bob;
            p.line.send(0, client::stone(id, seat, moves + 1, 2 * (moves / 2), seat == 0 ? 0 : 14, seat == 0 ? 0 : 1));
            if (!run([&] { return alice.stones() > moves && bob.stones() > moves; })) return false;
        }
        return true;
    }

    // What the service may hold at most: for every connection one unfinished frame, one
    // read budget and the output cap with the frame that passed it.
    std::size_t bound() const {
        return options.maxConnections * (2 * (kFrameHeader + kMaxFrameBody) + options.readBudget + options.maxPending);
    }
    void expectPairPlaysOn() {
        EXPECT_TRUE(playStones(4));
        EXPECT_TRUE(alice.line.connected());
        EXPECT_TRUE(bob.line.connected());
        EXPECT_TRUE(service->hall().server().game().running());
        EXPECT_LE(mostBuffered, bound());
    }
};

TEST_F(HostileClients, AStreamOfEmptyFramesThenAnOversizeOneClosesOnlyThatClient) {
    RawClient mallory(service->port());
    Hello hello;
    hello.user.id = 30;
    hello.takeSeat = false;
    ASSERT_TRUE(mallory.offer(helloFrame(hello)));
    const Bytes empties(64 * 1024, 0); // 16384 frames of no body
    std::size_t streamed = 0;
    hostile = [&] {
        std::size_t n = 0;
        if (streamed < 4 * 1024 * 1024 && mallory.offer(empties, &n)) streamed += n;
    };
    ASSERT_TRUE(run([&] { return streamed >= 4 * 1024 * 1024; }));
    EXPECT_TRUE(playStones(2));
    EXPECT_TRUE(mallory.open());
    EXPECT_NE(service->hall().server().findUser(30), nullptr);

    // A length beyond any packet: the service cuts the client off instead of collecting.
    hostile = [] {};
    Bytes oversize = frame(Bytes(16, 0));
    oversize[0] = 0xff, oversize[1] = 0xff, oversize[2] = 0x01, oversize[3] = 0x00; // 130 KiB
    ASSERT_TRUE(mallory.offer(oversize));
    ASSERT_TRUE(run([&] { return !mallory.open(); }));
    EXPECT_EQ(service->hall().server().findUser(30), nullptr);
    EXPECT_EQ(service->cutOff(), 1);
    expectPairPlaysOn();
}

TEST_F(HostileClients, PacketsFasterThanAnyPlugInSendsAreDropped) {
    RawClient mallory(service->port(), 4096);
    Hello hello;
    hello.user.id = 32;
    hello.takeSeat = false;
    Bytes stream = helloFrame(hello);
    constexpr int kSent = 2000;
    // Each chat line comes with a kind the table never runs, which costs nothing.
    for (int i = 0; i < kSent; ++i)
        for (const Bytes& f :
             {packetFrame(0, client::chat(32, "x")), packetFrame(32, tableMessage(32, 145, Bytes(8, 0)))})
            stream.insert(stream.end(), f.begin(), f.end());
    std::size_t offered = 0;
    hostile = [&] {
        std::size_t n = 0;
        if (offered < stream.size() && mallory.offer(std::span(stream).subspan(offered), &n)) offered += n;
        mallory.open(); // reads what it is sent, so that it stays
    };
    ASSERT_TRUE(run([&] { return offered == stream.size(); }));
    for (int i = 0; i < 50; ++i) round(); // a few turns for what the socket still holds
    EXPECT_EQ(service->bufferedBytes(), 0u);
    EXPECT_EQ(service->cutOff(), 0);
    // The burst passed, and after it no more than one per interval: the turns taken allow
    // one packet every packetIntervalMs / kStepMs turns.
    const int passed = kSent - service->throttled();
    const int allowed = options.packetBurst + turns / static_cast<int>(options.packetIntervalMs / kStepMs);
    EXPECT_GE(passed, options.packetBurst);
    EXPECT_LE(passed, allowed);
    expectPairPlaysOn();
}

TEST_F(HostileClients, AClientThatDoesNotReadLosesTheChatFirstAndIsCutOffOnlyWhenItsGamePilesUp) {
    RawClient mallory(service->port(), 4096);
    Hello hello;
    hello.user.id = 31;
    hello.takeSeat = false;
    ASSERT_TRUE(mallory.offer(helloFrame(hello)));
    ASSERT_TRUE(run([&] { return service->hall().server().findUser(31) != nullptr; }));
    // Alice chats as fast as her plug-in lets her, in long lines; Mallory reads nothing.
    const std::string line(kMaxChatBytes, 'a');
    int sent = 0;
    hostile = [&] {
        if (sent >= 400) return;
        now += 2000; // two lines every 2 s: the say button's and the Enter key's
        alice.line.send(0, client::chat(kAlice, line));
        alice.line.send(0, client::chat(kAlice, line));
        sent += 2;
    };
    ASSERT_TRUE(run([&] { return sent >= 400; }));
    for (int i = 0; i < 20; ++i) round();
    EXPECT_NE(service->hall().server().findUser(31), nullptr);
    EXPECT_EQ(service->cutOff(), 0);
    EXPECT_GT(service->chatterDropped(), 0);
    // Every line reached Bob.
    ASSERT_TRUE(run([&] {
        return std::count_if(bob.inbox.begin(), bob.inbox.end(), [](auto& p) { return isMessage(p, kChat); }) == sent;
    }));
    // Then Mallory asks for the table's parameters and state again and again: what it is
    // owed of its game piles up, and it is cut off.
    hostile = [&] { mallory.offer(packetFrame(0, client::pluginReady(31))); };
    ASSERT_TRUE(run([&] { return service->hall().server().findUser(31) == nullptr; }));
    hostile = [] {};
    EXPECT_EQ(service->cutOff(), 1);
    EXPECT_EQ(service->connections(), 2u);
    EXPECT_TRUE(std::any_of(bob.inbox.begin(), bob.inbox.end(), [](auto& p) { return p[0] == kUserLeave; }));
    expectPairPlaysOn();
}

TEST_F(HostileClients, ThreeHundredIdleConnectionsNeitherCrowdOutNorHoldTheTable) {
    std::vector<std::unique_ptr<RawClient>> idle;
    std::size_t mostConnections = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string from = "127.0.1." + std::to_string(1 + i / 4);
        idle.push_back(std::make_unique<RawClient>(service->port(), 0, from.c_str()));
        if (i % 20 == 19) {
            round();
            mostConnections = std::max(mostConnections, service->connections());
        }
    }
    EXPECT_TRUE(playStones(2));
    mostConnections = std::max(mostConnections, service->connections());
    EXPECT_LE(mostConnections, options.maxConnections);
    // The hello deadline passes: only the pair is left.
    ASSERT_TRUE(run([&] { return service->connections() == 2; }));
    EXPECT_TRUE(std::none_of(idle.begin(), idle.end(), [](auto& c) { return c->open(); }));
    expectPairPlaysOn();
}

TEST_F(HostileClients, AConnectionWithoutHelloIsClosedAtItsDeadline) {
    RawClient silent(service->port());
    const int accepted = turns;
    const int deadlineTurns = static_cast<int>(options.helloDeadlineMs / kStepMs);
    ASSERT_TRUE(run([&] { return service->connections() == 3; }));
    while (turns - accepted < deadlineTurns - 2) round();
    EXPECT_TRUE(silent.open());
    ASSERT_TRUE(run([&] { return !silent.open(); }));
    EXPECT_GE(turns - accepted, deadlineTurns);
    expectPairPlaysOn();
}

TEST_F(HostileClients, HellosWithATakenOrReservedIdAreRefusedAndTheFirstKept) {
    struct Case {
        const char* name;
        UserId id;
    };
    for (Case c : {Case{"a live user's", kAlice}, Case{"the computer's", kFirstComputerId}, Case{"a chat line kind", 7},
                   Case{"nobody", 0}}) {
        SCOPED_TRACE(c.name);
        RawClient impostor(service->port());
        Hello hello;
        hello.user.id = c.id;
        hello.user.nickName = "impostor";
        ASSERT_TRUE(impostor.offer(helloFrame(hello)));
        ASSERT_TRUE(run([&] { return !impostor.open(); }));
        EXPECT_EQ(service->connections(), 2u);
        EXPECT_EQ(service->hall().server().findUser(kAlice)->nickName, "Alice");
        EXPECT_FALSE(alice.saw(kGameOver));
        expectPairPlaysOn();
    }
}

TEST_F(HostileClients, AClientThatComesAndGoesFiftyTimesASecondCostsThePairNothing) {
    // Every other turn of 10 ms a newcomer says hello and leaves; every honest plug-in
    // answers each arrival it sees with four packets.
    UserId next = 1000;
    int arrivals = 0;
    hostile = [&] {
        if (turns % 2 != 0) return;
        const std::string nick = "churn" + std::to_string(next);
        RawClient churn(service->port(), 0, "127.0.0.50");
        churn.offer(helloFrame(next++, nick));
        ++arrivals;
    };
    const int startTurn = turns;
    while (turns - startTurn < 400) round(); // four seconds of the service's clock
    for (int stone = 0; stone < 10; ++stone) {
        ASSERT_TRUE(playStones(1)) << "stone " << stone;
        for (int i = 0; i < 50; ++i) round();
    }
    EXPECT_GE(arrivals, 400);
    // The newcomers Alice saw: the address's burst, then one for every thousand
    // milliseconds the test stepped the service's clock.
    const auto entered =
        std::count_if(alice.inbox.begin(), alice.inbox.end(), [](auto& p) { return p[0] == kUserEnter; });
    const int turnsPerPacedHello = 1000 / static_cast<int>(kStepMs);
    const int pacedHellos = (turns - startTurn) / turnsPerPacedHello;
    EXPECT_LE(entered, options.helloBurstPerAddress + pacedHellos + 1);
    EXPECT_GE(entered, 1);
    EXPECT_FALSE(alice.saw(kGameOver));
    EXPECT_FALSE(bob.saw(kGameOver));
    hostile = [] {};
    expectPairPlaysOn();
}

TEST_F(HostileClients, SixtyFourConnectionsFromOneAddressLeaveThePairPlaying) {
    // IDs 12 to 75, each asking for a seat and getting ready as fast as it can.
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (UserId id = 12; id < 76; ++id) {
        crowd.push_back(std::make_unique<RawClient>(service->port(), 0, "127.0.0.64"));
        Bytes stream = helloFrame(id, "crowd" + std::to_string(id));
        for (const Bytes& p : {client::changeSeat(0, true), client::changeSeat(1, true), client::ready(id)}) {
            Bytes f = packetFrame(0, p);
            stream.insert(stream.end(), f.begin(), f.end());
        }
        crowd.back()->offer(stream);
        round();
    }
    for (int i = 0; i < 300; ++i) round();
    int stillOpen = 0;
    for (auto& c : crowd) stillOpen += c->open();
    EXPECT_EQ(stillOpen, static_cast<int>(options.maxPerAddress));
    EXPECT_EQ(service->connections(), 2 + options.maxPerAddress);
    EXPECT_TRUE(seated(kAlice));
    EXPECT_TRUE(seated(kBob));
    // A second connection of a crowd's ID from elsewhere, and Alice's nickname under
    // another ID, are refused.
    for (auto [id, nick] : {std::pair{UserId{12}, "again"}, std::pair{UserId{90}, "Alice"}}) {
        RawClient impostor(service->port(), 0, "127.0.0.65");
        ASSERT_TRUE(impostor.offer(helloFrame(id, nick)));
        ASSERT_TRUE(run([&] { return !impostor.open(); }));
    }
    expectPairPlaysOn();
}

// An ID stays with the address it first came from while the service runs; a member's
// ID is the given address's from the start.
TEST(TableServiceAdmission, AnIdIsKeptForItsAddress) {
    ServiceOptions options;
    options.members[77] = "127.0.0.7";
    TableService service(options);
    std::int64_t now = 0;
    auto admitted = [&](UserId id, const char* from) {
        RawClient line(service.port(), 0, from);
        line.offer(helloFrame(id, "user" + std::to_string(id)));
        penta::test::waitUntil(
            std::chrono::seconds(10), [&] { return service.hall().server().findUser(id) || !line.open(); },
            [&] { service.step(now += kStepMs); }, std::chrono::milliseconds(1));
        bool in = service.hall().server().findUser(id) != nullptr;
        return in; // the line closes as it goes out of scope: the user leaves
    };
    struct Case {
        const char* name;
        UserId id;
        const char* from;
        bool in;
    };
    for (Case c : {Case{"a new ID", 30, "127.0.0.1", true}, Case{"it again from its address", 30, "127.0.0.1", true},
                   Case{"it from another address", 30, "127.0.0.2", false},
                   Case{"a member's ID from elsewhere", 77, "127.0.0.1", false},
                   Case{"a member's ID from its address", 77, "127.0.0.7", true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(admitted(c.id, c.from), c.in);
        for (int i = 0; i < 200; ++i) service.step(now += kStepMs); // the leave, and the hello pace
    }
}

TEST_F(HostileClients, ARequestRepeatedAHundredTimesReachesTheOpponentOnce) {
    ASSERT_TRUE(playStones(1)); // Alice has a stone to take back
    struct Case {
        RecordType request;
        std::uint8_t seen;
    };
    for (Case c : {Case{kDrawRequest, kDrawAsked}, Case{kUndoRequest, kUndo}}) {
        SCOPED_TRACE(c.request);
        const auto states =
            std::count_if(alice.inbox.begin(), alice.inbox.end(), [](auto& p) { return isMessage(p, kServerData); });
        for (int i = 0; i < 100; ++i) alice.line.send(0, client::request(kAlice, c.request, 0));
        for (int i = 0; i < 100; ++i) round();
        EXPECT_EQ(std::count_if(bob.inbox.begin(), bob.inbox.end(), [&](auto& p) { return isRecord(p, c.seen); }), 1);
        // The repeats were refused aloud: Alice's plug-in got the table state again.
        EXPECT_GT(
            std::count_if(alice.inbox.begin(), alice.inbox.end(), [](auto& p) { return isMessage(p, kServerData); }),
            states);
    }
    // Bob's move turns both down; the next turn Alice may ask once more.
    ASSERT_TRUE(playStones(2));
    alice.line.send(0, client::request(kAlice, kDrawRequest, 0));
    alice.line.send(0, client::request(kAlice, kDrawRequest, 0));
    for (int i = 0; i < 100; ++i) round();
    EXPECT_EQ(std::count_if(bob.inbox.begin(), bob.inbox.end(), [](auto& p) { return isRecord(p, kDrawAsked); }), 2);
    EXPECT_TRUE(service->hall().server().game().running());
}

TEST_F(HostileClients, AShoutInSomebodyElsesNameCarriesItsSender) {
    Player mallory;
    join(mallory, 40, "Mallory");
    ASSERT_TRUE(run([&] { return service->hall().server().findUser(40) != nullptr; }));
    const std::string forged = "[Alice]:我认输", honest = "[Alice]:hello";
    mallory.line.send(0, tableMessage(40, kShout, Bytes(forged.begin(), forged.end())));
    alice.line.send(0, tableMessage(kAlice, kShout, Bytes(honest.begin(), honest.end())));
    std::vector<std::pair<UserId, std::string>> shouts;
    ASSERT_TRUE(run([&] {
        shouts.clear();
        for (const Bytes& p : bob.inbox)
            if (isMessage(p, kShout))
                shouts.emplace_back(ByteReader(p.data() + 1, 8).i64(), std::string(p.begin() + 10, p.end()));
        return shouts.size() == 2;
    }));
    std::sort(shouts.begin(), shouts.end()); // the two lines may come in either order
    EXPECT_EQ(shouts[0], (std::pair<UserId, std::string>{kAlice, honest}));
    EXPECT_EQ(shouts[1], (std::pair<UserId, std::string>{40, "[Mallory]:" + forged}));
}

// A table with a computer player keeps its ID for it even before it sits down.
TEST(TableServiceAdmission, TheComputersIdIsKeptBeforeItSitsDown) {
    TableService service(0);
    addComputersAfter(service, 2, 1);
    RawClient impostor(service.port());
    Hello hello;
    hello.user.id = kFirstComputerId;
    ASSERT_TRUE(impostor.offer(helloFrame(hello)));
    std::int64_t now = 0;
    ASSERT_TRUE(penta::test::waitUntil(
        std::chrono::seconds(10), [&] { return !impostor.open(); }, [&] { service.step(now += kStepMs); },
        std::chrono::milliseconds(1)));
    EXPECT_EQ(service.users(), 0);
    EXPECT_EQ(service.hall().server().findUser(kFirstComputerId), nullptr);
}

} // namespace

namespace {

// A connection whose hello waits for its turn and that hangs up is closed: the service
// learns it without reading what the client sent, and the user never joins.
TEST(TableServiceAdmission, AWaitingHelloThatHangsUpIsClosed) {
    ServiceOptions options;
    options.helloBurst = 1;
    options.helloIntervalMs = 1'000'000;
    TableService service(options);
    std::int64_t now = 0;
    auto stepUntil = [&](const std::function<bool()>& done) {
        return penta::test::waitUntil(
            std::chrono::seconds(10), done,
            [&] {
                service.wait(now, 5);
                service.step(now += kStepMs);
            },
            std::chrono::milliseconds(1));
    };
    RawClient first(service.port());
    ASSERT_TRUE(first.offer(helloFrame(30, "first")));
    ASSERT_TRUE(stepUntil([&] { return service.users() == 1; }));
    {
        RawClient second(service.port());
        Bytes stream = helloFrame(31, "second");
        Bytes ready = packetFrame(0, client::pluginReady(31));
        stream.insert(stream.end(), ready.begin(), ready.end());
        ASSERT_TRUE(second.offer(stream));
        ASSERT_TRUE(stepUntil([&] { return service.hellosDeferred() == 1; }));
        EXPECT_EQ(service.connections(), 2u);
    }
    ASSERT_TRUE(stepUntil([&] { return service.connections() == 1; }));
    EXPECT_EQ(service.users(), 1);
    EXPECT_EQ(service.hall().server().findUser(31), nullptr);
    EXPECT_EQ(service.cutOff(), 0);
}

} // namespace
