// The client's forbidden-move check, table-driven against the plain text search,
// over random mid-game positions; the exact verdict against its frozen former self;
// and applying a full table state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include "bench/baseline/FrozenForbiddenVerdict.h"
#include "game/AnalysisCurve.h"
#include "game/GobangClient.h"
#include "game/RenjuJudge.h"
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

// Positions of random play as the rules allow it: each stone within two cells of one
// already placed, black never on a forbidden point, no five; 10 to 90 stones. Each is
// probed at 16 empty cells within two cells of a stone.
const std::vector<TProbe>& PlayedProbes() {
    static const std::vector<TProbe> probes = [] {
        std::mt19937 rng(11);
        std::vector<TProbe> out;
        auto nearStones = [](const TBoard& board) {
            std::vector<TCell> cells;
            for (int i = 0; i < kCellCount; ++i) {
                const TCell c = TCell::FromIndex(i);
                if (board[i] != kEmptyCell) continue;
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) {
                        const TCell n{c.X + dx, c.Y + dy};
                        near = n.OnBoard() && board[n.Index()] != kEmptyCell;
                    }
                if (near) cells.push_back(c);
            }
            return cells;
        };
        while (out.size() < 4096) {
            TBoard board = EmptyBoard();
            board[TCell{7, 7}.Index()] = kBlack;
            const int stones = 10 + static_cast<int>(rng() % 81);
            for (int placed = 1, tries = 0; placed < stones && tries < 1000; ++tries) {
                const std::vector<TCell> cells = nearStones(board);
                const TCell c = cells[rng() % cells.size()];
                const auto colour = static_cast<TStoneColor>(placed % 2);
                if (JudgeMove(board, c, colour, true).Outcome != TMoveOutcome::Continue) continue;
                board[c.Index()] = colour;
                ++placed;
            }
            std::vector<TCell> cells = nearStones(board);
            std::shuffle(cells.begin(), cells.end(), rng);
            for (std::size_t k = 0; k < cells.size() && k < 16; ++k) out.push_back({board, cells[k]});
        }
        out.resize(4096);
        return out;
    }();
    return probes;
}

// The processor time of the calling thread: the two functions timed on a busy machine
// get the time they would have had on a quiet one.
std::chrono::nanoseconds ThreadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The exact verdict for one cell against the same function as it was (bench/baseline),
// on the same cells of played positions, both timed in every iteration, which of them
// goes first alternating: ns of processor time per cell of each and their ratio.
void BM_ExactForbiddenKind(benchmark::State& state) {
    const auto& probes = PlayedProbes();
    std::size_t differ = 0;
    for (const TProbe& p : probes)
        differ += ExactForbiddenKind(p.Board, p.Cell) != frozen::ForbiddenVerdict(p.Board, p.Cell);
    if (differ != 0) state.SkipWithError("the verdicts differ from the frozen function's");
    auto timed = [&](auto verdict) {
        const auto start = ThreadTime();
        unsigned sum = 0;
        for (const TProbe& p : probes) sum += verdict(p.Board, p.Cell);
        benchmark::DoNotOptimize(sum);
        return ThreadTime() - start;
    };
    auto fresh = [](const TBoard& b, TCell c) { return ExactForbiddenKind(b, c); };
    auto frozen = [](const TBoard& b, TCell c) { return frozen::ForbiddenVerdict(b, c); };
    std::chrono::nanoseconds freshTime{}, todayTime{};
    bool newFirst = true;
    for (auto _ : state) {
        if (newFirst) {
            freshTime += timed(fresh);
            todayTime += timed(frozen);
        } else {
            todayTime += timed(frozen);
            freshTime += timed(fresh);
        }
        newFirst = !newFirst;
    }
    const double cells = static_cast<double>(state.iterations()) * static_cast<double>(probes.size());
    const double freshNs = static_cast<double>(freshTime.count()) / cells;
    const double todayNs = static_cast<double>(todayTime.count()) / cells;
    state.counters["new_ns"] = freshNs;
    state.counters["today_ns"] = todayNs;
    state.counters["ratio"] = freshNs / todayNs;
}
BENCHMARK(BM_ExactForbiddenKind)->Unit(benchmark::kMillisecond);

