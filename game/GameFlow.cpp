// TGobangClient: the game flow — seats, ready and start, own and remote moves,
// the opening choices, swap, undo, draw, resign, leave and results.
#include <cstdio>

#include "contracts/PluginHub.h"
#include "game/GobangClient.h"
#include "contracts/PanelBases.h"

using namespace penta;

namespace {
// Passed as the life of every consent box that AskConsent opens.
constexpr int kRequestDialogLife = 10;
} // namespace

// ---- Seats, ready and start -------------------------------------------------------------

void TGobangClient::UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat,
                                std::int64_t UserID) {
    // Only seats 0 and 1 are played; any other seat number is dropped before it can index Players.
    if (Seat > 1) return;
    State_.Players[Seat].UserID = UserID;
    // A player who sits down is never ready yet and must press start.
    State_.Players[Seat].Ready = false;
    // The face loads only when Share exists and either the edition loads faces of unknown sitters
    // or Share knows the user; its path is the face directory, FaceNo and the extension, e.g.
    // FaceNo 12 gives the directory, then "12", then the extension.
    if (Share && (penta::edition::kLoadFaceOfUnknownSitter || Share->FindUser(UserID))) {
        std::string dir;
        GetFacePath(dir);
        View.LoadAvatar(Seat, dir + std::to_string(FaceNo) + penta::edition::kFacePictureExtension);
    }
    // The seat shows its new player at once, not only with the next table state.
    UpdatePlayerLabels();
    Resize();
}

void TGobangClient::UserStandUp(std::uint8_t Seat, std::int64_t UserID) {
    if (Seat > 1) return;
    // UserID 0 marks the seat as empty, which ButtonStates reads as no opponent for Draw and Undo.
    State_.Players[Seat].UserID = 0;
    State_.Players[Seat].Ready = false;
    UpdatePlayerLabels();
    View.PaintChanges();
}

void TGobangClient::LookPermission(std::uint8_t) { Resize(); }

// New scores can change a seated player's level.
void TGobangClient::GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results) {
    // The base handling runs first; the labels are redrawn only in editions that show levels on
    // seats.
    TCustomPluginClient::GameScoreResult(Kind, Count, Results);
    if (!penta::edition::kSeatLevelLabels) return;
    UpdatePlayerLabels();
    View.PaintChanges();
}

void TGobangClient::Initialize() {
    TCustomPluginClient::Initialize();
    Resize();
}

void TGobangClient::Finalize() { PlaySound("Public_Exit.wav"); }

void TGobangClient::StartClick() {
    // Ignored during a game; the local board is emptied so the last game's stones do not carry
    // over. Once Ready is set, ButtonStates no longer offers Start.
    if (IsGameRunning()) return;
    State_.Players[MySeatIndex()].Ready = true;
    State_.Board = EmptyBoard();
    SendReady();
    UpdateButtons();
    View.PaintChanges();
}

void TGobangClient::UserReady(std::uint8_t Seat) {
    if (Seat > 1) return;
    State_.Players[Seat].Ready = true;
    UpdatePlayerLabels();
    // The ready flag is kept during a review, but its mark is drawn only outside one.
    if (!State_.Review.Active()) DrawReadyMark(Seat);
    View.PaintChanges();
}

void TGobangClient::GameStart() {
    // The review is left and the last game's analysis dropped before the state is reset and the
    // companion told "Begin".
    LeaveReview();
    Analysis_.reset();
    ResetGame();
    SendToCompanion("Begin");
    SetMusic(State_.MusicOn);
    Resize();
}

void TGobangClient::GameOver() {
    View.SetBoardCursor(TBoardCursor::Default);
    View.ReleaseMouseCapture();
    // Both ready flags are cleared so that Start is offered again for the next game.
    State_.Players[0].Ready = State_.Players[1].Ready = false;
    UpdatePlayerLabels();
    UpdateButtons();
    SetMusic(State_.MusicOn);
    View.PaintChanges();
}

// ---- Moves ---------------------------------------------------------------------------------

