/*
 * Decides a forbidden-move verdict the slow way. For each of the four line directions, it builds a
 * text of up to 15 characters around the cell and tests every pattern of each table with a
 * substring search. PatternVerdict counts the line kinds across the directions and ranks them into
 * one code. ForbiddenKindAt applies the seat and rule switches on top of it.
 */
#include "tests/game/RenjuReference.h"

namespace penta::reference {

namespace {

// One cell of a walk; false when the walk ends here.
bool Append(const TBoard& board, int x, int y, std::uint8_t color, char& out) {
    // An off-board step is recorded as '#' and ends the walk in that direction.
    if (x < 0 || x > 14 || y < 0 || y > 14) {
        out = '#';
        return false;
    }
    std::int32_t v = board[y * 15 + x];
    // An opponent stone is also '#', but the walk goes on past it; only the board edge stops it.
    out = v == -1 ? '0' : (v == color ? '1' : '#');
    return true;
}

bool Matches(TPatternTable table, const std::string& text) {
    for (std::string_view p : PatternTable(table))
        if (text.find(p) != std::string::npos) return true;
    return false;
}

} // namespace

std::string LineText(const TBoard& board, TCell cell, std::uint8_t color, TDirection d) {
    // The centre '1' stands for the stone being tried, whatever the board holds there. For
    // example, at (3,7) with black on (1,7) and (2,7) and white on (4,7), the row reads
    // "#0111#000000".
    std::string text = "1";
    char c;
    for (int i = 1; i <= 7; ++i) {
        bool goOn = Append(board, cell.X + i * d.dX, cell.Y + i * d.dY, color, c);
        text += c;
        if (!goOn) break;
    }
    for (int i = 1; i <= 7; ++i) {
        bool goOn = Append(board, cell.X - i * d.dX, cell.Y - i * d.dY, color, c);
        text.insert(text.begin(), c);
        if (!goOn) break;
    }
    return text;
}

std::uint8_t ForbiddenKindAt(const TBoard& board, TCell cell, std::uint8_t seatColor, bool forbiddenRule) {
    // Seat colour 1 is the side the header treats as white; it, and a disabled rule, never get a
    // verdict.
    if (!forbiddenRule || seatColor == 1) return 0;
    return PatternVerdict(board, cell, seatColor);
}

std::uint8_t PatternVerdict(const TBoard& board, TCell cell, std::uint8_t color) {
    if (cell.X < 0 || cell.X > 14 || cell.Y < 0 || cell.Y > 14) return 0;
    int overline = 0, liveFour = 0, four = 0, three = 0;
    using enum TPatternTable;
    for (const TDirection& d : kLineDirections) {
        std::string text = LineText(board, cell, color, d);
        // The else-if chain gives each direction one kind only, taken in table order; a line with
        // a five adds nothing.
        if (Matches(Overline, text)) ++overline;
        else if (Matches(Five, text)) {
        } else if (Matches(GapSix, text)) {
            // A line matching the gap-six table may still add a four, but never a live four or a
            // three.
            if (Matches(Four, text)) ++four;
        } else if (Matches(LiveFour, text)) ++liveFour;
        else if (Matches(DoubleFourLine, text)) four += 2;
        else if (Matches(Four, text)) ++four;
        else if (Matches(Three, text)) ++three;
    }
    // The codes rank as overline (1), then two or more fours (2), then one live four with exactly
    // two threes (4), then two or more threes (3).
    if (overline > 0) return 1;
    if (liveFour + four >= 2) return 2;
    if (liveFour == 1 && three == 2) return 4;
    if (three >= 2) return 3;
    return 0;
}

} // namespace penta::reference
