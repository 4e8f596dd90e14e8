#pragma once
// A board that keeps every cell's shapes up to date move by move, for searches that
// place and take back stones by the thousand: for each cell, line and colour the
// line's number (ShapeScore's code of the eight cells around it), changed by one
// digit when a stone comes or goes within four cells; the worth of a stone there for
// each colour follows from its four codes and is kept too, and so is how many stones
// lie within two cells of it.

#include "game/ShapeScore.h"
#include "game/GobangBoard.h"

#include <array>
#include <cstdint>

namespace penta {

class ShapeBoard {
public:
    explicit ShapeBoard(const TBoard& board);

    const TBoard& board() const { return board_; }
    void place(TCellIndex index, TStoneColor colour);
    void remove(TCellIndex index);

    // The worth of a stone of colour on the empty cell, as ShapeScore::worth.
    std::int64_t worth(TCellIndex index, TStoneColor colour) const { return worth_[index][colour]; }
    Shape shape(TCellIndex index, int line, TStoneColor colour) const {
        return lineShapes_[codes_[index][line][colour]];
    }
    // An empty cell with a stone within two cells of it.
    bool near(TCellIndex index) const { return board_[index] == kEmptyCell && nearby_[index] > 0; }
    // False when a black stone on the cell surely makes no forbidden point: no run of
    // five or more, no line with two five points, fewer than two lines with a four or
    // an open three.
    bool mayBeForbidden(TCellIndex index) const;

private:
    void update(TCellIndex index, TStoneColor colour, int sign);
    void rescore(TCellIndex index);

    const Shape* lineShapes_ = ShapeScore::lineShapes();
    TBoard board_;
    // [cell][line][colour]
    std::array<std::array<std::array<std::uint16_t, 2>, 4>, kCellCount> codes_{};
    std::array<std::array<std::int64_t, 2>, kCellCount> worth_{};
    std::array<std::uint8_t, kCellCount> nearby_{};
};

} // namespace penta
