#pragma once
// Shared tables of the Gobang client: the Renju pattern tables, the kinds and
// their names, result types, the board geometry of both layouts and the
// composition of the clock face.

#include "common/Edition.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/GobangBoard.h"

namespace penta {

// ---- Renju pattern tables --------------------------------------------------
// A line around a cell is written with "1" (a stone of the colour looked at,
// the cell itself included), "0" (empty) and "#" (the other colour or the
// board edge). A table matches a line when one of its patterns occurs in it;
// the first pattern in table order that occurs is the match.

enum class TPatternTable : std::uint8_t { Overline, Five, GapSix, LiveFour, DoubleFourLine, Four, Three };
inline constexpr int kPatternTableCount = 7;

inline constexpr std::string_view kOverlinePatterns[] = {"111111"};
inline constexpr std::string_view kFivePatterns[] = {"#11111#", "011111#", "#111110", "0111110"};
inline constexpr std::string_view kGapSixPatterns[] = {"111101", "111011", "110111", "101111"};
inline constexpr std::string_view kLiveFourPatterns[] = {"#011110#", "0011110#", "#0111100", "00111100"};
inline constexpr std::string_view kDoubleFourLinePatterns[] = {
    "0110110110",  "011011011#",  "#110110110", "#11011011#", "01110101110", "0111010111#",
    "#1110101110", "#111010111#", "010111010",  "01011101#",  "#10111010",   "#1011101#"};
inline constexpr std::string_view kFourPatterns[] = {
    "#11110#", "#11101#", "#11011#", "#10111#", "#01111#", "011110#", "011101#", "011011#", "010111#", "001111#",
    "#111100", "#111010", "#110110", "#101110", "#011110", "0111100", "0111010", "0110110", "0101110", "0011110"};
inline constexpr std::string_view kThreePatterns[] = {
    "#001110#", "#011100#", "#011010#", "#010110#", "0001110#", "0011100#", "0011010#", "0010110#",
    "#0011100", "#0111000", "#0110100", "#0101100", "00011100", "00111000", "00110100", "00101100"};

std::span<const std::string_view> PatternTable(TPatternTable table);

// The first pattern of the table that occurs in text, or an empty view.
std::string_view FirstMatch(TPatternTable table, std::string_view text);

// How far a line reaches on each side of its cell.
inline constexpr int kLineReach = 7;

// ---- Kinds and names ---------------------------------------------------------

enum TForbiddenKind : std::uint8_t {
    fkNone = 0,
    fkOverline = 1,       // 长连
    fkDoubleFour = 2,     // 四四
    fkDoubleThree = 3,    // 双活三
    fkFourThreeThree = 4, // 四三三
};

enum TPatternKind : std::uint8_t {
    pkNone = 0,
    pkOverline = 1,
    pkFive = 2,
    pkLiveFour = 3,
    pkDoubleFour = 4,
    pkFourThreeThree = 5,
    pkFourThree = 6,
    pkDoubleThree = 7,
};

enum TResultType : std::uint8_t {
    rtNone = 0,
    rtLine = 1,
    rtForbidden = 2,
    rtDraw = 3,
    rtBlackResigned = 4,
    rtWhiteResigned = 5,
    rtBlackTimeout = 6,
    rtWhiteTimeout = 7,
    rtPause = 8,
    rtTermination = 9,
    rtFled = 10, // and every value above
};

// Display names (GBK); an unknown value gives the empty text.
std::string_view ForbiddenKindName(TForbiddenKind kind);
std::string_view PatternKindName(TPatternKind kind);
// Values above 10 are named like 10.
std::string_view ResultTypeName(TResultType type);

// ---- Board geometry ------------------------------------------------------------

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom excluded
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TBoardGeometry {
    std::int32_t CellSize;
    TPoint Origin;
    TRect BoardRect;
    std::int32_t LabelPointSize;

    constexpr std::int32_t MarkArm() const { return CellSize / 3; }
    // Left edge of the row numbers.
    constexpr std::int32_t RowLabelLeft() const { return Origin.X + 14 * CellSize + 2 * MarkArm(); }
    // Top edge of the column letters.
    constexpr std::int32_t ColumnLabelTop() const { return Origin.Y + 14 * CellSize + 2 * MarkArm() + 23; }
};

inline constexpr TBoardGeometry kBigBoard{34, {249, 53}, {247, 67, 773, 607}, 10};
inline constexpr TBoardGeometry kMiddleBoard{26, {171, 34}, {171, 57, 572, 457}, 8};
inline constexpr const TBoardGeometry& BoardGeometry(bool big) { return big ? kBigBoard : kMiddleBoard; }

// Stones and marks of a cell are drawn in the s x s square at CellToPixel + (0, 23).
inline constexpr std::int32_t kCellSquareOffsetY = 23;
// Mouse positions are moved by this before PixelToCell.
inline constexpr TPoint kMouseToBoard{-3, -22};

// (OX + X * s, OY + Y * s) for a cell on the board, (0, 0) for any other.
TPoint CellToPixel(bool big, TCell cell);
// The cell under a point, (-1, -1) outside the board rectangle or beyond row or column 14.
TCell PixelToCell(bool big, TPoint point);
// Mouse presses are moved by this before PixelToCell.
inline constexpr TPoint kPressToBoard =
    edition::kPressHasOwnShift ? TPoint{edition::kPressShiftX, edition::kPressShiftY} : kMouseToBoard;

// The cell under a mouse position of the panel.
inline TCell MouseToCell(bool big, TPoint mouse) {
    return PixelToCell(big, {mouse.X + kMouseToBoard.X, mouse.Y + kMouseToBoard.Y});
}
// The cell a mouse press of the panel chooses.
inline TCell PressToCell(bool big, TPoint mouse) {
    return PixelToCell(big, {mouse.X + kPressToBoard.X, mouse.Y + kPressToBoard.Y});
}

// The top left corner of the board panel's Start button, in panel pixels: in the big
// layout, the earlier edition's big layout and the middle layout.
inline constexpr TPoint kBigStartButton{377, 639};
inline constexpr TPoint kEarlierBigStartButton{335, 615};
inline constexpr TPoint kMiddleStartButton{245, 463};
inline constexpr TPoint StartButtonCorner(bool big) {
    return !big ? kMiddleStartButton : edition::kEarlier ? kEarlierBigStartButton : kBigStartButton;
}

// The part of the move-number switch that toggles it, in the switch's own pixels.
inline constexpr TRect StepSwitchActiveArea(bool big) { return big ? TRect{112, 8, 147, 43} : TRect{87, 7, 107, 27}; }

// ---- Clock face ----------------------------------------------------------------
// The digit strip holds eleven glyphs of equal width: 0 to 9, then a colon. A face
// shows minutes and seconds as "MM:SS" in five glyph slots.

inline constexpr int kColonGlyph = 10;
inline constexpr int kClockGlyphs = 11;
inline constexpr int kClockSlots = 5;
// Values outside the face's range are shown clamped: below 0 as 00:00,
// from 6000 seconds on as 99:59.
inline constexpr std::int32_t kClockMaxValue = 99 * 60 + 59;

struct TGlyphCopy {
    int Glyph;    // index in the strip; the source spans Glyph * W .. (Glyph + 1) * W
    int DestLeft; // x of the slot in the face
};
std::array<TGlyphCopy, kClockSlots> ComposeClockFace(std::int32_t seconds, int glyphWidth);

} // namespace penta
