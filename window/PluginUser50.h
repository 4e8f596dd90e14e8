#pragma once
// TPluginUser50, the user list of the table window: everybody at the table in a
// report list view with a skinned header, rows painted in the panel's colours (own
// row and others, selected or not), other users' data masked in anonymous rooms,
// sorting by a header click, a double click that mentions the user in the chat and
// a right click that opens the hub's user menu.

#include <functional>

#include "controls/VevevuPanel.h"
#include "panels/UserListLogic.h"
#include "window/UserView.h"

class TPluginUser50 : public TVevevuPanel, public TUserListLogic, private IUserRowView {
public:
    // Posted to itself by a double click on the view (wParam: the view's window).
    static constexpr UINT WM_MENTIONUSER = 0x40B;

    explicit TPluginUser50(penta::Component* owner = nullptr);
    ~TPluginUser50() override;

    TCardVEXListView* UserListView() const { return UserListView_; }

    TUserRowColors Colors() const { return Colors_; }
    void SetSelfInfoBackColor(penta::TColor v) { SetColor(Colors_.SelfInfoBack, v); }
    void SetSelfInfoFontColor(penta::TColor v) { SetColor(Colors_.SelfInfoFont, v); }
    void SetListItemBackColor(penta::TColor v) { SetColor(Colors_.ListItemBack, v); }
    void SetListItemFontColor(penta::TColor v) { SetColor(Colors_.ListItemFont, v); }
    void SetSelfSelectBackColor(penta::TColor v) { SetColor(Colors_.SelfSelectBack, v); }
    void SetSelfSelectFontColor(penta::TColor v) { SetColor(Colors_.SelfSelectFont, v); }
    void SetSelectBackColor(penta::TColor v) { SetColor(Colors_.SelectBack, v); }
    void SetSelectFontColor(penta::TColor v) { SetColor(Colors_.SelectFont, v); }
    void SetHeaderBgColor(penta::TColor v) { UserListView_->HeaderBgColor = v; }
    void SetHeaderFontColor(penta::TColor v) { UserListView_->HeaderFontColor = v; }
    void SetHeaderSplitColor(penta::TColor v) { UserListView_->HeaderSplitColor = v; }
    void SetHeaderBgPic(const penta::Picture* v) { UserListView_->SetHeaderBgPicture(v); }
    void SetHeaderSplitterPic(const penta::Picture* v) { UserListView_->SetHeaderSplitPicture(v); }
    void SetUserListColor(penta::TColor v) { UserListView_->SetBackColor(v); }

    // Fired when a row becomes selected.
    std::function<void()> OnSelectChange;

    void NotifySelectChange() override;
    // Once the panel's properties are set: skins the view's header.
    void Loaded();

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetColor(std::uint32_t& field, penta::TColor value);
    void CustomDrawItem(NMLVCUSTOMDRAW& draw, bool& defaultDraw);
    std::string ItemText(void* data, int column) const;
    // One cell of a selected row: its icon in the first column, its text in the column's alignment.
    void DrawSelectedCell(penta::Canvas& canvas, HDC dc, int index, int column, const std::vector<std::string>& texts);

    // The rows, kept by the list view.
    int RowCount() override { return UserListView_->ItemCount(); }
    void InsertRow(int index, TUserInfo* data, int cellCount) override {
        UserListView_->InsertItem(index, data, cellCount);
    }
    void DeleteRow(int index) override { UserListView_->DeleteItem(index); }
    TUserInfo* RowData(int index) override { return static_cast<TUserInfo*>(UserListView_->ItemData(index)); }
    void SetRow(int index, TUserInfo* data, const std::vector<std::string>& texts) override;
    void SetRowTexts(int index, const std::vector<std::string>& texts) override;
    int SelectedRow() override { return UserListView_->Selected(); }
    int SelectedCount() override { return UserListView_->SelectedCount(); }
    void SelectRow(int index) override { UserListView_->Select(index); }
    void DeleteViewColumn(int column) override { UserListView_->DeleteColumn(column); }
    void SetViewColumnWidth(int column, int width) override { UserListView_->SetColumnWidth(column, width); }
    void SetViewColumnCaption(int column, const std::string& caption) override {
        UserListView_->SetColumnCaption(column, caption);
    }
    void BeginUpdate() override { UserListView_->BeginUpdate(); }
    void EndUpdate() override { UserListView_->EndUpdate(); }
    bool MoveRows(const std::function<int(const TUserInfo*)>& place) override;

    TCardVEXListView* UserListView_ = nullptr;
    TUserRowColors Colors_{0xFF0000, 0x0000FF, 0xFF000011, 0, 0xFF0000, 0xFFFFFF, 0xFF0000, 0xFFFFFF};
};
