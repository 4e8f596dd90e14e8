#include "tools/hall/LocalHall.h"

#include "tools/server/TableService.h"

#include <algorithm>
#include <memory>

namespace penta::hall {

namespace {

// A computer player as a user of a table in this process.
class SeatedComputer final : public InstantPlayer {
public:
    SeatedComputer(UserId id, bool playAgain, int level) : player(id, playAgain, level) {}
    std::vector<Bytes> start() override { return player.start(); }
    std::vector<Bytes> receive(std::span<const std::uint8_t> packet) override { return player.receive(packet); }

    ComputerPlayer player;
};

} // namespace

ComputerPlayer& addComputer(LocalTable& table, UserId id, const std::string& nickName, bool playAgain, int level) {
    auto seated = std::make_unique<SeatedComputer>(id, playAgain, level);
    ComputerPlayer& player = seated->player;
    table.addPlayer(id, nickName, std::move(seated));
    return player;
}

void addComputersAfter(TableService& service, int users, int computers, bool playAgain) {
    const int count = std::clamp(computers, 0, kMaxComputers);
    service.seatAfter(users, [count, playAgain](LocalTable& table) {
        for (int i = 0; i < count; ++i)
            addComputer(table, kFirstComputerId + i, i == 0 ? "电脑" : "电脑" + std::to_string(i + 1), playAgain);
    });
}

} // namespace penta::hall
