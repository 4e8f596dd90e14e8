// The user list's decisions with the real hub and a recording row view: which rows
// exist and in which order, what their cells say (masked or not), sorting, results,
// the chat mention and the user menu.

#include "tests/bridge/HubFakes.h"
#include "tests/support/HubPackets.h"
#include "panels/UserListLogic.h"

#include <gtest/gtest.h>

#include <algorithm>

using packets::User;

namespace {

// Records what the list does to a row view: each row is a data pointer plus cell texts, alongside
// column captions and widths and one selected index, which shifts the way a list view's would when
// rows are inserted or deleted above it.
class Rows : public IUserRowView {
public:
    struct Row {
        // The list's own record; expectRowsMatchHub compares these pointers by identity with
        // InfoList().
        TUserInfo* data;
        std::vector<std::string> texts;
    };
    std::vector<Row> rows;
    // Six blank captions and widths of 50 to start with; DeleteViewColumn shrinks both vectors, so
    // indexes after a hidden column move left.
    std::vector<std::string> columns = std::vector<std::string>(kUserColumnCount);
    std::vector<int> widths = std::vector<int>(kUserColumnCount, 50);
    // -1 means no row; SelectedCount derives 0 or 1 from it.
    int selected = -1;

    int RowCount() override { return int(rows.size()); }
    void InsertRow(int index, TUserInfo* data, int cellCount) override {
        // A selection at or below the new row moves down with it: selected 0, insert at 0, and it
        // becomes 1, still on the same user.
        rows.insert(rows.begin() + index, Row{data, std::vector<std::string>(std::size_t(cellCount) + 1)});
        if (selected >= index) ++selected;
    }
    void DeleteRow(int index) override {
        // Deleting the selected row clears the selection; one below moves up, e.g. selected 3,
        // delete 1, gives 2.
        rows.erase(rows.begin() + index);
        if (selected == index) selected = -1;
        else if (selected > index) --selected;
    }
    TUserInfo* RowData(int index) override { return rows[std::size_t(index)].data; }
    void SetRow(int index, TUserInfo* data, const std::vector<std::string>& texts) override {
        // Replaces the data pointer and the texts together, so a row can take another user's
        // record.
        rows[std::size_t(index)] = Row{data, texts};
    }
    void SetRowTexts(int index, const std::vector<std::string>& texts) override {
        rows[std::size_t(index)].texts = texts;
    }
    int SelectedRow() override { return selected; }
    int SelectedCount() override { return selected >= 0 ? 1 : 0; }
    void SelectRow(int index) override { selected = index; }
    void DeleteViewColumn(int column) override {
        columns.erase(columns.begin() + column);
        widths.erase(widths.begin() + column);
    }
    void SetViewColumnWidth(int column, int width) override { widths[std::size_t(column)] = width; }
    void SetViewColumnCaption(int column, const std::string& caption) override {
        columns[std::size_t(column)] = caption;
    }

    // ids() lists users in row order, and texts() finds a row by user id, returning an empty
    // vector when no row has it.
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (auto& r : rows) out.push_back(r.data->UserID);
        return out;
    }
    const std::vector<std::string>& texts(std::int64_t id) const {
        for (auto& r : rows)
            if (r.data->UserID == id) return r.texts;
        static const std::vector<std::string> none;
        return none;
    }
};

STRU_PLUGIN_USERINFO Rich(std::int64_t id, const std::string& nick, std::int64_t score, std::int64_t money,
                          std::uint8_t seat = 0, bool seated = false) {
    // Money2 is derived as id * 10, so user 1001 shows 10010 in the last cell.
    STRU_PLUGIN_USERINFO u = User(id, nick, seat, seated);
    u.Score = score;
    u.Money = money;
    u.Money2 = id * 10;
    return u;
}

struct UserListTest : ::testing::Test {
    fakes::Table t;
    Rows view;
    TUserListLogic list;

    void SetUp() override {
        // The sort state is shared, so it is reset before each test; otherwise a column clicked in
        // one test would order the next test's rows.
        SharedUserListSort().Reset();
        // The row view is attached before the hub links the list, and the table is opened as user
        // 1001 "me". The sent packets and log are then cleared so a test sees only its own
        // traffic.
        list.SetRowView(&view);
        t.hub.SetPluginUser(&list);
        t.open(0xABC, 1001, "me");
        t.host->sent.clear();
        t.log.lines.clear();
    }
    void enter(const STRU_PLUGIN_USERINFO& u) { t.receive(packets::UserEnter(u)); }
    // The rows always show the hub's users, one row each.
    void expectRowsMatchHub() {
        // Compares the sorted id sets first, then checks that each view row holds the list's
        // record at the same index, so the list's order and the view's agree.
        std::vector<std::int64_t> hub, rows = view.ids();
        for (auto& rec : t.hub.Users()) hub.push_back(std::int64_t{rec->UserID});
        std::sort(hub.begin(), hub.end());
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(hub, rows);
        ASSERT_EQ(list.InfoList().size(), view.rows.size());
        for (std::size_t i = 0; i < view.rows.size(); ++i) EXPECT_EQ(list.InfoList()[i].get(), view.rows[i].data);
    }
};

} // namespace

