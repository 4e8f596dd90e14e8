#include "tools/ai/ShapeScore.h"

#include <algorithm>
#include <array>

namespace penta::hall {

namespace {

// The cells -4..4 along a line through the stone, the stone at kCentre.
constexpr int kReach = 4;
constexpr int kCentre = kReach;
constexpr int kLength = 2 * kReach + 1;
enum : std::uint8_t { kOpen, kOwn, kBlocked };
using Line = std::array<std::uint8_t, kLength>;

// A run of five or more own cells through the stone.
bool hasFive(const Line& line) {
    int from = kCentre, to = kCentre;
    while (from > 0 && line[from - 1] == kOwn) --from;
    while (to < kLength - 1 && line[to + 1] == kOwn) ++to;
    return to - from + 1 >= 5;
}

// How many open cells complete a five through the stone.
int fivePoints(Line& line) {
    int count = 0;
    for (int i = 0; i < kLength; ++i) {
        if (line[i] != kOpen) continue;
        line[i] = kOwn;
        count += hasFive(line);
        line[i] = kOpen;
    }
    return count;
}

// The shape of the line; depth bounds the look for threes (1) and twos (2).
Shape shapeOf(Line& line, int depth) {
    if (hasFive(line)) return Shape::Five;
    const int fives = fivePoints(line);
    if (fives >= 2) return Shape::OpenFour;
    if (fives == 1) return Shape::Four;
    if (depth == 0) return Shape::None;
    Shape best = Shape::None;
    for (int i = 0; i < kLength; ++i) {
        if (line[i] != kOpen) continue;
        line[i] = kOwn;
        best = std::max(best, shapeOf(line, depth - 1));
        line[i] = kOpen;
        if (best == Shape::OpenFour) break;
    }
    switch (best) {
    case Shape::OpenFour: return Shape::OpenThree;
    case Shape::Four: return Shape::Three;
    case Shape::OpenThree: return Shape::OpenTwo;
    case Shape::Three: return Shape::Two;
    default: return Shape::None;
    }
}

constexpr std::array<std::pair<int, int>, 4> kLines{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
constexpr std::array<std::int64_t, 8> kShapeWorth{0, 20, 120, 400, 3000, 5000, 200'000, 10'000'000};

} // namespace

Shape ShapeScore::lineShape(const Board& b, int x, int y, int dx, int dy, std::int8_t color) {
    Line line{};
    for (int k = -kReach; k <= kReach; ++k) {
        const int cx = x + k * dx, cy = y + k * dy;
        if (k == 0 || (onBoard(cx, cy) && b[cellIndex(cx, cy)] == color))
            line[k + kCentre] = kOwn;
        else if (onBoard(cx, cy) && b[cellIndex(cx, cy)] == kEmpty)
            line[k + kCentre] = kOpen;
        else
            line[k + kCentre] = kBlocked;
    }
    return shapeOf(line, 2);
}

std::int64_t ShapeScore::worth(const Board& b, int x, int y, std::int8_t color) {
    std::array<int, 8> count{};
    std::int64_t total = 0;
    for (auto [dx, dy] : kLines) {
        const Shape s = lineShape(b, x, y, dx, dy, color);
        ++count[static_cast<int>(s)];
        total += kShapeWorth[static_cast<int>(s)];
    }
    const int fours = count[static_cast<int>(Shape::Four)] + count[static_cast<int>(Shape::OpenFour)];
    const int openThrees = count[static_cast<int>(Shape::OpenThree)];
    // Two threats at once that one stone cannot both stop.
    if (fours >= 2 || (fours == 1 && openThrees >= 1)) total += 150'000;
    else if (openThrees >= 2) total += kDoubleThreat;
    return total;
}

} // namespace penta::hall
