/*
 * Implements the lookups and conversions the header declares. It picks a Renju pattern table and
 * searches a line text for the first of its patterns, maps kind and result values to display
 * names, converts between board cells and pixels in either layout, and splits a seconds value into
 * the five glyph slots of an "MM:SS" clock face.
 */
#include "game/GobangPublic.h"

#include <algorithm>

namespace penta {

std::span<const std::string_view> PatternTable(TPatternTable table) {
    switch (table) {
    case TPatternTable::Overline: return kOverlinePatterns;
    case TPatternTable::Five: return kFivePatterns;
    case TPatternTable::GapSix: return kGapSixPatterns;
    case TPatternTable::LiveFour: return kLiveFourPatterns;
    case TPatternTable::DoubleFourLine: return kDoubleFourLinePatterns;
    case TPatternTable::Four: return kFourPatterns;
    case TPatternTable::Three: return kThreePatterns;
    }
    // A value outside the enum gives an empty span, so FirstMatch then finds nothing.
    return {};
}

// Table order decides the match, not the position in text: the earliest listed pattern that occurs
// anywhere wins.
std::string_view FirstMatch(TPatternTable table, std::string_view text) {
    for (std::string_view pattern : PatternTable(table))
        if (text.find(pattern) != std::string_view::npos) return pattern;
    return {};
}

std::string_view ForbiddenKindName(TForbiddenKind kind) {
    static constexpr std::string_view names[] = {"无", "长连", "四四", "双活三", "四三三"};
    // An out-of-range kind gives an empty view instead of reading past the array.
    return kind < std::size(names) ? names[kind] : std::string_view{};
}

std::string_view PatternKindName(TPatternKind kind) {
    static constexpr std::string_view names[] = {"无", "多子", "五子", "活四", "四四", "四三三", "四三", "双活三"};
    return kind < std::size(names) ? names[kind] : std::string_view{};
}

std::string_view ResultTypeName(TResultType type) {
    static constexpr std::string_view names[] = {"无",       "连珠",     "禁手", "和棋", "先手认输", "后手认输",
                                                 "先手超时", "后手超时", "暂停", "终止", "逃跑"};
    // Clamps the index, so 10 and every higher value give the last name.
    return names[std::min<std::size_t>(type, std::size(names) - 1)];
}

TPoint CellToPixel(bool big, TCell cell) {
    if (!cell.OnBoard()) return {0, 0};
    const TBoardGeometry& g = BoardGeometry(big);
    // For example, cell (2, 3) on the big board gives (249 + 2 * 34, 53 + 3 * 34) = (317, 155).
    return {g.Origin.X + cell.X * g.CellSize, g.Origin.Y + cell.Y * g.CellSize};
}

TCell PixelToCell(bool big, TPoint point) {
    const TBoardGeometry& g = BoardGeometry(big);
    // The rectangle check comes first, so the division only sees points inside it. On the big
    // board x = 248 gives (248 - 249) / 34 = 0, which is column 0.
    if (!g.BoardRect.Contains(point)) return kNoCell;
    // C++ division truncates toward zero, as the board's hit rule wants.
    TCell cell{(point.X - g.Origin.X) / g.CellSize, (point.Y - g.Origin.Y) / g.CellSize};
    // A point inside the rectangle can still fall past column or row 14, and OnBoard rejects it.
    return cell.OnBoard() ? cell : kNoCell;
}

std::array<TGlyphCopy, kClockSlots> ComposeClockFace(std::int32_t seconds, int glyphWidth) {
    // Clamps the value to 0..5999 so that the minutes stay at two digits.
    const std::int32_t v = seconds < 0 ? 0 : (seconds > kClockMaxValue ? kClockMaxValue : seconds);
    // For example, 754 seconds gives glyphs 1, 2, colon, 3, 4 ("12:34"). The slots sit at x = 0,
    // W, 2W, 3W and 4W.
    return {{{v / 600, 0},
             {(v / 60) % 10, glyphWidth},
             {kColonGlyph, 2 * glyphWidth},
             {(v % 60) / 10, 3 * glyphWidth},
             {(v % 60) % 10, 4 * glyphWidth}}};
}

} // namespace penta
