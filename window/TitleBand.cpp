/*
 * Builds and lays out the window's title band. A TitleBackground child of the window is shaped to
 * its picture and holds the title, name and shadow labels and twelve picture buttons.
 * CreateControls comes first, since MountBackground and MountButtons parent what it made.
 * MountButtons needs the Background that MountBackground creates. PlaceLabels and PlaceButtons
 * then position everything for the small or big layout.
 */
#include "window/TitleBand.h"

#include "common/Edition.h"
#include "controls/BoardControls.h"
#include "controls/GraphicFunctions50.h"
#include "controls/VevevuButton.h"

namespace penta {

void TitleBackground::setPicture(const Bitmap& picture) {
    Picture_.assign(picture);
    // The control takes the picture's size, and then its window region is recut to match.
    setBounds(left(), top(), Picture_.width(), Picture_.height());
    Reshape();
    invalidate();
}

void TitleBackground::Reshape() {
    // Without a window handle there is nothing to shape; handleCreated reshapes once the handle
    // exists.
    if (!hwnd_) return;
    SetWindowRgn(hwnd_, BandRegion(), TRUE);
}

void TitleBackground::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = L"TTitleBackground";
}

void TitleBackground::handleCreated() {
    Reshape();
    RefreshHints();
}

void TitleBackground::paint(Canvas& canvas) {
    if (!Picture_.empty()) canvas.draw(0, 0, Picture_);
}

HRGN TitleBackground::BandRegion() const {
    HRGN region = BitmapRowsToRegion(Picture_, BandHeight, clFuchsia, Tolerance);
    // When no region comes back, an empty rectangle region is used, so SetWindowRgn always gets a
    // valid handle.
    return region ? region : CreateRectRgn(0, 0, 0, 0);
}

} // namespace penta

using namespace penta;

namespace {

// Title-band positions of the two layouts: small, big.
struct Place {
    int left[2];
    int top[2];
};
// Each entry holds left and top at index 0 for the small layout and at index 1 for the big one.
constexpr Place kLogo{{18, 18}, {1, 3}}, kMain{{96, 96}, {16, 21}}, kSetup{{256, 316}, {2, 5}},
    kTopic{{332, 402}, {2, 5}}, kScreen{{408, 488}, {2, 5}}, kAdvice{{484, 575}, {2, 5}}, kHelp{{930, 930}, {8, 8}},
    kMin{{960, 960}, {8, 8}}, kClose{{766, 990}, {8, 8}};

TPictureButton* FacedButton(const std::wstring& face) {
    auto* b = new TPictureButton;
    b->LoadFaces(face);
    return b;
}

} // namespace

void TTitleBand::CreateControls() {
    Title = new BoardLabel;
    Name = new BoardLabel;
    NameShadow = new BoardLabel;
    for (BoardLabel* label : {Name, NameShadow}) {
        label->autoSize = true;
        label->font().setName("宋体");
        label->font().setSize(9);
        label->font().setBold(true);
    }
    Logo = FacedButton(L"VIVUVADED_PICBUTTONLOGO");
    Main = FacedButton(L"VIVUVADED_PICBUTTONMAIN");
    Help = FacedButton(L"VIVUVADED_PICBUTTONHELP");
    Setup = FacedButton(L"VIVUVADED_PICBUTTONSETUP");
    Topic = FacedButton(L"VIVUVADED_PICBUTTONTOPIC");
    Advice = FacedButton(L"VIVUVADED_PICBUTTONADVICE");
    Screen = FacedButton(L"VIVUVADED_PICBUTTONSCREEN");
    Min = FacedButton(L"VIVUVADED_PICBUTTONMIN");
    Close = FacedButton(L"VIVUVADED_PICBUTTONCLOSE");
    Max = FacedButton(L"VIVUVADED_PICBUTTONMAX");
    Restore = FacedButton(L"VIVUVADED_PICBUTTONRESTORE");
    Tip = FacedButton(L"VIVUVADED_PICBUTTONTIP");
}

