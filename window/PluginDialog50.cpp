/*
 * A skinned modal dialog whose OK, Cancel and close buttons, choice list and keys each end it by
 * setting a modal result. The mode decides which controls show and where: mode 0 shows OK alone
 * and centred, mode 1 adds Cancel, and mode 2 also adds the choice list. Layout places every
 * control from the current size, mode and spacings, and each setter that changes one of them calls
 * it again. SetLife writes the remaining seconds into the waiting button's caption, and paint
 * draws the message as a block of lines centred in the body.
 */
#include "window/PluginDialog50.h"

#include <algorithm>
#include <cstdio>

#include "framework/GbkText.h"
#include "framework/Form.h"

using namespace penta;

namespace {

// Returns the label unchanged when no seconds remain, otherwise the label with the count in
// brackets, so ("确定", 5) gives "确定(5)"; the 64-byte buffer cuts off anything longer.
std::string countdown(const char* label, int seconds) {
    if (seconds <= 0) return label;
    char text[64];
    std::snprintf(text, sizeof text, "%s(%d)", label, seconds);
    return text;
}

// Splits on '\n' and drops one trailing '\r' per line, keeping empty lines: "a\r\nb\n" gives {"a",
// "b", ""}, and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

TPluginDialog50::TPluginDialog50(Component* owner) : TSkinnedPluginDialog(owner) {
    SetTitleShadowColor(0x83180A);
    SetTitleColor(0xFFFFFF);
    SetTitleLeft(50);
    SetTitleHeight(24);
    // The dialog's window shape is always cut at exact fuchsia.
    SetTransparentColor(clFuchsia);
    SetTransparentSpace(0);
    setBounds(left(), top(), 300, 150);

    // Parents the button and makes its click end the dialog with the given result. The generic
    // lambda returns the pointer with its own type, so text buttons stay TVevevuTextBtn*.
    auto makeButton = [this](auto* button, TDialogResult result) {
        button->setParent(this);
        button->onClick = [this, result] { TVevevuPanel::SetModalResult(result); };
        return button;
    };
    CancelButton = makeButton(new TVevevuTextBtn(this), drCancel);
    CancelButton->setCaption("取消");
    OKButton = makeButton(new TVevevuTextBtn(this), drOK);
    OKButton->setCaption("确定");
    CloseButton = makeButton(new TVevevuButton(this), drClosed);

    ChoiceList = new ListBox(this);
    ChoiceList->setVisible(false);
    ChoiceList->setParent(this);
    ChoiceList->onDblClick = [this] { TVevevuPanel::SetModalResult(drOK); };
    ChoiceList->onKeyDown = [this](WORD& key, unsigned) { ListKeyDown(key); };
    // Chinese glyphs at 12 pixels come out broken on many systems; the choices
    // read cleanly a size up.
    ChoiceList->font().setHeight(kChoiceFontHeight);
    // Layout returns early until this is set, because it uses the buttons and the list. Setting it
    // only after all of them exist keeps any earlier call from touching a null pointer.
    laidOut_ = true;
    Layout();
}

// Enter accepts the highlighted choice as OK, and Escape cancels; other keys go to the list
// unchanged.
void TPluginDialog50::ListKeyDown(WORD& key) {
    if (key == VK_RETURN) TVevevuPanel::SetModalResult(drOK);
    else if (key == VK_ESCAPE) TVevevuPanel::SetModalResult(drCancel);
}

void TPluginDialog50::SetMode(std::uint8_t Value) {
    TSkinnedPluginDialog::SetMode(Value);
    Layout();
}

void TPluginDialog50::SetText(const std::string& Value) {
    TSkinnedPluginDialog::SetText(Value);
    repaint();
}

void TPluginDialog50::SetItems(const std::vector<std::string>* List) {
    // A null list leaves the view as it was. Otherwise the rows are refitted to the new texts, and
    // the first one is selected so that Enter or OK always has a choice.
    TSkinnedPluginDialog::SetItems(List);
    if (!List) return;
    ChoiceList->setItems(*List);
    FitChoiceRows();
    if (!List->empty()) ChoiceList->setItemIndex(0);
}

int TPluginDialog50::GetSelectedIndex() { return ChoiceList->itemIndex(); }

void TPluginDialog50::SetSelectedIndex(int Index) { ChoiceList->setItemIndex(Index); }

// If the dialog is destroyed inside the base call, *alive reads false, and the captions are then
// left alone.
void TPluginDialog50::SetLife(int Value) {
    auto alive = aliveToken();
    TSkinnedPluginDialog::SetLife(Value);
    if (!*alive) return;
    // Only the waiting button counts; the other one never keeps a stale count.
    OKButton->setCaption(Mode == 0 ? countdown("确定", Value) : "确定");
    CancelButton->setCaption(Mode == 0 ? "取消" : countdown("取消", Value));
}

void TPluginDialog50::SetButtonImages(ImageList* Value) {
    CancelButton->SetImages(Value);
    OKButton->SetImages(Value);
    Layout();
}

void TPluginDialog50::SetCloseImages(ImageList* Value) {
    CloseButton->SetImages(Value);
    Layout();
}

void TPluginDialog50::SetButtonStartIndex(int Value) {
    CancelButton->SetStartIndex(Value);
    OKButton->SetStartIndex(Value);
}

void TPluginDialog50::SetCloseStartIndex(int Value) { CloseButton->SetStartIndex(Value); }

void TPluginDialog50::SetPicture(const penta::Picture* Value) {
    Picture().assign(Value); // rebuilds the skin
    const penta::Picture& skin = Picture();
    // The dialog only grows: at 300x150 with a 320x140 skin it becomes 320x150, and a skin without
    // a graphic changes nothing.
    if (skin.hasGraphic() && (width() < skin.width() || height() < skin.height()))
        setBounds(left(), top(), std::max(width(), skin.width()), std::max(height(), skin.height()));
}

void TPluginDialog50::resize() {
    TSkinnedPluginDialog::resize();
    Layout();
}

// The list sits below the title and above the buttons. With the default spacings, a 24-pixel title
// and 300x150, it starts at (9, 28) and is 277 wide. In modes 1 and 2, with an 80-pixel button, OK
// goes at (300-160)/3 = 46 and Cancel at 2*46+80 = 172, leaving gaps of 46, 46 and 48.
void TPluginDialog50::Layout() {
    if (!laidOut_) return;
    const int w = width(), h = height();
    ChoiceList->setVisible(Mode == 2);
    const int listLeft = selectLeftSpace_;
    const int listTop = TitleHeight() + selectTopSpace_;
    ChoiceList->setBounds(listLeft, listTop, w - listLeft - selectRightSpace_ - 5,
                          h - listTop - OKButton->height() - buttonBottomSpace_ - selectBottomSpace_);
    // The list's new size does not change the row height, but calling this here keeps the rows
    // fitted once the list has a window handle.
    FitChoiceRows();
    CancelButton->setVisible(Mode == 1 || Mode == 2);
    OKButton->setVisible(true);
    const int buttonTop = h - OKButton->height() - buttonBottomSpace_;
    OKButton->setTop(buttonTop);
    CancelButton->setTop(buttonTop);
    CloseButton->setBounds(w - CloseButton->width() - closeRight_, closeTop_, CloseButton->width(),
                           CloseButton->height());
    if (Mode == 0) {
        OKButton->setLeft((w - OKButton->width()) / 2);
    } else if (Mode == 1 || Mode == 2) {
        const int b = OKButton->width();
        OKButton->setLeft((w - 2 * b) / 3);
        CancelButton->setLeft(2 * OKButton->left() + b);
    }
    BuildSkin();
    repaint();
}

// Does nothing until the list has a window handle. It measures with the list's own font, takes the
// larger of the font height and every item's extent (GBK converted to wide text), and restores the
// device context's previous font before releasing it.
void TPluginDialog50::FitChoiceRows() {
    HWND list = ChoiceList->handleAllocated() ? ChoiceList->handle() : nullptr;
    if (!list) return;
    HDC dc = GetDC(list);
    if (!dc) return;
    // A device context from GetDC carries the default font, so the list's font must be selected
    // first or the heights would be measured in the wrong font.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    int textHeight = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 0;
    for (const std::string& item : ChoiceList->items()) {
        const std::wstring wide = WideFromGbk(item);
        SIZE extent{};
        if (GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent))
            textHeight = std::max<int>(textHeight, extent.cy);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    // A height of 0 means nothing could be measured, and the row height is then left as it was.
    // Index 0 sets the height of every row in a fixed-height list box: a 14-pixel text gives
    // 15-pixel rows.
    if (textHeight > 0) SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(textHeight + kChoiceRowGap, 0));
}

