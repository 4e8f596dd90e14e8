// Figures of the chat: 1000 inbound chat lines, a third of them with emotion codes,
// through ReceiveCommand into the real view of one open table (time per line), and
// the committed private memory that table takes with those lines in its chat (a first
// table is open before, so that what the process loads once is not counted). A flood
// of 150 lines of 300 emotion codes each: time per line and the peak of GDI objects
// above the count before it.

#include "bench/figures/Baselines.h"
#include "bench/figures/Figures.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/RecordingHost.h"
#include "tests/e2e/TableDriver.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace penta::figures;
using namespace penta::e2e;

namespace {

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
        const std::size_t before = CommittedPrivateBytes();
        GameTable table;
        for (int i = 0; i < penta::figures::Runs(1000); ++i) {
            const Bytes packet = ChatLine(i);
            const auto start = Clock::now();
            table.Receive(packet);
            r.lineMs.push_back(Milliseconds(Clock::now() - start));
        }
        r.tableMb = static_cast<double>(CommittedPrivateBytes() - before) / (1024.0 * 1024.0);
        return r;
    }();
    return run;
}

struct FloodRun {
    std::vector<double> lineMs;
    double gdiPeak = 0;
};

const FloodRun& Flood() {
    static const FloodRun run = [] {
        FloodRun r;
        std::string codes;
        for (int i = 0; i < 300; ++i) codes += "/0" + std::string(i % 90 < 10 ? "0" : "") + std::to_string(i % 90);
        const Bytes packet = packets::TableMessage(3003, 67, Bytes(codes.begin(), codes.end()));
        GameTable table;
        const int before = CountHandles().Gdi;
        int peak = before;
        for (int i = 0; i < penta::figures::Runs(150); ++i) {
            const auto start = Clock::now();
            table.Receive(packet);
            r.lineMs.push_back(Milliseconds(Clock::now() - start));
            if (i % 10 == 9) peak = std::max(peak, CountHandles().Gdi);
        }
        r.gdiPeak = peak - before;
        return r;
    }();
    return run;
}

} // namespace

PENTA_FIGURE(chat_emotion_flood_line, "ms") { return Flood().lineMs; }
PENTA_FIGURE(chat_emotion_flood_gdi_peak, "objects") { return {Flood().gdiPeak}; }
PENTA_FIGURE(chat_line_into_view, "ms") { return Run().lineMs; }
PENTA_BASELINE(chat_line_into_view, 1.5, BareChatLines);
PENTA_FIGURE(chat_table_private_memory_1000_lines, "MB") { return {Run().tableMb}; }
