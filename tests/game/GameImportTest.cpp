/*
 * Checks that ImportGame turns pasted or opened text into a game, or into one fault that says why
 * it cannot. A table of cases runs each text through ImportGame and compares the fault, the stones
 * and the detected form: bare or numbered move text, a saved tagged game, or a Piskvork move list.
 * Two more tests check the fault wording, which carries the move number, and check that a file
 * written by WriteGameFile imports with its tags, stones, result and free-rules flag.
 */
#include "game/GameImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BoardPictures.h"

using namespace penta;
using penta::test::At;

namespace {

struct TImportCase {
    const char* name;
    std::string text;
    TImportFault fault;
    // Compared only when fault is None, so the failing cases leave it empty.
    std::vector<TCell> stones; // when read
    // Only the saved-game and Piskvork cases set this; every other case expects move text.
    TGameForm form = TGameForm::MoveText;
};

class Imports : public ::testing::TestWithParam<TImportCase> {};

TEST_P(Imports, ReadTheGameOrSayWhyNot) {
    const TImportCase& c = GetParam();
    const TImport import = ImportGame(c.text);
    EXPECT_EQ(import.Fault, c.fault);
    // A game is present exactly when there is no fault, and the ASSERT ends the case before a
    // missing game could be dereferenced.
    ASSERT_EQ(import.Game.has_value(), c.fault == TImportFault::None);
    if (!import.Game) return;
    EXPECT_EQ(import.Game->File.Stones, c.stones);
    EXPECT_EQ(import.Game->Form, c.form);
}

// The board's own cells: h8 is the centre (7, 7), h9 the row below it, a1 the top left.
const std::vector<TCell> kThree{{7, 7}, {7, 8}, {9, 9}};

// Move text counts rows from the top, so h9 is (7, 8), while the saved game counts rows from the
// bottom, so h7 gives y = 15 - 7 = 8 and j6 gives y = 9. Piskvork lines are one-based x,y with an
// optional time, so 10,10 is (9, 9), and row 0 is off the board. The over-size text is all spaces,
// which would otherwise be NotAGame, so the size check has to come first.
INSTANTIATE_TEST_SUITE_P(
    GameImport, Imports,
    ::testing::Values(
        TImportCase{"BareMoves", "h8 h9 j10", TImportFault::None, kThree},
        TImportCase{"NumberedMovesAsCopied", "1.h8 2.h9 3.j10 黑胜（五子）", TImportFault::None, kThree},
        TImportCase{"NumbersApartOverLines", "1. h8\r\n2. h9 3. j10\r\n", TImportFault::None, kThree},
        TImportCase{"CapitalLetters", "H8 H9 J10", TImportFault::None, kThree},
        // Renju notation counts rows from the bottom: the file's h8 h7 j6 are the cells above.
        TImportCase{"SavedGame", "[Game \"Renju\"]\r\n[Rules \"Renju\"]\r\n\r\n1. h8 2. h7 {a comment} 3. j6 1-0\r\n",
                    TImportFault::None, kThree, TGameForm::SavedGame},
        TImportCase{"Piskvork", "Piskvorky 15x15, 11:11, 0\n8,8,1000\n8,9,0\n10,10,31\n-1\nbrain.exe\n",
                    TImportFault::None, kThree, TGameForm::Piskvork},
        TImportCase{"PiskvorkWithoutTimes", "Piskvorky 15x15, 1:1, 0\r\n8,8\r\n8,9\r\n10,10\r\n", TImportFault::None,
                    kThree, TGameForm::Piskvork},
        TImportCase{"PiskvorkStopsAtTheFirstOtherLine", "header\n8,8,0\n8,9,0\n10,10,0\nfoo\n1,1,0\n",
                    TImportFault::None, kThree, TGameForm::Piskvork},
        TImportCase{"OffTheBoard", "h8 p3", TImportFault::OffBoard, {}},
        TImportCase{"RowOffTheBoard", "1.h8 2.h16", TImportFault::OffBoard, {}},
        TImportCase{"PiskvorkOffTheBoard", "Piskvorky 20x20, 1:1, 0\n8,8,0\n16,3,0\n", TImportFault::OffBoard, {}},
        TImportCase{"PiskvorkRowZero", "header\n8,8,0\n3,0,0\n", TImportFault::OffBoard, {}},
        TImportCase{"TakenCell", "h8 h9 h8", TImportFault::TakenCell, {}},
        TImportCase{"PiskvorkTakenCell", "header\n8,8,0\n8,8,0\n", TImportFault::TakenCell, {}},
        TImportCase{"SavedGameTakenCell", "[Game \"Renju\"]\n1. h8 2. h8 *\n", TImportFault::TakenCell, {}},
        TImportCase{"Prose", "hello, how are you?", TImportFault::NotAGame, {}},
        TImportCase{"Empty", " \r\n\r\n", TImportFault::NotAGame, {}},
        TImportCase{"OnlyAResult", "1-0", TImportFault::NotAGame, {}},
        TImportCase{"PiskvorkWithoutMoves", "Piskvorky 15x15, 1:1, 0\n-1\n", TImportFault::NotAGame, {}},
        TImportCase{"ABrokenTag", "[Game \"Renju\n1. h8\n", TImportFault::NotAGame, {}},
        TImportCase{"OverAMegabyte", std::string(kMaxGameText + 1, ' '), TImportFault::TooLarge, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameImport, TheReasonNamesTheMove) {
    // The second h9 is the fourth move and z1 is the second, and each text carries that number.
    EXPECT_EQ(ImportFaultText(ImportGame("h8 h9 j10 h9")), "第4手下在已有棋子的点上");
    EXPECT_EQ(ImportFaultText(ImportGame("h8 z1")), "第2手不在棋盘上");
    EXPECT_EQ(ImportFaultText(ImportGame("nonsense")), "不是可以读的棋谱");
}

TEST(GameImport, ASavedGameKeepsItsTagsAndRules) {
    TGameFile file;
    file.Black = "甲";
    file.Rules = "Free";
    // The centre and two opposite corners, so both edges of the board survive the write and read.
    file.Stones = {At("h8"), At("a1"), At("o15")};
    file.Result = "0-1";
    const TImport import = ImportGame(WriteGameFile(file));
    ASSERT_TRUE(import.Game);
    EXPECT_EQ(import.Game->File.Black, "甲");
    EXPECT_EQ(import.Game->File.Stones, file.Stones);
    // The "Free" rules tag is what sets this flag.
    EXPECT_TRUE(import.Game->FreeRules);
    EXPECT_EQ(import.Game->File.Result, "0-1");
}

} // namespace
