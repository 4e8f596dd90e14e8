// The dialog panel under Wine: results of every way to answer, the countdown on the
// waiting button, the choice list, layout, a window that keeps working while a
// dialog waits, leaks, and captures of each mode.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/EditControls.h"
#include "framework/Form.h"
#include "framework/Timer.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/framework/WindowTestSupport.h"
#include "window/PluginDialog50.h"
#include "window/TablePanelBuilders.h"
#include "window/TablePictures.h"

using namespace penta;
using penta::test::captureClient;
using penta::test::pump;

namespace {

// The dialog as the table window builds it, on a panel of the shared form.
struct DialogFixture : ::testing::Test {
    // Each test gets its own host panel on the shared form; TearDown deletes it, together with
    // whatever the test hung on it.
    CustomPanel* host = nullptr;
    // Kept for the whole test because RunsLeaveNoHandlesBehind reuses its Buttons and Close images
    // for dialogs of its own.
    penta::table::TTableImageLists images;
    TPluginDialog50* dialog = nullptr;
    // A single timer created on the host; every call to soon reuses it and replaces its handler.
    Timer* timer = nullptr;

    // The host gets its parent before the images are decoded and the dialog is built on it. The
    // final pump lets queued messages run before the test starts.
    void SetUp() override {
        host = new CustomPanel();
        host->setColor(0x00B0A080);
        host->setBounds(0, 0, 400, 300);
        host->setParent(&penta::test::sharedForm());
        images = penta::table::DecodeImageLists(*host);
        dialog = penta::table::BuildConfirmDialog(*host, images);
        // Only moves the dialog to (60, 60); the width and height stay as the builder set them,
        // which TheWindowsDialogTakesItsResourceSet checks as 273 by 129.
        dialog->setBounds(60, 60, dialog->width(), dialog->height());
        timer = new Timer(host);
        pump();
    }
    // The dialog is deleted before the host it was built on.
    void TearDown() override {
        delete dialog;
        delete host;
    }

    // Runs `action` shortly after the dialog starts waiting.
    void soon(std::function<void()> action, unsigned ms = 50) {
        // The default 50 ms is short enough for the action to fire after ShowModal has entered its
        // loop, well before a 30-second life runs out.
        timer->setInterval(ms);
        timer->onTimer = [this, action] {
            // Stopping before the action makes the timer one-shot. An action that opens another
            // modal loop, such as the second ShowModal in ARunningDialogRefusesASecondRun, then
            // does not fire again inside it.
            timer->stop();
            action();
        };
        timer->start();
    }

    // Sets up a run and blocks in ShowModal until it returns. The action is scheduled before
    // ShowModal so that it fires inside the modal loop. With a null action nothing is scheduled,
    // and only the dialog itself, for example its countdown, ends the run.
    int run(std::uint8_t mode, int life, std::function<void()> action) {
        dialog->setCaption("确认");
        dialog->SetMode(mode);
        dialog->SetText("离开座位？");
        dialog->SetLifeCount(life);
        if (action) soon(action);
        return dialog->ShowModal();
    }

