// TGobangClient: state, rule-engine hooks, records, table state, clocks, music
// and the companion link.
#include "game/GobangClient.h"

#include <cstdio>
#include <limits>

#include "contracts/PluginHub.h"
#include "game/RenjuRules.h"
#include "game/TableState.h"

using namespace penta;

namespace {

// Values below the 32-bit range become its minimum and values above it its maximum; for example
// 3000000000 gives 2147483647 and -3000000000 gives -2147483648.
std::int32_t ClampToInt32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min(),
                           high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

} // namespace

// The client keeps references to the five interfaces, so each of them must outlive it. Moves is
// filled with kNoCell so that entries no table state has listed read as no cell, and RedrawStones
// skips them.
TGobangClient::TGobangClient(IGobangView& View, IGobangPrompts& Prompts, IGobangCompanion& Companion,
                             IGobangMusic& Music, IGobangAnalyser& Analyser)
    : View(View), Prompts(Prompts), Companion(Companion), Music(Music), Analyser(Analyser) {
    State_.Moves.fill(kNoCell);
}

// Any running analysis is cancelled before the client goes. In the music edition the open command
// is sent first, then stop and close on the alias NN, so nothing keeps playing afterwards.
TGobangClient::~TGobangClient() {
    CancelAnalysis();
    if constexpr (penta::edition::kMusic) {
        Music.SendCommand(MusicOpenCommand());
        Music.SendCommand("STOP NN");
        Music.SendCommand("CLOSE NN");
        Music.SendCommand("CLOSE ANIMATION");
    }
}

// ---- Board model --------------------------------------------------------------------

std::uint8_t TGobangClient::SeatOfMove(std::int32_t N) const {
    // Move N is black for odd N and white for even N. Under the fifth-move choice, move 6 (the
    // second offered fifth stone) counts as black, and move 7 (white keeping one offer) counts as
    // white. The seat is whichever one holds that colour. N of 0 or less gives seat 0.
    if (N <= 0) return 0;
    TStoneColor color = static_cast<TStoneColor>((N - 1) % 2);
    if (State_.FifthChoiceRule && (N == 6 || N == 7)) color = static_cast<TStoneColor>(N % 2);
    if (State_.Players[1].Color == color) return 1;
    return 0;
}

// The step clock is refilled both for the seat that just moved and for the seat that moves next.
// The next seat comes from MoveCount + 1, so MoveCount must already include the move just made.
void TGobangClient::NextTurn() {
    if (!State_.NoStepClock) State_.Players[State_.SeatToMove].StepTime = State_.StepLimit;
    State_.SeatToMove = SeatOfMove(State_.MoveCount + 1);
    if (!State_.NoStepClock) State_.Players[State_.SeatToMove].StepTime = State_.StepLimit;
}

// A seat counts as taken while its UserID is non-zero.
bool TGobangClient::BothSeated() const { return State_.Players[0].UserID != 0 && State_.Players[1].UserID != 0; }

// Moves, the seats' colours, the rule switches and the game clocks are kept. Setting MoveCount to
// 0 is what makes the old moves unreachable for RedrawStones.
void TGobangClient::ResetGame() {
    State_.Board = EmptyBoard();
    State_.Highlight.fill(0);
    State_.WaitCountdown = 0;
    State_.AbsentSeconds = 0;
    for (TPlayerExpand& p : State_.Players) p.DrawAsked = p.UndoAsked = false;
    State_.ResultSeat = -1;
    State_.ResultType = rtNone;
    State_.WinKind = pkNone;
    State_.ForbiddenKind = fkNone;
    State_.Swapped = false;
    State_.LastStone.Cell = kNoCell;
    State_.HoverCell = State_.PrevHoverCell = kNoCell;
    State_.ForbiddenPoint = kNoCell;
    State_.MoveCount = 0;
    State_.LastForbidden = fkNone;
}

