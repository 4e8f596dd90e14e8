/*
 * Builds the chat panel: a read-only rich view, an input combo box with a glyph that drops its
 * history, and four buttons anchored by their right and bottom spaces. AddChatText queues lines in
 * pendingLines_ while the view has no window. kScrollToEnd, posted to the panel itself, replays
 * that queue and scrolls to the end. Otherwise each line is formatted, has its emotion codes
 * turned into shared bitmaps, and is followed by trimming of the oldest lines. Sending goes
 * through SendInput, which checks rate, mute and duplicates with chat::CheckSend and records
 * history. The emotion picker popup is made on first use.
 */
#include "window/PluginChat50.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "bridge/CustomPluginShare.h"
#include "controls/PictureView.h"
#include "controls/PluginComboBox.h"
#include "controls/PluginScrollBar.h"
#include "controls/PopupBox.h"
#include "controls/VevevuButton.h"
#include "framework/CommonFunctions50Win32.h"
#include "common/Edition.h"
#include "framework/GbkText.h"
#include "framework/Module.h"

using namespace penta;
namespace chat = penta::chat;

namespace {

// A message the panel posts to itself; windowProc handles it by replaying queued lines and
// scrolling the view to its end.
constexpr UINT kScrollToEnd = 0x1400;
// The picker's preview: an emotion of 24 x 24 shows unstretched in its middle.
constexpr int kPreviewSize = 32;

} // namespace

// ---- TPluginChat50 ------------------------------------------------------------------------

TPluginChat50::TPluginChat50(Component* owner) : TSkinnedPluginChat(owner) {
    ChatForbidden = false;
    setBounds(left(), top(), 300, 350);
    setDoubleBuffered(true);

    View = new TRichExplore(this);
    View->SetBordered(false);
    View->SetReadOnly(true);
    View->setParent(this);
    View->OnURLClick = [this](const std::string& url, MouseButton button) { OpenLink(url, button); };

    // Replaces the member default before the box is sized; InputHeight reports this value.
    inputHeight_ = 20;
    Input = new TPluginComboBox(this);
    Input->setParent(this);
    Input->DropRows = 6;
    Input->SetBoxHeight(inputHeight_);
    Input->SetMaxChars(static_cast<int>(chat::kInputMaxChars));
    Input->onKeyDown = [this](WORD& key, unsigned) {
        // Enter is swallowed only while chat is allowed; it uses its own tick slot, separate from
        // the say button's, so each keeps its own last-send time.
        if (key == VK_RETURN && !ChatForbidden) {
            key = 0;
            SendInput(chat::SharedSendTicks().Enter);
        }
    };
    Input->onKeyPress = [](wchar_t& c) {
        if (c == L'\r') c = 0; // no beep for the Enter key
    };

    GlyphPanel = new CustomPanel(this);
    // The glyph panel is 18 by 20; Layout moves it over the input's right 18 pixels.
    GlyphPanel->setBounds(0, 0, 18, 20);
    GlyphPanel->setParent(this);
    ComboxImage = new Image(this);
    ComboxImage->setBounds(0, 0, 18, 20);
    ComboxImage->setParent(GlyphPanel);
    ComboxImage->onMouseDown = [this](MouseButton, unsigned, int, int) {
        // A press on the glyph drops the history list and focuses the input, so a chosen entry
        // lands there.
        Input->DropDown();
        if (Input->canFocus()) Input->setFocus();
    };

    EmotionButton = new TVevevuButton(this);
    ActionButton = new TVevevuButton(this);
    ShoutButton = new TVevevuButton(this);
    SayButton = new TVevevuButton(this);
    EmotionButton->onClick = [this] { EmotionButtonClick(); };
    ActionButton->onClick = [this] { ActionButtonClick(); };
    ShoutButton->onClick = [this] { ShoutButtonClick(); };
    SayButton->onClick = [this] { SayButtonClick(); };
    // This order matches ButtonSlot and the indexes into buttonRight_ and buttonBottom_ that
    // Layout uses.
    for (TVevevuButton* b : {EmotionButton, ActionButton, ShoutButton, SayButton}) b->setParent(this);
    hints_.Set(EmotionButton, "表情");
    hints_.Set(ActionButton, "特定动作");
    hints_.Set(ShoutButton, "大厅广播");
    Layout();
}