    // Sent straight to the dialog window rather than to the focused child, so the dialog's own key
    // handling decides the result.
    void key(WORD vk) { SendMessageW(dialog->handle(), WM_KEYDOWN, vk, 0); }
    void clickAt(Control* button) {
        // Three pixels inside the button's top-left corner. The button's left and top are taken as
        // dialog client coordinates, which is what the mouse messages' LPARAM expects.
        const int x = button->left() + 3, y = button->top() + 3;
        SendMessageW(dialog->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(dialog->handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST_F(DialogFixture, EveryWayToAnswerGivesItsResult) {
    struct Case {
        const char* what;
        std::uint8_t mode;
        std::function<void(DialogFixture&)> action;
        TDialogResult result;
    };
    const Case cases[] = {
        {"Enter", 1, [](DialogFixture& f) { f.key(VK_RETURN); }, drOK},
        {"Escape", 1, [](DialogFixture& f) { f.key(VK_ESCAPE); }, drCancel},
        {"OK button", 1, [](DialogFixture& f) { f.clickAt(f.dialog->OKButton); }, drOK},
        {"Cancel button", 1, [](DialogFixture& f) { f.clickAt(f.dialog->CancelButton); }, drCancel},
        {"close button", 0, [](DialogFixture& f) { f.clickAt(f.dialog->CloseButton); }, drClosed},
        {"end of the table", 1, [](DialogFixture& f) { f.dialog->Finalize(); }, drClosed},
        {"Enter in the list", 2,
         [](DialogFixture& f) { SendMessageW(f.dialog->ChoiceList->handle(), WM_KEYDOWN, VK_RETURN, 0); }, drOK},
        {"Escape in the list", 2,
         [](DialogFixture& f) { SendMessageW(f.dialog->ChoiceList->handle(), WM_KEYDOWN, VK_ESCAPE, 0); }, drCancel},
    };
    for (const Case& c : cases) {
        dialog->SetItemsFrom({"a", "b"});
        // The lambda captures c by reference; that is enough because it runs within this
        // iteration's ShowModal.
        EXPECT_EQ(run(c.mode, 30, [&] { c.action(*this); }), c.result) << c.what;
        EXPECT_FALSE(dialog->visible()) << c.what;
        EXPECT_FALSE(dialog->InModal()) << c.what;
        // Whatever way a run ends, the dialog is left hidden, out of its modal state and with its
        // text cleared.
        EXPECT_TRUE(dialog->Text.empty()) << c.what;
    }
}

TEST_F(DialogFixture, LifeRunsOutWithZeroAndTheButtonCountsDown) {
    dialog->SetMode(0);
    // In mode 0 the count goes on OK; a life of zero drops the bracket.
    dialog->SetLife(3);
    EXPECT_EQ(dialog->OKButton->caption(), "确定(3)");
    dialog->SetLife(0);
    EXPECT_EQ(dialog->OKButton->caption(), "确定");
    dialog->SetMode(1);
    // In mode 1 the count moves to Cancel and OK keeps its plain caption.
    dialog->SetLife(30);
    EXPECT_EQ(dialog->CancelButton->caption(), "取消(30)");
    EXPECT_EQ(dialog->OKButton->caption(), "确定");
    // A count left on OK by an earlier run in mode 0 does not stay there.
    dialog->SetMode(0);
    dialog->SetLife(30);
    dialog->SetMode(1);
    dialog->SetLife(30);
    EXPECT_EQ(dialog->OKButton->caption(), "确定");

    std::vector<std::string> captions;
    // Records OK's caption each time the life changes.
    dialog->OnLifeChange = [&](TVevevuPanel&) { captions.push_back(dialog->OKButton->caption()); };
    // With no action, only the countdown can end the run. A life of 2 fires three changes and ends
    // with result 0.
    EXPECT_EQ(run(0, 2, nullptr), 0);
    // OnLifeChange fires before the caption follows: each entry shows the previous second.
    EXPECT_EQ(captions, (std::vector<std::string>{"确定", "确定(2)", "确定(1)"}));
    EXPECT_EQ(dialog->OKButton->caption(), "确定");
}

TEST_F(DialogFixture, ChoiceListSelectsTheFirstEntryAndAnswersADoubleClick) {
    dialog->SetItemsFrom({"一", "二", "三", "四"});
    EXPECT_EQ(dialog->GetSelectedIndex(), 0);
    // Mode 2 shows the list and gives it the focus. A double-click on the third entry selects it
    // and ends the run with 1.
    EXPECT_EQ(run(2, 30,
                  [&] {
                      EXPECT_TRUE(dialog->ChoiceList->visible());
                      EXPECT_EQ(GetFocus(), dialog->ChoiceList->handle());
                      RECT item;
                      HWND list = dialog->ChoiceList->handle();
                      // LB_GETITEMRECT gives row 2's rectangle in the list's client coordinates;
                      // the click lands 2 pixels inside it.
                      SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
                      const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
                      // A real double-click arrives as down, up, double-click, up. The first click
                      // moves the selection, and the double-click answers.
                      SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                      SendMessageW(list, WM_LBUTTONUP, 0, at);
                      SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                      SendMessageW(list, WM_LBUTTONUP, 0, at);
                  }),
              1);
    EXPECT_EQ(dialog->GetSelectedIndex(), 2);
    // A null list empties Items.
    dialog->SetItems(nullptr);
    EXPECT_TRUE(dialog->Items.empty());
}

TEST_F(DialogFixture, ChoiceRowsLeaveRoomAroundTheirText) {
    dialog->SetItemsFrom({"恶意拖延时间", "言语不文明", "其他原因"});
    run(2, 30, [&] {
        HWND list = dialog->ChoiceList->handle();
        HDC dc = GetDC(list);
        // The text is measured in the list's own font. The old font is selected back before the DC
        // is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
        SIZE extent{};
        GetTextExtentPoint32W(dc, L"恶意拖延时间", 6, &extent);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        // Readable Chinese: larger than the 12-pixel body font, rows clear of each other.
        EXPECT_GE(metrics.tmHeight - metrics.tmInternalLeading, 13);
        for (int row = 0; row < 3; ++row) {
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
            // Each row is at least one pixel taller than the font height or the measured text
            // height, whichever is larger.
            EXPECT_GE(item.bottom - item.top, std::max<int>(metrics.tmHeight, extent.cy) + 1) << row;
        }
        // No key answers in this run, so the action ends it with drCancel.
        dialog->SetModalResult(drCancel);
    });
}

// The table window's dialog: its size, title band, close button and margins.
TEST_F(DialogFixture, TheWindowsDialogTakesItsResourceSet) {
    EXPECT_EQ(dialog->width(), 273);
    EXPECT_EQ(dialog->height(), 129);
    EXPECT_EQ(dialog->CenterX(), 77);
    EXPECT_EQ(dialog->CenterY(), 52);
    EXPECT_EQ(dialog->TitleHeight(), 30);
    EXPECT_EQ(dialog->TitleLeft(), 50);
    EXPECT_EQ(dialog->TitleShadowColor(), 0x83180Au);
    EXPECT_EQ(dialog->CloseTop(), 6);
    EXPECT_EQ(dialog->CloseRight(), 10);
    EXPECT_EQ(dialog->SelectLeftSpace(), 9);
    EXPECT_EQ(dialog->SelectTopSpace(), 3);
    EXPECT_EQ(dialog->SelectRightSpace(), 4);
    EXPECT_EQ(dialog->SelectBottomSpace(), 5);
    EXPECT_EQ(dialog->ChoiceList->color(), 0xFAEDD5u);
    EXPECT_EQ(dialog->LifeCount(), 30);
    EXPECT_EQ(dialog->caption(), "确认");
    EXPECT_FALSE(dialog->visible());
}

TEST_F(DialogFixture, LayoutSplitsTheWidthIntoEqualGaps) {
    // Worked layout for mode 1: 273 minus two 60-pixel buttons leaves 153 pixels, or three gaps of
    // 51. OK therefore sits at 51 and Cancel at 51 + 60 + 51 = 162.
    dialog->OKButton->setWidth(60);
    dialog->CancelButton->setWidth(60);
    dialog->SetMode(1);
    EXPECT_EQ(dialog->OKButton->left(), 51);
    EXPECT_EQ(dialog->CancelButton->left(), 162);
    // Buttons sit 21 + 10 above the bottom edge, and the close button is 21 + 10 in from the right
    // edge at top 6.
    EXPECT_EQ(dialog->OKButton->top(), 129 - 21 - 10);
    EXPECT_EQ(dialog->CloseButton->left(), 273 - 21 - 10);
    EXPECT_EQ(dialog->CloseButton->top(), 6);
    EXPECT_TRUE(dialog->CancelButton->visible());
    EXPECT_FALSE(dialog->ChoiceList->visible());
    dialog->SetMode(0);
    // Mode 0 centres the lone OK button: (273 - 60) / 2 = 106.
    EXPECT_EQ(dialog->OKButton->left(), (273 - 60) / 2);
    EXPECT_FALSE(dialog->CancelButton->visible());
    dialog->SetMode(2);
    EXPECT_TRUE(dialog->ChoiceList->visible());
    // The list starts at 33, the title height 30 plus the top space 3. It ends 5 pixels, the
    // bottom space, above the buttons' top of 98, which gives a height of 60.
    EXPECT_EQ(dialog->ChoiceList->top(), 33);
    EXPECT_EQ(dialog->ChoiceList->height(), 129 - 33 - 21 - 10 - 5);
}

// Counts what reaches it while a dialog waits.
class Recorder : public CustomPanel {
public:
    using CustomPanel::CustomPanel;
    // One counter each for posted messages, sent messages and paints; the test reads them while
    // the dialog waits.
    int posted = 0, sent = 0, paints = 0;

protected:
    void paint(Canvas& canvas) override {
        ++paints;
        CustomPanel::paint(canvas);
    }
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returning the new count gives the sending thread a non-zero reply.
        if (message == WM_APP) return ++posted;
        if (message == WM_APP + 1) return ++sent;
        return CustomPanel::windowProc(message, wParam, lParam);
    }
};

TEST_F(DialogFixture, WindowKeepsWorkingWhileTheDialogWaits) {
    auto* recorder = new Recorder(host);
    recorder->setParent(host);
    recorder->setBounds(0, 0, 40, 40);
    pump();
    // The baseline is taken after the pump, so later paints can only come from the invalidate made
    // during the run.
    const int paintsBefore = recorder->paints;
    HWND target = recorder->handle();
    std::thread sender;
    Timer check(host);
    check.setInterval(20);
    // Polls every 20 ms and ends the run with OK only once the posted message, the sent message
    // and a new paint have all arrived. If they never do, the life of 5 ends the run with a result
    // other than 1.
    check.onTimer = [&] {
        if (recorder->posted && recorder->sent && recorder->paints > paintsBefore) dialog->SetModalResult(drOK);
    };
    const int result = run(1, 5, [&] {
        PostMessageW(target, WM_APP, 0, 0);
        recorder->invalidate();
        // A message sent from another thread is handled only by a loop that runs.
        sender = std::thread([target] { SendMessageW(target, WM_APP + 1, 0, 0); });
        check.start();
    });
    // Joined only after ShowModal returns, because the send cannot finish until the modal loop has
    // run.
    sender.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(recorder->posted, 1);
    EXPECT_EQ(recorder->sent, 1);
    EXPECT_GT(recorder->paints, paintsBefore);
}

TEST_F(DialogFixture, ARunningDialogRefusesASecondRun) {
    int second = -1;
    EXPECT_EQ(run(1, 30,
                  [&] {
                      // The nested ShowModal returns drTimeout at once; the Enter that follows
                      // then ends the outer run with drOK.
                      second = dialog->ShowModal();
                      key(VK_RETURN);
                  }),
              drOK);
    EXPECT_EQ(second, drTimeout);
}

// Without a form the dialog answers 1 at once; the earlier edition does not look for
// the form and, with no window to show, has no answer (0), also at once.
TEST(Dialog, WithoutAFormAnswersAtOnce) {
    // A dialog with no parent and no form above it.
    TPluginDialog50 dialog;
    dialog.SetLifeCount(30);
    dialog.SetText("x");
    EXPECT_EQ(dialog.ShowModal(), penta::edition::kDialogShowsItsForm ? drOK : drTimeout);
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(dialog.InModal());
}

// A hidden form is shown for the run; the earlier edition leaves it hidden.
TEST_F(DialogFixture, HiddenFormIsShownForTheRun) {
    Form& form = penta::test::sharedForm();
    // The shared form is hidden and the hide is pumped through before the run.
    form.hide();
    pump();
    ASSERT_FALSE(IsWindowVisible(form.handle()));
    bool shownDuringRun = false;
    const int result = run(0, 30, [&] {
        shownDuringRun = IsWindowVisible(form.handle()) != FALSE;
        key(VK_RETURN);
    });
    const bool shownAfter = IsWindowVisible(form.handle()) != FALSE;
    // Shows the form again so that later tests start from a visible form.
    form.show();
    pump();
    EXPECT_EQ(result, drOK);
    EXPECT_EQ(shownDuringRun, penta::edition::kDialogShowsItsForm);
    EXPECT_EQ(shownAfter, penta::edition::kDialogShowsItsForm);
}

// The focus goes back to the window that had it while that window is visible; the
// earlier edition gives it back also to a window hidden during the run.
TEST_F(DialogFixture, FocusGoesBackToTheWindowThatHadIt) {
    // The memo holds the focus before each run; the dialog takes it while the run lasts.
    auto* memo = new Memo(host);
    memo->setParent(host);
    memo->setBounds(0, 0, 50, 20);
    struct Case {
        const char* what;
        bool hide;
        bool back;
    };
    const Case cases[] = {
        {"visible", false, true},
        {"hidden during the run", true, !penta::edition::kDialogFocusBackWhenVisible},
    };
    for (const Case& c : cases) {
        memo->show();
        memo->setFocus();
        ASSERT_EQ(GetFocus(), memo->handle()) << c.what;
        EXPECT_EQ(run(1, 30,
                      [&] {
                          EXPECT_NE(GetFocus(), memo->handle()) << c.what; // the dialog took it
                          if (c.hide) memo->hide();
                          key(VK_RETURN);
                      }),
                  drOK)
            << c.what;
        EXPECT_EQ(GetFocus() == memo->handle(), c.back) << c.what;
    }
}

TEST_F(DialogFixture, RunsLeaveNoHandlesBehind) {
    auto cycle = [&] {
        auto* box = new TPluginDialog50(host);
        box->setParent(host);
        box->setBounds(10, 10, 273, 129);
        box->SetButtonImages(images.Buttons);
        box->SetCloseImages(images.Close);
        box->SetMode(2);
        box->SetItemsFrom({"a", "b"});
        box->SetText("x");
        box->SetLifeCount(30);
        // Posted before ShowModal, so the modal loop finds the Enter key in its queue and ends
        // with drOK.
        PostMessageW(box->handle(), WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(box->ShowModal(), drOK);
        delete box;
    };
    // Thirty warm-up cycles let any handles created once on first use exist before counting
    // starts. After that, 1000 more cycles must leave the GDI and window counts unchanged.
    for (int i = 0; i < 30; ++i) cycle();
    const penta::e2e::HandleCounts before = penta::e2e::CountHandles();
    for (int i = 0; i < 1000; ++i) cycle();
    const penta::e2e::HandleCounts after = penta::e2e::CountHandles();
    EXPECT_EQ(after.Gdi, before.Gdi);
    EXPECT_EQ(after.Windows, before.Windows);
}

// With PENTA_CAPTURE_DIR set, writes dialog-mode0.png .. dialog-mode2.png there.
TEST_F(DialogFixture, CapturesEachMode) {
    // Empty when PENTA_CAPTURE_DIR is unset; the checks still run, and only the PNG files are not
    // written.
    const std::string dir = penta::test::captureDir();
    Bitmap skin;
    ASSERT_TRUE(penta::table::DecodeBitmap(skin, L"VIVUVADED_DIALOGSKIN"));
    // The skin must match the dialog's size so that shot and skin pixels can be compared at the
    // same coordinates.
    ASSERT_EQ(skin.width(), dialog->width());
    ASSERT_EQ(skin.height(), dialog->height());
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
        dialog->SetItemsFrom({"恶意拖延时间", "言语不文明", "其他原因"});
        const char* texts[] = {"对方已离开，请等待\n新的玩家入座", "确定要离开座位吗？", ""};
        dialog->SetMode(mode);
        dialog->SetText(texts[mode]);
        dialog->SetLifeCount(30);
        std::unique_ptr<Bitmap> shot;
        soon([&] {
            shot = captureClient(dialog->handle()); // paints what is pending first
            dialog->SetModalResult(drCancel);
        });
        EXPECT_EQ(dialog->ShowModal(), drCancel);
        ASSERT_TRUE(shot);
        // The skin's fuchsia corner is cut away; inside, the skin shows.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(dialog->handle(), region);
        // (0, 0) lies in the cut-away corner and (6, 0) is already inside the window region.
        EXPECT_FALSE(PtInRegion(region, 0, 0));
        EXPECT_TRUE(PtInRegion(region, 6, 0));
        DeleteObject(region);
        // The skin is drawn as it is: its first row and column stay where they are.
        for (POINT p : {POINT{4, 90}, POINT{8, 1}, POINT{1, 40}, POINT{150, 2}, POINT{268, 64}, POINT{136, 126}})
            EXPECT_EQ(penta::test::pixelAt(*shot, p.x, p.y), penta::test::pixelAt(skin, p.x, p.y)) << p.x << "," << p.y;
        if (!dir.empty()) {
            // The path is built as a GBK string with the mode's digit and widened for writePng.
            std::wstring path = WideFromGbk(dir + "\\dialog-mode" + char('0' + mode) + ".png");
            EXPECT_TRUE(penta::test::writePng(path.c_str(), *shot));
        }
    }
}

} // namespace
