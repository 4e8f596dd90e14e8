#pragma once
// TVevevuMenu gives a popup menu the look of the table window: every item is drawn
// by the component on a skin picture stretched behind the whole level (the nine-part
// stretch of the skinned panel), with fonts and colours for normal and highlighted
// items, separator lines in their own colour and extra margins; the popup window
// loses its system frame, or is cut to the skin's opaque pixels.
//
// Use: build the entries, then Popup(entries, screen point) returns the chosen
// entry's Command (0 when the menu was dismissed). The menu's measure and draw
// messages go to the owner form's window: the form hands every message to
// FormMessage first, which is the component's hook on the form.

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing/MenuLayout.h"
#include "framework/Component.h"
#include "framework/Font.h"
#include "framework/Graphics.h"

namespace penta {
class Form;
}

// One entry of a popup menu.
struct TMenuEntry {
    std::string Caption; // GBK; "-" makes a separator line
    int Command = 0;     // what Popup returns when this entry is chosen; above 0
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    std::vector<TMenuEntry> Items; // a submenu when not empty
};

// Posted to the owner form when a level's first item is drawn: wParam the popup
// menu's window (or 0), lParam the item drawn.
inline constexpr UINT LM_MENUREGION = 0x1401;

class TVevevuMenu : public penta::Component {
public:
    // An item of the menu on show, as the measure and draw handlers see it.
    struct TMenuNode;
    // The skin of one level: its totals and its skin bitmap, (MaxWidth + 12) x TotalHeight.
    struct TMenuSkin {
        penta::MenuLevelSize Size;
        std::unique_ptr<penta::Bitmap> Bitmap;
    };

    explicit TVevevuMenu(penta::Component* owner = nullptr);
    ~TVevevuMenu() override;

    int CenterX = 0;
    int CenterY = 0;
    int SpaceLeft = 0;
    int SpaceRight = 0;
    int SpaceTop = 0;
    int SpaceBottom = 0;
    penta::TColor SelectColor = penta::clHighlight; // clNone: the skin shows
    penta::TColor LineColor = penta::clBtnFace;
    penta::TColor BackColor = penta::clWindow;      // clNone: the skin shows
    bool ShowBorder = false;                        // true: the popup keeps its system frame
    penta::TColor TransparentColor = penta::clNone; // clNone: the frame is cut off only
    int TransparentSpace = 0;

    penta::Picture& Picture() { return Picture_; }
    void SetPicture(const penta::Picture* value) { Picture_.assign(value); }
    penta::Font& SelectFont() { return SelectFont_; }
    void SetSelectFont(const penta::Font& value) { SelectFont_ = value; }
    penta::Font& CommonFont() { return CommonFont_; }
    void SetCommonFont(const penta::Font& value) { CommonFont_ = value; }
    penta::Form* OwnerForm() const { return OwnerForm_; }

    // Shows the entries as a popup menu at a screen point and waits for the choice.
    // Returns the chosen entry's Command, 0 when nothing was chosen or when the
    // component has no owner form to show the menu with.
    int Popup(const std::vector<TMenuEntry>& Items, POINT At);
    // The window of the menu on show, while Popup runs (null otherwise or before it is drawn).
    HWND MenuWindow() const { return MenuWindow_; }

    // The owner form's messages: the menu's measure and draw messages and the region
    // message. True when the message was the menu's (result holds the answer).
    bool FormMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Measure and draw handlers of every item (the system's WM_MEASUREITEM and WM_DRAWITEM).
    virtual void MeasureItem(TMenuNode& Item, int& Width, int& Height);
    virtual void DrawItem(TMenuNode& Item, HDC Canvas, const RECT& ARect, bool Selected);

private:
    HMENU BuildLevel(const std::vector<TMenuEntry>& entries, TMenuSkin* level);
    // The width and height a plain menu would give the item.
    void StandardSize(const TMenuNode& item, int& width, int& height);
    void RebuildSkin(TMenuSkin& level);
    void ApplyRegion(HWND target, const TMenuNode* item);
    TMenuNode* LiveNode(ULONG_PTR data) const;

    penta::Picture Picture_;
    penta::Font SelectFont_, CommonFont_;
    penta::Form* OwnerForm_ = nullptr;
    HWND HookedWindow_ = nullptr;
    HWND MenuWindow_ = nullptr;
    std::vector<std::unique_ptr<TMenuNode>> Nodes_;
    std::vector<std::unique_ptr<TMenuSkin>> Skins_;
    std::set<const TMenuNode*> Live_;
};

struct TVevevuMenu::TMenuNode {
    TMenuEntry Entry;
    TMenuSkin* Level = nullptr; // the level the item belongs to
    HMENU Menu = nullptr;       // the level's menu
    int Index = 0;              // position in the level
    bool First = false, Last = false;
    bool Separator() const { return Entry.Caption == "-"; }
};