TPluginChat50::~TPluginChat50() {
    beginDestroy();
    // beginDestroy comes first, then an open picker is closed so it does not outlive the panel.
    if (EmotionBox) EmotionBox->ClosePopup();
}

// ---- Properties ---------------------------------------------------------------------------

void TPluginChat50::SetButtonEmotionImages(ImageList* value) {
    EmotionButton->SetImages(value);
    // Relaid out because Layout reads each button's current width and height, which the images may
    // set.
    Layout();
}
void TPluginChat50::SetButtonActionImages(ImageList* value) {
    ActionButton->SetImages(value);
    Layout();
}
void TPluginChat50::SetButtonShoutImages(ImageList* value) {
    ShoutButton->SetImages(value);
    Layout();
}
void TPluginChat50::SetButtonSayImages(ImageList* value) {
    SayButton->SetImages(value);
    Layout();
}
// Start indexes only change which images are drawn, so no layout follows.
void TPluginChat50::SetButtonEmotionStartIndex(int value) { EmotionButton->SetStartIndex(value); }
void TPluginChat50::SetButtonActionStartIndex(int value) { ActionButton->SetStartIndex(value); }
void TPluginChat50::SetButtonShoutStartIndex(int value) { ShoutButton->SetStartIndex(value); }
void TPluginChat50::SetButtonSayStartIndex(int value) { SayButton->SetStartIndex(value); }

void TPluginChat50::SetButtonRightSpace(ButtonSlot slot, int value) {
    buttonRight_[slot] = value;
    Layout();
}

void TPluginChat50::SetButtonBottomSpace(ButtonSlot slot, int value) {
    buttonBottom_[slot] = value;
    Layout();
}

void TPluginChat50::SetViewSpaces(int left, int top, int right, int bottom) {
    // Unchanged spaces return early and skip a relayout.
    if (left == viewLeft_ && top == viewTop_ && right == viewRight_ && bottom == viewBottom_) return;
    viewLeft_ = left;
    viewTop_ = top;
    viewRight_ = right;
    viewBottom_ = bottom;
    Layout();
}

void TPluginChat50::SetViewColor(TColor value) {
    View->setColor(value);
    // The rich edit paints its own background, so once it has a window the colour is also sent as
    // EM_SETBKGNDCOLOR, resolved to RGB by colorToRGB.
    if (View->handleAllocated()) View->perform(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colorToRGB(value)));
}

void TPluginChat50::SetInputSpaces(int left, int right, int bottom) {
    if (left == inputLeft_ && right == inputRight_ && bottom == inputBottom_) return;
    inputLeft_ = left;
    inputRight_ = right;
    inputBottom_ = bottom;
    Layout();
}

void TPluginChat50::SetInputHeight(int value) {
    inputHeight_ = value;
    Input->SetBoxHeight(value);
    Layout();
}

void TPluginChat50::SetInputColor(TColor value) {
    Input->setColor(value);
    GlyphPanel->setColor(value);
    Input->invalidate();
    // The combo's inner edit window is repainted directly as well, so it shows the new colour at
    // once.
    if (Input->EditHandle()) InvalidateRect(Input->EditHandle(), nullptr, TRUE);
}

void TPluginChat50::SetComboxImage(const penta::Picture* value) {
    // A null or empty picture keeps the current glyph, though the layout still runs.
    if (value && value->hasGraphic()) ComboxImage->picture().assign(value);
    Layout();
}

void TPluginChat50::SetComboxSpaces(int left, int right, int bottom) {
    comboxLeft_ = left;
    comboxRight_ = right;
    comboxBottom_ = bottom;
    Layout();
}

// ---- Layout -------------------------------------------------------------------------------

