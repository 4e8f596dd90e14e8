/*
 * Keeps, for every cell, line and colour, the base-3 code of the eight cells around it as
 * ShapeScore reads them, and changes those codes in place when a stone is placed or removed, so
 * the board is never read again. From the codes it keeps each empty cell's worth for both colours,
 * looked up in a table of all 4096 four-line shape sets. It also counts the stones in the 5 by 5
 * square around each cell. place and remove must pair up, because remove reads the colour to undo
 * from the board.
 */
#include "game/ShapeBoard.h"

namespace penta {

namespace {

constexpr int kReach = 4;
constexpr int kNear = 2;
// The digits of a cell seen from its own colour and from the other.
constexpr int kOwnDigit = 1;
constexpr int kOtherDigit = 2;
// ShapeScore::digitWeight of the offsets -4..4.
constexpr auto kWeights = [] {
    std::array<int, 2 * kReach + 1> out{};
    for (int k = -kReach; k <= kReach; ++k) out[k + kReach] = k == 0 ? 0 : ShapeScore::digitWeight(k);
    return out;
}();

// The worth of a stone by the shapes of its four lines, three bits each.
constexpr int kShapeBits = 3;
constexpr int kShapeSets = 1 << (4 * kShapeBits);
static_assert(static_cast<int>(Shape::Five) < (1 << kShapeBits));

// Built on the first call and shared by every board afterwards; each set is scored once with
// ShapeScore::worthOf, so rescore costs one lookup.
const std::array<std::int64_t, kShapeSets>& worthOfShapes() {
    static const auto table = [] {
        std::array<std::int64_t, kShapeSets> out{};
        for (int set = 0; set < kShapeSets; ++set) {
            std::array<Shape, 4> shapes{};
            for (int line = 0; line < 4; ++line)
                shapes[line] = static_cast<Shape>((set >> (line * kShapeBits)) & ((1 << kShapeBits) - 1));
            out[set] = ShapeScore::worthOf(shapes);
        }
        return out;
    }();
    return table;
}

} // namespace

ShapeBoard::ShapeBoard(const TBoard& board) : board_(EmptyBoard()) {
    // Off the board reads as the other colour for both colours.
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            for (std::size_t line = 0; line < kLineDirections.size(); ++line) {
                const auto [dx, dy] = kLineDirections[line];
                // Only off-board offsets count here, as digit 2 in both colours' codes. A cell
                // whose offsets -4..-2 fall off the board starts at 2*(1+3+9) = 26. Stones come
                // later, through place.
                int code = 0;
                for (int k = -kReach; k <= kReach; ++k)
                    if (k != 0 && !TCell{x + k * dx, y + k * dy}.OnBoard())
                        code += kOtherDigit * ShapeScore::digitWeight(k);
                codes_[TCell{x, y}.Index()][line] = {static_cast<std::uint16_t>(code),
                                                     static_cast<std::uint16_t>(code)};
            }
    // Empty cells get their worth from the edge-only codes first. board_ starts empty, so each
    // place below updates from a consistent state.
    for (int i = 0; i < kCellCount; ++i) rescore(i);
    for (int i = 0; i < kCellCount; ++i)
        if (board[i] == kBlack || board[i] == kWhite) place(i, static_cast<TStoneColor>(board[i]));
}

void ShapeBoard::place(TCellIndex index, TStoneColor colour) {
    board_[index] = colour;
    update(index, colour, 1);
}

void ShapeBoard::remove(TCellIndex index) {
    const auto colour = static_cast<TStoneColor>(board_[index]);
    board_[index] = kEmptyCell;
    update(index, colour, -1);
}

void ShapeBoard::update(TCellIndex index, TStoneColor colour, int sign) {
    const int x = index % kBoardSize, y = index / kBoardSize;
    for (std::size_t line = 0; line < kLineDirections.size(); ++line) {
        const auto [dx, dy] = kLineDirections[line];
        for (int k = -kReach; k <= kReach; ++k) {
            // The stone lies k cells along the line from the cell at -k.
            const int cx = x - k * dx, cy = y - k * dy;
            if (k == 0 || !TCell{cx, cy}.OnBoard()) continue;
            const int cell = TCell{cx, cy}.Index();
            const int weight = kWeights[k + kReach];
            auto& codes = codes_[cell][line];
            // A stone changes one digit from 0: by its weight in its own colour's code and by
            // twice that in the other's. A stone one cell along the line adds 81 and 162. remove
            // subtracts the same amounts, so codes stay within 0..6560 as long as place and remove
            // pair up.
            codes[colour] = static_cast<std::uint16_t>(codes[colour] + sign * kOwnDigit * weight);
            codes[OtherColor(colour)] =
                static_cast<std::uint16_t>(codes[OtherColor(colour)] + sign * kOtherDigit * weight);
            // A stone's own worth is of no use: it is worked out when the cell is emptied.
            if (board_[cell] == kEmptyCell) rescore(cell);
        }
    }
    // While the cell held a stone its own codes kept changing but its worth was not updated, so it
    // is scored now that it is empty.
    if (sign < 0) rescore(index);
    // The 5 by 5 square includes the cell itself; near() asks for an empty cell, so that count
    // does not matter.
    for (int dy = -kNear; dy <= kNear; ++dy)
        for (int dx = -kNear; dx <= kNear; ++dx)
            if (TCell{x + dx, y + dy}.OnBoard())
                nearby_[TCell{x + dx, y + dy}.Index()] =
                    static_cast<std::uint8_t>(nearby_[TCell{x + dx, y + dy}.Index()] + sign);
}

void ShapeBoard::rescore(TCellIndex index) {
    static const auto& worths = worthOfShapes();
    for (TStoneColor colour : {kBlack, kWhite}) {
        int set = 0;
        for (int line = 0; line < 4; ++line) set |= static_cast<int>(shape(index, line, colour)) << (line * kShapeBits);
        worth_[index][colour] = worths[set];
    }
}

bool ShapeBoard::mayBeForbidden(TCellIndex index) const {
    // Only black's shapes are read: one line with a five or an open four is enough, otherwise two
    // lines that are each a four or an open three.
    int threats = 0;
    for (int line = 0; line < 4; ++line) {
        const Shape s = shape(index, line, kBlack);
        if (s == Shape::Five || s == Shape::OpenFour) return true;
        threats += s == Shape::Four || s == Shape::OpenThree;
    }
    return threats >= 2;
}

} // namespace penta
