#include "game/GameAnalysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameReview.h"

using namespace penta;

namespace {

TCell At(const char* renju) { return *ParseRenjuCoordinate(renju); }

// Black builds three in row 8 (e8 f8 g8, closed by white's d8) and two in the h
// column (h10 h9); white answers in the corners. After white's 10th stone black has
// the four-three at h8 (a VCF) and plays o15 instead.
const std::vector<TCell> kGame = {
    At("e8"), At("d8"), At("f8"), At("a15"), At("h10"), At("o15"),
    At("h9"), At("a1"),  At("g8"), At("o1"),  At("m3"),  At("h8"),
};

TEST(GameAnalysis, MarksTheMissedWinAndTheMoveThatHandedItOver) {
    const TGameAnalysis a = AnalyseGame(kGame, true);
    EXPECT_TRUE(a.Complete);
    // White's 10th stone left black's four-three on the board.
    EXPECT_EQ(a.Blunder.Move, 10);
    ASSERT_TRUE(a.Blunder.Vcf.Found);
    EXPECT_EQ(RenjuCoordinate(a.Blunder.Vcf.Moves.front()), "h8");
    // Black's 11th stone, m3, let it go.
    EXPECT_EQ(a.MissedWin.Move, 11);
    ASSERT_TRUE(a.MissedWin.Vcf.Found);
    EXPECT_EQ(RenjuCoordinate(a.MissedWin.Vcf.Moves.front()), "h8");
    EXPECT_EQ(a.MissedWin.Vcf.Moves.size(), 5u);
}

TEST(GameAnalysis, PlayingTheVcfIsNoMissedWin) {
    std::vector<TCell> game(kGame.begin(), kGame.begin() + 10);
    for (const char* move : {"h8", "i8", "h11", "h12", "h7"}) game.push_back(At(move));
    const TGameAnalysis a = AnalyseGame(game, true);
    EXPECT_EQ(a.MissedWin.Move, 0);
    EXPECT_EQ(a.Blunder.Move, 10);
}

TEST(GameAnalysis, ACancelStopsIt) {
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(AnalyseGame(kGame, true, &cancel).Complete);
}

TEST(GameAnalysis, TheSavedGameCarriesItAsCommentsThatReadingSkips) {
    TGameFile game;
    game.Stones = kGame;
    game.Comments = AnalysisComments(AnalyseGame(kGame, true));
    ASSERT_EQ(game.Comments.size(), 2u);
    EXPECT_EQ(game.Comments[0].first, 10);
    EXPECT_EQ(game.Comments[1].first, 11);
    const std::string text = WriteGameFile(game);
    EXPECT_NE(text.find("10. o1 {失误：对方 VCF h8 "), std::string::npos) << text;
    EXPECT_NE(text.find("11. m3 {错过胜机：VCF h8 "), std::string::npos) << text;
    const auto back = ReadGameFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Stones, kGame);
    // A comment may run over lines, and braces inside GBK characters do not end it.
    const auto multiline = ReadGameFile("1. h8 {a comment\r\nover \x95{ lines} 2. h9 {\x95} end} 3. j10\r\n");
    ASSERT_TRUE(multiline);
    EXPECT_EQ(multiline->Stones, (std::vector<TCell>{At("h8"), At("h9"), At("j10")}));
}

} // namespace
