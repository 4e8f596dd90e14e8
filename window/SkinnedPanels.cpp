/*
 * Implements the step that shows a skinned panel, and the dialog's modal run, keys and dialog
 * code. The dialog runs TVevevuPanel's modal loop and then tidies up. Each step after a base call
 * is guarded by an alive token.
 */
#include "window/SkinnedPanels.h"

#include "framework/CommonFunctions50Win32.h"
#include "common/Edition.h"
#include "framework/Form.h"

using namespace penta;

void ShowSkinnedPanel(TVevevuPanel& panel) {
    // A panel pops up over its siblings: the board, the column and the title band.
    panel.bringToFront();
    panel.show();
    if (panel.canFocus()) panel.setFocus();
}

std::string TSkinnedPluginAdvice::GetSystemInfoText() { return ::GetSystemInfoText(); }

TSkinnedPluginDialog::TSkinnedPluginDialog(Component* owner) : TVevevuPanel(owner) { setVisible(false); }

int TSkinnedPluginDialog::ShowModal() {
    Form* form = nullptr;
    if constexpr (edition::kDialogShowsItsForm) {
        form = parentForm(this);
        // In the edition that shows the form, a dialog with no parent form answers drOK without
        // showing at all.
        if (!form) return drOK;
    }
    HWND focus = GetFocus();
    if (form && !form->showing()) form->show();
    auto alive = aliveToken();
    const int result = TVevevuPanel::ShowModal();
    // The base loop or a key handler may destroy the panel; once the token is dead, no member may
    // be touched.
    if (!*alive) return result;
    SetText("");
    if (focus && IsWindow(focus) && (!edition::kDialogFocusBackWhenVisible || IsWindowVisible(focus))) SetFocus(focus);
    return result;
}

void TSkinnedPluginDialog::keyDown(WORD& key, unsigned shift) {
    auto alive = aliveToken();
    TVevevuPanel::keyDown(key, shift);
    if (!*alive) return;
    if (key == VK_RETURN) TVevevuPanel::SetModalResult(drOK);
    else if (key == VK_ESCAPE) TVevevuPanel::SetModalResult(drCancel);
}

LRESULT TSkinnedPluginDialog::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        defaultHandler(message, wParam, lParam);
        // The default handler still runs, but the answer is only DLGC_WANTARROWS, so arrow keys
        // reach the panel.
        return DLGC_WANTARROWS;
    }
    return TVevevuPanel::windowProc(message, wParam, lParam);
}
