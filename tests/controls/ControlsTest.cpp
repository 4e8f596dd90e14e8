// Skinned panel and picture buttons under Wine: skin stretch, window shape, title,
// dragging, the modal life, and the four looks of the buttons in window captures.

#include <gtest/gtest.h>

#include <vector>

#include "common/Edition.h"
#include "controls/GraphicFunctions50.h"
#include "drawing/PixelEffects.h"
#include "controls/PluginBitmap.h"
#include "controls/TranForm.h"
#include "controls/VevevuButton.h"
#include "controls/VevevuPanel.h"
#include "tests/controls/SkinPictures.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::captureClient;
using penta::test::pixelAt;
using penta::test::pump;

namespace {

// A test host on the shared form; deleting it deletes every control on it.
struct HostFixture : ::testing::Test {
    CustomPanel* host = nullptr;
    void SetUp() override {
        host = new CustomPanel();
        host->setColor(clWhite);
        host->setBounds(0, 0, 400, 300);
        // pump processes the messages queued by the reparenting before a test draws or captures.
        host->setParent(&penta::test::sharedForm());
        pump();
    }
    // Panels created with host as owner go with it, which is why tests leave them undeleted.
    void TearDown() override { delete host; }
};

// Records the system commands instead of running them (a move loop would wait for the mouse).
class RecordingPanel : public TVevevuPanel {
public:
    using TVevevuPanel::TVevevuPanel;
    // The wParam of each WM_SYSCOMMAND, in arrival order.
    std::vector<WPARAM> commands;

protected:
    // Returns 0 for WM_SYSCOMMAND so nothing runs; all other messages go on to the panel.
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSCOMMAND) {
            commands.push_back(wParam);
            return 0;
        }
        return TVevevuPanel::windowProc(message, wParam, lParam);
    }
};

using SkinnedPanel = HostFixture;

// A 20 x 16 skin with centre (8, 6) on a 50 x 40 panel: the 8 left and 12 right columns are
// copied, and every column between repeats skin column 8. Rows work the same way, with 6 top and
// 10 bottom rows.
TEST_F(SkinnedPanel, SkinStretchesAroundTheCentrePoint) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(10, 10, 50, 40);
    Bitmap skin;
    penta::test::makeCodedSkin(skin, 20, 16);
    panel->SetCenterX(8);
    panel->SetCenterY(6);
    panel->Picture().assign(skin);

    const Bitmap& rendered = panel->SkinBitmap();
    ASSERT_EQ(rendered.width(), 50);
    // 50 - 12 = 38 is where the copied right part starts, so x = 45 maps to 45 - 38 + 8 = 15 and x
    // = 20 maps to 8.
    auto sourceX = [](int x) { return x < 8 ? x : x >= 50 - 12 ? x - 38 + 8 : 8; };
    auto sourceY = [](int y) { return y < 6 ? y : y >= 40 - 10 ? y - 30 + 6 : 6; };
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            if (pixelAt(rendered, x, y) != pixelAt(skin, sourceX(x), sourceY(y))) ++wrong;
    EXPECT_EQ(wrong, 0);

    // The window shape leaves out the fuchsia corners.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // A point-by-point test of the corners: the corner pixel is left out, and its neighbour along
    // the edge is kept.
    ASSERT_EQ(GetWindowRgn(panel->handle(), region), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 1, 0));
    EXPECT_FALSE(PtInRegion(region, 49, 39));
    EXPECT_TRUE(PtInRegion(region, 48, 39));

    // A bigger panel gets a new skin and a new shape.
    panel->setBounds(10, 10, 80, 60);
    GetWindowRgn(panel->handle(), region);
    EXPECT_FALSE(PtInRegion(region, 79, 59));
    EXPECT_TRUE(PtInRegion(region, 49, 39));

    // The screen shows the skin.
    auto shot = captureClient(panel->handle());
    // (3, 2) lies in the copied top-left corner. (40, 30) lies in the stretched middle, since 40 <
    // 80 - 12 and 30 < 60 - 10, so it shows skin pixel (8, 6).
    EXPECT_EQ(pixelAt(*shot, 3, 2), pixelAt(skin, 3, 2));
    EXPECT_EQ(pixelAt(*shot, 40, 30), pixelAt(skin, 8, 6));
    DeleteObject(region);
}

