// Writes one valid packet of each inbound type and sub-code into a folder: the
// seed corpus of the hub's fuzz targets.  Usage: hub_corpus <folder>

#include "tests/support/HubPackets.h"

#include <cstdio>
#include <fstream>
#include <string>

using packets::Bytes;

// Returns 2 on a wrong argument count, 1 as soon as a file cannot be written, and 0 once every
// seed is on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Value-initialised, so every field not set here is zero; only the two counting flags and the
    // game count are set for the parameters seed.
    TTableParams params{};
    params.ScoreCounted = 1;
    params.MoneyCounted = 1;
    params.RequiredGames = 3;
    // One score record each for the result seed; GameResult receives both, in this order.
    TScoreResult win{1001, 10, 110, 5, 505}, loss{2, -10, 90, -5, 495};
    // Eleven bytes, all zero except the first, form the payload of the sub-code 21 seed.
    Bytes reply(11, 0);
    reply[0] = 1;
    // Each name becomes the file name. It starts with the packet type and, for type 3, the
    // sub-code, matching the arguments passed, so the files sort by kind.
    const std::pair<const char*, Bytes> seeds[] = {
        {"03-17-stone", packets::TableMessage(0, 17, Bytes{3, 7, 7, 0})},
        {"03-17-params",
         packets::TableMessage(0, 17, packets::TableParamsRecord(params, {packets::Roster(2, "two", 1)}))},
        {"03-17-tip", packets::TableMessage(0, 17, Bytes{254, 'h', 'i', 0})},
        {"03-18-server", packets::TableMessage(0, 18, Bytes{1, 2, 3})},
        {"03-19-ready", packets::UserReady(2, 2)},
        {"03-20-expel", packets::Expel(0, 2, 1001, 1, "reason")},
        {"03-21-safebox", packets::TableMessage(0, 21, reply)},
        {"03-33-look", packets::LookPermission(0, 1001, 1)},
        {"03-49-start", packets::TableMessage(0, 49)},
        {"03-50-over", packets::TableMessage(0, 50)},
        {"03-65-system", packets::TableText(0, 65, "system")},
        {"03-66-shout", packets::TableText(2, 66, "[two]:hello")},
        {"03-67-chat", packets::TableText(2, 67, "hello&wave")},
        {"03-73-kind", packets::TableText(0, 73, "9@kind")},
        {"03-82-admin", packets::AdminText(0, 5, 1, "admin")},
        {"03-112-mood", packets::Mood(2, 0, 2, 1, "mood")},
        {"03-145-admins", packets::TableText(0, 145, "2,5,")},
        {"03-146-muted", packets::TableText(5, 146, "2,")},
        {"03-147-extra", packets::TableText(0, 147, "1001,")},
        {"04-seat-data", packets::SeatEvent(2, 2, 1, Bytes{1, 2})},
        {"08-right", packets::UserRight(1001, 2)},
        {"09-list", packets::UserList({packets::User(1001, "me", 0, true), packets::User(2, "two", 1, true)})},
        {"10-enter", packets::UserEnter(packets::User(3, "three", 1, false))},
        {"12-leave", packets::UserLeave(2)},
        {"14-seat", packets::UserSeat(2, 1, 0)},
        {"16-result", packets::GameResult(1, {win, loss})},
        {"19-kick", packets::AdminKick(0, 5, 2, "reason")},
        {"30-status", packets::UserStatus(2, 4)},
        {"31-text", packets::TableTextPacket(7, "notice")},
        {"51-check", packets::Challenge(51)},
        {"52-challenge", packets::Challenge(52)},
    };
    for (auto& [name, bytes] : seeds) {
        // The folder is joined with a forward slash and is not created. A missing folder makes the
        // open fail, and the check below catches that.
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Stops at the first failing file and leaves the files already written in place.
        if (!out) return 1;
    }
    return 0;
}