TEST_F(UserListTest, RowsFollowArrivalsWithTheOwnRowOnTop) {
    STRU_PLUGIN_USERINFO stranger = User(77, "ghost");
    // Called directly for a user the hub has never seen, AddUser adds no row.
    list.AddUser(stranger); // the hub does not know him
    EXPECT_TRUE(view.rows.empty());

    enter(Rich(2, "Bob", 120, 900, 1, true));
    EXPECT_EQ(view.selected, 0); // the first user is selected
    enter(Rich(3, "carol", 80, 50));
    enter(Rich(1001, "me", 100, 300, 0, true));
    // The own row arrives last but is placed on top.
    EXPECT_EQ(view.ids(), (std::vector<std::int64_t>{1001, 2, 3}));
    // Cells are ID, nick, an empty cell, money, score and Money2. Bob's Money2 (20) shows as
    // "****" even without hidden mode, while the own row shows its 10010.
    EXPECT_EQ(view.rows[1].texts, (std::vector<std::string>{"2", "Bob", "", "900", "120", "****"}));
    EXPECT_EQ(view.rows[0].texts, (std::vector<std::string>{"1001", "me", "", "300", "100", "10010"}));
    EXPECT_EQ(t.hub.GetDisplayName(2), "Bob"); // a linked, open list shows names
    // The own row was inserted above Bob, and the view shifted the selection from 0 to 1, so it
    // stays on Bob.
    EXPECT_EQ(list.GetSelectedUserID(), 2);    // later arrivals keep the selection
    expectRowsMatchHub();
}

TEST_F(UserListTest, ListPacketSelectsTheOwnRowAndSkipsRepeats) {
    // User 2 comes twice; only the first, "Bob", gets a row, and the own row is both first and
    // selected.
    t.receive(packets::UserList(
        {Rich(2, "Bob", 1, 1), Rich(1001, "me", 2, 2), Rich(2, "again", 3, 3), Rich(4, "dan", 4, 4)}));
    EXPECT_EQ(view.ids(), (std::vector<std::int64_t>{1001, 2, 4}));
    EXPECT_EQ(list.GetSelectedUserID(), 1001);
    EXPECT_EQ(view.texts(2)[1], "Bob");
    expectRowsMatchHub();
}

TEST_F(UserListTest, HiddenInfoMasksOtherRowsAndStopsSorting) {
    enter(Rich(1001, "me", 100, 300));
    enter(Rich(2, "Bob", 120, 900));
    enter(Rich(3, "al", 90, 10));
    // In hidden mode every cell of another user's row reads "****", the own row keeps its values,
    // and the hub's display name for others is masked as well.
    t.hub.SetUserPanelMode(true);
    EXPECT_EQ(view.texts(2), (std::vector<std::string>(6, "****")));
    EXPECT_EQ(view.texts(1001), (std::vector<std::string>{"1001", "me", "", "300", "100", "10010"}));
    EXPECT_EQ(t.hub.GetDisplayName(2), "****");

    // The click is still recorded as the sort tag, but the rows keep their arrival order.
    list.ColumnClick(ucScore);
    EXPECT_EQ(view.ids(), (std::vector<std::int64_t>{1001, 2, 3}));
    EXPECT_EQ(list.SortState().Tag, ucScore);

    view.selected = 0; // even the own row is mentioned as ****
    list.MentionSelected();
    EXPECT_TRUE(t.log.has("chat.InsertInputText ****"));
}

TEST_F(UserListTest, HeaderClicksSortAscendingThenDescendingOwnRowFirst) {
    enter(Rich(5, "eve", 50, 1));
    enter(Rich(1001, "me", 999, 2));
    enter(Rich(2, "Bob", 70, 3));
    enter(Rich(3, "al", 10, 4));
    struct Case {
        int tag;
        std::vector<std::int64_t> order;
    };
    // Clicking the same tag again reverses the order, and a new tag starts ascending; the own row
    // stays first in every case. Scores: al 10, eve 50, Bob 70. Money: eve 1, Bob 3, al 4.
    const Case clicks[] = {
        {ucScore, {1001, 3, 5, 2}},  {ucScore, {1001, 2, 5, 3}}, // ascending, then descending
        {ucNick, {1001, 3, 2, 5}},   {ucNick, {1001, 5, 2, 3}},  // case-insensitive: al, Bob, eve
        {ucUserID, {1001, 2, 3, 5}}, {ucMoney, {1001, 5, 2, 3}}, // money runs opposite to the IDs here
    };
    for (const Case& c : clicks) {
        list.ColumnClick(c.tag);
        EXPECT_EQ(view.ids(), c.order) << "tag " << c.tag;
        expectRowsMatchHub();
    }
}

