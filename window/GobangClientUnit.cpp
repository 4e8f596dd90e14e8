#include "window/GobangClientUnit.h"

#include <algorithm>

#include "com/ComServerWin32.h"
#include "common/CommonFunctions50.h"
#include "framework/CommonFunctions50Win32.h"
#include "common/Edition.h"
#include "framework/GbkText.h"
#include "controls/BoardControls.h"
#include "controls/GraphicFunctions50.h"
#include "controls/PluginScrollBar.h"
#include "controls/ToolTips.h"
#include "controls/VevevuButton.h"
#include "controls/VevevuMenu.h"
#include "controls/VevevuPanel.h"
#include "framework/ImageList.h"
#include "panels/ClientInformation.h"
#include "window/GobangBoardPanel.h"
#include "window/PluginChat50.h"
#include "window/PluginDialog50.h"
#include "framework/EditControls.h"
#include "panels/PanelTexts.h"
#include "window/PluginAction50.h"
#include "window/PluginAdvice50.h"
#include "window/PluginEvents50.h"
#include "window/PluginOption50.h"
#include "window/PluginUser50.h"

namespace penta {

// The window's background picture as a child control at the top: it shows the
// picture at its natural size and is shaped to the title band's opaque pixels, so
// that the title labels and buttons sit on the skin and the board and column show
// below it. It gives its buttons their tool tips.
class TitleBackground : public CustomControl {
public:
    int Tolerance = 16;
    int BandHeight = 35;

    void setPicture(const Bitmap& picture) {
        Picture_.assign(picture);
        setBounds(left(), top(), Picture_.width(), Picture_.height());
        Reshape();
        invalidate();
    }
    void Reshape() {
        if (!hwnd_) return;
        SetWindowRgn(hwnd_, BandRegion(), TRUE);
    }
    // The text shown while the pointer rests on a control (GBK).
    void SetHint(Control* control, std::string text) { hints_.Set(control, std::move(text)); }
    // Tool tips for the controls with a hint, at their current places.
    void RefreshHints() { hints_.Refresh(hwnd_); }

protected:
    void createParams(CreateParams& params) override {
        CustomControl::createParams(params);
        params.className = L"TTitleBackground";
    }
    void handleCreated() override {
        Reshape();
        RefreshHints();
    }
    void paint(Canvas& canvas) override {
        if (!Picture_.empty()) canvas.draw(0, 0, Picture_);
    }

private:
    HRGN BandRegion() const {
        HRGN region = BitmapRowsToRegion(Picture_, BandHeight, clFuchsia, Tolerance);
        return region ? region : CreateRectRgn(0, 0, 0, 0);
    }

private:
    Bitmap Picture_;
    ToolTips hints_;
};

// The right-hand column: its background picture at the top, its colour below.
class ColumnPanel : public CustomControl {
public:
    const Bitmap* Image = nullptr;  // ImageUserBack's picture, not owned
    int ImageHeight = 0;

protected:
    void paint(Canvas& canvas) override {
        canvas.setBrushColor(color());
        canvas.fillRect(clientRect());
        if (Image && !Image->empty()) canvas.stretchDraw(RECT{0, 0, width(), ImageHeight}, *Image);
    }
};

}  // namespace penta

using namespace penta;

