#pragma once
// TBoardMenu: the board's context menu. It knows its entries as the game stands (the
// forbidden-point switch; copy, save, review and analysis once a finished game is there;
// opening a game from a file or the clipboard while no game runs) and runs the chosen
// command on the game client.

#include <windows.h>

#include <functional>
#include <vector>

#include "controls/VevevuMenu.h"

class TGobangClient;

class TBoardMenu {
public:
    // The menu's commands, also taken as WM_COMMAND (with no control) by the board's window.
    enum Command : WORD {
        cmdForbiddenMarks = 0x5101,
        cmdCopyGame,
        cmdSaveGame,
        cmdReviewGame,
        cmdAnalyseGame,
        cmdOpenGame,
        cmdPasteGame
    };

    // focusBoard gives the board the keyboard when a review starts, for its keys.
    TBoardMenu(TGobangClient& client, std::function<void()> focusBoard);

    // The entries as the board stands: the switch's state, and the game commands enabled
    // only when a finished game is there to copy, save, review or analyse.
    std::vector<TMenuEntry> Entries() const;
    // Runs one command; false when it is none of the menu's.
    bool Run(WORD command);
    // Shows the entries at a screen point through Runner and runs the chosen command.
    void Open(POINT screen);
    // After this the menu opens no more and runs no chosen command (the board is going).
    void Close() { closed_ = true; }

    // Shows the entries at a screen point and returns the chosen command (0: none); set
    // by the form that owns the skinned menu. Without it the menu does not open.
    std::function<int(const std::vector<TMenuEntry>&, POINT)> Runner;

private:
    void ToggleForbiddenMarks();
    void CopyGame();
    void SaveGame();
    void ReviewGame();
    void AnalyseGame();
    void OpenGame();
    void PasteGame();

    TGobangClient& client_;
    std::function<void()> focusBoard_;
    bool closed_ = false;
};
