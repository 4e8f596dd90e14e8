// Skinned scroll bars under Wine: overlays on the native bars of a list box, the
// thumb that follows the scroll position, a press on an overlay that scrolls as the
// native bar does, the corner between two bars, and overlays that follow the
// control's visibility.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/PluginScrollBar.h"
#include "framework/ListBox.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::captureClient;
using penta::test::pixelAt;
using penta::test::pump;

namespace {

// The table window's colours, shaded style.
constexpr TScrollBarColors kColors{0x00745417, 0x00A78207, 0x00745417, 0x00FFFFFF, 0x009C7708, 0};
constexpr std::uint32_t kTrackPixel = 0x08779C; // 0x009C7708 as 0xRRGGBB

// A list box with both bars when asked.
class ScrollingList : public ListBox {
public:
    bool horizontal = false;

protected:
    void createParams(CreateParams& params) override {
        ListBox::createParams(params);
        if (horizontal) params.style |= WS_HSCROLL;
    }
};

std::vector<HWND> Children(HWND parent, const wchar_t* className) {
    std::vector<HWND> found;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(w, cls, 64);
        if (std::wstring(cls) == className) found.push_back(w);
    }
    return found;
}

RECT RectIn(HWND parent, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT NativeBarIn(HWND parent, HWND control, LONG object) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(control, object, &info);
    RECT r = info.rcScrollBar;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct ScrollBars : ::testing::Test {
    CustomPanel* host = nullptr;
    ScrollingList* list = nullptr;
    TPluginScrollbarReplacer* bars = nullptr;

    void Make(bool horizontal) {
        host = new CustomPanel();
        host->setColor(clWhite);
        host->setBounds(0, 0, 400, 300);
        host->setParent(&penta::test::sharedForm());
        list = new ScrollingList;
        list->horizontal = horizontal;
        list->setParent(host);
        list->setBounds(20, 20, 160, 200);
        std::vector<std::string> items;
        for (int i = 0; i < 60; ++i) items.push_back("item " + std::to_string(i));
        list->setItems(items);
        if (horizontal) SendMessageW(list->handle(), LB_SETHORIZONTALEXTENT, 600, 0);
        bars = new TPluginScrollbarReplacer;
        bars->AddControls({list}, kColors, 1);
        list->invalidate();
        pump();
    }
    void TearDown() override {
        delete bars;
        delete host;
        pump();
    }
    HWND VisibleOverlay(bool vertical) {
        for (HWND w : Children(host->handle(), L"TISEmbedScrollBar")) {
            if (!IsWindowVisible(w)) continue;
            RECT r = RectIn(host->handle(), w);
            if ((r.bottom - r.top > r.right - r.left) == vertical) return w;
        }
        return nullptr;
    }
    // Rows of the vertical overlay whose middle pixel is not the track colour, in host coordinates.
    std::vector<int> ThumbRows() {
        HWND bar = VisibleOverlay(true);
        RECT r = RectIn(host->handle(), bar);
        auto shot = captureClient(host->handle());
        std::vector<int> rows;
        const int x = (r.left + r.right) / 2 + 3; // beside the grip's middle
        for (int y = r.top + (r.right - r.left) + 2; y < r.bottom - (r.right - r.left) - 2; ++y)
            if (pixelAt(*shot, x, y) != kTrackPixel) rows.push_back(y);
        return rows;
    }
};

} // namespace

TEST_F(ScrollBars, OverlayCoversTheNativeBarInTheSkinColours) {
    Make(false);
    HWND bar = VisibleOverlay(true);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(SameRect(NativeBarIn(host->handle(), list->handle(), OBJID_VSCROLL), RectIn(host->handle(), bar)));
    // No horizontal bar, no corner.
    EXPECT_EQ(nullptr, VisibleOverlay(false));
    for (HWND corner : Children(host->handle(), L"TISScrollBarCorner")) EXPECT_FALSE(IsWindowVisible(corner));
    // The screen shows the skin's track, not the system's bar.
    const RECT r = RectIn(host->handle(), bar);
    auto shot = captureClient(host->handle());
    EXPECT_EQ(kTrackPixel, pixelAt(*shot, (r.left + r.right) / 2, r.bottom - 40));
    // The down arrow's chevron is white on the shaded button.
    int white = 0;
    for (int y = r.bottom - (r.right - r.left); y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) white += pixelAt(*shot, x, y) == 0xFFFFFF;
    EXPECT_GT(white, 8);
}

