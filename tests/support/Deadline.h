#pragma once
// The one way tests wait: a deadline bounds a loop that waits for something to happen.
// The deadline only keeps a broken run from hanging; what a test asserts is the event
// it waited for, never how long the wait took.

#include <chrono>
#include <cstdint>
#include <thread>

namespace penta::test {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::chrono::milliseconds span) : start_(Clock::now()), end_(start_ + span) {}
    bool passed() const { return Clock::now() >= end_; }
    // Milliseconds since the deadline was set: a clock for code under test that takes one.
    std::int64_t elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    }

private:
    Clock::time_point start_, end_;
};

// Runs `step` until `done` holds or `limit` has passed, pausing `pause` between rounds;
// tells whether `done` came true. `step` may take the deadline's elapsed milliseconds.
template <class Done, class Step>
bool waitUntil(std::chrono::milliseconds limit, Done done, Step step,
               std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
    const Deadline deadline(limit);
    for (;;) {
        if constexpr (requires { step(std::int64_t{}); }) step(deadline.elapsedMs());
        else step();
        if (done()) return true;
        if (deadline.passed()) return false;
        std::this_thread::sleep_for(pause);
    }
}

// Runs `step` until `limit` has passed: for a program that must go on handling its
// messages for a while.
template <class Step>
void keepRunning(std::chrono::milliseconds limit, Step step,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
    waitUntil(
        limit, [] { return false; }, step, pause);
}

} // namespace penta::test
