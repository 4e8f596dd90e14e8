#pragma once
// The report-style list view of the user list: the system list view as a control,
// with rows that carry a data pointer, columns, the selection, and the events the
// panel needs (custom drawing of rows, column clicks, double clicks, selection, a
// mouse press). Its column header is painted by the view in the skin's colours and
// pictures: background picture stretched over each column (or a colour), captions
// fitted with "...", separators as a picture or a line.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/PluginScrollBar.h"
#include "framework/Graphics.h"
#include "framework/WinControl.h"

class TCardVEXCustomListView : public penta::WinControl {
public:
    explicit TCardVEXCustomListView(penta::Component* owner = nullptr);
    ~TCardVEXCustomListView() override;

    penta::TColor HeaderBgColor = 0x323232;
    penta::TColor HeaderFontColor = 0xFFFFFF;
    penta::TColor HeaderSplitColor = 0x808080;
    penta::Picture& HeaderBgPicture() { return HeaderBgPicture_; }
    penta::Picture& HeaderSplitPicture() { return HeaderSplitPicture_; }
    void SetHeaderBgPicture(const penta::Picture* value) { HeaderBgPicture_.assign(value); }
    void SetHeaderSplitPicture(const penta::Picture* value) { HeaderSplitPicture_.assign(value); }

    // Replaces the header's window procedure by the view's painting, now or when the view's window is made.
    void SkinHeader();
    HWND HeaderWindow() const { return HeaderWindow_; }

    // ---- Columns and rows ----
    void AddColumn(const std::string& caption, int width);
    void DeleteColumn(int column);
    int ColumnCount();
    void SetColumnWidth(int column, int width);
    void SetColumnCaption(int column, const std::string& caption);
    int ItemCount();
    void InsertItem(int index, void* data, int cellCount);
    void DeleteItem(int index);
    void ClearItems();
    void* ItemData(int index);
    void SetItemData(int index, void* data);
    // Column 0 is the item's caption, column k its k-th cell.
    void SetItemText(int index, int column, const std::string& text);
    // Repaints the item, whose texts OnItemText gives, when the view shows it.
    void RedrawItem(int index);
    int Selected();
    int SelectedCount();
    void Select(int index);
    bool ItemSelected(int index);
    // Sorts the rows by compare (items' data, items' data, sortData); false when not sorted.
    bool SortItems(PFNLVCOMPARE compare, LPARAM sortData);
    // Holds the view's repainting while many rows change; nests.
    void BeginUpdate();
    void EndUpdate();

    void SetReadOnly(bool on) { readOnly_ = on; }
    void SetRowSelect(bool on) { rowSelect_ = on; }
    void SetBackColor(penta::TColor color);
    HIMAGELIST SmallImages() const { return smallImages_; }

    // Events. OnCustomDrawItem: the row about to be drawn; set DefaultDraw false when
    // the handler drew it, or set the text colours to let the view draw it in them.
    std::function<void(NMLVCUSTOMDRAW& draw, bool& DefaultDraw)> OnCustomDrawItem;
    std::function<void(int column)> OnColumnClick;
    std::function<void(int item, bool selected)> OnSelectItem;
    // When set, items are made without texts of their own: the view asks for the text of
    // an item's column (given the item's data) only when it draws or reads it.
    std::function<std::string(void* data, int column)> OnItemText;

    // Notifications of the view, which reach its parent's window: the parent passes them here.
    LRESULT HandleNotify(NMHDR& header, bool& handled);
    // Paints the header into a context of its window.
    void PaintHeader(HDC dc);

protected:
    void createParams(penta::CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK HeaderHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    void UnskinHeader();
    void AnswerItemText(NMHDR& header);
    void PaintBackground(HDC dc, RECT r);
    // One column's caption (and image) in its rectangle of the header.
    void PaintHeaderCaption(HDC target, int index, const RECT& r);
    void PaintHeaderSeparator(penta::Canvas& canvas, int x, const RECT& r);

    HWND HeaderWindow_ = nullptr;
    penta::Picture HeaderBgPicture_, HeaderSplitPicture_;
    bool skinRequested_ = false;
    int updating_ = 0;
    // While many rows change, the scroll bars' hook is held off; they catch up at the end.
    std::optional<TScrollBarHookPause> hookPause_;
    bool readOnly_ = true;
    bool rowSelect_ = true;
    HIMAGELIST smallImages_ = nullptr;
    HFONT fontHandle_ = nullptr;
    std::vector<std::pair<std::string, int>> pendingColumns_;
};

class TCardVEXListView : public TCardVEXCustomListView {
public:
    using TCardVEXCustomListView::TCardVEXCustomListView;
};