// Board is rebuilt from Moves[1..MoveCount], which is indexed from 1. The colour is (i + 1) % 2,
// so move 1 gives 0 (black) and move 2 gives 1 (white).
void TGobangClient::RedrawStones(bool WithNumbers) {
    State_.Board = EmptyBoard();
    for (std::int32_t i = 1; i <= State_.MoveCount; ++i) {
        const TCell cell = State_.Moves[i];
        if (!cell.OnBoard()) continue; // a malformed table-state move
        TStoneColor color = static_cast<TStoneColor>((i + 1) % 2);
        if (!State_.FifthChoiceRule) {
            // Without the choice, each stone takes the last-move mark from the one before it, so
            // after the loop only the final stone carries it.
            if (!State_.LastStone.Cell.IsNone()) MarkLastMove(State_.LastStone.Cell, true);
            DrawStone(cell, color, i, WithNumbers);
            State_.Board[cell.Index()] = color;
            MarkLastMove(cell, false);
        } else {
            if (i == 6) color = kBlack;
            DrawStone(cell, color, i, WithNumbers);
            State_.Board[cell.Index()] = color;
            if (i == 7) {
                // Move 7 repeats the candidate white kept; the other one goes.
                const TCell other =
                    cell == State_.Moves[5] ? State_.Moves[6] : (cell == State_.Moves[6] ? State_.Moves[5] : kNoCell);
                if (other.OnBoard()) {
                    State_.Board[other.Index()] = kEmptyCell;
                    EraseCell(other);
                }
            }
            // Under the choice, a game of one stone still has its first stone marked.
            if (State_.MoveCount == 1) MarkLastMove(State_.Moves[1], false);
        }
        // The last stone is marked in both modes, including under the choice where no mark moves
        // from stone to stone.
        if (i == State_.MoveCount) MarkLastMove(cell, false);
    }
}

// The view repaints only the changes, after the picture has been redrawn.
void TGobangClient::RefreshStones() {
    RedrawStones(State_.ShowNumbers);
    View.PaintChanges();
}

// ---- Rule engine ----------------------------------------------------------------------

TForbiddenKind TGobangClient::ForbiddenKindAt(std::uint8_t Seat, TCell Cell) const {
    // Seat values above 1 have no colour, so they are never given a forbidden kind.
    if (Seat > 1) return fkNone;
    return penta::ForbiddenKindAt(State_.Board, Cell, State_.Players[Seat].Color, State_.ForbiddenRule);
}

bool TGobangClient::CheckOwnForbidden(std::uint8_t Seat, TCell Cell) {
    State_.ForbiddenPoint = kNoCell;
    if (!IsGameRunning() || Seat != State_.SeatToMove || !Cell.OnBoard() || !State_.ForbiddenRule) return false;
    State_.LastForbidden = fkNone;
    if (State_.MoveCount <= 7 || State_.Board[Cell.Index()] != kEmptyCell) return false;
    State_.LastForbidden = ForbiddenKindAt(Seat, Cell);
    if (State_.LastForbidden == fkNone) return false;
    State_.ForbiddenPoint = Cell;
    return true;
}

// The stones of the pattern through Cell are marked in Highlight, which WinText and the redraw
// then read.
void TGobangClient::MarkPattern(TStoneColor Color, TCell Cell, TPatternKind Kind) {
    MarkPatternStones(State_.Board, Color, Cell, Kind, State_.Highlight);
}

// The colour values 254 and 255 name no side, so nothing is marked for them. A winning line is
// marked in Color through the last stone. A forbidden move is marked as its pattern in the colour
// of the seat that made the last move. Either way the stones are redrawn.
void TGobangClient::MarkResult(TPatternKind AWinKind, TForbiddenKind AForbiddenKind, TStoneColor Color) {
    if (Color == 254 || Color == 255) return;
    const TCell last = State_.MoveCount > 0 ? State_.Moves[State_.MoveCount] : kNoCell;
    if (AWinKind != pkNone) {
        MarkPattern(Color, last, AWinKind);
    } else if (TPatternKind kind = PatternKindOfForbidden(AForbiddenKind); kind != pkNone) {
        MarkPattern(State_.Players[SeatOfMove(State_.MoveCount)].Color, last, kind);
    }
    RefreshStones();
}

// ---- Records ----------------------------------------------------------------------------

void TGobangClient::UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) {
    // The base class sees the data first. Data that does not decode as a game record, or a record
    // type not listed here, is ignored.
    TCustomPluginClient::UserData(Data, FromUserID);
    const std::optional<TReceivedRecord> rec = DecodeGameRecord(Data);
    if (!rec) return;
    switch (rec->Type) {
    case grRelayedStone:
        PlaceRemoteStone(rec->Seat, rec->Cell, rec->Number, static_cast<TStoneColor>(rec->Color));
        break;
    case grResult:
        GameResultReceived(rec->Seat, static_cast<TResultType>(rec->ResultType),
                           static_cast<TPatternKind>(rec->WinKind), static_cast<TForbiddenKind>(rec->ForbiddenKind));
        break;
    case grDrawAsked: DrawRequestReceived(rec->Seat); break;
    case grUndo: UndoReceived(rec->Seat, rec->UndoValue); break;
    case grSwapped: SwapReceived(rec->Seat); break;
    default: break;
    }
}

