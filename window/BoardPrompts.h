#pragma once
// TBoardPrompts: the questions the game asks at the board: the warning box and the
// confirmation dialog (the hub's dialog panel, modal over the table).

#include <functional>
#include <string>

#include "framework/WinControl.h"
#include "game/GobangView.h"

class TCustomPluginDialog;

class TBoardPrompts : public penta::IGobangPrompts {
public:
    // The warning box is owned by the board's top-level window; dialog gives the hub's
    // dialog panel, or null when there is none.
    TBoardPrompts(penta::WinControl& board, std::function<TCustomPluginDialog*()> dialog)
        : board_(board), dialog_(std::move(dialog)) {}

    bool ConfirmWarning(const std::string& text) override;
    bool IsDialogFree() override;
    TDialogResult AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) override;

private:
    penta::WinControl& board_;
    std::function<TCustomPluginDialog*()> dialog_;
};
