#pragma once
// A key/value grid: one row per entry, a key column and a value column, lines between
// the cells, and an editor that always stands in the value cell of the current row.
// A click picks a row, the arrow keys move between rows, and a double click on a row
// (on the grid or in its editor) is reported with the row. Cells are drawn by the
// grid's owner when onDrawCell is set.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/WinControl.h"

namespace penta {

class ValueListEditor : public CustomControl {
public:
    explicit ValueListEditor(Component* owner = nullptr);
    ~ValueListEditor() override;

    struct Entry {
        std::string Key;
        std::string Value;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    int rowCount() const { return static_cast<int>(entries_.size()); }
    void clear();
    void appendRow(const std::string& key, const std::string& value);
    // All rows at once, the first current: as clear and an appendRow for each, with one
    // placing of the editor and one change instead of one a row.
    void setRows(std::vector<Entry> rows);
    const std::string& value(int row) const { return entries_.at(static_cast<std::size_t>(row)).Value; }
    void setValue(int row, const std::string& value);

    // The current row, whose value cell holds the editor; -1 with no rows.
    int row() const { return row_; }
    void setRow(int row);

    int keyColumnWidth() const { return keyWidth_; }
    int valueColumnWidth() const { return valueWidth_; }
    void setColumnWidths(int key, int value);
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    TColor lineColor = 0x00C0C0C0;
    // Bytes of GBK text the editor takes; 0 means no limit.
    std::size_t editorMaxBytes() const { return editorMaxBytes_; }
    void setEditorMaxBytes(std::size_t bytes);

    // The cell's rectangle in client coordinates (column 0 key, 1 value).
    RECT cellRect(int column, int row) const;
    // The row at a client point, or -1.
    int rowAt(int x, int y) const;

    std::function<void(Canvas& canvas, int column, int row, const RECT& rect)> onDrawCell;
    // Any change of the entries: rows added, cleared, a value edited or set.
    NotifyEvent onStringsChange;
    // The editor's text was set into its cell.
    std::function<void(int row)> onSetEditText;
    std::function<void(int row)> onRowDblClick;

    HWND editorHandle() const { return editor_; }

protected:
    void createParams(CreateParams& params) override;
    void handleCreated() override;
    void paint(Canvas& canvas) override;
    void resize() override;
    void focusEntered() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void placeEditor();
    void loadEditor();
    void editorChanged();
    HBRUSH editorBrush();

    std::vector<Entry> entries_;
    int row_ = -1;
    int keyWidth_ = 64;
    int valueWidth_ = 64;
    int rowHeight_ = 18;
    std::size_t editorMaxBytes_ = 0;
    HWND editor_ = nullptr;
    WNDPROC editorProc_ = nullptr;
    HFONT fontHandle_ = nullptr;
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = clNone;
    bool loadingEditor_ = false;
};

} // namespace penta
