/*
 * Builds the table window's skinned panels and sets each one's pictures, fonts, colours and
 * margins. Pictures come from the module's resources through DecodePicture, and the shared button
 * lists come from TTableImageLists. Most pictures are applied only when decoding succeeds, but the
 * small panels get the panel skin whatever the decode returned. The dialog and the small panels
 * are parented on the window, the user list and the chat on the column, and the menu is owned by
 * the window.
 */
#include "window/TablePanelBuilders.h"

#include "common/Edition.h"
#include "controls/VevevuButton.h"
#include "controls/VevevuMenu.h"
#include "framework/EditControls.h"
#include "panels/PanelTexts.h"
#include "window/PluginAction50.h"
#include "window/PluginAdvice50.h"
#include "window/PluginChat50.h"
#include "window/PluginDialog50.h"
#include "window/PluginEvents50.h"
#include "window/PluginOption50.h"
#include "window/PluginUser50.h"

namespace penta {

void ColumnPanel::paint(Canvas& canvas) {
    // The whole client area is filled with the control's colour first, so whatever lies below
    // ImageHeight shows that colour.
    canvas.setBrushColor(color());
    canvas.fillRect(clientRect());
    // The picture is stretched to the full width and to ImageHeight, whatever its own size; a null
    // or empty image leaves only the colour.
    if (Image && !Image->empty()) canvas.stretchDraw(RECT{0, 0, width(), ImageHeight}, *Image);
}

} // namespace penta

