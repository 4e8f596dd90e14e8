/*
 * Keeps the user-list panel's row records and decides their texts, order and selection, then
 * pushes each change into an IUserRowView. InfoList_ owns one TUserInfo per user and stays in the
 * same order as the view's rows. AddUser, DeleteUser and ColumnClick each change both together,
 * which lets RowOf return a record's index as its row. Cell texts come from CellText and RowTexts
 * over the visible tags, and other users' values are masked while HideInfo is set. The sort
 * direction lives in one process-wide state, and ColumnClick flips it per tag before sorting.
 */
#include "panels/UserListLogic.h"

#include "contracts/PluginHub.h"
#include "common/CommonFunctions50.h"
#include "common/PlayerText.h"
#include "common/StringFunctions50.h"

#include <algorithm>
#include <unordered_map>

// A function-local static is built on the first call and exists once per process, so the Sort_
// reference of every TUserListLogic binds to this same object and a header click in one list sets
// the next direction for all of them.
TUserListSortState& SharedUserListSort() {
    static TUserListSortState state;
    return state;
}

namespace {

// Text order without regard to the case of ASCII letters; other bytes compare as they stand.
int CompareTextNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Only ASCII A–Z are folded; bytes from 0x80 up, such as the bytes of double-byte
        // characters, compare as unsigned values, e.g. "abc" against "ABD" stops at c < d and
        // gives -1.
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" against "ABC" gives
    // -1, and equal lengths give 0.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

template <typename T>
int Compare3(T a, T b) {
    // Needs only < and >, e.g. 3 against 5 gives -1, 5 against 5 gives 0.
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareByTag(const TUserInfo& a, const TUserInfo& b, int tag) {
    switch (tag) {
    case ucUserID: return Compare3(a.UserID, b.UserID);
    case ucNick: return CompareTextNoCase(a.Nick, b.Nick);
    case ucLevel: return CompareTextNoCase(a.Level, b.Level);
    case ucMoney: return Compare3(a.Money, b.Money);
    case ucScore: return Compare3(a.Score, b.Score);
    // Every tag outside the five handled ones also lands here, so all rows compare equal and the
    // stable sort leaves the list as it was.
    default: return 0; // the second money has no order
    }
}

} // namespace

void SortUserInfos(std::vector<std::unique_ptr<TUserInfo>>& list, int Tag, bool Descending, std::int64_t OwnID) {
    // stable_sort keeps rows that compare equal in their previous order, so repeated sorts by
    // different tags act as secondary keys.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        const int c = CompareByTag(*a, *b, Tag);
        return Descending ? c > 0 : c < 0;
    });
    auto own = std::find_if(list.begin(), list.end(), [&](const auto& info) { return info->UserID == OwnID; });
    // rotate over [begin, own, own+1) moves the own record to the front and shifts those before it
    // back one place, e.g. B, A, Own, C becomes Own, B, A, C; with no such ID nothing moves.
    if (own != list.end()) std::rotate(list.begin(), own, own + 1);
}

TUserListLogic::~TUserListLogic() = default;

// ---- Texts -----------------------------------------------------------------------------

std::string TUserListLogic::CellText(const TUserInfo& info, int Tag) const {
    const bool own = info.UserID == OwnID_;
    // Money2 is checked before Masked: the own row always shows it and every other row always
    // shows the masked text, whether HideInfo is set or not.
    if (Tag == ucMoney2) return own ? std::to_string(info.Money2) : kMaskedText;
    if (Masked(info)) return kMaskedText;
    switch (Tag) {
    case ucUserID: return std::to_string(info.UserID);
    case ucNick: return info.Nick;
    case ucLevel: return info.Level;
    case ucMoney: return std::to_string(info.Money);
    case ucScore: return std::to_string(info.Score);
    // Tags outside 0..5 give an empty text.
    default: return {};
    }
}

std::vector<std::string> TUserListLogic::RowTexts(const TUserInfo& info) const {
    std::vector<std::string> texts;
    for (int tag = 0; tag < kUserColumnCount; ++tag)
        if (ColumnVisible_[std::size_t(tag)]) texts.push_back(CellText(info, tag));
    return texts;
}

int TUserListLogic::ColumnOfTag(int Tag) const {
    // ColumnVisible checks the range, which also keeps begin() + Tag inside the array below.
    if (!ColumnVisible(Tag)) return -1;
    // The column is the count of visible tags before this one: with only tag 1 hidden, tag 3
    // counts tags 0 and 2 and gives column 2.
    return int(std::count(ColumnVisible_.begin(), ColumnVisible_.begin() + Tag, true));
}

int TUserListLogic::TagOfColumn(int Column) const {
    for (int tag = 0, column = 0; tag < kUserColumnCount; ++tag)
        if (ColumnVisible_[std::size_t(tag)] && column++ == Column) return tag;
    return -1;
}

