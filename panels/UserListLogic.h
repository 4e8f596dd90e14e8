#pragma once
// What the user list panel decides, apart from its window: one TUserInfo row record
// per user at the table, the cell texts of the six column tags with other users'
// data masked in anonymous rooms, sorting by a column with the own row kept on top,
// results and score deltas, the chat mention of a double click and the user menu of
// a right click. The rows themselves live in a view (the list view on Windows, a
// recording fake in tests) reached through IUserRowView.

#include "contracts/PanelBases.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One listed user.
struct TUserInfo {
    std::int64_t UserID = 0;
    std::uint8_t Seat = 0;
    std::uint8_t Seated = 0;
    std::int32_t FaceNo = 0;
    std::int32_t IconIndex = 0;
    std::string Nick;
    std::string Level;
    std::string ChangeText; // signed change of Score after a result, else empty
    std::int64_t Score = 0;
    std::int64_t Money = 0;
    std::int64_t Money2 = 0;
    STRU_PLUGIN_USERINFO* Record = nullptr; // the hub's stored record, not owned
};

// Column tags; each column of the view carries one, columns are made in tag order.
enum TUserColumn : int { ucUserID = 0, ucNick = 1, ucLevel = 2, ucMoney = 3, ucScore = 4, ucMoney2 = 5 };
inline constexpr int kUserColumnCount = 6;
inline constexpr const char* kMaskedText = "****";

// The rows of the list as the panel keeps them: row i shows one TUserInfo, its
// first visible column as the row caption and the others as cells 1, 2, ...
class IUserRowView {
public:
    virtual ~IUserRowView() = default;
    virtual int RowCount() = 0;
    // A new row at index (index == RowCount() appends) with an empty caption and
    // cellCount empty cells after it.
    virtual void InsertRow(int index, TUserInfo* data, int cellCount) = 0;
    virtual void DeleteRow(int index) = 0;
    virtual TUserInfo* RowData(int index) = 0;
    // Binds the row to data and shows the texts: texts[0] the caption, then the cells.
    virtual void SetRow(int index, TUserInfo* data, const std::vector<std::string>& texts) = 0;
    // Shows the texts on a row that keeps its data.
    virtual void SetRowTexts(int index, const std::vector<std::string>& texts) = 0;
    // The selected row, or -1.
    virtual int SelectedRow() = 0;
    virtual int SelectedCount() = 0;
    virtual void SelectRow(int index) = 0;
    virtual void DeleteViewColumn(int column) = 0;
    virtual void SetViewColumnWidth(int column, int width) = 0;
    virtual void SetViewColumnCaption(int column, const std::string& caption) = 0;
    // Many rows change at once: the view may hold its repainting until EndUpdate.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    // Puts the rows in a new order, each row taking its data, texts and selection
    // along: the row of data d goes to place place(d). False when the view cannot
    // move rows (nothing changed), and the caller rebinds every row instead.
    virtual bool MoveRows(const std::function<int(const TUserInfo*)>& place) {
        (void)place;
        return false;
    }
};

// The sort state that every user list of the process shares: the tag last clicked
// (-1 none yet) and, per tag, 1 while the next click sorts ascending.
struct TUserListSortState {
    int Tag = -1;
    std::array<int, kUserColumnCount> Descending{1, 1, 1, 1, 1, 1};

    // Back to the state of a fresh process (for tests).
    void Reset() { *this = TUserListSortState{}; }
};

// The one sort state of the process.
TUserListSortState& SharedUserListSort();

class TUserListLogic : public TCustomPluginUser {
public:
    TUserListLogic() = default;
    ~TUserListLogic() override;

    // The rows; must be set before the hub calls the panel, and outlive it.
    void SetRowView(IUserRowView* view) { View_ = view; }
    const std::vector<std::unique_ptr<TUserInfo>>& InfoList() const { return InfoList_; }
    std::int64_t OwnID() const { return OwnID_; }
    bool ColumnVisible(int tag) const { return tag >= 0 && tag < kUserColumnCount && ColumnVisible_[std::size_t(tag)]; }

