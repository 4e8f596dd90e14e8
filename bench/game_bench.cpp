// The client's forbidden-move check, table-driven against the plain text search,
// over random mid-game positions; and applying a full table state.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/RenjuRules.h"
#include "tests/game/RenjuReference.h"

using namespace penta;

namespace {

struct TProbe {
    TBoard Board;
    TCell Cell;
};

// Mid-game positions: 30 to 90 stones, alternating colours, near the centre;
// each probed at an empty cell next to the stones.
const std::vector<TProbe>& Probes() {
    static const std::vector<TProbe> probes = [] {
        std::mt19937 rng(7);
        std::vector<TProbe> out;
        std::normal_distribution<double> spread(7.0, 3.0);
        while (out.size() < 4096) {
            TBoard board = EmptyBoard();
            const int stones = 30 + static_cast<int>(rng() % 61);
            for (int placed = 0; placed < stones;) {
                int x = static_cast<int>(spread(rng)), y = static_cast<int>(spread(rng));
                TCell c{x, y};
                if (!c.OnBoard() || board[c.Index()] != kEmptyCell) continue;
                board[c.Index()] = placed++ % 2;
            }
            for (int tries = 0; tries < 8; ++tries) {
                TCell c{static_cast<int>(spread(rng)), static_cast<int>(spread(rng))};
                if (c.OnBoard() && board[c.Index()] == kEmptyCell) out.push_back({board, c});
            }
        }
        return out;
    }();
    return probes;
}

void BM_ForbiddenKindAt_Tables(benchmark::State& state) {
    const auto& probes = Probes();
    RenjuForbiddenKind(probes[0].Board, probes[0].Cell, kBlack); // builds the tables
    std::size_t i = 0;
    for (auto _ : state) {
        const TProbe& p = probes[i++ & (probes.size() - 1)];
        benchmark::DoNotOptimize(ForbiddenKindAt(p.Board, p.Cell, kBlack, true));
    }
}
BENCHMARK(BM_ForbiddenKindAt_Tables);

void BM_ForbiddenKindAt_PlainText(benchmark::State& state) {
    const auto& probes = Probes();
    std::size_t i = 0;
    for (auto _ : state) {
        const TProbe& p = probes[i++ & (probes.size() - 1)];
        benchmark::DoNotOptimize(reference::ForbiddenKindAt(p.Board, p.Cell, kBlack, true));
    }
}
BENCHMARK(BM_ForbiddenKindAt_PlainText);

} // namespace

BENCHMARK_MAIN();
