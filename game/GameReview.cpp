/*
 * Holds what review, saving and import share: turning a move list into stones and boards, stepping
 * through a finished game, describing results, and writing and reading game text. Stones take
 * colour by index, first 0 then 1, in BoardAfter and TStonesRead alike. WriteGameFile writes tags
 * and Renju-notation moves that TRecordReader reads back, while bare move text uses board
 * coordinates, whose rows count from the other edge. TRecordReader keeps state across lines, so
 * ReadGameRecord makes a new one per reading.
 */
#include "game/GameReview.h"

#include <algorithm>
#include <cctype>

namespace penta {

// ---- Stones and positions ----------------------------------------------------------

std::vector<TCell> GameStones(std::span<const TCell> moves, bool fifthChoice) {
    std::vector<TCell> stones;
    stones.reserve(moves.size());
    // With fifthChoice, seven moves give stones 1, 2, 3, 4, 7 and six moves give 1, 2, 3, 4, 5.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::size_t number = i + 1;
        // Once white has kept one offer (move 7), the offers (moves 5 and 6) are
        // replaced by the kept one, which stands as the fifth stone.
        // Before the choice only the first offer stands as the fifth stone.
        if (fifthChoice && (moves.size() >= 7 ? number == 5 || number == 6 : number == 6)) continue;
        // Off-board entries are dropped, and the stones after them shift down one index.
        if (!moves[i].OnBoard()) continue;
        stones.push_back(moves[i]);
    }
    return stones;
}

TBoard BoardAfter(std::span<const TCell> stones, std::size_t count) {
    TBoard board = EmptyBoard();
    // A count past the end is clamped, so any large count gives the final position.
    count = std::min(count, stones.size());
    for (std::size_t i = 0; i < count; ++i)
        if (stones[i].OnBoard()) board[stones[i].Index()] = static_cast<std::int32_t>(i % 2);
    return board;
}

TForbiddenMap ForbiddenPointsAfter(std::span<const TCell> stones, std::size_t count, bool forbiddenRule) {
    // Without the forbidden rule no point is forbidden and no board is built.
    if (!forbiddenRule) return TForbiddenMap{};
    return ExactForbiddenPoints(BoardAfter(stones, count));
}

// ---- Review ------------------------------------------------------------------------

bool TReview::Enter(int total) {
    // A game with no stones is not reviewed, and the review's state is left as it was.
    if (total <= 0) return false;
    active_ = true;
    total_ = total;
    step_ = total;
    return true;
}

bool TReview::Press(TReviewKey key) {
    if (!active_) return false;
    const int before = step_;
    switch (key) {
    case TReviewKey::Back: step_ = std::max(0, step_ - 1); break;
    case TReviewKey::Forward: step_ = std::min(total_, step_ + 1); break;
    case TReviewKey::Home: step_ = 0; break;
    case TReviewKey::End: step_ = total_; break;
    }
    // False for a key that changes nothing, such as Back at step 0 or End at step total.
    return step_ != before;
}

// ---- Results -------------------------------------------------------------------------

TGameOutcome OutcomeOf(std::int32_t resultSeat, std::uint8_t resultType, std::uint8_t winKind,
                       std::uint8_t forbiddenKind, const std::uint8_t (&seatColors)[2]) {
    TGameOutcome o;
    // An unknown seat, no result, a pause or a termination gives the default outcome.
    if (resultSeat < 0 || resultSeat > 1 || resultType == rtNone || resultType == rtPause ||
        resultType == rtTermination)
        return o;
    // Every type numbered above rtFled is folded into rtFled.
    o.Type = resultType > rtFled ? static_cast<std::uint8_t>(rtFled) : resultType;
    // The reporting seat's colour, 1 for white and 0 otherwise, decides line and forbidden wins;
    // resignations and timeouts name their colour themselves.
    const std::int8_t seatColor = seatColors[resultSeat] == kWhite ? 1 : 0;
    switch (o.Type) {
    case rtLine:
        o.Winner = seatColor;
        o.WinKind = winKind;
        break;
    case rtForbidden:
        // The colour opposite the reporting seat wins.
        o.Winner = static_cast<std::int8_t>(1 - seatColor);
        o.ForbiddenKind = forbiddenKind;
        break;
    case rtBlackResigned:
    case rtBlackTimeout: o.Winner = 1; break;
    case rtWhiteResigned:
    case rtWhiteTimeout: o.Winner = 0; break;
    default: break; // a draw, a flight
    }
    return o;
}

