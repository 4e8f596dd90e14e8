/*
 * Classifies a line of nine cells around a stone by trying stones in its open cells: a five, then
 * two or one cells that complete a five, and below that the shape one added stone reaches, taken
 * one level down. All 6561 line codes are classified once, into a table built on first use that
 * lineShape and ShapeBoard index directly. worthOf adds up the four lines' worths, with a bonus
 * for two threats at once.
 */
#include "game/ShapeScore.h"

#include <algorithm>
#include <array>

namespace penta {

namespace {

// The cells -4..4 along a line through the stone, the stone at kCentre.
constexpr int kReach = 4;
constexpr int kCentre = kReach;
constexpr int kLength = 2 * kReach + 1;
// The values equal the base-3 digits of a line code, so a decoded digit is stored as it is.
enum : std::uint8_t { kOpen, kOwn, kBlocked };
using Line = std::array<std::uint8_t, kLength>;

// A run of five or more own cells through the stone.
bool hasFive(const Line& line) {
    // Only runs through the centre count, and six or more count as five here; own cells at offsets
    // -2..+2 give from 2, to 6, length 5.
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
        // The line is changed in place and restored after each try, so the caller's line is the
        // same on return.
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
    // Each open cell is tried with one stone more, and the best shape reached, one level down,
    // becomes this line's: a stone that makes an open four leaves an open three, one that makes a
    // four leaves a three. Enum order lets std::max pick the strongest.
    for (int i = 0; i < kLength; ++i) {
        if (line[i] != kOpen) continue;
        line[i] = kOwn;
        best = std::max(best, shapeOf(line, depth - 1));
        line[i] = kOpen;
        // No child can return a five, since a line with any five point returned above, so an open
        // four is the most it can reach and the look stops.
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

// The shape of every line, indexed by its eight cells around the stone in base 3.
class ShapeTable {
public:
    ShapeTable() {
        for (int code = 0; code < kCodes; ++code) {
            Line line{};
            int rest = code;
            // Digits are taken least significant first, starting at index 0 (offset -4), as
            // digitWeight weighs them; the centre is always own and takes no digit.
            for (int i = 0; i < kLength; ++i) {
                if (i == kCentre) {
                    line[i] = kOwn;
                    continue;
                }
                line[i] = static_cast<std::uint8_t>(rest % 3);
                rest /= 3;
            }
            // Depth 2 reaches twos through threes; a lower depth would give None for every two.
            shapes_[code] = shapeOf(line, 2);
        }
    }
    Shape operator[](int code) const { return shapes_[code]; }
    const Shape* data() const { return shapes_.data(); }

    static constexpr int kCodes = ShapeScore::kLineCodes;

private:
    std::array<Shape, kCodes> shapes_{};
};

const ShapeTable& shapeTable() {
    static const ShapeTable table;
    return table;
}

} // namespace

Shape ShapeScore::lineShape(const TBoard& b, TCell cell, TDirection direction, TStoneColor color) {
    int code = 0;
    for (int k = kReach; k >= -kReach; --k) {
        if (k == 0) continue;
        const TCell c{cell.X + k * direction.dX, cell.Y + k * direction.dY};
        const std::uint8_t kind = !c.OnBoard()                 ? kBlocked
                                  : b[c.Index()] == color      ? kOwn
                                  : b[c.Index()] == kEmptyCell ? kOpen
                                                               : kBlocked;
        // k runs from +4 downward, so the farthest cell along the direction ends as the most
        // significant digit, matching the table's decoding.
        code = code * 3 + kind;
    }
    return shapeTable()[code];
}

const Shape* ShapeScore::lineShapes() { return shapeTable().data(); }

std::int64_t ShapeScore::worth(const TBoard& b, TCell cell, TStoneColor color) {
    std::array<Shape, 4> shapes{};
    for (std::size_t d = 0; d < kLineDirections.size(); ++d) shapes[d] = lineShape(b, cell, kLineDirections[d], color);
    return worthOf(shapes);
}

std::int64_t ShapeScore::worthOf(const std::array<Shape, 4>& shapes) {
    std::array<int, 8> count{};
    std::int64_t total = 0;
    for (const Shape s : shapes) {
        ++count[static_cast<int>(s)];
        total += kShapeWorth[static_cast<int>(s)];
    }
    // An open four counts as a four here too. A four with an open three gives 5000 + 3000 + 150000
    // = 158000; two open threes give 6000 + 40000 = 46000.
    const int fours = count[static_cast<int>(Shape::Four)] + count[static_cast<int>(Shape::OpenFour)];
    const int openThrees = count[static_cast<int>(Shape::OpenThree)];
    // Two threats at once that one stone cannot both stop.
    if (fours >= 2 || (fours == 1 && openThrees >= 1)) total += kWinningWorth;
    else if (openThrees >= 2) total += kDoubleThreat;
    return total;
}

} // namespace penta