void TPluginChat50::Layout() {
    // Layout can run from setBounds or resize while the constructor is still making children, so
    // it waits until the view and the last button exist.
    if (!View || !SayButton) return;
    const int w = width(), h = height();
    // The view fills the panel minus its margins; with a width of 300 and spaces of 4 on each side
    // it is 292 wide.
    View->setBounds(viewLeft_, viewTop_, w - viewLeft_ - viewRight_, h - viewTop_ - viewBottom_);
    // The input keeps its own height, as set by SetBoxHeight, and sits inputBottom_ above the
    // panel's bottom.
    const int inputTop = h - Input->height() - inputBottom_;
    Input->setBounds(inputLeft_, inputTop, w - inputLeft_ - inputRight_, Input->height());
    GlyphPanel->setBounds(Input->left() + Input->width() - 18, Input->top(), GlyphPanel->width(), GlyphPanel->height());
    // Brought to front so the glyph covers the combo's right end rather than lying under it.
    GlyphPanel->bringToFront();
    TVevevuButton* buttons[4] = {EmotionButton, ActionButton, ShoutButton, SayButton};
    for (int i = 0; i < 4; ++i) {
        TVevevuButton* b = buttons[i];
        // Each button is anchored to the bottom-right corner; a panel 300 wide, a button 40 wide
        // and a right space of 10 put its left at 250.
        b->setBounds(w - b->width() - buttonRight_[i], h - b->height() - buttonBottom_[i], b->width(), b->height());
    }
    // Tooltips are refreshed so their areas follow the moved buttons.
    RefreshHints();
}

void TPluginChat50::RefreshHints() {
    if (handleAllocated()) hints_.Refresh(hwnd_);
}

void TPluginChat50::resize() {
    TSkinnedPluginChat::resize();
    Layout();
}

void TPluginChat50::setParent(WinControl* parent) {
    TSkinnedPluginChat::setParent(parent);
    // Posted rather than handled at once, so the scroll runs after the reparenting has finished.
    if (parent && handleAllocated()) PostMessageW(hwnd_, kScrollToEnd, 0, 0);
}

void TPluginChat50::handleCreated() {
    TSkinnedPluginChat::handleCreated();
    // A panel given its parent before its window scrolls once the window is there.
    if (parent()) PostMessageW(hwnd_, kScrollToEnd, 0, 0);
}

void TPluginChat50::focusEntered() {
    TSkinnedPluginChat::focusEntered();
    if (Input->canFocus()) Input->setFocus();
}

LRESULT TPluginChat50::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kScrollToEnd) {
        if (View->handleAllocated() && !pendingLines_.empty()) {
            // The queue is moved to a local and the member cleared; the view now has a window, so
            // the replay appends directly instead of queueing again.
            const auto lines = std::move(pendingLines_);
            pendingLines_.clear();
            for (const auto& [text, from] : lines) AddChatText(text, from);
        }
        if (parent() && View->handleAllocated()) {
            // Scrolls only while the panel has a parent; the caret goes to the end and SB_BOTTOM
            // then shows the newest line.
            View->SetSelStart(INT_MAX);
            View->perform(WM_VSCROLL, SB_BOTTOM, 0);
        }
        return 0;
    }
    // Hints are refreshed as the window is created or shown, once a handle exists.
    if (message == WM_CREATE || message == WM_SHOWWINDOW) RefreshHints();
    return TSkinnedPluginChat::windowProc(message, wParam, lParam);
}

void TPluginChat50::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    // A press elsewhere on the panel cancels the picker, as a press on another control does.
    if (EmotionBox) EmotionBox->ClosePopup();
    TSkinnedPluginChat::mouseDown(button, shift, x, y);
}

// ---- Lines --------------------------------------------------------------------------------

