// The table window's information area, screenshots, option handlers, background
// check, tray icon and boss key.

#include "window/GobangClientUnit.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "controls/BoardControls.h"
#include "controls/PluginScrollBar.h"
#include "controls/ToolTips.h"
#include "drawing/JpegEncoder.h"
#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "framework/ScreenCapture.h"
#include "contracts/GameClient.h"
#include "panels/ClientInformation.h"
#include "window/GobangBoardPanel.h"
#include "contracts/PanelBases.h"
#include "window/PluginChat50.h"
#include "window/PluginUser50.h"

using namespace penta;

namespace {

// The tray icon's id, the same in HideToTray's NIM_ADD and RemoveTrayIcon's NIM_DELETE, so that
// the delete finds the icon the add made.
constexpr UINT kTrayIconID = 0;
// The notice BackgroundNoChange shows when the chosen background file does not load as a picture.
constexpr const char* kBadPicture = "文件格式无效,请更换较图片!";

// The local time to the second, from which ShotFileName builds a screenshot's file name.
TShotTime LocalNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// True for any existing path, file or folder alike, since only its attributes are asked for.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// CREATE_NEW makes the open fail when path already exists, so an existing file is never
// overwritten; a failed or short write deletes the new file, so false leaves nothing behind.
bool WriteFileBytes(const std::wstring& path, const void* data, std::size_t size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    if (!ok) DeleteFileW(path.c_str());
    return ok;
}

// Copies a rectangle of the screen into a 24-bit BMP file.
bool SaveScreenBmp(const RECT& r, const std::wstring& path) {
    // Empty when the screen cannot be read, which PicButtonScreenClick then reports as a capture
    // that failed.
    const auto image = CaptureScreen(r);
    if (!image) return false;
    const int w = image->width, h = image->height;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h; // rows bottom-up, as BMP files keep them
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Each BMP row is padded to a multiple of four bytes: a width of 5 needs 15 bytes, rounded up
    // to 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> file(sizeof(BITMAPFILEHEADER) + sizeof info + rowBytes * h);
    auto* header = reinterpret_cast<BITMAPFILEHEADER*>(file.data());
    // The two bytes 'B' and 'M' that open every BMP file, written as one little-endian word.
    header->bfType = 0x4D42;
    header->bfSize = static_cast<DWORD>(file.size());
    header->bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof info;
    std::memcpy(file.data() + sizeof(BITMAPFILEHEADER), &info, sizeof info);
    for (int y = 0; y < h; ++y) {
        // Screen row y goes to file row h-1-y, because a positive biHeight stores the bottom row
        // first.
        std::uint8_t* row = file.data() + header->bfOffBits + static_cast<std::size_t>(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            // The pixel's three low bytes are written lowest first; its top byte is dropped, as a
            // 24-bit row holds three bytes per pixel.
            const std::uint32_t p = image->at(x, y);
            row[x * 3] = static_cast<std::uint8_t>(p);
            row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
        }
    }
    // Because WriteFileBytes uses CREATE_NEW, a file already at this path makes the save fail.
    return WriteFileBytes(path, file.data(), file.size());
}

// Loads a picture file (BMP, PNG or JPEG) as its pixels.
std::optional<PixelImage> LoadPixels(const std::wstring& path) {
    // Empty when the file does not load or holds no graphic.
    Picture picture;
    if (!picture.loadFromFile(path) || !picture.hasGraphic()) return std::nullopt;
    const Bitmap& bitmap = *picture.graphic();
    PixelImage image;
    image.width = bitmap.width();
    image.height = bitmap.height();
    // Copies width times height pixels, one value per pixel, from the start of the bitmap's pixel
    // data.
    image.pixels.assign(bitmap.pixels(), bitmap.pixels() + static_cast<std::size_t>(image.width) * image.height);
    return image;
}

} // namespace

// ---- User information ---------------------------------------------------------------------

void TFormPluginClient::CreateInformationArea() {
    // The portrait picture goes into the user column, at zero size until a picture is set.
    ImagePhoto = new BoardPicture;
    ImagePhoto->setParent(UserColumn());
    ImagePhoto->setBounds(21, 30, 0, 0);
    // The five label fields, filled in the loop below in the same order as tops, so each label
    // sits 14 pixels below the one before.
    BoardLabel** labels[] = {&LblNickName, &LblSuccess, &LblLevel, &LblMoney, &LblGamePoint};
    const int tops[] = {13, 27, 41, 55, 69};
    for (int i = 0; i < 5; ++i) {
        auto* label = new BoardLabel;
        label->font().setName("宋体");
        label->font().setSize(9);
        label->font().setColor(0xBEBDBC);
        label->setParent(UserColumn());
        label->setBounds(76, tops[i], 110, 14);
        // Whole lines: each label as wide as its text.
        label->autoSize = edition::kInfoLinesWhole;
        *labels[i] = label;
    }
}

