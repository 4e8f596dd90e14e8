/*
 * Draws a key/value grid itself and keeps a child EDIT window over the value cell of row_. After
 * any change of rows, current row or sizes, loadEditor copies the current value into the edit and
 * placeEditor moves or hides it. EN_CHANGE carries edited text back through editorChanged.
 * EditorProc subclasses the edit to handle arrow keys, double clicks and teardown, and finds its
 * grid through a window property.
 */
#include "framework/ValueListEditor.h"

#include <windowsx.h>

#include <utility>

#include "common/StringFunctions50.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "framework/SystemCallback.h"

namespace penta {

namespace {

constexpr wchar_t kGridProperty[] = L"PentaValueListEditor";
constexpr int kLine = 1; // width of the lines between cells

// At most maxBytes bytes of GBK text, never ending inside a double-byte character.
std::string cutGbk(const std::string& text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        // With a limit of 3, "a" followed by two double-byte characters keeps 3 bytes, since the
        // second character would end at byte 5; a lead byte at the very end of the text is
        // dropped.
        const std::size_t next = end + (IsGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > maxBytes || next > text.size()) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string windowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    // One extra wide character holds the terminator; the string is then cut to the count actually
    // copied.
    std::wstring wide(static_cast<std::size_t>(n) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, wide.data(), n + 1)));
    return GbkFromWide(wide);
}

} // namespace

ValueListEditor::ValueListEditor(Component* owner) : CustomControl(owner) {
    setColor(clWindow);
    setBounds(0, 0, 200, 150);
}

ValueListEditor::~ValueListEditor() {
    beginDestroy();
    // The child window goes first, so the font and brush are deleted only once no window uses
    // them.
    destroyHandle(); // the editor is a child window and goes with it
    if (fontHandle_) DeleteObject(fontHandle_);
    if (brush_) DeleteObject(brush_);
}

void ValueListEditor::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = L"PentaValueListEditor";
    params.style |= WS_TABSTOP;
}

void ValueListEditor::handleCreated() {
    CustomControl::handleCreated();
    // A recreated handle builds a new font, so the previous one is freed first.
    if (fontHandle_) DeleteObject(fontHandle_);
    fontHandle_ = font().createHandle();
    editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_, nullptr, moduleInstance(),
                              nullptr);
    if (!editor_) return;
    SetPropW(editor_, kGridProperty, this);
    // The edit's own procedure is kept so EditorProc can pass on everything it does not handle.
    editorProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ValueListEditor::EditorProc)));
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    loadEditor();
    placeEditor();
}

void ValueListEditor::clear() {
    entries_.clear();
    row_ = -1;
    loadEditor();
    placeEditor();
    invalidate();
    if (onStringsChange) onStringsChange();
}

void ValueListEditor::appendRow(const std::string& key, const std::string& value) {
    entries_.push_back({key, value});
    if (row_ < 0) row_ = 0;
    // Only the first row appended to an empty grid becomes current, so only then is the editor's
    // text loaded.
    if (row_ == rowCount() - 1) loadEditor();
    placeEditor();
    invalidate();
    if (onStringsChange) onStringsChange();
}

void ValueListEditor::setRows(std::vector<Entry> rows) {
    entries_ = std::move(rows);
    row_ = entries_.empty() ? -1 : 0;
    loadEditor();
    placeEditor();
    invalidate();
    if (onStringsChange) onStringsChange();
}

void ValueListEditor::setValue(int row, const std::string& value) {
    if (row < 0 || row >= rowCount()) return;
    entries_[static_cast<std::size_t>(row)].Value = value;
    if (row == row_) loadEditor();
    invalidate();
    if (onStringsChange) onStringsChange();
}

void ValueListEditor::setRow(int row) {
    if (row < 0 || row >= rowCount() || row == row_) return;
    row_ = row;
    loadEditor();
    placeEditor();
    invalidate();
}

void ValueListEditor::setColumnWidths(int key, int value) {
    keyWidth_ = key < 0 ? 0 : key;
    valueWidth_ = value < 0 ? 0 : value;
    placeEditor();
    invalidate();
}

void ValueListEditor::setRowHeight(int height) {
    rowHeight_ = height < 1 ? 1 : height;
    placeEditor();
    invalidate();
}

void ValueListEditor::setEditorMaxBytes(std::size_t bytes) { editorMaxBytes_ = bytes; }

RECT ValueListEditor::cellRect(int column, int row) const {
    // With rowHeight_ 18 and both widths 64, the value cell of row 2 spans x 65 to 129 and y 38 to
    // 56; a one-pixel line follows each cell.
    const int top = row * (rowHeight_ + kLine);
    const int left = column == 0 ? 0 : keyWidth_ + kLine;
    return {left, top, left + (column == 0 ? keyWidth_ : valueWidth_), top + rowHeight_};
}

int ValueListEditor::rowAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width()) return -1;
    // Each row owns the line below it: y 18, the line under row 0, gives row 0, and y 19 gives row
    // 1.
    const int row = y / (rowHeight_ + kLine);
    return row < rowCount() ? row : -1;
}