void TPluginChat50::AddChatText(const std::string& Text, std::int64_t From) {
    if (!View->handleAllocated()) {
        // Kept for the view's window, as many as the view would keep.
        pendingLines_.emplace_back(Text, From);
        // Keeps at most kTrimAt - 1 lines, dropping the oldest. With 120, as TrimView's comment
        // gives, the 120th queued line pushes out the first.
        if (pendingLines_.size() > static_cast<std::size_t>(chat::kTrimAt - 1))
            pendingLines_.erase(pendingLines_.begin());
        return;
    }
    // No hook while the line goes in: under Wine each message sent while one is set costs
    // a round trip to the server. The view is invalidated at the end and its bars catch
    // up when it paints.
    TScrollBarHookPause pause(TScrollBarHookPause::CatchUp::AtNextPaint);
    // The view is drawn once the line is complete, not after every step of it.
    View->perform(WM_SETREDRAW, FALSE);
    // The caret at the end makes every insertion below append.
    View->SetSelStart(INT_MAX);
    chat::Sender sender;
    // Line kinds carry no sender; any other From is a user id, looked up through Share, and shown
    // as the bare number without Share.
    if (!chat::IsLineKind(From)) {
        sender.Admin = Share && chat::IdInList(Share->AdminIDs(), From);
        sender.Self = Share && From == Share->MyUserID();
        sender.Name = Share ? Share->GetDisplayName(From) : std::to_string(From);
        if (Share) sender.NickName = Share->KnownNickName(From);
    }
    // The text is cut to kViewLineMax before formatting adds the sender and prefix.
    const chat::ChatLine line = chat::FormatLine(chat::CutText(Text, chat::kViewLineMax), From, FontColorType, sender);
    // The panel's face in size 9, in the line's colour (automatic for plain user lines).
    const auto color = line.Color == chat::kAutoColor ? clDefault : line.Color;
    View->SelAttributes.SetFont(font().name(), font().charset(), 9, color);
    // start marks where this line begins; emotion positions count from it, and trimming never cuts
    // past it.
    const int start = View->TextLength();
    // Pictures go in while their paragraph is short (every change lays the paragraph out
    // again): the line up to its last picture first, the rest of it after them.
    const int usable = EmotionImages ? chat::UsableEmotions(EmotionImages->count()) : 0;
    // No pictures are inserted when no emotion image is usable or the text cannot hold a code;
    // otherwise PicturesForLine bounds the count by the objects the view already holds.
    const int pictures = usable > 0 && chat::MayHoldEmotion(line.Text) ? chat::PicturesForLine(View->ObjectCount()) : 0;
    const std::size_t split = chat::PictureCodesEnd(line.Text, usable, pictures);
    // split is the end of the last code that becomes a picture, and 0 means none; only the text up
    // to split goes in before the pictures are inserted.
    View->Lines.Add(split > 0 ? line.Text.substr(0, split) : line.Text);
    if (split > 0) {
        InsertEmotions(start, pictures);
        if (split < line.Text.size()) {
            const int end = View->TextLength() - 1; // before the line's break
            View->Select(end, end);
            // The font is set again for the appended rest, since the selection beside a picture
            // need not carry the line's attributes.
            View->SelAttributes.SetFont(font().name(), font().charset(), 9, color);
            View->SetSelText(line.Text.substr(split));
        }
    }
    TrimView(start);
    View->perform(EM_HIDESELECTION, 0, 0);
    View->SetSelStart(INT_MAX);
    // The selection is hidden, the caret moved back to the end and scrolled into view; redraw then
    // resumes once, for the whole line.
    View->perform(EM_SCROLLCARET);
    View->perform(WM_SETREDRAW, TRUE);
    View->invalidate();
}

void TPluginChat50::AddChatPicture(const Bitmap& picture) {
    // Unlike text, a picture that arrives before the view has its window is dropped, not queued.
    if (!View->handleAllocated() || picture.empty()) return;
    TScrollBarHookPause pause(TScrollBarHookPause::CatchUp::AtNextPaint);
    View->perform(WM_SETREDRAW, FALSE);
    View->SetSelStart(INT_MAX);
    const int start = View->TextLength();
    // An empty line is added, and the picture goes before that line's break.
    View->Lines.Add("");
    const int end = View->TextLength() - 1; // before the line's break
    View->Select(end, end);
    View->InsertBitmap(picture, "curve");
    TrimView(start);
    View->perform(EM_HIDESELECTION, 0, 0);
    View->SetSelStart(INT_MAX);
    View->perform(EM_SCROLLCARET);
    View->perform(WM_SETREDRAW, TRUE);
    View->invalidate();
}

void TPluginChat50::TrimView(int start) {
    // At 120 lines the oldest 81 go. A line that wraps into many lines of the view goes
    // down the same way, to the newest 39, in one cut, but never into the new line; a
    // new line that alone fills the view loses its tail and keeps its sender in front.
    int count = View->Lines.Count();
    if (count < chat::kTrimAt) return;
    // keep is the number of newest lines left: with 120 and 81 it is 39.
    const int keep = chat::kTrimAt - chat::kTrimCount;
    // The cut stops at the new line's start even when more lines would need to go, so the new line
    // is never touched here.
    const int end = std::min(View->LineStart(count - keep), start);
    if (end > 0) View->DeleteText(0, end);
    count = View->Lines.Count();
    // Still too many lines means the new line itself fills the view, so its part from line kTrimAt
    // - 1 to the end is deleted and its sender in front stays.
    if (count < chat::kTrimAt) return;
    const int tail = View->LineStart(chat::kTrimAt - 1);
    if (tail > 0) View->DeleteText(tail, View->LineStart(count - 1) + View->LineLength(count - 1));
}

