// The skinned menu's measure rule and the content rectangle of its items.

#include <gtest/gtest.h>

#include <vector>

#include "drawing/MenuLayout.h"

using namespace penta;

TEST(MenuLayout, LevelMeasuresWithMargins) {
    struct Case {
        std::vector<MenuItemSize> items;
        MenuSpaces spaces;
        std::vector<MenuItemSize> measured;
        int maxWidth, totalHeight;
    };
    const Case cases[] = {
        // Three items, margins of 6 all round: the first and last take the top and bottom margins.
        {{{false, 60, 15}, {false, 80, 15}, {false, 70, 15}},
         {6, 6, 6, 6},
         {{false, 84, 26}, {false, 104, 20}, {false, 94, 26}},
         104,
         72},
        // A separator keeps the height the system gave it.
        {{{false, 40, 15}, {true, 0, 9}, {false, 50, 15}},
         {0, 0, 2, 3},
         {{false, 52, 22}, {true, 12, 9}, {false, 62, 23}},
         62,
         54},
        // One item is first and last at once.
        {{{false, 10, 1}}, {1, 2, 3, 4}, {{false, 25, 27}}, 25, 27},
        {{}, {6, 6, 6, 6}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<MenuItemSize> items = c.items;
        const MenuLevelSize level = measureMenuLevel(items, c.spaces);
        ASSERT_EQ(items.size(), c.measured.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].width, c.measured[i].width) << i;
            EXPECT_EQ(items[i].height, c.measured[i].height) << i;
        }
        EXPECT_EQ(level.maxWidth, c.maxWidth);
        EXPECT_EQ(level.totalHeight, c.totalHeight);
        EXPECT_EQ(level.skinWidth(), c.maxWidth + 12);
    }
}

TEST(MenuLayout, ContentRectLosesTheMarginsOfItsPlace) {
    const MenuSpaces s{3, 4, 5, 6};
    EXPECT_EQ(menuContentRect({0, 0, 100, 26}, s, true, false), (MenuRect{3, 5, 96, 26}));
    EXPECT_EQ(menuContentRect({0, 26, 100, 46}, s, false, false), (MenuRect{3, 26, 96, 46}));
    EXPECT_EQ(menuContentRect({0, 46, 100, 72}, s, false, true), (MenuRect{3, 46, 96, 66}));
}