// Returns with nothing changed when there is no user list, when CreateInformationArea has not yet
// made the labels, or when the selected id matches no user.
void TFormPluginClient::PluginUser501SelectChange() {
    TCustomPluginUser* users = PluginShare501 ? PluginShare501->PluginUser() : nullptr;
    if (!users || !LblNickName) return;
    const std::int64_t id = users->GetSelectedUserID();
    const STRU_PLUGIN_USERINFO* user = PluginShare501->FindUser(id);
    if (!user) return;
    const bool own = id == PluginShare501->MyUserID();
    // Another user's details are masked when the list hides information; the user's own details
    // never are.
    const bool masked = users->HideInfo && !own;

    TAmountNames names;
    // Without a game client the amount names stay empty, and an empty Money2 then skips the column
    // captions at the end.
    if (IGameClient* client = PluginShare501->PluginClient()) {
        client->GetMoneyName(names.Money);
        client->GetScoreName(names.Score);
        client->GetMoney2Name(names.Money2);
    }
    const TUserInfoLines lines =
        UserInfoLines(*user, masked, own, names, users->GetLevelName(user->Money, user->Score));
    ShowPortrait(lines.PortraitIndex);
    // Each label paired with its line, so that one loop sets every caption.
    const std::pair<BoardLabel*, const std::string*> shown[] = {{LblNickName, &lines.NickName},
                                                                {LblSuccess, &lines.Success},
                                                                {LblLevel, &lines.Level},
                                                                {LblMoney, &lines.Money},
                                                                {LblGamePoint, &lines.GamePoint}};
    for (const auto& [label, text] : shown) {
        label->setCaption(*text);
        // Where lines are cut to a fixed width, the hint carries the whole text.
        if constexpr (!edition::kInfoLinesWhole) InfoHints->Set(label, *text);
    }
    // The widths are fitted again after the captions change.
    LayoutInformationLabels();
    if (!names.Money2.empty()) SetUserColumnCaptions(names);
}

void TFormPluginClient::LayoutInformationLabels() {
    // Only editions that cut the lines need this; whole lines size themselves to their text.
    if constexpr (!edition::kInfoLinesWhole) {
        if (!LblNickName) return;
        for (BoardLabel* label : {LblNickName, LblSuccess, LblLevel, LblMoney, LblGamePoint})
            label->setBounds(label->left(), label->top(), InfoLabelWidth(), label->height());
        // The hints are refreshed for the new widths once the column has a window.
        if (UserColumn()->handleAllocated()) InfoHints->Refresh(UserColumn()->handle());
    }
}

// With 150 pixels of column shown and labels at 76, this gives 150 - 76 - 4 = 70 pixels.
int TFormPluginClient::InfoLabelWidth() const {
    // 110 pixels, or what the small window shows of the column right of the labels.
    return std::min(110, ColumnShownWidth(BigMode_) - LblNickName->left() - 4);
}

// A score change reads the selected user again, so the shown lines follow it.
void TFormPluginClient::LordClientScoreChange() { PluginUser501SelectChange(); }

// The money, score and second-money column titles are the names the game client gave.
void TFormPluginClient::SetUserColumnCaptions(const TAmountNames& names) {
    if (!PluginUser501) return;
    PluginUser501->SetColumnCaption(ucNick, "昵称");
    PluginUser501->SetColumnCaption(ucLevel, "等级");
    PluginUser501->SetColumnCaption(ucMoney, names.Money);
    PluginUser501->SetColumnCaption(ucScore, names.Score);
    PluginUser501->SetColumnCaption(ucMoney2, names.Money2);
}

// ---- Scroll bars --------------------------------------------------------------------------

void TFormPluginClient::CreateScrollBars() {
    // The column's blues, in the shaded style.
    constexpr TScrollBarColors colors{0x00745417, 0x00A78207, 0x00745417, 0x00FFFFFF, 0x009C7708, 0};
    // The shaded bars are hooked onto the user list and the chat view, whichever of them exist.
    ScrollBars = std::make_unique<TPluginScrollbarReplacer>();
    std::vector<WinControl*> views;
    if (PluginUser501) views.push_back(PluginUser501->UserListView());
    if (PluginChat501) views.push_back(PluginChat501->View);
    ScrollBars->AddControls(views, colors, 1);
}

