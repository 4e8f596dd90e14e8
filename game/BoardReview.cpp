// TGobangClient: the forbidden marks on the board, the review of a finished game,
// and the game written out for the clipboard and for a file.
#include "contracts/PluginHub.h"
#include "game/AnalysisCurve.h"
#include "game/GobangClient.h"
#include "game/RenjuOpenings.h"

using namespace penta;

namespace {
// The ini section and keys used by LoadOptions and SaveOptions; only ShowForbidden is written
// back, the background type is only read.
constexpr const char* kOptionSection = "Option";
constexpr const char* kShowForbiddenKey = "ShowForbidden";
constexpr const char* kBackGroundTypeKey = "BackGroundType";

// Clamps a type into 0 to kBoardBackgroundTypes - 1 and falls back to 0 otherwise; with 3 types, 2
// stays 2 while 3 or -1 become 0.
std::uint8_t KnownBackgroundType(std::int64_t type) {
    return type >= 0 && type < edition::kBoardBackgroundTypes ? static_cast<std::uint8_t>(type) : 0;
}
} // namespace

// ---- Options -------------------------------------------------------------------------------

void TGobangClient::LoadOptions() {
    // Without a hub or its option ini the current settings stay as they are.
    IIniFile* ini = Share ? Share->OptionIni() : nullptr;
    if (!ini) return;
    State_.ShowForbidden = ini->ReadBool(kOptionSection, kShowForbiddenKey, false) ? 1 : 0;
    // With a single background type the key is not read and the type stays as it was.
    if (edition::kBoardBackgroundTypes > 1) {
        // The re-layout that follows the options at a table's start draws the board on it.
        State_.BackGroundType = KnownBackgroundType(ini->ReadInteger(kOptionSection, kBackGroundTypeKey, 0));
        View.SetBackgroundType(State_.BackGroundType);
    }
}

// Clamped like a loaded value, then the board is re-laid out so it is drawn with the new
// background; the choice is not written to the ini.
void TGobangClient::SetBackGroundType(std::uint8_t Type) {
    State_.BackGroundType = KnownBackgroundType(Type);
    View.SetBackgroundType(State_.BackGroundType);
    Resize();
}

void TGobangClient::SaveOptions() {
    if (IIniFile* ini = Share ? Share->OptionIni() : nullptr)
        ini->WriteBool(kOptionSection, kShowForbiddenKey, State_.ShowForbidden != 0);
}

// ---- Forbidden marks -------------------------------------------------------------------------

void TGobangClient::SetShowForbidden(std::uint8_t On) {
    // Stored as 0 or 1 and saved at once; the marks are then recomputed and the view repaints what
    // changed.
    State_.ShowForbidden = On ? 1 : 0;
    SaveOptions();
    UpdateForbiddenMarks();
    View.PaintChanges();
}

TBoard TGobangClient::ShownBoard() const {
    // During review the board is rebuilt from the review stones up to the current step, so marks
    // follow the step being viewed, not the table.
    if (State_.Review.Active()) return BoardAfter(ReviewStones_, static_cast<std::size_t>(State_.Review.Step()));
    return State_.Board;
}

void TGobangClient::UpdateForbiddenMarks() {
    const TBoard shown = ShownBoard();
    // Marks need both the option and the table's forbidden rule; otherwise an empty map makes the
    // loop erase every drawn mark.
    const bool marked = State_.ShowForbidden && State_.ForbiddenRule;
    State_.ForbiddenMarks = marked ? ExactForbiddenPoints(shown) : TForbiddenMap{};
    // MarksDrawn_ records what is on screen per cell, so the view gets a draw or erase call only
    // when a cell's mark changes.
    for (int i = 0; i < kCellCount; ++i) {
        // A stone covers whatever cross its cell had, and so does one of a sequence.
        if (shown[i] != kEmptyCell || (State_.Review.Active() && SequenceCells_[i])) {
            // Reset without erasing, since the stone drawn there already hides the cross; if the
            // cell empties later the mark is drawn again.
            MarksDrawn_[i] = 0;
            continue;
        }
        const bool wanted = State_.ForbiddenMarks[i] != fkNone;
        if (wanted && !MarksDrawn_[i]) View.DrawForbiddenMark(TCell::FromIndex(i));
        if (!wanted && MarksDrawn_[i]) View.EraseForbiddenMark(TCell::FromIndex(i));
        MarksDrawn_[i] = wanted ? 1 : 0;
    }
}

// ---- Review ----------------------------------------------------------------------------------

