// Figure of the chat: 1000 inbound chat lines, a third of them with emotion codes,
// through ReceiveCommand into the real view of one open table; prints the median and
// the 90th percentile time per line and the committed private memory that table takes
// (a first table is open before, so that what every process loads once is not counted).

#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

double PrivateMegabytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (auto* p = static_cast<std::uint8_t*>(nullptr); VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if (static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize < p) break;
    }
    return static_cast<double>(total) / (1024.0 * 1024.0);
}

} // namespace

int main() {
    GameTable first;
    if (!first.table.window) return 1;
    first.Receive(TablePacket(3003, 67, Bytes{'/', '0', '0', '0'}));
    const double before = PrivateMegabytes();
    GameTable table;
    if (!table.table.window) return 1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) {
        std::string text = "line " + std::to_string(i) + " of the figure, a few words long";
        if (i % 3 == 0) text += " /0" + std::to_string(10 + i % 80) + " and /000";
        const Bytes packet = TablePacket(3003 + i % 5, 67, Bytes(text.begin(), text.end()));
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        table.Receive(packet);
        QueryPerformanceCounter(&end);
        times.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
    }
    const double after = PrivateMegabytes();
    // The same road for a packet that shows nothing (a mute list): what the view adds is the difference.
    std::vector<double> bare;
    for (int i = 0; i < 1000; ++i) {
        const std::string list = std::to_string(9000 + i) + ",";
        const Bytes packet = TablePacket(0, 146, Bytes(list.begin(), list.end()));
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        table.Receive(packet);
        QueryPerformanceCounter(&end);
        bare.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
    }
    std::sort(bare.begin(), bare.end());
    std::sort(times.begin(), times.end());
    std::printf("chat line into the view, median ms\t%.3f\n", times[times.size() / 2]);
    std::printf("chat line into the view, 90th percentile ms\t%.3f\n", times[times.size() * 9 / 10]);
    std::printf("packet that shows no line, median ms\t%.3f\n", bare[bare.size() / 2]);
    std::printf("private memory of an open table with 1000 chat lines, MB\t%.1f\n", after - before);
    return 0;
}
