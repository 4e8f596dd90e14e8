#pragma once
// A child control that shows one picture at its natural size and shapes its window
// to the picture's non-transparent pixels.

#include <memory>

#include "framework/Graphics.h"
#include "framework/WinControl.h"

class TTranForm : public penta::CustomControl {
public:
    explicit TTranForm(penta::Component* owner = nullptr);
    ~TTranForm() override;

    penta::Picture& Picture() { return *picture_; }
    penta::TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(penta::TColor value) { transparentColor_ = value; }
    int Tolerance() const { return tolerance_; }
    void SetTolerance(int value);

    // Resizes to the picture, re-cuts the window and repaints.
    void RebuildShape();

protected:
    void paint(penta::Canvas& canvas) override;
    void handleCreated() override;

private:
    std::unique_ptr<penta::Picture> picture_;
    penta::TColor transparentColor_ = penta::clFuchsia;
    int tolerance_ = 16;
};
