#pragma once
// TGobangClient: the game client of a Gobang table under Renju rules. It keeps
// the board, the moves, the seats, the table's rule switches, whose turn it is
// and the last result; runs the game flow on the hub's events, the server's
// records and table states and the user's clicks; and drives the view, the
// prompts, the companion window and the music through their interfaces.
//
// The window that shows the board calls: Resize when the panel's size changes,
// Painted after every paint of the board picture, MouseMove and BoardMouseDown
// with panel pixels, StepSwitchMouseDown and AvatarMouseDown from those
// controls, the six *Click handlers from the buttons, and ClockTick once a second.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "game/CustomPluginClient.h"
#include "game/GameRecords.h"
#include "game/GobangBoard.h"
#include "game/GobangPublic.h"
#include "game/GobangView.h"

namespace penta {
struct TTableState;
enum class TMouseButton : std::uint8_t { Left, Right, Middle };
} // namespace penta

class TGobangClient : public TCustomPluginClient {
public:
    TGobangClient(penta::IGobangView& View, penta::IGobangPrompts& Prompts, penta::IGobangCompanion& Companion,
                  penta::IGobangMusic& Music);
    ~TGobangClient() override;

    // Published: the main window's close action, fired by the Leave button.
    std::function<void()> OnCloseQuery;

    // ---- Board model and game state ----
    penta::TBoard Board = penta::EmptyBoard();
    std::array<penta::TCell, penta::kMaxMoves + 1> Moves{}; // move N at Moves[N], N from 1
    std::int32_t MoveCount = 0;
    std::array<std::uint8_t, penta::kCellCount> Highlight{};
    std::array<TPlayerExpand, 2> Players{};

    std::uint8_t SeatToMove = 0;
    std::uint8_t BlackSeat = 0;
    std::uint8_t TableStateCode = 9;
    std::uint8_t ForbiddenRule = 1;
    std::uint8_t FifthChoiceRule = 0;
    std::uint8_t SwapRule = 0;
    std::uint8_t NoStepClock = 0;
    std::int32_t StepLimit = 0;
    std::uint8_t Swapped = 0;
    std::uint8_t LastForbidden = 0;
    penta::TCell ForbiddenPoint;
    std::int32_t ResultSeat = -1;
    std::uint8_t ResultColor = 0;
    std::uint8_t ResultType = 0;
    std::uint8_t WinKind = 0;
    std::uint8_t ForbiddenKind = 0;
    penta::TStoneRecord LastStone, FifthA, FifthB;
    std::int32_t WaitCountdown = 0;
    std::int32_t AbsentSeconds = 0;
    std::uint8_t ShowNumbers = 0;
    penta::TCell HoverCell, PrevHoverCell;
    std::uint8_t BigBoard = 0;
    std::uint8_t MusicOn = 0;

    // The seat the user sits on or watches (0 or 1) and the other one.
    std::uint8_t MySeatIndex() const { return GetMySeat() == 1 ? 1 : 0; }
    std::uint8_t OtherSeatIndex() const { return penta::OtherSeat(MySeatIndex()); }

    std::uint8_t SeatOfMove(std::int32_t N) const;
    void NextTurn();
    bool BothSeated() const;
    void ResetGame();
    void RedrawStones(std::uint8_t WithNumbers);
    void RefreshStones();

    // ---- Rule engine ----
    std::uint8_t ForbiddenKindAt(std::uint8_t Seat, penta::TCell Cell) const;
    bool CheckOwnForbidden(std::uint8_t Seat, penta::TCell Cell);
    void MarkPattern(std::uint8_t Color, penta::TCell Cell, std::uint8_t Kind);
    void MarkResult(std::uint8_t AWinKind, std::uint8_t AForbiddenKind, std::uint8_t Color);

    // ---- Records and table state ----
    void UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) override;
    void ServerData(std::span<const std::uint8_t> Data) override;
    void SendMove(std::uint8_t Seat, penta::TCell Cell, std::int32_t Number, std::uint8_t Color);
    void SendResign(std::uint8_t Seat);
    void SendDrawRequest(std::uint8_t Seat);
    void SendUndoRequest(std::uint8_t Seat);
    void SendSwap(std::uint8_t Seat);

    // ---- Game flow ----
#if !PENTA_EARLIER
    void GetFacePath(std::string& Path) override;
#endif
    void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat,
                     std::int64_t UserID) override;
    void UserStandUp(std::uint8_t Seat, std::int64_t UserID) override;
    void UserReady(std::uint8_t Seat) override;
    void GameStart() override;
    void GameOver() override;
    void LookPermission(std::uint8_t Value) override;
    void Initialize() override;
    void Finalize() override;

    void PlaceRemoteStone(std::uint8_t Seat, penta::TCell Cell, std::int32_t Number, std::uint8_t Color);
    void GameResultReceived(std::uint8_t Seat, std::uint8_t Type, std::uint8_t AWinKind, std::uint8_t AForbiddenKind);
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
    void DrawStone(penta::TCell Cell, std::uint8_t Colour, std::int32_t Number, std::uint8_t WithNumber);
    void EraseCell(penta::TCell Cell);
    void MarkLastMove(penta::TCell Cell, std::uint8_t Remove);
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
    void DrawRequestMark(penta::TRequestKind Kind, std::uint8_t Seat, std::uint8_t Wipe);
    void RedrawRequestMarks();
    void DrawReadyMark(std::uint8_t Seat);
    void UpdateStepImage();
    // (X, Y) in the step switch's own pixels.
    void StepSwitchMouseDown(std::int32_t X, std::int32_t Y);
    bool StepSwitchHot(std::int32_t X, std::int32_t Y) const;
    void AvatarMouseDown(std::uint8_t Seat, penta::TMouseButton Button);
    penta::TSeatSide SideOf(std::uint8_t Seat) const;

    // ---- Music and companion ----
    void SetMusic(std::uint8_t On);
    void SendToCompanion(const std::string& Text);
    // "Win,..." for the companion: colour, marked stones, result type, pattern kind, forbidden kind.
    std::string WinText(std::uint8_t Color) const;

private:
    void ApplyTableState(const penta::TTableState& State);
    void SetClocksFromSeats();
    void ClearRequests();
    void RefreshFifthCandidate();
    // Keeps the candidate at Cell of the fifth-move choice and removes the other.
    bool ChooseFifthCandidate(penta::TCell Cell);
    void ProcessMouseAtCursor();
    std::string DisplayName(std::int64_t UserID);
    std::string MusicOpenCommand();

    penta::IGobangView& View;
    penta::IGobangPrompts& Prompts;
    penta::IGobangCompanion& Companion;
    penta::IGobangMusic& Music;
};