void ValueListEditor::paint(Canvas& canvas) {
    canvas.setBrushColor(color());
    canvas.fillRect(clientRect());
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < 2; ++c) {
            const RECT cell = cellRect(c, r);
            // A column of width 0 is neither drawn nor passed to onDrawCell.
            if (cell.right <= cell.left) continue;
            if (onDrawCell) {
                onDrawCell(canvas, c, r, cell);
            } else {
                canvas.setBrushColor(color());
                canvas.fillRect(cell);
                canvas.setFont(font());
                canvas.setBrushStyle(BrushStyle::Clear);
                const std::string& text = c == 0 ? entries_[static_cast<std::size_t>(r)].Key : value(r);
                canvas.textOut(cell.left + 2, cell.top + 2, text);
                canvas.setBrushStyle(BrushStyle::Solid);
            }
        }
        // The lines right of each cell and below the row.
        const RECT key = cellRect(0, r), val = cellRect(1, r);
        canvas.setBrushColor(lineColor);
        canvas.fillRect({key.right, key.top, key.right + kLine, key.bottom + kLine});
        canvas.fillRect({val.right, val.top, val.right + kLine, val.bottom + kLine});
        canvas.fillRect({0, key.bottom, val.right + kLine, key.bottom + kLine});
    }
}

void ValueListEditor::resize() {
    CustomControl::resize();
    placeEditor();
}

void ValueListEditor::focusEntered() {
    CustomControl::focusEntered();
    if (editor_ && IsWindowVisible(editor_)) SetFocus(editor_);
}

void ValueListEditor::placeEditor() {
    if (!editor_) return;
    // With no row or no value column, the editor is hidden rather than placed.
    if (row_ < 0 || valueWidth_ <= 0) {
        ShowWindow(editor_, SW_HIDE);
        return;
    }
    const RECT cell = cellRect(1, row_);
    // The editor's text stands where the cell draws its own.
    MoveWindow(editor_, cell.left + 2, cell.top + 2, cell.right - cell.left - 3, cell.bottom - cell.top - 3, TRUE);
    ShowWindow(editor_, SW_SHOWNA);
}

void ValueListEditor::loadEditor() {
    if (!editor_) return;
    // loadingEditor_ marks text set by the grid itself, so the EN_CHANGE this raises is neither
    // written back nor reported as an edit.
    loadingEditor_ = true;
    SetWindowTextW(editor_, row_ >= 0 ? WideFromGbk(value(row_)).c_str() : L"");
    loadingEditor_ = false;
}

void ValueListEditor::editorChanged() {
    if (loadingEditor_ || row_ < 0) return;
    std::string text = windowText(editor_);
    if (editorMaxBytes_ && text.size() > editorMaxBytes_) {
        // The editor takes no more than its bytes: the text is cut where the limit falls.
        text = cutGbk(text, editorMaxBytes_);
        loadingEditor_ = true;
        const std::wstring wide = WideFromGbk(text);
        SetWindowTextW(editor_, wide.c_str());
        // The caret goes to the end of the shortened text.
        SendMessageW(editor_, EM_SETSEL, wide.size(), wide.size());
        loadingEditor_ = false;
        MessageBeep(MB_OK);
    }
    // The row is copied before any callback runs, since a callback may change row_.
    const int row = row_;
    entries_[static_cast<std::size_t>(row)].Value = text;
    InvalidateRect(hwnd_, nullptr, FALSE);
    // onStringsChange is called only if *alive still holds after onSetEditText, which runs code
    // outside the grid.
    auto alive = aliveToken();
    if (onSetEditText) onSetEditText(row);
    if (*alive && onStringsChange) onStringsChange();
}

HBRUSH ValueListEditor::editorBrush() {
    // The brush is made again only when the control colour has changed since it was last made.
    if (!brush_ || brushColor_ != color()) {
        if (brush_) DeleteObject(brush_);
        brushColor_ = color();
        brush_ = CreateSolidBrush(colorToRGB(brushColor_));
    }
    return brush_;
}

LRESULT ValueListEditor::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // EN_CHANGE arrives for every change of the edit's text, whether typed or set by
        // SetWindowTextW.
        if (reinterpret_cast<HWND>(lParam) == editor_ && editor_ && HIWORD(wParam) == EN_CHANGE) {
            editorChanged();
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == editor_ && editor_) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, colorToRGB(color()));
            SetTextColor(dc, colorToRGB(font().color()));
            // The returned brush paints the edit's background in the grid's colour.
            return reinterpret_cast<LRESULT>(editorBrush());
        }
        break;
    case WM_LBUTTONDOWN: {
        const int row = rowAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A click outside any row keeps the current row but still focuses the visible editor.
        if (row >= 0) setRow(row);
        if (editor_ && IsWindowVisible(editor_)) SetFocus(editor_);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        const int row = rowAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (row >= 0) {
            setRow(row);
            if (onRowDblClick) onRowDblClick(row);
            // A double click on a row is handled here and not passed on to the default handling.
            return 0;
        }
        break;
    }
    }
    return CustomControl::windowProc(message, wParam, lParam);
}

LRESULT CALLBACK ValueListEditor::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        auto* grid = static_cast<ValueListEditor*>(GetPropW(hwnd, kGridProperty));
        // Without the property, the grid is gone or was never linked, and the default procedure
        // answers.
        if (!grid) return DefWindowProcW(hwnd, message, wParam, lParam);
        // The original procedure is read first, because WM_NCDESTROY below restores it while the
        // message still has to be passed on.
        const WNDPROC proc = grid->editorProc_;
        switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                const int row = grid->row_ + (wParam == VK_UP ? -1 : 1);
                // setRow ignores rows out of range, so Up on the first row and Down on the last do
                // nothing, and the key never reaches the edit.
                grid->setRow(row);
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK:
            if (grid->row_ >= 0 && grid->onRowDblClick) {
                const int row = grid->row_;
                grid->onRowDblClick(row);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemovePropW(hwnd, kGridProperty);
            // The edit is unhooked and forgotten, so the grid stops using a destroyed window.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            grid->editor_ = nullptr;
            break;
        }
        return CallWindowProcW(proc, hwnd, message, wParam, lParam);
    });
}

} // namespace penta
