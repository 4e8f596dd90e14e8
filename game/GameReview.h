#pragma once
// A finished game seen again: the stones as they stand on the board, the
// position after any number of them with its forbidden points, the review
// cursor that steps through them, and the game written out as text (one line
// for the clipboard, a file for other Renju programs).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/GobangBoard.h"
#include "game/RenjuJudge.h"

namespace penta {

// ---- Stones and positions ----------------------------------------------------------

// The stones of a game in the order they were played, as they stand on the board:
// moves holds move 1 first. Under the fifth-move choice the two offered fifth
// stones (moves 5 and 6) give way to the one white kept (move 7, which repeats
// it); a game that ended during the choice keeps only the first offer. Moves off the board
// are left out. Stone K (from 1) is black for odd K.
std::vector<TCell> GameStones(std::span<const TCell> moves, bool fifthChoice);

// The board after the first count stones (count is clamped to the stones there are).
TBoard BoardAfter(std::span<const TCell> stones, std::size_t count);

// The exact forbidden points for black after the first count stones; none when
// the forbidden rule is off.
TForbiddenMap ForbiddenPointsAfter(std::span<const TCell> stones, std::size_t count, bool forbiddenRule);

// ---- Review ------------------------------------------------------------------------

enum class TReviewKey : std::uint8_t { Back, Forward, Home, End };

// Steps through a finished game: Step stones of Total are shown.
class TReview {
public:
    bool Active() const { return active_; }
    int Step() const { return step_; }
    int Total() const { return total_; }

    // Starts at the end of a game of total stones; a game without stones gives no review.
    bool Enter(int total);
    void Leave() { active_ = false; }
    // True when the shown step changed.
    bool Press(TReviewKey key);
    // A wheel turn: away from the user (positive) steps back, toward the user forward.
    bool Wheel(int delta) { return delta == 0 ? false : Press(delta > 0 ? TReviewKey::Back : TReviewKey::Forward); }

private:
    bool active_ = false;
    int step_ = 0;
    int total_ = 0;
};

// ---- Results -------------------------------------------------------------------------

// How a game ended, told by colour.
struct TGameOutcome {
    std::uint8_t Type = 0;    // TResultType; 0 while no result is known
    std::int8_t Winner = -1;  // 0 black, 1 white, -1 none (draw, no result, a flight)
    std::uint8_t WinKind = 0; // TPatternKind of the winning line
    std::uint8_t ForbiddenKind = 0;
};

// The outcome from the client's result fields: resultSeat is the winner for a
// line and the loser for a forbidden move; resignations and timeouts name the
// colour in their type. seatColors holds the colour of seats 0 and 1.
TGameOutcome OutcomeOf(std::int32_t resultSeat, std::uint8_t resultType, std::uint8_t winKind,
                       std::uint8_t forbiddenKind, const std::uint8_t (&seatColors)[2]);

// The result in words (GBK), e.g. "黑胜（五子）", "白胜（黑禁手：双活三）", "和棋", "未完".
std::string OutcomeText(const TGameOutcome& outcome);

// ---- Text --------------------------------------------------------------------------

// A cell as the board labels it: column letter "a".."o" from the left, row number
// "1".."15" from the top, e.g. "h8" for the centre.
std::string BoardCoordinate(TCell cell);
// A cell in the usual Renju notation, rows counted from the bottom: "h8" is the
// centre, "a1" the bottom-left corner.
std::string RenjuCoordinate(TCell cell);
// The inverse of RenjuCoordinate; nothing for any other text.
std::optional<TCell> ParseRenjuCoordinate(std::string_view text);
// The inverse of BoardCoordinate; nothing for any other text.
std::optional<TCell> ParseBoardCoordinate(std::string_view text);

// The game on one line in the board's own coordinates, with the result:
// "1.h8 2.h9 3.j7 ... 黑胜（五子）".
std::string GameLine(std::span<const TCell> stones, const TGameOutcome& outcome);
// The same with the result in words as given.
std::string GameLine(std::span<const TCell> stones, std::string_view ending);

// What a saved game file holds.
struct TGameFile {
    std::string Black, White; // names as shown (GBK)
    std::string Date;         // "YYYY.MM.DD"
    std::string Rules;        // e.g. "Renju", "Renju, swap after move 3"
    std::string Opening;      // the standard opening's name (GBK), e.g. "花月"; empty for none
    std::vector<TCell> Stones;
    // Comments after stones, by stone number from 1 (GBK), written in braces;
    // reading skips them.
    std::vector<std::pair<int, std::string>> Comments;
    std::string Result;      // "1-0" black won, "0-1" white won, "1/2-1/2" draw, "*" otherwise
    std::string Termination; // OutcomeText of the game
};

// The rules line of a table's switches.
std::string RulesText(bool forbiddenRule, bool swapRule, bool fifthChoiceRule);
// "1-0", "0-1", "1/2-1/2" or "*".
std::string ResultToken(const TGameOutcome& outcome);

// The file: tag lines in square brackets, then the numbered moves in Renju
// notation and the result token (see README, "Saved games").
std::string WriteGameFile(const TGameFile& game);
// Reads such a file back; nothing when it holds no move text or a move is not a
// free cell on the board.
std::optional<TGameFile> ReadGameFile(std::string_view text);

// Why a text is not a game: no move text, or a token that is neither a move nor a
// result; a move off the board; a move on a taken cell.
enum class TRecordFault : std::uint8_t { None, NotAGame, OffBoard, TakenCell };
enum class TMoveNotation : std::uint8_t { Renju, Board };
struct TRecordReading {
    std::optional<TGameFile> Game;
    TRecordFault Fault = TRecordFault::None;
    int Move = 0; // the stone number (from 1) of an OffBoard or TakenCell fault
};
// ReadGameFile with the reason of a refusal, its moves in either notation. The
// move text may end in the result in words, as GameLine writes it.
TRecordReading ReadGameRecord(std::string_view text, TMoveNotation notation);

// ---- What every reader of a game's text checks ----------------------------------

// A line without the blanks at its ends and its carriage return.
std::string_view TrimmedLine(std::string_view line);

// The stones of a game as a reader meets them: each on the board and on a free cell.
class TStonesRead {
public:
    // None when the stone was taken; OffBoard or TakenCell when it was refused.
    TRecordFault Add(TCell cell);
    // The number (from 1) the next stone gets.
    int NextMove() const { return static_cast<int>(stones_.size()) + 1; }
    std::vector<TCell> Take() { return std::move(stones_); }

private:
    TBoard board_ = EmptyBoard();
    std::vector<TCell> stones_;
};

} // namespace penta
