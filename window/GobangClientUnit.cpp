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
#include "controls/VevevuButton.h"
#include "controls/VevevuMenu.h"
#include "controls/VevevuPanel.h"
#include "framework/EditControls.h"
#include "panels/ClientInformation.h"
#include "window/GobangBoardPanel.h"
#include "panels/PanelTexts.h"
#include "window/PluginAction50.h"
#include "window/PluginAdvice50.h"
#include "window/PluginChat50.h"
#include "window/PluginDialog50.h"
#include "window/PluginEvents50.h"
#include "window/PluginOption50.h"
#include "window/PluginUser50.h"
#include "window/TablePanelBuilders.h"

using namespace penta;

namespace {

// The window class lives while a form exists, so that the library can be unloaded
// and loaded again without a class that points into the old code.
std::unique_ptr<TPluginForm> CreateFormPluginClient() { return std::make_unique<TFormPluginClient>(); }

const PluginFormRegistration registration{"TFormPluginClient", CreateFormPluginClient};

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// Where the board area and the right-hand column go in the two layouts of the window,
// and the column's skins.
struct WindowLayout {
    SIZE boardArea;
    RECT column;        // left, top, width, height
    int columnImageCut; // of the column's height, what its picture leaves to its colour
    const wchar_t* userListSkin;
    const wchar_t* chatSkin;
};
constexpr WindowLayout kBigWindow{
    {830, 734}, {817, 39, 200, 687}, 36, L"VIVUVADED_BTIMAPBUSERLIST", L"VIVUVADED_BTIMAPBUSERCHAT"};
// The small layout has skins of its own, so that its user list and chat are skinned too.
constexpr WindowLayout kSmallWindow{
    {620, 566}, {620, 32, 200, 528}, 30, L"VIVUVADED_BTIMAPSUSERLIST", L"VIVUVADED_BTIMAPSUSERCHAT"};

} // namespace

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
    Title.CreateControls();
    // The image lists that the dialog and the panels share, decoded once.
    Images = table::DecodeImageLists(*this);
    PluginDialog501 = table::BuildConfirmDialog(*this, Images);
    PluginShare501->SetPluginDialog(PluginDialog501);
    CreateSmallPanels();
    CreateUserList();
    CreateChatPanel();
    table::DecodeBitmap(BigRightImage, L"VIVUVADED_BIGRIGHTIMAGE");
    table::DecodeBitmap(SmallRightImage, L"VIVUVADED_SMALLRIGHTIMAGE");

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
    table::DecodeJpeg(BigBack, L"VIVUVADED_BTIMAPBIGBACK");
    // The small mode gets a background of its own, so that it is shaped and skinned too.
    table::DecodeJpeg(SmallBack, L"VIVUVADED_BTIMAPSMALLBACK");

    Title.MountBackground(*this);
    // Any button drags the window; the second press of a double click does not.
    Title.Title->onMouseDown = [this](MouseButton, unsigned shift, int, int) {
        if (!(shift & kDouble)) LabelTitleMouseDown();
    };
    Title.Title->onDblClick = [this] { LabelTitleDblClick(); };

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
    Title.MountButtons();
    LinkTitleButtons();
    CreateInformationArea();
    PluginShare501->OnScoreChange = [this](TCustomPluginShare&) { LordClientScoreChange(); };
    onClick = [this] { ActionConfigExecute(); };

    CreateScrollBars();
    // The skinned user menu hooks the window, which exists by now.
    VevevuMenu1 = table::BuildSkinnedMenu(*this);
    GameBoard_->Menu().Runner = [this](const std::vector<TMenuEntry>& entries, POINT at) {
        return VevevuMenu1 ? VevevuMenu1->Popup(entries, at) : 0;
    };
    Platform.SetUserMenuRunner([this](const TUserMenu& items) { return PopupUserMenu(items); });
    table::HideUnusedUserColumns(*PluginUser501);
    SetUserColumnWidths(true);
    // The captions stay empty until a selection brings the room's money names.

    // The system-wide hot key Alt+Q; only one window can hold it, so a second table goes without.
    HotKeyRegistered = RegisterHotKey(handle(), HotKeyID, MOD_ALT, 0x51) != 0;
    // Children are made below their older siblings: the title band goes over the board area.
    PanelPluginUserBox->bringToFront(); // the column overlaps the board area's right edge
    Title.Background->bringToFront();
    GameBoard_->Client().OnCloseQuery = [this] { PicButtonCloseClick(); };
    GameBoard_->OnChatPicture = [this](const Bitmap& picture) {
        if (PluginChat501) PluginChat501->AddChatPicture(picture);
    };
    // Places the title buttons for the starting mode now that they sit on the background.
    LayoutCount_ = 0;
    Layout(BigMode_);
}

