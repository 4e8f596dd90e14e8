// The skinned menu's item drawing under Wine, read by its pixels: the check mark, the
// submenu arrow, the disabled grey and the two branches of the background (a colour
// fill, or none so that the skin shows).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/VevevuMenu.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::pixelAt;

namespace {

constexpr TColor kBack = 0x00C08040; // a mid blue
constexpr std::uint32_t kBackRgb = 0x4080C0, kSkinRgb = 0xFFFFFF, kTextRgb = 0x000000;
constexpr int kWidth = 160, kRow = 20;

// Four items of one level drawn one under another into a bitmap: plain, checked,
// disabled, and one with a submenu.
struct MenuPicture {
    TVevevuMenu menu;
    TVevevuMenu::TMenuSkin level;
    HMENU handle = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    std::vector<TVevevuMenu::TMenuNode> nodes;
    Bitmap picture{kWidth + 12, 4 * kRow};

    MenuPicture() {
        menu.CommonFont().setColor(clBlack);
        menu.CommonFont().setName("Tahoma");
        AppendMenuW(handle, MF_STRING, 1, L"plain");
        AppendMenuW(handle, MF_STRING, 2, L"checked");
        AppendMenuW(handle, MF_STRING, 3, L"disabled");
        AppendMenuW(sub, MF_STRING, 5, L"inner");
        AppendMenuW(handle, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"submenu");
        TMenuEntry entries[4];
        for (int i = 0; i < 4; ++i) {
            entries[i].Caption = "HHHH";
            entries[i].Command = i + 1;
        }
        entries[1].Checked = true;
        entries[2].Enabled = false;
        for (int i = 0; i < 4; ++i) {
            TVevevuMenu::TMenuNode node;
            node.Entry = entries[i];
            node.Level = &level;
            node.Menu = handle;
            node.Index = i;
            node.First = i == 0;
            node.Last = i == 3;
            nodes.push_back(node);
        }
    }
    ~MenuPicture() { DestroyMenu(handle); }

    void Draw(bool selected = false) {
        for (auto& node : nodes) {
            int w = kWidth - 12, h = kRow;
            menu.MeasureItem(node, w, h);
        }
        for (int i = 0; i < 4; ++i)
            menu.DrawItem(nodes[i], picture.dc(), RECT{0, i * kRow, kWidth, (i + 1) * kRow}, selected && i == 0);
        GdiFlush();
    }
    // Pixels near the colour (each channel within 0x30) in the columns [from, to) of row i.
    int Count(int row, int from, int to, std::uint32_t rgb) const {
        auto within = [rgb](std::uint32_t p) {
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>(p >> shift & 0xFF), b = static_cast<int>(rgb >> shift & 0xFF);
                if (a - b > 0x30 || b - a > 0x30) return false;
            }
            return true;
        };
        int n = 0;
        for (int y = row * kRow; y < (row + 1) * kRow; ++y)
            for (int x = from; x < to; ++x) n += within(pixelAt(picture, x, y));
        return n;
    }
};

} // namespace

TEST(MenuDrawing, CheckMarkArrowAndDisabledGrey) {
    MenuPicture m;
    m.menu.BackColor = kBack;
    m.Draw();
    // The caption in black after the check column; the check mark only where checked.
    EXPECT_GT(m.Count(0, 18, 100, kTextRgb), 0);
    EXPECT_EQ(0, m.Count(0, 0, 18, kTextRgb));
    EXPECT_GT(m.Count(1, 0, 18, kTextRgb), 0);
    // Disabled: the caption is grey, with no black in it.
    const std::uint32_t grey = static_cast<std::uint32_t>(GetSysColor(COLOR_GRAYTEXT));
    const std::uint32_t greyRgb = (grey & 0xFF) << 16 | (grey & 0xFF00) | (grey >> 16 & 0xFF);
    EXPECT_EQ(0, m.Count(2, 0, kWidth, kTextRgb));
    EXPECT_GT(m.Count(2, 18, 100, greyRgb), 0);
    // The submenu arrow near the right edge; none for the items without a submenu.
    EXPECT_GT(m.Count(3, kWidth - 12, kWidth - 2, kTextRgb), 0);
    EXPECT_EQ(0, m.Count(0, kWidth - 12, kWidth - 2, kTextRgb));
    // The background colour fills the items.
    EXPECT_EQ(kBackRgb, pixelAt(m.picture, kWidth - 30, kRow / 2));
}

TEST(MenuDrawing, NoBackgroundColourLeavesTheSkin) {
    MenuPicture m;
    m.menu.BackColor = clNone;
    m.menu.SelectColor = clNone;
    m.Draw(true);
    // Without a skin picture the level's skin is white: it shows behind every item,
    // the highlighted one included.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(kSkinRgb, pixelAt(m.picture, kWidth - 30, row * kRow + kRow / 2)) << row;
    EXPECT_EQ(0, m.Count(0, 0, kWidth, kBackRgb));
}
