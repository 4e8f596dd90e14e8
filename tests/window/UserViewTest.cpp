// The user list view's header under Wine, read by its pixels: the colour fill, the
// one-pixel separators (none after the last column), the strip after the last column,
// captions fitted with "..." inside their column, the repaint when a caption or a width
// changes, and the content of the later columns moved past the separator picture.

#include <gtest/gtest.h>

#include <memory>

#include "tests/framework/WindowTestSupport.h"
#include "window/UserView.h"

using namespace penta;
using penta::test::pixelAt;
using penta::test::pump;

namespace {

constexpr TColor kBack = 0x000000C0;  // dark red
constexpr TColor kSplit = 0x0000C000; // green
constexpr TColor kFont = 0x00FFFFFF;  // white
constexpr std::uint32_t kBackRgb = 0xC00000, kSplitRgb = 0x00C000, kFontRgb = 0xFFFFFF;

struct HeaderFixture : ::testing::Test {
    CustomPanel* host = nullptr;
    TCardVEXListView* view = nullptr;

    void SetUp() override {
        host = new CustomPanel();
        host->setBounds(0, 0, 320, 160);
        host->setParent(&penta::test::sharedForm());
        view = new TCardVEXListView(host);
        view->setBounds(0, 0, 300, 150);
        view->setParent(host);
        view->HeaderBgColor = kBack;
        view->HeaderSplitColor = kSplit;
        view->HeaderFontColor = kFont;
        view->AddColumn("", 60);
        view->AddColumn("", 70);
        view->AddColumn("", 50);
        view->handle();
        view->SkinHeader();
        pump();
    }
    void TearDown() override { delete host; }

    // What the header shows now, without asking it to paint again.
    std::unique_ptr<Bitmap> Shown() { return penta::test::captureShown(view->HeaderWindow()); }
    // Whether column x holds the colour from top to bottom.
    static bool Column(const Bitmap& b, int x, std::uint32_t rgb) {
        for (int y = 0; y < b.height(); ++y)
            if (pixelAt(b, x, y) != rgb) return false;
        return true;
    }
    // The leftmost and rightmost x in [from, to) with a pixel of the font colour; -1 if none.
    static std::pair<int, int> TextSpan(const Bitmap& b, int from, int to) {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < b.height(); ++y)
                if (pixelAt(b, x, y) == kFontRgb) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
};

} // namespace

TEST_F(HeaderFixture, ColourFillSeparatorsAndTheStripAfterTheLastColumn) {
    ASSERT_TRUE(view->HeaderWindow());
    RedrawWindow(view->HeaderWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto b = Shown();
    ASSERT_GT(b->height(), 4);
    // Columns end at 60, 130 and 180: a separator at the right pixel of the first two.
    for (int x : {59, 129}) EXPECT_TRUE(Column(*b, x, kSplitRgb)) << x;
    for (int x : {0, 30, 58, 60, 100, 128, 130, 150, 178}) EXPECT_TRUE(Column(*b, x, kBackRgb)) << x;
    // None after the last column; the strip up to the header's edge has the background.
    for (int x : {179, 180, 240, b->width() - 1}) EXPECT_TRUE(Column(*b, x, kBackRgb)) << x;
}

TEST_F(HeaderFixture, CaptionsAndWidthsRepaintAtOnceAndLongCaptionsStayInTheirColumn) {
    view->SetColumnCaption(1, "WWWWWWWWWWWWWWWWWWWWWWWW");
    auto b = Shown();
    const auto [first, last] = TextSpan(*b, 60, 130);
    ASSERT_GE(first, 0) << "the caption shows without a repaint request";
    // Left-aligned from 4 pixels into the column; fitted with "..." before its right edge - 2.
    EXPECT_GE(first, 60 + 4);
    EXPECT_LT(last, 130 - 2);
    EXPECT_EQ(-1, TextSpan(*b, 0, 60).first);

    view->SetColumnWidth(0, 80);
    b = Shown();
    EXPECT_TRUE(Column(*b, 79, kSplitRgb));
    EXPECT_TRUE(Column(*b, 59, kBackRgb));
    EXPECT_TRUE(Column(*b, 149, kSplitRgb));
    EXPECT_TRUE(Column(*b, 199, kBackRgb));
}

TEST_F(HeaderFixture, WithBothPicturesLaterColumnsStartAfterTheSeparatorPicture) {
    view->SetColumnCaption(1, "Nick");
    const int plain = TextSpan(*Shown(), 60, 130).first;
    ASSERT_GE(plain, 0);

    Bitmap back(4, 30), split(3, 30);
    back.fill(0x00400000);
    split.fill(kSplit);
    Picture backPicture, splitPicture;
    backPicture.assign(back);
    splitPicture.assign(split);
    view->SetHeaderBgPicture(&backPicture);
    view->SetHeaderSplitPicture(&splitPicture);
    view->SetColumnCaption(1, "Nick");
    const auto b = Shown();
    // The separator picture at x 59 covers 59..61; the caption moves by its width - 1.
    EXPECT_EQ(plain + 2, TextSpan(*b, 60, 130).first);
    for (int x : {59, 60, 61}) EXPECT_TRUE(Column(*b, x, kSplitRgb)) << x;
}
