#pragma once
// TPluginChat50, the chat panel of the table window's right-hand column: a rich view
// of the lines the hub hands it, coloured and prefixed by kind, emotion codes shown as
// pictures, and an input box with its history, the emotion picker and the say, shout
// and action buttons. TPluginComboBox is its input box: a combo box in the panel's
// colours whose edit field sits flat inside it (in the earlier edition a plain combo
// box in its own colour).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/RichEdit2.h"
#include "framework/ImageList.h"
#include "framework/StdControls.h"
#include "controls/ToolTips.h"
#include "panels/ChatText.h"
#include "window/SkinnedPanels.h"

class TVevevuButton;
class TPictureView;
class TPopupBox;

class TPluginComboBox : public penta::WinControl {
public:
    explicit TPluginComboBox(penta::Component* owner = nullptr);
    ~TPluginComboBox() override;

    std::string Text();
    void SetText(const std::string& text);
    void SelectAll();
    // Replaces the edit field's selection by the text (GBK).
    void ReplaceSelection(const std::string& text);
    void SetItems(const std::vector<std::string>& items);
    void DropDown();
    void SetMaxChars(int value);
    // Height of the closed box; the list drops DropRows rows below it.
    void SetBoxHeight(int value);
    HWND EditHandle() const { return edit_; }
    int DropRows = 6;

    // Keys of the edit field: key down (a key set to 0 is swallowed) and characters.
    std::function<void(wchar_t& key)> onKeyPress;

protected:
    void createParams(penta::CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH Brush();
    void PlaceEdit();

    HWND edit_ = nullptr;
    WNDPROC editProc_ = nullptr;
    HWND list_ = nullptr;
    WNDPROC listProc_ = nullptr;
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = CLR_INVALID;
    HFONT fontHandle_ = nullptr;
    int maxChars_ = 200;
    int boxHeight_ = 20;
    std::vector<std::string> items_;
};

class TPluginChat50 : public TSkinnedPluginChat {
public:
    explicit TPluginChat50(penta::Component* owner = nullptr);
    ~TPluginChat50() override;

    // Children, made by the constructor in this order.
    TRichExplore* View = nullptr;
    TPluginComboBox* Input = nullptr;
    penta::CustomPanel* GlyphPanel = nullptr;
    penta::Image* ComboxImage = nullptr;
    TVevevuButton* EmotionButton = nullptr;
    TVevevuButton* ActionButton = nullptr;
    TVevevuButton* ShoutButton = nullptr;
    TVevevuButton* SayButton = nullptr;
    // Made on first use of the emotion picker.
    TPictureView* EmotionView = nullptr;
    TPopupBox* EmotionBox = nullptr;

    void SetButtonEmotionImages(penta::ImageList* value);
    void SetButtonActionImages(penta::ImageList* value);
    void SetButtonShoutImages(penta::ImageList* value);
    void SetButtonSayImages(penta::ImageList* value);
    void SetButtonEmotionStartIndex(int value);
    void SetButtonActionStartIndex(int value);
    void SetButtonShoutStartIndex(int value);
    void SetButtonSayStartIndex(int value);
    // Right and bottom spaces of the buttons: emotion, action, shout, say.
    enum ButtonSlot { bEmotion, bAction, bShout, bSay };
    void SetButtonRightSpace(ButtonSlot slot, int value);
    void SetButtonBottomSpace(ButtonSlot slot, int value);
    void SetViewSpaces(int left, int top, int right, int bottom);
    void SetViewColor(penta::TColor value);
    void SetInputSpaces(int left, int right, int bottom);
    int InputHeight() const { return inputHeight_; }
    void SetInputHeight(int value);
    void SetInputColor(penta::TColor value);
    void SetComboxImage(const penta::Picture* value);
    void SetComboxSpaces(int left, int right, int bottom);
    int PictureViewCol = 15;
    int PictureViewRow = 6;
    int PictureViewSpace = 0;
    penta::ImageList* EmotionImages = nullptr;  // not owned
    int FontColorType = 0;

    // Contract operations.
    void SetChatForbidden(bool Value) override;
    void AddChatText(const std::string& Text, std::int64_t From) override;
    void InsertInputText(const std::string& Text, bool Insert) override;
    void Initialize() override;

    // User actions.
    void SayButtonClick();
    void ShoutButtonClick();
    void EmotionButtonClick();
    void ActionButtonClick() { ShowActionEditor(); }
    const penta::chat::InputHistory& History() const { return history_; }

    void setParent(penta::WinControl* parent) override;
    void Layout();

protected:
    void resize() override;
    void handleCreated() override;
    void focusEntered() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;

private:
    // The send steps shared by the say button and Enter.
    void SendInput(std::uint32_t& lastTick);
    std::uint32_t Now() const;
    // Turns the first `pictures` codes of the line starting at `start` into pictures.
    void InsertEmotions(int start, int pictures);
    // The oldest lines go, never the one starting at `start`.
    void TrimView(int start);
    void OpenLink(const std::string& url, penta::MouseButton button);

    const penta::ImageList* sharedImages_ = nullptr;  // the list the view's kept pictures come from
    void EmotionChanged();
    void EmotionPicked();
    void RefreshHints();

    penta::chat::InputHistory history_;
    // Lines that came before the view had its window, shown once it has one.
    std::vector<std::pair<std::string, std::int64_t>> pendingLines_;
    int buttonRight_[4] = {0, 0, 0, 0};
    int buttonBottom_[4] = {0, 0, 0, 0};
    int viewLeft_ = 0, viewTop_ = 0, viewRight_ = 0, viewBottom_ = 0;
    int inputLeft_ = 0, inputRight_ = 0, inputBottom_ = 0;
    int comboxLeft_ = 0, comboxRight_ = 0, comboxBottom_ = 0;
    int inputHeight_ = 21;
    penta::ToolTips hints_;
};
