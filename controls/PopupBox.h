#pragma once
// TPopupBox: a top-level, always-on-top, bordered box that holds other controls and
// closes as soon as the control that had the keyboard focus when it opened loses it.
// It opens without taking the activation, so the focus stays where it was.

#include <windows.h>

#include "framework/WinControl.h"

class TPopupBox : public penta::CustomControl {
public:
    explicit TPopupBox(penta::Component* owner = nullptr);
    ~TPopupBox() override;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    // Opens the box with its top-left corner at the screen point.
    void Popup(POINT point);
    void ClosePopup();
    bool IsOpen() const { return HookedControl != nullptr; }

    HWND ParentForm = nullptr;    // the form that holds the box's parent
    HWND HookedControl = nullptr; // the focused window while the box is open
    WNDPROC SavedWindowProc = nullptr;

protected:
    void createParams(penta::CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(penta::Canvas& canvas) override;
    void visibleChanged() override;

private:
    static LRESULT CALLBACK Hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void FitContent();

    bool autoSize_ = false;
};