void TPluginChat50::InsertEmotions(int start, int pictures) {
    const int usable = chat::UsableEmotions(EmotionImages->count());
    if (usable <= 0) return;
    // When the image list changes, the bitmaps the view keeps under emotion numbers are dropped,
    // so a number never shows a picture from the old list.
    if (sharedImages_ != EmotionImages) View->ForgetSharedBitmaps();
    sharedImages_ = EmotionImages;
    const int w = EmotionImages->width(), h = EmotionImages->height();
    // The line's own text, positions counted from its start.
    std::wstring text = View->TextFrom(start);
    std::size_t from = 0;
    for (; pictures > 0; --pictures) {
        // A view over the same UTF-16 buffer, since wchar_t is 16 bits on Windows.
        const std::u16string_view view(reinterpret_cast<const char16_t*>(text.data()), text.size());
        const chat::EmotionAt hit = chat::FindNextEmotion(view, usable, from);
        if (hit.Emotion < 0) break;
        const int at = start + static_cast<int>(hit.Pos);
        // Each code is four characters, selected here to be replaced by one picture.
        View->Select(at, at + 4);
        const auto draw = [&](Bitmap& back) {
            Bitmap picture(w, h);
            // The emotion is drawn over fuchsia, and fuchsia is then made transparent, so the
            // view's background shows around it.
            picture.fill(clFuchsia);
            EmotionImages->drawInto(picture, 0, 0, hit.Emotion);
            picture.setTransparent(true);
            picture.setTransparentColor(clFuchsia);
            back.canvas().draw(0, 0, picture);
        };
        // The emotion number is the shared key, so repeats of one emotion reuse one bitmap; if
        // insertion fails, the remaining codes stay as text.
        if (!View->InsertSharedBitmap(std::to_string(hit.Emotion), w, h, draw)) break; // the rest stays text
        // The local copy mirrors the view, where four characters became one object character, so
        // later hit positions still match view positions.
        text.replace(hit.Pos, 4, 1, L'\xFFFC');
        from = hit.Pos + 1;
    }
}

void TPluginChat50::OpenLink(const std::string& url, MouseButton button) {
    if (button != MouseButton::Left) return;
    // GetKeyState is negative while a key is down: only a plain left click with no modifier and no
    // other button held opens the link.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return;
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0) return;
    OpenShellAddress(url, SW_SHOW);
}

// ---- Contract -----------------------------------------------------------------------------

void TPluginChat50::SetChatForbidden(bool Value) {
    if (Value == ChatForbidden) return;
    ChatForbidden = Value;
    // The buttons are disabled while chat is forbidden, and the Enter handler checks the same
    // flag.
    for (TVevevuButton* b : {EmotionButton, ActionButton, ShoutButton, SayButton}) b->setEnabled(!Value);
}

void TPluginChat50::InsertInputText(const std::string& Text, bool Insert) {
    // With Insert false the whole input is replaced; with it true the text goes in at the caret,
    // over any selection.
    if (!Insert) Input->SelectAll();
    Input->ReplaceSelection(Text);
    if (Input->canFocus()) Input->setFocus();
}

void TPluginChat50::Initialize() {
    history_.Clear();
    // The combo's drop list is emptied along with the history.
    Input->SetItems(history_.Entries());
}

// ---- Sending ------------------------------------------------------------------------------

std::uint32_t TPluginChat50::Now() const { return Share ? Share->Platform().TickCount() : GetTickCount(); }

void TPluginChat50::SendInput(std::uint32_t& lastTick) {
    // Blanks are trimmed before the checks, so the text sent is the trimmed text.
    const std::string text = chat::TrimBlanks(Input->Text());
    chat::SendState state;
    state.Now = Now();
    state.LastTick = lastTick;
    state.FirstHistoryEntry = history_.First();
    if (Share) {
        state.MutedIDs = Share->MutedIDs();
        state.MyUserID = Share->MyUserID();
    }
    switch (chat::CheckSend(text, state)) {
    case chat::SendVerdict::Empty:
    // Empty and too-fast input is refused silently and stays in the box.
    case chat::SendVerdict::TooFast: return;
    case chat::SendVerdict::Muted:
        if (Share) Share->ShowNotice(false, chat::kMutedNotice);
        return;
    case chat::SendVerdict::Duplicate:
        if (Share) Share->ShowNotice(false, chat::kDuplicateNotice);
        return;
    case chat::SendVerdict::Send: break;
    }
    // The alive token covers SendChatText destroying the panel, as nothing after it may touch
    // members then.
    auto alive = aliveToken();
    SendChatText(text);
    if (!*alive) return;
    history_.Add(text);
    Input->SetItems(history_.Entries());
    Input->SetText("");
    // The tick moves only after a send, so a refused attempt does not restart the rate interval.
    lastTick = state.Now;
}