TEST_F(ScrollBars, ThumbFollowsTheScrollPosition) {
    Make(false);
    const std::vector<int> before = ThumbRows();
    ASSERT_FALSE(before.empty());
    SendMessageW(list->handle(), WM_VSCROLL, SB_BOTTOM, 0);
    pump();
    const std::vector<int> after = ThumbRows();
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.front(), before.back());                                         // the thumb went all the way down
    EXPECT_NEAR(static_cast<int>(after.size()), static_cast<int>(before.size()), 2); // and kept its length
    // And back to the top.
    SendMessageW(list->handle(), WM_VSCROLL, SB_TOP, 0);
    pump();
    EXPECT_EQ(before, ThumbRows());
}

TEST_F(ScrollBars, BarsCatchUpWhenAPausedHookResumes) {
    Make(false);
    const std::vector<int> before = ThumbRows();
    ASSERT_FALSE(before.empty());
    {
        TScrollBarHookPause batch;
        SendMessageW(list->handle(), WM_VSCROLL, SB_BOTTOM, 0);
        pump(); // the list repaints unwatched: only the end of the pause can bring the bars along
    }
    pump();
    const std::vector<int> after = ThumbRows();
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.front(), before.back());             // caught up at the end of the pause
    SendMessageW(list->handle(), WM_VSCROLL, SB_TOP, 0); // and watched again
    pump();
    EXPECT_EQ(before, ThumbRows());
}

TEST_F(ScrollBars, BarsOfAControlInvalidatedInAPauseCatchUpWhenItPaints) {
    Make(false);
    const std::vector<int> before = ThumbRows();
    ASSERT_FALSE(before.empty());
    {
        TScrollBarHookPause batch(TScrollBarHookPause::CatchUp::AtNextPaint);
        SendMessageW(list->handle(), WM_VSCROLL, SB_BOTTOM, 0);
        InvalidateRect(list->handle(), nullptr, TRUE);
    }
    pump(); // the paint after the pause is watched again
    const std::vector<int> after = ThumbRows();
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.front(), before.back());
}

TEST_F(ScrollBars, PressOnTheOverlayScrollsLikeTheNativeBar) {
    Make(false);
    HWND bar = VisibleOverlay(true);
    ASSERT_TRUE(bar);
    RECT r;
    GetClientRect(bar, &r);
    ASSERT_EQ(0, SendMessageW(list->handle(), LB_GETTOPINDEX, 0, 0));
    // The down arrow; the release is queued first, for the system's tracking loop.
    const POINT down{r.right / 2, r.bottom - r.right / 2};
    POINT screen = down;
    ClientToScreen(bar, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(list->handle(), WM_LBUTTONUP, 0, 0);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    pump();
    EXPECT_GT(SendMessageW(list->handle(), LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ScrollBars, CornerBetweenTwoBarsLetsClicksThrough) {
    Make(true);
    HWND h = VisibleOverlay(false), v = VisibleOverlay(true);
    ASSERT_TRUE(h);
    ASSERT_TRUE(v);
    EXPECT_TRUE(SameRect(NativeBarIn(host->handle(), list->handle(), OBJID_HSCROLL), RectIn(host->handle(), h)));
    std::vector<HWND> corners = Children(host->handle(), L"TISScrollBarCorner");
    ASSERT_EQ(1u, corners.size());
    ASSERT_TRUE(IsWindowVisible(corners[0]));
    const RECT c = RectIn(host->handle(), corners[0]), hr = RectIn(host->handle(), h), vr = RectIn(host->handle(), v);
    EXPECT_EQ(hr.right, c.left);
    EXPECT_EQ(vr.bottom, c.top);
    EXPECT_EQ(vr.right - vr.left, c.right - c.left);
    EXPECT_EQ(hr.bottom - hr.top, c.bottom - c.top);
    EXPECT_EQ(HTTRANSPARENT, SendMessageW(corners[0], WM_NCHITTEST, 0, MAKELPARAM(c.left, c.top)));
    auto shot = captureClient(host->handle());
    EXPECT_EQ(0u, pixelAt(*shot, c.left + 2, c.top + 2)); // the corner colour, black
}

TEST_F(ScrollBars, HiddenControlTakesItsOverlaysAlong) {
    Make(true);
    ASSERT_TRUE(VisibleOverlay(true));
    list->hide();
    pump();
    EXPECT_EQ(nullptr, VisibleOverlay(true));
    EXPECT_EQ(nullptr, VisibleOverlay(false));
    for (HWND corner : Children(host->handle(), L"TISScrollBarCorner")) EXPECT_FALSE(IsWindowVisible(corner));
    list->show();
    pump();
    EXPECT_TRUE(VisibleOverlay(true));
}

TEST_F(ScrollBars, ReleasedReplacerLeavesTheControlAlone) {
    Make(false);
    delete bars;
    bars = nullptr;
    // The hook finds nothing for the control any more; scrolling it is safe.
    SendMessageW(list->handle(), WM_VSCROLL, SB_BOTTOM, 0);
    pump();
    EXPECT_GT(SendMessageW(list->handle(), LB_GETTOPINDEX, 0, 0), 0);
}
