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
    // Under the fifth-choice rule the numbers 1 to 5 stay as they are, 6 and 7 both show as 5, and
    // higher numbers drop by 2 (8 shows as 6). Otherwise the number is shown unchanged.
    if (!State_.FifthChoiceRule) return Number;
    if (Number == 6) return 5;
    return Number > 6 ? Number - 2 : Number;
}

void TGobangClient::DrawStone(TCell Cell, TStoneColor Colour, std::int32_t Number, bool WithNumber) {
    // Off-board cells and colour values above kWhite are ignored, and no stone record is kept for
    // them.
    if (Colour > kWhite || !Cell.OnBoard()) return;
    TStonePicture picture = TStonePicture::Plain;
    // A highlighted cell shows the loss picture when a forbidden kind is set, otherwise the win
    // picture.
    if (State_.Highlight[Cell.Index()] == 1)
        picture = State_.ForbiddenKind != fkNone ? TStonePicture::Loss : TStonePicture::Win;
    View.DrawStone(Cell, Colour, picture, WithNumber ? ShownNumber(Number) : -1);
    const TStoneRecord drawn{Cell, Colour, Number, WithNumber};
    // Stones drawn while MoveCount is 4 or 5 are kept as the two fifth-choice candidates. Every
    // drawn stone becomes LastStone, which MarkLastMove redraws when it removes a mark.
    if (State_.FifthChoiceRule && State_.MoveCount == 4) State_.FifthA = drawn;
    if (State_.FifthChoiceRule && State_.MoveCount == 5) State_.FifthB = drawn;
    State_.LastStone = drawn;
}

void TGobangClient::EraseCell(TCell Cell) {
    if (!Cell.OnBoard()) return;
    View.EraseCell(Cell);
    // Resets this cell's entry in MarksDrawn_ along with the picture.
    MarksDrawn_[Cell.Index()] = 0;
}

// Removing a mark erases Cell and then redraws LastStone's cell. At move 7 under the fifth-choice
// rule the removal is skipped.
void TGobangClient::MarkLastMove(TCell Cell, bool Remove) {
    if (!Cell.OnBoard()) return;
    if (!Remove) {
        View.DrawLastMoveMark(Cell);
        return;
    }
    if (State_.MoveCount == 7 && State_.FifthChoiceRule) return;
    EraseCell(Cell);
    DrawStone(State_.LastStone.Cell, State_.LastStone.Color, State_.LastStone.Number, State_.LastStone.WithNumber);
}

// ---- Hover and mouse -------------------------------------------------------------------------

bool TGobangClient::MoveHover(TCell Cell) {
    // Returns false for no cell or the same cell. Otherwise the hover moves and it returns true,
    // but labels, cursor and hover mark are drawn only on the player's own turn in a running game.
    if (Cell.IsNone() || Cell == State_.HoverCell) return false;
    View.WipeHover();
    State_.PrevHoverCell = State_.HoverCell;
    State_.HoverCell = Cell;
    if (MySeatIndex() != State_.SeatToMove || !IsGameRunning()) return true;
    if (!State_.PrevHoverCell.IsNone()) View.DrawCellLabels(State_.PrevHoverCell, false);
    View.DrawCellLabels(State_.HoverCell, true);
    const bool white = State_.Players[MySeatIndex()].Color == kWhite;
    View.SetBoardCursor(white ? TBoardCursor::WhiteStone : TBoardCursor::BlackStone);
    View.DrawHoverMark(State_.HoverCell);
    return true;
}

// Unseated viewers always get the default cursor. During a game with an empty seat the mouse is
// ignored.
void TGobangClient::MouseMove(std::int32_t X, std::int32_t Y) {
    if (!IsSeated()) {
        View.SetBoardCursor(TBoardCursor::Default);
        return;
    }
    if (IsGameRunning() && !BothSeated()) return;
    const bool big = State_.BigBoard;
    const TPoint p{X + kMouseToBoard.X, Y + kMouseToBoard.Y};
    const TCell cell = PixelToCell(big, p);
    // The hover moves before the board-rectangle test, so it is updated even when the point lies
    // outside the board.
    MoveHover(cell);
    if (!BoardGeometry(big).BoardRect.Contains(p)) {
        View.SetBoardCursor(TBoardCursor::Default);
        return;
    }
    // At move 6 under the fifth-choice rule, the white player gets a hand cursor only over
    // Moves[5] or Moves[6].
    if (State_.MoveCount == 6 && State_.Players[MySeatIndex()].Color == kWhite && State_.FifthChoiceRule) {
        const bool candidate = !cell.IsNone() && (cell == State_.Moves[5] || cell == State_.Moves[6]);
        View.SetBoardCursor(candidate ? TBoardCursor::Hand : TBoardCursor::Default);
    }
}

void TGobangClient::Painted() {
    UpdateButtons();
    // Moves the hover back to the previous cell, swapping the two. It does nothing when that cell
    // is none or equal to the current one.
    MoveHover(State_.PrevHoverCell);
}

void TGobangClient::ProcessMouseAtCursor() {
    if (const std::optional<TPoint> p = View.MousePosition()) MouseMove(p->X, p->Y);
}

// ---- Seats ---------------------------------------------------------------------------------------

TSeatSide TGobangClient::SideOf(std::uint8_t Seat) const {
    return Seat == MySeatIndex() ? TSeatSide::Own : TSeatSide::Other;
}

