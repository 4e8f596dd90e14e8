/*
 * Wraps the system COMBOBOX class as a drop-down box with an editable field. handleCreated sets
 * the font, subclasses the combo's edit field and drop list through EditProc and ListProc, then
 * replays the stored limit, box height and items into the new window. Each subclassed child holds
 * a window property pointing back at the box, which is how the static procedures find it; on
 * WM_NCDESTROY they restore the old procedure and remove the property. The setters store their
 * value before touching the window, so values set before creation are applied once the handle
 * exists.
 */
#include "controls/PluginComboBox.h"

#include <algorithm>

#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/SystemCallback.h"

using namespace penta;

namespace {

// Name of the window property that the edit field and list carry; both subclass procedures read
// the box pointer from it.
const wchar_t kComboProperty[] = L"PentaComboBox";

} // namespace

// The starting height of 20 matches the default boxHeight_.
TPluginComboBox::TPluginComboBox(Component* owner) : WinControl(owner) {
    setColor(clWindow);
    setBounds(0, 0, 145, 20);
}

// The window goes first; the brush and font it may still use are deleted only after it is gone.
TPluginComboBox::~TPluginComboBox() {
    beginDestroy();
    destroyHandle();
    if (brush_) DeleteObject(brush_);
    if (fontHandle_) DeleteObject(fontHandle_);
}

// CBS_DROPDOWN gives an editable field above a list, and CBS_AUTOHSCROLL lets typed text run past
// the visible width.
void TPluginComboBox::createParams(CreateParams& params) {
    params.className = L"COMBOBOX";
    params.systemClass = true;
    params.style = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
}

// Runs on each handle creation, so a recreated window gets a fresh font handle (the previous one
// is deleted) and its children are subclassed again.
void TPluginComboBox::handleCreated() {
    if (fontHandle_) DeleteObject(fontHandle_);
    fontHandle_ = font().createHandle();
    perform(WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // If GetComboBoxInfo fails, info stays zeroed and neither child is subclassed; the edit field
    // is taken only when it is a window distinct from the combo itself.
    if (GetComboBoxInfo(hwnd_, &info) && info.hwndItem && info.hwndItem != hwnd_) {
        edit_ = info.hwndItem;
        SetPropW(edit_, kComboProperty, this);
        // SetWindowLongPtrW returns the previous procedure, which is kept so EditProc can forward
        // to it and restore it later.
        editProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPluginComboBox::EditProc)));
    }
    if (info.hwndList) {
        list_ = info.hwndList;
        SetPropW(list_, kComboProperty, this);
        listProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPluginComboBox::ListProc)));
    }
    // Replayed after subclassing. SetItems is handed items_ itself, which it recognises and does
    // not copy.
    SetMaxChars(maxChars_);
    SetBoxHeight(boxHeight_);
    SetItems(items_);
}

void TPluginComboBox::SetMaxChars(int value) {
    maxChars_ = value;
    // With the default of 200, the edit field accepts at most 200 characters.
    perform(CB_LIMITTEXT, static_cast<WPARAM>(value));
}

void TPluginComboBox::SetBoxHeight(int value) {
    boxHeight_ = value;
    if (!hwnd_) {
        setHeight(value);
        return;
    }
    // A wParam of -1 sets the height of the selection field: the box height less 6, but at least
    // 8. A height of 20 gives 14, and 12 gives 8.
    perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(8, value - 6));
    setHeight(value);
    PlaceEdit();
}

std::string TPluginComboBox::Text() {
    if (!hwnd_) return {};
    const int length = GetWindowTextLengthW(hwnd_);
    // The buffer is sized from the reported length plus the terminator and trimmed to the count
    // actually copied, then converted to GBK.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    return GbkFromWide(text);
}

void TPluginComboBox::SetText(const std::string& text) {
    if (hwnd_) SetWindowTextW(hwnd_, WideFromGbk(text).c_str());
}

// MAKELPARAM(0, -1) selects from the first character to the end of the text.
void TPluginComboBox::SelectAll() { perform(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

void TPluginComboBox::ReplaceSelection(const std::string& text) {
    if (edit_) SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WideFromGbk(text).c_str()));
}

void TPluginComboBox::SetItems(const std::vector<std::string>& items) {
    // The address check lets handleCreated pass the member itself without a self-assignment.
    if (&items != &items_) items_ = items;
    if (!hwnd_) return;
    // An empty list that stays empty (a table's start) leaves the edit field as it is.
    if (items_.empty() && perform(CB_GETCOUNT) == 0) return;
    // Emptying the list empties the edit field too: its text is put back.
    const std::string text = Text();
    // The text is read before the reset and written back after the items are added, so the edit
    // field keeps what was typed.
    perform(CB_RESETCONTENT);
    for (const std::string& item : items_)
        perform(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(item).c_str()));
    SetText(text);
}

void TPluginComboBox::DropDown() { perform(CB_SHOWDROPDOWN, TRUE); }

