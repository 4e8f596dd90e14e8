/*
 * Applies the skinned menu measure rule. Each item gets the fixed height (separators keep theirs)
 * and is widened by the side margins plus the extra width. The first item adds the top margin and
 * the last the bottom one.
 */
#include "drawing/MenuLayout.h"

#include <algorithm>

namespace penta {

void measureMenuItem(MenuItemSize& item, const MenuSpaces& spaces, bool first, bool last, MenuLevelSize& level) {
    if (!item.separator) item.height = kMenuItemHeight;
    if (first) {
        // The first item zeroes the totals, so a reused level object starts afresh.
        level = MenuLevelSize{};
        item.height += spaces.top;
    }
    item.width += spaces.left + spaces.right + kMenuExtraWidth;
    if (last) item.height += spaces.bottom;
    level.totalHeight += item.height;
    level.maxWidth = std::max(level.maxWidth, item.width);
}

MenuLevelSize measureMenuLevel(std::vector<MenuItemSize>& items, const MenuSpaces& spaces) {
    MenuLevelSize level;
    for (std::size_t i = 0; i < items.size(); ++i)
        measureMenuItem(items[i], spaces, i == 0, i + 1 == items.size(), level);
    return level;
}

MenuRect menuContentRect(MenuRect item, const MenuSpaces& spaces, bool first, bool last) {
    item.left += spaces.left;
    item.right -= spaces.right;
    if (first) item.top += spaces.top;
    if (last) item.bottom -= spaces.bottom;
    return item;
}

} // namespace penta
