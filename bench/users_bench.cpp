// Sorting the user list's rows by a column, with the own row moved on top.

#include "panels/UserListLogic.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds count rows with ids from 1000 upward. Nick and score come from the index times a large
// prime, taken modulo count or 5000, so the rows start out of order: for 200 rows, row 1 gets
// "player119" and score 4729.
std::vector<std::unique_ptr<TUserInfo>> Rows(int count) {
    std::vector<std::unique_ptr<TUserInfo>> rows;
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<TUserInfo>();
        info->UserID = 1000 + i;
        info->Nick = "player" + std::to_string((i * 7919) % count);
        info->Score = (i * 104729) % 5000;
        info->Money = i;
        rows.push_back(std::move(info));
    }
    return rows;
}

// The direction flips on every iteration, so each sort reverses the last one. Id 1100 is row 100,
// and the check after the loop needs it first in either direction.
void BM_SortUsers200(benchmark::State& state) {
    const int tag = static_cast<int>(state.range(0));
    auto rows = Rows(200);
    bool descending = false;
    for (auto _ : state) {
        SortUserInfos(rows, tag, descending, 1100);
        descending = !descending;
        benchmark::DoNotOptimize(rows.front().get());
    }
    if (rows.front()->UserID != 1100) state.SkipWithError("the own row is not on top");
}
BENCHMARK(BM_SortUsers200)->Arg(ucNick)->Arg(ucScore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