int TUserListLogic::VisibleColumnCount() const {
    return int(std::count(ColumnVisible_.begin(), ColumnVisible_.end(), true));
}

void TUserListLogic::RefreshRow(int Row) {
    if (!View_ || Row < 0 || Row >= View_->RowCount()) return;
    // Rows bound to no data are left as they are.
    if (TUserInfo* info = View_->RowData(Row)) View_->SetRowTexts(Row, RowTexts(*info));
}

void TUserListLogic::RefreshInfo(const TUserInfo& info, int Row) {
    // The row is trusted to belong to info; only a negative row or a missing view is rejected.
    if (View_ && Row >= 0) View_->SetRowTexts(Row, RowTexts(info));
}

void TUserListLogic::RefreshAllRows() {
    if (!View_) return;
    View_->BeginUpdate();
    // Rows past the shorter of the two lists are left untouched.
    const int rows = std::min<int>(int(InfoList_.size()), View_->RowCount());
    for (int i = 0; i < rows; ++i)
        View_->SetRow(i, InfoList_[std::size_t(i)].get(), RowTexts(*InfoList_[std::size_t(i)]));
    View_->EndUpdate();
}

int TUserListLogic::RowOf(const TUserInfo* info) {
    // Without a view it reports -1 even for a listed record, so the score handlers below skip
    // every user.
    if (!View_) return -1;
    // Rows and InfoList are in step (every change goes to both), so a record's place is its row.
    for (std::size_t i = 0; i < InfoList_.size(); ++i)
        if (InfoList_[i].get() == info) return int(i);
    return -1;
}

TUserInfo* TUserListLogic::InfoOf(std::int64_t UserID) const {
    // A linear scan that returns the first record with the ID.
    for (const auto& info : InfoList_)
        if (info->UserID == UserID) return info.get();
    return nullptr;
}

void TUserListLogic::Fill(TUserInfo& info, const STRU_PLUGIN_USERINFO& rec) {
    info.UserID = rec.UserID;
    info.Seat = rec.Seat;
    info.Seated = rec.Seated;
    info.FaceNo = rec.FaceNo;
    info.IconIndex = rec.IconIndex;
    // The nick is taken from the record's field and made single-line.
    info.Nick = penta::OneLine(penta::FieldText(rec.NickName));
    info.Level = GetLevelName(rec.Money, rec.Score);
    // Cleared so a refilled user no longer shows the change of an earlier result; Record is not
    // set here, and the callers set it.
    info.ChangeText.clear();
    info.Score = rec.Score;
    info.Money = rec.Money;
    info.Money2 = rec.Money2;
}

// ---- The panel contract ------------------------------------------------------------------

std::int64_t TUserListLogic::GetSelectedUserID() {
    if (!View_) return 0;
    const int row = View_->SelectedRow();
    const TUserInfo* info = row >= 0 ? View_->RowData(row) : nullptr;
    // 0 stands for no selection: no view, no selected row or a row without data.
    return info ? info->UserID : 0;
}

void TUserListLogic::SelectUser(std::int64_t UserID) {
    if (!View_) return;
    // Searches the view's row data, not InfoList_, and selects the first match; an unlisted ID
    // changes nothing.
    for (int i = 0, n = View_->RowCount(); i < n; ++i)
        if (const TUserInfo* info = View_->RowData(i); info && info->UserID == UserID) {
            View_->SelectRow(i);
            return;
        }
}

void TUserListLogic::SetHideInfo(bool Value) {
    // The base class stores the flag first, so the refresh below already masks or unmasks with the
    // new value.
    TCustomPluginUser::SetHideInfo(Value);
    RefreshAllRows();
}

void TUserListLogic::AddUserList(int Count, const STRU_PLUGIN_USERINFO* Records) {
    // A null array is ignored, and a Count of zero or less adds nothing.
    if (!Records) return;
    if (View_) View_->BeginUpdate();
    for (int i = 0; i < Count; ++i) AddUser(Records[i]);
    if (View_) View_->EndUpdate();
    // The own user is selected only after the whole batch, and only if a row for the own ID
    // exists.
    SelectUser(OwnID_);
}

