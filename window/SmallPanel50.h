#pragma once
// What the option, action-editor, events and advice panels share: the title band in
// white with a dark blue shadow, a row of text buttons at the bottom, a close button
// at the top-right corner, dragging by the title band, and the window that had the
// keyboard focus before the panel showed, to give the focus back to.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "controls/VevevuButton.h"
#include "framework/ImageList.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "window/SkinnedPanels.h"

template <class Base>
class TSmallPanel50 : public Base {
public:
    TSmallPanel50(penta::Component* owner, const wchar_t* className, int width, int height,
                  std::initializer_list<const char*> buttons)
        : Base(owner), className_(className) {
        this->SetLockedPoint(false);
        this->SetTitleShadowColor(0x0083180A);
        this->SetTitleColor(0x00FFFFFF);
        this->SetTitleLeft(50);
        this->SetTitleHeight(30);
        this->setVisible(false);
        this->setBounds(this->left(), this->top(), width, height);
        for (const char* caption : buttons) {
            auto* button = new TVevevuTextBtn(this);
            button->setParent(this);
            button->setCaption(caption);
            button->onClick = [this, button] { ButtonClick(button); };
            TextButtons.push_back(button);
        }
        CloseButton = new TVevevuButton(this);
        CloseButton->setParent(this);
        CloseButton->onClick = [this] { ButtonClick(CloseButton); };
    }

    std::vector<TVevevuTextBtn*> TextButtons;
    TVevevuButton* CloseButton = nullptr;
    // The window that had the keyboard focus when the panel showed.
    HWND FocusWindow = nullptr;

    penta::ImageList* ButtonImages() const { return TextButtons.empty() ? nullptr : TextButtons[0]->Images(); }
    void SetButtonImages(penta::ImageList* value) {
        for (TVevevuTextBtn* b : TextButtons) b->SetImages(value);
        Resize();
    }
    penta::ImageList* CloseImages() const { return CloseButton->Images(); }
    void SetCloseImages(penta::ImageList* value) {
        CloseButton->SetImages(value);
        Resize();
    }
    void SetButtonStartIndex(int value) {
        for (TVevevuTextBtn* b : TextButtons) b->SetStartIndex(value);
        Resize();
    }
    void SetCloseStartIndex(int value) {
        CloseButton->SetStartIndex(value);
        Resize();
    }
    int ButtonBottomSpace() const { return buttonBottomSpace_; }
    void SetButtonBottomSpace(int value) {
        buttonBottomSpace_ = value;
        Resize();
    }
    int CloseTop() const { return closeTop_; }
    void SetCloseTop(int value) {
        closeTop_ = value;
        Resize();
    }
    int CloseRight() const { return closeRight_; }
    void SetCloseRight(int value) {
        closeRight_ = value;
        Resize();
    }
    void SetCaption(const std::string& value) {
        this->setCaption(value);
        Resize();
    }

    // Places the children: the close button, then the panel's own layout.
    void Resize() {
        if (!built_) return;
        const int w = this->width();
        CloseButton->setBounds(w - CloseButton->width() - closeRight_, closeTop_, CloseButton->width(),
                               CloseButton->height());
        LayoutContent();
        this->invalidate();
    }

protected:
    // Called by the panel's constructor once its children exist.
    void Built() {
        built_ = true;
        Resize();
    }
    // Two text buttons: B1 at a third of what the two leave free, B2 as far right of it.
    virtual void LayoutContent() {
        if (TextButtons.size() < 2) return;
        TVevevuTextBtn* b1 = TextButtons[0];
        const int top = this->height() - b1->height() - buttonBottomSpace_;
        const int left = (this->width() - 2 * b1->width()) / 3;
        b1->setBounds(left, top, b1->width(), b1->height());
        TextButtons[1]->setBounds(2 * left + b1->width(), top, TextButtons[1]->width(), TextButtons[1]->height());
    }
    virtual void ButtonClick(TVevevuButton* button) = 0;

    void RememberFocus() { FocusWindow = GetFocus(); }
    void GiveFocusBack() { SetFocus(FocusWindow); }
    void resize() override {
        Base::resize();
        Resize();
    }
    // The window's text follows the caption, so that the title can be read from outside.
    void captionChanged() override {
        Base::captionChanged();
        if (this->handleAllocated()) SetWindowTextW(this->handle(), penta::WideFromGbk(this->caption()).c_str());
    }
    // Each panel has a window class of its own name.
    void createParams(penta::CreateParams& params) override {
        Base::createParams(params);
        params.className = className_;
    }

private:
    const wchar_t* className_;
    int buttonBottomSpace_ = 8;
    int closeTop_ = 6;
    int closeRight_ = 10;
    bool built_ = false;
};
