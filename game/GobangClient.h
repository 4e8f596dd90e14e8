#pragma once
// TGobangClient: the game client of a Gobang table under Renju rules. It keeps
// the board, the moves, the seats, the table's rule switches, whose turn it is
// and the last result in its TGobangState, which others read through State();
// runs the game flow on the hub's events, the server's records and table states
// and the user's clicks; and drives the view, the prompts, the companion window
// and the music through their interfaces.
//
// The window that shows the board calls: Resize when the panel's size changes,
// Painted after every paint of the board picture, MouseMove and BoardMouseDown
// with panel pixels, StepSwitchMouseDown and AvatarMouseDown from those
// controls, the six *Click handlers from the buttons, and ClockTick once a second.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/CustomPluginClient.h"
#include "game/GameAnalysis.h"
#include "game/GameImport.h"
#include "game/GameRecords.h"
#include "game/GameReview.h"
#include "game/GobangBoard.h"
#include "game/GobangPublic.h"
#include "game/GobangState.h"
#include "game/GobangView.h"

namespace penta {
struct TTableState;
enum class TMouseButton : std::uint8_t { Left, Right, Middle };
} // namespace penta

class TGobangClient : public TCustomPluginClient {
public:
    TGobangClient(penta::IGobangView& View, penta::IGobangPrompts& Prompts, penta::IGobangCompanion& Companion,
                  penta::IGobangMusic& Music, penta::IGobangAnalyser& Analyser);
    ~TGobangClient() override;

    // Published: the main window's close action, fired by the Leave button.
    std::function<void()> OnCloseQuery;

    // What the table knows now; only the client changes it.
    const penta::TGobangState& State() const { return State_; }

    // The seat the user sits on or watches (0 or 1) and the other one.
    std::uint8_t MySeatIndex() const { return GetMySeat() == 1 ? 1 : 0; }
    std::uint8_t OtherSeatIndex() const { return penta::OtherSeat(MySeatIndex()); }

    std::uint8_t SeatOfMove(std::int32_t N) const;
    void NextTurn();
    bool BothSeated() const;
    void ResetGame();
    void RedrawStones(bool WithNumbers);
    void RefreshStones();

    // ---- Rule engine ----
    penta::TForbiddenKind ForbiddenKindAt(std::uint8_t Seat, penta::TCell Cell) const;
    bool CheckOwnForbidden(std::uint8_t Seat, penta::TCell Cell);
    void MarkPattern(penta::TStoneColor Color, penta::TCell Cell, penta::TPatternKind Kind);
    void MarkResult(penta::TPatternKind AWinKind, penta::TForbiddenKind AForbiddenKind, penta::TStoneColor Color);

    // ---- Records and table state ----
    void UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) override;
    void ServerData(std::span<const std::uint8_t> Data) override;
    void SendMove(std::uint8_t Seat, penta::TCell Cell, std::int32_t Number, penta::TStoneColor Color);
    void SendResign(std::uint8_t Seat);
    void SendDrawRequest(std::uint8_t Seat);
    void SendUndoRequest(std::uint8_t Seat);
    void SendSwap(std::uint8_t Seat);

    // ---- Game flow ----
#if !PENTA_EARLIER
    void GetFacePath(std::string& Path) override;