void TUserListLogic::AddUser(const STRU_PLUGIN_USERINFO& User) {
    // The base class handles the user first; the row is then built from the hub's stored record
    // rather than from the argument.
    TCustomPluginUser::AddUser(User);
    // Without a hub or a view only the base class sees the user and no row is made.
    if (!Share || !View_) return;
    STRU_PLUGIN_USERINFO* rec = Share->FindUser(User.UserID);
    if (!rec) return;
    int row;
    TUserInfo* shown;
    // A known user is refilled in place and keeps its row.
    if (TUserInfo* info = InfoOf(User.UserID)) {
        Fill(*info, *rec);
        info->Record = rec;
        row = RowOf(info);
        shown = info;
    } else {
        auto added = std::make_unique<TUserInfo>();
        Fill(*added, *rec);
        added->Record = rec;
        TUserInfo* data = added.get();
        shown = data;
        const bool own = User.UserID == OwnID_;
        // The own user goes to row 0 and to the front of InfoList_, and others are appended, so
        // rows and records stay in step and the own row stays first.
        row = own ? 0 : View_->RowCount();
        InfoList_.insert(own ? InfoList_.begin() : InfoList_.end(), std::move(added));
        // One cell fewer than the visible columns, because the first visible column is the row
        // caption; max keeps it at 0 when no column is visible.
        View_->InsertRow(row, data, std::max(VisibleColumnCount() - 1, 0));
    }
    RefreshInfo(*shown, row);
    // The first user ever listed is selected automatically.
    if (InfoList_.size() == 1) View_->SelectRow(0);
}

void TUserListLogic::DeleteUser(std::int64_t UserID) {
    auto it =
        std::find_if(InfoList_.begin(), InfoList_.end(), [&](const auto& info) { return info->UserID == UserID; });
    if (it == InfoList_.end()) return;
    // The index is taken before the erase invalidates the iterator.
    const int row = int(it - InfoList_.begin()); // rows and InfoList are in step
    // Moving the pointer out keeps the record alive until the function returns, while the view
    // still deletes the row that points to it.
    std::unique_ptr<TUserInfo> info = std::move(*it);
    InfoList_.erase(it);
    // The record leaves InfoList_ even when there is no view or the view has fewer rows.
    if (!View_ || row >= View_->RowCount()) return;
    const bool wasSelected = View_->SelectedRow() == row;
    View_->DeleteRow(row);
    // When the selected row goes, the selection moves to row 0 if any row is left.
    if (wasSelected && View_->RowCount() > 0) View_->SelectRow(0);
}

void TUserListLogic::UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID) {
    TCustomPluginUser::UserSeatChanged(Seat, Seated, Changed, UserID);
    // Nothing changes unless the seat really changed and a hub is attached; the texts are not
    // refreshed, since no column shows the seat.
    if (!Changed || !Share) return;
    for (auto& info : InfoList_)
        if (info->UserID == UserID) {
            info->Seat = Seat;
            info->Seated = Seated ? 1 : 0;
        }
}

void TUserListLogic::GameScoreResult(std::uint8_t, int Count, const TScoreResultArray& Results) {
    // The count is kept to the array, e.g. 10 with 4 entries gives 4 and -3 gives 0.
    Count = std::clamp(Count, 0, int(Results.size()));
    for (int i = 0; i < Count; ++i) {
        const TScoreResult& r = Results[std::size_t(i)];
        TUserInfo* info = InfoOf(r.UserID);
        const int row = info ? RowOf(info) : -1;
        // Users without a record or without a row are skipped.
        if (row < 0) continue;
        // Results replace Score and Money with absolute values, and only the change text comes
        // from ScoreChange.
        info->Score = r.Score;
        info->Money = r.Money;
        info->ChangeText = SignedIntText(r.ScoreChange);
        info->Level = GetLevelName(info->Money, info->Score);
        RefreshInfo(*info, row);
    }
}

// Deltas add to the totals instead of replacing them, and they write the sums back into the hub's
// record, e.g. Score 100 with ScoreChange -20 becomes 80 in both; the row texts are not refreshed
// here.
void TUserListLogic::AddScoreDeltas(std::uint8_t, int Count, const TScoreResultArray& Deltas) {
    Count = std::clamp(Count, 0, int(Deltas.size()));
    for (int i = 0; i < Count; ++i) {
        const TScoreResult& d = Deltas[std::size_t(i)];
        TUserInfo* info = InfoOf(d.UserID);
        STRU_PLUGIN_USERINFO* rec = Share ? Share->FindUser(d.UserID) : nullptr;
        // A user missing its record, its row or the hub's record is skipped whole, so the two
        // copies never drift apart.
        if (!info || RowOf(info) < 0 || !rec) continue;
        info->Score += d.ScoreChange;
        info->Money += d.MoneyChange;
        info->ChangeText = SignedIntText(d.ScoreChange);
        info->Level = GetLevelName(info->Money, info->Score);
        rec->Score = info->Score;
        rec->Money = info->Money;
    }
}

void TUserListLogic::Initialize() {
    // OwnID_ stays 0 without a hub; the own-row-first rule and the masking rely on it being set
    // before users are added.
    if (Share) OwnID_ = Share->MyUserID();
}