void TGobangClient::ClearRequests() {
    // Any move cancels the pending draw and undo requests of both seats and wipes their marks.
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        State_.Players[seat].DrawAsked = State_.Players[seat].UndoAsked = false;
        View.WipeRequestMark(SideOf(seat));
    }
}

void TGobangClient::RefreshFifthCandidate() {
    // Acts only once the fifth-move choice is made (MoveCount 7). The kept candidate is A when its
    // cell still holds a stone, else B; it is erased and redrawn with its own number and colour.
    if (!State_.FifthChoiceRule || State_.MoveCount != 7) return;
    const bool keptA = State_.FifthA.Cell.OnBoard() && State_.Board[State_.FifthA.Cell.Index()] != kEmptyCell;
    const TStoneRecord& kept = keptA ? State_.FifthA : State_.FifthB;
    if (!kept.Cell.OnBoard()) return;
    EraseCell(kept.Cell);
    DrawStone(kept.Cell, kept.Color, kept.Number, kept.WithNumber);
}

bool TGobangClient::ChooseFifthCandidate(TCell Cell) {
    const TCell fifth = State_.Moves[5], sixth = State_.Moves[6];
    // Only the two fifth-move candidates, Moves[5] and Moves[6], can be chosen; any other cell
    // returns false.
    if (Cell != fifth && Cell != sixth) return false;
    const TCell removed = Cell == fifth ? sixth : fifth;
    if (removed.OnBoard()) {
        State_.Board[removed.Index()] = kEmptyCell;
        EraseCell(removed);
    }
    char text[16];
    // The companion is told which move was removed, in hex: choosing Moves[5] sends "Clear,6".
    std::snprintf(text, sizeof text, "Clear,%x", Cell == fifth ? 6 : 5);
    SendToCompanion(text);
    return true;
}

bool TGobangClient::PutStone(TCell Cell, TStoneColor Color, bool MarkFirstMove) {
    // An occupied cell fails with nothing changed.
    if (State_.Board[Cell.Index()] != kEmptyCell) return false;
    State_.Board[Cell.Index()] = Color;
    if (State_.MoveCount == 0) State_.LastStone = {};
    // When move 6 is placed under the fifth-move choice, the previous stone's mark is left as it
    // is.
    if (!(State_.MoveCount == 5 && State_.FifthChoiceRule)) MarkLastMove(State_.LastStone.Cell, true);
    // MoveCount still counts the stones before this one, so the stone is drawn with MoveCount + 1.
    DrawStone(Cell, Color, State_.MoveCount + 1, State_.ShowNumbers);
    // The first move is marked only when MarkFirstMove is set: remote moves pass true, own moves
    // false.
    if (State_.MoveCount != 0 || MarkFirstMove) MarkLastMove(Cell, false);
    if (IsGameRunning()) {
        char text[32];
        std::snprintf(text, sizeof text, "Point,%x,%x", Cell.X, Cell.Y);
        SendToCompanion(text);
    }
    return true;
}

void TGobangClient::PlaceOwnStone(TCell Cell) {
    const std::uint8_t own = MySeatIndex();
    // A lambda, because the same checks must run again after the forbidden-move warning.
    auto mayPlace = [&] {
        const TPlayerExpand& me = State_.Players[own];
        return me.GameTime >= 0 && (me.StepTime >= 0 || State_.NoStepClock) && Cell.OnBoard() &&
               own == State_.SeatToMove && State_.MoveCount < kMaxMoves;
    };
    if (!mayPlace()) return;
    const TStoneColor color = State_.Players[own].Color;
    // Only black is checked, only after move 7 and only under the forbidden rule; the player may
    // still go on after the warning.
    if (State_.ForbiddenRule && color == kBlack && State_.MoveCount > 7 && CheckOwnForbidden(own, Cell)) {
        char text[160];
        std::snprintf(text, sizeof text, "出现 \"%s\"禁手。如果对方指出将被判负，是否继续？",
                      std::string(ForbiddenKindName(State_.LastForbidden)).c_str());
        if (!Prompts.ConfirmWarning(text)) return;
        // The box runs its own message loop: the game may have moved on meanwhile.
        if (!IsGameRunning() || !mayPlace()) return;
    }
    RefreshFifthCandidate();
    // At MoveCount 6 under the fifth-move choice white's click picks a candidate instead of
    // placing a stone; any other cell is refused.
    if (State_.FifthChoiceRule && State_.MoveCount == 6 && color == kWhite) {
        if (!ChooseFifthCandidate(Cell)) return;
    } else if (!PutStone(Cell, color, false)) {
        return;
    }
    ClearRequests();
    // Moves counts from 1: the count is raised first, so move 1 lands in Moves[1].
    State_.Moves[++State_.MoveCount] = Cell;
    SendMove(own, Cell, State_.MoveCount, color);
    PlaySound("Chess_Fall.wav");
    NextTurn();
    UpdateForbiddenMarks();
    View.SetBoardCursor(TBoardCursor::Default);
    View.ReleaseMouseCapture();
    View.PaintChanges();
}

