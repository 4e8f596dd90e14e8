// Figures of the skinned controls: the window region of a big skin, and the repaint
// of a skinned dialog panel with its title.

#include "bench/figures/Figures.h"
#include "controls/GraphicFunctions50.h"
#include "controls/VevevuPanel.h"
#include "tests/controls/SkinPictures.h"
#include "tests/framework/WindowTestSupport.h"

#include <vector>

using namespace penta;
using penta::figures::TimesMs;

namespace {

// Times eleven conversions of the picture into a window region, with clFuchsia as the key colour;
// each region is deleted at once, so regions do not pile up over the runs.
std::vector<double> RegionTimes(const Bitmap& picture) {
    return TimesMs(
        11, [] {}, [&] { DeleteObject(BitmapToRegion(&picture, clFuchsia, 0)); });
}

} // namespace

PENTA_FIGURE(skin_region_1024x734_rounded_corners, "ms") {
    Bitmap picture(1024, 734);
    penta::test::makeDialogSkin(picture, 1024, 734, 30);
    return RegionTimes(picture);
}

PENTA_FIGURE(skin_region_1024x734_with_29000_extra_runs, "ms") {
    Bitmap picture(1024, 734);
    penta::test::makeDialogSkin(picture, 1024, 734, 30);
    // Puts the fuchsia key on every third pixel of every seventh row from 100 on: 86 rows × 342
    // pixels gives about 29,400 extra runs.
    for (int y = 100; y < 700; y += 7)
        for (int x = 0; x < 1024; x += 3) picture.row(y)[x] = 0x00FF00FF;
    return RegionTimes(picture);
}

PENTA_FIGURE(skin_panel_273x129_repaint_with_title, "ms") {
    auto* panel = new TVevevuPanel(&penta::test::sharedForm());
    panel->setParent(&penta::test::sharedForm());
    panel->setBounds(0, 0, 273, 129);
    Bitmap skin;
    penta::test::makeDialogSkin(skin, 155, 105, 30);
    panel->Picture().assign(skin);
    // 77 and 52 are half the skin's 155 and 105, rounded down.
    panel->SetCenterX(77);
    panel->SetCenterY(52);
    panel->SetTitleHeight(30);
    panel->setCaption("确认");
    // Lets the panel show and paint once, so the timed runs measure repaints only.
    penta::test::pump();
    // RDW_UPDATENOW paints inside the call, so each sample holds the whole repaint.
    std::vector<double> times = TimesMs(
        101, [] {}, [&] { RedrawWindow(panel->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    delete panel;
    return times;
}
