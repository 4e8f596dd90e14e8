// Forced wins and the computer's levels: the VCF search on positions of self-play
// games, the computer's reply time per level, and its strength as the win rate of
// one level against the level below over many games with colours alternating.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "game/GameAnalysis.h"
#include "game/RenjuJudge.h"
#include "game/VcfSolver.h"
#include "bench/baseline/FrozenLevelPicker.h"
#include "tools/ai/LevelPicker.h"
#include "tools/brain/BrainProtocol.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

using namespace penta;
using penta::hall::LevelPicker;

namespace {

template <int Permille>
double Percentile(const std::vector<double>& v) {
    if (v.empty()) return 0;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(Permille / 1000.0 * static_cast<double>(sorted.size() - 1))];
}

struct TPosition {
    TBoard Board;
    TStoneColor ToMove;
};

struct TGame {
    std::vector<TPosition> Positions; // before each move
    std::vector<TCell> Stones;        // the whole game, the opening included
    int Winner = -1;                  // colour, -1 for a draw
};

// Black plays h8, then each side one stone at random within two cells of the
// centre, so that games between the same levels differ.
TBoard RandomOpening(std::mt19937& rng) {
    TBoard board = EmptyBoard();
    board[TCell{7, 7}.Index()] = kBlack;
    std::uniform_int_distribution<int> near(5, 9);
    for (std::int32_t colour : {kWhite, kBlack}) {
        TCell c{near(rng), near(rng)};
        while (board[c.Index()] != kEmptyCell) c = {near(rng), near(rng)};
        board[c.Index()] = colour;
    }
    return board;
}

// A player: its stone for the colour on the board, under the forbidden rule.
using TPlayer = std::function<std::optional<std::pair<int, int>>(const TBoard&, TStoneColor)>;

// The processor time of the calling thread, as a clock: games played on a busy machine
// get the time they would have had on a quiet one.
std::chrono::steady_clock::time_point ThreadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::steady_clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

// The product's computer at a level, as at the table: within the table's reply time.
TPlayer Level(int level) {
    return [level](const TBoard& board, TStoneColor colour) {
        penta::hall::Deadline deadline(ThreadTime, penta::hall::kTableReply);
        return LevelPicker::pick(board, colour, true, level, deadline);
    };
}

// Level 3 as it was (bench/baseline), within the same reply time.
TPlayer FrozenLevelThree() {
    return [](const TBoard& board, TStoneColor colour) {
        penta::hall::Deadline deadline(ThreadTime, penta::hall::kTableReply);
        return penta::hall::frozen::pick(board, colour, true, 3, deadline);
    };
}

// A game from the opening, white to move; players[colour] plays that colour.
TGame PlayGame(TBoard board, const TPlayer (&players)[2]) {
    TGame game;
    // The opening's stones in the order black, white, black.
    for (std::int32_t colour : {kBlack, kWhite})
        for (int i = 0; i < kCellCount; ++i)
            if (board[i] == colour && (colour == kWhite || TCell::FromIndex(i) == TCell{7, 7}))
                game.Stones.push_back(TCell::FromIndex(i));
    for (int i = 0; i < kCellCount; ++i)
        if (board[i] == kBlack && TCell::FromIndex(i) != TCell{7, 7}) game.Stones.push_back(TCell::FromIndex(i));
    TStoneColor colour = kWhite;
    for (int move = 3; move < kCellCount; ++move) {
        game.Positions.push_back({board, colour});
        const auto cell = players[colour](board, colour);
        if (!cell) break;
        const TJudgement j = JudgeMove(board, {cell->first, cell->second}, colour, true);
        board[TCell{cell->first, cell->second}.Index()] = colour;
        game.Stones.push_back({cell->first, cell->second});
        if (j.Outcome == TMoveOutcome::Win) game.Winner = colour;
        if (j.Outcome == TMoveOutcome::Forbidden) game.Winner = OtherColor(colour);
        if (j.Outcome != TMoveOutcome::Continue) break;
        colour = OtherColor(colour);
    }
    return game;
}

TGame PlayGame(TBoard board, const int (&levels)[2]) {
    const TPlayer players[2] = {Level(levels[0]), Level(levels[1])};
    return PlayGame(board, players);
}

// The games of one player against another: each opening played twice with the colours
// swapped, shared out over the machine's processors. Each player's clock is its own
// thread's processor time, so a game goes as it would alone on the machine.
struct TMatch {
    int Games = 0, Wins = 0, Draws = 0, BlackWins = 0;
};