TEST_F(UserListTest, DeletingRowsMovesTheSelectionOnlyWhenItsRowGoes) {
    // Rows are 1001, 2, 3 and 4, so index 2 is user 3.
    for (auto id : {1001, 2, 3, 4}) enter(Rich(id, "u" + std::to_string(id), 0, 0));
    view.selected = 2; // user 3
    // User 4's row lies below the selection, so the selection stays on user 3.
    t.receive(packets::UserLeave(4));
    EXPECT_EQ(list.GetSelectedUserID(), 3);
    // The selected row goes: the view clears the selection, and the list is then expected to
    // select row 0.
    t.receive(packets::UserLeave(3));
    EXPECT_EQ(view.selected, 0);
    // An unknown id changes no row.
    t.receive(packets::UserLeave(99)); // never entered
    EXPECT_EQ(view.ids(), (std::vector<std::int64_t>{1001, 2}));
    expectRowsMatchHub();
}

TEST_F(UserListTest, ResultsAndDeltasUpdateTheRows) {
    enter(Rich(1001, "me", 100, 300));
    enter(Rich(2, "Bob", 120, 900));
    TScoreResultArray results{};
    // The fields are read as user, score change, new score, money change, new money: Bob's 120 +
    // 15 = 135 and 900 - 20 = 880, and the own 100 - 15 = 85 and 300 + 20 = 320.
    results[0] = {2, 15, 135, -20, 880};
    results[1] = {1001, -15, 85, 20, 320};
    results[2] = {404, 1, 1, 1, 1}; // no such row
    t.receive(packets::GameResult(2, {results[0], results[1], results[2]}));
    // Index 1 is Bob, since the own row is first; a gain gets an explicit plus sign.
    EXPECT_EQ(list.InfoList()[1]->ChangeText, "+15");
    EXPECT_EQ(list.InfoList()[0]->ChangeText, "-15");
    EXPECT_EQ(view.texts(2)[3], "880");
    EXPECT_EQ(view.texts(2)[4], "135");

    TScoreResultArray deltas{};
    deltas[0] = {2, 5, 0, 7, 0};
    // The second and fourth fields are added to the list's record and to the hub's user: 135 + 5 =
    // 140 and 880 + 7 = 887.
    list.AddScoreDeltas(2, 1, deltas);
    EXPECT_EQ(list.InfoList()[1]->Score, 140);
    EXPECT_EQ(std::int64_t{t.hub.FindUser(2)->Score}, 140);
    EXPECT_EQ(std::int64_t{t.hub.FindUser(2)->Money}, 887);
    EXPECT_EQ(view.texts(2)[4], "135");  // deltas repaint nothing
    // The count is cut to the array's size; only entry 0 is nonzero, so Bob just gains another 5,
    // reaching 145.
    list.AddScoreDeltas(2, 500, deltas); // a count beyond the array is cut to it
    EXPECT_EQ(std::int64_t{t.hub.FindUser(2)->Score}, 145);
}

TEST_F(UserListTest, ColumnsOfTheMainWindow) {
    enter(Rich(1001, "me", 100, 300));
    // Hiding two of the six columns leaves four; hiding a column that is already hidden removes
    // nothing more.
    list.HideColumn(ucUserID);
    list.HideColumn(ucMoney2);
    list.HideColumn(ucMoney2); // already hidden
    // Width and caption calls take tags and map them to view columns, so ucNick is now column 0
    // and gets the 48.
    list.SetColumnWidth(ucNick, 48);
    list.SetColumnWidth(ucLevel, 0); // ignored
    list.SetColumnCaption(ucScore, "积分");
    list.SetColumnCaption(ucUserID, "ID"); // hidden: ignored
    EXPECT_EQ(view.columns, (std::vector<std::string>{"", "", "", "积分"}));
    EXPECT_EQ(view.widths, (std::vector<int>{48, 50, 50, 50}));
    // The own row loses its ID and Money2 cells.
    EXPECT_EQ(view.texts(1001), (std::vector<std::string>{"me", "", "300", "100"}));
}

