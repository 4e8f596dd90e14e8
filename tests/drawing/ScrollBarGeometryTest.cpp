// The skinned scroll bars' arithmetic: buttons, track and thumb of a bar, the thumb
// taken from the scroll position during a drag, colours and glyph points.

#include "common/Edition.h"
#include "drawing/ScrollBarGeometry.h"

#include <gtest/gtest.h>

using namespace penta;

// Each case expects start = button + (length - 2 * button) * (pos - min) / (max - min), rounded to
// the nearest pixel. For 200 and 17 the track is 166, so pos 1 of 0..3 gives 55.33 and a start of
// 72, while pos 2 gives 110.67 and a start of 128. The end of the range, 183, equals length -
// button.
TEST(ScrollBarGeometry, ThumbFollowsTheTrackPosition) {
    struct Case {
        int length, button, pos, min, max;
        bool used;
        int start;
    };
    const Case cases[] = {
        {200, 17, 50, 0, 100, true, 100},  // 17 + 166 x 0.5
        {200, 17, 0, 0, 100, true, 17},    // at the start
        {200, 17, 100, 0, 100, true, 183}, // at the range's end
        {200, 17, 1, 0, 3, true, 72},      // 17 + 55.33 rounds down
        {200, 17, 2, 0, 3, true, 128},     // 17 + 110.67 rounds up
        {200, 17, -1, 0, 100, false, 0},   // no track position
        {200, 17, 5, 10, 10, false, 0},    // empty range
        {200, 17, 5, 20, 10, false, 0},    // reversed range
    };
    for (const Case& c : cases) {
        // Only compared when the call reports that it set start; an unused call may leave it
        // untouched.
        int start = 0;
        EXPECT_EQ(c.used, ThumbFromTrackPos(c.length, c.button, c.pos, c.min, c.max, start)) << c.pos << "/" << c.max;
        if (c.used) {
            EXPECT_EQ(c.start, start) << c.pos << "/" << c.max;
        }
    }
}

// The thumb of the image during a drag: placed from the track position with the length
// the system gives it, or, in the earlier edition, where the system's report has it.
TEST(ScrollBarGeometry, ThumbOfTheImage) {
    // reported is {Width, Height, ThumbTop, ThumbBottom} and track is {min, max, pos}. top and
    // bottom apply only when the edition places the thumb from the track position.
    struct Case {
        const char* what;
        BarKind kind;
        BarState reported;
        bool withTrack;
        BarTrack track;
        int top, bottom; // from the track position
    };
    // The button is the bar's thickness: Height for horizontal, Width for vertical. The first case
    // gives 17 + 166 * 0.5 = 100, and the reported length of 30 is kept, so the bottom is 130. The
    // second gives 17 + 266 * 0.3 = 96.8, rounded to 97, plus the length of 40 = 137. An empty
    // range, a pos of -1 or a null track keeps the reported thumb.
    const Case cases[] = {
        {"horizontal 200 x 17 at 50 of 0..100", BarKind::Horizontal, {200, 17, 40, 70}, true, {0, 100, 50}, 100, 130},
        {"vertical 17 x 300 at 3 of 0..10", BarKind::Vertical, {17, 300, 17, 57}, true, {0, 10, 3}, 97, 137},
        {"no range", BarKind::Vertical, {17, 300, 17, 57}, true, {5, 5, 3}, 17, 57},
        {"no track position", BarKind::Horizontal, {200, 17, 40, 70}, true, {0, 100, -1}, 40, 70},
        {"no scroll information", BarKind::Horizontal, {200, 17, 40, 70}, false, {}, 40, 70},
    };
    for (const Case& c : cases) {
        BarState state = c.reported;
        PlaceThumb(c.kind, state, c.withTrack ? &c.track : nullptr);
        // Whichever edition is built, the bar's Width and Height must come through unchanged.
        if (penta::edition::kThumbFromTrackPos) {
            EXPECT_EQ(c.top, state.ThumbTop) << c.what;
            EXPECT_EQ(c.bottom, state.ThumbBottom) << c.what;
        } else {
            EXPECT_EQ(c.reported.ThumbTop, state.ThumbTop) << c.what;
            EXPECT_EQ(c.reported.ThumbBottom, state.ThumbBottom) << c.what;
        }
        EXPECT_EQ(c.reported.Width, state.Width) << c.what;
        EXPECT_EQ(c.reported.Height, state.Height) << c.what;
    }
}