void TPluginChat50::SayButtonClick() { SendInput(chat::SharedSendTicks().Say); }

void TPluginChat50::ShoutButtonClick() {
    // Shout checks only the mute list, not CheckSend's rate or duplicate rules, and sends the
    // untrimmed text.
    if (Share && chat::IsMuted(Share->MutedIDs(), Share->MyUserID())) {
        Share->ShowNotice(false, chat::kMutedNotice);
        return;
    }
    // The input is cleared only when SendShout returns 0.
    if (Share && Share->SendShout(Input->Text()) == 0) Input->SetText("");
}

// ---- Emotion picker -----------------------------------------------------------------------

void TPluginChat50::EmotionButtonClick() {
    // The input is focused first so that a picked code lands in it.
    if (Input->canFocus()) Input->setFocus();
    if (!EmotionImages) return;
    if (!EmotionView) {
        EmotionBox = new TPopupBox(this);
        EmotionBox->setParent(this);
        EmotionView = new TPictureView(this);
        EmotionView->SetSpace(PictureViewSpace);
        // The picker's size is the image size times space plus columns, and space plus rows; 24 by
        // 24 images with space 0, 15 columns and 6 rows give 360 by 144.
        EmotionView->setBounds(0, 0, EmotionImages->width() * (PictureViewSpace + PictureViewCol),
                               EmotionImages->height() * (PictureViewSpace + PictureViewRow));
        EmotionView->SetImages(EmotionImages);
        EmotionView->SetPictureWidth(kPreviewSize);
        EmotionView->SetPictureHeight(kPreviewSize);
        EmotionView->setParent(EmotionBox);
        EmotionView->font().setName(font().name());
        EmotionView->font().setSize(9);
        EmotionView->PreviewLabel->font().setName(font().name());
        EmotionView->PreviewLabel->font().setSize(9);
        EmotionView->OnChange = [this] { EmotionChanged(); };
        EmotionView->onClick = [this] { EmotionPicked(); };
        EmotionBox->SetAutoSize(true);
    }
    const POINT corner = Input->clientToScreen(POINT{Input->width(), 0});
    // The popup's right edge lines up with the input's right edge, moved right by the width the
    // view has beyond the input, and its bottom rests on the input's top.
    const int x = corner.x - EmotionView->width() + (View->width() - Input->width());
    const int y = corner.y - EmotionView->height();
    EmotionBox->Popup(POINT{x, y});
}

void TPluginChat50::EmotionChanged() {
    const int n = EmotionView->Selected();
    // A selection outside the usable emotions clears the caption and keeps the previous image.
    if (!EmotionImages || n < 0 || n >= chat::UsableEmotions(EmotionImages->count())) {
        EmotionView->PreviewCaption.clear();
        return;
    }
    const int w = EmotionImages->width(), h = EmotionImages->height();
    Bitmap picture(w, h);
    // The preview has no transparency: the emotion is drawn over the picker's own colour.
    picture.fill(EmotionView->color());
    EmotionImages->drawInto(picture, 0, 0, n);
    // Pending GDI drawing is flushed before the bitmap is copied into the preview image.
    GdiFlush();
    EmotionView->PreviewImage->picture().assign(picture);
    EmotionView->PreviewCaption = chat::kEmotionNames[static_cast<std::size_t>(n)];
}

void TPluginChat50::EmotionPicked() {
    const int n = EmotionView->Selected();
    if (!EmotionImages || n < 0 || n >= chat::UsableEmotions(EmotionImages->count())) return;
    // The code replaces any selection in the input, as InsertInputText does with Insert true.
    Input->ReplaceSelection(chat::EmotionCode(n));
    // The press on the picker ends it, as a press on any other control of the window does.
    EmotionBox->ClosePopup();
}
