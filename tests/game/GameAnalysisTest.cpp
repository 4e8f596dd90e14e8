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

// Its analysis, made once: settling that g8 and m3 lost the win takes the wide check's
// budget, long under the sanitizers.
const TGameAnalysis& Decided() {
    static const TGameAnalysis analysis = AnalyseGame(kGame, true);
    return analysis;
}

// The analysis's budgets with the check of a move that may keep a win narrowed to the
// threat search's own, which settles the moves of these games.
TAnalysisLimits NarrowCheck() {
    TAnalysisLimits limits;
    limits.Keep = limits.Vct;
    return limits;
}

TEST(GameAnalysis, MarksTheMissedWinAndTheMoveThatHandedItOver) {
    const TGameAnalysis& a = Decided();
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
    const TGameAnalysis a = AnalyseGame(game, true, nullptr, NarrowCheck());
    EXPECT_EQ(a.MissedWin.Move, 0);
    EXPECT_EQ(a.Blunder.Move, 10);
}

TEST(GameAnalysis, AMoveThatKeepsTheWinIsNoMissedWin) {
    // Black's 11th stone instead of h8: m3 lets the four-three go; e7 (a three on the
    // diagonal to h10) and i10 (an open three g8 h9 i10) are no fours, but each makes a
    // second threat beside the four-three, and white cannot answer both.
    struct Case {
        const char* move;
        int missed;
    };
    for (Case c : {Case{"m3", 11}, {"e7", 0}, {"i10", 0}}) {
        std::vector<TCell> game(kGame.begin(), kGame.begin() + 10);
        game.push_back(At(c.move));
        const TGameAnalysis a = AnalyseGame(game, true, nullptr, NarrowCheck());
        EXPECT_EQ(a.MissedWin.Move, c.missed) << c.move;
        EXPECT_EQ(a.Blunder.Move, 10) << c.move;
        EXPECT_TRUE(a.Unsettled.empty()) << c.move;
    }
}

