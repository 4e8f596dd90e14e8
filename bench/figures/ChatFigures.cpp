// Figures of the chat: 1000 inbound chat lines, a third of them with emotion codes,
// through ReceiveCommand into the real view of one open table (time per line), and
// the committed private memory that table takes with those lines in its chat (a first
// table is open before, so that what the process loads once is not counted).

#include "bench/figures/Baselines.h"
#include "bench/figures/Figures.h"
#include "tests/e2e/RecordingHost.h"
#include "tests/e2e/TableDriver.h"

#include <string>
#include <vector>

using namespace penta::figures;
using namespace penta::e2e;

namespace {

std::size_t PrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (auto* p = static_cast<std::uint8_t*>(nullptr); VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if (static_cast<std::uint8_t*>(info.BaseAddress) + info.RegionSize < p) break;
    }
    return total;
}

Bytes ChatLine(int i) {
    std::string text = "line " + std::to_string(i) + " of the figure, a few words long";
    if (i % 3 == 0) text += " /0" + std::to_string(10 + i % 80) + " and /000";
    return packets::TableMessage(3003 + i % 5, 67, Bytes(text.begin(), text.end()));
}

struct ChatRun {
    std::vector<double> lineMs;
    double tableMb = 0;
};

const ChatRun& Run() {
    static const ChatRun run = [] {
        ChatRun r;
        GameTable first;
        first.Receive(ChatLine(0));
        const std::size_t before = PrivateBytes();
        GameTable table;
        for (int i = 0; i < 1000; ++i) {
            const Bytes packet = ChatLine(i);
            const auto start = Clock::now();
            table.Receive(packet);
            r.lineMs.push_back(Milliseconds(Clock::now() - start));
        }
        r.tableMb = static_cast<double>(PrivateBytes() - before) / (1024.0 * 1024.0);
        return r;
    }();
    return run;
}

} // namespace

PENTA_FIGURE(chat_line_into_view, "ms") { return Run().lineMs; }
PENTA_BASELINE(chat_line_into_view, 1.5, BareChatLines);
PENTA_FIGURE(chat_table_private_memory_1000_lines, "MB") { return {Run().tableMb}; }
