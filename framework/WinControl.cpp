/*
 * Gives each control its own window and dispatches that window's messages to it. A process-wide
 * table maps each window handle to its control. Each window this module creates is subclassed with
 * staticWindowProc, which looks up the control and passes the message to windowProc. windowProc
 * routes the mouse to windowless children, keeps stored bounds and window position in step,
 * reflects child notifications and colours, and sends the rest to the saved default procedure. A
 * parent's window must exist before its children's windows, and WM_NCDESTROY undoes the subclass
 * and the table entry. CustomControl adds optional double-buffered painting, and CustomPanel
 * paints a fill and a one-pixel bevel.
 */
#include "framework/WinControl.h"

#include <windowsx.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "framework/GbkText.h"
#include "framework/Module.h"
#include "framework/SystemCallback.h"

namespace penta {

namespace {

// The control of each window this module made. Every message looks its control up, so the
// table lives in the process: a window property costs a server round trip under Wine.
class ControlsByWindow {
public:
    // Writers take the lock exclusively and lookups take it shared, so concurrent lookups don't
    // block one another. Adding the same handle again replaces its control.
    void add(HWND hwnd, WinControl* control) {
        AcquireSRWLockExclusive(&lock_);
        controls_[hwnd] = control;
        ReleaseSRWLockExclusive(&lock_);
    }
    void remove(HWND hwnd) {
        AcquireSRWLockExclusive(&lock_);
        controls_.erase(hwnd);
        ReleaseSRWLockExclusive(&lock_);
    }
    // Returns null for a handle that was never added or was already removed.
    WinControl* find(HWND hwnd) {
        AcquireSRWLockShared(&lock_);
        const auto found = controls_.find(hwnd);
        WinControl* control = found == controls_.end() ? nullptr : found->second;
        ReleaseSRWLockShared(&lock_);
        return control;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::unordered_map<HWND, WinControl*> controls_;
};

ControlsByWindow& controlsByWindow() {
    static ControlsByWindow controls;
    return controls;
}

// Button and Shift/Ctrl flags come from the message's wParam, but wParam carries no Alt flag, so
// Alt is read from the key state. A negative GetKeyState value means the key is down.
unsigned mouseShift(WPARAM wParam) {
    unsigned shift = 0;
    if (wParam & MK_SHIFT) shift |= kShift;
    if (wParam & MK_CONTROL) shift |= kCtrl;
    if (wParam & MK_LBUTTON) shift |= kLeft;
    if (wParam & MK_RBUTTON) shift |= kRight;
    if (wParam & MK_MBUTTON) shift |= kMiddle;
    if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
    return shift;
}

unsigned keyShift() {
    unsigned shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
    return shift;
}

// The static set skips the system query after the first call for a name. A class that already
// exists under this module is recorded without being registered again. If registration fails, the
// name is not recorded, so the next window of that class tries again.
void registerClassOnce(const CreateParams& params) {
    static std::set<std::wstring> registered;
    if (registered.count(params.className)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(moduleInstance(), params.className.c_str(), &wc)) {
        registered.insert(params.className);
        return;
    }
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = params.classStyle;
    wc.lpfnWndProc = DefWindowProcW; // replaced per window once the control is known
    wc.hInstance = moduleInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = params.className.c_str();
    if (RegisterClassExW(&wc)) registered.insert(params.className);
}

} // namespace

WinControl::WinControl(Component* owner) : Control(owner) {}

// beginDestroy comes first so that staticWindowProc hands every later message to the default
// procedure instead of to this half-destroyed control. The children go before the window, and
// children are deleted from the back of the list.
WinControl::~WinControl() {
    beginDestroy();
    while (!controls_.empty()) delete controls_.back(); // each removes itself
    destroyHandle();
}

WinControl* WinControl::fromHandle(HWND hwnd) { return hwnd ? controlsByWindow().find(hwnd) : nullptr; }

// An unchanged parent is a no-op. Otherwise there are three cases: no window yet gets one only if
// the new parent already has a window; an existing window is moved under the new parent's window;
// with no parent window left, the window is destroyed.
void WinControl::setParent(WinControl* parent) {
    if (parent == parent_) return;
    Control::setParent(parent);
    if (!hwnd_) {
        if (parent && parent->handleAllocated()) createHandle();
    } else if (parent && parent->handleAllocated()) {
        SetParent(hwnd_, parent->hwnd_);
    } else {
        destroyHandle();
    }
}

// Can still return null, for example for a WS_CHILD control that has no parent.
HWND WinControl::handle() {
    if (!hwnd_) createHandle();
    return hwnd_;
}

void WinControl::createParams(CreateParams& params) {}

// Asking for the parent's handle creates the parent's window first, so creating a deep child
// builds the whole chain upward. No window is made while the control is being destroyed or when
// any step fails.
void WinControl::createHandle() {
    if (hwnd_ || destroying()) return;
    CreateParams params;
    createParams(params);
    HWND parentWindow = nullptr;
    if (parent_) {
        parentWindow = parent_->handle();
        if (!parentWindow) return;
    } else if (params.style & WS_CHILD) {
        return; // a child window needs its parent's window first
    }
    // System classes such as LISTBOX already exist and are only subclassed, never registered.
    if (!params.systemClass) registerClassOnce(params);
    DWORD style = params.style;
    if (visible_) style |= WS_VISIBLE;
    if (!enabled_) style |= WS_DISABLED;
    DWORD exStyle = params.exStyle | (parentWindow ? WS_EX_NOPARENTNOTIFY : 0);
    // The caption is kept as GBK and converted to UTF-16 for the wide API.
    std::wstring title = WideFromGbk(caption());
    HWND hwnd = CreateWindowExW(exStyle, params.className.c_str(), title.c_str(), style, left_, top_, width_, height_,
                                parentWindow, nullptr, moduleInstance(), nullptr);
    if (!hwnd) return;
    hwnd_ = hwnd;
    controlsByWindow().add(hwnd, this);
    // Messages sent during CreateWindowExW itself reach only the class procedure. The control
    // starts seeing messages from this subclassing on.
    defaultProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WinControl::staticWindowProc)));
    // For this module's own classes, unhandled messages go to DefWindowProcW whatever procedure
    // the class was found with.
    if (!params.systemClass) defaultProc_ = DefWindowProcW;
    // The rectangle is read back because the system may adjust the requested size. For a child,
    // screen coordinates are mapped into the parent's client coordinates to match left_ and top_.
    RECT r;
    GetWindowRect(hwnd, &r);
    if (parentWindow) MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&r), 2);
    storeBounds(r);
    // The loop iterates over a copy, so a child's creation callbacks that change controls_ cannot
    // invalidate it.
    for (Control* c : std::vector<Control*>(controls_))
        if (c->isWindowed()) static_cast<WinControl*>(c)->createHandle();
    handleCreated();
    alignControls();
    resize();
}