// Panels of one skin at one size (the same panel of every open table) share the
// rendered skin's pixels; another size renders its own.
TEST_F(SkinnedPanel, PanelsOfOneSkinAndSizeShareTheRenderedSkin) {
    Bitmap skin;
    penta::test::makeCodedSkin(skin, 20, 16);
    Picture decoded;
    decoded.assign(skin); // as decoded: pixels never handed out for writing
    auto makePanel = [&](int width) {
        auto* panel = new TVevevuPanel(host);
        panel->setParent(host);
        panel->setBounds(10, 10, width, 40);
        panel->SetCenterX(8);
        panel->SetCenterY(6);
        panel->SetPicture(&decoded);
        return panel;
    };
    TVevevuPanel* first = makePanel(50);
    TVevevuPanel* second = makePanel(50);
    TVevevuPanel* wider = makePanel(60);
    ASSERT_EQ(second->SkinBitmap().width(), 50);
    // The same size gives the very same pixel memory, and another width gets its own.
    EXPECT_EQ(second->SkinBitmap().pixels(), first->SkinBitmap().pixels());
    EXPECT_NE(wider->SkinBitmap().pixels(), first->SkinBitmap().pixels());
    // The bottom-right pixel of the 50 x 40 rendering comes from skin pixel (19, 15).
    EXPECT_EQ(pixelAt(second->SkinBitmap(), 49, 39), pixelAt(skin, 19, 15));
}
// The default tolerance keeps even the pixel at distance 5. With tolerance 15, that pixel counts
// as fuchsia and drops out, while the pixel at distance 21 stays.
TEST_F(SkinnedPanel, ShapeFollowsThePictureAndItsTolerance) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 4, 2);
    Bitmap skin(4, 2);
    skin.fill(clFuchsia);
    skin.row(0)[1] = 0x00F000FF; // distance 5 from fuchsia
    skin.row(1)[2] = 0x00C000FF; // distance 21
    panel->Picture().assign(skin);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(panel->handle(), region);
    EXPECT_TRUE(PtInRegion(region, 1, 0));
    EXPECT_TRUE(PtInRegion(region, 2, 1));
    EXPECT_FALSE(PtInRegion(region, 0, 0));

    panel->SetTransparentSpace(15);
    GetWindowRgn(panel->handle(), region);
    EXPECT_FALSE(PtInRegion(region, 1, 0));
    EXPECT_TRUE(PtInRegion(region, 2, 1));

    // All transparent: an empty shape. With clNone the shape stays as it was.
    skin.fill(clFuchsia);
    panel->Picture().assign(skin);
    // All fuchsia gives an empty region rather than no region.
    EXPECT_EQ(GetWindowRgn(panel->handle(), region), NULLREGION);
    panel->SetTransparentColor(clNone);
    skin.fill(clBlack);
    panel->Picture().assign(skin);
    // With clNone, assigning an all-black skin does not reshape, so the region stays empty.
    EXPECT_EQ(GetWindowRgn(panel->handle(), region), NULLREGION);
    DeleteObject(region);
}

// Without a picture the panel paints white over its own colour 0x123456. GetWindowRgn returns
// ERROR because no region was ever set.
TEST_F(SkinnedPanel, WithoutPicturePaintsWhiteAndKeepsItsShape) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 30, 20);
    panel->setColor(0x00123456);
    auto shot = captureClient(panel->handle());
    EXPECT_EQ(pixelAt(*shot, 15, 10), 0xFFFFFFu);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(panel->handle(), region), ERROR); // never shaped
    DeleteObject(region);
}

