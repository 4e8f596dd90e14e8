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

std::int32_t ClampToInt32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

} // namespace

TGobangClient::TGobangClient(IGobangView& View, IGobangPrompts& Prompts, IGobangCompanion& Companion,
                             IGobangMusic& Music, IGobangAnalyser& Analyser)
    : View(View), Prompts(Prompts), Companion(Companion), Music(Music), Analyser(Analyser) {
    Moves.fill(kNoCell);
}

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
    if (N <= 0) return 0;
    TStoneColor color = static_cast<TStoneColor>((N - 1) % 2);
    if (FifthChoiceRule && (N == 6 || N == 7)) color = static_cast<TStoneColor>(N % 2);
    if (Players[1].Color == color) return 1;
    return 0;
}

void TGobangClient::NextTurn() {
    if (!NoStepClock) Players[SeatToMove].StepTime = StepLimit;
    SeatToMove = SeatOfMove(MoveCount + 1);
    if (!NoStepClock) Players[SeatToMove].StepTime = StepLimit;
}

bool TGobangClient::BothSeated() const { return Players[0].UserID != 0 && Players[1].UserID != 0; }

void TGobangClient::ResetGame() {
    Board = EmptyBoard();
    Highlight.fill(0);
    WaitCountdown = 0;
    AbsentSeconds = 0;
    for (TPlayerExpand& p : Players) p.DrawAsked = p.UndoAsked = false;
    ResultSeat = -1;
    ResultType = rtNone;
    WinKind = pkNone;
    ForbiddenKind = fkNone;
    Swapped = false;
    LastStone.Cell = kNoCell;
    HoverCell = PrevHoverCell = kNoCell;
    ForbiddenPoint = kNoCell;
    MoveCount = 0;
    LastForbidden = fkNone;
}

void TGobangClient::RedrawStones(bool WithNumbers) {
    Board = EmptyBoard();
    for (std::int32_t i = 1; i <= MoveCount; ++i) {
        const TCell cell = Moves[i];
        if (!cell.OnBoard()) continue; // a malformed table-state move
        TStoneColor color = static_cast<TStoneColor>((i + 1) % 2);
        if (!FifthChoiceRule) {
            if (!LastStone.Cell.IsNone()) MarkLastMove(LastStone.Cell, true);
            DrawStone(cell, color, i, WithNumbers);
            Board[cell.Index()] = color;
            MarkLastMove(cell, false);
        } else {
            if (i == 6) color = kBlack;
            DrawStone(cell, color, i, WithNumbers);
            Board[cell.Index()] = color;
            if (i == 7) {
                // Move 7 repeats the candidate white kept; the other one goes.
                const TCell other = cell == Moves[5] ? Moves[6] : (cell == Moves[6] ? Moves[5] : kNoCell);
                if (other.OnBoard()) {
                    Board[other.Index()] = kEmptyCell;
                    EraseCell(other);
                }
            }
            if (MoveCount == 1) MarkLastMove(Moves[1], false);
        }
        if (i == MoveCount) MarkLastMove(cell, false);
    }
}

void TGobangClient::RefreshStones() {
    RedrawStones(ShowNumbers);
    View.PaintChanges();
}

// ---- Rule engine ----------------------------------------------------------------------

TForbiddenKind TGobangClient::ForbiddenKindAt(std::uint8_t Seat, TCell Cell) const {
    if (Seat > 1) return fkNone;
    return penta::ForbiddenKindAt(Board, Cell, Players[Seat].Color, ForbiddenRule);
}

bool TGobangClient::CheckOwnForbidden(std::uint8_t Seat, TCell Cell) {
    ForbiddenPoint = kNoCell;
    if (!IsGameRunning() || Seat != SeatToMove || !Cell.OnBoard() || !ForbiddenRule) return false;
    LastForbidden = fkNone;
    if (MoveCount <= 7 || Board[Cell.Index()] != kEmptyCell) return false;
    LastForbidden = ForbiddenKindAt(Seat, Cell);
    if (LastForbidden == fkNone) return false;
    ForbiddenPoint = Cell;
    return true;
}

void TGobangClient::MarkPattern(TStoneColor Color, TCell Cell, TPatternKind Kind) {
    MarkPatternStones(Board, Color, Cell, Kind, Highlight);
}

void TGobangClient::MarkResult(TPatternKind AWinKind, TForbiddenKind AForbiddenKind, TStoneColor Color) {
    if (Color == 254 || Color == 255) return;
    const TCell last = MoveCount > 0 ? Moves[MoveCount] : kNoCell;
    if (AWinKind != pkNone) {
        MarkPattern(Color, last, AWinKind);
    } else if (TPatternKind kind = PatternKindOfForbidden(AForbiddenKind); kind != pkNone) {
        MarkPattern(Players[SeatOfMove(MoveCount)].Color, last, kind);
    }
    RefreshStones();
}

// ---- Records ----------------------------------------------------------------------------