// The body runs from under the title to above the buttons. Lines are 16 pixels apart and shifted
// so the block is centred: for 3 lines the offsets are -16, 0 and 16.
void TPluginDialog50::paint(Canvas& canvas) {
    TSkinnedPluginDialog::paint(canvas); // skin and title
    if (Text.empty()) return;
    const std::vector<std::string> lines = splitLines(Text);
    const int n = static_cast<int>(lines.size());
    const RECT body{selectLeftSpace_, TitleHeight(), width() - selectRightSpace_,
                    height() - OKButton->height() - buttonBottomSpace_};
    canvas.setFont(font());
    canvas.setFontColor(clBlack);
    canvas.setBrushStyle(BrushStyle::Clear);
    for (int i = 0; i < n; ++i) {
        RECT line = body;
        OffsetRect(&line, 0, i * 16 - (n - 1) * 8);
        canvas.drawText(lines[i], line, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// Passes focus on to a shown list, so Enter and Escape reach ListKeyDown.
void TPluginDialog50::focusEntered() {
    TSkinnedPluginDialog::focusEntered();
    if (ChoiceList->visible() && ChoiceList->canFocus()) ChoiceList->setFocus();
}

void TPluginDialog50::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    CustomPanel::mouseDown(button, shift, x, y);
    // A press in the title band drags the window, but only while the base handler has left the
    // dialog alive.
    if (*alive && y <= TitleHeight()) StartDrag();
}