void TTitleBand::MountBackground(WinControl& window) {
    Background = new TitleBackground;
    Background->Tolerance = 10;
    Background->setParent(&window);
    Title->setParent(Background);
    NameShadow->setParent(Background);
    Name->setParent(Background);
    // The title is raised above the name and its shadow, which were parented after it.
    Title->bringToFront();
}

void TTitleBand::MountButtons() {
    for (TPictureButton* b : {Logo, Main, Help, Setup, Topic, Advice, Screen, Min, Close, Max, Restore, Tip}) {
        // The title band's faces stay in place while pressed.
        b->SetOffsetX(0);
        b->SetOffsetY(0);
        b->setParent(Background);
    }
    // Logo and Main get no hint.
    Background->SetHint(Min, "最小化");
    Background->SetHint(Close, "关闭");
    Background->SetHint(Help, "游戏帮助");
    Background->SetHint(Setup, "更改游戏设置");
    Background->SetHint(Topic, "点击即可更换游戏背景");
    Background->SetHint(Advice, "游戏问题反馈");
    Background->SetHint(Screen, "截取游戏屏幕");
    Background->SetHint(Max, "最大化");
    Background->SetHint(Restore, "还原");
    Background->SetHint(Tip, "游戏技巧");
}

void TTitleBand::PlaceLabels(bool big, int windowWidth) {
    Name->font().setColor(0xFAFEFF);
    NameShadow->font().setColor(0x3A2206);
    Name->show();
    NameShadow->show();
    Name->setBounds(big ? 61 : 50, 10, Name->width(), Name->height());
    // The shadow sits one pixel right of and below the name: 62, 11 against 61, 10 in the big
    // layout.
    NameShadow->setBounds(big ? 62 : 51, 11, NameShadow->width(), NameShadow->height());
    Title->setBounds(0, 0, windowWidth, big ? 35 : 30);
}

void TTitleBand::PlaceButtons(bool big, int windowWidth) {
    // m picks the Place column: 0 for small, 1 for big.
    const int m = big ? 1 : 0;
    auto place = [m](TPictureButton* b, const ::Place& p) {
        b->setBounds(p.left[m], p.top[m], b->width(), b->height());
    };
    place(Logo, kLogo);
    place(Main, kMain);
    place(Setup, kSetup);
    place(Topic, kTopic);
    place(Screen, kScreen);
    place(Advice, kAdvice);
    place(Help, kHelp);
    place(Min, kMin);
    place(Close, kClose);
    // The small window is 800 wide: its help and minimise buttons go left of the
    // close button instead of outside the window.
    if (!big) {
        // In the small layout close is at 766, so minimise goes to 736 and help to 706.
        Min->setLeft(kClose.left[0] - 30);
        Help->setLeft(kClose.left[0] - 60);
    }
    // Left of help, in both layouts: the size button (maximise or restore), then the tips.
    const int sizeLeft = Help->left() - 30;
    // Max and Restore share one spot; ShowSizeButton decides which of them shows.
    for (TPictureButton* b : {Max, Restore}) b->setBounds(sizeLeft, kHelp.top[m], b->width(), b->height());
    Tip->setBounds(sizeLeft - 30, kHelp.top[m], Tip->width(), Tip->height());
    ShowSizeButton(big, windowWidth);
}

void TTitleBand::ShowSizeButton(bool big, int windowWidth) {
    if constexpr (edition::kSizeButtonsByWidth) {
        // Between the two widths neither button shows.
        Max->setVisible(windowWidth <= 800);
        Restore->setVisible(windowWidth >= 1024);
    } else {
        // Otherwise the layout alone decides: small shows Max and big shows Restore.
        Max->setVisible(!big);
        Restore->setVisible(big);
    }
}

void TTitleBand::SetName(const std::string& name) {
    // Both labels take the same caption, so the shadow matches the name.
    Name->setCaption(name);
    NameShadow->setCaption(name);
}