std::string OutcomeText(const TGameOutcome& o) {
    // Any Winner other than 0 reads as white; draws and flights do not use it.
    const std::string winner = o.Winner == 0 ? "黑胜" : "白胜";
    switch (o.Type) {
    case rtLine: {
        std::string_view kind = PatternKindName(static_cast<TPatternKind>(o.WinKind));
        // The win kind is added in full-width brackets only when it has a name and is not pkNone.
        return kind.empty() || o.WinKind == pkNone ? winner : winner + "（" + std::string(kind) + "）";
    }
    case rtForbidden: {
        std::string_view kind = ForbiddenKindName(static_cast<TForbiddenKind>(o.ForbiddenKind));
        // The bracket always names a black forbidden move; the kind follows a colon only when
        // known.
        return winner + "（黑禁手" + (kind.empty() || o.ForbiddenKind == fkNone ? "" : "：" + std::string(kind)) + "）";
    }
    case rtDraw: return "和棋";
    case rtBlackResigned: return winner + "（黑认输）";
    case rtWhiteResigned: return winner + "（白认输）";
    case rtBlackTimeout: return winner + "（黑超时）";
    case rtWhiteTimeout: return winner + "（白超时）";
    case rtFled: return std::string(ResultTypeName(rtFled));
    default: return "未完";
    }
}

// ---- Text --------------------------------------------------------------------------

std::string BoardCoordinate(TCell cell) {
    // Off-board cells give an empty string, which callers still write after the move number.
    if (!cell.OnBoard()) return {};
    // Rows count from Y = 0 as 1: cell (7, 2) is "h3".
    return std::string(1, static_cast<char>('a' + cell.X)) + std::to_string(cell.Y + 1);
}

std::string RenjuCoordinate(TCell cell) {
    if (!cell.OnBoard()) return {};
    // Renju rows count from the other edge: cell (7, 2) is "h" followed by kBoardSize - 2.
    return std::string(1, static_cast<char>('a' + cell.X)) + std::to_string(kBoardSize - cell.Y);
}

std::optional<TCell> ParseRenjuCoordinate(std::string_view text) {
    // One letter and a one- or two-digit row.
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    // Columns take consecutive letters from 'a', in either case, none skipped.
    if (letter < 'a' || letter >= 'a' + kBoardSize) return std::nullopt;
    int row = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
    }
    // A leading zero ("h08", "h0") and rows outside 1..kBoardSize are refused.
    if (text[1] == '0' || row < 1 || row > kBoardSize) return std::nullopt;
    // Row 1 is Y = kBoardSize - 1, the last row.
    return TCell{letter - 'a', kBoardSize - row};
}

std::optional<TCell> ParseBoardCoordinate(std::string_view text) {
    const std::optional<TCell> renju = ParseRenjuCoordinate(text);
    if (!renju) return std::nullopt;
    // Flipping the Renju row gives Y = row - 1, the inverse of BoardCoordinate: "h8" is (7, 7).
    return TCell{renju->X, kBoardSize - 1 - renju->Y};
}

std::string GameLine(std::span<const TCell> stones, std::string_view ending) {
    std::string line;
    for (std::size_t i = 0; i < stones.size(); ++i) {
        // Each move is followed by a space, so the ending comes right after it: (7, 7) and (7, 8)
        // with "和棋" give "1.h8 2.h9 和棋"; with no stones only the ending is left.
        line += std::to_string(i + 1) + "." + BoardCoordinate(stones[i]);
        line += ' ';
    }
    return line + std::string(ending);
}

std::string GameLine(std::span<const TCell> stones, const TGameOutcome& outcome) {
    return GameLine(stones, OutcomeText(outcome));
}

std::string RulesText(bool forbiddenRule, bool swapRule, bool fifthChoiceRule) {
    // The "Free" prefix is what ImportGame tests to set FreeRules on a saved game.
    std::string rules = forbiddenRule ? "Renju" : "Free";
    if (swapRule) rules += ", swap after move 3";
    if (fifthChoiceRule) rules += ", choice of two fifth moves";
    return rules;
}

std::string ResultToken(const TGameOutcome& outcome) {
    // A draw is tested before Winner, whatever Winner holds; any other outcome without winner 0 or
    // 1 is "*".
    if (outcome.Type == rtDraw) return "1/2-1/2";
    if (outcome.Winner == 0) return "1-0";
    if (outcome.Winner == 1) return "0-1";
    return "*";
}