void WinControl::destroyHandle() {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    DestroyWindow(hwnd);             // WM_NCDESTROY clears hwnd_ of this control and of its children
    controlsByWindow().remove(hwnd); // in case a later subclass kept WM_NCDESTROY from us
    hwnd_ = nullptr;
}

// A window missing from the table, such as one whose entry was already removed, gets plain default
// processing.
LRESULT CALLBACK WinControl::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        WinControl* control = fromHandle(hwnd);
        if (!control) return DefWindowProcW(hwnd, message, wParam, lParam);
        // The original procedure is restored before the final call, and the table entry and raw
        // child pointers are cleared, so nothing routes to this control once its window is gone.
        if (message == WM_NCDESTROY) {
            WNDPROC original = control->defaultProc_;
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            controlsByWindow().remove(hwnd);
            control->hwnd_ = nullptr;
            control->mouseControl_ = control->hoverControl_ = nullptr;
            return CallWindowProcW(original, hwnd, message, wParam, lParam);
        }
        // A control on its way out handles nothing more of its own.
        if (control->destroying()) return CallWindowProcW(control->defaultProc_, hwnd, message, wParam, lParam);
        return control->windowProc(message, wParam, lParam);
    });
}

// Returns 0 without a window. A null defaultProc_ falls back to DefWindowProcW.
LRESULT WinControl::defaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd_) return 0;
    return CallWindowProcW(defaultProc_ ? defaultProc_ : DefWindowProcW, hwnd_, message, wParam, lParam);
}

