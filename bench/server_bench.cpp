// Two honest players exchange stones through the table service on loopback while, in the
// second half of each run, a hostile client floods it with the longest frames, chat lines
// past their pace and empty frames: before every stone its line to the service is filled
// to the brim, so the service finds a full backlog of it at every step. The paced flood
// instead sends a little less than one step's read of a client before every stone, so
// that it never fills a read budget and passes for a client that sends little. The flood is
// written by the benchmark's own thread between relays; a thread of its own would, on
// a machine of few busy cores, measure how the threads share the cores rather than
// what the flood costs the service.
//
// The churn benchmarks pace the stones at one every 10 ms of real time, in both halves,
// while in the second half a client connects from an address of its own (or from one of
// 8, the crowd), says hello and leaves every 20 ms (50 times a second); the service's
// clock runs a second per stone, so every newcomer is admitted and the players learn of
// each arrival and departure.
//
// A relay is the time from one player's send to the system's receipt of the stone at the
// other player's socket (its receive timestamp). The thread that steps the service can
// look at the player's socket only once the step is over, and a step goes on after the
// stone has left: it reads the flood's backlog, and on loopback the system moves the
// flood's queued bytes across inside that read. Timing to the thread's look would count
// that work, which in any real deployment runs while the stone is already on its way.
#include "tools/server/TableService.h"

#include <asio.hpp>
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace penta::hall;

namespace {

constexpr UserId kAlice = 21, kBob = 22, kMallory = 40;
constexpr int kRelays = 1000;     // per half: p99 is then not the second worst
constexpr int kPacedRelays = 500; // per half of the churn benchmark, 10 ms apart
constexpr auto kStoneEvery = std::chrono::milliseconds(10);
constexpr auto kChurnEvery = std::chrono::milliseconds(20);
constexpr int kStonesPerGame = 60; // then black resigns and a new game starts
constexpr int kCrowdAddresses = 8;
constexpr int kCrowd = 200;     // connections of the crowd before each newcomer
constexpr int kAdmissions = 40; // newcomers timed

// The system stamps received data with the real-time clock.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isStone(const Bytes& p) { return p.size() >= 11 && p[0] == kTableMessage && p[9] == kUserData && p[10] == kStone; }

// A client that keeps the service's socket full of the flood.
class Flood {
public:
    explicit Flood(std::uint16_t port) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        Hello hello;
        hello.user.id = kMallory;
        hello.takeSeat = false;
        Bytes stream = helloFrame(hello);
        asio::write(socket_, asio::buffer(stream));
        Bytes junk = packetFrame(0, Bytes(kMaxFrameBody - 8, 0x7f)); // an unknown packet type
        Bytes chat = packetFrame(0, client::chat(kMallory, std::string(kMaxChatBytes, 'x')));
        for (int i = 0; i < 4; ++i) load_.insert(load_.end(), junk.begin(), junk.end());
        for (int i = 0; i < 64; ++i) load_.insert(load_.end(), chat.begin(), chat.end());
        load_.resize(load_.size() + 64 * 1024, 0); // empty frames
        socket_.non_blocking(true);
    }
    // Writes `most` bytes of the flood or as many as the line to the service takes.
    void fill(std::size_t most) {
        while (most > 0) {
            asio::error_code ec;
            std::size_t n =
                socket_.write_some(asio::buffer(load_.data() + at_, std::min(load_.size() - at_, most)), ec);
            if (ec) return;
            at_ = (at_ + n) % load_.size();
            most -= n;
        }
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    Bytes load_;
    std::size_t at_ = 0;
};

// A client that connects from an address of its own, or from one of `addresses` in turn,
// says hello and leaves at once.
class Churn {
public:
    explicit Churn(std::uint16_t port, int addresses = 0) : port_(port), addresses_(addresses) {}
    void once() {
        asio::ip::tcp::socket socket(io_);
        socket.open(asio::ip::tcp::v4());
        const std::string from =
            addresses_ == 0 ? "127.0.0.50" : "127.0.1." + std::to_string(1 + static_cast<int>(next_ % addresses_));
        socket.bind({asio::ip::make_address(from), 0});
        socket.connect({asio::ip::make_address("127.0.0.1"), port_});
        Hello hello;
        hello.user.id = next_;
        hello.user.nickName = "churn" + std::to_string(next_++);
        asio::write(socket, asio::buffer(helloFrame(hello)));
    }

private:
    asio::io_context io_;
    std::uint16_t port_;
    int addresses_;
    UserId next_ = 1000;
};

// A player's line to the service that tells when each packet reached the player's
// socket. Frames are read one at a time, so a packet's stamp is that of its own bytes.
class TimedLine {
public:
    struct Arrival {
        Bytes packet;
        std::int64_t atNs;
    };