// Each seat has four cases: occupied (name, hidden as "****" unless it is the own user), empty
// while seated and running ("等待中.."), empty while seated and idle (nothing shown), or empty while
// unseated (hint only).
void TGobangClient::UpdatePlayerLabels() {
    const bool running = IsGameRunning(), seated = IsSeated();
    const bool hiding = Share && Share->NamesHidden();
    const std::int64_t me = Share ? Share->MyUserID() : 0;
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        const std::int64_t user = State_.Players[seat].UserID;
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
        // When the edition shows levels, Level is always set, as an empty string if the occupant
        // gave none or the seat is empty.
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
    // Any colour other than white is shown as black.
    View.DrawSeatColor(SideOf(Seat), State_.Players[Seat].Color == kWhite ? kWhite : kBlack);
}

// ResultSeat -1 draws nothing. After a line the named seat wins. For forbidden, resignation and
// timeout results the named seat loses. A draw marks both sides.
void TGobangClient::DrawResultPictures() {
    if (State_.ResultSeat == -1) return;
    const TSeatSide named = State_.ResultSeat == MySeatIndex() ? TSeatSide::Own : TSeatSide::Other;
    const TSeatSide opposite = named == TSeatSide::Own ? TSeatSide::Other : TSeatSide::Own;
    switch (State_.ResultType) {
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
    // The draw mark is left out while the same seat has asked for undo in a running game, and the
    // undo mark is left out when the seat has asked for a draw.
    if (Kind == TRequestKind::Draw && !(State_.Players[Seat].UndoAsked && IsGameRunning()))
        View.DrawRequestMark(side, TRequestKind::Draw);
    if (Kind == TRequestKind::Undo && !State_.Players[Seat].DrawAsked) View.DrawRequestMark(side, TRequestKind::Undo);
}

// Each mark is wiped before it is drawn again. Seats that are ready between games are skipped.
void TGobangClient::RedrawRequestMarks() {
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        if (State_.Players[seat].Ready && !IsGameRunning()) continue;
        if (State_.Players[seat].DrawAsked) {
            DrawRequestMark(TRequestKind::Draw, seat, true);
            DrawRequestMark(TRequestKind::Draw, seat, false);
        }
        if (State_.Players[seat].UndoAsked) {
            DrawRequestMark(TRequestKind::Undo, seat, true);
            DrawRequestMark(TRequestKind::Undo, seat, false);
        }
    }
}

void TGobangClient::DrawReadyMark(std::uint8_t Seat) {
    if (Seat <= 1) View.DrawReadyMark(SideOf(Seat));
}

void TGobangClient::AvatarMouseDown(std::uint8_t Seat, TMouseButton Button) {
    // Only a right click on an occupied seat opens the user menu.
    if (Button == TMouseButton::Right && Seat <= 1 && State_.Players[Seat].UserID != 0)
        PopupUserMenu(State_.Players[Seat].UserID);
}

// ---- Step switch ---------------------------------------------------------------------------------

void TGobangClient::UpdateStepImage() { View.ShowStepSwitch(State_.ShowNumbers); }

bool TGobangClient::StepSwitchHot(std::int32_t X, std::int32_t Y) const {
    return StepSwitchActiveArea(State_.BigBoard).Contains({X, Y});
}

void TGobangClient::StepSwitchMouseDown(std::int32_t X, std::int32_t Y) {
    // During a review a full Resize redraws the board instead of RedrawStones, and it runs even
    // when the click missed the switch.
    if (State_.Review.Active()) {
        // The review always numbers its stones; the switch still keeps its state.
        if (StepSwitchHot(X, Y)) State_.ShowNumbers = static_cast<std::uint8_t>(1 - State_.ShowNumbers);
        Resize();
        return;
    }
    if (StepSwitchHot(X, Y)) {
        State_.ShowNumbers = static_cast<std::uint8_t>(1 - State_.ShowNumbers);
        UpdateStepImage();
        RedrawStones(State_.ShowNumbers);
    }
    // While no game is running the result marks are drawn again on every click, whether the switch
    // was hit or not.
    if (!IsGameRunning()) MarkResult(State_.WinKind, State_.ForbiddenKind, State_.ResultColor);
    View.PaintChanges();
}

// ---- Re-layout ---------------------------------------------------------------------------------

void TGobangClient::Resize() {
    State_.BigBoard = View.IsBigLayout() ? 1 : 0;
    View.BeginRelayout(MySeatIndex(), State_.NoStepClock);
    // Cleared before any drawing, so every cell counts as unmarked in the new layout.
    MarksDrawn_.fill(0);
    DrawResultPictures();
    UpdateStepImage();
    if (State_.Review.Active()) {
        DrawReviewStones();
    } else {
        RedrawStones(State_.ShowNumbers);
    }
    // Seat colours are skipped while the table state code is 9.
    if (State_.TableStateCode != 9) {
        DrawSeatColor(0);
        DrawSeatColor(1);
    }
    const bool running = IsGameRunning();
    // The clocks are reset from the seats whenever no game runs or a seat is empty.
    if (!running || !BothSeated()) SetClocksFromSeats();
    if (!running) {
        // A review shows the finished game alone: the ready stamps belong to the live table.
        for (std::uint8_t seat = 0; seat < 2; ++seat)
            if (State_.Players[seat].Ready && !State_.Review.Active()) DrawReadyMark(seat);
        if (!State_.Review.Active()) MarkResult(State_.WinKind, State_.ForbiddenKind, State_.ResultColor);
    }
    // Forbidden marks, request marks and buttons come after the stones and seat pictures, and one
    // PaintChanges shows it all.
    UpdateForbiddenMarks();
    RedrawRequestMarks();
    UpdateButtons();
    View.PaintChanges();
}
