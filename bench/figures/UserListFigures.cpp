// Figures of the user list in the real table window: a list packet of 200 users
// through ReceiveCommand into the panel and its list view, 200 users entering one by
// one (per entry), a header click that sorts 200 rows, and 2,000 users entering and
// leaving in batches of 100 (per batch, at the start and at the end of the crowd).
// Target: the 200-user list packet under 20 ms.

#include "bench/figures/Baselines.h"
#include "bench/figures/Figures.h"
#include "tests/e2e/TableDriver.h"
#include "tests/support/HubPackets.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace penta::e2e;
using namespace penta::figures;

namespace {

std::vector<STRU_PLUGIN_USERINFO> Watchers(int count, std::int64_t firstID) {
    std::vector<STRU_PLUGIN_USERINFO> users;
    for (int i = 0; i < count; ++i) {
        STRU_PLUGIN_USERINFO u = packets::User(firstID + i, "watcher" + std::to_string(i));
        u.Score = (i * 7919) % 1000;
        u.Money = i;
        users.push_back(u);
    }
    return users;
}

HWND ListView(const GameTable& t) { return FindDescendant(t.table.window, L"SysListView32"); }

void ClickHeader(HWND view, int column) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = view;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    SendMessageW(GetParent(view), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

} // namespace

PENTA_FIGURE(user_list_packet_200, "ms") {
    const Bytes list = packets::UserList(Watchers(200, 50000));
    std::unique_ptr<GameTable> t;
    return TimesMs(
        10,
        [&] {
            t.reset();
            t = std::make_unique<GameTable>();
        },
        [&] { t->Receive(list); });
}
PENTA_BASELINE(user_list_packet_200, 1.5, BareListFill200);

PENTA_FIGURE(user_list_enter_each_of_200, "ms") {
    GameTable t;
    std::vector<Bytes> entries;
    for (const auto& u : Watchers(200, 60000)) entries.push_back(packets::UserEnter(u));
    std::size_t next = 0;
    return TimesMs(
        200, [] {}, [&] { t.Receive(entries[next++]); });
}
PENTA_BASELINE(user_list_enter_each_of_200, 2, BareRowInsertAndRepaint);

PENTA_FIGURE(user_list_sort_200, "ms") {
    GameTable t;
    t.Receive(packets::UserList(Watchers(200, 70000)));
    HWND view = ListView(t);
    return TimesMs(
        20, [] {}, [&] { ClickHeader(view, 3); });
}
PENTA_BASELINE(user_list_sort_200, 2, BareListSort200);

namespace {

// 2,000 users pass through the table in batches of 100, each batch entering and then
// leaving; the times of the first and of the last five batches.
const std::array<std::vector<double>, 2>& ChurnTimes() {
    static const std::array<std::vector<double>, 2> samples = [] {
        const int batches = penta::figures::Runs(20), sampled = std::min(5, batches / 2);
        constexpr int kBatch = 100;
        std::array<std::vector<double>, 2> out;
        GameTable t;
        std::int64_t nextID = 100000;
        for (int b = 0; b < batches; ++b) {
            std::vector<Bytes> enters, leaves;
            for (const auto& u : Watchers(kBatch, nextID)) {
                enters.push_back(packets::UserEnter(u));
                leaves.push_back(packets::UserLeave(u.UserID));
            }
            nextID += kBatch;
            const auto start = Clock::now();
            for (const Bytes& p : enters) t.Receive(p);
            for (const Bytes& p : leaves) t.Receive(p);
            const double ms = Milliseconds(Clock::now() - start);
            if (b < sampled) out[0].push_back(ms);
            if (b >= batches - sampled) out[1].push_back(ms);
            t.table.host.Calls.clear(); // the recording host would keep every request
        }
        return out;
    }();
    return samples;
}

} // namespace

PENTA_FIGURE(user_churn_start_per_100, "ms") { return ChurnTimes()[0]; }
PENTA_FIGURE(user_churn_end_per_100, "ms") { return ChurnTimes()[1]; }
