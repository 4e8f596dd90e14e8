#include "game/RenjuOpenings.h"

#include <array>

namespace penta {

namespace {

// An offset from the centre, x to the right and y upward, as opening charts draw it.
struct TOffset {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(const TOffset&, const TOffset&) = default;
};

struct TNamedOpening {
    TOffset Third;
    std::string_view Name;
};

// White's stone at (0, 1): the third stone on the right half, read row by row
// from the top.
constexpr std::array<TNamedOpening, 13> kDirect{{
    {{0, 2}, "寒星"},
    {{1, 2}, "溪月"},
    {{2, 2}, "疏星"},
    {{1, 1}, "花月"},
    {{2, 1}, "残月"},
    {{1, 0}, "雨月"},
    {{2, 0}, "金星"},
    {{0, -1}, "松月"},
    {{1, -1}, "丘月"},
    {{2, -1}, "新月"},
    {{0, -2}, "瑞星"},
    {{1, -2}, "山月"},
    {{2, -2}, "游星"},
}};

// White's stone at (1, 1): the third stone on or below the diagonal, read row by
// row from the top.
constexpr std::array<TNamedOpening, 13> kDiagonal{{
    {{2, 2}, "长星"},
    {{2, 1}, "峡月"},
    {{1, 0}, "恒星"},
    {{2, 0}, "水月"},
    {{-1, -1}, "流星"},
    {{0, -1}, "云月"},
    {{1, -1}, "浦月"},
    {{2, -1}, "岚月"},
    {{-2, -2}, "银月"},
    {{-1, -2}, "明星"},
    {{0, -2}, "斜月"},
    {{1, -2}, "名月"},
    {{2, -2}, "彗星"},
}};

// The eight symmetries of the board about its centre.
constexpr TOffset Transform(TOffset o, int symmetry) {
    if (symmetry & 4) o = {o.Y, o.X};
    if (symmetry & 1) o.X = -o.X;
    if (symmetry & 2) o.Y = -o.Y;
    return o;
}

constexpr TCell kCentre{kBoardSize / 2, kBoardSize / 2};

TOffset OffsetOf(TCell c) { return {c.X - kCentre.X, kCentre.Y - c.Y}; }

} // namespace

TOpening RenjuOpening(std::span<const TCell> stones) {
    if (stones.size() < 3 || stones[0] != kCentre) return {};
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
        const TOffset white = Transform(OffsetOf(stones[1]), symmetry);
        const TOffset third = Transform(OffsetOf(stones[2]), symmetry);
        const bool direct = white == TOffset{0, 1};
        if (!direct && white != TOffset{1, 1}) continue;
        const auto& table = direct ? kDirect : kDiagonal;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].Third == third) return {direct, static_cast<int>(i) + 1, table[i].Name};
    }
    return {};
}

std::string OpeningText(const TOpening& opening) {
    if (opening.Number == 0) return {};
    return std::string(opening.Name) + (opening.Direct ? "（直指）" : "（斜指）");
}

} // namespace penta