void TGobangClient::PlaceRemoteStone(std::uint8_t Seat, TCell Cell, std::int32_t, TStoneColor Color) {
    // Echoes of the own seat while seated, moves out of turn, off the board, with an unknown
    // colour or past kMaxMoves are ignored.
    if ((Seat == MySeatIndex() && IsSeated()) || !Cell.OnBoard() || Seat != State_.SeatToMove) return;
    if (Color > kWhite || State_.MoveCount >= kMaxMoves) return;
    RefreshFifthCandidate();
    // Unlike an own move, a remote cell that is not a candidate falls through to PutStone and is
    // placed as a stone.
    const bool chosen = State_.FifthChoiceRule && State_.MoveCount == 6 && ChooseFifthCandidate(Cell);
    if (!chosen && !PutStone(Cell, Color, true)) return;
    State_.Moves[++State_.MoveCount] = Cell;
    ClearRequests();
    NextTurn();
    UpdateForbiddenMarks();
    PlaySound("Chess_Fall.wav");
    View.PaintChanges();
    // The hover cell is reset so that ProcessMouseAtCursor reads the cursor afresh on the new
    // position.
    State_.HoverCell = kNoCell;
    ProcessMouseAtCursor();
}

void TGobangClient::BoardMouseDown(TMouseButton Button, std::int32_t X, std::int32_t Y) {
    if (Button != TMouseButton::Left || !IsSeated() || !IsGameRunning() || !BothSeated()) return;
    // A press off the grid gives no cell and nothing is played.
    const TCell cell = PressToCell(State_.BigBoard, {X, Y});
    if (!cell.IsNone()) PlaceOwnStone(cell);
}

// ---- Swap ----------------------------------------------------------------------------------

bool TGobangClient::MaySwap(std::uint8_t Seat) const {
    // Any one of the three lets the seat swap: playing white, the swap rule, or exactly three
    // stones down.
    return State_.Players[Seat].Color == kWhite || State_.SwapRule || State_.MoveCount == 3;
}

void TGobangClient::ExchangeColors() {
    std::swap(State_.Players[0].Color, State_.Players[1].Color);
    NextTurn();
    // Swapped is set so that the Swap button is never offered again in this game.
    State_.Swapped = true;
}

void TGobangClient::ShowExchangedColors() {
    DrawSeatColor(0);
    DrawSeatColor(1);
    View.PaintChanges();
}

void TGobangClient::SwapClick() {
    if (!MaySwap(MySeatIndex())) return;
    ExchangeColors();
    SendSwap(MySeatIndex());
    ShowExchangedColors();
}

void TGobangClient::SwapReceived(std::uint8_t Seat) {
    // The own seat's echo is ignored, since SwapClick already exchanged the colours.
    if (Seat > 1 || Seat == MySeatIndex() || !MaySwap(Seat)) return;
    ExchangeColors();
    PlaySound("Chess_Swap.wav");
    ShowExchangedColors();
}

// ---- Undo ----------------------------------------------------------------------------------