namespace penta::table {

namespace {

// Chinese glyphs at 12 pixels come out broken on many systems: the panels' texts are a
// size up.
constexpr int kTextHeight = -14;
// The option panel's body colour, behind its check boxes and the action editor.
constexpr TColor kBody = 0x00E8F2F4;

// A small panel hidden on the window with the panels' skin, fonts and button pictures.
template <class Panel>
void DressSmallPanel(Panel* panel, WinControl& window, const Picture& skin, const TTableImageLists& images) {
    // Each panel is dressed while hidden and only then given its parent, so it joins the window
    // already skinned.
    panel->hide();
    panel->font().setName("宋体");
    panel->font().setHeight(kTextHeight);
    panel->SetPicture(&skin);
    panel->SetCenterX(125);
    panel->SetCenterY(100);
    panel->SetTransparentSpace(0);
    for (TVevevuTextBtn* button : panel->TextButtons) {
        button->font().setName("宋体");
        button->font().setHeight(kTextHeight);
    }
    // These lists are null when their strips are missing; the panel then keeps the images it had.
    if (images.Buttons) panel->SetButtonImages(images.Buttons);
    if (images.Close) panel->SetCloseImages(images.Close);
    panel->setParent(&window);
}

// One of the option panel's check boxes, on the panel's body colour.
CheckBox* OptionCheck(TPluginOption50* panel, const char* caption, int top, bool checked) {
    auto* box = new CheckBox(panel);
    box->setCaption(caption);
    box->font().setName("宋体");
    box->font().setHeight(kTextHeight);
    box->font().setColor(0x00403020);
    box->setColor(kBody);
    // Every box sits 80 pixels from the left at 110 by 20; only its top varies.
    box->setBounds(80, top, 110, 20);
    box->setChecked(checked);
    box->setParent(panel);
    return box;
}

// The texts of the action editor, the events and the advice panels.
void DressPanelTexts(const TSmallPanels& panels) {
    // The action editor starts with the default lines from the panel texts.
    panels.Action->SetDefaults(panels::DefaultActionLines());
    panels.Action->SetEditorColor(kBody);
    panels.Action->Editor->font().setName("宋体");
    panels.Action->Editor->font().setHeight(kTextHeight);
    panels.Action->Editor->font().setColor(0x00594319);
    panels.Events->SetMemoSpaces(12, 38, 12, 40);
    panels.Events->SetMemoColor(clWhite);
    panels.Advice->SetMemoSpaces(12, 38, 12, 40);
    panels.Advice->SetMemoColor(clWhite);
    for (Memo* memo : {panels.Events->Memo, panels.Advice->Memo}) {
        memo->font().setName("宋体");
        memo->font().setHeight(kTextHeight);
        memo->font().setColor(0x00403020);
    }
}

// The chat's buttons: their pictures and where they sit from the panel's edges.
void PlaceChatButtons(TPluginChat50& chat, const TTableImageLists& images) {
    // Emotion, action and shout share one list and are told apart by start index: 4, 8 and 0 into
    // images.Chat.
    chat.SetButtonEmotionImages(images.Chat);
    chat.SetButtonActionImages(images.Chat);
    chat.SetButtonShoutImages(images.Chat);
    chat.SetButtonEmotionStartIndex(4);
    chat.SetButtonActionStartIndex(8);
    chat.SetButtonShoutStartIndex(0);
    chat.SetButtonSayImages(images.Say);
    chat.SetButtonSayStartIndex(0);
    // The right spaces put shout at 150, between emotion at 172 and action at 128; say sits alone
    // near the corner, 6 from the right and 27 up.
    chat.SetButtonRightSpace(TPluginChat50::bEmotion, 172);
    chat.SetButtonBottomSpace(TPluginChat50::bEmotion, 6);
    chat.SetButtonRightSpace(TPluginChat50::bAction, 128);
    chat.SetButtonBottomSpace(TPluginChat50::bAction, 6);
    chat.SetButtonRightSpace(TPluginChat50::bShout, 150);
    chat.SetButtonBottomSpace(TPluginChat50::bShout, 6);
    chat.SetButtonRightSpace(TPluginChat50::bSay, 6);
    chat.SetButtonBottomSpace(TPluginChat50::bSay, 27);
}

} // namespace

TPluginDialog50* BuildConfirmDialog(WinControl& window, const TTableImageLists& images) {
    // Made without an owner; it is tied to the window only by setParent at the end.
    auto* dialog = new TPluginDialog50;
    dialog->hide();
    dialog->setBounds(0, 0, 273, 129);
    Picture skin;
    // A failed decode leaves the dialog's own picture in place; the other settings apply either
    // way.
    if (DecodePicture(skin, L"VIVUVADED_DIALOGSKIN")) dialog->SetPicture(&skin);
    dialog->SetCenterX(77);
    dialog->SetCenterY(52);
    dialog->SetTitleHeight(30);
    dialog->SetTitleLeft(50);
    dialog->SetTitleRight(0);
    dialog->SetTitleTop(0);
    dialog->SetTitleShadowColor(0x83180A);
    dialog->SetTransparentSpace(0);
    // The contract's SetLifeCount names its argument in seconds, so this passes thirty of them.
    dialog->SetLifeCount(30);
    dialog->setCaption("确认");
    // Image lists are set only when present, but the start indexes of 0 are set either way.
    if (images.Buttons) dialog->SetButtonImages(images.Buttons);
    if (images.Close) dialog->SetCloseImages(images.Close);
    dialog->SetButtonStartIndex(0);
    dialog->SetCloseStartIndex(0);
    dialog->SetCloseTop(6);
    dialog->SetCloseRight(10);
    dialog->SetAlignment(TAlignment::taLeftJustify);
    dialog->SetSelectLeftSpace(9);
    dialog->SetSelectTopSpace(3);
    dialog->SetSelectRightSpace(4);
    dialog->SetSelectBottomSpace(5);
    dialog->SetSelectColor(0xFAEDD5);
    dialog->setParent(&window);
    return dialog;
}

TSmallPanels BuildSmallPanels(WinControl& window, const TTableImageLists& images) {
    TSmallPanels panels;
    panels.Option = new TPluginOption50;
    panels.Action = new TPluginAction50;
    panels.Events = new TPluginEvents50;
    panels.Advice = new TPluginAdvice50;
    Picture skin;
    // The result is not checked, so every panel gets this picture even if decoding failed.
    DecodePicture(skin, L"VIVUVADED_PANELSKIN");
    DressSmallPanel(panels.Option, window, skin, images);
    DressSmallPanel(panels.Action, window, skin, images);
    DressSmallPanel(panels.Events, window, skin, images);
    DressSmallPanel(panels.Advice, window, skin, images);
    // Without background music the sound switch is the panel's only one, in its middle.
    if constexpr (edition::kMusic) {
        // With music, the two boxes sit at 68 and 104; without it, the single box at 86 is their
        // midpoint: (68 + 104) / 2 = 86.
        panels.HaveSound = OptionCheck(panels.Option, "音效", 68, true);
        panels.OpenMusic = OptionCheck(panels.Option, "背景音乐", 104, false);
    } else {
        panels.HaveSound = OptionCheck(panels.Option, "音效", 86, true);
    }
    // Called only after all four panels exist, since it reads Action, Events and Advice from the
    // struct.
    DressPanelTexts(panels);
    return panels;
}

TPluginUser50* BuildUserList(WinControl& column, std::function<void()> onSelectChange) {
    auto* list = new TPluginUser50;
    // Parented first; colours, pictures and the handler follow, and Loaded runs last, once the
    // list is fully set.
    list->setParent(&column);
    list->SetSelfInfoBackColor(0xAA9006);
    list->SetListItemBackColor(0xAA9006);
    list->SetSelfInfoFontColor(0xBDBBBB);
    list->SetListItemFontColor(0xBDBBBB);
    list->SetSelfSelectBackColor(0x258CCD);
    list->SetSelectBackColor(0x258CCD);
    list->SetSelfSelectFontColor(clBlack);
    list->SetSelectFontColor(clBlack);
    list->SetHeaderBgColor(0xFF0000);
    list->SetHeaderFontColor(0xBDBBBB);
    list->SetHeaderSplitColor(0x0000FF);
    list->SetUserListColor(0xAA9006);
    list->SetTitleColor(0xBEBDBC);
    list->SetTransparentSpace(15);
    Picture back, splitter;
    if (DecodePicture(back, L"VIVUVADED_HEADERBACK")) list->SetHeaderBgPic(&back);
    if (DecodePicture(splitter, L"VIVUVADED_HEADERSPLITTER")) list->SetHeaderSplitterPic(&splitter);
    list->OnSelectChange = std::move(onSelectChange);
    list->Loaded();
    return list;
}

void HideUnusedUserColumns(TPluginUser50& list) {
    // Kept apart from BuildUserList, so the columns are hidden only when the caller asks.
    list.HideColumn(ucUserID);
    list.HideColumn(ucMoney2);
}

TPluginChat50* BuildChatPanel(WinControl& column, const TTableImageLists& images) {
    auto* chat = new TPluginChat50;
    // The panel, the view and the input each get the same 9-point font.
    chat->font().setName("宋体");
    chat->font().setSize(9);
    chat->View->font().setName("宋体");
    chat->View->font().setSize(9);
    chat->Input->font().setName("宋体");
    chat->Input->font().setSize(9);
    chat->setParent(&column);
    PlaceChatButtons(*chat, images);
    chat->SetInputHeight(19);
    chat->EmotionImages = images.Emotions;
    chat->SetCenterX(121);
    chat->SetCenterY(53);
    // A title height of 0 leaves the chat with no title band.
    chat->SetTitleHeight(0);
    chat->SetTransparentSpace(15);
    // The window's own values (both layouts).
    chat->SetViewSpaces(10, 37, 10, 58);
    chat->SetViewColor(0xAA9006);
    chat->SetInputSpaces(9, 49, 29);
    chat->SetInputColor(0x856C04);
    Picture glyph;
    if (DecodePicture(glyph, L"VIVUVADED_COMBOXGLYPH")) chat->SetComboxImage(&glyph);
    return chat;
}

TVevevuMenu* BuildSkinnedMenu(Component& window) {
    // Unlike the panels, the menu is given the window as its owner at construction and gets no
    // parent.
    auto* menu = new TVevevuMenu(&window);
    Picture skin;
    if (DecodePicture(skin, L"VIVUVADED_MENUSKIN")) menu->SetPicture(&skin);
    menu->CenterX = 48;
    menu->CenterY = 32;
    menu->SpaceLeft = menu->SpaceRight = 4;
    menu->SpaceTop = menu->SpaceBottom = 4;
    menu->BackColor = clNone;
    menu->SelectColor = 0x258CCD;
    menu->LineColor = 0xA9B8C4;
    menu->CommonFont().setColor(0x3A2206);
    menu->SelectFont().setColor(0xFFFFFF);
    menu->TransparentColor = clFuchsia;
    menu->TransparentSpace = 15;
    return menu;
}

} // namespace penta::table
