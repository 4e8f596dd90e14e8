// Two honest players exchange stones through the table service on loopback while, in the
// second half of each run, a hostile client floods it from a thread of its own with the
// longest frames, chat lines past their pace and empty frames. A relay is the time from
// one player's send to the other's receipt of the stone, the service stepped in between.

#include "tools/server/TableClient.h"
#include "tools/server/TableService.h"

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace penta::hall;

namespace {

constexpr UserId kAlice = 21, kBob = 22, kMallory = 40;
constexpr int kRelays = 200;        // per half
constexpr int kStonesPerGame = 60;  // then black resigns and a new game starts

using Clock = std::chrono::steady_clock;

bool isStone(const Bytes& p) { return p.size() >= 11 && p[0] == kTableMessage && p[9] == kUserData && p[10] == kStone; }

struct Pair {
    TableService service;
    TableClient alice, bob;
    int stones[2] = {0, 0};
    // The service's clock: a player's pace is that of a person, a stone a second, however
    // fast the relays run.
    std::int64_t nowMs = 0;

    Pair() : service(ServiceOptions{}) {
        connect(alice, kAlice);
        connect(bob, kBob);
    }
    void connect(TableClient& line, UserId id) {
        HallUser me;
        me.id = id;
        std::string error;
        if (!line.connect("127.0.0.1:" + std::to_string(service.port()), me, error)) throw std::runtime_error(error);
        line.send(0, client::pluginReady(id));
    }
    void turn() {
        service.step(++nowMs);
        for (int seat = 0; seat < 2; ++seat)
            for (Bytes& p : (seat == 0 ? alice : bob).poll(0)) stones[seat] += isStone(p);
    }
    const TableGame& game() const { return service.hall().server().game(); }
    void startGame() {
        alice.send(0, client::ready(kAlice));
        bob.send(0, client::ready(kBob));
        while (!game().running()) turn();
    }
    void endGame() {
        int black = game().blackSeat();
        (black == 0 ? alice : bob).send(0, client::request(black == 0 ? kAlice : kBob, kResign, black));
        while (game().running()) turn();
    }
    // One stone of the player to move, on cells that never line up; the time until the
    // other player has it.
    double relayUs() {
        if (!game().running()) startGame();
        int n = game().moveCount();
        int seat = n % 2 == 0 ? game().blackSeat() : 1 - game().blackSeat();
        int other = 1 - seat, k = n / 2;
        int x = 2 * (k % 8), y = 4 * (k / 8) + (n % 2 == 0 ? 0 : 2);
        int before = stones[other];
        nowMs += 1000;
        auto t0 = Clock::now();
        (seat == 0 ? alice : bob).send(0, client::stone(seat == 0 ? kAlice : kBob, seat, n + 1, x, y, n % 2 == 0 ? 0 : 1));
        for (int turns = 0; stones[other] == before; ++turns) {
            if (turns > 1'000'000) throw std::runtime_error("a stone was not relayed");
            turn();
        }
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (game().moveCount() >= kStonesPerGame) endGame();
        return us;
    }
};

// Floods the service until stopped; the socket blocks when the service reads no more.
class Flood {
public:
    explicit Flood(std::uint16_t port) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        Hello hello;
        hello.user.id = kMallory;
        hello.takeSeat = false;
        Bytes stream = helloFrame(hello);
        asio::write(socket_, asio::buffer(stream));
        Bytes junk = packetFrame(0, Bytes(kMaxFrameBody - 8, 0x7f));  // an unknown packet type
        Bytes chat = packetFrame(0, client::chat(kMallory, std::string(kMaxChatBytes, 'x')));
        for (int i = 0; i < 4; ++i) load_.insert(load_.end(), junk.begin(), junk.end());
        for (int i = 0; i < 64; ++i) load_.insert(load_.end(), chat.begin(), chat.end());
        load_.resize(load_.size() + 64 * 1024, 0);  // empty frames
        thread_ = std::thread([this] {
            asio::error_code ec;
            while (!stop_ && !ec) asio::write(socket_, asio::buffer(load_), ec);
        });
    }
    ~Flood() {
        stop_ = true;
        asio::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        thread_.join();
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    Bytes load_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

void BM_StoneRelayUnderFlood(benchmark::State& state) {
    std::vector<double> quiet, flooded;
    for (auto _ : state) {
        try {
            Pair pair;
            for (int i = 0; i < kRelays; ++i) quiet.push_back(pair.relayUs());
            Flood flood(pair.service.port());
            for (int i = 0; i < kRelays; ++i) flooded.push_back(pair.relayUs());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["median_quiet_us"] = percentile(quiet, 0.5);
    state.counters["median_flood_us"] = percentile(flooded, 0.5);
    state.counters["p99_quiet_us"] = percentile(quiet, 0.99);
    state.counters["p99_flood_us"] = percentile(flooded, 0.99);
}
BENCHMARK(BM_StoneRelayUnderFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
