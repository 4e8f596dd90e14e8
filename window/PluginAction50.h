#pragma once
// TPluginAction50, the action editor: the sixteen table actions "&1" .. "&16" in an
// editable grid, loaded from the option file's "Action" section with their defaults,
// saved back or restored to the defaults; a double click on an action puts its code
// into the chat input through the hub. "更多动作" opens the address of more actions.

#include <string>
#include <vector>

#include "framework/ValueListEditor.h"
#include "panels/PanelTexts.h"
#include "window/SmallPanel50.h"

class TPluginAction50 : public TSmallPanel50<TSkinnedPluginAction> {
public:
    explicit TPluginAction50(penta::Component* owner = nullptr);

    penta::ValueListEditor* Editor = nullptr;
    TVevevuTextBtn* SaveButton() const { return TextButtons[0]; }
    TVevevuTextBtn* DefaultButton() const { return TextButtons[1]; }
    TVevevuTextBtn* MoreButton() const { return TextButtons[2]; }
    // The grid was edited since it was last loaded or saved.
    bool Modified = false;
    // Default action lines "&N=text".
    std::vector<std::string> Defaults;
    void SetDefaults(const std::vector<std::string>& value) { Defaults = value; }

    // Margins of the editor: stored, the grid keeps its own place.
    void SetEditorSpaces(int left, int top, int right, int bottom);
    void SetEditorColor(penta::TColor value);

    void ShowPanel() override;
    void LoadOptions() override;

    void Save();
    void RestoreDefaults();
    void OpenMoreActions();
    // Puts the row's action code into the chat input (nothing for an empty action, except
    // in the earlier edition).
    void UseAction(int row);

protected:
    void LayoutContent() override;
    void ButtonClick(TVevevuButton* button) override;
    void focusEntered() override;

private:
    void DrawCell(penta::Canvas& canvas, int column, int row, const RECT& rect);
    // The editor's rows: each action's key and text.
    void ShowActions(const penta::panels::ActionTexts& texts);
    int editorLeft_ = 4, editorTop_ = 54, editorRight_ = 4, editorBottom_ = 40;
};
