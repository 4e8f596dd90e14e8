#include "game/RenjuRules.h"
#include "tools/ai/ComputerPlayer.h"
#include "tools/ai/LocalHall.h"
#include "tools/server/HallBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using penta::hall::Board;
using penta::hall::RenjuJudge;

namespace {

// Positions of random play around the centre, with 8 to 60 stones, black and white
// alternating; the cells judged are the empty ones next to a stone.
struct Sample {
    Board board;
    std::vector<int> cells;
};

std::vector<Sample> samples(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Sample> out;
    while (static_cast<int>(out.size()) < count) {
        Sample s{penta::hall::emptyBoard(), {}};
        int stones = 8 + static_cast<int>(rng() % 53);
        std::uniform_int_distribution<int> coord(2, 12);
        for (int placed = 0; placed < stones;) {
            int i = penta::hall::cellIndex(coord(rng), coord(rng));
            if (s.board[i] != penta::hall::kEmpty) continue;
            s.board[i] = static_cast<std::int8_t>(placed % 2);
            ++placed;
        }
        for (int i = 0; i < penta::hall::kCells; ++i) {
            if (s.board[i] != penta::hall::kEmpty) continue;
            int x = i % 15, y = i / 15;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = penta::hall::onBoard(x + dx, y + dy) && s.board[penta::hall::cellIndex(x + dx, y + dy)] != penta::hall::kEmpty;
            if (near) s.cells.push_back(i);
        }
        out.push_back(std::move(s));
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// One exact judgement of a black stone, timed call by call.
void BM_ExactJudgementOfAMove(benchmark::State& state) {
    auto positions = samples(200, 7);
    std::vector<double> micros;
    for (auto _ : state) {
        for (const Sample& s : positions)
            for (int cell : s.cells) {
                auto t0 = std::chrono::steady_clock::now();
                auto j = RenjuJudge::judgeMove(s.board, cell % 15, cell / 15, penta::hall::kBlack, true);
                auto t1 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(j);
                micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["worst_us"] = percentile(micros, 1.0);
    state.counters["moves"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_ExactJudgementOfAMove)->Iterations(3)->Unit(benchmark::kMillisecond);

// The computer's reply times over whole games between two computers.
void BM_ComputerReplyOverAGame(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        penta::hall::TableRules rules;
        rules.gameSeconds = 1'000'000;
        penta::hall::LocalHall hall(rules);
        auto& black = hall.addComputer(1, "a", false);
        auto& white = hall.addComputer(2, "b", false);
        for (auto* p : {&black, &white})
            for (auto us : p->thinkTimes()) micros.push_back(static_cast<double>(us));
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["worst_us"] = percentile(micros, 1.0);
    state.counters["replies"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_ComputerReplyOverAGame)->Iterations(3)->Unit(benchmark::kMillisecond);

// How often the client's quick warning and the exact judgement disagree about a black
// stone being forbidden, over random positions.
void BM_QuickWarningAgainstExactJudgement(benchmark::State& state) {
    auto positions = samples(2000, 11);
    double cells = 0, quickOnly = 0, exactOnly = 0, kindDiffers = 0, forbidden = 0;
    for (auto _ : state) {
        cells = quickOnly = exactOnly = kindDiffers = forbidden = 0;
        for (const Sample& s : positions) {
            penta::TBoard board = penta::EmptyBoard();
            for (int i = 0; i < penta::hall::kCells; ++i) board[i] = s.board[i];
            for (int cell : s.cells) {
                auto quick = penta::ForbiddenKindAt(board, penta::TCell::FromIndex(cell), penta::kBlack, true);
                auto exact = static_cast<std::uint8_t>(RenjuJudge::forbiddenAt(s.board, cell % 15, cell / 15));
                cells += 1;
                forbidden += exact != 0;
                quickOnly += quick != 0 && exact == 0;
                exactOnly += quick == 0 && exact != 0;
                kindDiffers += quick != 0 && exact != 0 && quick != exact;
            }
        }
    }
    state.counters["cells"] = cells;
    state.counters["exact_forbidden_pct"] = 100 * forbidden / cells;
    state.counters["disagree_pct"] = 100 * (quickOnly + exactOnly) / cells;
    state.counters["quick_only_pct"] = 100 * quickOnly / cells;
    state.counters["exact_only_pct"] = 100 * exactOnly / cells;
    state.counters["kind_differs_pct"] = 100 * kindDiffers / cells;
    state.counters["disagree_of_flagged_pct"] = 100 * (quickOnly + exactOnly) / std::max(1.0, forbidden + quickOnly);
}
BENCHMARK(BM_QuickWarningAgainstExactJudgement)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
