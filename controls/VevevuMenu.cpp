/*
 * Builds owner-drawn Win32 popup menus from TMenuEntry trees and draws them over a stretched skin.
 * Popup builds every level through BuildLevel, which stores a TMenuNode as each shown item's data
 * and registers it in Live_. TrackPopupMenu then sends measure and draw messages to the owner
 * form, which passes them to FormMessage. FormMessage answers only for nodes found in Live_,
 * sizing them with StandardSize and MeasureItem and painting them with DrawItem. Drawing a level's
 * first item renders the level's skin and posts LM_MENUREGION, whose handler shapes the popup
 * window. When tracking ends, the nodes and skins are released.
 */
#include "controls/VevevuMenu.h"

#include "controls/GraphicFunctions50.h"
#include "controls/VevevuPanel.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GbkText.h"
#include "framework/Module.h"

using namespace penta;

namespace {

constexpr int kFrame = 3;        // the popup window's system frame on each side
constexpr int kCheckColumn = 18; // room for the check mark left of the caption
// Height in pixels given to a separator before MeasureItem adjusts it.
constexpr int kSeparatorHeight = 9;

// Caption text without the '&' that marks a hot key in plain menus.
std::wstring VisibleText(const std::string& caption) {
    // The caption is GBK, so it is widened first. Then each '&' is dropped and the character after
    // it kept: "&File" gives "File", "&&" leaves one '&', and a trailing '&' stays.
    std::wstring text = WideFromGbk(caption);
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

SIZE TextSize(const Font& font, const std::wstring& text) {
    // Measures against the screen DC with a temporary font handle, then restores the old font and
    // deletes the handle so no GDI object is left per call.
    HDC dc = GetDC(nullptr);
    HFONT handle = font.createHandle();
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(handle);
    ReleaseDC(nullptr, dc);
    return size;
}

} // namespace

TVevevuMenu::TVevevuMenu(Component* owner) : Component(owner) {
    SelectFont_.setName("宋体");
    SelectFont_.setSize(9);
    SelectFont_.setColor(clHighlightText);
    CommonFont_.setName("宋体");
    CommonFont_.setSize(9);
    CommonFont_.setColor(clWindowText);
    OwnerForm_ = dynamic_cast<Form*>(owner);
}

TVevevuMenu::~TVevevuMenu() { beginDestroy(); }

// Item data arrives as a plain number. It becomes a node only if that node is still in Live_, so
// stale or foreign data yields null.
TVevevuMenu::TMenuNode* TVevevuMenu::LiveNode(ULONG_PTR data) const {
    auto* node = reinterpret_cast<TMenuNode*>(data);
    return Live_.count(node) ? node : nullptr;
}

void TVevevuMenu::StandardSize(const TMenuNode& item, int& width, int& height) {
    if (item.Separator()) {
        width = 0;
        height = kSeparatorHeight;
        return;
    }
    // Both fonts are measured and the larger result kept, so an item does not change size when
    // highlighted. For example, 40x12 normal and 44x12 highlighted give width 18 + 44 + 8 = 70 and
    // height 12 + 4 = 16.
    const SIZE text = TextSize(CommonFont_, VisibleText(item.Entry.Caption));
    const SIZE bold = TextSize(SelectFont_, VisibleText(item.Entry.Caption));
    width = kCheckColumn + std::max(text.cx, bold.cx) + 8;
    height = std::max(text.cy, bold.cy) + 4;
}

HMENU TVevevuMenu::BuildLevel(const std::vector<TMenuEntry>& entries, TMenuSkin* level) {
    // Each call makes one level. Submenus are built recursively, each with its own TMenuSkin in
    // Skins_, so every level has a skin sized to itself.
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    std::vector<TMenuNode*> shown;
    for (const TMenuEntry& entry : entries) {
        if (!entry.Visible) continue; // a hidden item takes no place in the level
        auto node = std::make_unique<TMenuNode>();
        node->Entry = entry;
        // The node keeps only this item; the children live in their own nodes.
        node->Entry.Items.clear();
        node->Level = level;
        node->Menu = menu;
        // Index counts shown items only, so it equals the item's position in the HMENU, as
        // GetSubMenu and GetMenuItemRect need.
        node->Index = static_cast<int>(shown.size());
        HMENU sub = nullptr;
        if (!entry.Items.empty()) {
            // The submenu is built before this item is inserted so that its handle can go into
            // hSubMenu.
            Skins_.push_back(std::make_unique<TMenuSkin>());
            sub = BuildLevel(entry.Items, Skins_.back().get());
        }
        std::wstring text = WideFromGbk(entry.Caption);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_STRING | (sub ? MIIM_SUBMENU : 0);
        // Every item, separators included, is owner-drawn, so the form receives measure and draw
        // messages for all of them.
        info.fType = MFT_OWNERDRAW | (node->Separator() ? MFT_SEPARATOR : 0);
        info.fState = (entry.Enabled ? 0 : MFS_DISABLED) | (entry.Checked ? MFS_CHECKED : 0);
        info.wID = static_cast<UINT>(entry.Command);
        info.hSubMenu = sub;
        // The node's address is the data that the measure and draw messages bring back. Nodes_
        // owns the node while Live_ records the address.
        info.dwItemData = reinterpret_cast<ULONG_PTR>(node.get());
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        InsertMenuItemW(menu, node->Index, TRUE, &info);
        shown.push_back(node.get());
        Live_.insert(node.get());
        Nodes_.push_back(std::move(node));
    }
    if (!shown.empty()) {
        // First and Last tell measuring and drawing which items take the level's top and bottom
        // margins. First also triggers the skin render and window shaping.
        shown.front()->First = true;
        shown.back()->Last = true;
    }
    return menu;
}

int TVevevuMenu::Popup(const std::vector<TMenuEntry>& Items, POINT At) {
    // The menu's messages need a window. With no owner form, or while the component is being
    // destroyed, nothing is shown and 0 is returned.
    HookedWindow_ = OwnerForm_ && !destroying() ? OwnerForm_->handle() : nullptr;
    if (!HookedWindow_) return 0;
    Skins_.push_back(std::make_unique<TMenuSkin>());
    HMENU menu = BuildLevel(Items, Skins_.back().get());
    int command = 0;
    if (menu) {
        auto alive = aliveToken();
        // The owner window is brought to the foreground so the menu closes when the user clicks
        // elsewhere, as TrackPopupMenu requires.
        SetForegroundWindow(HookedWindow_);
        // TPM_RETURNCMD makes the call return the chosen wID (the entry's Command), or 0 on
        // dismissal, instead of posting WM_COMMAND.
        command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, At.x, At.y, 0,
                                 HookedWindow_, nullptr);
        DestroyMenu(menu); // and its submenus
        // If the component was destroyed during the modal menu loop, the command is returned
        // without touching any member.
        if (!*alive) return command;
    }
    // Live_ is cleared before the nodes are freed, so any later message carrying an old address is
    // ignored by LiveNode.
    MenuWindow_ = nullptr;
    Live_.clear();
    Nodes_.clear();
    Skins_.clear();
    return command;
}