TEST(GameAnalysis, EachMarkedStepShowsItsVcfOverThePositionItBelongsTo) {
    const TGameAnalysis& a = Decided();
    const std::vector<std::string> line = {"h8", "i8", "h11", "h12", "h7"};
    ASSERT_EQ(a.MissedWin.Vcf.Moves.size(), line.size());
    struct Case {
        int step;
        const char* note;
        TStoneColor attacker;
    };
    // Step 10: white's stone handed black the VCF; step 11: black's stone let it go.
    for (Case c : {Case{10, "失误 ", kBlack}, Case{11, "错过胜机 ", kBlack}}) {
        const TStepMarks marks = StepMarks(a, kGame, c.step);
        // The proven mark first, then the value marks.
        EXPECT_EQ(marks.Note.rfind(c.note, 0), 0u) << marks.Note;
        EXPECT_FALSE(marks.HidesMove);
        const TVcf& vcf = c.step == 10 ? a.Blunder.Vcf : a.MissedWin.Vcf;
        ASSERT_EQ(marks.Sequence.size(), vcf.Moves.size()) << c.step;
        for (std::size_t k = 0; k < marks.Sequence.size(); ++k) {
            EXPECT_EQ(marks.Sequence[k].Cell, vcf.Moves[k]);
            EXPECT_EQ(marks.Sequence[k].Number, static_cast<int>(k) + 1);
            EXPECT_EQ(marks.Sequence[k].Color, k % 2 == 0 ? c.attacker : OtherColor(c.attacker)) << k;
        }
    }
    for (int step : {0, 7, 12, 13, -1}) {
        const TStepMarks marks = StepMarks(a, kGame, step);
        // The steps of the game tell their value only.
        EXPECT_EQ(marks.Note.empty(), step == 0 || step == 13 || step == -1) << step;
        EXPECT_EQ(marks.Note.find("失误"), std::string::npos) << step;
        EXPECT_EQ(marks.Note.find("错过胜机"), std::string::npos) << step;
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
    // Before the four-three, black already won by threats (the VCT marks).
    // Then a line for each side, black first.
    std::vector<std::string> notices = AnalysisNotices(Decided());
    ASSERT_EQ(notices.size(), 6u);
    EXPECT_EQ(notices[4].rfind("黑：恶手 ", 0), 0u) << notices[4];
    EXPECT_EQ(notices[5].rfind("白：恶手 ", 0), 0u) << notices[5];
    notices.resize(4);
    EXPECT_EQ(notices, (std::vector<std::string>{"失误（VCT）：第8手", "错过胜机（VCT）：第9手", "失误：第10手",
                                                 "错过胜机：第11手"}));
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
    game.Comments = AnalysisComments(Decided());
    // A comment for each mark, and one for each move with the value after it.
    ASSERT_EQ(game.Comments.size(), 4u + kGame.size());
    for (std::size_t k = 1; k < game.Comments.size(); ++k)
        EXPECT_LE(game.Comments[k - 1].first, game.Comments[k].first);
    const std::string text = WriteGameFile(game);
    // White's 12th stone blocks the five that black no longer has: black is lost.
    EXPECT_NE(text.find("12. h8 {黑必败"), std::string::npos) << text;
    // Black's 11th was played where the analysis preferred the four-three.
    EXPECT_NE(text.find("11. m3 {错过胜机：VCF h8 i8 h11 h12 h7} {恶手 白必胜（VCT） 宜 h8}"), std::string::npos)
        << text;
    EXPECT_NE(text.find("8. g7 {失误（VCT）：对方 "), std::string::npos) << text;
    EXPECT_NE(text.find("9. g8 {错过胜机（VCT）："), std::string::npos) << text;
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

// ---- Threats beyond fours ----------------------------------------------------------------

std::vector<TCell> Cells(std::initializer_list<TCell> cells) { return cells; }

// White's twos meet at h8 (board cells (7,5) (7,6) and (5,7) (6,7)): white's h8 makes
// two open threes. Black plays the corners, its 9th stone (12,12) leaves the threes to
// come, and white's 10th, (2,2), lets them go.
const std::vector<TCell> kWhiteTwosGame =
    Cells({{0, 0}, {7, 5}, {14, 0}, {7, 6}, {0, 14}, {5, 7}, {14, 14}, {6, 7}, {12, 12}, {2, 2}});
// The same with white playing h8 as its 10th stone.
const std::vector<TCell> kWhiteTakesIt =
    Cells({{0, 0}, {7, 5}, {14, 0}, {7, 6}, {0, 14}, {5, 7}, {14, 14}, {6, 7}, {12, 12}, {7, 7}});
// White's twos as above, and black builds a split four on the diagonal through h8
// (f6 g7 _ i9 j10): its 9th stone, i9, makes it. White's forced block on h8 makes the
// two open threes, so black's 9th handed white the win by threats.
const std::vector<TCell> kBlockWinsGame = Cells(
    {{9, 5}, {7, 5}, {5, 9}, {7, 6}, {6, 8}, {5, 7}, {0, 0}, {6, 7}, {8, 6}, {7, 7}, {4, 7}, {7, 4}, {7, 3}, {7, 8}});
// The colours the other way round: black's h8 would be a double three.
const std::vector<TCell> kBlackTwosGame =
    Cells({{7, 5}, {0, 0}, {7, 6}, {14, 0}, {5, 7}, {0, 14}, {6, 7}, {14, 14}, {12, 12}});

// Plays the line from the position after `before` stones with the exact judge: the
// attacker's moves and the defender's answers are allowed moves on free cells, and it
// ends in the attacker's five or in black's block on a forbidden point.
void ExpectWinningLine(std::span<const TCell> stones, int before, const std::vector<TCell>& line) {
    ASSERT_FALSE(line.empty());
    TBoard board = BoardAfter(stones, static_cast<std::size_t>(before));
    const auto attacker = static_cast<TStoneColor>(before % 2);
    for (std::size_t k = 0; k < line.size(); ++k) {
        const TStoneColor color = k % 2 == 0 ? attacker : OtherColor(attacker);
        ASSERT_EQ(board[line[k].Index()], kEmptyCell) << k;
        const TMoveOutcome outcome = JudgeMove(board, line[k], color, true).Outcome;
        if (k + 1 < line.size()) {
            ASSERT_EQ(outcome, TMoveOutcome::Continue) << k;
        } else if (color == attacker) {
            EXPECT_EQ(outcome, TMoveOutcome::Win);
        } else {
            EXPECT_EQ(outcome, TMoveOutcome::Forbidden);
        }
        board[line[k].Index()] = color;
    }
}

struct TThreatCase {
    const char* name;
    const std::vector<TCell>* game;
    int threats;   // the threat search's bound
    int missedVct; // the expected marks, 0 for none
    int vctBlunder;
};

class ThreatMarks : public ::testing::TestWithParam<TThreatCase> {};

TEST_P(ThreatMarks, MarkTheFirstMovesThatLetAVctGoOrHandedItOver) {
    const TThreatCase& c = GetParam();
    TAnalysisLimits limits = NarrowCheck();
    limits.Vct.Threats = limits.Keep.Threats = c.threats;
    const TGameAnalysis a = AnalyseGame(*c.game, true, nullptr, limits);
    EXPECT_TRUE(a.Unsettled.empty());
    EXPECT_EQ(a.MissedVct.Move, c.missedVct);
    EXPECT_EQ(a.VctBlunder.Move, c.vctBlunder);
    if (c.missedVct != 0) ExpectWinningLine(*c.game, c.missedVct - 1, a.MissedVct.Vct.Line);
    if (c.vctBlunder != 0) ExpectWinningLine(*c.game, c.vctBlunder, a.VctBlunder.Vct.Line);
}

INSTANTIATE_TEST_SUITE_P(
    GameAnalysis, ThreatMarks,
    ::testing::Values(TThreatCase{"WhiteLetsTheDoubleThreeGo", &kWhiteTwosGame, 3, 10, 9},
                      TThreatCase{"OneThreatIsEnoughForWhite", &kWhiteTwosGame, 1, 10, 9},
                      TThreatCase{"PlayingTheThreatKeepsIt", &kWhiteTakesIt, 3, 0, 9},
                      // With one threat black has nothing: its h8 is forbidden.
                      TThreatCase{"BlacksDoubleThreeIsForbidden", &kBlackTwosGame, 1, 0, 0},
                      // Before the four-three of the VCF marks black won by threats already.
                      TThreatCase{"ThreatsBeforeTheVcf", &kGame, 3, 9, 8},
                      // The win begins with the forced block: marked at the four that forced it, not
                      // two moves later when white's VCF comes.
                      TThreatCase{"TheForcedBlockWins", &kBlockWinsGame, 3, 0, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameAnalysis, TheThreatMarksShowTheirLinesAndTellTheirNames) {
    const TGameAnalysis a = AnalyseGame(kWhiteTwosGame, true);
    // Step 9 handed white the threes: the line over the position after it, white first.
    const TStepMarks handed = StepMarks(a, kWhiteTwosGame, 9);
    EXPECT_EQ(handed.Note, "失误（VCT） 白必胜（VCT）");
    ASSERT_EQ(handed.Sequence.size(), a.VctBlunder.Vct.Line.size());
    EXPECT_EQ(handed.Sequence[0].Cell, TCell(7, 7));
    EXPECT_EQ(handed.Sequence[0].Color, kWhite);
    EXPECT_EQ(handed.Sequence[1].Color, kBlack);
    const TStepMarks missed = StepMarks(a, kWhiteTwosGame, 10);
    EXPECT_EQ(missed.Note.rfind("错过胜机（VCT） 黑 ", 0), 0u) << missed.Note;
    EXPECT_EQ(missed.Sequence.front().Cell, TCell(7, 7));
    EXPECT_FALSE(missed.HidesMove);
    std::vector<std::string> notices = AnalysisNotices(a);
    ASSERT_GE(notices.size(), 2u);
    notices.resize(2);
    EXPECT_EQ(notices, (std::vector<std::string>{"失误（VCT）：第9手", "错过胜机（VCT）：第10手"}));
}

TEST(GameAnalysis, PositionsTooDeepToSettleAreTold) {
    TAnalysisLimits limits;
    limits.Vct.MaxNodes = 1;
    const TGameAnalysis a = AnalyseGame(kWhiteTwosGame, true, nullptr, limits);
    EXPECT_EQ(a.MissedVct.Move, 0);
    ASSERT_FALSE(a.Unsettled.empty());
    const std::vector<std::string> notices = AnalysisNotices(a);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0], "未发现胜机");
    EXPECT_EQ(notices[1].rfind("局面过深，未能判定 VCT：第" + std::to_string(a.Unsettled[0]) + "手后", 0), 0u)
        << notices[1];
}

// ---- Values ------------------------------------------------------------------------------

struct TValueCase {
    const char* name;
    std::vector<std::string> rows;
    TStoneColor toMove;
    TValueProof proof;
    const char* best; // the cell preferred, or nullptr for any
    const char* text; // the caption's value, or nullptr: a number
};

class PositionValues : public ::testing::TestWithParam<TValueCase> {};

TEST_P(PositionValues, ProvenOnesAreNoNumber) {
    const TValueCase& c = GetParam();
    const TPositionValue v = PositionValue(penta::test::DrawBoard(c.rows), c.toMove, true);
    EXPECT_EQ(v.Proof, c.proof);
    if (c.best) {
        EXPECT_EQ(RenjuCoordinate(v.Best), c.best);
    }
    ASSERT_FALSE(v.Line.empty());
    EXPECT_EQ(v.Line.front(), v.Best);
    const std::string text = ValueText(v, c.toMove);
    if (c.text) {
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.find('%'), std::string::npos);
    } else {
        EXPECT_GE(v.Chances, 1);
        EXPECT_LE(v.Chances, 99);
        EXPECT_EQ(text, (c.toMove == kBlack ? "黑 " : "白 ") + std::to_string(v.Chances) + "%");
    }
}

// Black's four j9..m9 (row 9 from the top, closed by white's e9) has one five point, j9.
const std::vector<std::string> kBlackFour{"", "", "", "", "", "", "....OXXXX.", "......O"};
// White's open four d8..g8 against black's scattered stones.
const std::vector<std::string> kWhiteOpenFour{"",          "",        "", "", "", "", "......X", "...OOOO....",
                                              "......X.X", ".......X"};

INSTANTIATE_TEST_SUITE_P(
    GameAnalysis, PositionValues,
    ::testing::Values(
        TValueCase{"TheOneWinningCellWins", kBlackFour, kBlack, TValueProof::Vcf, "j9", "黑必胜（VCF）"},
        // The defender's best is the block, and its value a reading.
        TValueCase{"TheDefenderBlocksIt", kBlackFour, kWhite, TValueProof::None, "j9", nullptr},
        TValueCase{"AnOpenFourIsAProvenLoss", kWhiteOpenFour, kBlack, TValueProof::Lost, nullptr, "黑必败"},
        TValueCase{"TheDoubleThreeWinsByThreats", penta::test::kWhiteTwos, kWhite, TValueProof::Vct, "h8",
                   "白必胜（VCT）"},
        // Black stops it on the one cell where the threes meet.
        TValueCase{"TheMeetingPointIsTaken", penta::test::kWhiteTwos, kBlack, TValueProof::None, "h8", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameAnalysis, TheValueIsTheSideToMoves) {
    // Black's three stones against two of white's: black is ahead whoever is to move.
    const TBoard board =
        penta::test::DrawBoard({"", "", "", "", "", "", "......X", ".......XO", "......X.", "......O"});
    const TPositionValue black = PositionValue(board, kBlack, true), white = PositionValue(board, kWhite, true);
    ASSERT_EQ(black.Proof, TValueProof::None);
    ASSERT_EQ(white.Proof, TValueProof::None);
    EXPECT_GT(black.Chances, 50);
    EXPECT_LT(white.Chances, 50);
    // The colours swapped, the other way round.
    const TBoard swapped =
        penta::test::DrawBoard({"", "", "", "", "", "", "......X", ".......XO", "......X.", "......O"}, true);
    EXPECT_LT(PositionValue(swapped, kBlack, true).Chances, 50);
    EXPECT_GT(PositionValue(swapped, kWhite, true).Chances, 50);
}

TPositionValue Reading(int chances, const char* best = "a1") { return {TValueProof::None, chances, At(best), {}}; }
TPositionValue Proven(TValueProof proof) { return {proof, proof == TValueProof::Lost ? 0 : 100, At("a1"), {}}; }

struct TQualityCase {
    const char* name;
    TPositionValue before; // black to move, black plays b2 as its 5th stone
    TPositionValue after;  // white to move
    TMoveQuality quality;
};

class MoveQualities : public ::testing::TestWithParam<TQualityCase> {};

TEST_P(MoveQualities, FollowTheValuesAroundTheMove) {
    const TQualityCase& c = GetParam();
    // Black's 5th stone, after an even opening; white's 4th was the move preferred.
    TGameAnalysis a;
    a.Played = {At("h8"), At("h9"), At("h10"), At("h11"), At("b2")};
    a.Values = {Reading(50), Reading(50), Reading(50), Reading(50, "h11"), c.before, c.after};
    EXPECT_EQ(MoveQuality(a, 5), c.quality);
    const std::vector<std::string> notices = AnalysisNotices(a);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[1], c.quality == TMoveQuality::Bad       ? "黑：恶手 1（第5手），疑问手 0"
                          : c.quality == TMoveQuality::Dubious ? "黑：恶手 0，疑问手 1"
                                                               : "黑：恶手 0，疑问手 0");
    EXPECT_EQ(notices[2], "白：恶手 0，疑问手 0");
    const TStepMarks marks = StepMarks(a, a.Played, 5);
    EXPECT_EQ(marks.Note.rfind(c.quality == TMoveQuality::Bad       ? "恶手 白"
                               : c.quality == TMoveQuality::Dubious ? "疑问手 白"
                                                                    : "白",
                               0),
              0u)
        << marks.Note;
}

INSTANTIATE_TEST_SUITE_P(
    GameAnalysis, MoveQualities,
    ::testing::Values(
        TQualityCase{"AWonPositionGivenAway", Proven(TValueProof::Vcf), Proven(TValueProof::Vct), TMoveQuality::Bad},
        TQualityCase{"AnEvenOneLostByReading", Reading(50), Reading(90), TMoveQuality::Bad},
        TQualityCase{"AnEvenOneHandingAWin", Reading(40), Proven(TValueProof::Vcf), TMoveQuality::Bad},
        TQualityCase{"AWinKept", Proven(TValueProof::Vcf), Proven(TValueProof::Lost), TMoveQuality::Good},
        TQualityCase{"AWinLetGoForAReading", Proven(TValueProof::Vct), Reading(50), TMoveQuality::Dubious},
        TQualityCase{"AClearPartGivenAway", Reading(70), Reading(55), TMoveQuality::Dubious},
        TQualityCase{"ABehindOneLostIsNoBlunder", Reading(30), Reading(90), TMoveQuality::Dubious},
        TQualityCase{"ASmallDropIsNothing", Reading(55), Reading(60), TMoveQuality::Good},
        TQualityCase{"NothingToLoseWhenLost", Proven(TValueProof::Lost), Proven(TValueProof::Vcf), TMoveQuality::Good},
        // The move preferred is never marked.
        TQualityCase{"ThePreferredMove", Reading(70, "b2"), Reading(60), TMoveQuality::Good}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameAnalysis, TheOpeningIsNotJudged) {
    TGameAnalysis a;
    a.Played = {At("h8"), At("h9"), At("h10"), At("h11")};
    a.Values = {Reading(50), Reading(50), Reading(95), Reading(95), Reading(95)};
    // White's 2nd and black's 3rd stones would be 恶手 later in the game.
    EXPECT_EQ(MoveQuality(a, 2), TMoveQuality::Good);
    EXPECT_EQ(MoveQuality(a, 3), TMoveQuality::Good);
    EXPECT_EQ(MoveQuality(a, 4), TMoveQuality::Bad);
}

TEST(GameAnalysis, EveryPositionIsValuedAndToldAsItGoes) {
    std::vector<std::pair<int, int>> told;
    const TAnalysisProgress progress = [&told](int done, int positions) { told.emplace_back(done, positions); };
    const TGameAnalysis a = AnalyseGame(kWhiteTwosGame, true, nullptr, kAnalysisLimits, &progress);
    const int positions = static_cast<int>(kWhiteTwosGame.size()) + 1;
    ASSERT_EQ(a.Values.size(), static_cast<std::size_t>(positions));
    ASSERT_EQ(told.size(), a.Values.size());
    for (int k = 0; k < positions; ++k) EXPECT_EQ(told[k], std::pair(k + 1, positions));
    // Black's corners leave white the double three: after black's 9th white wins.
    EXPECT_EQ(a.Values[9].Proof, TValueProof::Vct);
    EXPECT_EQ(MoveQuality(a, 9), TMoveQuality::Good) << "white was winning before it already";
    // At each step the move preferred stands beside the move played: white's 8th
    // builds a two where h8 wins at once; no move is preferred while a mark's line shows.
    EXPECT_FALSE(StepMarks(a, kWhiteTwosGame, 10).Best.OnBoard());
    const TStepMarks marks = StepMarks(a, kWhiteTwosGame, 8);
    EXPECT_EQ(marks.Best, TCell(7, 7));
    EXPECT_EQ(marks.BestColor, kWhite);
    ASSERT_FALSE(marks.BestLine.empty());
    EXPECT_EQ(marks.BestLine.front().Cell, TCell(7, 7));
    // A game that ended in five: the last position is lost for the side to move.
    std::vector<TCell> five = {At("h8"), At("a1"),  At("h9"), At("a3"), At("h10"),
                               At("a5"), At("h11"), At("a7"), At("h12")};
    const TGameAnalysis won = AnalyseGame(five, true);
    ASSERT_EQ(won.Values.size(), five.size() + 1);
    EXPECT_EQ(won.Values.back().Proof, TValueProof::Over);
    EXPECT_EQ(ValueText(won.Values.back(), kWhite), "白负");
    EXPECT_EQ(won.Values[8].Proof, TValueProof::Vcf);
}

} // namespace
