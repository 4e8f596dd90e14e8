// TGobangClient: what the board and the seats show — stones, marks, hover,
// cursors, seat labels and pictures, the step switch and the re-layout order.
#include "contracts/PluginHub.h"
#include "common/StringFunctions50.h"
#include "game/GobangClient.h"

using namespace penta;

namespace {
// A seat's name label leaves out the control codes 0 to 30 and the byte 255.
const ByteSet kNameBytes = ByteRange(31, 254);
} // namespace

// ---- Stones and marks ----------------------------------------------------------------------

std::int32_t TGobangClient::ShownNumber(std::int32_t Number) const {
    if (!FifthChoiceRule) return Number;
    if (Number == 6) return 5;
    return Number > 6 ? Number - 2 : Number;
}

void TGobangClient::DrawStone(TCell Cell, TStoneColor Colour, std::int32_t Number, bool WithNumber) {
    if (Colour > kWhite || !Cell.OnBoard()) return;
    TStonePicture picture = TStonePicture::Plain;
    if (Highlight[Cell.Index()] == 1) picture = ForbiddenKind != fkNone ? TStonePicture::Loss : TStonePicture::Win;
    View.DrawStone(Cell, Colour, picture, WithNumber ? ShownNumber(Number) : -1);
    const TStoneRecord drawn{Cell, Colour, Number, WithNumber};
    if (FifthChoiceRule && MoveCount == 4) FifthA = drawn;
    if (FifthChoiceRule && MoveCount == 5) FifthB = drawn;
    LastStone = drawn;
}

void TGobangClient::EraseCell(TCell Cell) {
    if (!Cell.OnBoard()) return;
    View.EraseCell(Cell);
    MarksDrawn_[Cell.Index()] = 0;
}

void TGobangClient::MarkLastMove(TCell Cell, bool Remove) {
    if (!Cell.OnBoard()) return;
    if (!Remove) {
        View.DrawLastMoveMark(Cell);
        return;
    }
    if (MoveCount == 7 && FifthChoiceRule) return;
    EraseCell(Cell);
    DrawStone(LastStone.Cell, LastStone.Color, LastStone.Number, LastStone.WithNumber);
}

// ---- Hover and mouse -------------------------------------------------------------------------

bool TGobangClient::MoveHover(TCell Cell) {
    if (Cell.IsNone() || Cell == HoverCell) return false;
    View.WipeHover();
    PrevHoverCell = HoverCell;
    HoverCell = Cell;
    if (MySeatIndex() != SeatToMove || !IsGameRunning()) return true;
    if (!PrevHoverCell.IsNone()) View.DrawCellLabels(PrevHoverCell, false);
    View.DrawCellLabels(HoverCell, true);
    View.SetBoardCursor(Players[MySeatIndex()].Color == kWhite ? TBoardCursor::WhiteStone : TBoardCursor::BlackStone);
    View.DrawHoverMark(HoverCell);
    return true;
}

void TGobangClient::MouseMove(std::int32_t X, std::int32_t Y) {
    if (!IsSeated()) {
        View.SetBoardCursor(TBoardCursor::Default);
        return;
    }
    if (IsGameRunning() && !BothSeated()) return;
    const bool big = BigBoard;
    const TPoint p{X + kMouseToBoard.X, Y + kMouseToBoard.Y};
    const TCell cell = PixelToCell(big, p);
    MoveHover(cell);
    if (!BoardGeometry(big).BoardRect.Contains(p)) {
        View.SetBoardCursor(TBoardCursor::Default);
        return;
    }
    if (MoveCount == 6 && Players[MySeatIndex()].Color == kWhite && FifthChoiceRule) {
        const bool candidate = !cell.IsNone() && (cell == Moves[5] || cell == Moves[6]);
        View.SetBoardCursor(candidate ? TBoardCursor::Hand : TBoardCursor::Default);
    }
}

void TGobangClient::Painted() {
    UpdateButtons();
    MoveHover(PrevHoverCell);
}

void TGobangClient::ProcessMouseAtCursor() {
    if (const std::optional<TPoint> p = View.MousePosition()) MouseMove(p->X, p->Y);
}

// ---- Seats ---------------------------------------------------------------------------------------

TSeatSide TGobangClient::SideOf(std::uint8_t Seat) const {
    return Seat == MySeatIndex() ? TSeatSide::Own : TSeatSide::Other;
}

void TGobangClient::UpdatePlayerLabels() {
    const bool running = IsGameRunning(), seated = IsSeated();
    const bool hiding = Share && Share->NamesHidden();
    const std::int64_t me = Share ? Share->MyUserID() : 0;
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        const std::int64_t user = Players[seat].UserID;
        TSeatLabels labels;
        labels.AvatarVisible = true;
        if (user != 0) {
            labels.Name = hiding && user != me ? "****" : FilterChars(DisplayName(user), kNameBytes);
            labels.NameVisible = true;
            labels.HintVisible = false;
            if (edition::kSeatLevelLabels) labels.Level = LevelName(user);
        } else if (seated && running) {
            labels.HintVisible = false;
            labels.Name = "等待中..";
        } else if (seated) {
            labels.NameVisible = false;
            labels.HintVisible = false;
            labels.AvatarVisible = false;
        } else {
            labels.NameVisible = false;
            labels.HintVisible = true;
        }
        if (edition::kSeatLevelLabels && !labels.Level) labels.Level = std::string();
        View.ShowSeatLabels(seat, SideOf(seat), labels);
    }
}