TMatch PlayMatch(unsigned seed, int games, const TPlayer& first, const TPlayer& second) {
    std::mt19937 rng(seed);
    std::vector<TBoard> openings;
    for (int g = 0; g < games; g += 2) openings.push_back(RandomOpening(rng));
    std::atomic<std::size_t> next{0};
    std::atomic<int> wins{0}, draws{0}, blackWins{0};
    const auto play = [&] {
        for (std::size_t g = next++; g < 2 * openings.size(); g = next++) {
            const TStoneColor firstColour = g % 2 == 0 ? kBlack : kWhite;
            TPlayer players[2];
            players[firstColour] = first;
            players[OtherColor(firstColour)] = second;
            const TGame game = PlayGame(openings[g / 2], players);
            wins += game.Winner == firstColour;
            draws += game.Winner < 0;
            blackWins += game.Winner == kBlack;
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) threads.emplace_back(play);
    }
    return {static_cast<int>(2 * openings.size()), wins, draws, blackWins};
}

void ReportMatch(benchmark::State& state, const TMatch& match) {
    state.counters["games"] = match.Games;
    state.counters["win_pct"] = 100.0 * match.Wins / match.Games;
    state.counters["draw_pct"] = 100.0 * match.Draws / match.Games;
    state.counters["black_win_pct"] = 100.0 * match.BlackWins / match.Games;
}

// Positions of self-play games between levels 1 and 2, colours alternating.
const std::vector<TPosition>& SelfPlayPositions() {
    static const std::vector<TPosition> positions = [] {
        std::mt19937 rng(23);
        std::vector<TPosition> out;
        for (int g = 0; g < 16; ++g) {
            const int levels[2] = {g % 2 ? 1 : 2, g % 2 ? 2 : 1};
            const TGame game = PlayGame(RandomOpening(rng), levels);
            out.insert(out.end(), game.Positions.begin(), game.Positions.end());
        }
        return out;
    }();
    return positions;
}

constexpr int kSamples = 400;

// One VCF search for the side to move, with the default bound of plies and nodes.
void BM_VcfSearch(benchmark::State& state) {
    static std::size_t next = 0;
    const TPosition& p = SelfPlayPositions()[next++ % SelfPlayPositions().size()];
    for (auto _ : state) benchmark::DoNotOptimize(FindVcf(p.Board, p.ToMove, true));
}
BENCHMARK(BM_VcfSearch)
    ->Iterations(1)
    ->Repetitions(kSamples)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->Unit(benchmark::kMicrosecond);

// The computer's reply at a level, on the same positions.
void BM_Reply(benchmark::State& state) {
    static std::size_t next[4] = {};
    const int level = static_cast<int>(state.range(0));
    const auto& positions = SelfPlayPositions();
    const TPosition& p = positions[(next[level]++ * 7) % positions.size()];
    for (auto _ : state) benchmark::DoNotOptimize(LevelPicker::pick(p.Board, p.ToMove, true, level));
}
BENCHMARK(BM_Reply)
    ->ArgName("level")
    ->DenseRange(1, 3)
    ->Iterations(1)
    ->Repetitions(kSamples / 2)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->Unit(benchmark::kMillisecond);

// Level 3 as it was (bench/baseline) on the same positions: the time the new one is
// held to.
void BM_FrozenLevelThreeReply(benchmark::State& state) {
    static std::size_t next = 0;
    const auto& positions = SelfPlayPositions();
    const TPosition& p = positions[(next++ * 7) % positions.size()];
    penta::hall::Deadline unbounded;
    for (auto _ : state) benchmark::DoNotOptimize(penta::hall::frozen::pick(p.Board, p.ToMove, true, 3, unbounded));
}
BENCHMARK(BM_FrozenLevelThreeReply)
    ->Iterations(1)
    ->Repetitions(kSamples / 2)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->Unit(benchmark::kMillisecond);