void TGobangClient::SendMove(std::uint8_t Seat, TCell Cell, std::int32_t Number, TStoneColor Color) {
    SendUserData(EncodeStoneRecord(Seat, Number, Cell, Color), 0);
}
void TGobangClient::SendResign(std::uint8_t Seat) { SendUserData(EncodeSeatRecord(grResign, Seat), 0); }
void TGobangClient::SendDrawRequest(std::uint8_t Seat) { SendUserData(EncodeSeatRecord(grDrawRequest, Seat), 0); }
void TGobangClient::SendUndoRequest(std::uint8_t Seat) { SendUserData(EncodeSeatRecord(grUndoRequest, Seat), 0); }
void TGobangClient::SendSwap(std::uint8_t Seat) { SendUserData(EncodeSeatRecord(grSwap, Seat), 0); }

// ---- Table state --------------------------------------------------------------------------

void TGobangClient::ServerData(std::span<const std::uint8_t> Data) {
    // The bytes are read as text. A text that does not parse as a table state leaves the client
    // unchanged.
    const std::string_view text(reinterpret_cast<const char*>(Data.data()), Data.size());
    if (const std::optional<TTableState> state = ParseTableState(text)) ApplyTableState(*state);
}

void TGobangClient::ApplyTableState(const TTableState& s) {
    // The review is left first, so that the board drawn below is the table's own.
    LeaveReview();
    SetGameRunning(s.GameRunning);
    State_.TableStateCode = s.TableStateCode;
    State_.Players[0].Ready = s.Ready[0];
    State_.Players[1].Ready = s.Ready[1];
    State_.StepLimit = s.StepLimit;
    State_.ForbiddenRule = s.ForbiddenRule;
    State_.FifthChoiceRule = s.FifthChoiceRule;
    State_.SwapRule = s.SwapRule;
    State_.LastForbidden = static_cast<TForbiddenKind>(s.LastForbidden);
    State_.BlackSeat = s.BlackSeat;
    State_.SeatToMove = s.SeatToMove;
    for (int seat = 0; seat < 2; ++seat) {
        State_.Players[seat].GameTime = s.GameTime[seat];
        State_.Players[seat].StepTime = s.StepTime[seat];
        State_.Players[seat].DrawAsked = s.DrawAsked[seat];
        State_.Players[seat].UndoAsked = s.UndoAsked[seat];
    }
    State_.MoveCount = s.MoveCount;
    State_.ResultSeat = s.ResultSeat;
    State_.ResultColor = static_cast<TStoneColor>(s.ResultColor);
    State_.ResultType = static_cast<TResultType>(s.ResultType);
    State_.WinKind = static_cast<TPatternKind>(s.WinKind);
    State_.ForbiddenKind = static_cast<TForbiddenKind>(s.ForbiddenKind);
    State_.NoStepClock = s.NoStepClock;
    State_.AbsentSeconds = s.AbsentSeconds;
    // Only the listed moves are overwritten; entries beyond ListedMoves keep whatever they held
    // before.
    for (int i = 1; i <= s.ListedMoves; ++i) State_.Moves[i] = s.Moves[i];

    const std::uint8_t own = MySeatIndex();
    // Both seats' colours follow from whether the user's seat is BlackSeat.
    State_.Players[own].Color = own == State_.BlackSeat ? kBlack : kWhite;
    State_.Players[OtherSeat(own)].Color = own == State_.BlackSeat ? kWhite : kBlack;

    const bool running = IsGameRunning();
    if (running) {
        DrawSeatColor(0);
        DrawSeatColor(1);
        SetClocksFromSeats();
    }
    View.ShowClocks(running, running && !State_.NoStepClock);
    RedrawStones(State_.ShowNumbers);
    // The values come from the server's text: the difference is taken in 64 bits and held
    // to the range of the clock.
    if (running && !BothSeated())
        State_.WaitCountdown = ClampToInt32(std::int64_t{State_.StepLimit} - 59 - std::int64_t{State_.AbsentSeconds});
    // HoverCell is cleared after the layout change so that the hover is worked out again from the
    // cursor.
    Resize();
    UpdatePlayerLabels();
    State_.HoverCell = kNoCell;
    ProcessMouseAtCursor();
}

// ---- Clocks ---------------------------------------------------------------------------------

