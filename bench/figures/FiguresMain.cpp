// Runs every figure (or those whose names contain an argument) and prints one line
// per figure: name, median, unit, separated by tabs. --quick takes each measurement at
// most twice: the test command's check that the program runs.
#include "bench/figures/Figures.h"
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

}  // namespace penta::figures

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
        std::sort(samples.begin(), samples.end());
        std::printf("%s\t%.4g\t%s\n", figure.name.c_str(), samples[samples.size() / 2], figure.unit.c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