TEST_F(UserListTest, MentionAndMenuFollowTheSelection) {
    enter(Rich(1001, "me", 0, 0, 0, true));
    enter(Rich(2, "Bob", 0, 0, 1, true));
    view.selected = -1;
    // With nothing selected, neither the menu nor the mention does anything.
    list.RightButtonPressed();
    list.MentionSelected();
    EXPECT_FALSE(t.log.has("platform.PopupUserMenu"));
    EXPECT_EQ(t.log.count("chat.InsertInputText"), 0u);

    view.selected = 1;
    list.MentionSelected();
    EXPECT_TRUE(t.log.has("chat.InsertInputText Bob"));
    list.RightButtonPressed();
    ASSERT_TRUE(t.log.has("platform.PopupUserMenu"));
    // The menu's second item carries the nickname, and the hub remembers user 2 as the menu's
    // user.
    EXPECT_EQ(t.platform.lastMenu[1].Caption, "昵称：Bob");
    EXPECT_EQ(t.hub.MenuUserID(), 2);
}

TEST_F(UserListTest, WatchRuleFollowsTheCanLookOption) {
    struct Case {
        const char* option; // "" leaves the key out
        bool sends;
    };
    // Each case builds its own table, view and list, because the option has to be written before
    // the table is opened.
    for (const Case& c : {Case{"", true}, Case{"0", false}}) {
        fakes::Table table;
        Rows rows;
        TUserListLogic panel;
        panel.SetRowView(&rows);
        table.hub.SetPluginUser(&panel);
        if (*c.option) table.options().WriteString("Option", "CanLook", c.option);
        table.open(0xABC, 1001, "me");
        table.receive(packets::UserEnter(Rich(1001, "me", 0, 0, 0, true)));
        table.host->sent.clear();
        // A watcher who is not seated enters. With the key absent, a look permission for 7 is
        // expected from 1001; with "0", none is. The watcher gets a row either way.
        table.receive(packets::UserEnter(Rich(7, "watcher", 0, 0, 0, false)));
        bool sent = false;
        for (auto& p : table.host->sent) sent |= p.bytes == penta::outbound::LookPermission(1001, 7, 1);
        EXPECT_EQ(sent, c.sends) << c.option;
        EXPECT_EQ(rows.ids(), (std::vector<std::int64_t>{1001, 7}));
    }
}

TEST_F(UserListTest, TwoHundredArrivalsAndBadNames) {
    STRU_PLUGIN_USERINFO odd = Rich(9, "", 0, 0);
    // The name has no terminator, yet the nick cell is expected to hold just 20 bytes.
    std::memset(odd.NickName, 0x07, sizeof odd.NickName); // control bytes, no terminator
    enter(odd);
    EXPECT_EQ(view.texts(9)[1].size(), 20u);
    for (int i = 0; i < 200; ++i) enter(Rich(10000 + i, "p" + std::to_string(i), i % 37, i));
    // Every third user leaves, 67 in all, before the rows are checked again and sorted by score.
    for (int i = 0; i < 200; i += 3) t.receive(packets::UserLeave(10000 + i));
    expectRowsMatchHub();
    list.ColumnClick(ucScore);
    expectRowsMatchHub();
    // Even after a score sort, the own row goes to the top when it arrives.
    enter(Rich(1001, "me", 0, 0));
    EXPECT_EQ(view.ids().front(), 1001);
    expectRowsMatchHub();
}

TEST(FitCaption, EllipsisOnCharacterBoundaries) {
    // Every byte is 6 pixels wide, so a Chinese character is 12.
    auto width = [](std::string_view s) { return int(s.size()) * 6; };
    struct Case {
        std::string caption;
        int width;
        std::string fitted;
    };
    const Case cases[] = {
        {"Score", 30, "Score"},       // fits exactly
        {"Score", 29, "S..."},        // "Sc..." is 30
        {"Score", 1, "S..."},         // not even the shortest form fits: it is used anyway
        {"游戏等级", 48, "游戏等级"}, //
        {"游戏等级", 47, "游戏..."},  // "游戏等..." would be 54; a lead byte is never cut off its pair
        {"游戏等级", 40, "游..."},    // "游戏..." is 42
        {"", 0, ""},
    };
    // The third argument measures a text in pixels. The result is cut back by whole characters
    // until the text with "..." fits, but never below one character.
    for (const Case& c : cases)
        EXPECT_EQ(FitCaption(c.caption, c.width, width), c.fitted) << c.caption << " " << c.width;
}

TEST_F(UserListTest, ColumnsAndTagsMapBothWays) {
    list.HideColumn(ucUserID);
    list.HideColumn(ucMoney);
    // After hiding the user ID and money columns, four columns remain. Column 4 has no tag, and a
    // hidden tag has no column.
    const int tags[] = {ucNick, ucLevel, ucScore, ucMoney2, -1};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(list.TagOfColumn(column), tags[column]);
        if (tags[column] >= 0) {
            EXPECT_EQ(list.ColumnOfTag(tags[column]), column);
        }
    }
    EXPECT_EQ(list.ColumnOfTag(ucMoney), -1);
}