std::vector<TCell> TGobangClient::GameStones() const {
    // An opened record supplies its own stones; otherwise they come from the table's moves.
    if (Opened_) return Opened_->File.Stones;
    // MoveCount is clamped to 0 to kMaxMoves, and the span starts at index 1, so slot 0 of Moves
    // is never read; a count of 5 takes Moves[1] to Moves[5].
    const std::int32_t count = State_.MoveCount < 0 ? 0 : (State_.MoveCount > kMaxMoves ? kMaxMoves : State_.MoveCount);
    return penta::GameStones(std::span<const TCell>(State_.Moves).subspan(1, static_cast<std::size_t>(count)),
                             State_.FifthChoiceRule != 0);
}

// Review, and analysis through it, needs a game that is not running and at least one stone.
bool TGobangClient::CanReview() const { return !IsGameRunning() && !GameStones().empty(); }

bool TGobangClient::StartReview() {
    if (!CanReview()) return false;
    // The stones are copied, so later table moves do not shift the review; their count becomes the
    // review's total.
    ReviewStones_ = GameStones();
    State_.Review.Enter(static_cast<int>(ReviewStones_.size()));
    // A notice names the opening only when its text is not empty.
    const std::string opening = OpeningText(RenjuOpening(ReviewStones_));
    if (!opening.empty()) ShowNotice(false, "开局：" + opening);
    Resize();
    return true;
}

void TGobangClient::LeaveReview() {
    // A running analysis is cancelled first, so its late result is dropped; clearing Opened_ makes
    // GameStones fall back to the table's moves.
    CancelAnalysis();
    State_.Review.Leave();
    ReviewStones_.clear();
    SequenceCells_.fill(0);
    Opened_.reset();
}

// ---- A game from outside ---------------------------------------------------------------------

bool TGobangClient::OpenGame(std::string_view Text, const std::string& Source) {
    if (!CanOpenGame()) return false;
    TImport import = ImportGame(Text);
    // An import without a game gives a notice with the source and the fault, and any current
    // review is kept.
    if (!import.Game) {
        RefuseGame(Source, ImportFaultText(import));
        return false;
    }
    // The old review, its sequence cells and any running analysis are cleared before the new
    // record is installed.
    LeaveReview();
    // A saved game names its rules; other records are read under the table's.
    const bool rule = import.Game->Form == TGameForm::SavedGame ? !import.Game->FreeRules : State_.ForbiddenRule;
    Opened_ = TOpenedGame{std::move(import.Game->File), rule, Source};
    // StartReview now reads the opened record's stones, and fails for a record without stones or
    // while a game runs.
    return StartReview();
}

bool TGobangClient::OpenGameFile() {
    if (!CanOpenGame()) return false;
    const std::optional<IGobangView::TOutsideText> file = View.OpenTextFile(kMaxGameText);
    // No text from the view ends the call with false and no notice.
    return file && OpenOutsideText(*file);
}

bool TGobangClient::PasteGame() {
    if (!CanOpenGame()) return false;
    return OpenOutsideText(View.PasteText(kMaxGameText));
}

bool TGobangClient::OpenOutsideText(const IGobangView::TOutsideText& Text) {
    // Checked in order: oversized text is refused with the import's too-large wording, a read
    // fault with the view's own text, and only text with neither is parsed.
    if (Text.TooLarge) RefuseGame(Text.Source, ImportFaultText({std::nullopt, TImportFault::TooLarge, 0}));
    else if (!Text.Fault.empty()) RefuseGame(Text.Source, Text.Fault);
    else return OpenGame(Text.Text, Text.Source);
    return false;
}

void TGobangClient::RefuseGame(const std::string& Source, const std::string& Reason) {
    std::string line = "无法打开棋谱（";
    // The notice is the fixed prefix, the source, a closing bracket and colon, then the reason.
    line.append(Source).append("）：").append(Reason);
    ShowNotice(false, line);
}

bool TGobangClient::ReviewInput(TReviewKey Key) {
    // A review key on a table not in review first starts one; the board is re-laid out only when
    // Press returns true.
    if (!State_.Review.Active() && !StartReview()) return false;
    if (State_.Review.Press(Key)) Resize();
    return true;
}

bool TGobangClient::ReviewWheel(std::int32_t Delta) {
    if (Delta == 0) return false;
    // A positive delta steps back and a negative one forward; zero is ignored and reports not
    // handled.
    return ReviewInput(Delta > 0 ? TReviewKey::Back : TReviewKey::Forward);
}

