#pragma once
// The title band of the table window: the window's background picture as a control at
// the top (TitleBackground), the game's name on it, and the twelve picture buttons of
// the band with their tool tips, placed for the big or the small layout.

#include <windows.h>

#include <string>

#include "controls/ToolTips.h"
#include "framework/Graphics.h"
#include "framework/WinControl.h"

class TPictureButton;

namespace penta {

class BoardLabel;

// The window's background picture as a child control at the top: it shows the
// picture at its natural size and is shaped to the title band's opaque pixels, so
// that the title labels and buttons sit on the skin and the board and column show
// below it. It gives its buttons their tool tips.
class TitleBackground : public CustomControl {
public:
    int Tolerance = 16;
    int BandHeight = 35;

    void setPicture(const Bitmap& picture);
    void Reshape();
    // The text shown while the pointer rests on a control (GBK).
    void SetHint(Control* control, std::string text) { hints_.Set(control, std::move(text)); }
    // Tool tips for the controls with a hint, at their current places.
    void RefreshHints() { hints_.Refresh(hwnd_); }

protected:
    void createParams(CreateParams& params) override;
    void handleCreated() override;
    void paint(Canvas& canvas) override;

private:
    HRGN BandRegion() const;

    Bitmap Picture_;
    ToolTips hints_;
};

} // namespace penta

// The band's controls. They are made with the window, and put on the background once
// the window has its board and shape, in the order the window's pieces are made.
struct TTitleBand {
    penta::TitleBackground* Background = nullptr;
    penta::BoardLabel* Title = nullptr;      // the dragging surface across the band
    penta::BoardLabel* Name = nullptr;       // the game's name, light
    penta::BoardLabel* NameShadow = nullptr; // the same name, dark, one pixel lower right
    TPictureButton *Logo = nullptr, *Main = nullptr, *Help = nullptr, *Setup = nullptr, *Topic = nullptr,
                   *Advice = nullptr, *Screen = nullptr, *Min = nullptr, *Close = nullptr, *Max = nullptr,
                   *Restore = nullptr, *Tip = nullptr;

    // The labels and buttons with their fonts and faces, not yet on a window.
    void CreateControls();
    // The background on the window, with the title labels on it.
    void MountBackground(penta::WinControl& window);
    // The buttons on the background, with their tool tips.
    void MountButtons();
    // The labels where the layout puts them in a window of the given width.
    void PlaceLabels(bool big, int windowWidth);
    // The buttons where the layout puts them, and the size button the layout shows.
    void PlaceButtons(bool big, int windowWidth);
    // The size button of the window: maximise in the small layout, restore in the big
    // one (in the edition that goes by width, by the window's width).
    void ShowSizeButton(bool big, int windowWidth);
    // The game's name on both name labels.
    void SetName(const std::string& name);
};