void TUserListLogic::LoadOptions() {
    penta::IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    // Looking is allowed when there is no option file or no such key.
    SetCanLook(ini ? ini->ReadBool("Option", "CanLook", true) : true);
}

// ---- Columns -------------------------------------------------------------------------------

void TUserListLogic::HideColumn(int Tag) {
    // The column is found before the flag is cleared, because ColumnOfTag returns -1 for a hidden
    // tag; an already hidden tag does nothing.
    const int column = ColumnOfTag(Tag);
    if (column < 0) return;
    ColumnVisible_[std::size_t(Tag)] = false;
    if (View_) View_->DeleteViewColumn(column);
    // Every row now needs one text fewer, so all rows are rebuilt.
    RefreshAllRows();
}

void TUserListLogic::SetColumnWidth(int Tag, int Width) {
    const int column = ColumnOfTag(Tag);
    // A width of 0 leaves the column as it is.
    if (Width != 0 && column >= 0 && View_) View_->SetViewColumnWidth(column, Width);
}

void TUserListLogic::SetColumnCaption(int Tag, const std::string& Caption) {
    const int column = ColumnOfTag(Tag);
    if (column >= 0 && View_) View_->SetViewColumnCaption(column, Caption);
}

// ---- Events --------------------------------------------------------------------------------

void TUserListLogic::ColumnClick(int Tag) {
    if (Tag < 0 || Tag >= kUserColumnCount) return;
    // The tag is recorded even while info is hidden; in that case no sort happens and the
    // direction is not flipped.
    Sort_.Tag = Tag;
    if (HideInfo) return;
    int& descending = Sort_.Descending[std::size_t(Tag)];
    // The flag starts at 1, so the first click sets it to 0 and sorts ascending, and the next
    // click sets 1 and sorts descending.
    descending = descending == 1 ? 0 : 1;
    SortUserInfos(InfoList_, Tag, descending == 1, OwnID_);
    // Rows that move with their users keep their texts (and the selection its user);
    // a view that cannot move them is rebound row by row.
    std::unordered_map<const TUserInfo*, int> places;
    // Each record is mapped to its new index, so the view can move every row together with its
    // data.
    for (std::size_t i = 0; i < InfoList_.size(); ++i) places[InfoList_[i].get()] = int(i);
    const auto place = [&places](const TUserInfo* info) {
        const auto it = places.find(info);
        // Data that is not in the list is sent one place past the last index.
        return it == places.end() ? int(places.size()) : it->second;
    };
    // Rows are rebound one by one when the view is missing, holds a different number of rows, or
    // cannot move rows.
    if (!View_ || View_->RowCount() != int(InfoList_.size()) || !View_->MoveRows(place)) RefreshAllRows();
}

void TUserListLogic::MentionSelected() {
    if (!View_) return;
    const int row = View_->SelectedRow();
    const TUserInfo* info = row >= 0 ? View_->RowData(row) : nullptr;
    if (!info) return;
    // While HideInfo is set the masked text goes in for any row, the own row included.
    InsertChatText(HideInfo ? std::string(kMaskedText) : info->Nick, 1);
}

void TUserListLogic::RightButtonPressed() {
    // The menu needs exactly one selected row.
    if (!View_ || View_->SelectedCount() != 1) return;
    const std::int64_t id = GetSelectedUserID();
    // IDs of 0 or less, including the 0 meaning no selection, open no menu.
    if (id > 0) PopupUserMenu(id);
}

std::string FitCaption(const std::string& Caption, int Width, const std::function<int(std::string_view)>& TextWidth) {
    // A caption that already fits is returned unchanged.
    if (TextWidth(Caption) <= Width) return Caption;
    // Character ends: after each single byte, after each lead byte's pair.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < Caption.size();) {
        // A lead byte that is the last byte counts as a one-byte character, e.g. "A", a two-byte
        // character and "B" give the ends 1, 3, 4.
        i += penta::IsGbkLeadByte(static_cast<unsigned char>(Caption[i])) && i + 1 < Caption.size() ? 2 : 1;
        ends.push_back(i);
    }
    // Only an empty caption that does not fit reaches this point, and it is returned as it is.
    if (ends.empty()) return Caption;
    // The first character with "..." is the fallback and is returned even when it is too wide
    // itself.
    std::string best = Caption.substr(0, ends.front()) + "...";
    for (std::size_t end : ends) {
        std::string candidate = Caption.substr(0, end) + "...";
        // The loop stops at the first candidate that is too wide, taking widths to grow with
        // length: with ends 1, 3, 4 and room for up to the second character, it returns the first
        // two characters followed by "...".
        if (TextWidth(candidate) > Width) break;
        best = std::move(candidate);
    }
    return best;
}
