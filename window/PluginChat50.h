#pragma once
// TPluginChat50, the chat panel of the table window's right-hand column: a rich view
// of the lines the hub hands it, coloured and prefixed by kind, emotion codes shown as
// pictures, and an input box (TPluginComboBox) with its history, the emotion picker
// and the say, shout and action buttons.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/PluginComboBox.h"
#include "controls/RichEdit2.h"
#include "framework/ImageList.h"
#include "framework/StdControls.h"
#include "controls/ToolTips.h"
#include "panels/ChatText.h"
#include "window/SkinnedPanels.h"

class TVevevuButton;
class TPictureView;
class TPopupBox;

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
    penta::ImageList* EmotionImages = nullptr; // not owned
    int FontColorType = 0;

    // Contract operations.
    void SetChatForbidden(bool Value) override;
    void AddChatText(const std::string& Text, std::int64_t From) override;
    // A picture as a line of its own (the curve of an analysed game); none before the
    // view has its window.
    void AddChatPicture(const penta::Bitmap& picture);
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

    const penta::ImageList* sharedImages_ = nullptr; // the list the view's kept pictures come from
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
