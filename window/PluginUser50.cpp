/*
 * The panel holds a report list view whose items carry only TUserInfo pointers, and it serves as
 * the row view through which TUserListLogic inserts, deletes, selects and sorts rows. The view
 * asks for cell texts as it needs them through ItemText and RowTexts, so refreshing a row means
 * repainting it. Custom drawing colours unselected rows and paints selected rows wholly by hand. A
 * double click is posted back to the panel as WM_MENTIONUSER and handled in windowProc.
 */
#include "window/PluginUser50.h"

#include "framework/ImageList.h"
#include "framework/Canvas.h"
#include "framework/Module.h"

using namespace penta;

TPluginUser50::TPluginUser50(Component* owner) : TVevevuPanel(owner) {
    UserListView_ = new TCardVEXListView;
    UserListView_->OnCustomDrawItem = [this](NMLVCUSTOMDRAW& draw, bool& defaultDraw) {
        CustomDrawItem(draw, defaultDraw);
    };
    UserListView_->OnItemText = [this](void* data, int column) { return ItemText(data, column); };
    // The clicked column's position is turned into its tag before the logic sees it, so sorting
    // follows the column and not its place.
    UserListView_->OnColumnClick = [this](int column) { ColumnClick(TagOfColumn(column)); };
    // Posting defers the mention until the view's click handling has returned. The view's handle
    // goes in wParam so windowProc can check the sender.
    UserListView_->onDblClick = [this] {
        if (handleAllocated())
            PostMessageW(hwnd_, WM_MENTIONUSER, reinterpret_cast<WPARAM>(UserListView_->handle()), 0);
    };
    UserListView_->OnSelectItem = [this](int, bool selected) {
        if (selected) NotifySelectChange();
    };
    UserListView_->onMouseDown = [this](MouseButton button, unsigned, int, int) {
        if (button == MouseButton::Right) RightButtonPressed();
    };
    setBounds(left(), top(), 242, 160);
    SetTitleHeight(0);
    UserListView_->setParent(this);
    UserListView_->setAlign(Align::Client);
    UserListView_->SetReadOnly(true);
    UserListView_->SetRowSelect(true);
    UserListView_->HeaderBgColor = 0xFF0000;
    UserListView_->HeaderFontColor = 0xFFFFFF;
    UserListView_->HeaderSplitColor = 0x0000FF;
    // One empty column of width 50 is made for each tag.
    for (int tag = 0; tag < kUserColumnCount; ++tag) UserListView_->AddColumn("", 50);
    SetRowView(this);
}

TPluginUser50::~TPluginUser50() {
    beginDestroy();
    // The panel is detached as the row view before its items are cleared and the view is deleted.
    SetRowView(nullptr);
    UserListView_->ClearItems();
    delete UserListView_;
    UserListView_ = nullptr;
}

void TPluginUser50::Loaded() { UserListView_->SkinHeader(); }

void TPluginUser50::NotifySelectChange() {
    if (OnSelectChange) OnSelectChange();
}

// Repaints only on a real change. When there is no view yet, it just stores the colour.
void TPluginUser50::SetColor(std::uint32_t& field, TColor value) {
    if (field == value) return;
    field = value;
    if (UserListView_) UserListView_->invalidate();
}

void TPluginUser50::SetRow(int index, TUserInfo* data, const std::vector<std::string>& texts) {
    // The pointer is rebound only when it differs, which saves a message for unchanged rows.
    if (UserListView_->ItemData(index) != data) UserListView_->SetItemData(index, data);
    SetRowTexts(index, texts);
}

