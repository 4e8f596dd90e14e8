/*
 * Wraps the system LISTBOX control, holding its items as GBK strings converted to wide text each
 * time the control is filled. The selection set in code is kept in pendingIndex_ and reapplied
 * whenever the window is (re)created, while itemIndex reads the live selection once a window
 * exists. A solid brush for the control's colour is cached and rebuilt only when the colour
 * changes.
 */
#include "framework/ListBox.h"

#include "framework/GbkText.h"

namespace penta {

ListBox::ListBox(Component* owner) : WinControl(owner) {
    setColor(clWindow);
    setBounds(0, 0, 120, 80);
}

ListBox::~ListBox() {
    // The window is destroyed before the brush and font it may still use are deleted.
    beginDestroy();
    destroyHandle();
    if (brush_) DeleteObject(brush_);
    if (fontHandle_) DeleteObject(fontHandle_);
}

void ListBox::createParams(CreateParams& params) {
    params.className = L"LISTBOX";
    params.systemClass = true;
    params.style = WS_CHILD | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (bordered_ ? WS_BORDER : 0);
}

void ListBox::handleCreated() {
    // Each window creation makes a fresh font handle from the current font and releases the
    // previous one.
    if (fontHandle_) DeleteObject(fontHandle_);
    fontHandle_ = font().createHandle();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    fill();
}

void ListBox::fill() {
    if (!hwnd_) return;
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items_) {
        std::wstring wide = WideFromGbk(item);
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // A pending index of -1 leaves no item selected.
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(pendingIndex_), 0);
}

void ListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    pendingIndex_ = -1;
    fill();
}

int ListBox::itemIndex() const {
    if (!hwnd_) return pendingIndex_;
    // With a window, the live selection is returned, which may differ from pendingIndex_ after the
    // user clicks; LB_ERR, -1, means none.
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
}

void ListBox::setItemIndex(int index) {
    // Any index outside the items, such as 5 with 3 items, clears the selection.
    pendingIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    if (hwnd_) SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(pendingIndex_), 0);
}

HBRUSH ListBox::childColorBrush(HDC dc) {
    // The brush is recreated only when the colour differs from the cached one, so repeated colour
    // messages reuse one brush.
    if (!brush_ || brushColor_ != color()) {
        if (brush_) DeleteObject(brush_);
        brushColor_ = color();
        brush_ = CreateSolidBrush(colorToRGB(brushColor_));
    }
    SetBkColor(dc, colorToRGB(brushColor_));
    return brush_;
}

LRESULT ListBox::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The list box handles its own mouse; the framework only adds the events.
    switch (message) {
    case WM_LBUTTONDBLCLK: {
        // The default handler may destroy this control, so the token is checked before the
        // double-click event is raised.
        auto alive = aliveToken();
        LRESULT result = defaultHandler(message, wParam, lParam);
        if (*alive) handleDblClick(MouseButton::Left, 0, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    // These mouse messages go straight to the list box's own handling, bypassing the WinControl
    // processing.
    case WM_RBUTTONUP: return defaultHandler(message, wParam, lParam);
    }
    return WinControl::windowProc(message, wParam, lParam);
}

} // namespace penta
