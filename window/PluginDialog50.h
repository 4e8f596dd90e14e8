#pragma once
// The confirmation dialog of the table window: a skinned box with a message, an
// OK button, a Cancel button (modes 1 and 2) and a choice list (mode 2), a close
// button, and a countdown on the waiting button while its life runs.

#include <string>
#include <vector>

#include "controls/VevevuButton.h"
#include "framework/ListBox.h"
#include "window/SkinnedPanels.h"

class TPluginDialog50 : public TSkinnedPluginDialog {
public:
    explicit TPluginDialog50(penta::Component* owner = nullptr);

    void SetMode(std::uint8_t Value) override;
    void SetText(const std::string& Value) override;
    void SetItems(const std::vector<std::string>* List) override;
    int GetSelectedIndex() override;
    void SetSelectedIndex(int Index) override;
    void SetLife(int Value) override;

    void SetButtonImages(penta::ImageList* Value);
    void SetCloseImages(penta::ImageList* Value);
    void SetButtonStartIndex(int Value);
    void SetCloseStartIndex(int Value);
    int ButtonBottomSpace() const { return buttonBottomSpace_; }
    void SetButtonBottomSpace(int Value) {
        buttonBottomSpace_ = Value;
        Layout();
    }
    int CloseTop() const { return closeTop_; }
    void SetCloseTop(int Value) {
        if (Value != closeTop_) {
            closeTop_ = Value;
            Layout();
        }
    }
    int CloseRight() const { return closeRight_; }
    void SetCloseRight(int Value) {
        if (Value != closeRight_) {
            closeRight_ = Value;
            Layout();
        }
    }
    int SelectLeftSpace() const { return selectLeftSpace_; }
    void SetSelectLeftSpace(int Value) {
        selectLeftSpace_ = Value;
        Layout();
    }
    int SelectTopSpace() const { return selectTopSpace_; }
    void SetSelectTopSpace(int Value) {
        selectTopSpace_ = Value;
        Layout();
    }
    int SelectRightSpace() const { return selectRightSpace_; }
    void SetSelectRightSpace(int Value) {
        selectRightSpace_ = Value;
        Layout();
    }
    int SelectBottomSpace() const { return selectBottomSpace_; }
    void SetSelectBottomSpace(int Value) {
        selectBottomSpace_ = Value;
        Layout();
    }
    void SetSelectColor(penta::TColor Value) {
        ChoiceList->setColor(Value);
        ChoiceList->invalidate();
    }
    TAlignment Alignment() const { return TitleAlignment(); }
    void SetAlignment(TAlignment Value) { SetTitleAlignment(Value); }
    // The skin; the dialog grows to at least the picture's size.
    void SetPicture(const penta::Picture* Value);

    TVevevuTextBtn* CancelButton = nullptr;
    TVevevuTextBtn* OKButton = nullptr;
    TVevevuButton* CloseButton = nullptr;
    penta::ListBox* ChoiceList = nullptr;

protected:
    void resize() override;
    void paint(penta::Canvas& canvas) override;
    void focusEntered() override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;
    void Layout();

private:
    void ListKeyDown(WORD& key);
    // Gives each choice row the height of its text and one pixel, so rows never touch
    // and three choices still fit the 60-pixel list of the table's dialog.
    void FitChoiceRows();
    static constexpr int kChoiceFontHeight = -14;
    static constexpr int kChoiceRowGap = 1;

    int buttonBottomSpace_ = 10;
    int closeTop_ = 3;
    int closeRight_ = 3;
    int selectLeftSpace_ = 9;
    int selectTopSpace_ = 4;
    int selectRightSpace_ = 9;
    int selectBottomSpace_ = 5;
    bool laidOut_ = false;
};
