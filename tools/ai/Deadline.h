#pragma once
// The bounds of one reply: a point in time that the searches look at as they go and
// stop at, keeping the best move found so far, and a cap on the positions a search
// may keep in memory. The clock is given, so that a search can be driven without
// waiting; a default Deadline never passes and caps nothing.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>

namespace penta::hall {

class Deadline {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Milliseconds = std::chrono::milliseconds;

    static Clock steadyClock() {
        return [] { return std::chrono::steady_clock::now(); };
    }

    Deadline() = default;
    // Passes `budget` after the clock's reading now.
    Deadline(Clock clock, Milliseconds budget) : clock_(std::move(clock)), end_(clock_() + budget) {}

    // A deadline on the same clock that passes `margin` before this one, with the
    // same cap; without a clock, another that never passes.
    Deadline before(Milliseconds margin) const {
        Deadline d = *this;
        if (clock_) d.end_ -= margin;
        return d;
    }

    // Reads the clock; once passed it stays passed.
    bool passed() {
        if (!passed_ && clock_) passed_ = clock_() >= end_;
        return passed_;
    }
    // The time left, none once passed; the most a count can hold when unbounded.
    Milliseconds left() {
        if (!clock_) return Milliseconds::max();
        if (passed()) return Milliseconds::zero();
        return std::chrono::duration_cast<Milliseconds>(end_ - clock_());
    }

    // At most this many positions in memory for one search.
    void capNodes(std::uint64_t nodes) { nodeCap_ = nodes; }
    // A search's node limit cut to what the time left allows at `nodesPerMs` and to
    // the cap: at least one node, so that a search still answers.
    std::uint64_t nodes(std::uint64_t limit, std::uint64_t nodesPerMs) {
        std::uint64_t n = std::min(limit, nodeCap_);
        if (clock_) {
            const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(0, left().count()));
            nodesPerMs = std::max<std::uint64_t>(nodesPerMs, 1);
            if (ms < n / nodesPerMs) n = ms * nodesPerMs;
        }
        return std::max<std::uint64_t>(n, 1);
    }

private:
    Clock clock_;
    std::chrono::steady_clock::time_point end_{};
    bool passed_ = false;
    std::uint64_t nodeCap_ = std::numeric_limits<std::uint64_t>::max();
};

} // namespace penta::hall
