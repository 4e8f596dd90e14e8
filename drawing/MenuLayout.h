#pragma once
// Sizes of a skinned menu level: the measure rule applied to the visible items of
// one level in order (fixed item height, margins around the level, room for the
// check column), the level's totals that size its skin, and the content rectangle
// an item is painted in.

#include <vector>

namespace penta {

struct MenuSpaces {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// One visible item: its separator flag and the size the system measured for it,
// replaced by the skinned size.
struct MenuItemSize {
    bool separator = false;
    int width = 0;
    int height = 0;
};

struct MenuLevelSize {
    int maxWidth = 0;
    int totalHeight = 0;
    // The level's skin bitmap is this wide (the widest item plus the popup's inner frame).
    int skinWidth() const { return maxWidth + 12; }
};

inline constexpr int kMenuItemHeight = 20;
inline constexpr int kMenuExtraWidth = 12;

// Measures one item of a level in place; the first item starts the level's totals afresh.
void measureMenuItem(MenuItemSize& item, const MenuSpaces& spaces, bool first, bool last, MenuLevelSize& level);
// Applies the measure rule to the items of one level (all visible, in order).
MenuLevelSize measureMenuLevel(std::vector<MenuItemSize>& items, const MenuSpaces& spaces);

struct MenuRect {
    int left, top, right, bottom;
    bool operator==(const MenuRect&) const = default;
};

// The rectangle an item's content is drawn in: the item's rectangle less the side
// margins, less the top margin for the first item and the bottom one for the last.
MenuRect menuContentRect(MenuRect item, const MenuSpaces& spaces, bool first, bool last);

} // namespace penta