namespace {

// Each item's lParam is its TUserInfo pointer, and place points to the caller's function. Places 2
// and 5 give -1, so a sorts before b. The pointer is valid only during the synchronous SortItems
// call.
int CALLBACK CompareRowPlaces(LPARAM a, LPARAM b, LPARAM place) {
    const auto& placeOf = *reinterpret_cast<const std::function<int(const TUserInfo*)>*>(place);
    const int x = placeOf(reinterpret_cast<const TUserInfo*>(a)), y = placeOf(reinterpret_cast<const TUserInfo*>(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

bool TPluginUser50::MoveRows(const std::function<int(const TUserInfo*)>& place) {
    // The view sorts its own items: one message instead of rebinding every row.
    return UserListView_->SortItems(CompareRowPlaces, reinterpret_cast<LPARAM>(&place));
}

// The view asks for a row's texts when it draws or reads them; they are always its
// user's as the list shows them now, so new texts only need the row repainted. Filling
// the view costs one message per row instead of one per cell.
void TPluginUser50::SetRowTexts(int index, const std::vector<std::string>&) { UserListView_->RedrawItem(index); }

// Null data or a negative column gives an empty text, and so does a column past the end of the
// row's texts. The whole row's texts are built for each cell asked for.
std::string TPluginUser50::ItemText(void* data, int column) const {
    if (!data || column < 0) return {};
    const std::vector<std::string> texts = RowTexts(*static_cast<const TUserInfo*>(data));
    return static_cast<std::size_t>(column) < texts.size() ? texts[std::size_t(column)] : std::string();
}

LRESULT TPluginUser50::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The view sends its notifications to this panel as its parent, so they are offered to the
    // view first; any it does not handle go to the base.
    if (message == WM_NOTIFY && lParam) {
        bool handled = false;
        LRESULT result = UserListView_->HandleNotify(*reinterpret_cast<NMHDR*>(lParam), handled);
        if (handled) return result;
    } else if (message == WM_MENTIONUSER) {
        // The mention runs only if the posted handle is still the view's current window.
        if (UserListView_->handleAllocated() && reinterpret_cast<HWND>(wParam) == UserListView_->handle())
            MentionSelected();
        return 0;
    }
    return TVevevuPanel::windowProc(message, wParam, lParam);
}

// Unselected rows only get their colours and are still drawn by the view. Selected rows turn
// default drawing off and are filled, written and iconed here.
void TPluginUser50::CustomDrawItem(NMLVCUSTOMDRAW& draw, bool& defaultDraw) {
    const int index = static_cast<int>(draw.nmcd.dwItemSpec);
    const auto* info = reinterpret_cast<const TUserInfo*>(draw.nmcd.lItemlParam);
    if (!info) return;
    const bool own = info->UserID == OwnID();
    HWND view = UserListView_->handle();
    if (!UserListView_->ItemSelected(index)) {
        const TUserRowColors::Pair c = Colors_.For(own, false);
        draw.clrText = colorToRGB(c.Font);
        draw.clrTextBk = colorToRGB(c.Back);
        return;
    }
    defaultDraw = false;
    const TUserRowColors::Pair c = Colors_.For(own, true);
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    r.left += 2;
    // When the vertical scroll position equals index + 1, the rectangle loses its last 2 pixels,
    // and those two rows are redrawn in the list's colour below.
    const bool lastVisibleLine = GetScrollPos(view, SB_VERT) == index + 1;
    if (lastVisibleLine) r.bottom -= 2;
    Canvas canvas(draw.nmcd.hdc);
    canvas.setBrushColor(c.Back);
    canvas.fillRect(r);
    canvas.setFont(UserListView_->font());
    canvas.setFontColor(c.Font);
    canvas.setBrushStyle(BrushStyle::Clear);
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    // The column count comes from the header; without a header no cells are drawn.
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const std::vector<std::string> texts = RowTexts(*info);
    for (int column = 0; column < columns; ++column) DrawSelectedCell(canvas, draw.nmcd.hdc, index, column, texts);
    if (lastVisibleLine) {
        canvas.setPenColor(UserListView_->color());
        for (int y : {r.bottom, r.bottom + 1}) {
            canvas.moveTo(r.left, y);
            canvas.lineTo(r.right, y);
        }
    }
}

// The text alignment comes from the column's justify bits and defaults to left. The first column
// is indented 2 pixels and draws the item's icon when there is an image list and an image index of
// 0 or more. Other columns are padded 6 pixels on each side. A column without a text is skipped,
// and long texts end in an ellipsis.
void TPluginUser50::DrawSelectedCell(Canvas& canvas, HDC dc, int index, int column,
                                     const std::vector<std::string>& texts) {
    HWND view = UserListView_->handle();
    RECT cell{LVIR_LABEL, column, 0, 0};
    SendMessageW(view, LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
    LVCOLUMNW format{};
    format.mask = LVCF_FMT;
    SendMessageW(view, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&format));
    UINT align = DT_LEFT;
    if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) align = DT_RIGHT;
    else if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) align = DT_CENTER;
    if (column == 0) {
        cell.left += 2;
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (UserListView_->SmallImages() && item.iImage >= 0) {
            RECT icon{LVIR_ICON, 0, 0, 0};
            SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon));
            DrawListImage(UserListView_->SmallImages(), item.iImage, dc, icon.left, icon.top, ILD_TRANSPARENT);
        }
    } else {
        cell.left += 6;
        cell.right -= 6;
    }
    if (static_cast<std::size_t>(column) >= texts.size()) return;
    canvas.drawText(texts[std::size_t(column)], cell, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
}
