/*
 * Builds the board's context menu from the game client's state and runs a chosen command on the
 * client. Open shows the entries through the Runner callback and runs the result unless Close was
 * called meanwhile. Commands that start a review or an analysis, or that load a game, give the
 * board the keyboard only when the client reports success.
 */
#include "window/BoardMenu.h"

#include "game/GobangClient.h"
#include "window/GameSaveDialog.h"

TBoardMenu::TBoardMenu(TGobangClient& client, std::function<void()> focusBoard)
    : client_(client), focusBoard_(std::move(focusBoard)) {}

bool TBoardMenu::Run(WORD command) {
    switch (command) {
    case cmdForbiddenMarks: ToggleForbiddenMarks(); return true;
    case cmdCopyGame: CopyGame(); return true;
    case cmdSaveGame: SaveGame(); return true;
    case cmdReviewGame: ReviewGame(); return true;
    case cmdAnalyseGame: AnalyseGame(); return true;
    case cmdOpenGame: OpenGame(); return true;
    case cmdPasteGame: PasteGame(); return true;
    default: return false;
    }
}

std::vector<TMenuEntry> TBoardMenu::Entries() const {
    // One test enables copy, save, review and analysis alike: CanReview stands for a finished game
    // being there.
    const bool finished = client_.CanReview();
    auto entry = [](const char* caption, WORD command, bool enabled) {
        TMenuEntry e;
        e.Caption = caption;
        e.Command = command;
        e.Enabled = enabled;
        return e;
    };
    std::vector<TMenuEntry> entries;
    entries.push_back(entry("显示禁手点", cmdForbiddenMarks, true));
    entries.back().Checked = client_.State().ShowForbidden != 0;
    // A caption of "-" with command 0 is the menu's separator.
    entries.push_back(entry("-", 0, true));
    entries.push_back(entry("复制棋谱", cmdCopyGame, finished));
    entries.push_back(entry("保存棋谱...", cmdSaveGame, finished));
    entries.push_back(entry("-", 0, true));
    entries.push_back(entry("复盘", cmdReviewGame, finished));
    entries.push_back(entry("分析", cmdAnalyseGame, finished));
    entries.push_back(entry("-", 0, true));
    entries.push_back(entry("打开棋谱...", cmdOpenGame, client_.CanOpenGame()));
    entries.push_back(entry("粘贴棋谱", cmdPasteGame, client_.CanOpenGame()));
    return entries;
}

void TBoardMenu::Open(POINT screen) {
    if (!Runner || closed_) return;
    const int chosen = Runner(Entries(), screen);
    // Runner shows the menu and returns only once a choice is made, so the board may have been
    // closed meanwhile; closed_ is checked again before running. Zero or a negative result means
    // nothing was chosen.
    if (chosen > 0 && !closed_) Run(static_cast<WORD>(chosen));
}

void TBoardMenu::ToggleForbiddenMarks() { client_.SetShowForbidden(client_.State().ShowForbidden ? 0 : 1); }
void TBoardMenu::CopyGame() { client_.CopyGameText(); }
void TBoardMenu::SaveGame() { client_.SaveGameFile(GameRecordDate()); }
void TBoardMenu::ReviewGame() {
    if (client_.StartReview() && focusBoard_) focusBoard_();
}
void TBoardMenu::AnalyseGame() {
    if (client_.StartAnalysis() && focusBoard_) focusBoard_();
}
void TBoardMenu::OpenGame() {
    if (client_.OpenGameFile() && focusBoard_) focusBoard_();
}
void TBoardMenu::PasteGame() {
    if (client_.PasteGame() && focusBoard_) focusBoard_();
}