void TGobangClient::UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) {
    TCustomPluginClient::UserData(Data, FromUserID);
    const std::optional<TReceivedRecord> rec = DecodeGameRecord(Data);
    if (!rec) return;
    switch (rec->Type) {
    case grRelayedStone:
        PlaceRemoteStone(rec->Seat, rec->Cell, rec->Number, static_cast<TStoneColor>(rec->Color));
        break;
    case grResult:
        GameResultReceived(rec->Seat, static_cast<TResultType>(rec->ResultType), static_cast<TPatternKind>(rec->WinKind),
                           static_cast<TForbiddenKind>(rec->ForbiddenKind));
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
    const std::string_view text(reinterpret_cast<const char*>(Data.data()), Data.size());
    if (const std::optional<TTableState> state = ParseTableState(text)) ApplyTableState(*state);
}

void TGobangClient::ApplyTableState(const TTableState& s) {
    LeaveReview();
    SetGameRunning(s.GameRunning);
    TableStateCode = s.TableStateCode;
    Players[0].Ready = s.Ready[0];
    Players[1].Ready = s.Ready[1];
    StepLimit = s.StepLimit;
    ForbiddenRule = s.ForbiddenRule;
    FifthChoiceRule = s.FifthChoiceRule;
    SwapRule = s.SwapRule;
    LastForbidden = static_cast<TForbiddenKind>(s.LastForbidden);
    BlackSeat = s.BlackSeat;
    SeatToMove = s.SeatToMove;
    for (int seat = 0; seat < 2; ++seat) {
        Players[seat].GameTime = s.GameTime[seat];
        Players[seat].StepTime = s.StepTime[seat];
        Players[seat].DrawAsked = s.DrawAsked[seat];
        Players[seat].UndoAsked = s.UndoAsked[seat];
    }
    MoveCount = s.MoveCount;
    ResultSeat = s.ResultSeat;
    ResultColor = static_cast<TStoneColor>(s.ResultColor);
    ResultType = static_cast<TResultType>(s.ResultType);
    WinKind = static_cast<TPatternKind>(s.WinKind);
    ForbiddenKind = static_cast<TForbiddenKind>(s.ForbiddenKind);
    NoStepClock = s.NoStepClock;
    AbsentSeconds = s.AbsentSeconds;
    for (int i = 1; i <= s.ListedMoves; ++i) Moves[i] = s.Moves[i];

    const std::uint8_t own = MySeatIndex();
    Players[own].Color = own == BlackSeat ? kBlack : kWhite;
    Players[OtherSeat(own)].Color = own == BlackSeat ? kWhite : kBlack;

    const bool running = IsGameRunning();
    if (running) {
        DrawSeatColor(0);
        DrawSeatColor(1);
        SetClocksFromSeats();
    }
    View.ShowClocks(running, running && !NoStepClock);
    RedrawStones(ShowNumbers);
    // The values come from the server's text: the difference is taken in 64 bits and held
    // to the range of the clock.
    if (running && !BothSeated())
        WaitCountdown = ClampToInt32(std::int64_t{StepLimit} - 59 - std::int64_t{AbsentSeconds});
    Resize();
    UpdatePlayerLabels();
    HoverCell = kNoCell;
    ProcessMouseAtCursor();
}

// ---- Clocks ---------------------------------------------------------------------------------

void TGobangClient::SetClocksFromSeats() {
    const TPlayerExpand& own = Players[MySeatIndex()];
    const TPlayerExpand& other = Players[OtherSeatIndex()];
    View.SetClock(TClockId::OwnGame, own.GameTime);
    View.SetClock(TClockId::OwnStep, own.StepTime);
    View.SetClock(TClockId::OtherGame, other.GameTime);
    View.SetClock(TClockId::OtherStep, other.StepTime);
}

void TGobangClient::ClockTick() {
    if (!IsGameRunning()) return;
    if (!BothSeated()) {
        if (WaitCountdown > std::numeric_limits<std::int32_t>::min()) --WaitCountdown;
        const bool ownEmpty = Players[MySeatIndex()].UserID == 0;
        View.SetClock(ownEmpty ? TClockId::OwnGame : TClockId::OtherGame, WaitCountdown);
        return;
    }
    TPlayerExpand& mover = Players[SeatToMove];
    if (mover.GameTime >= 0) --mover.GameTime;
    if (mover.StepTime >= 0 && !NoStepClock) --mover.StepTime;
    SetClocksFromSeats();
}

// ---- Music and companion --------------------------------------------------------------------

std::string TGobangClient::MusicOpenCommand() {
    if constexpr (!penta::edition::kMusic) return {};
    const std::string dir = Share ? Share->PluginDir() : std::string();
    const std::string classId = Share ? Share->ClassIDText() : std::string();
    return "OPEN \"" + dir + "Sound\\" + classId + "\\" + "背景音乐.mp3" + "\" ALIAS NN";
}

void TGobangClient::SetMusic(bool On) {
    if constexpr (!penta::edition::kMusic) {
        // No background music in this edition: no media-control command is ever sent.
        (void)On;
        MusicOn = false;
        return;
    }
    MusicOn = On;
    Music.SendCommand(MusicOpenCommand());
    if (IsGameRunning() && MusicOn) {
        Music.SendCommand("PLAY NN REPEAT");
    } else {
        Music.SendCommand("STOP NN");
        Music.SendCommand("CLOSE NN");
        Music.SendCommand("CLOSE ANIMATION");
    }
}

void TGobangClient::SendToCompanion(const std::string& Text) {
    if (Companion.IsRegistered()) Companion.Send(Text);
}

std::string TGobangClient::WinText(TStoneColor Color) const {
    std::string marked;
    char pair[3];
    for (int i = 0; i < kCellCount; ++i)
        if (Highlight[i]) {
            const TCell c = TCell::FromIndex(i);
            std::snprintf(pair, sizeof pair, "%x%x", c.X, c.Y);
            marked += pair;
        }
    char head[16], tail[48];
    std::snprintf(head, sizeof head, "Win,%d,", Color);
    std::snprintf(tail, sizeof tail, ",%d,%d,%d", ResultType, WinKind, ForbiddenKind);
    return head + marked + tail;
}

std::string TGobangClient::DisplayName(std::int64_t UserID) { return Share ? Share->GetDisplayName(UserID) : ""; }

#if !PENTA_EARLIER
void TGobangClient::GetFacePath(std::string& Path) { Path = Share ? Share->FaceBigDir() : std::string(); }
#endif