void TGobangClient::UndoClick() {
    const std::uint8_t own = MySeatIndex();
    // Also the reply of consent: agreeing to the opponent's undo sends an undo request of the own
    // seat.
    State_.Players[own].UndoAsked = true;
    DrawRequestMark(TRequestKind::Undo, own, false);
    SendUndoRequest(own);
    UpdateButtons();
    View.PaintChanges();
}

void TGobangClient::UndoReceived(std::uint8_t Seat, std::uint8_t Value) {
    if (Seat > 1 || !IsGameRunning()) return;
    // Value 0 is a request; any other value carries out the undo.
    if (Value == 0) {
        // The own echo is ignored, as is a request while an undo consent box is already open.
        if (Seat == MySeatIndex() || ConsentOpen(TRequestKind::Undo)) return;
        State_.Players[Seat].UndoAsked = true;
        DrawRequestMark(TRequestKind::Undo, Seat, false);
        ShowNotice(true, "玩家" + DisplayName(State_.Players[Seat].UserID) + "请求 \"悔棋\" ");
        if (IsSeated() && Prompts.IsDialogFree() &&
            AskConsent(TRequestKind::Undo, "请求悔棋", "对方请求悔棋，同意请点击确定？") && IsGameRunning())
            UndoClick();
        View.PaintChanges();
        return;
    }
    // Moves are taken back one at a time until the requesting seat is to move or the board is
    // empty, so a seat asking on the opponent's turn loses two moves.
    while (State_.MoveCount > 0) {
        if (State_.FifthChoiceRule && State_.MoveCount == 7) {
            // The candidate that move 7 removed comes back.
            const TCell back = State_.Moves[7] == State_.Moves[5] ? State_.Moves[6] : State_.Moves[5];
            if (back.OnBoard()) {
                State_.Board[back.Index()] = kBlack;
                DrawStone(back, kBlack, 5, State_.ShowNumbers);
            }
        } else if (const TCell cell = State_.Moves[State_.MoveCount]; cell.OnBoard()) {
            State_.Board[cell.Index()] = kEmptyCell;
            EraseCell(cell);
        }
        char text[16];
        // The companion gets the requesting seat's colour in hex for each move taken back.
        std::snprintf(text, sizeof text, "HuiQi, %x", State_.Players[Seat].Color);
        SendToCompanion(text);
        --State_.MoveCount;
        if (State_.MoveCount > 0) {
            // Under the fifth-move choice move 6 is black as well.
            const bool black = State_.MoveCount % 2 == 1 || (State_.FifthChoiceRule && State_.MoveCount == 6);
            State_.LastStone = {State_.Moves[State_.MoveCount], black ? kBlack : kWhite, State_.MoveCount,
                                State_.ShowNumbers};
            MarkLastMove(State_.LastStone.Cell, false);
        }
        NextTurn();
        View.WipeRequestMark(TSeatSide::Own);
        View.WipeRequestMark(TSeatSide::Other);
        if (Seat == State_.SeatToMove) break;
    }
    for (TPlayerExpand& p : State_.Players) p.UndoAsked = p.DrawAsked = false;
    UpdateForbiddenMarks();
    View.PaintChanges();
}

// ---- Draw, resign, leave -----------------------------------------------------------------------

void TGobangClient::DrawClick() {
    const std::uint8_t own = MySeatIndex();
    State_.Players[own].DrawAsked = true;
    DrawRequestMark(TRequestKind::Draw, own, false);
    // The flag and mark are set even when nothing is sent, when the game is not running or the
    // player is not seated.
    if (IsGameRunning() && IsSeated()) SendDrawRequest(own);
    UpdateButtons();
    View.PaintChanges();
}

