#pragma once
// Builders of the table window's panels: the confirmation dialog, the option,
// action-editor, events and advice panels, the right-hand column with its user list
// and chat panel, and the skinned menu. Each makes its panel as the window shows it
// (skin, fonts, colours, pictures); the window links them to the hub and its handlers.

#include <functional>

#include "framework/Graphics.h"
#include "framework/WinControl.h"
#include "window/TablePictures.h"

class TPluginDialog50;
class TPluginOption50;
class TPluginAction50;
class TPluginEvents50;
class TPluginAdvice50;
class TPluginUser50;
class TPluginChat50;
class TVevevuMenu;

namespace penta {

class CheckBox;

// The right-hand column: its background picture at the top, its colour below.
class ColumnPanel : public CustomControl {
public:
    const Bitmap* Image = nullptr; // the layout's column picture, not owned
    int ImageHeight = 0;

protected:
    void paint(Canvas& canvas) override;
};

} // namespace penta

namespace penta::table {

// The hidden confirmation dialog on the window.
TPluginDialog50* BuildConfirmDialog(WinControl& window, const TTableImageLists& images);

// The option, action-editor, events and advice panels, hidden on the window, and the
// option panel's check boxes (no music box in the edition without music).
struct TSmallPanels {
    TPluginOption50* Option = nullptr;
    TPluginAction50* Action = nullptr;
    TPluginEvents50* Events = nullptr;
    TPluginAdvice50* Advice = nullptr;
    CheckBox* HaveSound = nullptr;
    CheckBox* OpenMusic = nullptr;
};
TSmallPanels BuildSmallPanels(WinControl& window, const TTableImageLists& images);

// The user list in the column with the window's colours and header pictures; its
// selection changes go to onSelectChange.
TPluginUser50* BuildUserList(WinControl& column, std::function<void()> onSelectChange);
// The list shows no user-ID and no second-money column.
void HideUnusedUserColumns(TPluginUser50& list);

// The chat panel in the column, with its buttons' pictures and the window's spaces.
TPluginChat50* BuildChatPanel(WinControl& column, const TTableImageLists& images);

// The skinned menu of the window (the user menu and the board's menu).
TVevevuMenu* BuildSkinnedMenu(Component& window);

} // namespace penta::table