// Aligned children fill the whole panel, or in the earlier edition the area inside
// the standard panel's one-pixel frame; the skin covers the frame either way.
TEST_F(SkinnedPanel, AlignedChildrenAndTheFrame) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 100, 80);
    auto* top = new CustomPanel(panel);
    top->setColor(0x00102030);
    top->setBounds(0, 0, 10, 12);
    top->setAlign(Align::Top);
    top->setParent(panel);
    auto* rest = new CustomPanel(panel);
    rest->setColor(0x00102030);
    rest->setAlign(Align::Client);
    rest->setParent(panel);
    // With the bevel edition, inset is 1. On 100 x 80 the top child sits at (1, 1), 98 wide and 12
    // high, and the client child at (1, 13), 98 x 66.
    const int inset = penta::edition::kSkinnedPanelBevel ? 1 : 0;
    EXPECT_EQ((std::vector<int>{inset, inset, 100 - 2 * inset, 12}),
              (std::vector<int>{top->left(), top->top(), top->width(), top->height()}));
    EXPECT_EQ((std::vector<int>{inset, inset + 12, 100 - 2 * inset, 80 - 12 - 2 * inset}),
              (std::vector<int>{rest->left(), rest->top(), rest->width(), rest->height()}));
    // A resize aligns them again inside the same frame.
    panel->setBounds(0, 0, 60, 50);
    EXPECT_EQ((std::vector<int>{inset, inset + 12, 60 - 2 * inset, 50 - 12 - 2 * inset}),
              (std::vector<int>{rest->left(), rest->top(), rest->width(), rest->height()}));

    // Without a picture the skin is white over the frame's pixels too.
    auto shot = captureClient(panel->handle());
    // With the inset these edge pixels belong to the panel and show white. Without it they belong
    // to the children, whose colour 0x00102030 reads back as 0x302010 because captures are
    // 0xRRGGBB.
    for (POINT p : {POINT{0, 0}, POINT{59, 49}, POINT{59, 20}, POINT{30, 49}})
        EXPECT_EQ(pixelAt(*shot, p.x, p.y), inset ? 0xFFFFFFu : 0x302010u) << p.x << "," << p.y;
}

// The title is drawn only when TitleHeight is above 0 and the caption is not empty. The counts
// cover pure black text pixels and pure blue shadow pixels in the top 20 rows.
TEST_F(SkinnedPanel, TitleIsDrawnOnlyWithHeightAndCaption) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 120, 40);
    Bitmap skin(10, 10);
    skin.fill(clWhite);
    panel->Picture().assign(skin);
    panel->setCaption("标题");
    auto darkPixels = [&] {
        auto shot = captureClient(panel->handle());
        int dark = 0, shadow = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x) {
                std::uint32_t p = pixelAt(*shot, x, y);
                if (p == 0) ++dark;
                if (p == 0x0000FFu) ++shadow; // the blue shadow
            }
        return std::pair{dark, shadow};
    };
    EXPECT_EQ(darkPixels().first, 0); // TitleHeight 0
    panel->SetTitleHeight(20);
    auto [dark, shadow] = darkPixels();
    EXPECT_GT(dark, 10);
    EXPECT_EQ(shadow, 0);
    // The shadow colour 0xFF0000 is given in the control's byte order and appears as 0x0000FF in
    // the capture.
    panel->SetTitleShadowColor(0xFF0000);
    EXPECT_GT(darkPixels().second, 5);
    panel->setCaption("");
    EXPECT_EQ(darkPixels().first, 0);
}

