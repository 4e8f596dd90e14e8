// pbrain-pentaclient: the computer opponent as a Gomocup (Piskvork) brain, so that
// tournament managers and other programs can play it over standard input and output.
// "--level N" (1 to 3, default 3) sets its strength.

#include "tools/ai/LevelPicker.h"
#include "tools/brain/BrainProtocol.h"
#include "tools/brain/LineReader.h"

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
    // No line of the protocol comes near this; a longer one is refused, not kept.
    constexpr std::size_t kLongestLine = 4096;
    penta::hall::LineReader reader(std::cin, kLongestLine);
    std::string line;
    while (!brain.ended()) {
        const auto read = reader.next(line);
        if (read == penta::hall::LineReader::Result::End) break;
        if (read == penta::hall::LineReader::Result::TooLong)
            std::cout << "ERROR a line longer than " << kLongestLine << " bytes\n";
        else
            for (const std::string& out : brain.handle(line)) std::cout << out << "\n";
        std::cout.flush();
    }
    return 0;
}
