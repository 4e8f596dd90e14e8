#include "game/RenjuRules.h"

#include <memory>
#include <string>
#include <vector>

namespace penta {

namespace {

// ---- Encoding of a half line ---------------------------------------------------
// A half line is the kLineReach cells on one side of the centre, nearest first,
// two bits per cell: cell i (1-based) at bits 2(i-1) and 2(i-1)+1. Codes:
//   0 empty, 1 stone of the colour looked at, 2 other stone, 3 off the board.
// Every cell beyond the first off-board cell is 3 as well, so a key is unique.
constexpr int kCellBits = 2;
constexpr int kHalfKeyBits = kCellBits * kLineReach;
constexpr int kHalfKeys = 1 << kHalfKeyBits;
enum : std::uint32_t { cEmpty = 0, cOwn = 1, cOther = 2, cEdge = 3 };
static_assert(kHalfKeyBits == 14);

// The part of a half line that a pattern through the centre can reach: its cells
// up to the first "#" (other stone or edge), which ends it. Patterns carry "#"
// only at their ends, so nothing beyond that "#" can belong to an occurrence
// that covers the centre. Index: (1 << L) - 1 + bits, where L is the number of
// "0"/"1" cells before the "#" (L = kLineReach: no "#" within reach) and bit i
// is 1 for a stone at cell i + 1.
constexpr int kReachKeys = (1 << (kLineReach + 1)) - 1;
static_assert(kReachKeys == 255);

// Per direction the table-match flags (bit t for TPatternTable t) of a line are
// the union of the matches within the backward half, within the forward half,
// and through the centre; the last depend on both reach keys together.
using TFlags = std::uint8_t;
static_assert(kPatternTableCount <= 8);

// What a direction adds to the counters: four 4-bit fields.
enum : int { kOverlineShift = 0, kLiveFourShift = 4, kFourShift = 8, kThreeShift = 12 };
using TCounters = std::uint16_t;

char CodeChar(std::uint32_t code) { return code == cEmpty ? '0' : code == cOwn ? '1' : '#'; }

// The text of a half line, nearest cell first; an edge ends it.
std::string HalfText(std::uint32_t key) {
    std::string text;
    for (int i = 0; i < kLineReach; ++i) {
        std::uint32_t code = (key >> (kCellBits * i)) & 3;
        text += CodeChar(code);
        if (code == cEdge) break;
    }
    return text;
}

bool IsCanonical(std::uint32_t key) {
    bool edge = false;
    for (int i = 0; i < kLineReach; ++i) {
        std::uint32_t code = (key >> (kCellBits * i)) & 3;
        if (edge && code != cEdge) return false;
        edge = edge || code == cEdge;
    }
    return true;
}

TFlags MatchFlags(std::string_view text) {
    TFlags flags = 0;
    for (int t = 0; t < kPatternTableCount; ++t)
        if (!FirstMatch(static_cast<TPatternTable>(t), text).empty()) flags |= TFlags(1u << t);
    return flags;
}

bool Has(TFlags flags, TPatternTable table) { return flags & (1u << static_cast<int>(table)); }

// The first rule that matches a direction decides what it counts.
TCounters CountersOf(TFlags f) {
    using enum TPatternTable;
    if (Has(f, Overline)) return TCounters(1 << kOverlineShift);
    if (Has(f, Five)) return 0;
    if (Has(f, GapSix)) return Has(f, Four) ? TCounters(1 << kFourShift) : 0;
    if (Has(f, LiveFour)) return TCounters(1 << kLiveFourShift);
    if (Has(f, DoubleFourLine)) return TCounters(2 << kFourShift);
    if (Has(f, Four)) return TCounters(1 << kFourShift);
    if (Has(f, Three)) return TCounters(1 << kThreeShift);
    return 0;
}

struct TRuleTables {
    std::array<TFlags, kHalfKeys> ForwardFlags{};  // matches within the forward half
    std::array<TFlags, kHalfKeys> BackwardFlags{}; // matches within the backward half
    std::array<std::uint8_t, kHalfKeys> ReachKey{};
    std::array<TFlags, kReachKeys * kReachKeys> ThroughFlags{}; // [backward reach][forward reach]
    std::array<TCounters, 1 << kPatternTableCount> Counters{};

