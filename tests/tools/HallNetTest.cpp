/*
 * Checks the byte framing and hello packets, then runs a TableService over loopback against a real
 * TableClient, and a TableClient against a bare asio server. Nothing runs on its own loop: each
 * test calls the service's step and wait and the client's poll from the test thread, usually
 * through waitUntil, so time is whatever value the test passes in. The last tests bound how much
 * the client will buffer when sending and how much it hands back from one poll.
 */
#include "tools/hall/LocalHall.h"
#include "tools/server/TableClient.h"
#include "tools/server/TableService.h"
#include "tests/support/Deadline.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace penta::hall;

namespace {

TEST(FrameReader, CutsFramesAcrossReadsAndRefusesHugeLengths) {
    Bytes stream = packetFrame(7, Bytes{1, 2, 3});
    Bytes second = frame(Bytes{9});
    stream.insert(stream.end(), second.begin(), second.end());
    FrameReader reader;
    // Only five bytes arrive first, so the first frame is incomplete and next must give nothing
    // until the rest is appended.
    reader.append(std::span(stream).first(5));
    EXPECT_FALSE(reader.next());
    reader.append(std::span(stream).subspan(5));
    auto body = reader.next();
    ASSERT_TRUE(body);
    // The body is the 7 as eight bytes, lowest first, then the payload; the four-byte length
    // prefix is stripped. That makes 4 + 8 = 12 bytes of framing per packet.
    EXPECT_EQ(*body, (Bytes{7, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(reader.next(), Bytes{9});
    EXPECT_FALSE(reader.next());

    FrameReader hostile;
    // The length field is far larger than any frame, so the reader gives up and reports itself
    // broken instead of waiting for the bytes.
    hostile.append(Bytes{0xff, 0xff, 0xff, 0x7f, 0});
    EXPECT_FALSE(hostile.next());
    EXPECT_TRUE(hostile.broken());
}

TEST(Hello, RoundTripsAndRejectsShortBodies) {
    Hello h;
    h.user.id = 42;
    h.user.faceNo = 3;
    // A non-ASCII nickname checks that multi-byte text survives the round trip unchanged.
    h.user.nickName = "张三";
    h.takeSeat = false;
    Bytes f = helloFrame(h);
    // subspan(4) skips the length prefix, because parseHello takes only the body.
    auto parsed = parseHello(std::span(f).subspan(4));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->user.id, 42);
    EXPECT_EQ(parsed->user.faceNo, 3);
    EXPECT_EQ(parsed->user.nickName, "张三");
    EXPECT_FALSE(parsed->takeSeat);
    // A body cut to ten bytes must be refused, not read past its end.
    EXPECT_FALSE(parseHello(std::span(f).subspan(4, 10)));
}

// Steps the service and polls the client until `done` or two seconds pass.
bool runUntil(TableService& service, TableClient& client, std::deque<Bytes>& inbox, const std::function<bool()>& done) {
    // Gives up after two seconds, pausing 2 ms between rounds; each round steps the service and
    // moves whatever the client received into the inbox.
    return penta::test::waitUntil(
        std::chrono::seconds(2), done,
        [&](std::int64_t now) {
            service.step(now);
            for (Bytes& b : client.poll(now)) inbox.push_back(std::move(b));
        },
        std::chrono::milliseconds(2));
}

bool hasMessage(const std::deque<Bytes>& inbox, std::uint8_t sub) {
    // Byte 0 is the packet type and byte 9 the message sub-type, so packets under ten bytes cannot
    // match.
    for (const Bytes& p : inbox)
        if (p.size() >= 10 && p[0] == kTableMessage && p[9] == sub) return true;
    return false;
}

TEST(TableService, AHostPlaysTheComputerOverLoopback) {
    TableService service(0);
    addComputersAfter(service, 1, 1);
    TableClient client;
    HallUser me;
    me.id = 17;
    me.nickName = "me";
    std::string error;
    ASSERT_TRUE(client.connect("127.0.0.1:" + std::to_string(service.port()), me, error)) << error;
    std::deque<Bytes> inbox;
    // The first packet a newcomer gets is expected to be the user list.
    ASSERT_TRUE(runUntil(service, client, inbox, [&] { return service.users() == 1 && !inbox.empty(); }));
    EXPECT_EQ(inbox.front()[0], kUserList);
    client.send(0, client::changeSeat(0, true)); // as the plug-in asks for the seat its record names
    client.send(0, client::pluginReady(17));
    client.send(0, client::ready(17));
    ASSERT_TRUE(runUntil(service, client, inbox, [&] { return hasMessage(inbox, kGameStart); }));
    client.send(0, client::stone(17, 0, 1, 7, 7, 0));
    // A count of two means the computer has answered the host's first stone.
    ASSERT_TRUE(runUntil(service, client, inbox, [&] { return service.hall().server().game().moveCount() == 2; }));
    EXPECT_TRUE(service.hall().server().game().running());
}

// The service sleeps on its sockets: a newcomer, its hello and its packets each end the
// wait (a wait that missed them would hold the test until its timeout fails it).
TEST(TableService, WaitingEndsWhenAClientKnocksOrSends) {
    // Each wait may last an hour, so only socket activity can end it in time.
    constexpr std::int64_t kLongerThanTheTestMayTake = 3'600'000;
    TableService service(0);
    TableClient client;
    HallUser me;
    me.id = 17;
    std::string error;
    ASSERT_TRUE(client.connect("127.0.0.1:" + std::to_string(service.port()), me, error)) << error;
    std::int64_t now = 0;
    // Accepting the connection and reading its hello should take no more than four turns of
    // waiting and stepping.
    for (int turns = 0; service.users() == 0; ++turns) {
        ASSERT_LT(turns, 4);
        service.wait(now, kLongerThanTheTestMayTake);
        service.step(++now);
    }
    std::deque<Bytes> inbox;
    client.send(0, client::pluginReady(17));
    // User lists keep coming; the loop stops at the first other packet, which should carry the
    // server data sent after pluginReady.
    while (inbox.empty() || inbox.back()[0] == kUserList) {
        service.wait(now, kLongerThanTheTestMayTake);
        service.step(++now);
        for (Bytes& p : client.poll(now)) inbox.push_back(std::move(p));
    }
    EXPECT_TRUE(hasMessage(inbox, kServerData));
}

TEST(TableService, DisconnectLosesByFlightAndAClientSeesTheServerGo) {
    auto service = std::make_unique<TableService>(0);
    addComputersAfter(*service, 1, 1);
    std::deque<Bytes> inbox;
    {
        TableClient client;
        HallUser me;
        me.id = 17;
        std::string error;
        ASSERT_TRUE(client.connect("127.0.0.1:" + std::to_string(service->port()), me, error)) << error;
        client.send(0, client::changeSeat(0, true));
        client.send(0, client::pluginReady(17));
        client.send(0, client::ready(17));
        ASSERT_TRUE(runUntil(*service, client, inbox, [&] { return hasMessage(inbox, kGameStart); }));
    }
    // The clock stays at 0, so the game can only end through the dropped connection, not a
    // timeout.
    penta::test::waitUntil(
        std::chrono::seconds(2), [&] { return !service->hall().server().game().running(); }, [&] { service->step(0); },
        std::chrono::milliseconds(2));
    ASSERT_TRUE(service->hall().server().game().lastEnd());
    EXPECT_EQ(service->hall().server().game().lastEnd()->type, ResultType::Fled);
    EXPECT_EQ(service->hall().server().findUser(17), nullptr);

    TableClient late;
    HallUser other;
    other.id = 18;
    std::string error;
    ASSERT_TRUE(late.connect("127.0.0.1:" + std::to_string(service->port()), other, error)) << error;
    service->step(0);
    // Destroying the service closes its sockets; the late client must notice on a later poll.
    service.reset();
    penta::test::waitUntil(
        std::chrono::seconds(2), [&] { return !late.connected(); }, [&] { late.poll(0); },
        std::chrono::milliseconds(0));
    EXPECT_FALSE(late.connected());
}

// A server of the test's own making: it accepts one host and does only what it is told.
struct BareServer {
    asio::io_context io;
    // Port 0 lets the system choose a free port, which address reads back.
    asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
    asio::ip::tcp::socket line{io};
    std::string address() const { return "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()); }
};

TEST(TableClient, NeverWaitsForAServerThatDoesNotRead) {
    BareServer server;
    TableClient client;
    HallUser me;
    me.id = 17;
    std::string error;
    ASSERT_TRUE(client.connect(server.address(), me, error)) << error;
    // The connection is accepted but never read, so the socket buffers fill.
    server.acceptor.accept(server.line);
    const Bytes packet(60000, 3);
    int sent = 0;
    // The cap of 1000 sends stops a client that never disconnects from looping without end.
    while (client.connected() && sent < 1000) { // 60 MB if nothing stopped it
        client.send(0, packet);
        ++sent;
    }
    EXPECT_FALSE(client.connected());
    // The backlog may exceed kMaxUnsent by at most the one packet that crossed it, plus its 12
    // framing bytes.
    EXPECT_LE(client.unsent(), TableClient::kMaxUnsent + packet.size() + 12);
}

TEST(TableClient, ReadsABoundedAmountInOnePoll) {
    BareServer server;
    TableClient client;
    HallUser me;
    me.id = 17;
    std::string error;
    ASSERT_TRUE(client.connect(server.address(), me, error)) << error;
    server.acceptor.accept(server.line);
    // A 96-byte body plus the four-byte prefix makes each frame 100 bytes, 800,000 in all.
    const Bytes small = frame(Bytes(96, 1)); // 100 bytes a frame
    Bytes stream;
    for (int i = 0; i < 8000; ++i) stream.insert(stream.end(), small.begin(), small.end());
    // asio::write blocks until the client has read enough, so it runs on its own thread while the
    // test polls.
    std::thread writer([&] { asio::write(server.line, asio::buffer(stream)); });
    std::size_t total = 0, largest = 0;
    penta::test::waitUntil(
        std::chrono::seconds(10), [&] { return total == 8000; },
        [&] {
            std::size_t n = client.poll(0).size();
            total += n;
            largest = std::max(largest, n);
        },
        std::chrono::milliseconds(0));
    writer.join();
    EXPECT_EQ(total, 8000u);
    // One poll may return one frame beyond what kReadBudget holds in 100-byte frames.
    EXPECT_LE(largest, TableClient::kReadBudget / small.size() + 1);
    EXPECT_TRUE(client.connected());
}

TEST(TableClient, ReportsAnUnreachableServer) {
    TableClient client;
    HallUser me;
    me.id = 17;
    std::string error;
    // Nothing listens on port 1, and "no-port" has no port at all; both must fail.
    EXPECT_FALSE(client.connect("127.0.0.1:1", me, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(client.connect("no-port", me, error));
}

} // namespace