LRESULT WinControl::perform(UINT message, WPARAM wParam, LPARAM lParam) {
    return hwnd_ ? SendMessageW(hwnd_, message, wParam, lParam) : 0;
}

// handled stays empty for messages this control only observes, such as WM_CAPTURECHANGED and
// WM_WINDOWPOSCHANGED, so those still reach the default handler.
LRESULT WinControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<LRESULT> handled;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE: handled = answerMouse(message, wParam, lParam); break;
    case WM_MOUSELEAVE: handled = answerMouseLeave(); break;
    case WM_CAPTURECHANGED: mouseControl_ = nullptr; break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: handled = answerKeyDown(static_cast<WORD>(wParam)); break;
    case WM_SETFOCUS: handled = answerSetFocus(message, wParam, lParam); break;
    case WM_WINDOWPOSCHANGED: followWindowPos(); break;
    case WM_NOTIFY: handled = reflectNotify(reinterpret_cast<const NMHDR*>(lParam)); break;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        handled = answerChildColor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
        break;
    case WM_SETCURSOR: handled = answerSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)); break;
    }
    return handled ? *handled : defaultHandler(message, wParam, lParam);
}

// If routing deleted the control, 0 is returned without touching members. A subclassed system
// control still gets the click itself; this module's own windows stop here.
std::optional<LRESULT> WinControl::answerMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    auto alive = aliveToken();
    routeMouse(message, wParam, lParam);
    if (!*alive) return 0;
    if (defaultProc_ != DefWindowProcW) return std::nullopt;
    return 0;
}

std::optional<LRESULT> WinControl::answerMouseLeave() {
    trackingLeave_ = false;
    auto alive = aliveToken();
    if (Control* hover = std::exchange(hoverControl_, nullptr)) hover->handleMouseLeave();
    if (*alive) mouseLeave();
    return 0;
}

// keyDown gets a reference to a local copy of the key. Setting it to 0 swallows the key. Any other
// change is not passed on, because the default handler still sees the original wParam.
std::optional<LRESULT> WinControl::answerKeyDown(WORD key) {
    auto alive = aliveToken();
    keyDown(key, keyShift());
    if (!*alive || key == 0) return 0;
    return std::nullopt;
}

// The default handler runs first so that a system control takes the focus before onEnter fires.
std::optional<LRESULT> WinControl::answerSetFocus(UINT message, WPARAM wParam, LPARAM lParam) {
    auto alive = aliveToken();
    const LRESULT result = defaultHandler(message, wParam, lParam);
    if (*alive) focusEntered();
    return result;
}

// Keeps the control's bounds in step with a move or resize made through the window.
void WinControl::followWindowPos() {
    // Set while boundsChanged moves the window itself, so that move is not read back and reported
    // a second time.
    if (inWindowUpdate_) return;
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Only child windows use parent client coordinates; a top-level window's bounds stay in screen
    // coordinates.
    if (HWND parentWindow = GetAncestor(hwnd_, GA_PARENT);
        parentWindow && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&r), 2);
    const RECT old = boundsRect();
    if (EqualRect(&old, &r)) return;
    storeBounds(r);
    // For example, a move from (0,0,100,50) to (10,0,110,50) reports moved=true and resized=false.
    const bool resized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    boundsChanged(r.left != old.left || r.top != old.top, resized);
}

// A child's notification handed back to the child.
std::optional<LRESULT> WinControl::reflectNotify(const NMHDR* header) {
    // When the sender is this control's own window, or not one of this module's windows, the
    // message gets default processing.
    if (!header) return std::nullopt;
    WinControl* child = fromHandle(header->hwndFrom);
    if (!child || child == this) return std::nullopt;
    LRESULT result = 0;
    if (child->notifyReflected(*header, result)) return result;
    return std::nullopt;
}

// Per WM_CTLCOLOR* convention, the returned brush is the result. A null brush leaves the colouring
// to the default handler.
std::optional<LRESULT> WinControl::answerChildColor(HWND childWindow, HDC dc) {
    if (WinControl* child = fromHandle(childWindow))
        if (HBRUSH brush = child->childColorBrush(dc)) return reinterpret_cast<LRESULT>(brush);
    return std::nullopt;
}