// BarRect is {left, top, right, bottom}. Square buttons of the bar's thickness sit at both ends,
// and the track lies between them. The thumb runs from ThumbTop to ThumbBottom along the bar and
// across its full thickness.
TEST(ScrollBarGeometry, ButtonsTrackAndThumb) {
    // Horizontal 200 x 17 with the thumb at 100..130.
    BarParts h = LayoutBar(BarKind::Horizontal, {200, 17, 100, 130, false});
    EXPECT_EQ((BarRect{17, 0, 183, 17}), h.Track);
    EXPECT_EQ((BarRect{0, 0, 17, 17}), h.FirstButton);
    EXPECT_EQ((BarRect{183, 0, 200, 17}), h.SecondButton);
    ASSERT_TRUE(h.HasThumb);
    EXPECT_EQ((BarRect{100, 0, 130, 17}), h.Thumb);

    // Vertical 17 x 40: whole buttons (17 <= 20), no room for a thumb (42.5 > 40).
    BarParts v40 = LayoutBar(BarKind::Vertical, {17, 40, 17, 23, false});
    // The buttons stay whole while the button is at most half the length. A thumb needs 2.5 button
    // lengths, and 42.5 is more than 40.
    EXPECT_EQ((BarRect{0, 0, 17, 17}), v40.FirstButton);
    EXPECT_EQ((BarRect{0, 23, 17, 40}), v40.SecondButton);
    EXPECT_FALSE(v40.HasThumb);

    // Vertical 17 x 30: each button cut to 15.
    BarParts v30 = LayoutBar(BarKind::Vertical, {17, 30, 0, 0, false});
    // Half of 30 is 15, which is less than the thickness of 17, so each button becomes length / 2.
    EXPECT_EQ((BarRect{0, 0, 17, 15}), v30.FirstButton);
    EXPECT_EQ((BarRect{0, 15, 17, 30}), v30.SecondButton);

    // Exactly 2.5 buttons long holds a thumb; a disabled bar never does.
    EXPECT_TRUE(LayoutBar(BarKind::Vertical, {16, 40, 16, 24, false}).HasThumb);
    // The last BarState field set to true marks the bar disabled; it gets no thumb even with 300
    // of length.
    EXPECT_FALSE(LayoutBar(BarKind::Vertical, {17, 300, 17, 60, true}).HasThumb);
    BarParts v = LayoutBar(BarKind::Vertical, {17, 300, 40, 90, false});
    EXPECT_EQ((BarRect{0, 40, 17, 90}), v.Thumb);
    // The vertical track runs from 17 to 300 - 17 = 283, the whole thickness wide.
    EXPECT_EQ((BarRect{0, 17, 17, 283}), v.Track);
}

TEST(ScrollBarGeometry, PlausibleBarsAndChanges) {
    // Thickness is the height for a horizontal bar and the width for a vertical one, and it is
    // limited to 100. The length is not limited.
    EXPECT_TRUE(PlausibleBar(BarKind::Horizontal, {10, 300, 210, 317}));
    EXPECT_TRUE(PlausibleBar(BarKind::Vertical, {0, 0, 100, 5}));
    EXPECT_FALSE(PlausibleBar(BarKind::Vertical, {0, 0, 101, 5})); // thicker than 100
    EXPECT_FALSE(PlausibleBar(BarKind::Horizontal, {0, 0, 5, 101}));
    EXPECT_FALSE(PlausibleBar(BarKind::Horizontal, {10, 0, 9, 17})); // turned inside out
    EXPECT_FALSE(PlausibleBar(BarKind::Vertical, {0, 17, 17, 16}));

    // Each BarState below differs from base in exactly one of its five fields, so every field
    // takes part in the comparison.
    const BarState base{17, 300, 40, 90, false};
    EXPECT_FALSE(BarChanged(base, base));
    for (BarState changed :
         {BarState{18, 300, 40, 90, false}, BarState{17, 301, 40, 90, false}, BarState{17, 300, 41, 90, false},
          BarState{17, 300, 40, 91, false}, BarState{17, 300, 40, 90, true}})
        EXPECT_TRUE(BarChanged(base, changed));
}