namespace {

// A tag value in double quotes; quotes and backslashes are escaped, line breaks
// become spaces so that a tag stays on its line.
std::string Quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        // Line breaks become spaces, not escapes, so ParseTag reads them back as spaces.
        out += c == '\r' || c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

// The length of the GBK character at text[i]: two for a lead byte with a byte after
// it (whose trail byte may look like a brace), else one.
std::size_t GbkCharLength(std::string_view text, std::size_t i) {
    // A lead byte at the very end has no trail byte and counts as one.
    return static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
}

// A comment's text without braces, line breaks or a lead byte left alone at its end,
// which would end it early or swallow its closing brace.
std::string CommentText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = GbkCharLength(text, i);
        const char c = text[i];
        const bool breaks =
            n == 1 && (c == '{' || c == '}' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x81);
        // Each refused byte becomes one space: "a{b}" gives "a b ".
        out += breaks ? std::string(" ") : std::string(text.substr(i, n));
        i += n;
    }
    return out;
}

// The move text of a line without its comments; inComment carries an open comment
// over to the next line.
std::string WithoutComments(std::string_view line, bool& inComment) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = GbkCharLength(line, i);
        const char c = line[i];
        // Only a single-byte '}' closes, and a '{' inside a comment does nothing, so comments do
        // not nest; "1.h8 {good} 2.h9" gives "1.h8  2.h9".
        if (inComment) inComment = !(n == 1 && c == '}');
        else if (n == 1 && c == '{') inComment = true;
        else out.append(line.substr(i, n));
        i += n;
    }
    return out;
}

bool IsResultToken(std::string_view t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

// "[Name "value"]" on one line; false for anything else.
bool ParseTag(std::string_view line, std::string& name, std::string& value) {
    // The name ends at the first space and the quoted value must fill the rest, so two spaces
    // after the name refuse the line.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    line = line.substr(1, line.size() - 2);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return false;
    name.assign(line.substr(0, space));
    std::string_view rest = line.substr(space + 1);
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return false;
    rest = rest.substr(1, rest.size() - 2);
    value.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A backslash keeps the byte after it, undoing Quoted; a lone backslash at the end is
        // kept.
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        value += rest[i];
    }
    return true;
}

} // namespace

