#include "game/GameAnalysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameReview.h"
#include "tests/support/BoardPictures.h"

using namespace penta;
using penta::test::At;

namespace {

// After white's 10th stone black has the four-three at h8 and plays m3 instead.
const std::vector<TCell>& kGame = penta::test::kMissedWinGame;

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

TEST(GameAnalysis, EachMarkedStepShowsItsVcfOverThePositionItBelongsTo) {
    const TGameAnalysis a = AnalyseGame(kGame, true);
    const std::vector<std::string> line = {"h8", "i8", "h11", "h12", "h7"};
    ASSERT_EQ(a.MissedWin.Vcf.Moves.size(), line.size());
    struct Case {
        int step;
        const char* note;
        TStoneColor attacker;
    };
    // Step 10: white's stone handed black the VCF; step 11: black's stone let it go.
    for (Case c : {Case{10, "失误", kBlack}, Case{11, "错过胜机", kBlack}}) {
        const TStepMarks marks = StepMarks(a, kGame, c.step);
        EXPECT_EQ(marks.Note, c.note);
        EXPECT_FALSE(marks.HidesMove);
        const TVcf& vcf = c.step == 10 ? a.Blunder.Vcf : a.MissedWin.Vcf;
        ASSERT_EQ(marks.Sequence.size(), vcf.Moves.size()) << c.step;
        for (std::size_t k = 0; k < marks.Sequence.size(); ++k) {
            EXPECT_EQ(marks.Sequence[k].Cell, vcf.Moves[k]);
            EXPECT_EQ(marks.Sequence[k].Number, static_cast<int>(k) + 1);
            EXPECT_EQ(marks.Sequence[k].Color, k % 2 == 0 ? c.attacker : 1 - c.attacker) << k;
        }
    }
    for (int step : {0, 9, 12, 13, -1}) {
        const TStepMarks marks = StepMarks(a, kGame, step);
        EXPECT_TRUE(marks.Note.empty()) << step;
        EXPECT_TRUE(marks.Sequence.empty()) << step;
    }

    // A move that missed the win on a cell of the VCF gives way to it; one move can
    // both miss a win and hand one over, and then shows the win it missed.
    TGameAnalysis both;
    both.MissedWin = {3, {.Found = true, .Moves = {At("h8"), At("h9")}}};
    both.Blunder = {3, {.Found = true, .Moves = {At("a1")}}};
    const std::vector<TCell> stones = {At("a15"), At("o15"), At("h9")};
    const TStepMarks marks = StepMarks(both, stones, 3);
    EXPECT_EQ(marks.Note, "错过胜机 失误");
    EXPECT_TRUE(marks.HidesMove);
    ASSERT_EQ(marks.Sequence.size(), 2u);
    EXPECT_EQ(marks.Sequence[1].Cell, At("h9"));
    EXPECT_EQ(marks.Sequence[1].Color, kWhite);
}

TEST(GameAnalysis, NoticesNameTheMarkedMovesInOrder) {
    EXPECT_EQ(AnalysisNotices(AnalyseGame(kGame, true)), (std::vector<std::string>{"失误：第10手", "错过胜机：第11手"}));
    TGameAnalysis later;
    later.MissedWin.Move = 5;
    later.Blunder.Move = 14;
    EXPECT_EQ(AnalysisNotices(later), (std::vector<std::string>{"错过胜机：第5手", "失误：第14手"}));
    EXPECT_EQ(AnalysisNotices(TGameAnalysis{}), std::vector<std::string>{"未发现胜机"});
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
