#pragma once
// What the Gobang client drives on screen and around it. The client makes every
// game decision (which stone, which picture, which number, which cursor, which
// button is enabled) and tells the view what to draw; the view owns the pixels:
// the composed board picture, the screen surface, the child controls and the
// layout tables. A window implements these interfaces; tests pass recording fakes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GobangBoard.h"
#include "game/GobangPublic.h"
#include "contracts/PanelBases.h"

namespace penta {

struct TCurvePicture;

// Where a seat is shown: the own seat at the bottom of the panel, the other at the top.
enum class TSeatSide : std::uint8_t { Own, Other };

// The picture a board stone is drawn with: plain, or as part of the result pattern.
enum class TStonePicture : std::uint8_t { Plain, Win, Loss };

enum class TBoardCursor : std::uint8_t {
    Default,
    Hand,
    BlackStone, // cursor table entry 10
    WhiteStone, // cursor table entry 20
};

enum class TResultPicture : std::uint8_t { Win, Lose, Draw };
enum class TRequestKind : std::uint8_t { Draw = 0, Undo = 1 };
enum class TClockId : std::uint8_t { OwnGame, OwnStep, OtherGame, OtherStep };

struct TButtonStates {
    bool Start = false;
    bool Draw = false;
    bool Swap = false;
    bool Resign = false;
    bool Leave = false;
    bool Undo = false;
    friend bool operator==(const TButtonStates&, const TButtonStates&) = default;
};

// What a seat's name label, seat hint ("入座") and avatar show. Name and
// NameVisible left empty keep the label's caption or visibility as they are.
struct TSeatLabels {
    bool AvatarVisible = true;
    bool HintVisible = false;
    std::optional<bool> NameVisible;
    std::optional<std::string> Name; // GBK; also the label's hover hint when the seat is occupied
    // The level name under the player's name (GBK), where the edition shows one; an
    // empty text hides the level label.
    std::optional<std::string> Level;
    friend bool operator==(const TSeatLabels&, const TSeatLabels&) = default;
};

class IGobangView {
public:
    virtual ~IGobangView() = default;

    // ---- Layout ----
    // True for the big layout (the panel is higher than 600 pixels).
    virtual bool IsBigLayout() const = 0;
    // The picture part of a re-layout, in this order: place both avatars for
    // ownSeat (own at the bottom), hide the move clocks when hideStepClocks,
    // restart the board picture from the clean background, load the layout's
    // pictures and place the buttons when the panel's bounds changed, place the
    // labels and clocks, draw the coordinate labels.
    virtual void BeginRelayout(std::uint8_t ownSeat, bool hideStepClocks) = 0;
    // Brings what changed in the board picture and the controls to the screen.
    virtual void PaintChanges() = 0;
    // Takes the background picture of the type (0 or 1) for both layouts from the
    // next re-layout on.
    virtual void SetBackgroundType(std::uint8_t type) = 0;

    // ---- Board picture (lasts until the next re-layout) ----
    // A stone at a cell; shownNumber < 0 draws it without a number.
    virtual void DrawStone(TCell cell, TStoneColor color, TStonePicture picture, std::int32_t shownNumber) = 0;
    // Restores the cell's square from the clean background.
    virtual void EraseCell(TCell cell) = 0;
    // The red bracket mark around the cell's square.
    virtual void DrawLastMoveMark(TCell cell) = 0;
    // The small red cross of a point forbidden for black, on an empty cell; erasing
    // restores only the cross's own rectangle, which no neighbouring stone reaches.
    virtual void DrawForbiddenMark(TCell cell) = 0;
    virtual void EraseForbiddenMark(TCell cell) = 0;

    // ---- Screen only (wiped by the next paint) ----
    // Copies the board rectangle from the board picture to the screen.
    virtual void WipeHover() = 0;
    // The green bracket mark around the cell's square.
    virtual void DrawHoverMark(TCell cell) = 0;
    // The cell's row and column labels, red when highlighted, black otherwise.
    virtual void DrawCellLabels(TCell cell, bool highlighted) = 0;
    virtual void SetBoardCursor(TBoardCursor cursor) = 0;
    virtual void ReleaseMouseCapture() = 0;
    // The mouse position in panel pixels, when it can be had.
    virtual std::optional<TPoint> MousePosition() const = 0;

