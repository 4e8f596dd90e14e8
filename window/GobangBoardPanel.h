#pragma once
// TGobangBoardPanel: the board panel of a Gobang table on Windows. It owns the game
// client and is its view: the composed board picture (BoardImage over
// CleanBackground), the seats' pictures, labels and clocks, the six game buttons, the
// move-number switch, the stone cursors and the hover mark. It also gives the client
// its warning box, its confirmation dialog (the hub's dialog panel), the background
// music (MCI) and the companion window link (WM_COPYDATA).

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ToolTips.h"
#include "controls/VevevuMenu.h"
#include "framework/Graphics.h"
#include "framework/Timer.h"
#include "framework/WinControl.h"
#include "game/GobangClient.h"
#include "game/GobangView.h"
#include "window/TimeNumber.h"

class TPictureButton;

namespace penta {
class BoardPicture;
class BoardLabel;
}  // namespace penta

class TGobangBoardPanel : public penta::CustomControl,
                          private penta::IGobangView,
                          private penta::IGobangPrompts,
                          private penta::IGobangCompanion,
                          private penta::IGobangMusic {
public:
    explicit TGobangBoardPanel(penta::Component* owner = nullptr);

    // The commands of the board's context menu, also taken as WM_COMMAND (with no
    // control) by the panel's window.
    enum BoardCommand : WORD { cmdForbiddenMarks = 0x5101, cmdCopyGame, cmdSaveGame, cmdReviewGame };
    bool MenuCommand(WORD command);
    // The context menu's entries as the board stands: the switch's state, and the game
    // commands enabled only when a finished game is there to copy, save or review.
    std::vector<TMenuEntry> MenuEntries() const;
    // Shows the entries at a screen point and returns the chosen command (0: none);
    // set by the form that owns the skinned menu. Without it a right click does nothing.
    std::function<int(const std::vector<TMenuEntry>&, POINT)> MenuRunner;
    // Opens the context menu at a screen point and runs the chosen command.
    void ContextMenu(POINT screen);

    // Today's date as a saved game records it, "YYYY.MM.DD".
    static std::string TodayText();
    // The context menu's commands.
    void ToggleForbiddenMarks();
    void CopyGame();
    void SaveGame();
    void ReviewGame();
    ~TGobangBoardPanel() override;

    TGobangClient& Client() { return *Client_; }
    const penta::Bitmap& BoardImage() const { return BoardImage_; }
    const penta::Bitmap& CleanBackground() const { return CleanBackground_; }
    HWND CompanionWnd() const { return CompanionWnd_; }
    TTimeNumber& Clock(penta::TClockId id) { return *Clocks_[static_cast<int>(id)]; }

    // Handles one message of the companion window: its handle in decimal registers
    // it, "Close" unregisters it; anything else is ignored. False when not accepted.
    bool CompanionMessage(const COPYDATASTRUCT& data);

    static constexpr const wchar_t* ClassName = L"TGobangClient";

protected:
    void createParams(penta::CreateParams& params) override;
    void paint(penta::Canvas& canvas) override;
    void mouseMove(unsigned shift, int x, int y) override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;
    void resize() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- IGobangView ----
    bool IsBigLayout() const override;
    void BeginRelayout(std::uint8_t ownSeat, bool hideStepClocks) override;
    void PaintChanges() override;
    void SetBackgroundType(std::uint8_t type) override;
    void DrawStone(penta::TCell cell, penta::TStoneColor color, penta::TStonePicture picture,
                   std::int32_t shownNumber) override;
    void EraseCell(penta::TCell cell) override;
    void DrawLastMoveMark(penta::TCell cell) override;
    void DrawForbiddenMark(penta::TCell cell) override;
    void EraseForbiddenMark(penta::TCell cell) override;
    void WipeHover() override;
    void DrawHoverMark(penta::TCell cell) override;
    void DrawCellLabels(penta::TCell cell, bool highlighted) override;
    void SetBoardCursor(penta::TBoardCursor cursor) override;
    void ReleaseMouseCapture() override;
    std::optional<penta::TPoint> MousePosition() const override;
    void DrawSeatColor(penta::TSeatSide side, penta::TStoneColor color) override;
    void DrawResultPicture(penta::TSeatSide side, penta::TResultPicture picture) override;
    void DrawRequestMark(penta::TSeatSide side, penta::TRequestKind kind) override;
    void WipeRequestMark(penta::TSeatSide side) override;
    void DrawReadyMark(penta::TSeatSide side) override;
    void DrawReviewCaption(std::int32_t step, std::int32_t total) override;
    void ShowSeatLabels(std::uint8_t seat, penta::TSeatSide side, const penta::TSeatLabels& labels) override;
    void LoadAvatar(std::uint8_t seat, const std::string& path) override;
    void SetClock(penta::TClockId clock, std::int32_t seconds) override;
    void ShowClocks(bool gameClocks, bool stepClocks) override;
    void SetButtonStates(const penta::TButtonStates& states) override;
    void ShowStepSwitch(bool numbersOn) override;
    bool CopyText(const std::string& text) override;
    bool SaveTextFile(const std::string& suggestedName, const std::string& contents) override;

    // ---- IGobangPrompts ----
    bool ConfirmWarning(const std::string& text) override;
    bool IsDialogFree() override;
    TDialogResult AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) override;

    // ---- IGobangCompanion ----
    bool IsRegistered() const override { return CompanionWnd_ != nullptr; }
    void Send(const std::string& text) override;

    // ---- IGobangMusic ----
    void SendCommand(const std::string& command) override;

    // ---- Layout and pictures ----
    void LoadSizeImages();
    void FitAvatar(penta::BoardPicture& avatar);
    // CleanBackground from the layout's picture of the background type.
    void LoadBackground();
    void PlaceButtons();
    void PlaceLabels();
    void PlaceClocks();
    void DrawCoordinates();
    // Each returns the rectangle its text covers.
    RECT DrawRowLabel(penta::Canvas& canvas, int row, penta::TColor color);
    RECT DrawColumnLabel(penta::Canvas& canvas, int column, penta::TColor color);
    void PrepareLabelFont(penta::Canvas& canvas, penta::TColor color);
    // Where the forbidden cross of a cell goes on the board picture.
    RECT ForbiddenMarkRect(penta::TCell cell) const;
    void DrawBracket(penta::Canvas& canvas, int x, int y, penta::TColor color);
    void DrawOnBoard(int x, int y, const penta::Bitmap& picture);
    void RestoreRect(int left, int top, int right, int bottom);
    // The part of the screen the next PaintChanges brings up to date.
    void Touch(const RECT& rect);
    int SideIndex(penta::TSeatSide side) const { return side == penta::TSeatSide::Own ? 0 : 1; }

    std::unique_ptr<TGobangClient> Client_;
    penta::Bitmap CleanBackground_;
    penta::Bitmap BoardImage_;
    RECT LastBounds_{};
    RECT Dirty_{};
    // What was drawn straight onto the screen (hover mark, red labels) and goes at the next wipe.
    std::vector<RECT> ScreenMarks_;
    bool DirtyAll_ = true;
    // Per side: a request mark or result picture is on the board at the seat's result
    // place, which a wipe must restore; an empty place is left alone, so that a move
    // clearing the requests repaints only the board.
    std::array<bool, 2> ResultPlaceUsed_{};
    bool LayoutLoaded_ = false;
    bool BigLoaded_ = false;
    std::uint8_t OwnSeat_ = 0;
    std::uint8_t BackgroundType_ = 0;

    // Pictures, keyed on their bottom-left pixel.
    penta::Bitmap Stones_[2], WinStones_[2], LossStones_[2];
    penta::Bitmap WinPicture_, LosePicture_, PeacePicture_, HuiPicture_, ReadyPicture_;
    penta::Bitmap StepOn_, StepOff_;
    penta::Bitmap ForbiddenMark_;
    HCURSOR BlackCursor_ = nullptr, WhiteCursor_ = nullptr;

    std::array<penta::BoardPicture*, 2> Avatars_{};      // by seat
    std::array<penta::BoardLabel*, 2> NameLabels_{};     // by side: own, other
    std::array<penta::BoardLabel*, 2> SeatHintLabels_{}; // by side
    std::array<penta::BoardLabel*, 2> LevelLabels_{};    // by side, where the edition shows levels
    std::array<TPictureButton*, 6> Buttons_{};        // Start, Draw, Swap, Resign, Leave, Undo
    penta::BoardPicture* StepSwitch_ = nullptr;
    std::array<TTimeNumber*, 4> Clocks_{};               // by TClockId
    bool StepClocksAllowed_ = true;
    penta::Timer ClockTimer_;
    penta::ToolTips NameHints_;  // the full names of the seats, shown on their labels

    HWND CompanionWnd_ = nullptr;
    bool Destroying_ = false;
};