// The brush is recreated only when the wanted colour changes, so repeated colour messages reuse
// one brush. brushColor_ starts at CLR_INVALID, which forces a brush to be created on the first
// call.
HBRUSH TPluginComboBox::Brush() {
    // The own painting greys a disabled box; a plain combo box keeps its colour.
    const bool boxColor = enabled() || !penta::edition::kOwnDrawnChatInput;
    const COLORREF want = colorToRGB(boxColor ? color() : clBtnFace);
    if (!brush_ || brushColor_ != want) {
        if (brush_) DeleteObject(brush_);
        brush_ = CreateSolidBrush(want);
        brushColor_ = want;
    }
    return brush_;
}

void TPluginComboBox::PlaceEdit() {
    // Insets the edit field by 2 pixels at the top-left and leaves room for the drop button (at
    // least 16 wide) plus 3 pixels. For a 145 by 20 client area with a 17-wide button, the field
    // is placed at 2,2 and sized 125 by 16.
    if (!penta::edition::kOwnDrawnChatInput || !hwnd_ || !edit_) return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    int button = 16;
    if (GetComboBoxInfo(hwnd_, &info)) button = std::max<int>(16, info.rcButton.right - info.rcButton.left);
    RECT client;
    GetClientRect(hwnd_, &client);
    SetWindowPos(edit_, nullptr, 2, 2, client.right - button - 3, client.bottom - 4,
                 SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
}

LRESULT TPluginComboBox::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    // The brush returned here paints the child's background, and SetBkColor makes the text cells
    // match it.
    case WM_CTLCOLORSTATIC: {
        // The box's colour behind the text, written in the box's font colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH brush = Brush();
        SetBkColor(dc, brushColor_);
        SetTextColor(dc, colorToRGB(font().color()));
        return reinterpret_cast<LRESULT>(brush);
    }
    case WM_WINDOWPOSCHANGED: {
        // The default handling runs first, so the new size is in place before the edit field is
        // moved to fit it.
        const LRESULT result = WinControl::windowProc(message, wParam, lParam);
        PlaceEdit();
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    // These mouse messages bypass the framework's handling and go straight to the default handler.
    case WM_RBUTTONUP: return defaultHandler(message, wParam, lParam);
    }
    return WinControl::windowProc(message, wParam, lParam);
}

LRESULT CALLBACK TPluginComboBox::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        auto* box = static_cast<TPluginComboBox*>(GetPropW(hwnd, kComboProperty));
        // A list without the property, not yet subclassed or already released, goes to
        // DefWindowProcW.
        if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
        const WNDPROC proc = box->listProc_;
        if (message == WM_WINDOWPOSCHANGING) {
            // The open list shows DropRows rows (fewer when it holds fewer).
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // Only resizes are changed. The height is rows times the item height (at least 8) plus
            // 2. With 10 items of 14 pixels and DropRows 6, cy = 6 * 14 + 2 = 86; an empty list
            // still gets one row.
            if (!(pos->flags & SWP_NOSIZE)) {
                const int item = std::max(8, static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0)));
                const int rows = std::clamp(static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0)), 1, box->DropRows);
                pos->cy = rows * item + 2;
            }
        } else if (message == WM_NCDESTROY) {
            // proc was read before this point, so the original procedure still receives
            // WM_NCDESTROY after being put back. Clearing list_ stops the box from using the dead
            // handle.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            RemovePropW(hwnd, kComboProperty);
            box->list_ = nullptr;
        }
        return CallWindowProcW(proc, hwnd, message, wParam, lParam);
    });
}

LRESULT CALLBACK TPluginComboBox::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        auto* box = static_cast<TPluginComboBox*>(GetPropW(hwnd, kComboProperty));
        if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
        const WNDPROC proc = box->editProc_;
        switch (message) {
        case WM_KEYDOWN:
            if (box->onKeyDown) {
                WORD key = static_cast<WORD>(wParam);
                unsigned shift = 0;
                // A negative GetKeyState result means that key is held down.
                if (GetKeyState(VK_SHIFT) < 0) shift |= kShift;
                if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrl;
                if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
                // The token is taken before the handler runs. If the handler destroyed the box or
                // set the key to 0, the message is swallowed instead of being forwarded.
                auto alive = box->aliveToken();
                box->onKeyDown(key, shift);
                if (!*alive || key == 0) return 0;
            }
            break;
        case WM_CHAR:
            if (box->onKeyPress) {
                wchar_t c = static_cast<wchar_t>(wParam);
                auto alive = box->aliveToken();
                box->onKeyPress(c);
                // As with keys, a destroyed box or a character set to 0 stops the message here.
                if (!*alive || c == 0) return 0;
            }
            break;
        case WM_NCDESTROY:
            // Same teardown as ListProc: restore the procedure, drop the property, and clear edit_
            // so the box no longer sends messages to it.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            RemovePropW(hwnd, kComboProperty);
            box->edit_ = nullptr;
            break;
        }
        return CallWindowProcW(proc, hwnd, message, wParam, lParam);
    });
}