TEST(ScrollBarGeometry, BlendsAndGradients) {
    // Each channel moves from the first colour toward the second by percent / 100, truncated. For
    // example, 255 * 50 / 100 = 127.5 becomes 0x7F.
    EXPECT_EQ(0x7F7F7Fu, Blend(0x000000, 0xFFFFFF, 50));
    EXPECT_EQ(0xFFFFFFu, Blend(0x000000, 0xFFFFFF, 150)); // percent clamped to 100
    EXPECT_EQ(0x000000u, Blend(0x000000, 0xFFFFFF, -5));
    EXPECT_EQ(0x0A1428u, Blend(0x142850, 0x000000, 50)); // each channel halved
    // 0x64 is 100. Moving 65% of the way to 0 leaves 100 - 65 = 35, which is 0x23.
    EXPECT_EQ(0x000023u, Blend(0x000064, 0x000000, 65)); // 100 - trunc(65) = 35
    // The colour at step i of n is from + (to - from) * i / (n - 1). Step 0 gives from, and step n
    // - 1 gives to. Step 1 of 3 gives 255 * 1 / 2 = 127, which is 0x7F.
    EXPECT_EQ(0x123456u, GradientColor(0x123456, 0xFFFFFF, 0, 1));
    EXPECT_EQ(0x00007Fu, GradientColor(0x000000, 0x0000FF, 1, 3));
    EXPECT_EQ(0x0000FFu, GradientColor(0x000000, 0x0000FF, 2, 3));
    // 255 + (-255) / 2 truncates -127.5 to -127, giving 128, which is 0x80.
    EXPECT_EQ(0x000080u, GradientColor(0x0000FF, 0x000000, 1, 3)); // 255 - 255 / 2, truncated towards 0
}

TEST(ScrollBarGeometry, OddSizesLoseTheirFirstLineAcross) {
    // Only the dimension across the bar counts. A horizontal bar of odd height 17 loses its top
    // line, and one of even height 16 is unchanged. A vertical bar of odd width loses its left
    // column. A horizontal bar of odd width 17 is not changed.
    EXPECT_EQ((BarRect{0, 1, 20, 17}), OddAdjust(BarKind::Horizontal, {0, 0, 20, 17}));
    EXPECT_EQ((BarRect{0, 0, 20, 16}), OddAdjust(BarKind::Horizontal, {0, 0, 20, 16}));
    EXPECT_EQ((BarRect{1, 0, 17, 20}), OddAdjust(BarKind::Vertical, {0, 0, 17, 20}));
    EXPECT_EQ((BarRect{0, 0, 17, 20}), OddAdjust(BarKind::Horizontal, {0, 0, 17, 20}));
}

TEST(ScrollBarGeometry, ArrowGlyphPoints) {
    const BarRect button{0, 0, 17, 17};
    using P = BarPoint;
    // In a 17 x 17 button the centre is (8, 8). The tip lies 2 from the centre toward the arrow's
    // direction, and the base lies 1 the other way and spans from 3 below to 3 above the centre.
    EXPECT_EQ((std::array<P, 3>{{{6, 8}, {9, 11}, {9, 5}}}), TriangleArrow(button, ArrowDirection::Left));
    EXPECT_EQ((std::array<P, 3>{{{10, 8}, {7, 5}, {7, 11}}}), TriangleArrow(button, ArrowDirection::Right));
    EXPECT_EQ((std::array<P, 3>{{{8, 6}, {5, 9}, {11, 9}}}), TriangleArrow(button, ArrowDirection::Up));
    EXPECT_EQ((std::array<P, 3>{{{8, 10}, {5, 7}, {11, 7}}}), TriangleArrow(button, ArrowDirection::Down));
    // The six points outline a chevron whose tip lies 3 from the centre toward the direction. The
    // other directions are the same shape mirrored or turned.
    EXPECT_EQ((std::array<P, 6>{{{5, 8}, {9, 12}, {10, 11}, {7, 8}, {10, 5}, {9, 4}}}),
              ChevronArrow(button, ArrowDirection::Left));
    EXPECT_EQ((std::array<P, 6>{{{11, 8}, {7, 12}, {6, 11}, {9, 8}, {6, 5}, {7, 4}}}),
              ChevronArrow(button, ArrowDirection::Right));
    EXPECT_EQ((std::array<P, 6>{{{8, 5}, {12, 9}, {11, 10}, {8, 7}, {5, 10}, {4, 9}}}),
              ChevronArrow(button, ArrowDirection::Up));
    EXPECT_EQ((std::array<P, 6>{{{8, 11}, {12, 7}, {11, 6}, {8, 9}, {5, 6}, {4, 7}}}),
              ChevronArrow(button, ArrowDirection::Down));
}
