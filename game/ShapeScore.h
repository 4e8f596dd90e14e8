#pragma once
// Worth of a stone on an empty cell by the shapes it makes in its four lines:
// fives, open fours and fours, open and closed threes, twos, and the winning
// combinations of two of them (double four, four-three, double three). A shape
// is read from the cells within four of the stone: an open four has two cells
// that make five, an open three one cell that makes an open four, and so on.
// Forbidden points are not judged here; the caller keeps black off them.

#include "game/GobangBoard.h"

#include <array>
#include <cstdint>

namespace penta {

enum class Shape : std::uint8_t { None, Two, OpenTwo, Three, OpenThree, Four, OpenFour, Five };

class ShapeScore {
public:
    // The worth of each shape a stone makes in one line (Shape's order).
    static constexpr std::array<std::int64_t, 8> kShapeWorth{0, 20, 120, 400, 3000, 5000, 200'000, 10'000'000};
    // The worth of a stone that makes five, and the least worth of one that makes a four.
    static constexpr std::int64_t kFiveWorth = kShapeWorth[static_cast<int>(Shape::Five)];
    static constexpr std::int64_t kFourWorth = kShapeWorth[static_cast<int>(Shape::Four)];
    // Added for two threats at once that one stone cannot both stop: two fours, or a
    // four and an open three; a stone worth this much or more wins next move by shape.
    static constexpr std::int64_t kWinningWorth = 150'000;
    // The least worth of a stone that makes two threats at once (two open threes).
    static constexpr std::int64_t kDoubleThreat = 40'000;

    // The shape a stone of color on (x, y) makes in the line of direction (dx, dy).
    static Shape lineShape(const TBoard& board, TCell cell, TDirection direction, TStoneColor color);
    // The worth of a stone of color on the cell for that colour.
    static std::int64_t worth(const TBoard& board, TCell cell, TStoneColor color);

    // A line as a number: the eight cells around the stone, from four beyond it
    // against the line's direction up to four beyond it along it, as base-3 digits
    // (0 open, 1 the stone's colour, 2 the other colour or off the board), the
    // farthest cell along the direction the most significant.
    static constexpr int kLineCodes = 6561; // 3 to the 8th
    // The weight of the digit of the cell `offset` (-4..4, not 0) cells along the line.
    static constexpr int digitWeight(int offset) {
        int w = 1;
        for (int i = 0; i < (offset < 0 ? 4 + offset : 3 + offset); ++i) w *= 3;
        return w;
    }
    static Shape shapeOfCode(int code) { return lineShapes()[code]; }
    // The shape of every line code, kLineCodes of them.
    static const Shape* lineShapes();
    // The worth of a stone that makes these shapes in its four lines.
    static std::int64_t worthOf(const std::array<Shape, 4>& shapes);
};

} // namespace penta