void TFormPluginClient::LinkTitleButtons() {
    Title.Help->onClick = [this] { ActionHelpExecute(); };
    Title.Setup->onClick = [this] { ActionConfigExecute(); };
    Title.Topic->onClick = [this] { ActionTopicExecute(); };
    Title.Advice->onClick = [this] { ActionAdviceExecute(); };
    Title.Min->onClick = [this] { PicButtonMinClick(); };
    Title.Close->onClick = [this] { PicButtonCloseClick(); };
    Title.Max->onClick = [this] { PicButtonMaxClick(); };
    Title.Restore->onClick = [this] { PicButtonRestoreClick(); };
    Title.Screen->onClick = [this] { PicButtonScreenClick(); };
    if constexpr (edition::kTitlePictureLinks) {
        Title.Main->onClick = [this] { ActionMainExecute(); };
        Title.Logo->onClick = [this] { ActionLogoExecute(); };
    }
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
    if (window && !SetWindowRgn(window, region, TRUE)) DeleteObject(region); // owned by the window on success
    if (!window) DeleteObject(region);
    Title.Background->BandHeight = BigMode_ ? 35 : 30;
    Title.Background->setPicture(back);
    setBounds(left(), top(), Title.Background->width(), Title.Background->height());
    if (ScreenWidth() > 1000 && !BigMode_ && left() == 0 && top() == 0)
        setBounds((ScreenWidth() - width()) / 2, (ScreenHeight() - height()) / 2, width(), height());
}

void TFormPluginClient::Layout(bool Big) {
    if (LayoutCount_ != 0 && Big == BigMode_) return;
    BigMode_ = Big;
    const WindowLayout& layout = Big ? kBigWindow : kSmallWindow;
    Title.PlaceLabels(Big, width());
    PanelClient->setBounds(0, 0, layout.boardArea.cx, layout.boardArea.cy);
    Title.PlaceButtons(Big, width());
    const RECT& column = layout.column;
    PanelPluginUserBox->setBounds(column.left, column.top, column.right, column.bottom);
    PanelPluginUserBox->Image = Big ? &BigRightImage : &SmallRightImage;
    PanelPluginUserBox->ImageHeight = PanelPluginUserBox->height() - layout.columnImageCut;
    PanelPluginUserBox->invalidate();
    LayoutUserList(Big);
    table::DecodePicture(UserListSkin, layout.userListSkin);
    PluginUser501->SetPicture(&UserListSkin);
    LayoutChatPanel(Big);
    LayoutInformationLabels();
    if (handleAllocated()) SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Title.Background && LayoutCount_ > 0) ApplyShape();
    if (Title.Background) Title.Background->RefreshHints();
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
        if (Title.Background) Title.Background->RefreshHints();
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
    PluginUser501 = table::BuildUserList(*PanelPluginUserBox, [this] { PluginUser501SelectChange(); });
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

} // namespace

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
    SavedLeft = b.left;
    SavedTop = b.top;
    SavedWidth = b.right;
    SavedHeight = b.bottom;
}

void TFormPluginClient::LabelTitleMouseDown() {
    ReleaseCapture();
    SendMessageW(handle(), WM_SYSCOMMAND, 0xF011, 0);
}

void TFormPluginClient::LabelTitleDblClick() {
    const RECT b = CurrentBounds(); // left, top, width, height
    if (b.right < 300) setBounds(SavedLeft, SavedTop, std::max(SavedWidth, 800), height());
    else if (b.right >= 1000) setBounds(SavedLeft, SavedTop, 800, height());
    else if (ScreenWidth() >= 1000) setBounds(0, 0, 1024, height());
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

void TFormPluginClient::ShowSizeButton() { Title.ShowSizeButton(BigMode_, width()); }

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
        Title.Logo->SetCommPicture(&picture);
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
    Title.SetName(title);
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
    client.SetBackGroundType(static_cast<std::uint8_t>((client.State().BackGroundType + 1) % 2));
    // The chosen board background replaces a picture file named before.
    BackFileName.clear();
    if (IIniFile* ini = PluginShare501->OptionIni()) {
        ini->WriteInteger("Option", "BackGroundType", client.State().BackGroundType);
        ini->WriteString("Option", "BackGroundFileName", "");
    }
}

void TFormPluginClient::ActionInviteExecute() { PluginShare501->Invite(); }
void TFormPluginClient::ActionExitExecute() { PicButtonCloseClick(); }

// ---- Option, action-editor, events and advice panels ------------------------------------

void TFormPluginClient::CreateSmallPanels() {
    const table::TSmallPanels panels = table::BuildSmallPanels(*this, Images);
    PluginOption501 = panels.Option;
    PluginAction501 = panels.Action;
    PluginEvents501 = panels.Events;
    PluginAdvice501 = panels.Advice;
    CheckBoxHaveSound = panels.HaveSound;
    CheckBoxOpenMusic = panels.OpenMusic;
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
    if (message == WM_HELP) { // F1 anywhere in the window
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
    PluginChat501 = table::BuildChatPanel(*PanelPluginUserBox, Images);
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
    table::DecodePicture(ChatSkin, (Big ? kBigWindow : kSmallWindow).chatSkin);
    PluginChat501->SetPicture(&ChatSkin);
    PluginChat501->bringToFront();
    // The column lies over the board area's right edge (830 against 817), under the title band.
    if (Title.Background) {
        PanelPluginUserBox->bringToFront();
        Title.Background->bringToFront();
    }
}