#endif
    void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat, std::int64_t UserID) override;
    void UserStandUp(std::uint8_t Seat, std::int64_t UserID) override;
    void UserReady(std::uint8_t Seat) override;
    void GameStart() override;
    void GameOver() override;
    void LookPermission(std::uint8_t Value) override;
    void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results) override;
    void Initialize() override;
    void Finalize() override;

    void PlaceRemoteStone(std::uint8_t Seat, penta::TCell Cell, std::int32_t Number, penta::TStoneColor Color);
    void GameResultReceived(std::uint8_t Seat, penta::TResultType Type, penta::TPatternKind AWinKind,
                            penta::TForbiddenKind AForbiddenKind);
    void DrawRequestReceived(std::uint8_t Seat);
    void UndoReceived(std::uint8_t Seat, std::uint8_t Value);
    void SwapReceived(std::uint8_t Seat);

    void StartClick();
    void DrawClick();
    void SwapClick();
    void ResignClick();
    void LeaveClick();
    void UndoClick();
    void BoardMouseDown(penta::TMouseButton Button, std::int32_t X, std::int32_t Y);
    void PlaceOwnStone(penta::TCell Cell);
    penta::TButtonStates ButtonStates() const;
    void UpdateButtons();

    // ---- Clocks ----
    void ClockTick();

    // ---- Board drawing and mouse ----
    void DrawStone(penta::TCell Cell, penta::TStoneColor Colour, std::int32_t Number, bool WithNumber);
    void EraseCell(penta::TCell Cell);
    void MarkLastMove(penta::TCell Cell, bool Remove);
    bool MoveHover(penta::TCell Cell);
    void MouseMove(std::int32_t X, std::int32_t Y);
    // After the view painted the board picture.
    void Painted();
    // The number a stone shows: under the fifth-move choice 6 shows 5 and later ones 2 lower.
    std::int32_t ShownNumber(std::int32_t Number) const;

    // ---- Seats, layout and pictures ----
    void Resize();
    void UpdatePlayerLabels();
    void DrawSeatColor(std::uint8_t Seat);
    void DrawResultPictures();
    void DrawRequestMark(penta::TRequestKind Kind, std::uint8_t Seat, bool Wipe);
    void RedrawRequestMarks();
    void DrawReadyMark(std::uint8_t Seat);
    void UpdateStepImage();
    // (X, Y) in the step switch's own pixels.
    void StepSwitchMouseDown(std::int32_t X, std::int32_t Y);
    bool StepSwitchHot(std::int32_t X, std::int32_t Y) const;
    void AvatarMouseDown(std::uint8_t Seat, penta::TMouseButton Button);
    penta::TSeatSide SideOf(std::uint8_t Seat) const;

    // ---- Forbidden marks, review, the game as text ----
    void LoadOptions() override;
    void SaveOptions() override;
    void SetShowForbidden(std::uint8_t On);
    // Shows the board on the background of the type; a type the edition does not have
    // gives type 0.
    void SetBackGroundType(std::uint8_t Type);
    // Brings the marks on the board picture in line with the position shown.
    void UpdateForbiddenMarks();
    // The stones of the current or last game as they stand.
    std::vector<penta::TCell> GameStones() const;
    penta::TGameOutcome Outcome() const;
    // The game on one line with its result, in the board's own coordinates.
    std::string GameText() const;
    // The game as a saved file; date as "YYYY.MM.DD".
    penta::TGameFile GameFile(const std::string& date);
    // True while no game runs and there is a game to look at.
    bool CanReview() const;
    bool StartReview();
    void LeaveReview();
    // A review key or wheel turn; outside a game it starts the review. True when handled.
    bool ReviewInput(penta::TReviewKey Key);
    bool ReviewWheel(std::int32_t Delta);
    // The board's context menu.
    void CopyGameText();
    void SaveGameFile(const std::string& date);

    // ---- A game from outside ----
    // Opens a game's text (a saved game, a Piskvork record or bare move text) into the
    // review while no game runs, as a game just played there: it can be stepped
    // through, analysed, copied and saved until a game starts or a table state comes.
    // Source names where it came from (a file's name, "剪贴板") in the review's
    // caption. A text that is no game is refused with one chat line that says why,
    // and the table stays as it was. True when the game is under review.
    bool OpenGame(std::string_view Text, const std::string& Source);
    // Refuses a game that could not be read at all, with the reason (GBK).
    void RefuseGame(const std::string& Source, const std::string& Reason);
    // The board menu's "打开棋谱..." (the open dialog) and "粘贴棋谱" (the clipboard):
    // OpenGame on the text they give. True when the game is under review.
    bool OpenGameFile();
    bool PasteGame();
    // Whether a game may be opened now: while no game runs.
    bool CanOpenGame() const { return !IsGameRunning(); }

    // ---- Analysis of a finished game ----
    // Enters the review and has the analyser value every position of the game and look
    // for the moves that decided it; the chat is told when it is done, and the review
    // marks them. A game already analysed is told again at once; asked again while it
    // runs, the analysis stops. False when there is no finished game.
    bool StartAnalysis();
    // The analyser's count of the positions done, on the user's thread: the caption
    // shows it.
    void AnalysisProgress(std::int32_t Done, std::int32_t Positions);
    // The analyser's result, on the user's thread.
    void AnalysisFinished(penta::TGameAnalysis Analysis);
    // While the key is held the review numbers the line the analysis reads from the
    // move it prefers at the step shown.
    void ShowPreferredLine(bool On);
    bool PreferredLineShown() const { return PreferredLine_; }
    bool Analysing() const { return Analysing_; }
    // The analysis of the game's stones as they stand; null when there is none.
    const penta::TGameAnalysis* GameAnalysis() const;

    // ---- Music and companion ----
    void SetMusic(bool On);
    void SendToCompanion(const std::string& Text);
    // "Win,..." for the companion: colour, marked stones, result type, pattern kind, forbidden kind.
    std::string WinText(penta::TStoneColor Color) const;

