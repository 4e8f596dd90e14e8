#pragma once
// TBoardPrompts: the questions the game asks at the board: the warning box and the
// confirmation dialog (the hub's dialog panel, modal over the table).

#include <functional>
#include <string>

#include "framework/WinControl.h"
#include "game/GobangView.h"

class IGameHub;

class TBoardPrompts : public penta::IGobangPrompts {
public:
    // The warning box is owned by the board's top-level window; hub gives the hub that
    // runs the confirmation dialog, or null when there is none.
    TBoardPrompts(penta::WinControl& board, std::function<IGameHub*()> hub) : board_(board), hub_(std::move(hub)) {}

    bool ConfirmWarning(const std::string& text) override;
    bool IsDialogFree() override;
    TDialogResult AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) override;

private:
    penta::WinControl& board_;
    std::function<IGameHub*()> hub_;
};
