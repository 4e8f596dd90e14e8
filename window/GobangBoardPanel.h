#pragma once
// TGobangBoardPanel: the board panel of a Gobang table on Windows. It owns the game
// client and is its view: the board picture (what the table drew, over the layout's
// backdrop), the seats' pictures, labels and clocks, the six game buttons, the
// move-number switch, the stone cursors and the hover mark. The client's prompts, the
// companion window link, the music, the context menu, the clipboard and the save
// dialog are units of their own beside it, which the panel holds and routes to.

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/ToolTips.h"
#include "framework/Graphics.h"
#include "framework/Timer.h"
#include "framework/WinControl.h"
#include "game/GobangClient.h"
#include "game/GobangView.h"
#include "window/BoardMenu.h"
#include "window/BoardPrompts.h"
#include "window/CompanionLink.h"
#include "window/GameAnalyser.h"
#include "window/MciMusic.h"
#include "window/SavedDisplayMode.h"
#include "window/TimeNumber.h"

class TPictureButton;

namespace penta {
class BoardPicture;
class BoardLabel;
} // namespace penta

class TGobangBoardPanel : public penta::CustomControl, private penta::IGobangView {
public:
    explicit TGobangBoardPanel(penta::Component* owner = nullptr);
    ~TGobangBoardPanel() override;

    // The context menu's commands, also taken as WM_COMMAND (with no control).
    using enum TBoardMenu::Command;
    // The board's context menu, opened by a right click on the board.
    TBoardMenu& Menu() { return *Menu_; }

    TGobangClient& Client() { return *Client_; }
    TCompanionLink& Companion() { return Companion_; }
    TGameAnalyser& Analyser() { return Analyser_; }
    TTimeNumber& Clock(penta::TClockId id) { return *Clocks_[static_cast<int>(id)]; }

    static constexpr const wchar_t* ClassName = L"TGobangClient";

    // Where the chat pictures go: the table's chat, set by the table window.
    std::function<void(const penta::Bitmap&)> OnChatPicture;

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
    void DrawReviewCaption(std::int32_t step, std::int32_t total, const std::string& source,
                           const std::string& note) override;
    void DrawSequenceStone(penta::TCell cell, penta::TStoneColor color, std::int32_t number) override;
    void DrawPreferredStone(penta::TCell cell, penta::TStoneColor color, std::int32_t number) override;
    void PostChatPicture(const penta::TCurvePicture& picture) override;
    void ShowSeatLabels(std::uint8_t seat, penta::TSeatSide side, const penta::TSeatLabels& labels) override;
    void LoadAvatar(std::uint8_t seat, const std::string& path) override;
    void SetClock(penta::TClockId clock, std::int32_t seconds) override;
    void ShowClocks(bool gameClocks, bool stepClocks) override;
    void SetButtonStates(const penta::TButtonStates& states) override;
    void ShowStepSwitch(bool numbersOn) override;
    bool CopyText(const std::string& text) override;
    bool SaveTextFile(const std::string& suggestedName, const std::string& contents) override;
    std::optional<TOutsideText> OpenTextFile(std::size_t maxBytes) override;
    TOutsideText PasteText(std::size_t maxBytes) override;

    // ---- Construction ----
    void CreateSeatControls();
    void CreateGameControls();
    // A right click: the control's own handling first, then the context menu.
    void RightButtonUp(WPARAM wParam, LPARAM lParam);
    // The review keys and wheel; true when the review took the message.
    bool ReviewMessage(UINT message, WPARAM wParam);

