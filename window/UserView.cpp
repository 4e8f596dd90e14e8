/*
 * Wraps the system report-style list view as a control whose rows carry a data pointer, converting
 * every caption and cell text between GBK and wide strings. Columns added before the window exists
 * are queued, and handleCreated applies them together with the font, the row-select style, the
 * background colour and a header skin asked for earlier. Notifications reach the view only when
 * the parent passes them to HandleNotify, which turns them into the On… events. SkinHeader
 * subclasses the list's header so that HeaderHook sends its painting to PaintHeader. PaintHeader
 * draws each column's background, caption and separator into a buffer and copies it to the header.
 */
#include "window/UserView.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/ImageList.h"
#include "framework/Canvas.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "framework/SystemCallback.h"
#include "panels/UserListLogic.h"

using namespace penta;

namespace {

// The subclass id HeaderHook is installed under; SkinHeader, UnskinHeader and the WM_NCDESTROY
// branch must all use it for the removal to find the installation.
constexpr UINT_PTR kHeaderHookID = 0x4844;

void InitListViews() {
    // The function-local static registers the list view classes once per process, before the first
    // view's window is made.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

} // namespace

TCardVEXCustomListView::TCardVEXCustomListView(Component* owner) : WinControl(owner) {
    InitListViews();
    setColor(clWindow);
    setBounds(0, 0, 150, 100);
}

TCardVEXCustomListView::~TCardVEXCustomListView() {
    beginDestroy();
    UnskinHeader();
    // The font handle is deleted only after the window is gone, since WM_SETFONT left the window
    // using it.
    destroyHandle();
    if (fontHandle_) DeleteObject(fontHandle_);
}

void TCardVEXCustomListView::createParams(CreateParams& params) {
    params.className = WC_LISTVIEWW;
    params.systemClass = true;
    // The styles are read only when the window is made, so SetReadOnly must come before that;
    // readOnly_ starts true, which leaves label editing off.
    params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                   (readOnly_ ? 0 : LVS_EDITLABELS);
}

void TCardVEXCustomListView::handleCreated() {
    // A re-created window gets a new font handle, and the old one is deleted first so the view
    // holds one at a time.
    if (fontHandle_) DeleteObject(fontHandle_);
    fontHandle_ = font().createHandle();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    // Full-row selection is applied only here, so a later SetRowSelect takes effect only on the
    // next creation.
    if (rowSelect_) SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SetBackColor(color());
    // std::exchange empties the queue before the loop, so AddColumn, now with a window, inserts
    // each column instead of queueing it again.
    for (auto& [caption, width] : std::exchange(pendingColumns_, {})) AddColumn(caption, width);
    if (skinRequested_) SkinHeader();
}

// Both the background and the text background are set, so cell texts are not boxed in another
// colour; without a window only the stored colour changes, and handleCreated applies it later.
void TCardVEXCustomListView::SetBackColor(TColor value) {
    setColor(value);
    if (!hwnd_) return;
    SendMessageW(hwnd_, LVM_SETBKCOLOR, 0, colorToRGB(value));
    SendMessageW(hwnd_, LVM_SETTEXTBKCOLOR, 0, colorToRGB(value));
    invalidate();
}

LRESULT TCardVEXCustomListView::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The system's handling runs first, and the event is raised only if the alive token shows the
    // control still exists afterwards.
    case WM_LBUTTONDBLCLK: {
        auto alive = aliveToken();
        LRESULT result = defaultHandler(message, wParam, lParam);
        if (*alive) handleDblClick(MouseButton::Left, 0, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return result;
    }
    case WM_RBUTTONDOWN:
        // Only the event: the system's handling would select the row under the pointer.
        handleMouseDown(MouseButton::Right, 0, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    // The release is swallowed too, so the system sees neither half of a right click.
    case WM_RBUTTONUP: return 0;
    case WM_LBUTTONDOWN: {
        auto alive = aliveToken();
        LRESULT result = defaultHandler(message, wParam, lParam);
        if (*alive) handleMouseDown(MouseButton::Left, 0, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return result;
    }
    case WM_LBUTTONUP:
    // These go straight to the system's handling, bypassing WinControl::windowProc.
    case WM_MOUSEMOVE: return defaultHandler(message, wParam, lParam);
    }
    return WinControl::windowProc(message, wParam, lParam);
}

// ---- Columns and rows ------------------------------------------------------------------

void TCardVEXCustomListView::AddColumn(const std::string& caption, int width) {
    if (!hwnd_) {
        pendingColumns_.emplace_back(caption, width); // made with the window
        return;
    }
    std::wstring text = WideFromGbk(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = text.data();
    // Inserting at ColumnCount appends: with two columns present the new one gets index 2.
    defaultHandler(LVM_INSERTCOLUMNW, static_cast<WPARAM>(ColumnCount()), reinterpret_cast<LPARAM>(&column));
}

void TCardVEXCustomListView::DeleteColumn(int column) {
    if (hwnd_) defaultHandler(LVM_DELETECOLUMN, static_cast<WPARAM>(column), 0);
}

// The count comes from the header's items; it is 0 when the view or its header has no window.
int TCardVEXCustomListView::ColumnCount() {
    HWND header = hwnd_ ? reinterpret_cast<HWND>(defaultHandler(LVM_GETHEADER, 0, 0)) : nullptr;
    return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void TCardVEXCustomListView::SetColumnWidth(int column, int width) {
    if (hwnd_) defaultHandler(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

void TCardVEXCustomListView::SetColumnCaption(int column, const std::string& caption) {
    if (!hwnd_) return;
    std::wstring text = WideFromGbk(caption);
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text.data();
    defaultHandler(LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
}

int TCardVEXCustomListView::ItemCount() { return hwnd_ ? static_cast<int>(defaultHandler(LVM_GETITEMCOUNT, 0, 0)) : 0; }

void TCardVEXCustomListView::InsertItem(int index, void* data, int) {
    if (!hwnd_) return;
    wchar_t empty[1] = {0};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    // An item whose caption is asked for has its cells asked for as well.
    item.pszText = OnItemText ? LPSTR_TEXTCALLBACKW : empty;
    // The data pointer rides in lParam; ItemData reads it back, and it is what OnItemText and the
    // sort comparison receive.
    item.lParam = reinterpret_cast<LPARAM>(data);
    defaultHandler(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TCardVEXCustomListView::DeleteItem(int index) {
    if (hwnd_) defaultHandler(LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
}

void TCardVEXCustomListView::ClearItems() {
    if (hwnd_) defaultHandler(LVM_DELETEALLITEMS, 0, 0);
}

void* TCardVEXCustomListView::ItemData(int index) {
    if (!hwnd_) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed LVM_GETITEMW, e.g. for an index past the last row, gives nullptr.
    if (!defaultHandler(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<void*>(item.lParam);
}

void TCardVEXCustomListView::SetItemData(int index, void* data) {
    if (!hwnd_) return;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = reinterpret_cast<LPARAM>(data);
    defaultHandler(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TCardVEXCustomListView::SetItemText(int index, int column, const std::string& text) {
    if (!hwnd_) return;
    std::wstring wide = WideFromGbk(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    defaultHandler(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TCardVEXCustomListView::RedrawItem(int index) {
    if (hwnd_) defaultHandler(LVM_REDRAWITEMS, static_cast<WPARAM>(index), static_cast<LPARAM>(index));
}

int TCardVEXCustomListView::Selected() {
    // Starting at -1 searches from the first row, giving the lowest selected index, or -1 when
    // none is selected or there is no window.
    return hwnd_ ? static_cast<int>(defaultHandler(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
}

int TCardVEXCustomListView::SelectedCount() {
    return hwnd_ ? static_cast<int>(defaultHandler(LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

bool TCardVEXCustomListView::ItemSelected(int index) {
    return hwnd_ && (defaultHandler(LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED);
}

void TCardVEXCustomListView::Select(int index) {
    if (!hwnd_) return;
    LVITEMW item{};
    // Selection and focus are both set; the state change raises LVN_ITEMCHANGED, which reaches
    // OnSelectItem when the parent passes it on.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    defaultHandler(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool TCardVEXCustomListView::SortItems(PFNLVCOMPARE compare, LPARAM sortData) {
    if (!hwnd_) return false;
    // wParam is handed to compare as its third argument; compare gets the rows' lParam values, the
    // data pointers.
    return defaultHandler(LVM_SORTITEMS, static_cast<WPARAM>(sortData), reinterpret_cast<LPARAM>(compare)) != 0;
}

void TCardVEXCustomListView::BeginUpdate() {
    // Only the outermost call acts: two nested calls raise updating_ to 2, and only the first
    // pauses the hook and stops redrawing.
    if (updating_++ > 0) return;
    // The view is invalidated at the end: its bars catch up when it paints.
    hookPause_.emplace(TScrollBarHookPause::CatchUp::AtNextPaint);
    if (hwnd_) defaultHandler(WM_SETREDRAW, FALSE, 0);
}

void TCardVEXCustomListView::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate does nothing; otherwise only the call that
    // brings the count back to 0 restores drawing.
    if (updating_ == 0 || --updating_ > 0) return;
    if (hwnd_) {
        defaultHandler(WM_SETREDRAW, TRUE, 0);
        // Turning redraw back on does not repaint by itself, so the whole client is invalidated
        // and erased; that paint is when the bars catch up.
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    hookPause_.reset();
}

// ---- Notifications -----------------------------------------------------------------------

LRESULT TCardVEXCustomListView::HandleNotify(NMHDR& header, bool& handled) {
    // Notifications from other windows, such as the header's, are left unhandled.
    handled = false;
    if (header.hwndFrom != hwnd_) return 0;
    switch (header.code) {
    case NM_CUSTOMDRAW: {
        handled = true;
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // Asking for item-stage notifications here makes each row's prepaint come back to
        // OnCustomDrawItem.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
        bool defaultDraw = true;
        if (OnCustomDrawItem) OnCustomDrawItem(draw, defaultDraw);
        // CDRF_NEWFONT makes the view draw the row with the colours or font the handler set in
        // draw; CDRF_SKIPDEFAULT leaves the row as the handler drew it.
        return defaultDraw ? CDRF_NEWFONT : CDRF_SKIPDEFAULT;
    }
    case LVN_GETDISPINFOW:
    case LVN_GETDISPINFOA: {
        // Without OnItemText the items hold their own texts, so the notification is left
        // unhandled.
        if (!OnItemText) return 0;
        handled = true;
        AnswerItemText(header);
        return 0;
    }
    case LVN_COLUMNCLICK: {
        handled = true;
        const auto& list = reinterpret_cast<NMLISTVIEW&>(header);
        if (OnColumnClick) OnColumnClick(list.iSubItem);
        return 0;
    }
    case LVN_ITEMCHANGED: {
        handled = true;
        const auto& list = reinterpret_cast<NMLISTVIEW&>(header);
        // The XOR keeps only the state bits that changed, so a change of focus alone raises no
        // event.
        if ((list.uChanged & LVIF_STATE) && ((list.uNewState ^ list.uOldState) & LVIS_SELECTED) && OnSelectItem)
            OnSelectItem(list.iItem, (list.uNewState & LVIS_SELECTED) != 0);
        return 0;
    }
    }
    return 0;
}

void TCardVEXCustomListView::AnswerItemText(NMHDR& header) {
    // The W and A forms share their layout up to the text's type.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
    // Nothing is filled when no text is asked for or no buffer is given.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    // The item's data is fetched by a further LVM_GETITEMW through ItemData.
    const std::string text = OnItemText(ItemData(item.iItem), item.iSubItem);
    if (header.code == LVN_GETDISPINFOW) {
        const std::wstring wide = WideFromGbk(text);
        // lstrcpynW cuts the text to cchTextMax characters, terminator included.
        lstrcpynW(item.pszText, wide.c_str(), item.cchTextMax);
    } else {
        lstrcpynA(reinterpret_cast<char*>(item.pszText), text.c_str(), item.cchTextMax);
    }
}

// ---- The skinned header --------------------------------------------------------------------

void TCardVEXCustomListView::SkinHeader() {
    // The flag is set even when the skin is applied now, so a re-created window is skinned again.
    skinRequested_ = true; // a view without its window yet is skinned when the window is made
    // A second call while skinned does nothing, so the header is never subclassed twice.
    if (HeaderWindow_ || !hwnd_) return;
    HeaderWindow_ = reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
    // When subclassing fails HeaderWindow_ stays null, and PaintHeader then draws nothing.
    if (HeaderWindow_ && !SetWindowSubclass(HeaderWindow_, &TCardVEXCustomListView::HeaderHook, kHeaderHookID,
                                            reinterpret_cast<DWORD_PTR>(this)))
        HeaderWindow_ = nullptr;
}

void TCardVEXCustomListView::UnskinHeader() {
    // IsWindow guards against a header that no longer exists.
    if (HeaderWindow_ && IsWindow(HeaderWindow_))
        RemoveWindowSubclass(HeaderWindow_, &TCardVEXCustomListView::HeaderHook, kHeaderHookID);
    HeaderWindow_ = nullptr;
}

LRESULT CALLBACK TCardVEXCustomListView::HeaderHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                    DWORD_PTR self) {
    // The handler runs inside GuardSystemCallback, with 0 as its fallback result.
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        auto* view = reinterpret_cast<TCardVEXCustomListView*>(self);
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            view->PaintHeader(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1; // the painting covers the whole header
        // These change the header's items: the system handles them first, then the header is
        // repainted at once through a window context; HDM_LAYOUT only computes positions and is
        // not painted.
        case HDM_SETITEMA:
        case HDM_SETITEMW:
        case HDM_INSERTITEMW:
        case HDM_DELETEITEM:
        case HDM_LAYOUT: {
            LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            if (message != HDM_LAYOUT) {
                HDC dc = GetDC(hwnd);
                view->PaintHeader(dc);
                ReleaseDC(hwnd, dc);
            }
            return result;
        }
        // On the header's last message the subclass is removed and the view forgets the header, so
        // PaintHeader and UnskinHeader stop using the handle.
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &TCardVEXCustomListView::HeaderHook, kHeaderHookID);
            view->HeaderWindow_ = nullptr;
            break;
        }
        return DefSubclassProc(hwnd, message, wParam, lParam);
    });
}

void TCardVEXCustomListView::PaintBackground(HDC dc, RECT r) {
    // An empty or inverted rectangle draws nothing.
    if (r.right <= r.left) return;
    Canvas canvas(dc);
    if (HeaderBgPicture_.hasGraphic()) {
        canvas.stretchDraw(r, *HeaderBgPicture_.graphic());
    } else {
        canvas.setBrushColor(HeaderBgColor);
        canvas.fillRect(r);
    }
}

namespace {

// The width of a GBK text in the context's font.
int HeaderTextWidth(HDC dc, std::string_view text) {
    std::wstring wide = WideFromGbk(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
}

} // namespace

void TCardVEXCustomListView::PaintHeaderSeparator(Canvas& canvas, int x, const RECT& r) {
    // The separator picture is drawn at its natural size from the top at x; without it a line of
    // HeaderSplitColor runs from top to bottom.
    if (const Bitmap* split = HeaderSplitPicture_.hasGraphic() ? HeaderSplitPicture_.graphic() : nullptr) {
        canvas.draw(x, r.top, *split);
    } else {
        canvas.setPenColor(HeaderSplitColor);
        canvas.moveTo(x, r.top);
        canvas.lineTo(x, r.bottom);
    }
}

void TCardVEXCustomListView::PaintHeaderCaption(HDC target, int index, const RECT& r) {
    int imageW = 0, imageH = 0;
    if (smallImages_) ImageList_GetIconSize(smallImages_, &imageW, &imageH);
    wchar_t text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    // 259 of the 260 characters leaves room for the terminator.
    item.cchTextMax = 259;
    SendMessageW(HeaderWindow_, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const std::string caption = GbkFromWide(text);
    auto textWidth = [target](std::string_view t) { return HeaderTextWidth(target, t); };
    // The image is centred vertically: a 24-pixel header with 16-pixel icons gives a top of 4.
    const int imageTop = smallImages_ ? (r.bottom - r.top - imageH) / 2 : 0;
    const bool image = smallImages_ && (item.fmt & HDF_IMAGE) && item.iImage >= 0;
    // W is the column's width less a 6-pixel margin. For a 100-pixel column with a 40-pixel
    // caption and no image, right alignment gives X = 94 − 40 − 2 = 52, centring gives 26, and X
    // never drops below 4.
    const int W = r.right - r.left - 6, T = textWidth(caption);
    int X;
    const int align = item.fmt & HDF_JUSTIFYMASK;
    if (align == HDF_RIGHT || align == HDF_CENTER) {
        X = image ? W - T - imageW - 2 : W - T - 2;
        if (align == HDF_CENTER) X /= 2;
        X = std::max(X, 4);
        if (image) {
            DrawListImage(smallImages_, item.iImage, target, r.left + X, imageTop, ILD_TRANSPARENT);
            X += imageW + 2;
        }
        X += r.left;
    } else {
        X = r.left + 4;
        if (image) {
            DrawListImage(smallImages_, item.iImage, target, X, imageTop, ILD_TRANSPARENT);
            X += imageW + 2;
        }
    }
    // The caption is fitted to the room from X to 2 pixels before the column's right edge,
    // measured in the header's font.
    const std::wstring fitted = WideFromGbk(FitCaption(caption, r.right - X - 2, textWidth));
    RECT textRect{X, r.top, r.right - 2, r.bottom};
    DrawTextW(target, fitted.c_str(), static_cast<int>(fitted.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

void TCardVEXCustomListView::PaintHeader(HDC dc) {
    HWND header = HeaderWindow_;
    if (!header || !dc) return;
    RECT client;
    GetClientRect(header, &client);
    const int E = client.right;
    // Double buffered: the header is drawn into a bitmap of its size, then copied.
    Bitmap buffer(std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    HDC target = buffer.dc();
    Canvas canvas(target);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(target, font) : nullptr;
    SetTextColor(target, colorToRGB(HeaderFontColor));
    SetBkMode(target, TRANSPARENT);
    const Bitmap* split = HeaderSplitPicture_.hasGraphic() ? HeaderSplitPicture_.graphic() : nullptr;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    // With no columns r.right stays 0, and the final fill covers the whole header.
    RECT r{0, 0, 0, client.bottom};
    int P = 0;
    for (int i = 0; i < count; ++i) {
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        // With both pictures a column's content starts after the separator picture.
        if (HeaderBgPicture_.hasGraphic() && i > 0 && split && split->width() > 1) r.left += split->width() - 1;
        PaintBackground(target, r);
        PaintHeaderCaption(target, i, r);
        // P is the previous column's right edge less one, so a column that ends where the previous
        // one ended, having zero width, gets a separator at r.right − 2.
        if (P + 1 == r.right) PaintHeaderSeparator(canvas, r.right - 2, r);
        P = r.right - 1;
        // Separators are drawn at each column's last pixel, between columns only, never after the
        // last.
        if (i + 1 < count) PaintHeaderSeparator(canvas, P, r);
    }
    // The space right of the last column is filled with the header's background.
    if (r.right < E) PaintBackground(target, RECT{r.right, 0, E, client.bottom});
    if (oldFont) SelectObject(target, oldFont);
    // The finished buffer reaches the header in a single copy, so it never shows half drawn.
    BitBlt(dc, 0, 0, client.right, client.bottom, target, 0, 0, SRCCOPY);
}