void TVevevuMenu::MeasureItem(TMenuNode& Item, int& Width, int& Height) {
    // A node with no level keeps the standard size.
    if (!Item.Level) return;
    // Level->Size is passed along with the margins and the item's place in the level. DrawItem
    // later reads it for the skin's size and to tell whether the level was measured.
    MenuItemSize size{Item.Separator(), Width, Height};
    measureMenuItem(size, MenuSpaces{SpaceLeft, SpaceRight, SpaceTop, SpaceBottom}, Item.First, Item.Last,
                    Item.Level->Size);
    Width = size.width;
    Height = size.height;
}

void TVevevuMenu::RebuildSkin(TMenuSkin& level) {
    // The bitmap is created on first use. The render runs each time a level's first item is drawn,
    // sized to the level's measured totals.
    if (!level.Bitmap) level.Bitmap = std::make_unique<Bitmap>();
    TVevevuPanel::RenderSkin(Picture_, CenterX, CenterY, *level.Bitmap, level.Size.skinWidth(), level.Size.totalHeight);
}

void TVevevuMenu::DrawItem(TMenuNode& Item, HDC dc, const RECT& ARect, bool Selected) {
    TMenuSkin* level = Item.Level;
    if (!level || level->Size.totalHeight <= 0) return; // never measured
    if (Item.First) {
        RebuildSkin(*level);
        // Shaping is posted rather than done here, so it runs from the owner form's message
        // handling after this draw returns.
        if (!ShowBorder && OwnerForm_ && HookedWindow_) {
            HWND window = WindowFromDC(dc);
            // Only the top level's window is kept as MenuWindow_; submenu windows are shaped but
            // not recorded.
            if (window && level == Skins_.front().get()) MenuWindow_ = window;
            PostMessageW(HookedWindow_, LM_MENUREGION, reinterpret_cast<WPARAM>(window),
                         reinterpret_cast<LPARAM>(&Item));
        }
    }
    // The item's rectangle serves as both destination and source position, so each item shows its
    // own part of the level's skin.
    if (level->Bitmap && !level->Bitmap->empty())
        BitBlt(dc, ARect.left, ARect.top, ARect.right - ARect.left, ARect.bottom - ARect.top, level->Bitmap->sourceDc(),
               ARect.left, ARect.top, SRCCOPY);
    // The margins are taken off the item rectangle according to whether it is the first or last
    // item.
    const MenuRect c = menuContentRect({ARect.left, ARect.top, ARect.right, ARect.bottom},
                                       MenuSpaces{SpaceLeft, SpaceRight, SpaceTop, SpaceBottom}, Item.First, Item.Last);
    RECT content{c.left, c.top, c.right, c.bottom};
    Canvas canvas(dc);
    if (Item.Separator()) {
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setPenColor(LineColor);
        // A separator is one line across the middle of the content. For example, top 3 and bottom
        // 12 give y = 7.
        const int y = content.top + (content.bottom - content.top) / 2;
        canvas.moveTo(content.left, y);
        canvas.lineTo(content.right, y);
        return;
    }
    const TColor back = Selected ? SelectColor : BackColor;
    // With clNone the skin shows through instead of a fill.
    if (back != clNone) {
        canvas.setBrushColor(back);
        canvas.fillRect(content);
    }
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(Selected ? SelectFont_ : CommonFont_);
    if (!Item.Entry.Enabled) canvas.setFontColor(0xFF000011); // grey text
    if (Item.Entry.Checked) {
        RECT mark{content.left, content.top, content.left + kCheckColumn, content.bottom};
        canvas.drawText("√", mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER); // a check mark
    }
    RECT text{content.left + kCheckColumn, content.top, content.right - 4, content.bottom};
    canvas.drawText(Item.Entry.Caption, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    // An item whose position holds a submenu gets an arrow at its right end.
    if (GetSubMenu(Item.Menu, Item.Index)) {
        RECT arrow{content.right - 12, content.top, content.right - 2, content.bottom};
        canvas.drawText(">", arrow, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

void TVevevuMenu::ApplyRegion(HWND target, const TMenuNode* item) {
    // When the message carried no window, the popup is found as the window under the centre of the
    // item's screen rectangle.
    if (!target && item) {
        RECT r;
        if (GetMenuItemRect(nullptr, item->Menu, static_cast<UINT>(item->Index), &r))
            target = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    if (!target || !IsWindow(target)) return;
    HRGN region = nullptr;
    // With no transparent colour, only the system frame is cut off, kFrame pixels on each side.
    // For example, a 120x200 window keeps 3,3 to 117,197.
    if (TransparentColor == clNone) {
        RECT r;
        GetWindowRect(target, &r);
        region = CreateRectRgn(kFrame, kFrame, r.right - r.left - kFrame, r.bottom - r.top - kFrame);
    } else if (item && item->Level && item->Level->Bitmap) {
        // Otherwise the region comes from the level's skin bitmap with TransparentColor and
        // TransparentSpace, shifted by kFrame past the frame.
        region = BitmapToRegion(item->Level->Bitmap.get(), TransparentColor, TransparentSpace);
        if (region) OffsetRgn(region, kFrame, kFrame);
    }
    if (region && !SetWindowRgn(target, region, TRUE)) DeleteObject(region); // the window owns it once set
}

bool TVevevuMenu::FormMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Only menu items whose data is a live node are answered; everything else falls through to
        // the form.
        if (!mis || mis->CtlType != ODT_MENU) return false;
        TMenuNode* node = LiveNode(mis->itemData);
        if (!node) return false;
        int width = 0, height = 0;
        StandardSize(*node, width, height);
        MeasureItem(*node, width, height);
        // Negative sizes are clamped to 0 before the unsigned conversion.
        mis->itemWidth = static_cast<UINT>(std::max(width, 0));
        mis->itemHeight = static_cast<UINT>(std::max(height, 0));
        result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        TMenuNode* node = LiveNode(dis->itemData);
        if (!node) return false;
        DrawItem(*node, dis->hDC, dis->rcItem, (dis->itemState & ODS_SELECTED) != 0);
        result = TRUE;
        return true;
    }
    case LM_MENUREGION:
        // Posted: the item may be gone by now, and then nothing is shaped.
        if (const TMenuNode* node = LiveNode(static_cast<ULONG_PTR>(lParam)))
            ApplyRegion(reinterpret_cast<HWND>(wParam), node);
        result = 0;
        return false; // the form sees the message too
    }
    return false;
}