// The analysis of a whole self-play game (level 2 against level 1) of at least 80 stones:
// every position searched for the VCF and the VCT of the side to move within the
// analysis's node budget, for the opponent's win against every defence, and else valued
// by the tree search; a move played off a win's first cell is checked for whether it
// kept the win.
void BM_AnalyseGame(benchmark::State& state) {
    static const std::vector<TGame> games = [] {
        std::mt19937 rng(5);
        std::vector<TGame> out;
        while (out.size() < 8) {
            TGame game = PlayGame(RandomOpening(rng), {2, 1});
            if (game.Stones.size() >= 80) out.push_back(std::move(game));
        }
        return out;
    }();
    static std::size_t next = 0;
    const TGame& game = games[next++ % games.size()];
    std::size_t unsettled = 0;
    for (auto _ : state) {
        const TGameAnalysis analysis = AnalyseGame(game.Stones, true);
        unsettled = analysis.Unsettled.size();
        benchmark::DoNotOptimize(analysis);
    }
    state.counters["stones"] = static_cast<double>(game.Stones.size());
    state.counters["unsettled_positions"] = static_cast<double>(unsettled);
}
BENCHMARK(BM_AnalyseGame)
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Percentile<1000>)
    ->Unit(benchmark::kMillisecond);

// The same analysis of a game of 60 stones (the first 60 of such self-play games, 61
// positions), as "分析" runs it with its default budget; positions_per_s counts the
// positions valued in a second of the run.
void BM_AnalyseGameOfSixty(benchmark::State& state) {
    static const std::vector<std::vector<TCell>> games = [] {
        std::mt19937 rng(7);
        std::vector<std::vector<TCell>> out;
        while (out.size() < 8) {
            TGame game = PlayGame(RandomOpening(rng), {2, 1});
            if (game.Stones.size() >= 60) out.emplace_back(game.Stones.begin(), game.Stones.begin() + 60);
        }
        return out;
    }();
    static std::size_t next = 0;
    const std::vector<TCell>& game = games[next++ % games.size()];
    std::size_t positions = 0;
    for (auto _ : state) {
        const TGameAnalysis analysis = AnalyseGame(game, true);
        positions += analysis.Values.size();
        benchmark::DoNotOptimize(analysis);
    }
    state.counters["positions_per_s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyseGameOfSixty)
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Percentile<1000>)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Games of a level against the level below, colours alternating, each opening played
// twice with the colours swapped. Win rates are of the stronger level; a draw is no win.
void BM_Strength(benchmark::State& state) {
    const int strong = static_cast<int>(state.range(0));
    TMatch match;
    for (auto _ : state)
        match = PlayMatch(static_cast<unsigned>(strong), static_cast<int>(state.range(1)), Level(strong),
                          Level(strong - 1));
    ReportMatch(state, match);
}
BENCHMARK(BM_Strength)
    ->ArgNames({"level", "games"})
    ->Args({2, 200})
    ->Args({3, 200})
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Level 3 against its frozen copy (bench/baseline), each at the table's reply time; colours alternate, each opening
// played twice with the colours swapped. Win rates are of today's level 3.
void BM_LevelThreeAgainstFrozen(benchmark::State& state) {
    TMatch match;
    for (auto _ : state) match = PlayMatch(30, static_cast<int>(state.range(0)), Level(3), FrozenLevelThree());
    ReportMatch(state, match);
}
BENCHMARK(BM_LevelThreeAgainstFrozen)
    ->ArgName("games")
    ->Arg(200)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The brain's reply at level 3 under "INFO timeout_turn 1000", from the BOARD command
// to its move, on positions of the self-play games.
void BM_BrainReplyUnderTurnLimit(benchmark::State& state) {
    static std::size_t next = 0;
    const auto& positions = SelfPlayPositions();
    const TPosition& p = positions[(next++ * 11) % positions.size()];
    penta::hall::BrainProtocol brain(3);
    brain.handle("START 15");
    brain.handle("INFO rule 4");
    brain.handle("INFO timeout_turn 1000");
    // The brain's stones are the side to move's.
    std::vector<std::string> lines{"BOARD"};
    for (int i = 0; i < kCellCount; ++i)
        if (p.Board[i] != kEmptyCell)
            lines.push_back(std::to_string(i % kBoardSize) + "," + std::to_string(i / kBoardSize) + "," +
                            (p.Board[i] == p.ToMove ? "1" : "2"));
    for (const std::string& line : lines) brain.handle(line);
    for (auto _ : state) benchmark::DoNotOptimize(brain.handle("DONE"));
}
BENCHMARK(BM_BrainReplyUnderTurnLimit)
    ->Iterations(1)
    ->Repetitions(kSamples / 2)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile<990>)
    ->ComputeStatistics("max", Percentile<1000>)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