    // ---- Layout and pictures ----
    void LoadSizeImages();
    void FitAvatar(penta::BoardPicture& avatar);
    // CleanBackground from the layout's picture of the background type.
    void LoadBackground();
    // Backdrop from CleanBackground: shared when another table has made it.
    void MakeBackdrop();
    // OwnArea for the layout and its pictures; a changed area lets go of the own picture.
    void PlaceOwnArea();
    // The own picture's context, drawn on in panel coordinates; the picture is made
    // from the backdrop on first use. Null when there is none to draw on.
    HDC OwnDc();
    // Copies a rectangle of the board picture (the own picture over the backdrop) to target.
    void CopyBoard(HDC target, const RECT& rect);
    // Copies a changed rectangle of the board picture straight to the screen, as a paint
    // would, when only the board picture shows there and no other place of the panel
    // waits for a paint; false, with nothing done, otherwise. Invalidating the place and
    // painting it takes several times as long as the copy under Wine.
    bool CopyToScreen(const RECT& rect);
    // Whether a shown windowless child (a label, a clock, a picture) covers part of rect.
    bool UnderGraphicChild(const RECT& rect) const;
    void PlaceButtons();
    void PlaceLabels();
    void PlaceClocks();
    void DrawCoordinates(penta::Canvas& canvas);
    // Each returns the rectangle its text covers.
    RECT DrawRowLabel(penta::Canvas& canvas, int row, penta::TColor color);
    RECT DrawColumnLabel(penta::Canvas& canvas, int column, penta::TColor color);
    void PrepareLabelFont(penta::Canvas& canvas, penta::TColor color);
    // Where the forbidden cross of a cell goes on the board picture.
    RECT ForbiddenMarkRect(penta::TCell cell) const;
    void DrawBracket(penta::Canvas& canvas, int x, int y, penta::TColor color);
    // A see-through stone ringed in ring, its number (none for 0) in ring on a white
    // stone and in onBlack on a black one.
    void DrawSeeThroughStone(penta::TCell cell, penta::TStoneColor color, std::int32_t number, penta::TColor ring,
                             penta::TColor onBlack);
    void DrawOnBoard(int x, int y, const penta::Bitmap& picture);
    void RestoreRect(int left, int top, int right, int bottom);
    // The part of the screen the next PaintChanges brings up to date.
    void Touch(const RECT& rect);
    int SideIndex(penta::TSeatSide side) const { return side == penta::TSeatSide::Own ? 0 : 1; }

    // The display mode the table opened in, switched back to when the board goes.
    TSavedDisplayMode SavedDisplayMode_;
    // The units the client talks to besides the view; made before the client.
    TBoardPrompts Prompts_;
    TCompanionLink Companion_;
    TMciMusic Music_;
    TGameAnalyser Analyser_;
    std::unique_ptr<TGobangClient> Client_;
    std::unique_ptr<TBoardMenu> Menu_;
    penta::Bitmap CleanBackground_;
    // The clean background with the coordinates, alike for every table of one layout and
    // background: made once and shared, read-only (DerivedPictures).
    penta::Bitmap Backdrop_;
    // What this table drew over the backdrop (stones, marks, seat pictures, the review
    // caption), in a picture of its own that covers only OwnArea, the part of the panel
    // such drawings reach, and is made at the first drawing. Elsewhere, and while there
    // is none, the screen shows the backdrop.
    penta::Bitmap OwnPicture_;
    RECT OwnArea_{};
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
    // Where the pointer last moved over the panel, while it is over it; and the cursor
    // last shown there. Asking the system for the pointer costs a round trip to the
    // display for every stone.
    std::optional<POINT> PointerInside_;
    HCURSOR ShownCursor_ = nullptr;

    std::array<penta::BoardPicture*, 2> Avatars_{};      // by seat
    std::array<penta::BoardLabel*, 2> NameLabels_{};     // by side: own, other
    std::array<penta::BoardLabel*, 2> SeatHintLabels_{}; // by side
    std::array<penta::BoardLabel*, 2> LevelLabels_{};    // by side, where the edition shows levels
    std::array<TPictureButton*, 6> Buttons_{};           // Start, Draw, Swap, Resign, Leave, Undo
    penta::BoardPicture* StepSwitch_ = nullptr;
    std::array<TTimeNumber*, 4> Clocks_{}; // by TClockId
    bool StepClocksAllowed_ = true;
    penta::Timer ClockTimer_;
    penta::ToolTips NameHints_; // the full names of the seats, shown on their labels

    bool Destroying_ = false;
};
