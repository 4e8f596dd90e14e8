/*
 * Ties the two buttons to the option hooks. OK runs AcceptOptions, which calls OnAcceptOption and
 * then hides the panel; the other button fires OnNoChange and hides it. After either button, focus
 * returns to where it was.
 */
#include "window/PluginOption50.h"

TPluginOption50::TPluginOption50(penta::Component* owner)
    : TSmallPanel50(owner, L"TPluginOption50", 250, 200, {"确定", "取消"}) {
    SetCaption("游戏设置");
    Built();
}

void TPluginOption50::ShowPanel() {
    // The focus owner is stored before the hook runs, so GiveFocusBack can later restore it.
    RememberFocus();
    auto alive = aliveToken();
    if (OnConfigOption) OnConfigOption();
    if (!*alive) return;
    hide();
    TSkinnedPluginOption::ShowPanel();
}

void TPluginOption50::AcceptOptions() {
    auto alive = aliveToken();
    if (OnAcceptOption) OnAcceptOption();
    if (!*alive) return;
    hide();
    TSkinnedPluginOption::AcceptOptions();
}

void TPluginOption50::ButtonClick(TVevevuButton* button) {
    // Each hook can destroy the panel, so every later step checks the token first.
    auto alive = aliveToken();
    if (button == OKButton()) {
        AcceptOptions();
    } else {
        if (OnNoChange) OnNoChange();
        if (!*alive) return;
        hide();
    }
    if (*alive) GiveFocusBack();
}
