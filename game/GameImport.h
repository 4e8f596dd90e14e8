#pragma once
// A game brought to the table from outside, a file or the clipboard, told apart by
// its form: a saved game (tag lines in square brackets, Renju notation), a Piskvork
// record (.psq: a header line, then "x,y,time" lines counted from 1 at the top left,
// up to the first line that is no move), or bare move text in the board's own
// coordinates as "复制棋谱" writes it ("1.h8 2.h9 3.j7 ...", numbers optional).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameReview.h"

namespace penta {

// The most a game's text may hold.
inline constexpr std::size_t kMaxGameText = 1u << 20;

enum class TGameForm : std::uint8_t { SavedGame, Piskvork, MoveText };

enum class TImportFault : std::uint8_t { None, TooLarge, NotAGame, OffBoard, TakenCell };

struct TImportedGame {
    TGameForm Form = TGameForm::MoveText;
    // The tags of a saved game; for the other forms only the stones (and the result
    // in words, when the move text ends in it).
    TGameFile File;
    // Whether the file's rules say no forbidden moves ("Free").
    bool FreeRules = false;
};

struct TImport {
    std::optional<TImportedGame> Game;
    TImportFault Fault = TImportFault::None;
    int Move = 0; // the stone number (from 1) of an OffBoard or TakenCell fault
};

TImport ImportGame(std::string_view text);

// Why a game was refused, for the chat (GBK), e.g. "第5手不在棋盘上".
std::string ImportFaultText(const TImport& import);

} // namespace penta
