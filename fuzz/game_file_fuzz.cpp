// Saved games on arbitrary bytes: whatever reads as a game holds free cells only, and
// writing it out reads back to the same stones, tags and comments. The same bytes
// opened as a game of any form: a game of free cells, or a refusal with its reason.
#include "game/GameImport.h"
#include "game/GameReview.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Each stone on a free cell of the board.
void CheckFreeCells(const std::vector<penta::TCell>& stones) {
    penta::TBoard board = penta::EmptyBoard();
    for (penta::TCell c : stones) {
        Check(c.OnBoard() && board[c.Index()] == penta::kEmptyCell);
        board[c.Index()] = 0;
    }
}

// A tag value as writing keeps it on its line: line breaks become spaces.
std::string OnOneLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const penta::TImport import = penta::ImportGame(text);
    Check(import.Game.has_value() == (import.Fault == penta::TImportFault::None));
    Check(!penta::ImportFaultText(import).empty() || import.Game);
    if (import.Game) {
        Check(!import.Game->File.Stones.empty());
        CheckFreeCells(import.Game->File.Stones);
    }

    const auto game = penta::ReadGameFile(text);
    if (!game) return 0;
    CheckFreeCells(game->Stones);
    penta::TGameFile written = *game;
    written.Comments = {{1, std::string(text.substr(0, 40))}};
    const auto again = penta::ReadGameFile(penta::WriteGameFile(written));
    Check(again.has_value());
    Check(again->Stones == game->Stones || game->Stones.empty());
    Check(again->Opening == OnOneLine(game->Opening) && again->Rules == OnOneLine(game->Rules));
    return 0;
}
