/*
 * Builds the action editor: a value-list grid with one row per action, keyed by ActionKey(1) to
 * ActionKey(kActionCount). Texts come from the option ini reached through Share, together with
 * Defaults. They can be saved back or reset to the defaults, and a configured address can be
 * opened. Modified records edits since the last load or save, and ShowPanel reloads only when it
 * is set, so unsaved edits are dropped. A double click hides the panel and puts the row's key into
 * the chat input.
 */
#include "window/PluginAction50.h"

#include "bridge/CustomPluginShare.h"
#include "framework/CommonFunctions50Win32.h"
#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "panels/PanelTexts.h"

using namespace penta;
using namespace penta::panels;

namespace {

constexpr TColor kCellColor = 0x00999999;
constexpr TColor kCellTextColor = 0x00594319;
constexpr const char* kMoreActionsAddress = "https://gobang.example.com/actions";

} // namespace

TPluginAction50::TPluginAction50(Component* owner)
    : TSmallPanel50(owner, L"TPluginAction50", 317, 379, {"保存", "恢复默认", "更多动作"}) {
    Editor = new ValueListEditor(this);
    Editor->setBounds(5, 34, 260, 304);
    Editor->setColumnWidths(0, 257);
    Editor->setParent(this);
    // The keys are fixed here and the values stay empty until ShowActions fills them from the
    // option file.
    for (int n = 1; n <= kActionCount; ++n) Editor->appendRow(ActionKey(n), "");
    Editor->setEditorMaxBytes(kActionMaxBytes);
    Editor->onDrawCell = [this](Canvas& canvas, int column, int row, const RECT& rect) {
        DrawCell(canvas, column, row, rect);
    };
    Editor->onStringsChange = [this] { Modified = true; };
    // Rows reach UseAction zero-based, so row 0 is the action keyed ActionKey(1).
    Editor->onRowDblClick = [this](int row) { UseAction(row); };
    // The buttons serve the form designer only: at run time the editor closes with its close
    // button, the next showing reloads what was left unsaved, and actions are used by a double
    // click.
    for (TVevevuTextBtn* button : TextButtons) button->setVisible(false);
    SetCaption("编辑动作");
    Built();
    // Cleared after Built so the freshly built panel counts as unedited, whatever the construction
    // steps set.
    Modified = false;
}

void TPluginAction50::SetEditorSpaces(int left, int top, int right, int bottom) {
    editorLeft_ = left;
    editorTop_ = top;
    editorRight_ = right;
    editorBottom_ = bottom;
    // Resize runs the layout again with the new values stored.
    Resize();
}

void TPluginAction50::SetEditorColor(TColor value) {
    Editor->setColor(value);
    Editor->invalidate();
}

void TPluginAction50::LayoutContent() {
    // "更多动作" at the left, "恢复默认" beside it, "保存" at the right.
    TVevevuTextBtn* save = SaveButton();
    // All three buttons share one row sized from the save button. For example, a height of 379, a
    // button height of 22 and a bottom space of 8 put the row at top 349.
    const int top = height() - save->height() - ButtonBottomSpace();
    MoreButton()->setBounds(5, top, MoreButton()->width(), MoreButton()->height());
    DefaultButton()->setBounds(MoreButton()->left() + MoreButton()->width() + 14, top, DefaultButton()->width(),
                               DefaultButton()->height());
    // Save is right-aligned, 8 pixels in from the panel's right edge.
    save->setBounds(width() - save->width() - 8, top, save->width(), save->height());
}

// The column is ignored: every cell is painted flat and shows the row's value, not its key.
void TPluginAction50::DrawCell(Canvas& canvas, int, int row, const RECT& rect) {
    canvas.setBrushColor(kCellColor);
    canvas.fillRect(rect);
    canvas.setFont(Editor->font());
    canvas.setFontColor(kCellTextColor);
    // A clear brush keeps textOut from painting a background over the fill; solid is restored for
    // the separator fills below.
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.textOut(rect.left + 2, rect.top + 2, Editor->value(row));
    canvas.setBrushStyle(BrushStyle::Solid);
    // A dark line at the key column's edge and a light one beside it, the grid's height.
    const int x = Editor->keyColumnWidth();
    canvas.setBrushColor(clBlack);
    canvas.fillRect({x, 0, x + 1, Editor->height()});
    canvas.setBrushColor(clWhite);
    canvas.fillRect({x + 1, 0, x + 2, Editor->height()});
}

void TPluginAction50::ShowPanel() {
    // The focus is remembered before showing, so GiveFocusBack can return it later; the alive
    // token detects the panel being destroyed inside the base ShowPanel.
    RememberFocus();
    auto alive = aliveToken();
    TSkinnedPluginAction::ShowPanel();
    if (!*alive) return;
    if (Modified) LoadOptions();
    Modified = false;
}

void TPluginAction50::LoadOptions() {
    TSkinnedPluginAction::LoadOptions();
    IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    // Without Share or an option ini, the rows keep whatever they showed.
    if (!ini) return;
    ShowActions(LoadActions(*ini, Defaults));
}

void TPluginAction50::ShowActions(const ActionTexts& texts) {
    std::vector<ValueListEditor::Entry> rows;
    // Keys count from 1 and texts from 0, so action n shows texts[n - 1].
    for (int n = 1; n <= kActionCount; ++n) rows.push_back({ActionKey(n), texts[n - 1]});
    Editor->setRows(std::move(rows));
}

void TPluginAction50::Save() {
    IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    if (!ini) return;
    ActionTexts texts;
    // Reads no more rows than either kActionCount or the grid holds.
    for (int n = 1; n <= kActionCount && n <= Editor->rowCount(); ++n) texts[n - 1] = Editor->value(n - 1);
    SaveActions(*ini, texts);
    // The early return above leaves Modified set, so a failed save still reloads on the next
    // showing.
    Modified = false;
}

void TPluginAction50::RestoreDefaults() {
    IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    if (!ini) return;
    ShowActions(RestoreDefaultActions(*ini, Defaults));
    Modified = false;
}

void TPluginAction50::OpenMoreActions() {
    IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    if (!ini) return;
    // Read from the "URL" section, key "ActionURL", falling back to kMoreActionsAddress when the
    // key is absent.
    const std::string address = ini->ReadString("URL", "ActionURL", kMoreActionsAddress);
    OpenShellAddress(address, SW_SHOWNORMAL);
}

void TPluginAction50::UseAction(int row) {
    if (row < 0 || row >= Editor->rowCount()) return;
    // In editions with kActionNeedsText, an empty action inserts nothing and leaves the panel
    // open.
    if (edition::kActionNeedsText && Editor->value(row).empty()) return;
    // An unsaved edit stays unsaved: the next showing reloads the file.
    auto alive = aliveToken();
    hide();
    // Hiding may destroy the panel, so nothing more is done unless it is still alive.
    if (!*alive) return;
    InsertChatText(ActionKey(row + 1) + " ", 0);
}

void TPluginAction50::ButtonClick(TVevevuButton* button) {
    auto alive = aliveToken();
    // Save also closes the panel and returns focus; without Share it does nothing at all.
    if (button == SaveButton()) {
        if (!Share) return;
        Save();
        hide();
        GiveFocusBack();
    } else if (button == DefaultButton()) {
        RestoreDefaults();
    } else if (button == MoreButton()) {
        OpenMoreActions();
    } else {
        hide();
        if (*alive) GiveFocusBack();
    }
}

void TPluginAction50::focusEntered() {
    TSmallPanel50::focusEntered();
    // Focus entering the panel moves straight on to the grid.
    if (Editor->canFocus()) Editor->setFocus();
}