private:
    friend struct TGobangClientTestAccess;
    penta::TGobangState State_;

    void ApplyTableState(const penta::TTableState& State);
    // Draws the reviewed position, the sequence of a marked move and the caption into a
    // fresh board picture.
    void DrawReviewStones();
    // The analysis of the stones under review; null when there is none.
    const penta::TGameAnalysis* ReviewAnalysis() const;
    void CancelAnalysis();
    void TellAnalysis(const penta::TGameAnalysis& Analysis);
    // The position the board shows: the reviewed one in review, else Board.
    penta::TBoard ShownBoard() const;
    std::vector<penta::TCell> ReviewStones_;
    // A game opened from outside, shown instead of the table's last game.
    struct TOpenedGame {
        penta::TGameFile File;
        bool ForbiddenRule = true;
        std::string Source;
    };
    std::optional<TOpenedGame> Opened_;
    bool OpenOutsideText(const penta::IGobangView::TOutsideText& Text);
    // The forbidden rule of the game GameStones holds.
    bool GameForbiddenRule() const { return Opened_ ? Opened_->ForbiddenRule : State_.ForbiddenRule; }
    // Which empty cells carry a cross on the board picture now.
    std::array<std::uint8_t, penta::kCellCount> MarksDrawn_{};
    // The cells of the sequence shown in review, where no cross goes.
    std::array<std::uint8_t, penta::kCellCount> SequenceCells_{};
    bool Analysing_ = false;
    std::int32_t AnalysisDone_ = 0, AnalysisPositions_ = 0;
    bool PreferredLine_ = false;
    // The stones analysed, or being analysed, and the result once it came.
    std::vector<penta::TCell> AnalysedStones_;
    std::optional<penta::TGameAnalysis> Analysis_;
    void SetClocksFromSeats();
    void ClearRequests();
    // Asks the user to agree to the other side's request; a repeat of the request while
    // its dialog is open is not asked again.
    bool AskConsent(penta::TRequestKind Kind, const std::string& Caption, const std::string& Text);
    bool ConsentOpen(penta::TRequestKind Kind) const { return ConsentOpen_ == Kind; }
    std::optional<penta::TRequestKind> ConsentOpen_;
    void RefreshFifthCandidate();
    // Keeps the candidate at Cell of the fifth-move choice and removes the other.
    bool ChooseFifthCandidate(penta::TCell Cell);
    // A normal stone of Color as move MoveCount + 1: into the board and its picture,
    // the last-move mark moved onto it (on the first move of a game only with
    // MarkFirstMove), the companion told. False, and nothing done, on a taken cell.
    bool PutStone(penta::TCell Cell, penta::TStoneColor Color, bool MarkFirstMove);
    // Whether Seat may exchange the colours: it plays white, the swap rule is on or
    // three stones stand on the board.
    bool MaySwap(std::uint8_t Seat) const;
    // The colours change seats and the turn passes; then both colour pictures redraw.
    void ExchangeColors();
    void ShowExchangedColors();
    void ProcessMouseAtCursor();
    std::string DisplayName(std::int64_t UserID);
    // The level name of a user the hub knows, from the user's money and score; empty otherwise.
    std::string LevelName(std::int64_t UserID);
    std::string MusicOpenCommand();

    penta::IGobangView& View;
    penta::IGobangPrompts& Prompts;
    penta::IGobangCompanion& Companion;
    penta::IGobangMusic& Music;
    penta::IGobangAnalyser& Analyser;
};