namespace {

// The window class lives while a form exists, so that the library can be unloaded
// and loaded again without a class that points into the old code.
std::unique_ptr<TPluginForm> CreateFormPluginClient() { return std::make_unique<TFormPluginClient>(); }

const PluginFormRegistration registration{"TFormPluginClient", CreateFormPluginClient};

bool LoadPng(Bitmap& target, const wchar_t* name) {
    Picture picture;
    if (!picture.loadFromResource(name) || !picture.graphic()) return false;
    target.assign(*picture.graphic());
    return true;
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// Title-band sizes and positions of the two modes: small, big.
struct Place {
    int left[2];
    int top[2];
};
constexpr Place kLogo{{18, 18}, {1, 3}}, kMain{{96, 96}, {16, 21}}, kSetup{{256, 316}, {2, 5}},
    kTopic{{332, 402}, {2, 5}}, kScreen{{408, 488}, {2, 5}}, kAdvice{{484, 575}, {2, 5}}, kHelp{{930, 930}, {8, 8}},
    kMin{{960, 960}, {8, 8}}, kClose{{766, 990}, {8, 8}};

}  // namespace

TFormPluginClient::TFormPluginClient()
    : Form(nullptr, ClassName), PluginShare501(std::make_unique<TPluginShare50>(Platform)) {
    Platform.SetUserMenuHandler([this](int item) {
        if (PluginShare501) PluginShare501->UserMenuClick(item);
    });
    onCloseQuery = [this](bool& allow) {
        if (PluginShare501) PluginShare501->FormCloseQuery(allow);
    };
    PluginShare501->OnInitialize = [this](TCustomPluginShare&) { PluginShare501Initialize(); };

    // The form's own controls, as the window's form data lays them out.
    PanelClient = new CustomPanel;
    PanelClient->setColor(0x90723A);
    PanelClient->setParent(this);
    PanelPluginUserBox = new ColumnPanel;
    PanelPluginUserBox->setColor(0x625703);
    PanelPluginUserBox->setParent(this);
    LabelTitle = new BoardLabel;
    LabelTitleName = new BoardLabel;
    LabelTitleName1 = new BoardLabel;
    for (BoardLabel* label : {LabelTitleName, LabelTitleName1}) {
        label->autoSize = true;
        label->font().setName("宋体");
        label->font().setSize(9);
        label->font().setBold(true);
    }
    auto button = [](const std::wstring& face) {
        auto* b = new TPictureButton;
        b->LoadFaces(face);
        return b;
    };
    PicButtonLogo = button(L"VIVUVADED_PICBUTTONLOGO");
    PicButtonMain = button(L"VIVUVADED_PICBUTTONMAIN");
    PicButtonHelp = button(L"VIVUVADED_PICBUTTONHELP");
    PicButtonSetup = button(L"VIVUVADED_PICBUTTONSETUP");
    PicButtonTopic = button(L"VIVUVADED_PICBUTTONTOPIC");
    PicButtonAdvice = button(L"VIVUVADED_PICBUTTONADVICE");
    PicButtonScreen = button(L"VIVUVADED_PICBUTTONSCREEN");
    PicButtonMin = button(L"VIVUVADED_PICBUTTONMIN");
    PicButtonClose = button(L"VIVUVADED_PICBUTTONCLOSE");
    PicButtonMax = button(L"VIVUVADED_PICBUTTONMAX");
    PicButtonRestore = button(L"VIVUVADED_PICBUTTONRESTORE");
    PicButtonTip = button(L"VIVUVADED_PICBUTTONTIP");
    PluginDialog501 = new TPluginDialog50;
    PluginDialog501->hide();
    PluginDialog501->setParent(this);
    PluginDialog501->setCaption("确认");
    PluginDialog501->SetLifeCount(30);
    {
        Picture skin, buttons, close;
        if (skin.loadFromResource(L"VIVUVADED_DIALOGSKIN")) PluginDialog501->SetPicture(&skin);
        auto* buttonImages = new ImageList(this);
        if (buttons.loadFromResource(L"VIVUVADED_IMAGELISTBUTTONS") && buttonImages->setFrames(buttons, 21, 21))
            PluginDialog501->SetButtonImages(buttonImages);
        auto* closeImages = new ImageList(this);
        if (close.loadFromResource(L"VIVUVADED_IMAGELISTCLOSE") && closeImages->setFrames(close, 21, 20))
            PluginDialog501->SetCloseImages(closeImages);
    }
    PluginShare501->SetPluginDialog(PluginDialog501);
    CreateSmallPanels();
    CreateUserList();
    CreateChatPanel();
    LoadPng(BigRightImage, L"VIVUVADED_BIGRIGHTIMAGE");
    LoadPng(SmallRightImage, L"VIVUVADED_SMALLRIGHTIMAGE");

    FormCreate();
}

TFormPluginClient::~TFormPluginClient() {
    FormDestroy();
    PluginShare501.reset();
}

void TFormPluginClient::FormCreate() {
    setBounds(0, 0, width(), height());
    font().setName("宋体");
    font().setSize(9);
    setCaption(ModuleVersion.ProductName + ModuleVersion.ProductVersion);
    setDoubleBuffered(true);
    LayoutCount_ = 0;
    loadJpegResource(BigBack, L"VIVUVADED_BTIMAPBIGBACK");
    // The small mode gets a background of its own, so that it is shaped and skinned too.
    loadJpegResource(SmallBack, L"VIVUVADED_BTIMAPSMALLBACK");

    Background = new TitleBackground;
    Background->Tolerance = 10;
    Background->setParent(this);
    LabelTitle->setParent(Background);
    LabelTitleName1->setParent(Background);
    LabelTitleName->setParent(Background);
    LabelTitle->bringToFront();
    // Any button drags the window; the second press of a double click does not.
    LabelTitle->onMouseDown = [this](MouseButton, unsigned shift, int, int) {
        if (!(shift & kDouble)) LabelTitleMouseDown();
    };
    LabelTitle->onDblClick = [this] { LabelTitleDblClick(); };

    GameBoard_ = new TGobangBoardPanel;
    GameBoard_->setParent(PanelClient);
    GameBoard_->setAlign(Align::Client);
    PluginShare501->SetPluginClient(&GameBoard_->Client());

    if (ScreenWidth() < 1004) {
        setBounds(left(), top(), 800, 600);
    } else {
        setBounds(left(), top(), 1024, 768);
        Layout(true);
    }
    ApplyShape();

    TPictureButton* onBackground[] = {PicButtonLogo,   PicButtonMain,   PicButtonHelp, PicButtonSetup,
                                      PicButtonTopic,  PicButtonAdvice, PicButtonScreen, PicButtonMin,
                                      PicButtonClose,  PicButtonMax,    PicButtonRestore, PicButtonTip};
    for (TPictureButton* b : onBackground) {
        // The title band's faces stay in place while pressed.
        b->SetOffsetX(0);
        b->SetOffsetY(0);
        b->setParent(Background);
    }
    Background->SetHint(PicButtonMin, "最小化");
    Background->SetHint(PicButtonClose, "关闭");
    Background->SetHint(PicButtonHelp, "游戏帮助");
    Background->SetHint(PicButtonSetup, "更改游戏设置");
    Background->SetHint(PicButtonTopic, "点击即可更换游戏背景");
    Background->SetHint(PicButtonAdvice, "游戏问题反馈");
    Background->SetHint(PicButtonScreen, "截取游戏屏幕");
    Background->SetHint(PicButtonMax, "最大化");
    Background->SetHint(PicButtonRestore, "还原");
    Background->SetHint(PicButtonTip, "游戏技巧");
    PicButtonHelp->onClick = [this] { ActionHelpExecute(); };
    PicButtonSetup->onClick = [this] { ActionConfigExecute(); };
    PicButtonTopic->onClick = [this] { ActionTopicExecute(); };
    PicButtonAdvice->onClick = [this] { ActionAdviceExecute(); };
    PicButtonMin->onClick = [this] { PicButtonMinClick(); };
    PicButtonClose->onClick = [this] { PicButtonCloseClick(); };
    PicButtonMax->onClick = [this] { PicButtonMaxClick(); };
    PicButtonRestore->onClick = [this] { PicButtonRestoreClick(); };
    PicButtonScreen->onClick = [this] { PicButtonScreenClick(); };
    if constexpr (edition::kTitlePictureLinks) {
        PicButtonMain->onClick = [this] { ActionMainExecute(); };
        PicButtonLogo->onClick = [this] { ActionLogoExecute(); };
    }
    CreateInformationArea();
    PluginShare501->OnScoreChange = [this](TCustomPluginShare&) { LordClientScoreChange(); };
    onClick = [this] { ActionConfigExecute(); };

    CreateScrollBars();
    // The skinned user menu hooks the window, which exists by now.
    VevevuMenu1 = new TVevevuMenu(this);
    {
        Picture skin;
        if (skin.loadFromResource(L"VIVUVADED_MENUSKIN")) VevevuMenu1->SetPicture(&skin);
    }
    VevevuMenu1->CenterX = 48;
    VevevuMenu1->CenterY = 32;
    VevevuMenu1->SpaceLeft = VevevuMenu1->SpaceRight = 4;
    VevevuMenu1->SpaceTop = VevevuMenu1->SpaceBottom = 4;
    VevevuMenu1->BackColor = clNone;
    VevevuMenu1->SelectColor = 0x258CCD;
    VevevuMenu1->LineColor = 0xA9B8C4;
    VevevuMenu1->CommonFont().setColor(0x3A2206);
    VevevuMenu1->SelectFont().setColor(0xFFFFFF);
    VevevuMenu1->TransparentColor = clFuchsia;
    VevevuMenu1->TransparentSpace = 15;
    GameBoard_->MenuRunner = [this](const std::vector<TMenuEntry>& entries, POINT at) {
        return VevevuMenu1 ? VevevuMenu1->Popup(entries, at) : 0;
    };
    Platform.SetUserMenuRunner([this](const TUserMenu& items) { return PopupUserMenu(items); });

    // User-list columns: no user-ID and no second-money column.
    PluginUser501->HideColumn(ucUserID);
    PluginUser501->HideColumn(ucMoney2);
    SetUserColumnWidths(true);
    // The captions stay empty until a selection brings the room's money names.

    // The system-wide hot key Alt+Q; only one window can hold it, so a second table goes without.
    HotKeyRegistered = RegisterHotKey(handle(), HotKeyID, MOD_ALT, 0x51) != 0;
    // Children are made below their older siblings: the title band goes over the board area.
    PanelPluginUserBox->bringToFront();  // the column overlaps the board area's right edge
    Background->bringToFront();
    GameBoard_->Client().OnCloseQuery = [this] { PicButtonCloseClick(); };
    // Places the title buttons for the starting mode now that they sit on the background.
    LayoutCount_ = 0;
    Layout(BigMode_);
}

void TFormPluginClient::FormDestroy() {
    // The overlays watch the two views: they let go before the views go.
    ScrollBars.reset();
    // A table closed while away in the tray brings the hall back and takes its icon along.
    if (TrayIconShown) {
        if (HWND hall = HallOwner()) ShowWindow(hall, SW_SHOW);
        RemoveTrayIcon();
    }
    if (HotKeyRegistered && handleAllocated()) UnregisterHotKey(hwnd_, HotKeyID);
    HotKeyRegistered = false;
    // The board and the dialog unlink themselves from the hub on their way out, so they go first.
    delete GameBoard_;
    GameBoard_ = nullptr;
    delete PluginDialog501;
    PluginDialog501 = nullptr;
    delete PluginOption501;
    PluginOption501 = nullptr;
    delete PluginAction501;
    PluginAction501 = nullptr;
    delete PluginEvents501;
    PluginEvents501 = nullptr;
    delete PluginAdvice501;
    PluginAdvice501 = nullptr;
    delete PluginUser501;
    PluginUser501 = nullptr;
    delete VevevuMenu1;
    VevevuMenu1 = nullptr;
    delete PluginChat501;
    PluginChat501 = nullptr;
}

void TFormPluginClient::ApplyShape() {
    const Bitmap& back = BigMode_ ? BigBack : SmallBack;
    HWND window = handle();
    HRGN region = BitmapRowsToRegion(back, back.height(), clFuchsia, 20);
    if (!region) region = CreateRectRgn(0, 0, 0, 0);
    HRGN inner = BigMode_ ? CreateRectRgn(2, 16, 1020, 730) : CreateRectRgn(2, 16, 796, 562);
    CombineRgn(region, region, inner, RGN_OR);
    DeleteObject(inner);
    if (window && !SetWindowRgn(window, region, TRUE)) DeleteObject(region);  // owned by the window on success
    if (!window) DeleteObject(region);
    Background->BandHeight = BigMode_ ? 35 : 30;
    Background->setPicture(back);
    setBounds(left(), top(), Background->width(), Background->height());
    if (ScreenWidth() > 1000 && !BigMode_ && left() == 0 && top() == 0)
        setBounds((ScreenWidth() - width()) / 2, (ScreenHeight() - height()) / 2, width(), height());
}

void TFormPluginClient::Layout(bool Big) {
    if (LayoutCount_ != 0 && Big == BigMode_) return;
    BigMode_ = Big;
    const int m = Big ? 1 : 0;
    LabelTitleName->font().setColor(0xFAFEFF);
    LabelTitleName1->font().setColor(0x3A2206);
    LabelTitleName->show();
    LabelTitleName1->show();
    LabelTitleName->setBounds(Big ? 61 : 50, 10, LabelTitleName->width(), LabelTitleName->height());
    LabelTitleName1->setBounds(Big ? 62 : 51, 11, LabelTitleName1->width(), LabelTitleName1->height());
    LabelTitle->setBounds(0, 0, width(), Big ? 35 : 30);
    PanelClient->setBounds(0, 0, Big ? 830 : 620, Big ? 734 : 566);
    auto place = [m](TPictureButton* b, const Place& p) { b->setBounds(p.left[m], p.top[m], b->width(), b->height()); };
    place(PicButtonLogo, kLogo);
    place(PicButtonMain, kMain);
    place(PicButtonSetup, kSetup);
    place(PicButtonTopic, kTopic);
    place(PicButtonScreen, kScreen);
    place(PicButtonAdvice, kAdvice);
    place(PicButtonHelp, kHelp);
    place(PicButtonMin, kMin);
    place(PicButtonClose, kClose);
    // The small window is 800 wide: its help and minimise buttons go left of the
    // close button instead of outside the window.
    if (!Big) {
        PicButtonMin->setLeft(kClose.left[0] - 30);
        PicButtonHelp->setLeft(kClose.left[0] - 60);
    }
    // Left of help, in both layouts: the size button (maximise or restore), then the tips.
    const int sizeLeft = PicButtonHelp->left() - 30;
    for (TPictureButton* b : {PicButtonMax, PicButtonRestore})
        b->setBounds(sizeLeft, kHelp.top[m], b->width(), b->height());
    PicButtonTip->setBounds(sizeLeft - 30, kHelp.top[m], PicButtonTip->width(), PicButtonTip->height());
    ShowSizeButton();
    PanelPluginUserBox->setBounds(Big ? 817 : 620, Big ? 39 : 32, 200, Big ? 687 : 528);
    PanelPluginUserBox->Image = Big ? &BigRightImage : &SmallRightImage;
    PanelPluginUserBox->ImageHeight = PanelPluginUserBox->height() - (Big ? 36 : 30);
    PanelPluginUserBox->invalidate();
    LayoutUserList(Big);
    UserListSkin.loadFromResource(Big ? L"VIVUVADED_BTIMAPBUSERLIST" : L"VIVUVADED_BTIMAPSUSERLIST");
    PluginUser501->SetPicture(&UserListSkin);
    LayoutChatPanel(Big);
    if (handleAllocated()) SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Background && LayoutCount_ > 0) ApplyShape();
    if (Background) Background->RefreshHints();
    ++LayoutCount_;
}