    TimedLine(std::uint16_t port, UserId id) {
        socket_.open(asio::ip::tcp::v4());
        int on = 1;
        if (setsockopt(socket_.native_handle(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0)
            throw std::runtime_error("the system does not stamp received data");
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        socket_.set_option(asio::ip::tcp::no_delay(true));
        Hello hello;
        hello.user.id = id;
        hello.user.nickName = "player" + std::to_string(id);
        asio::write(socket_, asio::buffer(helloFrame(hello)));
        send(client::pluginReady(id));
    }
    void send(const Bytes& packet) { asio::write(socket_, asio::buffer(packetFrame(0, packet))); }
    // Whether a packet has come with its time.
    bool stamped() const { return stamped_; }

    std::vector<Arrival> poll() {
        std::vector<Arrival> arrived;
        for (;;) {
            std::uint8_t* into = inBody_ ? body_.data() + have_ : header_ + have_;
            std::size_t need = (inBody_ ? body_.size() : kFrameHeader) - have_;
            if (need == 0) {
                finishPart(arrived);
                continue;
            }
            iovec part{into, need};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            ssize_t n = recvmsg(socket_.native_handle(), &message, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return arrived;
            if (n <= 0) throw std::runtime_error("the service closed a player's line");
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec t;
                    std::memcpy(&t, CMSG_DATA(c), sizeof t);
                    lastNs_ = std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
                }
            have_ += static_cast<std::size_t>(n);
        }
    }

private:
    void finishPart(std::vector<Arrival>& arrived) {
        have_ = 0;
        if (inBody_) {
            // The first packets may come before the system stamps (it turns stamping on
            // a moment later); a stone without its time stops the run.
            stamped_ = stamped_ || lastNs_ > 0;
            if (isStone(body_) && lastNs_ <= 0) throw std::runtime_error("a stone came without its time");
            arrived.push_back({std::exchange(body_, {}), std::exchange(lastNs_, 0)});
            inBody_ = false;
            return;
        }
        std::uint32_t length = static_cast<std::uint32_t>(header_[0]) | header_[1] << 8 | header_[2] << 16 |
                               static_cast<std::uint32_t>(header_[3]) << 24;
        body_.assign(length, 0);
        inBody_ = true;
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    std::uint8_t header_[kFrameHeader] = {};
    Bytes body_;
    std::size_t have_ = 0;
    bool inBody_ = false;
    bool stamped_ = false;
    std::int64_t lastNs_ = 0; // when the bytes of the frame being read arrived
};

struct TableLines {
    explicit TableLines(std::uint16_t port) : alice(port, kAlice), bob(port, kBob) {}
    TimedLine alice, bob;
};

struct Pair {
    TableService service;
    TableLines lines;
    int stones[2] = {0, 0};
    std::int64_t stoneAtNs[2] = {0, 0}; // when each seat's player last received a stone
    // The service's clock: a player's pace is that of a person, a stone a second, however
    // fast the relays run.
    std::int64_t nowMs = 0;

    // The system turns stamping on a moment after it is asked to: the players ask for
    // the table's state until it comes stamped.
    Pair() : service(ServiceOptions{}), lines(service.port()) {
        lines.alice.send(client::changeSeat(0, true));
        lines.bob.send(client::changeSeat(1, true));
        for (int tries = 0; !(lines.alice.stamped() && lines.bob.stamped()); ++tries) {
            if (tries > 2000) throw std::runtime_error("the system does not stamp received data");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lines.alice.send(client::pluginReady(kAlice));
            lines.bob.send(client::pluginReady(kBob));
            turn();
        }
    }
    TimedLine& line(int seat) { return seat == 0 ? lines.alice : lines.bob; }
    void turn() {
        service.step(++nowMs);
        for (int seat = 0; seat < 2; ++seat)
            for (const TimedLine::Arrival& a : line(seat).poll())
                if (isStone(a.packet)) ++stones[seat], stoneAtNs[seat] = a.atNs;
    }
    const TableGame& game() const { return service.hall().server().game(); }
    void startGame() {
        lines.alice.send(client::ready(kAlice));
        lines.bob.send(client::ready(kBob));
        while (!game().running()) turn();
    }
    void endGame() {
        int black = game().blackSeat();
        line(black).send(client::request(black == 0 ? kAlice : kBob, kResign, black));
        while (game().running()) turn();
    }
    // One stone of the player to move, on cells that never line up; the time until the
    // other player has it.
    // Steps the service until the real clock reaches `until`, with a churn when it is due.
    void idle(std::chrono::steady_clock::time_point until, Churn* churn) {
        while (std::chrono::steady_clock::now() < until) {
            if (churn && std::chrono::steady_clock::now() >= nextChurn_) {
                churn->once();
                nextChurn_ = std::chrono::steady_clock::now() + kChurnEvery;
            }
            service.wait(nowMs, 1);
            turn();
        }
    }
    double pacedRelayUs(Churn* churn) {
        if (!game().running()) startGame();
        idle(nextStone_, churn);
        nextStone_ = std::chrono::steady_clock::now() + kStoneEvery;
        return relayUs();
    }
    std::chrono::steady_clock::time_point nextStone_{}, nextChurn_{};

    double relayUs(Flood* flood = nullptr, std::size_t floodBytes = 0) {
        if (!game().running()) startGame();
        if (flood) flood->fill(floodBytes);
        int n = game().moveCount();
        int seat = n % 2 == 0 ? game().blackSeat() : 1 - game().blackSeat();
        int other = 1 - seat, k = n / 2;
        int x = 2 * (k % 8), y = 4 * (k / 8) + (n % 2 == 0 ? 0 : 2);
        int before = stones[other];
        nowMs += 1000;
        std::int64_t sentNs = nowNs();
        line(seat).send(client::stone(seat == 0 ? kAlice : kBob, seat, n + 1, x, y, n % 2 == 0 ? 0 : 1));
        for (int turns = 0; stones[other] == before; ++turns) {
            if (turns > 1'000'000) throw std::runtime_error("a stone was not relayed");
            turn();
        }
        double us = static_cast<double>(stoneAtNs[other] - sentNs) / 1000.0;
        if (game().moveCount() >= kStonesPerGame) endGame();
        return us;
    }
};

double percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

// The medians and 99th percentiles of the relays without and with the disturbance.
void reportRelays(benchmark::State& state, const std::vector<double>& quiet, const std::vector<double>& disturbed,
                  const std::string& disturbance) {
    state.counters["median_quiet_us"] = percentile(quiet, 0.5);
    state.counters["median_" + disturbance + "_us"] = percentile(disturbed, 0.5);
    state.counters["p99_quiet_us"] = percentile(quiet, 0.99);
    state.counters["p99_" + disturbance + "_us"] = percentile(disturbed, 0.99);
}

// The relays without and with a flood that writes `floodBytes` before every stone.
void measureRelays(benchmark::State& state, std::size_t floodBytes) {
    std::vector<double> quiet, flooded;
    for (auto _ : state) {
        try {
            Pair pair;
            for (int i = 0; i < kRelays; ++i) quiet.push_back(pair.relayUs());
            Flood flood(pair.service.port());
            for (int i = 0; i < kRelays; ++i) flooded.push_back(pair.relayUs(&flood, floodBytes));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    reportRelays(state, quiet, flooded, "flood");
}

void BM_StoneRelayUnderFlood(benchmark::State& state) { measureRelays(state, SIZE_MAX); }

// The relays, paced, without and with a client that connects and leaves 50 times a second.
void BM_StoneRelayUnderHelloChurn(benchmark::State& state) {
    std::vector<double> quiet, churned;
    for (auto _ : state) {
        try {
            Pair pair;
            for (int i = 0; i < kPacedRelays; ++i) quiet.push_back(pair.pacedRelayUs(nullptr));
            Churn churn(pair.service.port());
            for (int i = 0; i < kPacedRelays; ++i) churned.push_back(pair.pacedRelayUs(&churn));
            state.counters["arrivals"] = pair.service.users() - 2;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    reportRelays(state, quiet, churned, "churn");
}
BENCHMARK(BM_StoneRelayUnderHelloChurn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The relays, paced, without and with a crowd that connects from 8 addresses, says hello
// and leaves 50 times a second (250 connections in the crowd's half).
void BM_StoneRelayUnderCrowdChurn(benchmark::State& state) {
    std::vector<double> quiet, churned;
    for (auto _ : state) {
        try {
            Pair pair;
            for (int i = 0; i < kPacedRelays; ++i) quiet.push_back(pair.pacedRelayUs(nullptr));
            Churn churn(pair.service.port(), kCrowdAddresses);
            for (int i = 0; i < kPacedRelays; ++i) churned.push_back(pair.pacedRelayUs(&churn));
            state.counters["arrivals"] = pair.service.users() - 2;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    reportRelays(state, quiet, churned, "crowd");
}
BENCHMARK(BM_StoneRelayUnderCrowdChurn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A newcomer says hello right after a crowd of 200 connections from 8 addresses has
// come and gone: the time until its user list reaches it, as pentaserver runs, its
// clock the real one. The crowd spends the pace of hellos: the newcomer waits for the
// next turn the pace gives, and goes first in it.
void BM_AdmissionAfterCrowd(benchmark::State& state) {
    std::vector<double> waits;
    for (auto _ : state) {
        try {
            TableService service{ServiceOptions{}};
            const auto start = std::chrono::steady_clock::now();
            auto elapsedMs = [&] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            Churn crowd(service.port(), kCrowdAddresses);
            for (UserId newcomer = 100; newcomer < 100 + kAdmissions; ++newcomer) {
                for (int i = 0; i < kCrowd; ++i) {
                    crowd.once();
                    service.step(elapsedMs());
                }
                asio::io_context io;
                asio::ip::tcp::socket line(io);
                line.open(asio::ip::tcp::v4());
                // Each newcomer from an address of its own, as people come.
                line.bind({asio::ip::make_address("127.0.2." + std::to_string(newcomer - 99)), 0});
                line.connect({asio::ip::make_address("127.0.0.1"), service.port()});
                Hello hello;
                hello.user.id = newcomer;
                hello.user.nickName = "newcomer" + std::to_string(newcomer);
                const auto sent = std::chrono::steady_clock::now();
                asio::write(line, asio::buffer(helloFrame(hello)));
                line.non_blocking(true);
                for (;;) {
                    service.wait(elapsedMs(), 5);
                    service.step(elapsedMs());
                    std::uint8_t byte;
                    asio::error_code ec;
                    if (line.read_some(asio::buffer(&byte, 1), ec) == 1) break;
                    if (ec && ec != asio::error::would_block) throw std::runtime_error("the newcomer was cut off");
                    if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(30))
                        throw std::runtime_error("the newcomer was not admitted");
                }
                waits.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["median_ms"] = percentile(waits, 0.5);
    state.counters["p99_ms"] = percentile(waits, 0.99);
}
BENCHMARK(BM_AdmissionAfterCrowd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoneRelayUnderFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoneRelayUnderPacedFlood(benchmark::State& state) { measureRelays(state, ServiceOptions{}.readBudget - 96); }
BENCHMARK(BM_StoneRelayUnderPacedFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