// Only the client area of this window is handled. A hovered windowless child's cursor wins over
// this control's own, and with neither set the system chooses.
std::optional<LRESULT> WinControl::answerSetCursor(HWND target, WORD hitTest) {
    if (target != hwnd_ || hitTest != HTCLIENT) return std::nullopt;
    HCURSOR c = hoverControl_ && hoverControl_->cursor() ? hoverControl_->cursor() : cursor();
    if (!c) return std::nullopt;
    SetCursor(c);
    return TRUE;
}

// Child coordinates are client coordinates minus the child's origin. For example, a click at
// (50,30) on a child at (40,20) arrives as (10,10).
void WinControl::routeMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const unsigned shift = mouseShift(wParam);
    auto alive = aliveToken();
    Control* under = controlAtPos(p, false);

    if (message == WM_MOUSEMOVE) {
        // One leave request stays armed until WM_MOUSELEAVE clears trackingLeave_.
        if (!trackingLeave_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
            trackingLeave_ = TrackMouseEvent(&track);
        }
        // While a child holds the mouse, hover does not move to other children. hoverControl_ is
        // checked again because the old child's leave handler may have changed it.
        if (!mouseControl_ && under != hoverControl_) {
            Control* old = std::exchange(hoverControl_, under);
            if (old) old->handleMouseLeave();
            if (!*alive) return;
            if (under && hoverControl_ == under) under->handleMouseEnter();
            if (!*alive) return;
        }
        Control* target = mouseControl_ ? mouseControl_ : under;
        if (target) target->handleMouseMove(shift, p.x - target->left(), p.y - target->top());
        else handleMouseMove(shift, p.x, p.y);
        return;
    }

    MouseButton button = MouseButton::Left;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK)
        button = MouseButton::Right;
    if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_MBUTTONDBLCLK)
        button = MouseButton::Middle;
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    const bool dbl = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;

    // A press while another button already holds a child keeps that child, so all buttons of one
    // gesture go to the same receiver. The capture is always taken at window level.
    if (down || dbl) {
        Control* target = mouseControl_ ? mouseControl_ : under;
        mouseControl_ = target;
        SetCapture(hwnd_);
        Control* receiver = target ? target : this;
        const int x = target ? p.x - target->left() : p.x, y = target ? p.y - target->top() : p.y;
        if (dbl) receiver->handleDblClick(button, shift, x, y);
        else receiver->handleMouseDown(button, shift, x, y);
        return;
    }
    // A button came up: the control that took the press gets the release.
    Control* target = mouseControl_ ? mouseControl_ : under;
    // wParam gives the button state after this release. For example, with left and right down,
    // releasing left still shows MK_RBUTTON, so the capture stays until right comes up.
    if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        mouseControl_ = nullptr;
        if (GetCapture() == hwnd_) ReleaseCapture();
        if (!*alive) return;
    }
    if (target) target->handleMouseUp(button, shift, p.x - target->left(), p.y - target->top());
    else handleMouseUp(button, shift, p.x, p.y);
}

void WinControl::keyDown(WORD& key, unsigned shift) {
    if (onKeyDown) onKeyDown(key, shift);
}

// Children are searched from last to first, so the child added last counts as topmost. Windowed
// children are skipped because their own windows receive their messages.
Control* WinControl::controlAtPos(POINT p, bool allowDisabled) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* c = *it;
        if (c->isWindowed() || !c->visible() || (!allowDisabled && !c->enabled())) continue;
        RECT r = c->boundsRect();
        if (PtInRect(&r, p)) return c;
    }
    return nullptr;
}

// Every ancestor must be visible and enabled as well, and the control must already have a window.
bool WinControl::canFocus() const {
    for (const Control* c = this; c; c = c->parent())
        if (!c->visible() || !c->enabled()) return false;
    return hwnd_ != nullptr;
}

bool WinControl::focused() const { return hwnd_ && GetFocus() == hwnd_; }

void WinControl::setFocus() {
    if (HWND h = handle()) SetFocus(h);
}

