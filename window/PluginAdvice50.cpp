/*
 * Provides the feedback panel: a memo with submit and cancel buttons. Typing is kept within
 * kAdviceMaxBytes by cutting at a character's end. Submit cleans and cuts the text, sends it with
 * the user's id when AdviceLongEnough accepts it, and otherwise shows a notice in the shared
 * plugin dialog. Each ShowPanel starts with an empty memo.
 */
#include "window/PluginAdvice50.h"

#include "bridge/CustomPluginShare.h"
#include "panels/PanelTexts.h"

using namespace penta::panels;

TPluginAdvice50::TPluginAdvice50(penta::Component* owner)
    : TSmallPanel50(owner, L"TPluginAdvice50", 250, 200, {"提交", "取消"}) {
    Memo = new penta::Memo(this);
    // The packet holds 255 bytes of GBK: the memo holds no more, and never half a character.
    Memo->setMaxLength(static_cast<int>(kAdviceMaxBytes));
    Memo->onUserEdit = [this] { KeepAdviceInField(); };
    Memo->setParent(this);
    SetCaption("意见提交");
    Built();
}

void TPluginAdvice50::SetMemoSpaces(int left, int top, int right, int bottom) {
    memoLeft_ = left;
    memoTop_ = top;
    memoRight_ = right;
    memoBottom_ = bottom;
    Resize();
}

void TPluginAdvice50::SetMemoColor(penta::TColor value) {
    Memo->setColor(value);
    Memo->invalidate();
}

void TPluginAdvice50::LayoutContent() {
    // The memo fills the panel minus its four margins before the base class lays out the buttons.
    Memo->setBounds(memoLeft_, memoTop_, width() - memoLeft_ - memoRight_, height() - memoTop_ - memoBottom_);
    TSmallPanel50::LayoutContent();
}

void TPluginAdvice50::ShowPanel() {
    RememberFocus();
    auto alive = aliveToken();
    TSkinnedPluginAdvice::ShowPanel();
    if (!*alive) return;
    Memo->clear();
    if (Memo->canFocus()) Memo->setFocus();
}

void TPluginAdvice50::KeepAdviceInField() {
    const std::string text = Memo->text();
    if (text.size() <= kAdviceMaxBytes) return;
    // A paste that goes past kAdviceMaxBytes is cut back by CutGbk; the caret is then moved to the
    // end of what remains.
    Memo->setText(CutGbk(text, kAdviceMaxBytes));
    Memo->caretToEnd();
}

void TPluginAdvice50::Submit() {
    // The text is cleaned before the length check, so the blank runs that cleaning removes count
    // for nothing.
    const std::string text = CutGbk(CleanAdviceText(Memo->text()), kAdviceMaxBytes);
    if (AdviceLongEnough(text)) {
        auto alive = aliveToken();
        // Without Share the advice goes out with user id 0.
        SubmitAdvice(text, Share ? Share->MyUserID() : 0);
        if (!*alive) return;
        Memo->clear();
        GiveFocusBack();
        return;
    }
    TCustomPluginDialog* dialog = Share ? Share->PluginDialog() : nullptr;
    // With no dialog, or one already modal, a short text is refused silently and stays in the
    // memo.
    if (!dialog || dialog->InModal()) return;
    dialog->setCaption(kAdviceTooShortCaption);
    dialog->SetText(kAdviceTooShortText);
    dialog->SetMode(0);
    dialog->SetLifeCount(10);
    dialog->ShowModal();
}

void TPluginAdvice50::ButtonClick(TVevevuButton* button) {
    if (button == SubmitButton()) {
        Submit();
        return;
    }
    // Cancel and any other button hide the panel; the text stays until the next ShowPanel clears
    // it.
    hide();
    GiveFocusBack();
}