void TFormPluginClient::resize() {
    Form::resize();
    FormResize();
}

void TFormPluginClient::FormResize() {
    if (!PanelClient || (handleAllocated() && IsIconic(hwnd_))) return;
    for (Control* c : controls())
        if (dynamic_cast<TVevevuPanel*>(c))
            c->setBounds((width() - c->width()) / 2, (height() - c->height()) / 2, c->width(), c->height());
    Layout(ScreenWidth() > 1000 && width() > 800);
    if constexpr (edition::kSizeButtonsByWidth) {
        // The size buttons follow every change of width, not only a change of layout.
        ShowSizeButton();
        if (Background) Background->RefreshHints();
    }
}

void TFormPluginClient::paint(Canvas& canvas) {
    const Bitmap& back = BigMode_ ? BigBack : SmallBack;
    canvas.setBrushColor(0x635503);
    canvas.fillRect(clientRect());
    if (!back.empty()) canvas.draw(0, 0, back);
}

// ---- User list and user menu ------------------------------------------------------------

void TFormPluginClient::CreateUserList() {
    PluginUser501 = new TPluginUser50;
    PluginUser501->setParent(PanelPluginUserBox);
    PluginUser501->SetSelfInfoBackColor(0xAA9006);
    PluginUser501->SetListItemBackColor(0xAA9006);
    PluginUser501->SetSelfInfoFontColor(0xBDBBBB);
    PluginUser501->SetListItemFontColor(0xBDBBBB);
    PluginUser501->SetSelfSelectBackColor(0x258CCD);
    PluginUser501->SetSelectBackColor(0x258CCD);
    PluginUser501->SetSelfSelectFontColor(clBlack);
    PluginUser501->SetSelectFontColor(clBlack);
    PluginUser501->SetHeaderBgColor(0xFF0000);
    PluginUser501->SetHeaderFontColor(0xBDBBBB);
    PluginUser501->SetHeaderSplitColor(0x0000FF);
    PluginUser501->SetUserListColor(0xAA9006);
    PluginUser501->SetTitleColor(0xBEBDBC);
    PluginUser501->SetTransparentSpace(15);
    {
        Picture back, splitter;
        if (back.loadFromResource(L"VIVUVADED_HEADERBACK")) PluginUser501->SetHeaderBgPic(&back);
        if (splitter.loadFromResource(L"VIVUVADED_HEADERSPLITTER")) PluginUser501->SetHeaderSplitterPic(&splitter);
    }
    PluginUser501->OnSelectChange = [this] { PluginUser501SelectChange(); };
    PluginUser501->Loaded();
    PluginShare501->SetPluginUser(PluginUser501);
}