// Every forbidden point of a board under the exact rule, as the board marks them
// after each move: mid-game positions, and crowded ones of 120 to 160 stones.
void BM_ExactForbiddenPoints(benchmark::State& state) {
    std::mt19937 rng(static_cast<unsigned>(state.range(0)));
    std::normal_distribution<double> spread(7.0, 3.5);
    std::vector<TBoard> boards;
    while (boards.size() < 64) {
        TBoard board = EmptyBoard();
        const int stones = static_cast<int>(state.range(0) + rng() % 41);
        for (int placed = 0; placed < stones;) {
            TCell c{static_cast<int>(spread(rng)), static_cast<int>(spread(rng))};
            if (!c.OnBoard() || board[c.Index()] != kEmptyCell) continue;
            board[c.Index()] = placed++ % 2;
        }
        boards.push_back(board);
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ExactForbiddenPoints(boards[i++ % boards.size()]));
}
BENCHMARK(BM_ExactForbiddenPoints)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

// A view, prompts, companion and music that do nothing: the cost measured is the
// client's own.
class NullView : public IGobangView,
                 public IGobangPrompts,
                 public IGobangCompanion,
                 public IGobangMusic,
                 public IGobangAnalyser {
public:
    bool IsBigLayout() const override { return true; }
    void BeginRelayout(std::uint8_t, bool) override {}
    void PaintChanges() override {}
    void DrawStone(TCell, TStoneColor, TStonePicture, std::int32_t) override {}
    void EraseCell(TCell) override {}
    void DrawLastMoveMark(TCell) override {}
    void DrawForbiddenMark(TCell) override {}
    void EraseForbiddenMark(TCell) override {}
    bool CopyText(const std::string&) override { return true; }
    bool SaveTextFile(const std::string&, const std::string&) override { return true; }
    std::optional<TOutsideText> OpenTextFile(std::size_t) override { return std::nullopt; }
    TOutsideText PasteText(std::size_t) override { return {}; }
    void WipeHover() override {}
    void DrawHoverMark(TCell) override {}
    void DrawCellLabels(TCell, bool) override {}
    void SetBackgroundType(std::uint8_t) override {}
    void SetBoardCursor(TBoardCursor) override {}
    void ReleaseMouseCapture() override {}
    std::optional<TPoint> MousePosition() const override { return std::nullopt; }
    void DrawSeatColor(TSeatSide, TStoneColor) override {}
    void DrawResultPicture(TSeatSide, TResultPicture) override {}
    void DrawRequestMark(TSeatSide, TRequestKind) override {}
    void WipeRequestMark(TSeatSide) override {}
    void DrawReadyMark(TSeatSide) override {}
    void DrawReviewCaption(std::int32_t, std::int32_t, const std::string&, const std::string&) override {}
    void DrawSequenceStone(TCell, TStoneColor, std::int32_t) override {}
    void DrawPreferredStone(TCell, TStoneColor, std::int32_t) override {}
    void PostChatPicture(const TCurvePicture&) override {}
    void ShowSeatLabels(std::uint8_t, TSeatSide, const TSeatLabels&) override {}
    void LoadAvatar(std::uint8_t, const std::string&) override {}
    void SetClock(TClockId, std::int32_t) override {}
    void ShowClocks(bool, bool) override {}
    void SetButtonStates(const TButtonStates&) override {}
    void ShowStepSwitch(bool) override {}
    bool ConfirmWarning(const std::string&) override { return false; }
    bool IsDialogFree() override { return false; }
    TDialogResult AskConfirmation(const std::string&, const std::string&, int) override { return drTimeout; }
    bool IsRegistered() const override { return false; }
    void Send(const std::string&) override {}
    void SendCommand(const std::string&) override {}
    void Start(const std::vector<TCell>&, bool) override {}
    void Cancel() override {}
};

// A full board: 225 moves in a table-state text, with a result to mark.
void BM_ApplyTableState225(benchmark::State& state) {
    std::string text = "0,0,0,0,0,0,3C,1,0,0,0,0,0,0,0,384,3C,384,3C,E1,0,0,1,2,0,0,0,0,0,0,0,,";
    const char digits[] = "0123456789abcde";
    std::vector<int> order(kCellCount);
    for (int i = 0; i < kCellCount; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int i : order) {
        text += digits[i % kBoardSize];
        text += digits[i / kBoardSize];
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    NullView none;
    TGobangClient client(none, none, none, none, none);
    client.ServerData(bytes);
    if (client.State().MoveCount != kCellCount) state.SkipWithError("the table state was not applied");
    for (auto _ : state) client.ServerData(bytes);
}
BENCHMARK(BM_ApplyTableState225)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