    // ---- Seats ----
    virtual void DrawSeatColor(TSeatSide side, TStoneColor color) = 0;
    virtual void DrawResultPicture(TSeatSide side, TResultPicture picture) = 0;
    virtual void DrawRequestMark(TSeatSide side, TRequestKind kind) = 0;
    // Restores the seat's request/result square (52 x 32) from the clean background.
    virtual void WipeRequestMark(TSeatSide side) = 0;
    virtual void DrawReadyMark(TSeatSide side) = 0;
    // Writes "复盘 step/total" over the board picture while a finished game is reviewed,
    // "复盘（source） step/total" for a game opened from elsewhere (source names it: a
    // file's name, "剪贴板"), followed by the note (GBK) when there is one, e.g.
    // "分析中…" or "错过胜机".
    virtual void DrawReviewCaption(std::int32_t step, std::int32_t total, const std::string& source,
                                   const std::string& note) = 0;
    // A stone of a sequence shown over the reviewed position (a VCF or a VCT), numbered from 1:
    // see-through, its number in the sequence's own colour, unlike any game stone.
    virtual void DrawSequenceStone(TCell cell, TStoneColor color, std::int32_t number) = 0;
    // A stone the analysis prefers, over an empty cell of the reviewed position:
    // see-through and ringed in a colour of its own, unlike a sequence's; numbered from
    // 1 in its line, or unnumbered (0) when it stands alone beside the move played.
    virtual void DrawPreferredStone(TCell cell, TStoneColor color, std::int32_t number) = 0;
    // Puts the picture (the curve of an analysed game) into the chat as a line of its own.
    virtual void PostChatPicture(const TCurvePicture& picture) = 0;
    // The seat's avatar (pictures belong to seats) and the labels at the seat's side;
    // the client passes both, since the side of a seat changes when the user sits
    // down before the next re-layout moves the avatars.
    virtual void ShowSeatLabels(std::uint8_t seat, TSeatSide side, const TSeatLabels& labels) = 0;
    // Loads the seat's face picture from a PNG file; a missing file keeps the old one.
    virtual void LoadAvatar(std::uint8_t seat, const std::string& path) = 0;

    // ---- Clocks and controls ----
    virtual void SetClock(TClockId clock, std::int32_t seconds) = 0;
    virtual void ShowClocks(bool gameClocks, bool stepClocks) = 0;
    virtual void SetButtonStates(const TButtonStates& states) = 0;
    virtual void ShowStepSwitch(bool numbersOn) = 0;

    // ---- The game as text ----
    // Puts the text (GBK) on the clipboard; false when the clipboard could not be had.
    virtual bool CopyText(const std::string& text) = 0;
    // Asks for a file with the standard save dialog, proposing suggestedName, and
    // writes contents to it; false when cancelled or not written.
    virtual bool SaveTextFile(const std::string& suggestedName, const std::string& contents) = 0;
    // A text from outside (GBK) and where it came from: a file's name or "剪贴板".
    // TooLarge when it held more than it may; Fault (GBK) says why it could not be
    // read otherwise.
    struct TOutsideText {
        std::string Text{};
        std::string Source{};
        bool TooLarge = false;
        std::string Fault{};
    };
    // Asks for a file with the standard open dialog and reads it whole when it holds at
    // most maxBytes; nothing when cancelled.
    virtual std::optional<TOutsideText> OpenTextFile(std::size_t maxBytes) = 0;
    // The clipboard's text when it holds at most maxBytes (an empty text when it holds
    // none).
    virtual TOutsideText PasteText(std::size_t maxBytes) = 0;
};

// The questions the client asks the user.
class IGobangPrompts {
public:
    virtual ~IGobangPrompts() = default;
    // The Yes/No warning box; true only when the user answered Yes.
    virtual bool ConfirmWarning(const std::string& text) = 0;
    // Whether the table's confirmation dialog is free for a new question.
    virtual bool IsDialogFree() = 0;
    // Runs the confirmation dialog with OK and Cancel and a countdown of
    // lifeSeconds; returns the dialog result.
    virtual TDialogResult AskConfirmation(const std::string& caption, const std::string& text, int lifeSeconds) = 0;
};

// Analyses a finished game away from the user's thread.
class IGobangAnalyser {
public:
    virtual ~IGobangAnalyser() = default;
    // Starts on the stones, stopping any analysis still running; the count of positions
    // done goes to the client's AnalysisProgress and the result to its AnalysisFinished,
    // both on the user's thread, unless cancelled first.
    virtual void Start(const std::vector<TCell>& stones, bool forbiddenRule) = 0;
    // Stops a running analysis and waits for it: no result of it comes any more.
    virtual void Cancel() = 0;
};

// The companion window on the same machine that follows the game.
class IGobangCompanion {
public:
    virtual ~IGobangCompanion() = default;
    virtual bool IsRegistered() const = 0;
    virtual void Send(const std::string& text) = 0;
};

// Media control command strings for the background music; results are not read.
class IGobangMusic {
public:
    virtual ~IGobangMusic() = default;
    virtual void SendCommand(const std::string& command) = 0;
};

} // namespace penta