    // ---- The panel contract ----
    std::int64_t GetSelectedUserID() override;
    void SelectUser(std::int64_t UserID) override;
    void SetHideInfo(bool Value) override;
    void AddUserList(int Count, const STRU_PLUGIN_USERINFO* Records) override;
    void AddUser(const STRU_PLUGIN_USERINFO& User) override;
    void DeleteUser(std::int64_t UserID) override;
    void UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID) override;
    void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results) override;
    void AddScoreDeltas(std::uint8_t Kind, int Count, const TScoreResultArray& Deltas) override;
    void Initialize() override;
    void LoadOptions() override;

    // ---- Column operations of the main window ----
    void HideColumn(int Tag);
    void SetColumnWidth(int Tag, int Width);
    void SetColumnCaption(int Tag, const std::string& Caption);

    // ---- What the view's events turn into ----
    // A click on the header of the column with that tag.
    void ColumnClick(int Tag);
    // The double click, once it reaches the panel: mentions the selected user in the chat.
    void MentionSelected();
    // The right mouse button pressed on the view: the user menu of the selected user.
    void RightButtonPressed();

    // ---- Texts and order ----
    bool Masked(const TUserInfo& info) const { return HideInfo && info.UserID != OwnID_; }
    // The text of a column tag for a row.
    std::string CellText(const TUserInfo& info, int Tag) const;
    // The texts of the visible columns, in tag order (caption first).
    std::vector<std::string> RowTexts(const TUserInfo& info) const;
    // The view column that shows the tag, or -1 when it is hidden; and back.
    int ColumnOfTag(int Tag) const;
    int TagOfColumn(int Column) const;
    void RefreshRow(int Row);
    // Refreshes the row of a record known to be at that row.
    void RefreshInfo(const TUserInfo& info, int Row);
    void RefreshAllRows();

    // The sort state this list follows (the one all user lists of the process share).
    TUserListSortState& SortState() const { return Sort_; }

protected:
    int RowOf(const TUserInfo* info);
    TUserInfo* InfoOf(std::int64_t UserID) const;
    void Fill(TUserInfo& info, const STRU_PLUGIN_USERINFO& rec);
    int VisibleColumnCount() const;

    TUserListSortState& Sort_ = SharedUserListSort();
    IUserRowView* View_ = nullptr;
    std::vector<std::unique_ptr<TUserInfo>> InfoList_;
    std::int64_t OwnID_ = 0;
    std::array<bool, kUserColumnCount> ColumnVisible_{true, true, true, true, true, true};
};

// Sorts rows by a tag's key (descending when asked) and moves the own row first,
// the others keeping their sorted order.
void SortUserInfos(std::vector<std::unique_ptr<TUserInfo>>& list, int Tag, bool Descending, std::int64_t OwnID);

// Colours of a row (0x00BBGGRR or system colours), by whose row it is and whether it is selected.
struct TUserRowColors {
    std::uint32_t SelfInfoBack, SelfInfoFont, ListItemBack, ListItemFont;
    std::uint32_t SelfSelectBack, SelfSelectFont, SelectBack, SelectFont;
    struct Pair {
        std::uint32_t Back, Font;
    };
    Pair For(bool own, bool selected) const {
        if (selected) return own ? Pair{SelfSelectBack, SelfSelectFont} : Pair{SelectBack, SelectFont};
        return own ? Pair{SelfInfoBack, SelfInfoFont} : Pair{ListItemBack, ListItemFont};
    }
};

// A column caption fitted to a width: unchanged when it fits, else the longest
// prefix followed by "..." that fits, at least the first character and "...".
// Prefixes end on character boundaries, so a two-byte character is never split.
std::string FitCaption(const std::string& Caption, int Width, const std::function<int(std::string_view)>& TextWidth);
