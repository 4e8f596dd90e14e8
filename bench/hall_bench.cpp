#include "game/RenjuRules.h"
#include "tools/ai/MovePicker.h"
#include "tools/board/HallBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using penta::hall::Board;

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
            s.board[i] = static_cast<penta::TStoneColor>(placed % 2);
            ++placed;
        }
        for (int i = 0; i < penta::hall::kCells; ++i) {
            if (s.board[i] != penta::hall::kEmpty) continue;
            int x = i % 15, y = i / 15;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = penta::hall::onBoard(x + dx, y + dy) &&
                           s.board[penta::hall::cellIndex(x + dx, y + dy)] != penta::hall::kEmpty;
            if (near) s.cells.push_back(i);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// A statistic over the repetitions of a benchmark that runs one call per repetition:
// the share p of the calls took at most this long.
template <int Permille>
double Percentile(const std::vector<double>& v) {
    if (v.empty()) return 0;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(Permille / 1000.0 * static_cast<double>(sorted.size() - 1))];
}

// Each repetition is one call, so that the aggregates (median, p99, max) are of calls.
constexpr int kCalls = 3000;

struct Probe {
    const Board* board;
    int cell;
};

const std::vector<Probe>& Probes() {
    static const std::vector<Sample> positions = samples(200, 7);
    static const std::vector<Probe> probes = [] {
        std::vector<Probe> out;
        for (const Sample& s : positions)
            for (int cell : s.cells) out.push_back({&s.board, cell});
        return out;
    }();
    return probes;
}

// One exact judgement of a black stone.
void BM_ExactJudgementOfAMove(benchmark::State& state) {
    static std::size_t next = 0;
    const Probe& p = Probes()[next++ % Probes().size()];
    for (auto _ : state)
        benchmark::DoNotOptimize(penta::JudgeMove(*p.board, {p.cell % 15, p.cell / 15}, penta::kBlack, true));
}
BENCHMARK(BM_ExactJudgementOfAMove)
    ->Iterations(1)
    ->Repetitions(kCalls)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->ComputeStatistics("max", Percentile<1000>)
    ->Unit(benchmark::kMicrosecond);

// The computer's choice of its next stone, on the same positions, for the colour to move.
void BM_ComputerMoveChoice(benchmark::State& state) {
    static std::size_t next = 0;
    const Probe& p = Probes()[next++ % Probes().size()];
    int stones = 0;
    for (std::int32_t c : *p.board) stones += c != penta::hall::kEmpty;
    const penta::TStoneColor color = stones % 2 == 0 ? penta::kBlack : penta::kWhite;
    for (auto _ : state) benchmark::DoNotOptimize(penta::hall::MovePicker::pick(*p.board, color, true));
}
BENCHMARK(BM_ComputerMoveChoice)
    ->Iterations(1)
    ->Repetitions(kCalls)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->ComputeStatistics("max", Percentile<1000>)
    ->Unit(benchmark::kMicrosecond);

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
                auto exact = static_cast<std::uint8_t>(penta::ExactForbiddenKind(s.board, {cell % 15, cell / 15}));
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