void TFormPluginClient::ShowPortrait(int index) {
    // A compile-time choice: the face folder's picture files, or else the host's image list below.
    if constexpr (edition::kInfoPortraitFromFaceFolder) {
        // A face without its picture file shows no portrait rather than the last user's.
        Picture picture;
        const std::wstring path = WideFromGbk(PortraitFileName(PluginShare501->FaceDir(), index));
        if (FileExists(path) && picture.loadFromFile(path) && picture.hasGraphic())
            ImagePhoto->setPicture(*picture.graphic());
        else ImagePhoto->setPicture(Bitmap());
        return;
    }
    // Here the portrait is drawn from the host's image list.
    auto* images = static_cast<HIMAGELIST>(PluginShare501->HostImages());
    int w = 0, h = 0;
    // With no image list or an icon of zero size, the last portrait stays as it was.
    if (!images || !ImageList_GetIconSize(images, &w, &h) || w <= 0 || h <= 0) return;
    // The index is the user record's: one the hall's list lacks shows no portrait.
    if (index < 0 || index >= ImageList_GetImageCount(images)) {
        ImagePhoto->setPicture(Bitmap());
        return;
    }
    // Fuchsia is filled in first and then made the transparent colour, so whatever the list's icon
    // leaves undrawn shows through.
    Bitmap portrait(w, h);
    portrait.fill(clFuchsia);
    ImageList_Draw(images, index, portrait.dc(), 0, 0, ILD_NORMAL);
    portrait.setTransparent(true);
    portrait.setTransparentColor(clFuchsia);
    ImagePhoto->setPicture(portrait);
}

// ---- Screenshots --------------------------------------------------------------------------

void TFormPluginClient::PicButtonScreenClick() {
    // The window's whole screen rectangle, frame included, is captured.
    RECT bounds{};
    GetWindowRect(handle(), &bounds);
    const std::string bmpName = ShotFileName(ShotFolder, LocalNow(), ".bmp");
    const std::wstring bmpPath = WideFromGbk(bmpName);
    // The capture is first written as a BMP, which serves only as a step towards the JPEG and is
    // deleted at the end.
    const bool captured = SaveScreenBmp(bounds, bmpPath);
    const std::string jpgName = ShotFileName(ShotFolder, LocalNow(), ".Jpg");
    const std::wstring jpgPath = WideFromGbk(jpgName);
    std::string notice;
    // The JPEG is made only when the BMP exists and no JPEG of that name does yet; a good capture
    // with an existing JPEG name gives no notice.
    if (FileExists(bmpPath) && !FileExists(jpgPath)) {
        const auto image = LoadPixels(bmpPath);
        // Encoded at quality 100.
        const auto jpeg = image ? encodeJpeg(*image, 100) : std::nullopt;
        if (jpeg && WriteFileBytes(jpgPath, jpeg->data(), jpeg->size())) notice = "截图路径为：\r\n" + jpgName;
        else notice = "截图未能保存为：\r\n" + jpgName;
    } else if (!captured) {
        // A folder that cannot be written (or a screen that cannot be read) is told.
        notice = "截图未能保存到：\r\n" + ShotFolder;
    }
    // The BMP is deleted in every case.
    DeleteFileW(bmpPath.c_str());
    // A notice shows only while the board exists.
    if (!notice.empty() && GameBoard_) GameBoard_->Client().ShowNotice(false, notice);
}

// ---- Options and background ---------------------------------------------------------------

void TFormPluginClient::PluginOption501ConfigOption(bool& HaveSound, bool& OpenMusic) {
    // Without an ini both flags keep the values the caller passed.
    IIniFile* ini = PluginShare501->OptionIni();
    if (!ini) return;
    // HaveSound defaults to true; OpenMusic keeps the caller's value as its default.
    HaveSound = ini->ReadBool("Option", "HaveSound", true);
    if constexpr (edition::kMusic) OpenMusic = ini->ReadBool("Option", "OpenMusic", OpenMusic);
}

void TFormPluginClient::PluginOption501AcceptOption(bool HaveSound, bool OpenMusic) {
    // The choices take effect first and are then saved to the ini.
    PluginShare501->SetHaveSound(HaveSound);
    if constexpr (edition::kMusic)
        if (GameBoard_) GameBoard_->Client().SetMusic(OpenMusic ? 1 : 0);
    if (IIniFile* ini = PluginShare501->OptionIni()) {
        ini->WriteBool("Option", "HaveSound", HaveSound);
        if constexpr (edition::kMusic) ini->WriteBool("Option", "OpenMusic", OpenMusic);
    }
}

