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

// The longest a quiet server sleeps between steps, so table clocks advance at least every 50 ms.
constexpr std::int64_t kClockTickMs = 50;

// Holds the parsed command line. port is an int, so that CLI11 can range-check it before it is
// narrowed into options.port.
struct ServerSettings {
    ServiceOptions options;
    int port = 5151;
    int computers = 0;
    int waitUsers = 0;
    TableRules rules;
    bool quiet = false;
    bool oneGame = false;
    // Raw ID=ADDRESS strings, which main() turns into options.members through addMember once
    // parsing is done.
    std::vector<std::string> members;
};

void addOptions(CLI::App& app, ServerSettings& s) {
    app.add_option("--listen", s.options.address, "address to listen on (0.0.0.0: every interface)")
        ->capture_default_str();
    // The range 0..65535 keeps the narrowing to std::uint16_t in serve() exact.
    app.add_option("--port", s.port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--max-connections", s.options.maxConnections, "hosts connected at once")
        ->check(CLI::Range(2, 1000))
        ->capture_default_str();
    app.add_option("--max-per-address", s.options.maxPerAddress, "hosts connected at once from one address")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--member", s.members,
                   "ID=ADDRESS: the user ID is admitted from that address only (repeat for each member)");
    // This caps the computers at the table at two; addComputersAfter clamps the count again.
    app.add_option("--computers", s.computers, "computer players at the table")->check(CLI::Range(0, 2));
    // No range check here: the value is handed unchanged to addComputersAfter.
    app.add_option("--wait-users", s.waitUsers, "hosts to wait for before the computers sit down");
    app.add_option("--game-seconds", s.rules.gameSeconds, "game time of each seat");
    app.add_option("--step-seconds", s.rules.stepSeconds, "time for one move");
    app.add_flag("--swap", s.rules.swapRule, "white may swap colours after the third move");
    app.add_flag("--fifth-move", s.rules.fifthChoiceRule, "black offers two fifth moves and white keeps one");
    app.add_flag("--quiet", s.quiet, "do not log dropped packets");
    // Inverted into addComputersAfter's playAgain argument.
    app.add_flag("--one-game", s.oneGame, "the computers play one game only");
}

// "ID=ADDRESS" into the members' table; false (with the reason on stderr) for anything else.
bool addMember(const std::string& member, ServiceOptions& options) {
    auto eq = member.find('=');
    long long id = 0;
    if (eq == std::string::npos || eq + 1 == member.size() ||
        std::sscanf(member.substr(0, eq).c_str(), "%lld", &id) != 1 || id < kFirstUserId) {
        std::fprintf(stderr, "pentaserver: --member %s: give ID=ADDRESS with an ID from %lld\n", member.c_str(),
                     static_cast<long long>(kFirstUserId));
        return false;
    }
    const std::string address = member.substr(eq + 1);
    asio::error_code ec;
    // Any '%' zone suffix is cut off before the check, so "fe80::1%3" is checked as "fe80::1", but
    // the stored address keeps the suffix.
    asio::ip::make_address(address.substr(0, address.find('%')), ec);
    if (ec) {
        std::fprintf(stderr, "pentaserver: --member %s: %s is no IPv4 or IPv6 address\n", member.c_str(),
                     address.c_str());
        return false;
    }
    // A repeated ID keeps the address given last.
    options.members[id] = address;
    return true;
}

// Never returns: the loop only ends when an exception leaves it, which main() reports.
[[noreturn]] void serve(ServerSettings& s) {
    // Copied again because parsing may have changed s.port since main() set the default.
    s.options.port = static_cast<std::uint16_t>(s.port);
    TableService service(s.options, s.rules, [quiet = s.quiet](const std::string& line) {
        if (!quiet) std::fprintf(stderr, "pentaserver: %s\n", line.c_str());
    });
    if (s.computers > 0) addComputersAfter(service, s.waitUsers, s.computers, !s.oneGame);
    // service.port() is the port actually bound, which differs from the option when 0 asked for
    // any free port.
    std::printf("pentaserver: listening on %s:%u\n", s.options.address.c_str(), static_cast<unsigned>(service.port()));
    std::fflush(stdout);
    // Times are measured from server start on the steady clock, so changes to the wall clock do
    // not disturb the table clocks.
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
}

} // namespace

int main(int argc, char** argv) {
    ServerSettings settings;
    // Keeps options.port in step with the default before parsing; serve() copies the parsed value
    // over it.
    settings.options.port = static_cast<std::uint16_t>(settings.port);
    CLI::App app{"pentaserver: a Gobang table server"};
    addOptions(app, settings);
    // The macro returns from main on bad options or a help request.
    CLI11_PARSE(app, argc, argv);
    for (const std::string& member : settings.members)
        if (!addMember(member, settings.options)) return 2;
    try {
        serve(settings);
    } catch (const std::exception& e) {
        // Anything thrown while setting up or serving ends the process with code 1 and the message
        // on stderr.
        std::fprintf(stderr, "pentaserver: %s\n", e.what());
        return 1;
    }
}