TEST_F(SkinnedPanel, DragStartsOnlyInTheTitleBandWhenNotLocked) {
    auto* panel = new RecordingPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 100, 60);
    panel->SetTitleTop(30); // the band is measured from the top edge whatever TitleTop is
    panel->SetTitleHeight(10);
    // Down and up are sent straight to the panel's window, so only the panel's own handling
    // decides whether a drag starts; each drag shows as one recorded command.
    auto press = [&](int y, UINT message = WM_LBUTTONDOWN) {
        SendMessageW(panel->handle(), message, MK_LBUTTON, MAKELPARAM(5, y));
        SendMessageW(panel->handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, y));
    };
    // Locked by default, so even a press inside the band starts nothing.
    press(5);
    EXPECT_TRUE(panel->commands.empty()); // locked by default
    panel->SetLockedPoint(false);
    press(10);
    press(11);
    press(3, WM_RBUTTONDOWN);
    EXPECT_EQ(panel->commands, (std::vector<WPARAM>{0xF013, 0xF013}));
}

// The panel is hidden, and ShowModal runs until the life count reaches 0, reporting each value
// through OnLifeChange. It returns 0 and leaves the panel hidden and out of the modal state.
TEST_F(SkinnedPanel, ModalLifeCountsDownAndEndsWithZero) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 50, 50);
    panel->hide();
    std::vector<int> lives;
    panel->OnLifeChange = [&](TVevevuPanel& sender) { lives.push_back(sender.Life()); };
    panel->SetLifeCount(2);
    EXPECT_EQ(panel->ShowModal(), 0);
    // One change a tick, counting down to the end of the run: 2, then 1, then 0.
    EXPECT_EQ(lives, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->InModal());
}

// The timer fires inside the modal loop. The nested ShowModal returns 0 at once, and
// SetModalResult(mrCancel) then ends the outer loop with that value.
TEST_F(SkinnedPanel, ModalEndsOnResultRefusesNestingAndSurvivesDestruction) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 50, 50);
    int nested = -1;
    Timer timer;
    timer.setInterval(30);
    timer.onTimer = [&] {
        timer.stop();
        nested = panel->ShowModal();
        panel->SetModalResult(mrCancel);
    };
    timer.start();
    EXPECT_EQ(panel->ShowModal(), mrCancel);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(panel->visible());

    // Destroyed while it waits: the loop ends with 0 and touches nothing.
    timer.onTimer = [&] {
        timer.stop();
        delete panel;
    };
    timer.start();
    // The panel is deleted from inside its own modal loop, and the call still returns 0.
    EXPECT_EQ(panel->ShowModal(), 0);
}

// Each row of the checkerboard has 60 isolated opaque pixels, each its own run, so there are 6000
// runs in all. The region must match pixel for pixel, and a null or empty bitmap gives nullptr.
TEST(BitmapToRegion, BatchesGiveTheSameRegionAsOne) {
    // A checkerboard of 120 x 100 has 6000 runs, three batches.
    Bitmap picture(120, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) picture.row(y)[x] = (x + y) % 2 ? 0x00FF00FF : 0x00000000;
    HRGN region = BitmapToRegion(&picture, clFuchsia, 0);
    ASSERT_NE(region, nullptr);
    int inside = 0, wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) {
            bool in = PtInRegion(region, x, y);
            inside += in;
            if (in != ((x + y) % 2 == 0)) ++wrong;
        }
    EXPECT_EQ(inside, 6000);
    EXPECT_EQ(wrong, 0);
    DeleteObject(region);
    EXPECT_EQ(BitmapToRegion(nullptr, clFuchsia, 0), nullptr);
    Bitmap empty;
    EXPECT_EQ(BitmapToRegion(&empty, clFuchsia, 0), nullptr);
}

