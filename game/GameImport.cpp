/*
 * Turns outside text into a game: ImportGame caps the size, drops a UTF-8 byte-order mark and the
 * blank lines, then picks a reader from the first two filled lines. A Piskvork record is read here
 * through PiskvorkMove and TStonesRead. Saved games and move text go to ReadGameRecord with the
 * notation that fits. Faults from either reader come back as a TImportFault with the stone number,
 * which ImportFaultText turns into a chat line.
 */
#include "game/GameImport.h"

#include <array>
#include <vector>

namespace penta {

namespace {

// The text's lines, trimmed, without the empty ones.
std::vector<std::string_view> FilledLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Splitting on '\n' alone is enough because TrimmedLine drops the '\r' of a CRLF end; the
    // views point into text.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (const std::string_view line = TrimmedLine(text.substr(pos, end - pos)); !line.empty())
            lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

// A Piskvork move line: "x,y,time" (the time may be missing), numbers from 1.
std::optional<TCell> PiskvorkMove(std::string_view line) {
    std::array<long, 3> numbers{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (count < numbers.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        long value = 0;
        // At most nine digits are taken per number, so value cannot overflow; a tenth digit is
        // then neither a comma nor the end, and the line is refused.
        while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - start < 9)
            value = value * 10 + (line[i++] - '0');
        if (i == start) return std::nullopt;
        numbers[count++] = value;
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        if (line[i++] != ',') return std::nullopt;
    }
    // "8,8" and "8,8,1000" are moves giving cell (7, 7); "8" alone is not.
    if (i != line.size() || count < 2) return std::nullopt;
    // Out of the int range a cell could never be on the board: it stays off it.
    return TCell{static_cast<std::int32_t>(numbers[0]) - 1, static_cast<std::int32_t>(numbers[1]) - 1};
}

TImportFault FaultOf(TRecordFault fault) {
    switch (fault) {
    case TRecordFault::None: return TImportFault::None;
    case TRecordFault::OffBoard: return TImportFault::OffBoard;
    case TRecordFault::TakenCell: return TImportFault::TakenCell;
    case TRecordFault::NotAGame: break;
    }
    return TImportFault::NotAGame;
}

TImport ReadPiskvork(const std::vector<std::string_view>& lines) {
    TImportedGame game;
    game.Form = TGameForm::Piskvork;
    TStonesRead stones;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::optional<TCell> cell = PiskvorkMove(lines[k]);
        if (!cell) break;
        // Taken before Add so that a refused stone reports its own number.
        const int move = stones.NextMove();
        if (const TRecordFault fault = stones.Add(*cell); fault != TRecordFault::None)
            return {std::nullopt, FaultOf(fault), move};
    }
    game.File.Stones = stones.Take();
    TImport import;
    import.Game = std::move(game);
    return import;
}

} // namespace

TImport ImportGame(std::string_view text) {
    if (text.size() > kMaxGameText) return {std::nullopt, TImportFault::TooLarge, 0};
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string_view> lines = FilledLines(text);
    if (lines.empty()) return {std::nullopt, TImportFault::NotAGame, 0};

    TImport import;
    // Piskvork is chosen only when a header that is no move is followed by a move line.
    if (lines.size() >= 2 && !PiskvorkMove(lines[0]) && PiskvorkMove(lines[1])) {
        import = ReadPiskvork(lines);
    } else {
        // FilledLines keeps no empty line, so lines[0] has a first character.
        const bool saved = lines[0].front() == '[';
        const TRecordReading reading = ReadGameRecord(text, saved ? TMoveNotation::Renju : TMoveNotation::Board);
        import.Fault = FaultOf(reading.Fault);
        import.Move = reading.Move;
        if (reading.Game) {
            TImportedGame game;
            game.Form = saved ? TGameForm::SavedGame : TGameForm::MoveText;
            game.File = *reading.Game;
            game.FreeRules = saved && game.File.Rules.starts_with("Free");
            import.Game = std::move(game);
        }
    }
    // A clean reading with no stone, such as tags with only "*" as move text, is still refused.
    if (import.Game && import.Game->File.Stones.empty()) return {std::nullopt, TImportFault::NotAGame, 0};
    return import;
}

std::string ImportFaultText(const TImport& import) {
    const std::string move = "第" + std::to_string(import.Move) + "手";
    switch (import.Fault) {
    case TImportFault::None: return {};
    case TImportFault::TooLarge: return "超过 1 MB，不是棋谱";
    case TImportFault::OffBoard: return move + "不在棋盘上";
    case TImportFault::TakenCell: return move + "下在已有棋子的点上";
    case TImportFault::NotAGame: break;
    }
    return "不是可以读的棋谱";
}

} // namespace penta