    TRuleTables() {
        std::vector<std::string> reachTexts(kReachKeys);
        for (int length = 0; length <= kLineReach; ++length)
            for (std::uint32_t bits = 0; bits < (1u << length); ++bits) {
                std::string text;
                for (int i = 0; i < length; ++i) text += (bits >> i) & 1 ? '1' : '0';
                if (length < kLineReach) text += '#';
                reachTexts[(1u << length) - 1 + bits] = text;
            }
        for (std::uint32_t key = 0; key < kHalfKeys; ++key) {
            if (!IsCanonical(key)) continue;
            std::string forward = HalfText(key);
            std::string backward(forward.rbegin(), forward.rend());
            ForwardFlags[key] = MatchFlags(forward);
            BackwardFlags[key] = MatchFlags(backward);
            int length = 0;
            std::uint32_t bits = 0;
            while (length < kLineReach) {
                std::uint32_t code = (key >> (kCellBits * length)) & 3;
                if (code == cOther || code == cEdge) break;
                bits |= (code == cOwn ? 1u : 0u) << length;
                ++length;
            }
            ReachKey[key] = static_cast<std::uint8_t>((1u << length) - 1 + bits);
        }
        for (int b = 0; b < kReachKeys; ++b) {
            const std::string& back = reachTexts[b];
            std::string left(back.rbegin(), back.rend());
            for (int f = 0; f < kReachKeys; ++f)
                ThroughFlags[b * kReachKeys + f] = MatchFlags(left + '1' + reachTexts[f]);
        }
        for (unsigned f = 0; f < Counters.size(); ++f) Counters[f] = CountersOf(TFlags(f));
    }
};

const TRuleTables& RuleTables() {
    static const std::unique_ptr<const TRuleTables> tables = std::make_unique<const TRuleTables>();
    return *tables;
}

// How many cells of the board a line walk finds in each direction, per cell.
struct TReach {
    // [direction][cell]: cells on the board within kLineReach forward, backward.
    std::array<std::array<std::uint8_t, kCellCount>, 4> Forward{}, Backward{};
    TReach() {
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < kCellCount; ++i) {
                TCell c = TCell::FromIndex(i);
                Forward[d][i] = CellsOnBoard(c, kLineDirections[d].dX, kLineDirections[d].dY, kLineReach);
                Backward[d][i] = CellsOnBoard(c, -kLineDirections[d].dX, -kLineDirections[d].dY, kLineReach);
            }
    }
};

const TReach& Reach() {
    static const TReach reach;
    return reach;
}

// Bits of the off-board cells of a half line that finds n cells on the board.
constexpr std::array<std::uint32_t, kLineReach + 1> kEdgeFill = [] {
    std::array<std::uint32_t, kLineReach + 1> fill{};
    for (int n = 0; n <= kLineReach; ++n) fill[n] = (kHalfKeys - 1) & ~((1u << (kCellBits * n)) - 1);
    return fill;
}();

inline std::uint32_t HalfKey(const std::int32_t* board, int index, int step, int count, std::int32_t color) {
    std::uint32_t key = kEdgeFill[count];
    for (int i = 0; i < count; ++i) {
        index += step;
        const std::int32_t v = board[index];
        const std::uint32_t code = v == kEmptyCell ? cEmpty : (v == color ? cOwn : cOther);
        key |= code << (kCellBits * i);
    }
    return key;
}

} // namespace

TLineText BuildLineText(const TBoard& board, TCell cell, TStoneColor color, TDirection dir) {
    char back[kLineReach];
    int backLength = 0;
    TLineText line;
    auto charAt = [&](TCell c, bool& stop) {
        if (!c.OnBoard()) {
            stop = true;
            return '#';
        }
        std::int32_t v = board[c.Index()];
        return v == kEmptyCell ? '0' : (v == color ? '1' : '#');
    };
    bool stop = false;
    for (int i = 1; i <= kLineReach && !stop; ++i)
        back[backLength++] = charAt({cell.X - i * dir.dX, cell.Y - i * dir.dY}, stop);
    for (int i = backLength - 1; i >= 0; --i) line.Chars[line.Length++] = back[i];
    line.Chars[line.Length++] = '1';
    stop = false;
    for (int i = 1; i <= kLineReach && !stop; ++i)
        line.Chars[line.Length++] = charAt({cell.X + i * dir.dX, cell.Y + i * dir.dY}, stop);
    line.First = {cell.X - backLength * dir.dX, cell.Y - backLength * dir.dY};
    return line;
}