void TGobangClient::DrawReviewStones() {
    const int step = State_.Review.Step();
    const TGameAnalysis* analysis = ReviewAnalysis();
    // Marks come only from an analysis matching the review stones; without one the default marks
    // hide nothing and add no sequence or best move.
    const TStepMarks marks = analysis ? StepMarks(*analysis, ReviewStones_, step) : TStepMarks{};
    // Stones 1 to step are drawn numbered, odd black and even white; at step 7 stones 1 to 6 are
    // drawn, and the seventh only if HidesMove is false.
    for (int k = 1; k <= step && k <= static_cast<int>(ReviewStones_.size()); ++k)
        if (k < step || !marks.HidesMove)
            View.DrawStone(ReviewStones_[k - 1], k % 2 == 1 ? kBlack : kWhite, TStonePicture::Plain, k);
    // Rebuilt on every draw, so UpdateForbiddenMarks skips exactly the cells covered now.
    SequenceCells_.fill(0);
    for (const TSequenceStone& stone : marks.Sequence) {
        View.DrawSequenceStone(stone.Cell, stone.Color, stone.Number);
        if (stone.Cell.OnBoard()) SequenceCells_[stone.Cell.Index()] = 1;
    }
    // The move preferred beside the move played, or its line while the key is held; a
    // cell with a stone of the game keeps its stone.
    if (marks.Best.OnBoard()) {
        const TBoard shown = BoardAfter(ReviewStones_, static_cast<std::size_t>(step));
        std::vector<TSequenceStone> preferred = marks.BestLine;
        // The single best move, numbered 0, stands in when the line is not held or the analysis
        // gave none.
        if (!PreferredLine_ || preferred.empty()) preferred = {{marks.Best, marks.BestColor, 0}};
        for (const TSequenceStone& stone : preferred) {
            if (!stone.Cell.OnBoard() || shown[stone.Cell.Index()] != kEmptyCell) continue;
            View.DrawPreferredStone(stone.Cell, stone.Color, stone.Number);
            SequenceCells_[stone.Cell.Index()] = 1;
        }
    }
    // The last-move mark follows the same hiding rule as the stone of the step.
    if (step > 0 && step <= static_cast<int>(ReviewStones_.size()) && !marks.HidesMove)
        View.DrawLastMoveMark(ReviewStones_[step - 1]);
    std::string note = marks.Note;
    // While analysis runs, its progress replaces the step's note, with done/positions once the
    // total is known.
    if (Analysing_) {
        note = "分析中…";
        if (AnalysisPositions_ > 0)
            note += " " + std::to_string(AnalysisDone_) + "/" + std::to_string(AnalysisPositions_);
    }
    View.DrawReviewCaption(step, State_.Review.Total(), Opened_ ? Opened_->Source : std::string(), note);
}

// ---- Analysis --------------------------------------------------------------------------------

bool TGobangClient::StartAnalysis() {
    if (!CanReview()) return false;
    const std::vector<TCell> stones = GameStones();
    // A finished analysis of these stones is told again; a repeat request for the stones being
    // analysed stops it; anything else drops the old result and starts afresh.
    if (const TGameAnalysis* done = GameAnalysis()) {
        TellAnalysis(*done);
    } else if (Analysing_ && AnalysedStones_ == stones) {
        // Asked again while it runs: it stops, and the review stays.
        CancelAnalysis();
        ShowNotice(false, "分析已停止");
    } else {
        CancelAnalysis();
        Analysis_.reset();
        AnalysedStones_ = stones;
        Analysing_ = true;
        AnalysisDone_ = 0;
        // One position for the start plus one per stone, so 10 stones give 11; progress with
        // another total is ignored.
        AnalysisPositions_ = static_cast<std::int32_t>(stones.size()) + 1;
        Analyser.Start(stones, GameForbiddenRule());
    }
    // Entering review re-lays out the board; an open review is redrawn by Resize.
    if (!State_.Review.Active()) return StartReview();
    Resize();
    return true;
}

void TGobangClient::AnalysisProgress(std::int32_t Done, std::int32_t Positions) {
    // Reports after a cancel, for another run's total, or outside 0 to Positions are ignored.
    if (!Analysing_ || Positions != AnalysisPositions_ || Done < 0 || Done > Positions) return;
    AnalysisDone_ = Done;
    if (State_.Review.Active()) Resize();
}

void TGobangClient::ShowPreferredLine(bool On) {
    // A redraw is needed only when the flag changes and the review has an analysis whose line
    // could be shown.
    if (PreferredLine_ == On) return;
    PreferredLine_ = On;
    if (State_.Review.Active() && ReviewAnalysis()) Resize();
}

void TGobangClient::AnalysisFinished(TGameAnalysis Analysis) {
    // A result arriving after CancelAnalysis or LeaveReview finds Analysing_ false and is dropped.
    if (!Analysing_) return;
    Analysing_ = false;
    // One that could not finish leaves nothing to tell.
    if (Analysis.Complete) {
        Analysis_ = std::move(Analysis);
        TellAnalysis(*Analysis_);
    }
    if (State_.Review.Active()) Resize();
}

