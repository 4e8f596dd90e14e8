/*
 * Implements a panel that paints a picture stretched to its size, can cut its window to the
 * picture's non-transparent pixels, moves the window when its title strip is dragged, and can run
 * as a timed modal box. BuildSkin renders the picture into skinBitmap_ through RenderSkin and then
 * shapes the window. It reruns on picture, centre and size changes, and paint copies the bitmap
 * and writes the title. ShowModal pumps messages until modalResult_ turns nonzero, the application
 * ends, or the life countdown, driven by a one-second timer in windowProc, runs out.
 */
#include "controls/VevevuPanel.h"

#include "common/Edition.h"
#include "controls/GraphicFunctions50.h"
#include "drawing/SkinStretch.h"
#include "framework/Application.h"

using namespace penta;

namespace {
// Id of the one-second timer that counts life_ down during ShowModal.
constexpr UINT_PTR kLifeTimer = 1;
constexpr WPARAM kMoveByCaption = 0xF013; // SC_MOVE | HTCAPTION
} // namespace

TVevevuPanel::TVevevuPanel(Component* owner)
    : CustomPanel(owner), picture_(std::make_unique<penta::Picture>()), skinBitmap_(std::make_unique<Bitmap>()) {
    // Double buffering keeps repaints, which copy the whole skin, from flickering.
    setDoubleBuffered(true);
    // The earlier edition keeps the standard panel's raised frame: aligned children
    // stay inside it, while the skin is drawn over the whole panel.
    if constexpr (edition::kSkinnedPanelBevel) setBevelOuter(Bevel::Raised);
    // Any change to the picture rebuilds the skin.
    picture_->onChange = [this](penta::Picture&) { PictureChanged(); };
}

TVevevuPanel::~TVevevuPanel() {
    beginDestroy();
    picture_->onChange = nullptr;
}

void TVevevuPanel::SetCenterX(int value) {
    if (value == centerX_) return;
    centerX_ = value;
    // The centre is where the picture is split for stretching, so the skin is rendered again
    // before repainting.
    BuildSkin();
    repaint();
}

void TVevevuPanel::SetCenterY(int value) {
    if (value == centerY_) return;
    centerY_ = value;
    BuildSkin();
    repaint();
}

void TVevevuPanel::SetTitleAlignment(TAlignment value) {
    if (value == titleAlignment_) return;
    titleAlignment_ = value;
    repaint();
}

void TVevevuPanel::SetTransparentColor(TColor value) {
    if (value == transparentColor_) return;
    transparentColor_ = value;
    // resize rebuilds the skin and so reapplies the window region with the new setting.
    resize();
}

void TVevevuPanel::SetTransparentSpace(int value) {
    if (value == transparentSpace_) return;
    transparentSpace_ = value;
    resize();
}

void TVevevuPanel::PictureChanged() {
    BuildSkin();
    // The skin is always rebuilt, but a repaint happens only when the panel has a parent.
    if (parent()) repaint();
}

void TVevevuPanel::resize() {
    CustomPanel::resize();
    BuildSkin();
    repaint();
}

void TVevevuPanel::handleCreated() { CustomPanel::handleCreated(); }

void TVevevuPanel::RenderSkin(const penta::Picture& picture, int centerX, int centerY, Bitmap& target, int width,
                              int height) {
    // Every table renders its panels' skins alike: the first one rendered is shared.
    const std::wstring recipe = L"skin " + std::to_wstring(centerX) + L"," + std::to_wstring(centerY) + L" " +
                                std::to_wstring(width) + L"x" + std::to_wstring(height);
    // recipe is the key under which the render is looked up and kept for this source picture; for
    // example, centre 20,10 at 300x200 gives "skin 20,10 300x200". A render found under the key
    // ends the call.
    if (picture.hasGraphic() && width > 0 && height > 0 && DerivedPictures::find(*picture.graphic(), recipe, target))
        return;
    target.setSize(width, height); // white
    // With no picture, or a bitmap that could not be sized, the target stays blank.
    if (!picture.hasGraphic() || target.empty()) return;
    const Bitmap& source = *picture.graphic();
    // Rows first into a picture-wide strip, then columns from the strip into the target.
    Bitmap strip(source.width(), height);
    if (strip.empty()) return;
    HDC stripDc = strip.dc();
    // COLORONCOLOR drops rows and columns instead of blending them, so skin colours, including a
    // transparent key, stay exact.
    SetStretchBltMode(stripDc, COLORONCOLOR);
    for (const SkinBand& band : skinBands(source.height(), centerY, height))
        StretchBlt(stripDc, 0, band.dstStart, source.width(), band.dstLength, source.dc(), 0, band.srcStart,
                   source.width(), band.srcLength, SRCCOPY);
    HDC targetDc = target.dc();
    SetStretchBltMode(targetDc, COLORONCOLOR);
    for (const SkinBand& band : skinBands(source.width(), centerX, width))
        StretchBlt(targetDc, band.dstStart, 0, band.dstLength, height, stripDc, band.srcStart, 0, band.srcLength,
                   height, SRCCOPY);
    // Queued blits are finished before the bitmap is settled and kept for reuse.
    GdiFlush();
    target.settle();
    DerivedPictures::keep(source, recipe, target);
}