TForbiddenKind RenjuForbiddenKind(const TBoard& board, TCell cell, TStoneColor color) {
    if (!cell.OnBoard()) return fkNone;
    const TRuleTables& t = RuleTables();
    const TReach& reach = Reach();
    const int index = cell.Index();
    unsigned counters = 0;
    for (int d = 0; d < 4; ++d) {
        const int step = kLineDirections[d].dY * kBoardSize + kLineDirections[d].dX;
        const std::uint32_t fwd = HalfKey(board.data(), index, step, reach.Forward[d][index], color);
        const std::uint32_t bwd = HalfKey(board.data(), index, -step, reach.Backward[d][index], color);
        const TFlags flags =
            t.ForwardFlags[fwd] | t.BackwardFlags[bwd] | t.ThroughFlags[t.ReachKey[bwd] * kReachKeys + t.ReachKey[fwd]];
        counters += t.Counters[flags];
    }
    const unsigned overline = (counters >> kOverlineShift) & 15;
    const unsigned liveFour = (counters >> kLiveFourShift) & 15;
    const unsigned four = (counters >> kFourShift) & 15;
    const unsigned three = (counters >> kThreeShift) & 15;
    if (overline > 0) return fkOverline;
    if (liveFour + four >= 2) return fkDoubleFour;
    if (liveFour == 1 && three == 2) return fkFourThreeThree;
    if (three >= 2) return fkDoubleThree;
    return fkNone;
}

namespace {

std::string_view ChoosePattern(TStoneColor color, TPatternKind kind, std::string_view text) {
    using enum TPatternTable;
    switch (kind) {
    case pkOverline: return FirstMatch(Overline, text);
    case pkFive: return FirstMatch(Five, text);
    case pkLiveFour:
        if (color == kWhite && text.find("011110") != std::string_view::npos) return "011110";
        return FirstMatch(LiveFour, text);
    case pkDoubleFour: {
        std::string_view p = FirstMatch(DoubleFourLine, text);
        if (p.empty()) p = FirstMatch(Four, text);
        if (p.empty()) p = FirstMatch(GapSix, text);
        return p;
    }
    case pkFourThreeThree:
    case pkFourThree: {
        std::string_view four = FirstMatch(Four, text);
        return four.empty() ? FirstMatch(Three, text) : four;
    }
    case pkDoubleThree: return FirstMatch(Three, text);
    default: return {};
    }
}

} // namespace

void MarkPatternStones(const TBoard& board, TStoneColor color, TCell cell, TPatternKind kind,
                       std::array<std::uint8_t, kCellCount>& highlight) {
    if (!cell.OnBoard() || kind == pkNone || kind > pkDoubleThree) return;
    for (const TDirection& dir : kLineDirections) {
        const TLineText line = BuildLineText(board, cell, color, dir);
        const std::string_view pattern = ChoosePattern(color, kind, line.View());
        if (pattern.empty()) continue;
        const std::size_t q = line.View().find(pattern);
        for (std::size_t i = q; i < q + pattern.size(); ++i) {
            TCell c{line.First.X + static_cast<int>(i) * dir.dX, line.First.Y + static_cast<int>(i) * dir.dY};
            if (c.OnBoard() && board[c.Index()] == color) highlight[c.Index()] = 1;
        }
    }
}

TPatternKind PatternKindOfForbidden(TForbiddenKind forbiddenKind) {
    switch (forbiddenKind) {
    case fkOverline: return pkOverline;
    case fkDoubleFour: return pkDoubleFour;
    case fkDoubleThree: return pkDoubleThree;
    case fkFourThreeThree: return pkFourThreeThree;
    default: return pkNone;
    }
}

} // namespace penta
