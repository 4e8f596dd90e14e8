#pragma once
// TFormPluginClient, the plug-in's top-level table window. It owns the hub
// (PluginShare501) and the hub's platform, the board area with the Gobang board, the
// title band with its buttons and the right-hand column; it is created hidden with no
// owner, shaped by its background picture, and runs the hub's DispatchCommand for
// every WM_PLUGINCOMMAND the hub sends it.

#include "com/PluginFormWin32.h"
#include "com/PluginPlatformWin32.h"
#include "bridge/PluginShare50.h"
#include "controls/ToolTips.h"
#include "framework/Form.h"
#include "framework/Graphics.h"
#include "window/TablePictures.h"
#include "window/TitleBand.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>

class TGobangBoardPanel;
class TPluginDialog50;
class TPluginOption50;
class TPluginAction50;
class TPluginEvents50;
class TPluginAdvice50;
class TPluginUser50;
class TVevevuMenu;
class TPluginChat50;
class TPluginScrollbarReplacer;
struct TAmountNames;

namespace penta {
class CheckBox;
class BoardLabel;
class BoardPicture;
class ColumnPanel;
} // namespace penta

class TFormPluginClient : public penta::Form, public penta::TPluginForm {
public:
    static constexpr const wchar_t* ClassName = L"TFormPluginClient";
    static constexpr int HotKeyID = 123;
    // The tray icon's callback message.
    static constexpr UINT WM_TRAYICON = 0x414;

    TFormPluginClient();
    ~TFormPluginClient() override;
    TFormPluginClient(const TFormPluginClient&) = delete;
    TFormPluginClient& operator=(const TFormPluginClient&) = delete;

    HWND Handle() override { return handle(); }
    TCustomPluginShare* FindPluginShare() override { return PluginShare501.get(); }
    TGobangBoardPanel* GameBoard() const { return GameBoard_; }
    TPluginUser50* PluginUser() const { return PluginUser501; }
    TVevevuMenu* Menu() const { return VevevuMenu1; }
    TPluginChat50* PluginChat() const { return PluginChat501; }
    bool BigMode() const { return BigMode_; }
    int LayoutCount() const { return LayoutCount_; }

    // Published handlers.
    void FormResize();
    void Layout(bool Big);
    void LabelTitleMouseDown();
    void LabelTitleDblClick();
    void PluginShare501Initialize();
    // A caption whose byte 22 begins a two-byte character is cut to 23 bytes and ".]".
    void CutCaption();
    void ActionConfigExecute();
    void ActionHelpExecute();
    void ActionAdviceExecute();
    void ActionLogoExecute();
    void ActionMainExecute();
    void ActionInviteExecute();
    void ActionExitExecute();
    // Switches the board between its two backgrounds where the edition has them.
    void ActionTopicExecute();
    void PicButtonCloseClick();
    void PicButtonMinClick();
    void PicButtonMaxClick();
    void PicButtonRestoreClick();
    void PicButtonScreenClick();
    // User information of the user selected in the list (also on score changes).
    void PluginUser501SelectChange();
    void LordClientScoreChange();
    // The option panel's handlers: the sound and music check boxes read from and
    // written to the option file; the background check (OnNoChange).
    void PluginOption501ConfigOption(bool& HaveSound, bool& OpenMusic);
    void PluginOption501AcceptOption(bool HaveSound, bool OpenMusic);
    void BackgroundNoChange();
    const std::string& GetBackFileName() const { return BackFileName; }
    void SetBackFileName(std::string name) { BackFileName = std::move(name); }

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void resize() override;
    void paint(penta::Canvas& canvas) override;
    void handleCreated() override;

private:
    void FormCreate();
    // The title band's buttons to their handlers.
    void LinkTitleButtons();
    void FormDestroy();
    // Region, picture and size of the window for the current mode.
    void ApplyShape();
    void OpenLink(const char* key, const char* fallback);
    // The current bounds with negative values taken as 0.
    RECT CurrentBounds() const;
    void RememberBounds(const RECT& bounds);
    // The option, action-editor, events and advice panels, linked to the hub.
    void CreateSmallPanels();
    // Information area, tray and boss key.
    void CreateInformationArea();
    // The right-hand column, which holds the information area.
    penta::WinControl* UserColumn() const;
    void ShowPortrait(int index);
    void SetUserColumnCaptions(const TAmountNames& names);
    // The skinned scroll bars over the user list and the chat view.
    void CreateScrollBars();
    HWND HallOwner() const;
    void HideToTray();
    void ComeBackFromTray();
    void RemoveTrayIcon();
    bool HandleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Maximise in the small layout, restore in the big one, at one place.
    void ShowSizeButton();
    // The user list with the resource's colours, header pictures and columns.
    void CreateUserList();
    // The hub's user menu on the skinned menu; the chosen item's index, or -1.
    int PopupUserMenu(const penta::TUserMenu& items);
    // The chat panel of the column: made, skinned and linked once; placed per mode.
    void CreateChatPanel();
    void LayoutChatPanel(bool Big);
    // How much of the right-hand column the window shows.
    int ColumnShownWidth(bool Big) const;
    void LayoutUserList(bool Big);
    void SetUserColumnWidths(bool Big);
    int InfoLabelWidth() const;
    // The information labels as wide as the layout shows them (lines cut short edition).
    void LayoutInformationLabels();

    // The platform outlives the hub that uses it.
    penta::PluginPlatformWin32 Platform;
    std::unique_ptr<TPluginShare50> PluginShare501;

    penta::CustomPanel* PanelClient = nullptr;
    TGobangBoardPanel* GameBoard_ = nullptr;
    TPluginDialog50* PluginDialog501 = nullptr;
    TPluginOption50* PluginOption501 = nullptr;
    TPluginAction50* PluginAction501 = nullptr;
    TPluginEvents50* PluginEvents501 = nullptr;
    TPluginAdvice50* PluginAdvice501 = nullptr;
    penta::CheckBox* CheckBoxHaveSound = nullptr;
    penta::CheckBox* CheckBoxOpenMusic = nullptr;
    TPluginUser50* PluginUser501 = nullptr;
    TVevevuMenu* VevevuMenu1 = nullptr;
    TPluginChat50* PluginChat501 = nullptr;
    penta::Picture ChatSkin;
    penta::ColumnPanel* PanelPluginUserBox = nullptr;
    TTitleBand Title;
    // The image lists of the dialog, the panels and the chat, decoded once.
    penta::table::TTableImageLists Images;
    penta::BoardPicture* ImagePhoto = nullptr;
    penta::BoardLabel* LblNickName = nullptr;
    penta::BoardLabel* LblSuccess = nullptr;
    penta::BoardLabel* LblLevel = nullptr;
    penta::BoardLabel* LblMoney = nullptr;
    penta::BoardLabel* LblGamePoint = nullptr;
    std::unique_ptr<penta::ToolTips> InfoHints = std::make_unique<penta::ToolTips>();
    std::unique_ptr<TPluginScrollbarReplacer> ScrollBars;

    penta::Bitmap BigBack, SmallBack;
    penta::Bitmap BigRightImage, SmallRightImage;
    penta::Picture UserListSkin;
    bool BigMode_ = false;
    int LayoutCount_ = 0;
    int SavedLeft = 0, SavedTop = 0, SavedWidth = 0, SavedHeight = 0;
    std::string ShotFolder;
    std::string BackFileName;
    bool HotKeyRegistered = false;
    HWND HallWindow = nullptr;
    bool TrayIconShown = false;
};
