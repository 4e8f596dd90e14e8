// pbrain-pentaclient: the computer opponent as a Gomocup (Piskvork) brain, so that
// tournament managers and other programs can play it over standard input and output.
// "--level N" (1 to 3, default 3) sets its strength.

#include "tools/ai/LevelPicker.h"
#include "tools/brain/BrainProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    int level = penta::hall::kHighestLevel;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--level") level = std::atoi(argv[i + 1]);
    level = std::clamp(level, penta::hall::kLowestLevel, penta::hall::kHighestLevel);
    penta::hall::BrainProtocol brain(level);
    std::string line;
    while (!brain.ended() && std::getline(std::cin, line)) {
        for (const std::string& out : brain.handle(line)) std::cout << out << "\n";
        std::cout.flush();
    }
    return 0;
}