void WinControl::invalidate() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void WinControl::invalidateRect(const RECT& rect) {
    if (hwnd_) InvalidateRect(hwnd_, &rect, FALSE);
}

void WinControl::update() {
    if (hwnd_) UpdateWindow(hwnd_);
}

void WinControl::visibleChanged() {
    if (hwnd_) {
        if (visible_) {
            // A child window is shown without activation, so showing it does not take activation
            // from the top-level window.
            ShowWindow(hwnd_, (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) ? SW_SHOWNOACTIVATE : SW_SHOW);
        } else {
            ShowWindow(hwnd_, SW_HIDE);
        }
    }
    // alignControls skips hidden children, so showing or hiding an aligned control changes its
    // siblings' layout.
    if (parent_ && align_ != Align::None) parent_->alignControls();
}

void WinControl::boundsChanged(bool moved, bool resized) {
    if (hwnd_) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        HWND parentWindow = GetAncestor(hwnd_, GA_PARENT);
        if (parentWindow && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD))
            MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&r), 2);
        // The window is moved only when it differs from the stored bounds, which avoids a
        // redundant SetWindowPos and the WM_WINDOWPOSCHANGED it would send.
        if (r.left != left_ || r.top != top_ || r.right - r.left != width_ || r.bottom - r.top != height_) {
            inWindowUpdate_ = true;
            SetWindowPos(hwnd_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
            inWindowUpdate_ = false;
        }
    }
    if (resized) {
        alignControls();
        resize();
    }
}

// Kinds are placed in a fixed order, each taking space from the rectangle that remains. For
// example, in 200x100 a Top child 20 high gets (0,0,200,20), and a Client child then fills the
// remaining 200x80 below it.
void WinControl::alignControls() {
    RECT r = alignRect();
    for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        // A copy is iterated because setBounds can realign nested controls and call back into this
        // list.
        for (Control* c : std::vector<Control*>(controls_)) {
            if (c->align() != kind || !c->visible()) continue;
            switch (kind) {
            case Align::Top:
                c->setBounds(r.left, r.top, r.right - r.left, c->height());
                r.top += c->height();
                break;
            case Align::Bottom:
                c->setBounds(r.left, r.bottom - c->height(), r.right - r.left, c->height());
                r.bottom -= c->height();
                break;
            case Align::Left:
                c->setBounds(r.left, r.top, c->width(), r.bottom - r.top);
                r.left += c->width();
                break;
            case Align::Right:
                c->setBounds(r.right - c->width(), r.top, c->width(), r.bottom - r.top);
                r.right -= c->width();
                break;
            case Align::Client: c->setBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); break;
            case Align::None: break;
            }
        }
    }
}

// A windowless child is invalidated so its area on this window repaints.
void WinControl::insertControl(Control* control) {
    controls_.push_back(control);
    control->parent_ = this;
    if (control->align() != Align::None) alignControls();
    if (!control->isWindowed()) control->invalidate();
}

// The area is invalidated while the child still has its parent, so the spot it leaves gets
// repainted. Capture and hover pointers are cleared so no dangling pointer is left behind.
void WinControl::removeControl(Control* control) {
    if (!control->isWindowed() && control->visible()) control->invalidate();
    std::erase(controls_, control);
    control->parent_ = nullptr;
    if (mouseControl_ == control) mouseControl_ = nullptr;
    if (hoverControl_ == control) hoverControl_ = nullptr;
}

void WinControl::notification(Component* component, Operation operation) {
    Control::notification(component, operation);
}

void WinControl::paintGraphicChildren(HDC dc) {
    for (Control* c : controls_) {
        if (c->isWindowed() || !c->visible() || c->width() <= 0 || c->height() <= 0) continue;
        // A child outside what is being painted would only draw into the clip.
        const RECT bounds{c->left(), c->top(), c->left() + c->width(), c->top() + c->height()};
        if (!RectVisible(dc, &bounds)) continue;
        // The viewport origin is moved so each child paints from its own (0,0). The clip keeps it
        // within its size, and RestoreDC undoes both before the next child.
        const int saved = SaveDC(dc);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + c->left(), origin.y + c->top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->width(), c->height());
        {
            Canvas canvas(dc);
            canvas.setFont(c->font());
            c->handlePaint(canvas);
        }
        RestoreDC(dc, saved);
    }
}

