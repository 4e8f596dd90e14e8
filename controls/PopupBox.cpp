/*
 * Turns a child control's box into a floating, always-on-top popup that closes itself when the
 * window that had the focus at opening loses it. Popup records that focused window, its window
 * procedure and the form, stores the box pointer in a window property on it, and replaces its
 * procedure with Hook. Hook passes every message on to the saved procedure and closes the box
 * after focus loss or a cancel-mode notice. On that window's WM_NCDESTROY it unhooks before the
 * last message. ClosePopup undoes the subclassing and hides the box; the destructor calls it too.
 */
#include "controls/PopupBox.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/SystemCallback.h"

using namespace penta;

namespace {

// Property name under which the hooked window carries its box; Hook looks the box up through it,
// so a window without it is not a hooked one.
const wchar_t kBoxProperty[] = L"PentaPopupBox";
// The framework's cancel-mode notice: another control of the form was pressed.
constexpr UINT CM_CANCELMODE = 0xB004;

} // namespace

TPopupBox::TPopupBox(Component* owner) : CustomControl(owner) {
    setBounds(0, 0, 100, 100);
    setVisible(false);
}

TPopupBox::~TPopupBox() {
    // beginDestroy comes first so ClosePopup sees destroying() and leaves visibility alone on a
    // control being torn down.
    beginDestroy();
    ClosePopup();
}

void TPopupBox::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = L"TPopupBox";
    // Top-level on the desktop, owned by the form: above everything, no taskbar button.
    params.style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    params.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    params.classStyle = CS_SAVEBITS | CS_DBLCLKS;
}

void TPopupBox::handleCreated() {
    CustomControl::handleCreated();
    defaultHandler(WM_SETFOCUS, 0, 0);
}

void TPopupBox::paint(Canvas& canvas) {
    canvas.setBrushColor(color());
    canvas.fillRect(clientRect());
}

void TPopupBox::SetAutoSize(bool value) {
    autoSize_ = value;
    if (value) FitContent();
}

// Sizes the window so that its client area just holds the visible children: with children reaching
// x 80 and y 40, and a one-pixel border, the box becomes 82 by 42. The styles passed match the
// frame styles of createParams.
void TPopupBox::FitContent() {
    int right = 0, bottom = 0;
    for (Control* c : controls()) {
        if (!c->visible()) continue;
        right = std::max(right, c->left() + c->width());
        bottom = std::max(bottom, c->top() + c->height());
    }
    // No visible child, or none reaching past the origin: the size is left unchanged.
    if (right <= 0 || bottom <= 0) return;
    RECT frame{0, 0, right, bottom};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    setBounds(left(), top(), frame.right - frame.left, frame.bottom - frame.top);
}

void TPopupBox::Popup(POINT point) {
    // An open box (HookedControl set) or one with no parent does nothing.
    if (!parent() || HookedControl) return;
    HWND parentWindow = parent()->handle();
    if (!parentWindow) return;
    HWND form = GetAncestor(parentWindow, GA_ROOT);
    HWND focus = GetFocus();
    // The focus must be inside the parent's form, since only that window's focus loss closes the
    // box again.
    if (!focus || !(focus == form || IsChild(form, focus))) return;
    HWND box = handle();
    if (!box) return;
    ParentForm = form;
    HookedControl = focus;
    // The procedure is saved and the property set before the procedure is swapped, so Hook never
    // runs on this window without finding its box and a procedure to call.
    SavedWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(focus, GWLP_WNDPROC));
    if (autoSize_) FitContent();
    setBounds(point.x, point.y, width(), height());
    SetPropW(focus, kBoxProperty, this);
    SetWindowLongPtrW(focus, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPopupBox::Hook));
    // Shown with SWP_NOACTIVATE at the given screen point so the focus stays in the hooked window.
    SetWindowPos(box, HWND_TOPMOST, point.x, point.y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    setVisible(true);
}

void TPopupBox::ClosePopup() {
    if (HWND hooked = HookedControl) {
        if (IsWindow(hooked)) {
            // The old procedure goes back only while Hook is still the one installed; if something
            // subclassed the window after us, writing it back would remove that later procedure.
            if (GetWindowLongPtrW(hooked, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TPopupBox::Hook))
                SetWindowLongPtrW(hooked, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SavedWindowProc));
            RemovePropW(hooked, kBoxProperty);
        }
    }
    HookedControl = nullptr;
    if (!destroying()) setVisible(false);
}

LRESULT CALLBACK TPopupBox::Hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        auto* box = static_cast<TPopupBox*>(GetPropW(hwnd, kBoxProperty));
        if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
        const WNDPROC saved = box->SavedWindowProc;
        // The window's last message: unhook first, so the property is removed while the window
        // exists, then let the saved procedure finish.
        if (message == WM_NCDESTROY) {
            box->ClosePopup();
            return CallWindowProcW(saved, hwnd, message, wParam, lParam);
        }
        // The control handles the message itself first; the close happens after it.
        const LRESULT result = CallWindowProcW(saved, hwnd, message, wParam, lParam);
        if (message == WM_KILLFOCUS || message == CM_CANCELMODE) {
            // The box may have been closed meanwhile; only a box still hooked here closes.
            if (GetPropW(hwnd, kBoxProperty) == box) box->ClosePopup();
        }
        return result;
    });
}

void TPopupBox::visibleChanged() {
    if (hwnd_) ShowWindow(hwnd_, visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

LRESULT TPopupBox::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Clicks on the box never activate it, so the form and the hooked control keep activation and
    // focus.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return CustomControl::windowProc(message, wParam, lParam);
}
