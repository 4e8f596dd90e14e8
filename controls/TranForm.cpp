/*
 * Shows a Picture and cuts its window to it: a change of the picture, of the tolerance, or the
 * making of the window all rerun RebuildShape, which resizes to the picture and sets a region from
 * BitmapToRegion.
 */
#include "controls/TranForm.h"

#include "controls/GraphicFunctions50.h"

using namespace penta;

TTranForm::TTranForm(Component* owner) : CustomControl(owner), picture_(std::make_unique<penta::Picture>()) {
    picture_->onChange = [this](penta::Picture&) { RebuildShape(); };
}

TTranForm::~TTranForm() {
    // Marking the destruction first makes any later picture change return early in RebuildShape.
    beginDestroy();
    picture_->onChange = nullptr;
}

void TTranForm::SetTolerance(int value) {
    tolerance_ = value;
    RebuildShape();
}

void TTranForm::handleCreated() {
    CustomControl::handleCreated();
    RebuildShape();
}

void TTranForm::RebuildShape() {
    if (destroying()) return;
    setBounds(left(), top(), picture_->width(), picture_->height());
    if (handleAllocated()) {
        HRGN region = BitmapToRegion(picture_->graphic(), transparentColor_, tolerance_);
        // After a successful SetWindowRgn the system owns the region; only on failure is it
        // deleted here.
        if (region && !SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region);
    }
    repaint();
}

void TTranForm::paint(Canvas& canvas) {
    if (picture_->hasGraphic()) canvas.draw(0, 0, *picture_->graphic());
}
