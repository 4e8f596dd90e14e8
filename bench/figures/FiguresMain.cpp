// Runs every figure (or those whose names contain an argument) and prints one line
// per figure: name, median, unit, separated by tabs. A figure with a baseline is
// followed by the baseline's lines ("<name>.baseline", "<name>.baseline_hooked") and
// its ratio to the bare baseline ("<name>.ratio", unit "x", the target ratio as a
// fourth field). --quick takes each measurement at most twice: the test command's
// check that the program runs.
#include "bench/figures/Figures.h"
#include "bench/figures/Baselines.h"
#include "controls/PluginScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace penta::figures {

std::vector<Figure>& Registry() {
    static std::vector<Figure> figures;
    return figures;
}

bool& QuickPass() {
    static bool quick = false;
    return quick;
}

std::vector<Baseline>& Baselines() {
    static std::vector<Baseline> baselines;
    return baselines;
}

namespace {

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void Print(const std::string& name, double value, const std::string& unit) {
    std::printf("%s\t%.4g\t%s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

// The figure's baseline, bare in a thread of its own and again on this thread under
// the hooks the loaded plug-in keeps here, and the figure's ratio to the bare one.
void PrintBaseline(const Figure& figure, double median, const Baseline& baseline) {
    const std::vector<double> bare = InOwnThread(baseline.samples);
    const std::vector<double> hooked = baseline.samples();
    if (bare.empty() || hooked.empty()) {
        std::fprintf(stderr, "figures: the baseline of %s gave no samples\n", figure.name.c_str());
        return;
    }
    const double bareMedian = Median(bare);
    Print(figure.name + ".baseline", bareMedian, figure.unit);
    Print(figure.name + ".baseline_hooked", Median(hooked), figure.unit);
    char target[32] = "";
    if (baseline.target > 0) std::snprintf(target, sizeof target, "%.3g", baseline.target);
    std::printf("%s.ratio\t%.3g\tx\t%s\n", figure.name.c_str(), bareMedian > 0 ? median / bareMedian : 0.0, target);
    std::fflush(stdout);
}

} // namespace

} // namespace penta::figures

int main(int argc, char** argv) {
    using namespace penta::figures;
    // This program links the plug-in's code for its in-process figures, and with it a
    // second scroll-bar registry whose thread hook no hall has: held off, so that the
    // figures of the loaded plug-in pay for its own hook alone.
    TScrollBarHookPause notAHall;
    std::vector<std::string> filters;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--quick") QuickPass() = true;
        else filters.emplace_back(argv[i]);
    }
    int failed = 0;
    for (const Figure& figure : Registry()) {
        bool wanted = filters.empty();
        for (const std::string& filter : filters) wanted = wanted || figure.name.find(filter) != std::string::npos;
        if (!wanted) continue;
        std::vector<double> samples = figure.samples();
        if (samples.empty()) {
            std::fprintf(stderr, "figures: %s gave no samples\n", figure.name.c_str());
            ++failed;
            continue;
        }
        const double median = Median(samples);
        Print(figure.name, median, figure.unit);
        for (const Baseline& baseline : Baselines())
            if (baseline.figure == figure.name) PrintBaseline(figure, median, baseline);
    }
    return failed == 0 ? 0 : 1;
}
