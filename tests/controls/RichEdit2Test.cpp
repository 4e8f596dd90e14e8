// The rich chat view on the system control under Wine: lines, plain text positions,
// attributes, pictures as OLE objects, link clicks, and the content kept across a new window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/RichEdit2.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::pump;

namespace {

// The view fills its 300 x 200 host; pump lets the rich edit window come into being before a test
// talks to it.
struct RichFixture : ::testing::Test {
    CustomPanel* host = nullptr;
    TRichExplore* view = nullptr;
    void SetUp() override {
        host = new CustomPanel();
        host->setBounds(0, 0, 300, 200);
        host->setParent(&penta::test::sharedForm());
        view = new TRichExplore(host);
        view->setBounds(0, 0, 300, 200);
        view->setParent(host);
        pump();
    }
    void TearDown() override { delete host; }

    // Reads each embedded object's character position from the control's OLE interface;
    // REO_GETOBJ_NO_INTERFACES asks for no interface pointers, so there is nothing to release.
    // Without an interface the list is empty.
    std::vector<LONG> ObjectPositions() {
        std::vector<LONG> out;
        IRichEditOle* ole = view->OleInterface();
        for (LONG i = 0; ole && i < ole->GetObjectCount(); ++i) {
            REOBJECT object{};
            object.cbStruct = sizeof object;
            if (SUCCEEDED(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES))) out.push_back(object.cp);
        }
        return out;
    }
    // A function-local static, built once for the whole run; it is refilled with the same colour
    // on every call.
    static Bitmap& Red() {
        static Bitmap bitmap(12, 12);
        bitmap.fill(0x0000FF);
        return bitmap;
    }
};

} // namespace

TEST(RichEditLibrary, VersionTwoOrLaterWithTheAClass) { EXPECT_GE(RichEditVersion(), 2); }

// GetPlainText ends every line with '\n', so with "ab" and "xy" the break sits at 2 and x at 3;
// Select and FindText agreeing on 3 shows these positions are the control's own.
TEST_F(RichFixture, LinesAndPlainTextPositionsMatchTheControl) {
    EXPECT_EQ(view->Lines.Count(), 0);
    view->Lines.Add("ab");
    EXPECT_EQ(view->Lines.Count(), 1);
    EXPECT_EQ(view->GetPlainText(), L"ab\n");
    view->Lines.Add("xy");
    const std::wstring text = view->GetPlainText();
    EXPECT_EQ(text.find(L'\n'), 2u);
    EXPECT_EQ(text.find(L'x'), 3u);
    view->Select(3, 4); // the control's own position of x
    EXPECT_EQ(view->FindText("x", 0, -1, true), 3);
    EXPECT_EQ(view->Lines.Get(1), "xy");
    view->Lines.Insert(1, "mid");
    EXPECT_EQ(view->Lines.Get(1), "mid");
    view->Lines.Delete(0);
    EXPECT_EQ(view->GetPlainText(), L"mid\nxy\n");
    // Two lines are left, so asking for five removes both.
    view->Lines.DeleteFirst(5); // more than it holds: all
    EXPECT_EQ(view->Lines.Count(), 0);
}

TEST_F(RichFixture, SelectionAttributesReadBack) {
    // The largest position puts the caret at the end, so the attributes set next apply to the text
    // added after it.
    view->SetSelStart(2147483647);
    view->SelAttributes.SetName("宋体");
    view->SelAttributes.SetSize(9);
    view->SelAttributes.SetColor(0x0080FF);
    view->Lines.Add("coloured");
    view->SelAttributes.SetColor(clDefault);
    view->Lines.Add("plain");
    view->Select(0, 1);
    EXPECT_EQ(view->SelAttributes.Color(), 0x0080FFu);
    EXPECT_EQ(view->SelAttributes.Size(), 9);
    EXPECT_EQ(view->SelAttributes.Name(), "宋体");
    // "coloured" is 8 characters plus its '\n', so position 9 is the first character of "plain",
    // added after the colour was set back to clDefault.
    view->Select(9, 10);
    EXPECT_EQ(view->SelAttributes.Color(), clWindowText);
    view->Paragraph.SetAlignment(TParaAlignment::Center);
    EXPECT_EQ(view->Paragraph.Alignment(), TParaAlignment::Center);
}