void TVevevuPanel::ApplyRegion(const Bitmap& skin, TColor transparent, int tolerance) {
    // No region is applied without a transparent colour, a parent or a window.
    if (transparent == clNone || !parent() || !handleAllocated()) return;
    HRGN region = BitmapToRegion(&skin, transparent, tolerance);
    if (!region) return;
    if (!SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region); // the window owns it once set
}

void TVevevuPanel::BuildSkin() {
    if (destroying()) return;
    RenderSkin(*picture_, centerX_, centerY_, *skinBitmap_, width(), height());
    // The region is applied only when a picture exists.
    if (picture_->hasGraphic()) ApplyRegion(*skinBitmap_, transparentColor_, transparentSpace_);
}

void TVevevuPanel::DrawTitle(Canvas& canvas, RECT rect, TAlignment alignment, TColor color, TColor shadow) {
    UINT flags = DT_SINGLELINE | DT_VCENTER;
    flags |= alignment == TAlignment::taCenter         ? DT_CENTER
             : alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                       : DT_LEFT;
    canvas.setBrushStyle(BrushStyle::Clear);
    if (shadow != clNone) {
        canvas.setFontColor(shadow);
        // The shadow is the caption one pixel down and to the right, drawn first so the main text
        // lies on top.
        canvas.drawText(caption(), RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1}, flags);
    }
    canvas.setFontColor(color);
    canvas.drawText(caption(), rect, flags);
}

void TVevevuPanel::paint(Canvas& canvas) {
    if (skinBitmap_->empty()) CustomPanel::paint(canvas);
    else canvas.draw(0, 0, *skinBitmap_);
    canvas.setFont(font());
    // The title goes in a strip titleHeight_ tall from titleTop_, inset by titleLeft_ and
    // titleRight_.
    if (titleHeight_ > 0 && !caption().empty())
        DrawTitle(canvas, RECT{titleLeft_, titleTop_, width() - titleRight_, titleTop_ + titleHeight_}, titleAlignment_,
                  titleColor_, titleShadowColor_);
}

void TVevevuPanel::StartDrag() {
    // Releasing capture and then sending SC_MOVE with HTCAPTION lets the system move the window as
    // if its caption were being dragged.
    ReleaseCapture();
    perform(WM_SYSCOMMAND, kMoveByCaption, 0);
}

void TVevevuPanel::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    CustomPanel::mouseDown(button, shift, x, y);
    // A drag starts only for a press within the top titleHeight_ rows, when lockedPoint_ is not
    // set, and only if the panel outlived the base handler.
    if (*alive && !lockedPoint_ && y <= titleHeight_) StartDrag();
}

void TVevevuPanel::SetLife(int value) {
    if (value == life_) return;
    life_ = value;
    if (OnLifeChange) OnLifeChange(*this);
}

LRESULT TVevevuPanel::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && (wParam == 1 || wParam == 2)) {
        auto alive = aliveToken();
        // Each tick takes one from life_, and a hidden panel drops straight to 0. At 0 or below,
        // the timer is killed and the panel hidden, which also ends the ShowModal loop.
        SetLife(visible() ? life_ - 1 : 0);
        if (*alive && life_ <= 0) {
            KillTimer(hwnd_, wParam);
            hide();
        }
        return 0;
    }
    return CustomPanel::windowProc(message, wParam, lParam);
}

int TVevevuPanel::ShowModal() {
    // A second call while one is running returns 0 at once.
    if (inModal_) return 0;
    // Without a window the panel can be neither shown nor counted down: no answer.
    if (!handle()) return 0;
    auto alive = aliveToken();
    inModal_ = true;
    struct ModalGuard {
        TVevevuPanel* panel;
        std::shared_ptr<const bool> alive;
        // The guard clears inModal_ on every return path, but only if the panel still exists.
        ~ModalGuard() {
            if (*alive) panel->inModal_ = false;
        }
    } guard{this, alive};

    // life_ starts at lifeCount_. With lifeCount_ 0 or less there is no countdown, and only
    // modalResult_ ends the loop; lifeCount_ 5 closes the box after about five seconds.
    SetLife(lifeCount_);
    // SetLife can run OnLifeChange, which may destroy the panel.
    if (!*alive) return 0;
    if (lifeCount_ > 0 && handle()) SetTimer(hwnd_, kLifeTimer, 1000, nullptr);
    bringToFront();
    show();
    if (canFocus()) setFocus();
    if (!*alive) return 0;
    // Reset so a result left from an earlier run does not end the loop at once.
    modalResult_ = 0;
    do {
        if (!*alive) return 0; // destroyed meanwhile: touch nothing
        if (Application::terminated()) break;
        // The countdown ends the loop with modalResult_ still 0, and that 0 is returned.
        if (lifeCount_ > 0 && life_ <= 0) break;
        // Each pass handles one message, including the life timer's WM_TIMER.
        Application::handleMessage();
        if (!*alive) return 0;
    } while (modalResult_ == 0);
    const int result = modalResult_;
    // Reached on a normal exit; a result of 0 means a timeout or application end.
    hide();
    return result;
}