const TGameAnalysis* TGobangClient::GameAnalysis() const {
    // Serves a finished analysis only when its stones match the game being shown or saved;
    // ReviewAnalysis below matches against the review stones.
    return Analysis_ && !Analysing_ && AnalysedStones_ == GameStones() ? &*Analysis_ : nullptr;
}

const TGameAnalysis* TGobangClient::ReviewAnalysis() const {
    return Analysis_ && !Analysing_ && AnalysedStones_ == ReviewStones_ ? &*Analysis_ : nullptr;
}

void TGobangClient::CancelAnalysis() {
    // Clearing the flag before Analyser.Cancel makes any late finish be ignored.
    if (!Analysing_) return;
    Analysing_ = false;
    Analyser.Cancel();
}

void TGobangClient::TellAnalysis(const TGameAnalysis& Analysis) {
    // The game's curve, then the marks, and a line per side last.
    if (const TCurvePicture curve = AnalysisCurve(Analysis); !curve.Pixels.empty()) View.PostChatPicture(curve);
    for (const std::string& notice : AnalysisNotices(Analysis)) ShowNotice(false, notice);
}

// ---- The game as text ------------------------------------------------------------------------

TGameOutcome TGobangClient::Outcome() const {
    const std::uint8_t colors[2] = {State_.Players[0].Color, State_.Players[1].Color};
    return OutcomeOf(State_.ResultSeat, State_.ResultType, State_.WinKind, State_.ForbiddenKind, colors);
}

std::string TGobangClient::GameText() const {
    if (Opened_) {
        const std::string& ending = Opened_->File.Termination;
        // An opened record keeps its own termination text, or that of the empty outcome when it
        // has none.
        return GameLine(GameStones(), ending.empty() ? OutcomeText(TGameOutcome{}) : ending);
    }
    return GameLine(GameStones(), Outcome());
}

TGameFile TGobangClient::GameFile(const std::string& date) {
    if (Opened_) {
        // The record is copied and only its gaps are filled: the given date, rules written from
        // the stored forbidden rule, and an empty outcome's result; the opening name is recomputed
        // from the stones.
        TGameFile file = Opened_->File;
        if (file.Date.empty()) file.Date = date;
        if (file.Rules.empty()) file.Rules = RulesText(Opened_->ForbiddenRule, false, false);
        file.Opening = std::string(RenjuOpening(file.Stones).Name);
        if (file.Result.empty()) file.Result = ResultToken(TGameOutcome{});
        // The record's comments are replaced by the analysis's when one matches these stones, and
        // otherwise left empty.
        file.Comments.clear();
        if (const TGameAnalysis* analysis = GameAnalysis()) file.Comments = AnalysisComments(*analysis);
        return file;
    }
    TGameFile file;
    // Seat 1 is black only when it holds black and seat 0 does not; any other pairing names seat 0
    // as black.
    const std::uint8_t blackSeat = State_.Players[1].Color == kBlack && State_.Players[0].Color != kBlack ? 1 : 0;
    auto nameOf = [this](std::uint8_t seat) {
        // A seat with UserID 0 gives an empty name.
        return State_.Players[seat].UserID != 0 ? DisplayName(State_.Players[seat].UserID) : std::string();
    };
    file.Black = nameOf(blackSeat);
    file.White = nameOf(OtherSeat(blackSeat));
    file.Date = date;
    file.Rules = RulesText(State_.ForbiddenRule != 0, State_.SwapRule != 0, State_.FifthChoiceRule != 0);
    file.Stones = GameStones();
    file.Opening = std::string(RenjuOpening(file.Stones).Name);
    const TGameOutcome outcome = Outcome();
    file.Result = ResultToken(outcome);
    file.Termination = OutcomeText(outcome);
    if (const TGameAnalysis* analysis = GameAnalysis()) file.Comments = AnalysisComments(*analysis);
    return file;
}

void TGobangClient::CopyGameText() {
    // Nothing is copied or saved for a game without stones.
    if (!GameStones().empty()) View.CopyText(GameText());
}

void TGobangClient::SaveGameFile(const std::string& date) {
    if (GameStones().empty()) return;
    // Dots in the date become dashes, so a date a.b.c gives the file renju-a-b-c.txt.
    std::string name = date;
    for (char& c : name)
        if (c == '.') c = '-';
    View.SaveTextFile("renju-" + name + ".txt", WriteGameFile(GameFile(date)));
}