namespace {

// The entries of the user menu's items under parent (-1: the top level), with their
// submenus; an entry's command is its item's position + 1.
std::vector<TMenuEntry> UserMenuEntries(const TUserMenu& items, int parent) {
    std::vector<TMenuEntry> entries;
    for (int i : UserMenuChildren(items, parent)) {
        const TUserMenuItem& item = items[static_cast<std::size_t>(i)];
        TMenuEntry entry;
        entry.Caption = item.Caption;
        entry.Command = i + 1;
        entry.Visible = item.Visible;
        entry.Enabled = item.Enabled;
        entry.Items = UserMenuEntries(items, i);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

int TFormPluginClient::PopupUserMenu(const TUserMenu& items) {
    if (!VevevuMenu1) return -1;
    POINT at{};
    GetCursorPos(&at);
    return VevevuMenu1->Popup(UserMenuEntries(items, -1), at) - 1;
}

// ---- Title band, minimise, maximise, restore, close -------------------------------------

RECT TFormPluginClient::CurrentBounds() const {
    return {std::max(left(), 0), std::max(top(), 0), std::max(width(), 0), std::max(height(), 0)};
}

void TFormPluginClient::RememberBounds(const RECT& b) {
    SavedLeft = b.left, SavedTop = b.top, SavedWidth = b.right, SavedHeight = b.bottom;
}

void TFormPluginClient::LabelTitleMouseDown() {
    ReleaseCapture();
    SendMessageW(handle(), WM_SYSCOMMAND, 0xF011, 0);
}

void TFormPluginClient::LabelTitleDblClick() {
    const RECT b = CurrentBounds();  // left, top, width, height
    if (b.right < 300)
        setBounds(SavedLeft, SavedTop, std::max(SavedWidth, 800), height());
    else if (b.right >= 1000)
        setBounds(SavedLeft, SavedTop, 800, height());
    else if (ScreenWidth() >= 1000)
        setBounds(0, 0, 1024, height());
    RememberBounds(b);
}

void TFormPluginClient::PicButtonMaxClick() {
    const RECT b = CurrentBounds();
    int w = width();
    if (ScreenWidth() >= 1000) w = 1024;
    else if (ScreenWidth() >= 780) w = 800;
    setBounds(0, 0, w, height());
    RememberBounds(b);
}

void TFormPluginClient::PicButtonRestoreClick() {
    const RECT b = CurrentBounds();
    setBounds(SavedLeft, SavedTop, std::max(SavedWidth, 800), height());
    RememberBounds(b);
}

WinControl* TFormPluginClient::UserColumn() const { return PanelPluginUserBox; }

void TFormPluginClient::ShowSizeButton() {
    if constexpr (edition::kSizeButtonsByWidth) {
        // Between the two widths neither button shows.
        PicButtonMax->setVisible(width() <= 800);
        PicButtonRestore->setVisible(width() >= 1024);
    } else {
        PicButtonMax->setVisible(!BigMode_);
        PicButtonRestore->setVisible(BigMode_);
    }
}

void TFormPluginClient::PicButtonMinClick() {
    ReleaseCapture();
    SendMessageW(handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TFormPluginClient::PicButtonCloseClick() {
    ReleaseCapture();
    SendMessageW(handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---- Hub start-up, actions and links ----------------------------------------------------

void TFormPluginClient::PluginShare501Initialize() {
    ShotFolder = PluginShare501->HostDir();
    std::wstring logo = WideFromGbk(PluginShare501->ImageDir() + "Logo1.png");
    Picture picture;
    if (GetFileAttributesW(logo.c_str()) != INVALID_FILE_ATTRIBUTES && picture.loadFromFile(logo))
        PicButtonLogo->SetCommPicture(&picture);
    if (IIniFile* ini = PluginShare501->OptionIni()) {
        BackFileName = ini->ReadString("Option", "BackGroundFileName", "");
        if (penta::edition::kMusic && CheckBoxOpenMusic && GameBoard_)
            GameBoard_->Client().SetMusic(ini->ReadBool("Option", "OpenMusic", CheckBoxOpenMusic->checked()));
    }
    // A background file named in the options is checked as the background handler does.
    if (!BackFileName.empty()) BackgroundNoChange();
    BackFileName.clear();
    // The title band shows the game's name only: the home picture sits at x 96 just
    // below the title's line, so a longer title (the table's caption is the window's
    // system title anyway) would run under it.
    const std::string title = "五子棋";
    LabelTitleName->setCaption(title);
    LabelTitleName1->setCaption(title);
    CutCaption();
}

void TFormPluginClient::CutCaption() {
    wchar_t text[512] = {};
    GetWindowTextW(handle(), text, 511);
    const std::string cut = CutWindowCaption(GbkFromWide(text));
    if (!cut.empty()) setCaption(cut);
}

void TFormPluginClient::ActionConfigExecute() {
    if (IIniFile* ini = PluginShare501->OptionIni()) BackFileName = ini->ReadString("Option", "BackGroundFileName", "");
    PluginShare501->ShowOptionPanel();
}

void TFormPluginClient::OpenLink(const char* key, const char* fallback) {
    std::string link = fallback;
    if (IIniFile* ini = PluginShare501->OptionIni()) link = ini->ReadString("URL", key, fallback);
    // The option file is anybody's to edit: only a web address goes to the shell, never a
    // program or a document.
    OpenShellAddress(link, SW_SHOWNORMAL);
}

void TFormPluginClient::ActionHelpExecute() { OpenLink("帮助链接地址", "https://gobang.example.com/help"); }
void TFormPluginClient::ActionAdviceExecute() { OpenLink("游戏反馈链接地址", "https://gobang.example.com/feedback"); }
void TFormPluginClient::ActionLogoExecute() { OpenLink("最左上角链接地址", "https://gobang.example.com/"); }
void TFormPluginClient::ActionMainExecute() { OpenLink("主页面链接地址", "https://gobang.example.com/home"); }

void TFormPluginClient::ActionTopicExecute() {
    if constexpr (!edition::kTopicSwitchesBackground) return;
    if (!GameBoard_) return;
    TGobangClient& client = GameBoard_->Client();
    client.SetBackGroundType(static_cast<std::uint8_t>((client.BackGroundType + 1) % 2));
    // The chosen board background replaces a picture file named before.
    BackFileName.clear();
    if (IIniFile* ini = PluginShare501->OptionIni()) {
        ini->WriteInteger("Option", "BackGroundType", client.BackGroundType);
        ini->WriteString("Option", "BackGroundFileName", "");
    }
}

void TFormPluginClient::ActionInviteExecute() { PluginShare501->Invite(); }
void TFormPluginClient::ActionExitExecute() { PicButtonCloseClick(); }

// ---- Option, action-editor, events and advice panels ------------------------------------

void TFormPluginClient::CreateSmallPanels() {
    PluginOption501 = new TPluginOption50;
    PluginAction501 = new TPluginAction50;
    PluginEvents501 = new TPluginEvents50;
    PluginAdvice501 = new TPluginAdvice50;
    Picture skin, buttons, close;
    skin.loadFromResource(L"VIVUVADED_PANELSKIN");
    auto* buttonImages = new ImageList(this);
    if (!buttons.loadFromResource(L"VIVUVADED_IMAGELISTBUTTONS") || !buttonImages->setFrames(buttons, 21, 21))
        buttonImages = nullptr;
    auto* closeImages = new ImageList(this);
    if (!close.loadFromResource(L"VIVUVADED_IMAGELISTCLOSE") || !closeImages->setFrames(close, 21, 20))
        closeImages = nullptr;
    // Chinese glyphs at 12 pixels come out broken on many systems: the panels' texts
    // are a size up.
    constexpr int kTextHeight = -14;
    auto dress = [&](auto* panel) {
        panel->hide();
        panel->font().setName("宋体");
        panel->font().setHeight(kTextHeight);
        panel->SetPicture(&skin);
        panel->SetCenterX(125);
        panel->SetCenterY(100);
        panel->SetTransparentSpace(0);
        for (TVevevuTextBtn* button : panel->TextButtons) {
            button->font().setName("宋体");
            button->font().setHeight(kTextHeight);
        }
        if (buttonImages) panel->SetButtonImages(buttonImages);
        if (closeImages) panel->SetCloseImages(closeImages);
        panel->setParent(this);
    };
    dress(PluginOption501);
    dress(PluginAction501);
    dress(PluginEvents501);
    dress(PluginAdvice501);

    // The option panel's check boxes, on the panel's body colour.
    constexpr TColor kBody = 0x00E8F2F4;
    auto check = [this, kBody, kTextHeight](const char* caption, int top, bool checked) {
        auto* box = new CheckBox(PluginOption501);
        box->setCaption(caption);
        box->font().setName("宋体");
        box->font().setHeight(kTextHeight);
        box->font().setColor(0x00403020);
        box->setColor(kBody);
        box->setBounds(80, top, 110, 20);
        box->setChecked(checked);
        box->setParent(PluginOption501);
        return box;
    };
    // Without background music the sound switch is the panel's only one, in its middle.
    if constexpr (penta::edition::kMusic) {
        CheckBoxHaveSound = check("音效", 68, true);
        CheckBoxOpenMusic = check("背景音乐", 104, false);
    } else {
        CheckBoxHaveSound = check("音效", 86, true);
    }
    PluginOption501->OnConfigOption = [this] {
        bool sound = CheckBoxHaveSound->checked(), music = CheckBoxOpenMusic && CheckBoxOpenMusic->checked();
        PluginOption501ConfigOption(sound, music);
        CheckBoxHaveSound->setChecked(sound);
        if (CheckBoxOpenMusic) CheckBoxOpenMusic->setChecked(music);
    };
    PluginOption501->OnAcceptOption = [this] {
        PluginOption501AcceptOption(CheckBoxHaveSound->checked(), CheckBoxOpenMusic && CheckBoxOpenMusic->checked());
    };
    PluginOption501->OnNoChange = [this] { BackgroundNoChange(); };

    PluginAction501->SetDefaults(panels::DefaultActionLines());
    PluginAction501->SetEditorColor(kBody);
    PluginAction501->Editor->font().setName("宋体");
    PluginAction501->Editor->font().setHeight(kTextHeight);
    PluginAction501->Editor->font().setColor(0x00594319);
    PluginEvents501->SetMemoSpaces(12, 38, 12, 40);
    PluginEvents501->SetMemoColor(clWhite);
    PluginAdvice501->SetMemoSpaces(12, 38, 12, 40);
    PluginAdvice501->SetMemoColor(clWhite);
    for (Memo* memo : {PluginEvents501->Memo, PluginAdvice501->Memo}) {
        memo->font().setName("宋体");
        memo->font().setHeight(kTextHeight);
        memo->font().setColor(0x00403020);
    }

    PluginShare501->SetPluginOption(PluginOption501);
    PluginShare501->SetPluginAction(PluginAction501);
    PluginShare501->SetPluginEvents(PluginEvents501);
    PluginShare501->SetPluginAdvice(PluginAdvice501);
}

// ---- Messages ---------------------------------------------------------------------------

LRESULT TFormPluginClient::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGINCOMMAND) {
        // Nothing may unwind through the system's frames: an error of a handler is kept
        // and raised again by whoever sent the message.
        try {
            if (PluginShare501) PluginShare501->DispatchCommand();
        } catch (...) {
            PendingWindowError() = std::current_exception();
        }
        return 0;
    }
    if (HandleTrayMessage(message, wParam, lParam)) return 0;
    if (message == WM_HELP) {  // F1 anywhere in the window
        ActionHelpExecute();
        return TRUE;
    }
    if (VevevuMenu1) {
        LRESULT result = 0;
        if (VevevuMenu1->FormMessage(message, wParam, lParam, result)) return result;
    }
    if (message == WM_DESTROY) Platform.SetOwnerWindow(nullptr);
    return Form::windowProc(message, wParam, lParam);
}

void TFormPluginClient::handleCreated() {
    Form::handleCreated();
    Platform.SetOwnerWindow(hwnd_);
}

// ---- Chat panel -------------------------------------------------------------------------

void TFormPluginClient::CreateChatPanel() {
    PluginChat501 = new TPluginChat50;
    PluginChat501->font().setName("宋体");
    PluginChat501->font().setSize(9);
    PluginChat501->View->font().setName("宋体");
    PluginChat501->View->font().setSize(9);
    PluginChat501->Input->font().setName("宋体");
    PluginChat501->Input->font().setSize(9);
    PluginChat501->setParent(PanelPluginUserBox);
    auto strip = [this](const wchar_t* name, int w, int h) -> ImageList* {
        Picture picture;
        auto* list = new ImageList(this);
        if (picture.loadFromResource(name)) list->setFrames(picture, w, h);
        return list;
    };
    ImageList* chatImages = strip(L"VIVUVADED_IMAGELISTCHAT", 18, 19);
    PluginChat501->SetButtonEmotionImages(chatImages);
    PluginChat501->SetButtonActionImages(chatImages);
    PluginChat501->SetButtonShoutImages(chatImages);
    PluginChat501->SetButtonEmotionStartIndex(4);
    PluginChat501->SetButtonActionStartIndex(8);
    PluginChat501->SetButtonShoutStartIndex(0);
    PluginChat501->SetButtonSayImages(strip(L"VIVUVADED_IMAGELISTSAY", 37, 21));
    PluginChat501->SetButtonSayStartIndex(0);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bEmotion, 172);
    PluginChat501->SetButtonBottomSpace(TPluginChat50::bEmotion, 6);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bAction, 128);
    PluginChat501->SetButtonBottomSpace(TPluginChat50::bAction, 6);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bShout, 150);
    PluginChat501->SetButtonBottomSpace(TPluginChat50::bShout, 6);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bSay, 6);
    PluginChat501->SetButtonBottomSpace(TPluginChat50::bSay, 27);
    PluginChat501->SetInputHeight(19);
    PluginChat501->EmotionImages = strip(L"VIVUVADED_IMAGELISTEMOTION", 24, 24);
    PluginChat501->SetCenterX(121);
    PluginChat501->SetCenterY(53);
    PluginChat501->SetTitleHeight(0);
    PluginChat501->SetTransparentSpace(15);
    // The window's own values (both modes).
    PluginChat501->SetViewSpaces(10, 37, 10, 58);
    PluginChat501->SetViewColor(0xAA9006);
    PluginChat501->SetInputSpaces(9, 49, 29);
    PluginChat501->SetInputColor(0x856C04);
    Picture glyph;
    if (glyph.loadFromResource(L"VIVUVADED_COMBOXGLYPH")) PluginChat501->SetComboxImage(&glyph);
    PluginShare501->SetPluginChat(PluginChat501);
}

int TFormPluginClient::ColumnShownWidth(bool Big) const {
    // The 800-wide window shows only the first 180 pixels of the small column.
    if (Big || width() <= PanelPluginUserBox->left()) return PanelPluginUserBox->width();
    return std::min(PanelPluginUserBox->width(), width() - PanelPluginUserBox->left());
}

void TFormPluginClient::SetUserColumnWidths(bool Big) {
    // The small column's list is narrower: its four columns and the scroll bar fit in it,
    // each column still wide enough for its caption.
    PluginUser501->SetColumnWidth(ucNick, Big ? 48 : 38);
    PluginUser501->SetColumnWidth(ucLevel, Big ? edition::kLevelColumnWidth : std::min(edition::kLevelColumnWidth, 38));
    PluginUser501->SetColumnWidth(ucMoney, Big ? 48 : 42);
    PluginUser501->SetColumnWidth(ucScore, Big ? 48 : 36);
}

void TFormPluginClient::LayoutUserList(bool Big) {
    // In the small window the list ends short of the window's right edge, so that its
    // scroll bar shows.
    PluginUser501->setBounds(2, 98, std::min(194, ColumnShownWidth(Big) - 6), 105);
    SetUserColumnWidths(Big);
}

void TFormPluginClient::LayoutChatPanel(bool Big) {
    if (!PluginChat501) return;
    // The small column is shorter, and the 800-wide window shows only its first 180
    // pixels: there the chat fills what is seen of it from the same top.
    const int width = ColumnShownWidth(Big);
    PluginChat501->setBounds(0, 213, width, Big ? 474 : PanelPluginUserBox->height() - 213);
    // The small buttons stay where they are from the left edge.
    const int cut = 200 - width;
    PluginChat501->SetButtonRightSpace(TPluginChat50::bEmotion, 172 - cut);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bAction, 128 - cut);
    PluginChat501->SetButtonRightSpace(TPluginChat50::bShout, 150 - cut);
    ChatSkin.clear();
    // The small mode has a skin of its own, so that its chat is skinned too.
    ChatSkin.loadFromResource(Big ? L"VIVUVADED_BTIMAPBUSERCHAT" : L"VIVUVADED_BTIMAPSUSERCHAT");
    PluginChat501->SetPicture(&ChatSkin);
    PluginChat501->bringToFront();
    // The column lies over the board area's right edge (830 against 817), under the title band.
    if (Background) {
        PanelPluginUserBox->bringToFront();
        Background->bringToFront();
    }
}
