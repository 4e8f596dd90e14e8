#include "window/BoardPrompts.h"

#include <windows.h>

#include "common/GbkText.h"
#include "window/PanelBases.h"

using namespace penta;

bool TBoardPrompts::ConfirmWarning(const std::string& text) {
    HWND owner = board_.handleAllocated() ? GetAncestor(board_.handle(), GA_ROOT) : nullptr;
    return MessageBoxW(owner, WideFromGbk(text).c_str(), WideFromGbk("警告").c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool TBoardPrompts::IsDialogFree() {
    TCustomPluginDialog* dialog = dialog_();
    return dialog && !dialog->InModal();
}

TDialogResult TBoardPrompts::AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) {
    TCustomPluginDialog* dialog = dialog_();
    if (!dialog) return drTimeout;  // nobody to ask: the question counts as refused
    dialog->SetMode(1);
    dialog->setCaption(caption);
    dialog->SetText(text);
    dialog->SetLifeCount(lifeSeconds);
    return static_cast<TDialogResult>(dialog->ShowModal());
}