std::string WriteGameFile(const TGameFile& game) {
    std::string out;
    auto tag = [&out](std::string_view name, std::string_view value) {
        out += "[" + std::string(name) + " " + Quoted(value) + "]\r\n";
    };
    // Tags come in a fixed order; Opening only when set, and an empty Result is written as "*".
    tag("Game", "Renju");
    tag("Date", game.Date);
    tag("Black", game.Black);
    tag("White", game.White);
    tag("Rules", game.Rules);
    if (!game.Opening.empty()) tag("Opening", game.Opening);
    tag("Result", game.Result.empty() ? "*" : game.Result);
    tag("Termination", game.Termination);
    out += "\r\n";
    std::string line;
    for (std::size_t i = 0; i < game.Stones.size(); ++i) {
        // "12. h8": the reader takes "12." as a bare number, then "h8" as a Renju cell.
        std::string move = std::to_string(i + 1) + ". " + RenjuCoordinate(game.Stones[i]);
        for (const auto& [number, text] : game.Comments)
            if (number == static_cast<int>(i) + 1) move += " {" + CommentText(text) + "}";
        // A move starts a new line when it would push the current one past 72 characters; one move
        // longer than that still stands alone.
        if (!line.empty() && line.size() + move.size() + 1 > 72) {
            out += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + move;
    }
    // The move text ends in a token that reading knows; any other result stays in its tag.
    const std::string result = IsResultToken(game.Result) ? game.Result : "*";
    // The result token wraps by the same rule; with no stones the move text is just the token.
    if (!line.empty() && line.size() + result.size() + 1 > 72) {
        out += line + "\r\n";
        line.clear();
    }
    out += line + (line.empty() ? "" : " ") + result + "\r\n";
    return out;
}

namespace {

// A letter and a number, a cell's shape whether or not it is on the board.
bool LooksLikeCell(std::string_view token) {
    // "z9" and "h0" look like cells, so a failed parse of them means off the board; "h8x" does
    // not.
    return token.size() >= 2 && std::isalpha(static_cast<unsigned char>(token[0])) &&
           std::all_of(token.begin() + 1, token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers never pass an empty token.
bool IsWordsToken(std::string_view token) { return static_cast<unsigned char>(token.front()) >= 0x80; }

} // namespace

// Any fault drops the game; the fault itself is not passed on.
std::optional<TGameFile> ReadGameFile(std::string_view text) { return ReadGameRecord(text, TMoveNotation::Renju).Game; }

std::string_view TrimmedLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

TRecordFault TStonesRead::Add(TCell cell) {
    if (!cell.OnBoard()) return TRecordFault::OffBoard;
    // A refused stone is not added, so the stones before it keep their count and colours.
    if (board_[cell.Index()] != kEmptyCell) return TRecordFault::TakenCell;
    board_[cell.Index()] = static_cast<std::int32_t>(stones_.size() % 2);
    stones_.push_back(cell);
    return TRecordFault::None;
}

namespace {

// Reads a saved game or bare move text line by line, up to the result in words.
class TRecordReader {
public:
    explicit TRecordReader(TMoveNotation notation) : notation_(notation) {}

    TRecordReading Read(std::string_view text) {
        std::size_t pos = 0;
        // Reading stops at the first fault or at the result in words; later lines are not looked
        // at.
        while (pos < text.size() && !ended_ && fault_ == TRecordFault::None) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ReadLine(text.substr(pos, end - pos));
            pos = end + 1;
        }
        // Tags alone, or only comments, are no game.
        if (fault_ == TRecordFault::None && !sawMoves_) fault_ = TRecordFault::NotAGame;
        TRecordReading reading;
        reading.Fault = fault_;
        reading.Move = faultMove_;
        if (fault_ == TRecordFault::None) {
            // Stones are handed over only on success; a faulted reading carries no game.
            game_.Stones = stones_.Take();
            reading.Game = std::move(game_);
        }
        return reading;
    }

private:
    void Refuse(TRecordFault fault, int move = 0) {
        fault_ = fault;
        // move stays 0 for NotAGame faults, which name no stone.
        faultMove_ = move;
    }

    void ReadLine(std::string_view line) {
        line = TrimmedLine(line);
        // Declared outside the if because line then views into it.
        std::string uncommented;
        // A tag line is read as it stands, braces and all, unless a comment from an earlier line
        // is still open.
        if (inComment_ || (!line.empty() && line.front() != '[' && line.find('{') != std::string_view::npos)) {
            uncommented = WithoutComments(line, inComment_);
            line = uncommented;
        }
        if (line.empty()) return;
        if (line.front() == '[') ReadTag(line);
        else ReadMoveText(line);
    }

    void ReadTag(std::string_view line) {
        std::string name, value;
        // One malformed tag refuses the whole text; unknown names are skipped and a repeated name
        // keeps its last value.
        if (!ParseTag(line, name, value)) return Refuse(TRecordFault::NotAGame);
        if (name == "Black") game_.Black = value;
        else if (name == "White") game_.White = value;
        else if (name == "Date") game_.Date = value;
        else if (name == "Rules") game_.Rules = value;
        else if (name == "Opening") game_.Opening = value;
        else if (name == "Result") game_.Result = value;
        else if (name == "Termination") game_.Termination = value;
    }

    // Move numbers ("12."), cells, and the result token or words.
    void ReadMoveText(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size() && fault_ == TRecordFault::None) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            const std::string_view token = line.substr(i, j - i);
            // An empty token means only whitespace was left, and i is then at the end.
            if (token.empty()) continue;
            if (IsWordsToken(token)) {
                // The result in words ends the move text.
                if (game_.Termination.empty()) game_.Termination.assign(line.substr(i));
                ended_ = true;
                return;
            }
            i = j;
            // Any ASCII token counts, so text of only "1." or "*" has moves; ImportGame then
            // refuses it for having no stones.
            sawMoves_ = true;
            ReadMoveToken(token);
        }
    }

    void ReadMoveToken(std::string_view token) {
        if (IsResultToken(token)) {
            // A result token in the moves overrides a Result tag read before it.
            game_.Result.assign(token);
            return;
        }
        if (const std::size_t dot = token.find('.'); dot != std::string_view::npos) {
            const std::string_view number = token.substr(0, dot);
            // The number is not checked against the move count; "12." alone is a bare number,
            // "12.h8" also carries a cell.
            if (number.empty() ||
                !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Refuse(TRecordFault::NotAGame);
            token = token.substr(dot + 1);
            if (token.empty()) return;
        }
        // Taken before Add so that a refused cell reports its own stone number.
        const int move = stones_.NextMove();
        const std::optional<TCell> cell =
            notation_ == TMoveNotation::Renju ? ParseRenjuCoordinate(token) : ParseBoardCoordinate(token);
        if (!cell) return LooksLikeCell(token) ? Refuse(TRecordFault::OffBoard, move) : Refuse(TRecordFault::NotAGame);
        if (const TRecordFault fault = stones_.Add(*cell); fault != TRecordFault::None) Refuse(fault, move);
    }

    TMoveNotation notation_;
    TGameFile game_;
    TStonesRead stones_;
    bool sawMoves_ = false;
    bool ended_ = false;
    bool inComment_ = false;
    TRecordFault fault_ = TRecordFault::None;
    int faultMove_ = 0;
};

} // namespace

TRecordReading ReadGameRecord(std::string_view text, TMoveNotation notation) {
    return TRecordReader(notation).Read(text);
}

} // namespace penta