// BitmapRowsToRegion uses only the first rows rows, clamped to the picture: 40 gives 10, and -2 or
// 0 give an empty region that is not null. Each row has one fuchsia pixel at x == y, so it holds
// 19 opaque pixels.
TEST(BitmapToRegion, RowsLimitTheRegionToTheTopOfThePicture) {
    // Opaque everywhere but a fuchsia pixel per row; the title band takes the top rows only.
    Bitmap picture(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.row(y)[x] = x == y ? 0x00FF00FF : 0x00336699;
    struct Case {
        int rows, expectedRows;
    };
    for (Case c : {Case{3, 3}, Case{0, 0}, Case{10, 10}, Case{40, 10}, Case{-2, 0}}) {
        HRGN region = BitmapRowsToRegion(picture, c.rows, clFuchsia, 0);
        ASSERT_NE(region, nullptr) << c.rows;
        int inside = 0, wrong = 0;
        // The scan runs two pixels past the picture on each axis, proving the region stays within
        // it.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 22; ++x) {
                const bool in = PtInRegion(region, x, y) != FALSE;
                inside += in;
                if (in != (y < c.expectedRows && x < 20 && x != y)) ++wrong;
            }
        EXPECT_EQ(inside, c.expectedRows * 19) << c.rows;
        EXPECT_EQ(wrong, 0) << c.rows;
        DeleteObject(region);
    }
    // An empty bitmap gives nullptr, unlike zero rows.
    EXPECT_EQ(BitmapRowsToRegion(Bitmap{}, 3, clFuchsia, 0), nullptr);
}

