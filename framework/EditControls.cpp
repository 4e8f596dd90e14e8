/*
 * Wraps the system BUTTON and EDIT classes as controls. `SystemControl` makes a GDI font from the
 * control's `Font` each time a window is created, and keeps a solid brush in the control's colour
 * for the parent's colour messages. `CheckBox` and `Memo` hold their state in fields while no
 * window exists and push it into each new window in `handleCreated`. Their `windowProc`s hand
 * mouse messages straight to the system class instead of the control's routing.
 */
#include "framework/EditControls.h"

#include "framework/GbkText.h"
#include "framework/Module.h"

namespace penta {

SystemControl::~SystemControl() {
    beginDestroy();
    // The window is destroyed before the font and brush it uses are deleted.
    destroyHandle();
    if (brush_) DeleteObject(brush_);
    if (fontHandle_) DeleteObject(fontHandle_);
}

void SystemControl::handleCreated() {
    // Each new window gets a fresh font, and the previous one is deleted, so recreating the window
    // does not pile up fonts.
    if (fontHandle_) DeleteObject(fontHandle_);
    fontHandle_ = font().createHandle();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
}

HBRUSH SystemControl::childColorBrush(HDC dc) {
    // The brush is rebuilt only when the colour differs from the one it was made in. For example,
    // after `setColor(clWindow)` on a control last painted in `clBtnFace`, the next call makes a
    // new brush.
    if (!brush_ || brushColor_ != color()) {
        if (brush_) DeleteObject(brush_);
        brushColor_ = color();
        brush_ = CreateSolidBrush(colorToRGB(brushColor_));
    }
    // Background and text colours are set on the DC so text drawn by the system class matches the
    // brush.
    SetBkColor(dc, colorToRGB(brushColor_));
    SetTextColor(dc, colorToRGB(font().color()));
    return brush_;
}

// ---- Check box ----

CheckBox::CheckBox(Component* owner) : SystemControl(owner) { setBounds(0, 0, 97, 17); }

CheckBox::~CheckBox() {
    beginDestroy();
    destroyHandle();
}

void CheckBox::createParams(CreateParams& params) {
    params.className = L"BUTTON";
    params.systemClass = true;
    params.style = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
}

void CheckBox::handleCreated() {
    SystemControl::handleCreated();
    // The state stored while no window existed is applied to the new window.
    SendMessageW(hwnd_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::captionChanged() {
    if (hwnd_) SetWindowTextW(hwnd_, WideFromGbk(caption()).c_str());
}

// While a window exists, its state is read, because the user can toggle the box without any call
// here.
bool CheckBox::checked() const { return hwnd_ ? SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_; }

void CheckBox::setChecked(bool on) {
    checked_ = on;
    if (hwnd_) SendMessageW(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT CheckBox::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The button handles its own mouse; the state is read from it.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: return defaultHandler(message, wParam, lParam);
    // A `BM_SETCHECK` from any sender is mirrored into `checked_`, then passed on like the other
    // messages.
    case BM_SETCHECK: checked_ = wParam == BST_CHECKED; break;
    }
    LRESULT result = WinControl::windowProc(message, wParam, lParam);
    // After a left release or a key release, the state is read back from the window, so `checked_`
    // matches what the user did and survives the window's destruction.
    if (message == WM_LBUTTONUP || message == WM_KEYUP)
        checked_ = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return result;
}

// ---- Memo ----

Memo::Memo(Component* owner) : SystemControl(owner) {
    setColor(clWindow);
    setBounds(0, 0, 185, 89);
}

Memo::~Memo() {
    beginDestroy();
    destroyHandle();
}

void Memo::createParams(CreateParams& params) {
    params.className = L"EDIT";
    params.systemClass = true;
    params.style = WS_CHILD | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                   (readOnly_ ? ES_READONLY : 0);
}

void Memo::handleCreated() {
    SystemControl::handleCreated();
    SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    // The text stored while no window existed becomes the new window's text.
    SetWindowTextW(hwnd_, WideFromGbk(pendingText_).c_str());
}

std::string Memo::text() const {
    if (!hwnd_) return pendingText_;
    const int n = GetWindowTextLengthW(hwnd_);
    // The buffer has room for the terminating null. It is then cut to the count `GetWindowTextW`
    // returns, which does not include that null.
    std::wstring wide(static_cast<std::size_t>(n) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, wide.data(), n + 1)));
    return GbkFromWide(wide);
}

void Memo::setText(const std::string& text) {
    // The text is stored even when a window exists, so a window created later starts with it.
    pendingText_ = text;
    if (hwnd_) SetWindowTextW(hwnd_, WideFromGbk(text).c_str());
}

void Memo::addLine(const std::string& line) {
    std::string all = text();
    // Empty text gives just the line with no leading break. For example, "a" followed by
    // `addLine("b")` gives "a\r\nb". Each call reads and rewrites the whole text.
    setText(all.empty() ? line : all + "\r\n" + line);
}

void Memo::setReadOnly(bool on) {
    readOnly_ = on;
    if (hwnd_) SendMessageW(hwnd_, EM_SETREADONLY, on, 0);
}

void Memo::setMaxLength(int characters) {
    // Negative limits become 0.
    maxLength_ = characters < 0 ? 0 : characters;
    if (hwnd_) SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void Memo::caretToEnd() {
    if (!hwnd_) return;
    const int end = GetWindowTextLengthW(hwnd_);
    // A selection whose start and end are both the text length leaves an empty selection, with the
    // caret at the end.
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(end), end);
}

LRESULT Memo::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The edit control handles its own mouse and keys.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    // These mouse messages skip `WinControl`'s routing and go straight to the edit class.
    case WM_RBUTTONUP: return defaultHandler(message, wParam, lParam);
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_PASTE:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL: {
        // `onUserEdit` runs after the edit class has handled the message, so the handler sees the
        // changed text. It also runs for `EM_REPLACESEL` sent by code.
        const LRESULT result = WinControl::windowProc(message, wParam, lParam);
        if (onUserEdit) onUserEdit();
        return result;
    }
    }
    return WinControl::windowProc(message, wParam, lParam);
}

} // namespace penta
