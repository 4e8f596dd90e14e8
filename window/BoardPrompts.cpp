/*
 * Answers the game's prompts: a Yes/No warning box owned by the board's top-level window, and
 * confirmations asked through the hub the callback returns, looked up anew on each call.
 */
#include "window/BoardPrompts.h"

#include <windows.h>

#include "framework/GbkText.h"
#include "contracts/PluginHub.h"

using namespace penta;

bool TBoardPrompts::ConfirmWarning(const std::string& text) {
    // Before the board has a window the box has no owner.
    HWND owner = board_.handleAllocated() ? GetAncestor(board_.handle(), GA_ROOT) : nullptr;
    return MessageBoxW(owner, WideFromGbk(text).c_str(), WideFromGbk("警告").c_str(), MB_YESNO | MB_ICONWARNING) ==
           IDYES;
}

bool TBoardPrompts::IsDialogFree() {
    IGameHub* hub = hub_();
    return hub && hub->DialogFree();
}

TDialogResult TBoardPrompts::AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) {
    IGameHub* hub = hub_();
    if (!hub) return drTimeout; // nobody to ask: the question counts as refused
    return hub->AskConfirmation(caption, text, lifeSeconds);
}
