// The picture grid and the popup box under Wine: grid counts, the cell under the
// pointer, the frame and preview places, and a popup that closes with the focus.

#include <gtest/gtest.h>

#include "controls/PictureView.h"
#include "controls/PopupBox.h"
#include "framework/ImageList.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::captureClient;
using penta::test::pump;

namespace {

// The host panel owns everything the test makes: the image list and the view are created with it
// as owner, so deleting it in TearDown is the only cleanup. Sixty 24 x 24 frames feed a 260 x 130
// view, which the first test expects to hold 10 columns and 5 rows.
struct GridFixture : ::testing::Test {
    CustomPanel* host = nullptr;
    ImageList* images = nullptr;
    TPictureView* view = nullptr;
    void SetUp() override {
        host = new CustomPanel();
        host->setBounds(0, 0, 400, 300);
        host->setParent(&penta::test::sharedForm());
        images = new ImageList(host);
        // All frames are the same green, so any pixel inside any cell must read 0x00C000,
        // whichever image the cell shows.
        Bitmap strip(24 * 60, 24);
        strip.fill(0x00C000); // green frames
        // With clNone as the transparent colour, the test expects the green to reach the screen
        // unchanged at (2, 2).
        images->setTransparentColor(clNone);
        images->setFrames(strip, 24, 24);
        view = new TPictureView(host);
        view->setBounds(0, 0, 260, 130);
        view->SetImages(images);
        view->setParent(host);
        // Lets the view create its window and paint once before the tests read positions or
        // pixels.
        pump();
    }
    void TearDown() override { delete host; }
    // The message is sent, not posted, so Selected() already reflects the move when the call
    // returns; the coordinates are client coordinates of the view.
    void MoveTo(int x, int y) { SendMessageW(view->handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
};

} // namespace

TEST_F(GridFixture, CountsCellsAndFramesTheSelectedOne) {
    EXPECT_EQ(view->ColCount(), 10);
    EXPECT_EQ(view->RowCount(), 5);
    // With the grid starting at image 3, the first cell shows image 3, and a point 27 pixels to
    // the right lands in the second cell, image 4.
    view->SetStartIndex(3);
    MoveTo(1, 1);
    EXPECT_EQ(view->Selected(), 3);
    MoveTo(27, 1);
    EXPECT_EQ(view->Selected(), 4);
    view->SetSelected(3);
    // The preview would cover cells near the selected one; hiding it keeps the captured pixels
    // those of the grid and its frame.
    view->PreviewPanel->hide();
    auto shot = captureClient(view->handle());
    EXPECT_EQ(shot->pixelColor(2, 2), 0x00C000u);                 // cell 0 at (2, 2)
    EXPECT_EQ(shot->pixelColor(1, 1), colorToRGB(clHighlight));   // its frame from (1, 1)
    EXPECT_EQ(shot->pixelColor(26, 26), colorToRGB(clHighlight)); // to (27, 27)
}

TEST_F(GridFixture, PreviewSitsBesideTheCellOrAtTheTop) {
    int changes = 0;
    // OnChange sets a caption each time, so the label shows and the panel's expected height is the
    // 64-pixel picture plus the label.
    view->OnChange = [&] {
        ++changes;
        view->PreviewCaption = "name";
    };
    struct Case {
        int index, left, top;
    };
    // With 10 columns, index 11 is column 1 row 1, 18 is column 8 row 1, and 42 is column 2 row 4;
    // the expected places are built from those column and row numbers.
    const Case cases[] = {
        {11, (1 + 2) * 24 + 2 + 2, (1 + 2) * 24 + 2},  // room on the right and below
        {18, (8 - 1) * 24 - 2 - 10, (1 + 2) * 24 + 2}, // one of the last three columns: left of the cell
        {42, (2 + 2) * 24 + 2 + 2, 2 + 4},             // one of the last three rows: at the top
    };
    for (const Case& c : cases) {
        view->SetSelected(c.index);
        EXPECT_TRUE(view->PreviewPanel->visible()) << c.index;
        EXPECT_EQ(view->PreviewPanel->left(), c.left) << c.index;
        EXPECT_EQ(view->PreviewPanel->top(), c.top) << c.index;
        EXPECT_EQ(view->PreviewPanel->height(), 64 + view->PreviewLabel->height()) << c.index;
    }
    // One OnChange per SetSelected call, three cases.
    EXPECT_EQ(changes, 3);
    view->OnChange = [&] { view->PreviewCaption.clear(); };
    view->SetSelected(12);
    EXPECT_FALSE(view->PreviewLabel->visible());
    EXPECT_EQ(view->PreviewPanel->height(), 64);
    // -1 selects nothing, and the preview panel goes away with it.
    view->SetSelected(-1);
    EXPECT_FALSE(view->PreviewPanel->visible());
}

TEST(PopupBox, OpensOnceAndClosesWhenTheFocusLeaves) {
    auto* host = new CustomPanel();
    host->setBounds(0, 0, 200, 100);
    host->setParent(&penta::test::sharedForm());
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host->handle(), nullptr, nullptr,
                                nullptr);
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 40, 100, 20, host->handle(), nullptr,
                                 nullptr, nullptr);
    // Kept to check, after the box closes, that the edit's window procedure is again the one it
    // had before Popup hooked it.
    const LONG_PTR own = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    auto* box = new TPopupBox(host);
    box->setParent(host);
    // The shared form is brought to the foreground so that SetFocus on its child edit takes effect
    // under Wine.
    SetForegroundWindow(penta::test::sharedForm().handle());
    SetFocus(edit);
    box->Popup(POINT{300, 300});
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(IsWindowVisible(box->handle()));
    EXPECT_EQ(GetFocus(), edit); // opening takes no focus
    EXPECT_EQ(box->HookedControl, edit);
    // The window rectangle read next still starts at x = 300, showing that this second call moved
    // nothing.
    box->Popup(POINT{10, 10}); // already open: nothing
    RECT r;
    GetWindowRect(box->handle(), &r);
    EXPECT_EQ(r.left, 300);
    // Moving the focus to the other edit is what closes the box; no message pump runs in between.
    SetFocus(other);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_FALSE(IsWindowVisible(box->handle()));
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), own);
    // The edits are child windows of host, and the box is owned by it, so this one delete removes
    // them all.
    delete host;
}
