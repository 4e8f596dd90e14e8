#pragma once
// Figures of the Windows programs under Wine: each figure is a named list of samples
// in one unit; the program prints the median of each. Not a test: nothing here fails.
//
//   PENTA_FIGURE(table_pointer_move, "ms") { return TimesMs(100, [] {}, [&] { ... }); }

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace penta::figures {

struct Figure {
    std::string name;
    std::string unit;
    std::function<std::vector<double>()> samples;
};

std::vector<Figure>& Registry();

// A quick pass (--quick) runs every figure with each measurement taken at most twice:
// it shows that the program runs, and its figures mean nothing.
bool& QuickPass();
inline int Runs(int runs) { return QuickPass() && runs > 2 ? 2 : runs; }

struct Registration {
    Registration(const char* name, const char* unit, std::function<std::vector<double>()> samples) {
        Registry().push_back({name, unit, std::move(samples)});
    }
};

// The bare work a figure is compared with: the system's controls doing what the figure
// shows, with nothing of ours around them. It runs right after its figure, in the same
// unit; the program prints its median and the figure's ratio to it, against `target`.
struct Baseline {
    std::string figure;
    double target = 0; // the ratio to reach; 0 when none is set
    std::function<std::vector<double>()> samples;
};

std::vector<Baseline>& Baselines();

struct BaselineRegistration {
    BaselineRegistration(const char* figure, double target, std::function<std::vector<double>()> samples) {
        Baselines().push_back({figure, target, std::move(samples)});
    }
};

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The time `measured` takes, in milliseconds, over `runs` runs; `prepare` runs untimed
// before each.
inline std::vector<double> TimesMs(int runs, const std::function<void()>& prepare,
                                   const std::function<void()>& measured) {
    std::vector<double> samples;
    for (int i = 0, n = Runs(runs); i < n; ++i) {
        prepare();
        const auto start = Clock::now();
        measured();
        samples.push_back(Milliseconds(Clock::now() - start));
    }
    return samples;
}

} // namespace penta::figures

#define PENTA_FIGURE(id, unit)                                                                                         \
    static std::vector<double> penta_figure_##id();                                                                    \
    static const ::penta::figures::Registration penta_figure_registration_##id(#id, unit, penta_figure_##id);          \
    static std::vector<double> penta_figure_##id()

// PENTA_BASELINE(chat_line_into_view, 1.5, BareChatLines); the samples come from a
// function of Baselines.h.
#define PENTA_BASELINE(id, target, samples)                                                                            \
    static const ::penta::figures::BaselineRegistration penta_baseline_registration_##id(#id, target, samples)