TEST_F(SkinnedPanel, RepaintShowsTheStretchedSkin) {
    auto* panel = new TVevevuPanel(host);
    panel->setParent(host);
    panel->setBounds(0, 0, 273, 129);
    Bitmap skin;
    penta::test::makeDialogSkin(skin, 155, 105, 30);
    panel->Picture().assign(skin);
    panel->SetCenterX(77);
    panel->SetCenterY(52);
    panel->SetTitleHeight(30);
    panel->setCaption("确认");
    // RDW_UPDATENOW paints before the call returns. On 273 x 129 with centre (77, 52), x = 100
    // lies in the stretched band and maps to column 77, and y = 80 lies at or past 129 - 53 = 76,
    // so it maps to row 80 - 76 + 52 = 56.
    RedrawWindow(panel->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(pixelAt(*captureClient(panel->handle()), 100, 80), 0xF4F7FBu);
}

TEST(GraphicFunctions, MaskReplaceAndIcon) {
    Bitmap bitmap(3, 1);
    bitmap.row(0)[0] = 0x00FF00FF;
    bitmap.row(0)[1] = 0x00FF00FE;
    bitmap.row(0)[2] = 0x00123456;
    Bitmap copy;
    copy.assign(bitmap);
    // ReplaceColor changes exact matches only, so 0x00FF00FE, one step from fuchsia, keeps its
    // value.
    ASSERT_TRUE(ReplaceColor(&copy, clFuchsia, clBlack));
    EXPECT_EQ(pixelAt(copy, 0, 0), 0u);
    EXPECT_EQ(pixelAt(copy, 1, 0), 0xFF00FEu);
    // The mask turns the transparent colour white and every other pixel black.
    ASSERT_TRUE(MakeMaskBitmap(&bitmap, clFuchsia));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), 0u);
    EXPECT_EQ(pixelAt(bitmap, 2, 0), 0u);
    EXPECT_FALSE(MakeMaskBitmap(nullptr, clFuchsia));
    EXPECT_FALSE(ReplaceColor(nullptr, clFuchsia, clBlack));

    // 64 x 64 with a magenta left half: a 32 x 32 icon, transparent where magenta was.
    Bitmap source(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) source.row(y)[x] = x < 32 ? 0x00FF00FF : 0x00204080;
    HICON icon = nullptr;
    // The 64 x 64 source becomes a 32 x 32 icon, as the mask width shows.
    ASSERT_TRUE(BitmapToIcon(&source, icon, true, 0, 0, clDefault));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    // Drawn on white, the transparent half shows white, the other half the colour.
    Bitmap canvas(32, 32);
    canvas.fill(clWhite);
    // GdiFlush makes sure the drawing has reached the pixels before they are read.
    DrawIconEx(canvas.dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    GdiFlush();
    EXPECT_EQ(pixelAt(canvas, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(canvas, 25, 5), 0x204080u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
    // Without a transparent colour every pixel shows, white ones included.
    source.fill(clWhite);
    // With clNone no colour is transparent, so white pixels drawn on black still show white.
    ASSERT_TRUE(BitmapToIcon(&source, icon, false, 0, 0, clNone));
    canvas.fill(clBlack);
    DrawIconEx(canvas.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    GdiFlush();
    EXPECT_EQ(pixelAt(canvas, 8, 8), 0xFFFFFFu);
    DestroyIcon(icon);
    EXPECT_FALSE(BitmapToIcon(nullptr, icon, false, 0, 0, clDefault));
}

TEST(IrisBitmap, RowsEffectsAndRoundTrip) {
    TIrisBitmap iris;
    EXPECT_TRUE(iris.empty());
    iris.Brightness(40, 7); // nothing to do, nothing breaks
    // A row of 5 pixels takes 15 bytes and is padded to 16 (RowTail 1), so the 3 rows give 48
    // bytes and rows lie 16 apart.
    iris.Allocate(5, 3);
    ASSERT_TRUE(iris.Allocated);
    EXPECT_EQ(iris.RowTail, 1);
    EXPECT_EQ(iris.RowSize, 16);
    EXPECT_EQ(iris.ImageSize, 48);
    EXPECT_EQ(iris.Rows[1] - iris.Rows[0], 16);
    EXPECT_EQ(iris.Rows[2] - iris.Rows[1], 16);
    // Resizing to the current size returns false.
    EXPECT_FALSE(iris.Resize(5, 3));

    Bitmap source(5, 3);
    source.fill(rgb(255, 255, 254)); // red 255, green 255, blue 254
    source.row(2)[4] = 0x00102030;
    iris.FromBitmap(source);
    // Pixel (4, 2) starts at byte 4 * 3 = 12 of row 2, stored as blue, green, red.
    std::uint8_t* p = iris.Row(2) + 12;
    EXPECT_EQ(p[0], 0x30); // blue
    EXPECT_EQ(p[2], 0x10); // red
    // Only the red byte changes, and blue and green keep their values.
    iris.Brightness(10, penta::kRed);
    EXPECT_EQ(p[0], 0x30);
    EXPECT_EQ(p[1], 0x20);
    EXPECT_EQ(p[2], 40); // 16 + 26 * 239 / 256
    // A pixel of 255, 255, 254 becomes 254 in all three bytes.
    iris.Gray(7);
    EXPECT_EQ(iris.Row(0)[0], 254);
    EXPECT_EQ(iris.Row(0)[1], 254);
    EXPECT_EQ(iris.Row(0)[2], 254);

    Bitmap back;
    iris.ToBitmap(back);
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(pixelAt(back, 0, 0), 0xFEFEFEu);
    iris.Clear();
    EXPECT_TRUE(iris.empty());
}

using TranForm = HostFixture;

// The form takes the picture's 10 x 6 size, and the four fuchsia columns on the left fall outside
// its shape; an all-fuchsia picture then gives an empty region.
TEST_F(TranForm, TakesThePictureSizeAndShape) {
    auto* form = new TTranForm(host);
    form->setParent(host);
    Bitmap picture(10, 6);
    picture.fill(0x00336699);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) picture.row(y)[x] = 0x00FF00FF;
    form->Picture().assign(picture);
    EXPECT_EQ(form->width(), 10);
    EXPECT_EQ(form->height(), 6);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(form->handle(), region);
    EXPECT_FALSE(PtInRegion(region, 3, 3));
    EXPECT_TRUE(PtInRegion(region, 4, 3));
    picture.fill(clFuchsia);
    form->Picture().assign(picture);
    EXPECT_EQ(GetWindowRgn(form->handle(), region), NULLREGION);
    DeleteObject(region);
}

// ---- Buttons ----

constexpr std::uint32_t kFrames[4] = {0x00C00000, 0x0000C000, 0x000000C0, 0x00808080};

// Builds a four-frame 21 x 21 image list in the kFrames colours: normal, hot, down and disabled,
// in the order the button test expects.
struct ButtonFixture : HostFixture {
    ImageList* frames = nullptr;
    void SetUp() override {
        HostFixture::SetUp();
        frames = new ImageList(host);
        penta::test::makeFrames(*frames, 21, 21, kFrames);
    }
    // Puts the pointer over a point of the host and tells the host.
    void hover(int x, int y) {
        POINT screen = host->clientToScreen({x, y});
        SetCursorPos(screen.x, screen.y);
        SendMessageW(host->handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    // Captures the whole host and reads one pixel, so the button is seen as it is drawn on screen.
    std::uint32_t shown(int x, int y) { return pixelAt(*captureClient(host->handle()), x, y); }
};

TEST_F(ButtonFixture, ImageButtonShowsFourLooks) {
    auto* button = new TVevevuButton(host);
    button->setParent(host);
    button->setBounds(100, 100, 10, 10);
    // The image list sets the button's size to one frame, 21 x 21, whatever bounds were given.
    button->SetImages(frames);
    EXPECT_EQ(button->width(), 21);
    EXPECT_EQ(button->height(), 21);
    hover(300, 250);
    EXPECT_EQ(shown(110, 110), kFrames[0]);
    EXPECT_EQ(shown(100, 100), 0xFFFFFFu); // fuchsia stays transparent

    hover(110, 110);
    EXPECT_TRUE(button->Hot());
    EXPECT_EQ(shown(110, 110), kFrames[1]);
    SendMessageW(host->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
    EXPECT_EQ(shown(110, 110), kFrames[2]);
    button->setEnabled(false);
    // Disabled wins over pressed.
    EXPECT_EQ(shown(110, 110), kFrames[3]);
    button->setEnabled(true);
    SendMessageW(host->handle(), WM_LBUTTONUP, 0, MAKELPARAM(110, 110));
    SendMessageW(host->handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(110, 110));
    EXPECT_TRUE(button->Pressed()); // any button presses it
    SendMessageW(host->handle(), WM_RBUTTONUP, 0, MAKELPARAM(110, 110));

    // The hover poll notices the pointer has gone and stops.
    SetCursorPos(5, 5);
    // The cursor moves without any message; only the button's hover timer can notice, and it stops
    // itself once Hot clears.
    EXPECT_TRUE(penta::test::waitUntil(
        std::chrono::seconds(10), [&] { return !button->Hot(); }, [] { penta::test::pump(); }));
    EXPECT_FALSE(button->HoverTimer().enabled());
    EXPECT_EQ(shown(110, 110), kFrames[0]);

    // Deleting the image list clears the button's pointer, and a repaint with no images must still
    // work.
    delete frames; // the button forgets the list
    EXPECT_EQ(button->Images(), nullptr);
    button->repaint();
}

// Column x of the strip has red 10 * x. On a 75-wide button, columns 0 to 9 and 65 to 74 copy the
// frame's ends, and columns between repeat column 10: x = 70 maps to 70 - 65 + 11 = 16.
TEST_F(ButtonFixture, TextButtonKeepsTheFrameEndsAndStretchesItsCentre) {
    Bitmap strip(21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) strip.row(y)[x] = (10u * x) << 16 | 0x50;
    ImageList coded;
    coded.setFrames(strip, 21, 21);
    auto* button = new TVevevuTextBtn(host);
    button->setParent(host);
    button->setBounds(0, 0, 75, 10);
    button->SetImages(&coded);
    EXPECT_EQ(button->width(), 75);
    EXPECT_EQ(button->height(), 21);
    auto shot = captureClient(host->handle());
    int wrong = 0;
    for (int x = 0; x < 75; ++x) {
        int column = x < 10 ? x : x < 65 ? 10 : x - 65 + 11;
        if (pixelAt(*shot, x, 5) != (((10u * column) << 16) | 0x50)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    button->SetImages(nullptr);
}

// The button takes its size from the normal picture; a bigger gray picture leaves it unchanged. A
// right press does not press it, unlike TVevevuButton.
TEST_F(ButtonFixture, PictureButtonFallsBackToItsNormalFace) {
    auto* button = new TPictureButton(host);
    button->setParent(host);
    button->setLeft(50);
    button->setTop(50);
    Bitmap comm(30, 20), down(30, 20);
    comm.fill(0x0000FF);
    down.fill(0x00FF00);
    button->CommPicture().assign(comm);
    EXPECT_EQ(button->width(), 30);
    EXPECT_EQ(button->height(), 20);
    Bitmap big(60, 60);
    button->GrayPicture().assign(big);
    EXPECT_EQ(button->width(), 30);

    hover(55, 55);
    EXPECT_TRUE(button->Hot());
    EXPECT_EQ(shown(50, 50), 0xFF0000u); // no MovePicture: the normal face (red as 0xRRGGBB)
    SendMessageW(host->handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(55, 55));
    EXPECT_FALSE(button->Pressed());
    SendMessageW(host->handle(), WM_RBUTTONUP, 0, MAKELPARAM(55, 55));
    SendMessageW(host->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 55));
    // No DownPicture: the normal face, shifted by the offsets.
    EXPECT_EQ(shown(50, 50), 0xFFFFFFu);
    EXPECT_EQ(shown(51, 51), 0xFF0000u);
    button->DownPicture().assign(down); // only the normal face repaints by itself
    button->invalidate();
    // The down face is also drawn shifted, so the check reads (52, 52).
    EXPECT_EQ(shown(52, 52), 0x00FF00u);
    button->SetOffsetX(0);
    button->SetOffsetY(0);
    button->invalidate();
    EXPECT_EQ(shown(50, 50), 0x00FF00u);
    SendMessageW(host->handle(), WM_LBUTTONUP, 0, MAKELPARAM(55, 55));

    button->SetCommSize(0);
    // A size of 0 is replaced by 10, while 14 is kept.
    EXPECT_EQ(button->CommSize(), 10);
    button->SetCommSize(14);
    EXPECT_EQ(button->CommSize(), 14);
}

TEST_F(ButtonFixture, ButtonsAndPanelsLeaveNoHandlesBehind) {
    auto cycle = [&] {
        auto* panel = new TVevevuPanel(host);
        panel->setParent(host);
        panel->setBounds(0, 0, 60, 40);
        Bitmap skin;
        penta::test::makeCodedSkin(skin, 20, 16);
        panel->Picture().assign(skin);
        panel->setCaption("标题");
        panel->SetTitleHeight(12);
        auto* button = new TVevevuTextBtn(panel);
        button->setParent(panel);
        button->SetImages(frames);
        button->setCaption("确定");
        auto* picture = new TPictureButton(panel);
        picture->setParent(panel);
        picture->CommPicture().assign(skin);
        picture->SetCommCaption("x");
        hover(10, 10);
        captureClient(panel->handle());
        delete panel;
    };
    // Thirty warm-up cycles let any one-time allocations happen before the count. After 1000 more,
    // the GDI and window handle counts must be unchanged.
    for (int i = 0; i < 30; ++i) cycle();
    const penta::e2e::HandleCounts before = penta::e2e::CountHandles();
    for (int i = 0; i < 1000; ++i) cycle();
    const penta::e2e::HandleCounts after = penta::e2e::CountHandles();
    EXPECT_EQ(after.Gdi, before.Gdi);
    EXPECT_EQ(after.Windows, before.Windows);
}

} // namespace
