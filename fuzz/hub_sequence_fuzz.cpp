// Sequences of packets through the hub into the chat's text rules and the user list's
// logic: each line the chat panel receives, formatted as the view would show it, is
// one line without control bytes under its sender's name (unless it is a line of a
// kind, an administrator's or the own user's action), and its pictures stay within
// the line's bound; the list's rows stay its own records and the users who left stay
// within their bound.
//
// Input: packets, each a two-byte length (little endian) and that many bytes.

#include "../tests/bridge/HubFakes.h"
#include "common/PlayerText.h"
#include "tests/support/HubPackets.h"
#include "panels/ChatText.h"
#include "panels/UserListLogic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The list's rows, kept as the list view keeps them.
class Rows : public IUserRowView {
public:
    std::vector<TUserInfo*> rows;
    int selected = -1;
    int RowCount() override { return int(rows.size()); }
    void InsertRow(int index, TUserInfo* data, int) override {
        Check(index >= 0 && index <= RowCount());
        rows.insert(rows.begin() + index, data);
    }
    void DeleteRow(int index) override {
        Check(index >= 0 && index < RowCount());
        rows.erase(rows.begin() + index);
        if (selected >= RowCount()) selected = -1;
    }
    TUserInfo* RowData(int index) override {
        return index >= 0 && index < RowCount() ? rows[std::size_t(index)] : nullptr;
    }
    void SetRow(int index, TUserInfo* data, const std::vector<std::string>& texts) override {
        Check(index >= 0 && index < RowCount());
        rows[std::size_t(index)] = data;
        for (const std::string& text : texts) Check(text == penta::OneLine(text));
    }
    void SetRowTexts(int index, const std::vector<std::string>& texts) override {
        Check(index >= 0 && index < RowCount());
        for (const std::string& text : texts) Check(text == penta::OneLine(text));
    }
    int SelectedRow() override { return selected; }
    int SelectedCount() override { return selected >= 0 ? 1 : 0; }
    void SelectRow(int index) override { selected = index; }
    void DeleteViewColumn(int) override {}
    void SetViewColumnWidth(int, int) override {}
    void SetViewColumnCaption(int, const std::string&) override {}
};

bool HasControlByte(const std::string& text) { return text != penta::OneLine(text); }

// The line the chat view would show for a line the hub handed the chat panel.
void CheckChatLine(fakes::Table& t, const std::string& text, std::int64_t from) {
    using namespace penta::chat;
    Sender sender;
    if (!IsLineKind(from)) {
        sender.Admin = IdInList(t.hub.AdminIDs(), from);
        sender.Self = from == t.hub.MyUserID();
        sender.Name = t.hub.GetDisplayName(from);
        sender.NickName = t.hub.KnownNickName(from);
    }
    const bool ownAction = IsOwnAction(CutText(text, kViewLineMax), sender.NickName);
    for (int colorSet = 0; colorSet < 3; ++colorSet) {
        const ChatLine line = FormatLine(CutText(text, kViewLineMax), from, colorSet, sender);
        // Only the result lines the hub composes keep line breaks.
        if (from == static_cast<std::int64_t>(LineKind::Result)) Check(line.Text == penta::KeepLineBreaks(line.Text));
        else Check(!HasControlByte(line.Text));
        if (!IsLineKind(from) && !sender.Admin && !sender.Self && !ownAction)
            Check(line.Text.starts_with(penta::OneLine(sender.Name) + "："));
        const std::size_t end = PictureCodesEnd(line.Text, kEmotionCount, kLinePicturesMax);
        Check(end <= line.Text.size() && end <= std::size_t(kLinePicturesMax) * 4 + line.Text.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fakes::Table t;
    Rows rows;
    TUserListLogic list;
    list.SetRowView(&rows);
    t.hub.SetPluginUser(&list);
    t.open(0xABC, 1001, "me");
    std::size_t at = 0;
    while (at + 2 <= size) {
        std::size_t length = data[at] | std::size_t(data[at + 1]) << 8;
        at += 2;
        if (length > size - at) length = size - at;
        t.chat.lines.clear();
        try {
            t.hub.PrepCommand(int(length), data + at);
        } catch (const penta::PluginError&) {
            // A value out of range ends that packet's handling; the table goes on.
        }
        at += length;
        t.hub.SetInterface(t.host); // the table may have been closed: it still dispatches
        for (const auto& [text, from] : t.chat.lines) CheckChatLine(t, text, from);
        Check(t.hub.LeftUsers().size() <= TCustomPluginShare::kLeftUsersMax);
        Check(list.InfoList().size() == rows.rows.size());
        for (std::size_t i = 0; i < rows.rows.size(); ++i) Check(list.InfoList()[i].get() == rows.rows[i]);
        for (const auto& rec : t.hub.Users()) Check(t.hub.FindUser(std::int64_t{rec->UserID}) == rec.get());
    }
    t.hub.SetPluginUser(nullptr);
    return 0;
}