// An empty name does nothing; any other name is saved to the ini, even one whose file fails the
// test.
void TFormPluginClient::BackgroundNoChange() {
    if (BackFileName.empty()) return;
    bool good = false;
    {
        // The picture and the test bitmaps live only in this block, so they are freed before the
        // notice shows.
        Picture picture;
        if (picture.loadFromFile(WideFromGbk(BackFileName)) && picture.hasGraphic()) {
            // The picture serves as a test of the file: it is drawn at both window sizes.
            Bitmap big(1024, 734), small(800, 566);
            big.canvas().stretchDraw(RECT{0, 0, 1024, 734}, *picture.graphic());
            small.canvas().stretchDraw(RECT{0, 0, 800, 566}, *picture.graphic());
            good = true;
        }
    }
    if (!good && GameBoard_) GameBoard_->Client().ShowNotice(false, kBadPicture);
    // The board is repainted whether the file was good or not.
    if (GameBoard_) GameBoard_->invalidate();
    if (IIniFile* ini = PluginShare501->OptionIni()) ini->WriteString("Option", "BackGroundFileName", BackFileName);
}

// ---- Tray icon and boss key ---------------------------------------------------------------

HWND TFormPluginClient::HallOwner() const {
    // Null when the hall window was never found or has since gone.
    if (!HallWindow || !IsWindow(HallWindow)) return nullptr;
    // When the hall has an owner window, that owner is what gets hidden and shown.
    HWND owner = GetWindow(HallWindow, GW_OWNER);
    return owner ? owner : HallWindow;
}

void TFormPluginClient::HideToTray() {
    char caption[64];
    // The hall is found by its caption, which carries the user's id; snprintf cuts the caption at
    // 63 characters.
    std::snprintf(caption, sizeof caption, "游戏大厅[%lld]", static_cast<long long>(PluginShare501->MyUserID()));
    HallWindow = FindWindowW(nullptr, WideFromGbk(caption).c_str());
    if (HWND hall = HallOwner()) {
        // The hall is minimized before it is hidden.
        SendMessageW(hall, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ShowWindow(hall, SW_HIDE);
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = handle();
    data.uID = kTrayIconID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYICON;
    // The small window icon, else the big one, else the system's default application icon.
    data.hIcon = reinterpret_cast<HICON>(SendMessageW(handle(), WM_GETICON, ICON_SMALL, 0));
    if (!data.hIcon) data.hIcon = reinterpret_cast<HICON>(SendMessageW(handle(), WM_GETICON, ICON_BIG, 0));
    if (!data.hIcon) data.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wcscpy(data.szTip, WideFromGbk("Kelvar游戏").c_str());
    // Remembered so that RemoveTrayIcon deletes only an icon that was really added.
    TrayIconShown = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    ShowWindow(handle(), SW_HIDE);
    // Sound stays off while the table is hidden; ComeBackFromTray turns it back on.
    PluginShare501->SetSoundEnabled(false);
}

void TFormPluginClient::ComeBackFromTray() {
    // The hall comes back before the icon goes and the table shows.
    if (HWND hall = HallOwner()) ShowWindow(hall, SW_SHOW);
    RemoveTrayIcon();
    ShowWindow(handle(), SW_SHOW);
    PluginShare501->SetSoundEnabled(true);
}

void TFormPluginClient::RemoveTrayIcon() {
    // Does nothing when no icon was added or the window handle is gone.
    if (!TrayIconShown || !handleAllocated()) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd_;
    data.uID = kTrayIconID;
    Shell_NotifyIconW(NIM_DELETE, &data);
    TrayIconShown = false;
}

// True when the message was a tray or hotkey message and has been handled here; false leaves the
// message to the caller.
bool TFormPluginClient::HandleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TRAYICON) {
        // A click on the icon brings the table back; moving over it does nothing.
        if (!IsWindowVisible(hwnd_) && (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK)) ComeBackFromTray();
        return true;
    }
    if (message == WM_HOTKEY) {
        if (lParam == WM_LBUTTONDOWN && !IsWindowVisible(hwnd_)) {
            ComeBackFromTray();
        } else if (wParam == HotKeyID) {
            // Alt+Q, the boss key: away to the tray with the hall, and back again.
            if (IsWindowVisible(hwnd_)) HideToTray();
            else ComeBackFromTray();
        }
        // Every hotkey message counts as handled, whatever its id.
        return true;
    }
    return false;
}