std::string TGobangClient::LevelName(std::int64_t UserID) {
    if (!Share) return std::string();
    const STRU_PLUGIN_USERINFO* record = Share->FindUser(UserID);
    return record ? FilterChars(Share->GetLevelName(record->Money, record->Score), kNameBytes) : std::string();
}

void TGobangClient::DrawSeatColor(std::uint8_t Seat) {
    if (Seat > 1) return;
    View.DrawSeatColor(SideOf(Seat), Players[Seat].Color == kWhite ? kWhite : kBlack);
}

void TGobangClient::DrawResultPictures() {
    if (ResultSeat == -1) return;
    const TSeatSide named = ResultSeat == MySeatIndex() ? TSeatSide::Own : TSeatSide::Other;
    const TSeatSide opposite = named == TSeatSide::Own ? TSeatSide::Other : TSeatSide::Own;
    switch (ResultType) {
    case rtLine:
        View.DrawResultPicture(named, TResultPicture::Win);
        View.DrawResultPicture(opposite, TResultPicture::Lose);
        break;
    case rtForbidden:
    case rtBlackResigned:
    case rtWhiteResigned:
    case rtBlackTimeout:
    case rtWhiteTimeout:
        View.DrawResultPicture(opposite, TResultPicture::Win);
        View.DrawResultPicture(named, TResultPicture::Lose);
        break;
    case rtDraw:
        View.DrawResultPicture(TSeatSide::Own, TResultPicture::Draw);
        View.DrawResultPicture(TSeatSide::Other, TResultPicture::Draw);
        break;
    default: break;
    }
}

void TGobangClient::DrawRequestMark(TRequestKind Kind, std::uint8_t Seat, bool Wipe) {
    if (Seat > 1) return;
    const TSeatSide side = SideOf(Seat);
    if (Wipe) {
        View.WipeRequestMark(side);
        return;
    }
    if (Kind == TRequestKind::Draw && !(Players[Seat].UndoAsked && IsGameRunning()))
        View.DrawRequestMark(side, TRequestKind::Draw);
    if (Kind == TRequestKind::Undo && !Players[Seat].DrawAsked) View.DrawRequestMark(side, TRequestKind::Undo);
}

void TGobangClient::RedrawRequestMarks() {
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        if (Players[seat].Ready && !IsGameRunning()) continue;
        if (Players[seat].DrawAsked) {
            DrawRequestMark(TRequestKind::Draw, seat, true);
            DrawRequestMark(TRequestKind::Draw, seat, false);
        }
        if (Players[seat].UndoAsked) {
            DrawRequestMark(TRequestKind::Undo, seat, true);
            DrawRequestMark(TRequestKind::Undo, seat, false);
        }
    }
}

void TGobangClient::DrawReadyMark(std::uint8_t Seat) {
    if (Seat <= 1) View.DrawReadyMark(SideOf(Seat));
}

void TGobangClient::AvatarMouseDown(std::uint8_t Seat, TMouseButton Button) {
    if (Button == TMouseButton::Right && Seat <= 1 && Players[Seat].UserID != 0) PopupUserMenu(Players[Seat].UserID);
}

// ---- Step switch ---------------------------------------------------------------------------------

void TGobangClient::UpdateStepImage() { View.ShowStepSwitch(ShowNumbers); }

bool TGobangClient::StepSwitchHot(std::int32_t X, std::int32_t Y) const {
    return StepSwitchActiveArea(BigBoard).Contains({X, Y});
}

void TGobangClient::StepSwitchMouseDown(std::int32_t X, std::int32_t Y) {
    if (Review.Active()) {
        // The review always numbers its stones; the switch still keeps its state.
        if (StepSwitchHot(X, Y)) ShowNumbers = static_cast<std::uint8_t>(1 - ShowNumbers);
        Resize();
        return;
    }
    if (StepSwitchHot(X, Y)) {
        ShowNumbers = static_cast<std::uint8_t>(1 - ShowNumbers);
        UpdateStepImage();
        RedrawStones(ShowNumbers);
    }
    if (!IsGameRunning()) MarkResult(WinKind, ForbiddenKind, ResultColor);
    View.PaintChanges();
}

// ---- Re-layout ---------------------------------------------------------------------------------

void TGobangClient::Resize() {
    BigBoard = View.IsBigLayout() ? 1 : 0;
    View.BeginRelayout(MySeatIndex(), NoStepClock);
    MarksDrawn_.fill(0);
    DrawResultPictures();
    UpdateStepImage();
    if (Review.Active()) {
        DrawReviewStones();
    } else {
        RedrawStones(ShowNumbers);
    }
    if (TableStateCode != 9) {
        DrawSeatColor(0);
        DrawSeatColor(1);
    }
    const bool running = IsGameRunning();
    if (!running || !BothSeated()) SetClocksFromSeats();
    if (!running) {
        // A review shows the finished game alone: the ready stamps belong to the live table.
        for (std::uint8_t seat = 0; seat < 2; ++seat)
            if (Players[seat].Ready && !Review.Active()) DrawReadyMark(seat);
        if (!Review.Active()) MarkResult(WinKind, ForbiddenKind, ResultColor);
    }
    UpdateForbiddenMarks();
    RedrawRequestMarks();
    UpdateButtons();
    View.PaintChanges();
}
