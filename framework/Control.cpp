/*
 * Implements the state and mouse handling shared by all controls. Each setter returns early when
 * nothing changes, stores the value, then calls a protected virtual hook (`boundsChanged`,
 * `visibleChanged`, `captionChanged`, `enabledChanged`) that subclasses override. Window-specific
 * work runs only after `isWindowed()` returns true; the control is then cast to `WinControl`,
 * whose handle it reads as a friend. Repainting goes through the parent's `invalidateRect`, so a
 * control whose parent has no handle schedules nothing.
 */
#include "framework/Control.h"

#include "framework/WinControl.h"

namespace penta {

Control::Control(Component* owner) : Component(owner) {}

Control::~Control() {
    beginDestroy();
    if (parent_) parent_->removeControl(this);
}

void Control::setParent(WinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->removeControl(this);
    if (parent) parent->insertControl(this);
}

void Control::setBounds(int left, int top, int width, int height) {
    // Negative sizes are clamped, so `setWidth(-5)` stores a width of 0.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const bool moved = left != left_ || top != top_;
    const bool resized = width != width_ || height != height_;
    // A windowless control marks its old area while the fields still hold it, so the parent
    // repaints where the control was; `boundsChanged` then marks the new area.
    if (!isWindowed() && visible_) invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    boundsChanged(moved, resized);
}

void Control::storeBounds(const RECT& r) {
    left_ = r.left;
    top_ = r.top;
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
}

void Control::boundsChanged(bool moved, bool resized) {
    if (visible_) invalidate();
    if (resized) resize();
}

void Control::resize() {
    if (onResize) onResize();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    // When hiding, the area is marked here because `visibleChanged` marks it only while `visible_`
    // is true.
    if (!visible) invalidate();
    visible_ = visible;
    visibleChanged();
}

void Control::visibleChanged() {
    if (visible_) invalidate();
    // An aligned control takes space in its parent's layout, so any change of visibility makes the
    // parent realign its controls.
    if (parent_ && align_ != Align::None) parent_->alignControls();
}

bool Control::showing() const {
    if (!visible_) return false;
    // With a parent, the result follows the parent chain; the parent's own visibility is what
    // decides it.
    if (parent_) return parent_->showing();
    // A windowless control with no parent is never showing. A top-level windowed one needs a
    // handle whose window the system reports as visible.
    if (!isWindowed()) return false;
    auto* self = static_cast<const WinControl*>(this);
    return self->handleAllocated() && IsWindowVisible(self->hwnd_);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (isWindowed()) {
        auto* self = static_cast<WinControl*>(this);
        // Without a handle, only the flag changes.
        if (self->handleAllocated()) EnableWindow(self->hwnd_, enabled);
    }
    enabledChanged();
}

void Control::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    captionChanged();
}

void Control::setColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    invalidate();
}

void Control::setAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->alignControls();
}

void Control::invalidate() {
    if (parent_ && parent_->handleAllocated()) parent_->invalidateRect(boundsRect());
}

void Control::update() {
    if (parent_) parent_->update();
}

POINT Control::clientOrigin() const {
    // With a handle, the answer is the window's client origin in screen coordinates.
    if (isWindowed()) {
        auto* self = static_cast<const WinControl*>(this);
        if (self->handleAllocated()) {
            POINT p{0, 0};
            ClientToScreen(self->hwnd_, &p);
            return p;
        }
    }
    // Otherwise the origin is the control's position plus its parent's origin, found recursively.
    // For example, a graphic control at (10, 20) in a window whose client origin is (300, 200)
    // gives (310, 220). With no parent, the result is (left, top).
    POINT p{left_, top_};
    if (parent_) {
        POINT o = parent_->clientOrigin();
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

POINT Control::clientToScreen(POINT p) const {
    POINT o = clientOrigin();
    return {p.x + o.x, p.y + o.y};
}

POINT Control::screenToClient(POINT p) const {
    POINT o = clientOrigin();
    return {p.x - o.x, p.y - o.y};
}

void Control::bringToFront() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    // The control moves to the end of the parent's list. A windowed control is also raised in the
    // system's window order, and a windowless one is marked for repainting.
    std::erase(list, this);
    list.push_back(this);
    if (isWindowed()) {
        auto* self = static_cast<WinControl*>(this);
        if (self->handleAllocated())
            SetWindowPos(self->hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        invalidate();
    }
}

void Control::handleMouseDown(MouseButton button, unsigned shift, int x, int y) {
    // `clicked_` records a left press, so `click` fires only when a left release follows a left
    // press.
    if (button == MouseButton::Left) clicked_ = true;
    mouseDown(button, shift, x, y);
}

void Control::handleMouseUp(MouseButton button, unsigned shift, int x, int y) {
    const bool wasClicked = clicked_ && button == MouseButton::Left;
    if (button == MouseButton::Left) clicked_ = false;
    // The token is a copy of the shared flag, so it can still be read after a handler deletes this
    // control. A release at x equal to `width_` counts as outside the control.
    auto alive = aliveToken();
    mouseUp(button, shift, x, y);
    // The click comes last: its handler may free this control.
    if (*alive && wasClicked && x >= 0 && y >= 0 && x < width_ && y < height_) click();
}

void Control::handleDblClick(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    // A double click reaches `mouseDown` with the `kDouble` bit set. `dblClick` follows only for
    // the left button, and only if the control still exists.
    mouseDown(button, shift | kDouble, x, y);
    if (*alive && button == MouseButton::Left) dblClick();
}

void Control::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    if (onMouseDown) onMouseDown(button, shift, x, y);
}

void Control::mouseUp(MouseButton button, unsigned shift, int x, int y) {
    if (onMouseUp) onMouseUp(button, shift, x, y);
}

void Control::mouseMove(unsigned shift, int x, int y) {
    if (onMouseMove) onMouseMove(shift, x, y);
}

void Control::click() {
    if (onClick) onClick();
}

void Control::dblClick() {
    if (onDblClick) onDblClick();
}

} // namespace penta