void TGobangClient::SetClocksFromSeats() {
    // The user's seat fills the Own clocks and the other seat fills the Other clocks.
    const TPlayerExpand& own = State_.Players[MySeatIndex()];
    const TPlayerExpand& other = State_.Players[OtherSeatIndex()];
    View.SetClock(TClockId::OwnGame, own.GameTime);
    View.SetClock(TClockId::OwnStep, own.StepTime);
    View.SetClock(TClockId::OtherGame, other.GameTime);
    View.SetClock(TClockId::OtherStep, other.StepTime);
}

void TGobangClient::ClockTick() {
    // While a seat is empty, WaitCountdown counts down, stopping at the 32-bit minimum, and is
    // shown on the empty seat's game clock. With StepLimit 120 and AbsentSeconds 30 it started at
    // 120 - 59 - 30 = 31.
    if (!IsGameRunning()) return;
    if (!BothSeated()) {
        if (State_.WaitCountdown > std::numeric_limits<std::int32_t>::min()) --State_.WaitCountdown;
        const bool ownEmpty = State_.Players[MySeatIndex()].UserID == 0;
        View.SetClock(ownEmpty ? TClockId::OwnGame : TClockId::OtherGame, State_.WaitCountdown);
        return;
    }
    TPlayerExpand& mover = State_.Players[State_.SeatToMove];
    // Each clock of the mover loses a second only while it is non-negative, so an exhausted clock
    // stops at -1.
    if (mover.GameTime >= 0) --mover.GameTime;
    if (mover.StepTime >= 0 && !State_.NoStepClock) --mover.StepTime;
    SetClocksFromSeats();
}

// ---- Music and companion --------------------------------------------------------------------

std::string TGobangClient::MusicOpenCommand() {
    // In the music edition the command opens the music file under the plugin directory, in Sound
    // and a folder named by the class ID, with the alias NN. Without Share both of those path
    // parts are empty.
    if constexpr (!penta::edition::kMusic) return {};
    const std::string dir = Share ? Share->PluginDir() : std::string();
    const std::string classId = Share ? Share->ClassIDText() : std::string();
    return "OPEN \"" + dir + "Sound\\" + classId + "\\" + "背景音乐.mp3" + "\" ALIAS NN";
}

void TGobangClient::SetMusic(bool On) {
    // Without music, MusicOn always stays false.
    if constexpr (!penta::edition::kMusic) {
        // No background music in this edition: no media-control command is ever sent.
        (void)On;
        State_.MusicOn = false;
        return;
    }
    State_.MusicOn = On;
    // The open command goes out every time. Play on repeat follows only while a game runs and
    // music is on; otherwise the music is stopped and closed.
    Music.SendCommand(MusicOpenCommand());
    if (IsGameRunning() && State_.MusicOn) {
        Music.SendCommand("PLAY NN REPEAT");
    } else {
        Music.SendCommand("STOP NN");
        Music.SendCommand("CLOSE NN");
        Music.SendCommand("CLOSE ANIMATION");
    }
}

void TGobangClient::SendToCompanion(const std::string& Text) {
    // Text sent while no companion is registered is dropped.
    if (Companion.IsRegistered()) Companion.Send(Text);
}

std::string TGobangClient::WinText(TStoneColor Color) const {
    std::string marked;
    char pair[3];
    // Each highlighted cell is written as two hex digits, X then Y, in board-index order. For
    // example (10, 3) gives "a3". Since X and Y are at most 14, each takes one digit, and pair
    // holds both plus the terminator.
    for (int i = 0; i < kCellCount; ++i)
        if (State_.Highlight[i]) {
            const TCell c = TCell::FromIndex(i);
            std::snprintf(pair, sizeof pair, "%x%x", c.X, c.Y);
            marked += pair;
        }
    char head[16], tail[48];
    std::snprintf(head, sizeof head, "Win,%d,", Color);
    std::snprintf(tail, sizeof tail, ",%d,%d,%d", State_.ResultType, State_.WinKind, State_.ForbiddenKind);
    // The result looks like "Win,0,<cells>,type,winKind,forbiddenKind".
    return head + marked + tail;
}

// Without Share the name is empty.
std::string TGobangClient::DisplayName(std::int64_t UserID) { return Share ? Share->GetDisplayName(UserID) : ""; }

#if !PENTA_EARLIER
// Without Share the path is empty.
void TGobangClient::GetFacePath(std::string& Path) { Path = Share ? Share->FaceBigDir() : std::string(); }
#endif
