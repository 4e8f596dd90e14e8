// pentaserver: one Gobang table for hosts that meet there: two people on one machine or a
// club on a LAN. It listens on the loopback interface unless told another address.

#include "tools/hall/LocalHall.h"
#include "tools/server/TableService.h"

#include <CLI/CLI.hpp>
#include <asio.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace penta::hall;

namespace {
constexpr std::int64_t kClockTickMs = 50;
}

int main(int argc, char** argv) {
    ServiceOptions options;
    options.port = 5151;
    int port = options.port;
    int computers = 0;
    int waitUsers = 0;
    TableRules rules;
    bool quiet = false;
    bool oneGame = false;
    CLI::App app{"pentaserver: a Gobang table server"};
    app.add_option("--listen", options.address, "address to listen on (0.0.0.0: every interface)")
        ->capture_default_str();
    app.add_option("--port", port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--max-connections", options.maxConnections, "hosts connected at once")
        ->check(CLI::Range(2, 1000))->capture_default_str();
    app.add_option("--max-per-address", options.maxPerAddress, "hosts connected at once from one address")
        ->check(CLI::Range(1, 1000))->capture_default_str();
    std::vector<std::string> members;
    app.add_option("--member", members,
                   "ID=ADDRESS: the user ID is admitted from that address only (repeat for each member)");
    app.add_option("--computers", computers, "computer players at the table")->check(CLI::Range(0, 2));
    app.add_option("--wait-users", waitUsers, "hosts to wait for before the computers sit down");
    app.add_option("--game-seconds", rules.gameSeconds, "game time of each seat");
    app.add_option("--step-seconds", rules.stepSeconds, "time for one move");
    app.add_flag("--swap", rules.swapRule, "white may swap colours after the third move");
    app.add_flag("--fifth-move", rules.fifthChoiceRule, "black offers two fifth moves and white keeps one");
    app.add_flag("--quiet", quiet, "do not log dropped packets");
    app.add_flag("--one-game", oneGame, "the computers play one game only");
    CLI11_PARSE(app, argc, argv);

    for (const std::string& member : members) {
        auto eq = member.find('=');
        long long id = 0;
        if (eq == std::string::npos || eq + 1 == member.size() ||
            std::sscanf(member.substr(0, eq).c_str(), "%lld", &id) != 1 || id < kFirstUserId) {
            std::fprintf(stderr, "pentaserver: --member %s: give ID=ADDRESS with an ID from %lld\n", member.c_str(),
                         static_cast<long long>(kFirstUserId));
            return 2;
        }
        const std::string address = member.substr(eq + 1);
        asio::error_code ec;
        asio::ip::make_address(address.substr(0, address.find('%')), ec);
        if (ec) {
            std::fprintf(stderr, "pentaserver: --member %s: %s is no IPv4 or IPv6 address\n", member.c_str(),
                         address.c_str());
            return 2;
        }
        options.members[id] = address;
    }

    try {
        options.port = static_cast<std::uint16_t>(port);
        TableService service(options, rules, [quiet](const std::string& line) {
            if (!quiet) std::fprintf(stderr, "pentaserver: %s\n", line.c_str());
        });
        if (computers > 0) addComputersAfter(service, waitUsers, computers, !oneGame);
        std::printf("pentaserver: listening on %s:%u\n", options.address.c_str(), static_cast<unsigned>(service.port()));
        std::fflush(stdout);
        auto start = std::chrono::steady_clock::now();
        auto elapsedMs = [start] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        };
        for (;;) {
            service.step(elapsedMs());
            // A packet is relayed as soon as it comes; without traffic the table's clocks
            // still run a few times a second.
            service.wait(elapsedMs(), kClockTickMs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pentaserver: %s\n", e.what());
        return 1;
    }
}