void TGobangClient::DrawRequestReceived(std::uint8_t Seat) {
    // A request from the other seat is dropped while a draw consent box is open; the own echo only
    // sets the flag.
    if (Seat > 1 || (Seat != MySeatIndex() && ConsentOpen(TRequestKind::Draw))) return;
    State_.Players[Seat].DrawAsked = true;
    if (Seat == MySeatIndex() || !IsGameRunning()) return;
    DrawRequestMark(TRequestKind::Draw, Seat, false);
    View.PaintChanges();
    ShowNotice(true, "玩家" + DisplayName(State_.Players[Seat].UserID) + "请求 \"和棋\" ");
    if (Prompts.IsDialogFree() && IsSeated()) {
        PlaySound("Public_Information.wav");
        // Agreeing answers with the own draw request through DrawClick.
        if (AskConsent(TRequestKind::Draw, "请求和棋", "对方请求和棋，同意请点击确定")) DrawClick();
    }
}

bool TGobangClient::AskConsent(TRequestKind Kind, const std::string& Caption, const std::string& Text) {
    // ConsentOpen_ holds the kind while the box is up; the guard resets it on every return, so
    // later requests of that kind are not dropped for good.
    ConsentOpen_ = Kind;
    struct Close {
        std::optional<TRequestKind>& open;
        ~Close() { open.reset(); }
    } close{ConsentOpen_};
    return IsConsent(Prompts.AskConfirmation(Caption, Text, kRequestDialogLife));
}

void TGobangClient::ResignClick() {
    if (IsGameRunning() && IsSeated()) SendResign(MySeatIndex());
}

void TGobangClient::LeaveClick() {
    if (!IsGameRunning() && OnCloseQuery) OnCloseQuery();
    View.PaintChanges();
}

// ---- Result -----------------------------------------------------------------------------------

void TGobangClient::GameResultReceived(std::uint8_t Seat, TResultType Type, TPatternKind AWinKind,
                                       TForbiddenKind AForbiddenKind) {
    // rtNone, rtPause and rtTermination end nothing here and are ignored.
    if (Seat > 1 || Type == rtNone || Type == rtPause || Type == rtTermination) return;
    State_.ResultSeat = Seat;
    State_.ResultType = Type;
    State_.WinKind = AWinKind;
    State_.ForbiddenKind = AForbiddenKind;
    switch (Type) {
    case rtLine:
        // A line result plays the game-over sound only when a winning pattern is named.
        if (AWinKind != pkNone) PlaySound("GameOver.wav");
        break;
    case rtForbidden: PlaySound("Chess_Estop.wav"); break;
    case rtDraw:
        DrawRequestMark(TRequestKind::Draw, 0, false);
        DrawRequestMark(TRequestKind::Draw, 1, false);
        PlaySound("Public_Peace.wav");
        break;
    case rtBlackTimeout:
    case rtWhiteTimeout: PlaySound("Public_OverTime.wav"); break;
    default: break;
    }
    DrawResultPictures();
    // The colour is the result seat's own, as stored in Players, and is sent to the companion
    // through WinText.
    const TStoneColor color = State_.Players[Seat].Color;
    MarkResult(AWinKind, AForbiddenKind, color);
    State_.ResultColor = color;
    SendToCompanion(WinText(color));
    View.PaintChanges();
}

// ---- Buttons ----------------------------------------------------------------------------------

TButtonStates TGobangClient::ButtonStates() const {
    const bool running = IsGameRunning(), seated = IsSeated();
    const TPlayerExpand& own = State_.Players[MySeatIndex()];
    const bool otherOccupied = State_.Players[OtherSeatIndex()].UserID != 0;
    TButtonStates b;
    b.Start = !running && !own.Ready && seated;
    b.Leave = !running && seated;
    b.Draw = running && seated && !own.DrawAsked && otherOccupied;
    // Swap is offered once, at exactly three stones, to white under the swap rule; Resign only
    // after move 10.
    b.Swap = !State_.Swapped && State_.MoveCount == 3 && State_.SwapRule && running && seated && own.Color == kWhite;
    b.Resign = running && seated && State_.MoveCount > 10;
    // Undo needs at least one move, an occupied opponent seat and no own request pending.
    b.Undo = running && seated && otherOccupied && !own.UndoAsked && State_.MoveCount > 0;
    return b;
}

void TGobangClient::UpdateButtons() { View.SetButtonStates(ButtonStates()); }