LRESULT CustomControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Returning 1 skips the background erase, because the paint fully covers the area, which
    // avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        // The buffer is painted only where the window needs it: the update region can be
        // a few small places far apart (a stone and a clock).
        HRGN update = doubleBuffered() ? CreateRectRgn(0, 0, 0, 0) : nullptr;
        // The region is read before BeginPaint, which validates it. The window's context is
        // clipped to that region, so buffer pixels painted outside it never reach the screen.
        const bool hasUpdate = update && GetUpdateRgn(hwnd_, update, FALSE) > NULLREGION;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        if (doubleBuffered()) {
            const RECT& area = ps.rcPaint;
            const int w = area.right - area.left, h = area.bottom - area.top;
            if (w > 0 && h > 0) {
                HDC memory = CreateCompatibleDC(dc);
                HBITMAP buffer = CreateCompatibleBitmap(dc, w, h);
                HGDIOBJ old = SelectObject(memory, buffer);
                // The region is moved into buffer coordinates. With rcPaint at (100,50), an update
                // spot at (120,60) becomes (20,10). The clip region is not affected by the
                // viewport origin.
                if (hasUpdate && OffsetRgn(update, -area.left, -area.top) != ERROR) SelectClipRgn(memory, update);
                // The shifted origin lets paint code draw in client coordinates. The origin is
                // reset to 0,0 before BitBlt so the copy starts at the buffer's corner.
                SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
                paintTo(memory);
                SetViewportOrgEx(memory, 0, 0, nullptr);
                BitBlt(dc, area.left, area.top, w, h, memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
                DeleteObject(buffer);
                DeleteDC(memory);
            }
        } else {
            paintTo(dc);
        }
        EndPaint(hwnd_, &ps);
        if (update) DeleteObject(update);
        return 0;
    }
    // Draws unbuffered straight into the context the sender supplies.
    case WM_PRINTCLIENT: paintTo(reinterpret_cast<HDC>(wParam)); return 0;
    }
    return WinControl::windowProc(message, wParam, lParam);
}

// SaveDC keeps changes made by paint from leaking into the children's painting. Children are
// painted only if painting left the control alive.
void CustomControl::paintTo(HDC dc) {
    auto alive = aliveToken();
    {
        const int saved = SaveDC(dc);
        Canvas canvas(dc);
        canvas.setFont(font());
        paint(canvas);
        RestoreDC(dc, saved);
    }
    if (*alive) paintGraphicChildren(dc);
}

CustomPanel::CustomPanel(Component* owner) : CustomControl(owner) {}

// A bevel changes alignRect by one pixel on each side, so the children are realigned.
void CustomPanel::setBevelOuter(Bevel value) {
    if (value == bevelOuter_) return;
    bevelOuter_ = value;
    alignControls();
    invalidate();
}

// Insets the client area by one pixel on every side when there is a bevel, so aligned children
// never cover the frame.
RECT CustomPanel::alignRect() const {
    RECT r = clientRect();
    if (bevelOuter_ != Bevel::None) InflateRect(&r, -1, -1);
    return r;
}

void CustomPanel::paint(Canvas& canvas) {
    const RECT r = clientRect();
    canvas.setBrushColor(color());
    canvas.fillRect(r);
    // With a zero-sized client area there are no edges to draw.
    if (bevelOuter_ == Bevel::None || r.right <= 0 || r.bottom <= 0) return;
    // Light on the top and left edges and dark on the bottom and right when raised.
    const TColor light = bevelOuter_ == Bevel::Raised ? clBtnHighlight : clBtnShadow;
    const TColor dark = bevelOuter_ == Bevel::Raised ? clBtnShadow : clBtnHighlight;
    canvas.setBrushColor(light);
    canvas.fillRect({0, 0, r.right, 1});
    canvas.fillRect({0, 0, 1, r.bottom});
    canvas.setBrushColor(dark);
    canvas.fillRect({0, r.bottom - 1, r.right, r.bottom});
    canvas.fillRect({r.right - 1, 0, r.right, r.bottom});
}

} // namespace penta