// Select(1, 5) covers the four characters "/000"; the picture takes their place as one object at
// position 1, leaving 'a', the object, "bc" and '\n', five in all, with the caret just after the
// object at 2.
TEST_F(RichFixture, PictureReplacesTheSelectedCodeAndTheCaretFollowsIt) {
    view->Lines.Add("a/000bc");
    view->Select(1, 5);
    ASSERT_TRUE(view->InsertBitmapOnBackground(Red(), "0"));
    EXPECT_EQ(view->SelStart(), 2);
    EXPECT_EQ(view->SelLength(), 0);
    EXPECT_EQ(ObjectPositions(), (std::vector<LONG>{1}));
    const std::wstring text = view->GetPlainText();
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text.substr(2), L"bc\n"); // shifted left by 3: the four characters became one
    ASSERT_EQ(view->Objects().size(), 1u);
    EXPECT_EQ(view->Objects()[0].first, "0");
    // Deleting the text lets go of the picture.
    view->Lines.Delete(0);
    EXPECT_TRUE(ObjectPositions().empty());
    EXPECT_TRUE(view->Objects().empty());
    // An empty bitmap gives nothing to insert, and the call reports it.
    EXPECT_FALSE(view->InsertBitmap(Bitmap(), "none"));
}

// Dropping the parent destroys the window; giving it back creates a new one, and the text, the
// first character's colour and the modified flag must all come through.
TEST_F(RichFixture, ContentOutlivesANewWindow) {
    view->SelAttributes.SetColor(0x00C000);
    view->Lines.Add("kept line");
    view->SetModified(true);
    HWND before = view->handle();
    view->setParent(nullptr); // the window goes
    EXPECT_FALSE(view->handleAllocated());
    view->setParent(host);
    ASSERT_TRUE(view->handleAllocated());
    EXPECT_NE(view->handle(), before);
    EXPECT_EQ(view->GetPlainText(), L"kept line\n");
    view->Select(0, 1);
    EXPECT_EQ(view->SelAttributes.Color(), 0x00C000u);
    EXPECT_TRUE(view->Modified());
}

// Each ENLINK is sent to the host as WM_NOTIFY, the way the control reports links. "see " is 4
// characters and each link 16, so the first link spans 4 to 20 and, after " and ", the second
// starts at 25.
TEST_F(RichFixture, LinkClicksNeedPressAndReleaseOnTheSameLink) {
    std::vector<std::pair<std::string, MouseButton>> clicks;
    view->OnURLClick = [&](const std::string& url, MouseButton button) { clicks.emplace_back(url, button); };
    view->Lines.Add("see http://a.example and http://b.example");
    auto link = [&](UINT message, LONG from, LONG to) {
        ENLINK n{};
        n.nmhdr.hwndFrom = view->handle();
        n.nmhdr.code = EN_LINK;
        n.msg = message;
        n.chrg = {from, to};
        SendMessageW(host->handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    };
    struct Case {
        UINT press, release;
        LONG releaseFrom;
        std::size_t fired;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 4, 1},  // same link, left
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 25, 0}, // released on the other link
        {WM_RBUTTONDOWN, WM_RBUTTONUP, 4, 1},  // same link, right
        {WM_LBUTTONDOWN, WM_RBUTTONUP, 4, 0},  // pressed left, released right
    };
    // Every case starts with no recorded clicks, presses on the first link, then releases at
    // releaseFrom; only a matching button released on the same link fires.
    for (const Case& c : cases) {
        clicks.clear();
        link(c.press, 4, 20);
        link(c.release, c.releaseFrom, c.releaseFrom + 16);
        EXPECT_EQ(clicks.size(), c.fired) << c.press << " " << c.release << " " << c.releaseFrom;
    }
    // The reported URL is the text of the pressed range, and the button is the one of the press.
    clicks.clear();
    link(WM_LBUTTONDOWN, 4, 20);
    link(WM_LBUTTONUP, 4, 20);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, "http://a.example");
    EXPECT_EQ(clicks[0].second, MouseButton::Left);
}
