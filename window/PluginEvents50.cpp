/*
 * Fills the events panel from one message: ShowEvents parses it into the memo text, the caption,
 * the details button's caption and the address. The details button opens that address through the
 * shell, and the other button hides the panel. The memo covers the panel less the four margins,
 * which SetMemoSpaces applies through an immediate Resize.
 */
#include "window/PluginEvents50.h"

#include "framework/CommonFunctions50Win32.h"
#include "framework/GbkText.h"
#include "framework/Module.h"
#include "panels/PanelTexts.h"

TPluginEvents50::TPluginEvents50(penta::Component* owner)
    : TSmallPanel50(owner, L"TPluginEvents50", 250, 200, {"活动详情", "关闭"}) {
    Memo = new penta::Memo(this);
    Memo->setReadOnly(true);
    Memo->setParent(this);
    SetCaption("游戏活动");
    Built();
}

void TPluginEvents50::SetMemoSpaces(int left, int top, int right, int bottom) {
    memoLeft_ = left;
    memoTop_ = top;
    memoRight_ = right;
    memoBottom_ = bottom;
    Resize();
}

void TPluginEvents50::SetMemoColor(penta::TColor value) {
    Memo->setColor(value);
    Memo->invalidate();
}

// The memo is placed before the base layout runs, so the buttons laid out afterwards keep their
// own positions.
void TPluginEvents50::LayoutContent() {
    Memo->setBounds(memoLeft_, memoTop_, width() - memoLeft_ - memoRight_, height() - memoTop_ - memoBottom_);
    TSmallPanel50::LayoutContent();
}

void TPluginEvents50::ShowEvents(const std::string& Text) {
    // Parsing and filling run only if the base ShowEvents has left the panel alive.
    auto alive = aliveToken();
    TSkinnedPluginEvents::ShowEvents(Text);
    if (!*alive) return;
    const penta::panels::EventsMessage message = penta::panels::ParseEventsMessage(Text);
    Memo->clear();
    Memo->addLine(message.Text);
    SetCaption(message.Title);
    DetailsButton()->setCaption(message.ButtonCaption);
    EventsAddress = message.Address;
}

void TPluginEvents50::ButtonClick(TVevevuButton* button) {
    if (button == DetailsButton()) {
        OpenShellAddress(EventsAddress, SW_SHOWNORMAL);
    } else {
        hide();
    }
}
