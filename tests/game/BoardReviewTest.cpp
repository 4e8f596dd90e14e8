// The board's forbidden marks, the review of a finished game and the game as
// text, on a table with the real hub and recording fakes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "game/RenjuJudge.h"
#include "game/RenjuOpenings.h"
#include "tests/game/GobangClientTestAccess.h"
#include "tests/game/GobangFakes.h"
#include "tests/support/BoardPictures.h"

using namespace penta;
using namespace penta::testing;

namespace {

// Black (own seat 0) builds a double three at h8: two stones above it in the
// column and two to its left in the row; white plays along the left edge.
const TCell kDoubleThree{7, 7};
const std::vector<TCell> kGame{{7, 6}, {0, 0}, {7, 5}, {0, 2}, {5, 7}, {0, 4}, {6, 7}, {14, 14}};

class BoardReview : public ::testing::Test {
protected:
    TTable t;
    TGobangClient& c = t.Client;
    // Where a test sets a position or a clock up directly.
    TGobangState& edit = TGobangClientTestAccess::State(t.Client);

    // Plays kGame up to (not including) stone `upTo`, black by clicks, white by records.
    void Play(std::size_t from, std::size_t upTo) {
        for (std::size_t i = from; i < upTo; ++i) {
            if (i % 2 == 0) t.Click(kGame[i]);
            else t.Record(TTable::Stone(1, static_cast<std::int32_t>(i + 1), kGame[i], kWhite));
        }
    }

    // The cells the exact judge forbids on the board the client holds.
    std::set<int> ExactPoints() const {
        std::set<int> cells;
        const TForbiddenMap map = ExactForbiddenPoints(c.State().Board);
        for (int i = 0; i < kCellCount; ++i)
            if (map[i] != fkNone) cells.insert(i);
        return cells;
    }

    void FinishGame() {
        Play(0, kGame.size());
        t.Record(packets::ResultRecord(1, rtLine, pkFive, 0));
        t.Over();
    }
};

} // namespace

TEST_F(BoardReview, MarksFollowEveryMoveWhileSwitchedOn) {
    StartGame(t);
    EXPECT_EQ(c.State().ShowForbidden, 0); // off by default
    c.SetShowForbidden(1);
    for (std::size_t i = 0; i < kGame.size(); ++i) {
        Play(i, i + 1);
        EXPECT_EQ(t.View.Crosses, ExactPoints()) << "after stone " << i + 1;
        EXPECT_EQ(t.View.Crosses.contains(kDoubleThree.Index()), i + 1 >= 7) << "after stone " << i + 1;
    }
    // An undo brings the position, and its marks, back.
    t.Record(packets::SeatRecord(17, 0, {1}));
    EXPECT_EQ(c.State().MoveCount, 6);
    EXPECT_EQ(t.View.Crosses, ExactPoints());
    EXPECT_FALSE(t.View.Crosses.contains(kDoubleThree.Index()));

    c.SetShowForbidden(0);
    EXPECT_TRUE(t.View.Crosses.empty());
    c.SetShowForbidden(1);
    EXPECT_EQ(t.View.Crosses, ExactPoints());
    EXPECT_EQ(t.View.CrossesOnStones, 0);
}

TEST_F(BoardReview, MarksAfterATableStateAndNoneWithoutTheRule) {
    c.SetShowForbidden(1);
    StartGame(t);
    // The whole game at once, as a watcher joining would get it: moves as column/row digits.
    std::string moves;
    for (TCell cell : kGame) moves += {"0123456789abcde"[cell.X], "0123456789abcde"[cell.Y]};
    t.State("1,0,0,1,1,0,3C,1,0,0,0,0,0,0,0,384,3C,384,3C,8,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,," + moves);
    ASSERT_EQ(c.State().MoveCount, 8);
    EXPECT_TRUE(t.View.Crosses.contains(kDoubleThree.Index()));
    EXPECT_EQ(t.View.Crosses, ExactPoints());
    t.State("1,0,0,1,1,0,3C,0,0,0,0,0,0,0,0,384,3C,384,3C,8,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,," + moves);
    EXPECT_TRUE(t.View.Crosses.empty());
}

TEST_F(BoardReview, SwitchIsRememberedInTheOptionFile) {
    IIniFile* ini = t.Hub.OptionIni();
    ASSERT_NE(ini, nullptr);
    c.SetShowForbidden(1);
    EXPECT_TRUE(ini->ReadBool("Option", "ShowForbidden", false));
    edit.ShowForbidden = 0;
    c.LoadOptions();
    EXPECT_EQ(c.State().ShowForbidden, 1);
    c.SetShowForbidden(0);
    c.LoadOptions();
    EXPECT_EQ(c.State().ShowForbidden, 0);
}

TEST_F(BoardReview, StepsThroughAFinishedGameAndLeavesOnANewState) {
    StartGame(t);
    Play(0, 3);
    EXPECT_FALSE(c.CanReview());
    EXPECT_FALSE(c.ReviewInput(TReviewKey::Back)); // not while a game runs
    Play(3, kGame.size());
    t.Record(packets::ResultRecord(1, rtLine, pkFive, 0));
    t.Over();
    c.SetShowForbidden(1);

    struct Step {
        TReviewKey key;
        std::size_t shown;
    };
    for (Step s : {Step{TReviewKey::Back, 7},
                   {TReviewKey::Back, 6},
                   {TReviewKey::Home, 0},
                   {TReviewKey::Forward, 1},
                   {TReviewKey::End, 8}}) {
        EXPECT_TRUE(c.ReviewInput(s.key));
        ASSERT_TRUE(c.State().Review.Active());
        EXPECT_EQ(t.View.Stones.size(), s.shown);
        for (std::size_t k = 0; k < s.shown; ++k) {
            const auto stone = t.View.StoneAt(kGame[k]);
            ASSERT_TRUE(stone.has_value()) << k;
            EXPECT_EQ(stone->Number, static_cast<std::int32_t>(k + 1)); // numbers show in review
            EXPECT_EQ(stone->Color, k % 2);
        }
        if (s.shown > 0) {
            EXPECT_EQ(t.View.LastMoveMarks.back(), kGame[s.shown - 1]);
        }
        // Marks are those of the position shown.
        EXPECT_EQ(t.View.Crosses.contains(kDoubleThree.Index()), s.shown >= 7) << s.shown;
    }
    EXPECT_EQ(t.View.CrossesOnStones, 0);
    EXPECT_TRUE(c.ReviewWheel(120));
    EXPECT_EQ(c.State().Review.Step(), 7);
    EXPECT_TRUE(c.ReviewWheel(-120));
    EXPECT_EQ(c.State().Review.Step(), 8);
    EXPECT_EQ(c.State().MoveCount, 8); // the game itself is untouched
    EXPECT_EQ(c.State().Board[kGame[7].Index()], kWhite);

    // A table state ends the review and shows the table's board again.
    c.ReviewInput(TReviewKey::Home);
    t.State("0,0,0,0,0,0,3C,1,0,0,0,0,0,0,0,384,3C,384,3C,1,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,,77");
    EXPECT_FALSE(c.State().Review.Active());
    EXPECT_EQ(t.View.Stones.size(), 1u);

    // So does a game start.
    EXPECT_TRUE(c.ReviewInput(TReviewKey::Back));
    EXPECT_TRUE(c.State().Review.Active());
    t.Start();
    EXPECT_FALSE(c.State().Review.Active());
}

TEST_F(BoardReview, TellsTheStepShownAndHidesTheReadyStamps) {
    StartGame(t);
    FinishGame();
    t.Ready(TTable::kOpponent);
    EXPECT_TRUE(t.View.ReadyMarks[TSeatSide::Other]);
    EXPECT_EQ("", t.View.ReviewCaption);

    ASSERT_TRUE(c.ReviewInput(TReviewKey::Back));
    EXPECT_EQ("7/8", t.View.ReviewCaption);
    EXPECT_TRUE(t.View.ReadyMarks.empty());
    ASSERT_TRUE(c.ReviewInput(TReviewKey::Home));
    EXPECT_EQ("0/8", t.View.ReviewCaption);
    // A player getting ready meanwhile changes nothing on the reviewed board.
    t.Ready(TTable::kOpponent);
    EXPECT_TRUE(t.View.ReadyMarks.empty());

    // The game start ends the review: no caption is left.
    t.Start();
    EXPECT_FALSE(c.State().Review.Active());
    EXPECT_EQ("", t.View.ReviewCaption);
}

TEST_F(BoardReview, CopiesAndSavesTheGame) {
    StartGame(t);
    FinishGame();
    c.CopyGameText();
    EXPECT_EQ(t.View.Clipboard, "1.h7 2.a1 3.h6 4.a3 5.f8 6.a5 7.g8 8.o15 白胜（五子）");

    c.SaveGameFile("2026.12.13");
    EXPECT_EQ(t.View.SavedName, "renju-2026-12-13.txt");
    const auto file = ReadGameFile(t.View.SavedFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Black, "me");
    EXPECT_EQ(file->White, t.Hub.GetDisplayName(TTable::kOpponent)); // names as the table shows them
    EXPECT_EQ(file->Date, "2026.12.13");
    EXPECT_EQ(file->Rules, "Renju");
    EXPECT_EQ(file->Stones, kGame);
    EXPECT_EQ(file->Result, "0-1");

    // Nothing to copy or save before any stone.
    TTable empty;
    empty.Client.CopyGameText();
    empty.Client.SaveGameFile("2026.12.13");
    EXPECT_TRUE(empty.View.Clipboard.empty());
    EXPECT_TRUE(empty.View.SavedFile.empty());
}

namespace {

// The chat's lines, as the table's chat panel gets them.
class ChatLines : public TCustomPluginChat {
public:
    std::vector<std::string> Lines;
    void AddChatText(const std::string& Text, std::int64_t) override { Lines.push_back(Text); }
};

using penta::test::At;

// Black's 11th stone (m3) lets the four-three at h8 go that white's 10th left it.
const std::vector<TCell>& kDecided = penta::test::kMissedWinGame;

// The analysis of kDecided, its check of a move that may keep a win within the threat
// search's own budget: the marks are the same, and quicker to find.
TGameAnalysis AnalyseDecided(const std::vector<TCell>& stones) {
    TAnalysisLimits limits;
    limits.Keep = limits.Vct;
    return AnalyseGame(stones, true, nullptr, limits);
}

// kDecided's analysis, read once for the tests that only show it.
const TGameAnalysis& DecidedAnalysis() {
    static const TGameAnalysis analysis = AnalyseDecided(kDecided);
    return analysis;
}

// The finished game as a table state: no game runs.
std::string FinishedState(const std::vector<TCell>& stones) {
    char count[8];
    std::snprintf(count, sizeof count, "%X", static_cast<unsigned>(stones.size()));
    std::string moves;
    for (TCell cell : stones) moves += {"0123456789abcde"[cell.X], "0123456789abcde"[cell.Y]};
    return std::string("0,0,0,0,0,0,3C,1,0,0,0,0,0,0,0,384,3C,384,3C,") + count + ",FFFFFFFF,0,0,0,0,0,0,0,0,0,0,," +
           moves;
}

class BoardAnalysis : public BoardReview {
protected:
    ChatLines chat;
    BoardAnalysis() {
        t.Hub.SetPluginChat(&chat);
        t.SeatBoth();
        t.State(FinishedState(kDecided));
    }

    // The analysis asked for and come back, the review at the game's last step.
    void Analysed() {
        ASSERT_TRUE(c.StartAnalysis());
        chat.Lines.clear();
        c.AnalysisFinished(DecidedAnalysis());
        ASSERT_NE(c.GameAnalysis(), nullptr);
    }
};

} // namespace

// What the analysis of kDecided tells: black won by threats from move 8 on.
const std::vector<std::string> kTold = {"失误（VCT）：第8手", "错过胜机（VCT）：第9手", "失误：第10手",
                                        "错过胜机：第11手"};

TEST_F(BoardAnalysis, CountsThePositionsThenTellsTheMarksAndDrawsTheCurve) {
    ASSERT_TRUE(c.StartAnalysis());
    EXPECT_TRUE(c.State().Review.Active());
    ASSERT_EQ(t.Analyser.Started.size(), 1u);
    EXPECT_EQ(t.Analyser.Started[0], kDecided);
    // The caption counts the positions done, the empty board first.
    EXPECT_EQ(t.View.ReviewCaption, "12/12 分析中… 0/13");
    EXPECT_TRUE(c.Analysing());
    c.AnalysisProgress(5, 13);
    EXPECT_EQ(t.View.ReviewCaption, "12/12 分析中… 5/13");
    c.AnalysisProgress(14, 13);
    EXPECT_EQ(t.View.ReviewCaption, "12/12 分析中… 5/13") << "a count beyond the positions is no count";
    chat.Lines.clear();

    EXPECT_TRUE(t.View.ChatPictures.empty());
    c.AnalysisFinished(DecidedAnalysis());
    // The game's curve goes into the chat as a picture.
    ASSERT_EQ(t.View.ChatPictures.size(), 1u);
    EXPECT_EQ(t.View.ChatPictures[0].Pixels, AnalysisCurve(*c.GameAnalysis()).Pixels);
    // The marks, then a line for each side.
    ASSERT_EQ(chat.Lines.size(), kTold.size() + 2);
    EXPECT_EQ(std::vector<std::string>(chat.Lines.begin(), chat.Lines.begin() + 4), kTold);
    EXPECT_EQ(chat.Lines[4].rfind("黑：恶手 ", 0), 0u);
    EXPECT_EQ(chat.Lines[5].rfind("白：恶手 ", 0), 0u);
    // The last step tells its value: after white's h8 black has lost.
    EXPECT_EQ(t.View.ReviewCaption, "12/12 黑必败");
    EXPECT_TRUE(t.View.Sequence.empty());

    // Asking again tells the same at once.
    chat.Lines.clear();
    EXPECT_TRUE(c.StartAnalysis());
    EXPECT_EQ(t.Analyser.Started.size(), 1u);
    ASSERT_EQ(chat.Lines.size(), kTold.size() + 2);
    EXPECT_EQ(std::vector<std::string>(chat.Lines.begin(), chat.Lines.begin() + 4), kTold);
}

TEST_F(BoardAnalysis, EachMarkedStepShowsItsMarkValueAndLine) {
    Analysed();
    c.SetShowForbidden(1);
    std::vector<TCell> vcf;
    for (const char* cell : {"h8", "i8", "h11", "h12", "h7"}) vcf.push_back(At(cell));
    const std::vector<TCell> vct = c.GameAnalysis()->MissedVct.Vct.Line;
    const std::vector<TCell> none;
    struct Step {
        TReviewKey key;
        const char* caption;
        const std::vector<TCell>& sequence;
        bool hidesMove = false; // the missed win's move stands on its line
    };
    for (Step s : {Step{TReviewKey::Back, "11/12 错过胜机 恶手 白必胜（VCT）", vcf},
                   {TReviewKey::Back, "10/12 失误 恶手 黑必胜（VCF）", vcf},
                   {TReviewKey::Back, "9/12 错过胜机（VCT） 恶手 白必胜（VCT）", vct, true},
                   {TReviewKey::Back, "8/12 失误（VCT） 黑必胜（VCT）", vct},
                   {TReviewKey::Back, "7/12 白 ", none},
                   {TReviewKey::Forward, "8/12 失误（VCT） 黑必胜（VCT）", vct}}) {
        ASSERT_TRUE(c.ReviewInput(s.key));
        EXPECT_EQ(t.View.ReviewCaption.rfind(s.caption, 0), 0u) << t.View.ReviewCaption;
        // The move preferred shows only where no mark's line does.
        EXPECT_EQ(t.View.Preferred.empty(), !s.sequence.empty()) << s.caption;
        const std::size_t step = static_cast<std::size_t>(c.State().Review.Step());
        EXPECT_EQ(t.View.Stones.size(), step - s.hidesMove) << "the game's stones stay as they are";
        if (!s.hidesMove) {
            EXPECT_EQ(t.View.LastMoveMarks.back(), kDecided[step - 1]);
        }
        ASSERT_EQ(t.View.Sequence.size(), s.sequence.size()) << s.caption;
        for (std::size_t k = 0; k < s.sequence.size(); ++k) {
            const TDrawnStone stone = t.View.Sequence.at(s.sequence[k].Index());
            EXPECT_EQ(stone.Number, static_cast<std::int32_t>(k + 1));
            EXPECT_EQ(stone.Color, k % 2 == 0 ? kBlack : kWhite);
            EXPECT_FALSE(t.View.Crosses.contains(s.sequence[k].Index())) << "no cross on the sequence";
        }
    }
}

TEST_F(BoardAnalysis, ThePreferredMoveStandsBesideThePlayedOneItsLineNumberedWhileTheKeyIsHeld) {
    Analysed();
    while (c.State().Review.Step() > 7) ASSERT_TRUE(c.ReviewInput(TReviewKey::Back));
    // At step 7 the move black preferred stands unnumbered beside the move played;
    // while the key is held its line is numbered from 1, on empty cells only.
    const TPositionValue& before = c.GameAnalysis()->Values[6];
    ASSERT_NE(before.Best, kDecided[6]);
    ASSERT_EQ(t.View.Preferred.size(), 1u);
    EXPECT_EQ(t.View.Preferred.begin()->first, before.Best.Index());
    EXPECT_EQ(t.View.Preferred.begin()->second.Color, kBlack);
    EXPECT_EQ(t.View.Preferred.begin()->second.Number, 0);
    c.ShowPreferredLine(true);
    ASSERT_GT(before.Line.size(), 1u);
    for (std::size_t k = 0; k < before.Line.size(); ++k) {
        const TCell cell = before.Line[k];
        if (t.View.Stones.contains(cell.Index())) {
            EXPECT_FALSE(t.View.Preferred.contains(cell.Index())) << "nothing covers a stone of the game";
            continue;
        }
        ASSERT_TRUE(t.View.Preferred.contains(cell.Index())) << k;
        EXPECT_EQ(t.View.Preferred.at(cell.Index()).Number, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(t.View.Preferred.at(cell.Index()).Color, k % 2 == 0 ? kBlack : kWhite);
    }
    c.ShowPreferredLine(false);
    EXPECT_EQ(t.View.Preferred.size(), 1u);
}

TEST_F(BoardAnalysis, TheSavedGameCarriesTheMarksUntilANewGame) {
    Analysed();
    c.SaveGameFile("2026.12.13");
    EXPECT_NE(t.View.SavedFile.find("10. o1 {失误：对方 VCF h8 i8 h11 h12 h7}"), std::string::npos) << t.View.SavedFile;
    EXPECT_NE(t.View.SavedFile.find("11. m3 {错过胜机：VCF h8 i8 h11 h12 h7}"), std::string::npos);
    EXPECT_NE(t.View.SavedFile.find("9. g8 {错过胜机（VCT）："), std::string::npos);
    ASSERT_TRUE(ReadGameFile(t.View.SavedFile));
    EXPECT_EQ(ReadGameFile(t.View.SavedFile)->Stones, kDecided);

    // A new game forgets it: its saved game has no comments.
    t.Start();
    t.State(FinishedState(kDecided));
    EXPECT_EQ(c.GameAnalysis(), nullptr);
    c.SaveGameFile("2026.12.13");
    EXPECT_EQ(t.View.SavedFile.find('{'), std::string::npos);
}

TEST_F(BoardAnalysis, ATableStateOrAGameStartCancelsIt) {
    for (bool gameStart : {false, true}) {
        const int cancels = t.Analyser.Cancels;
        ASSERT_TRUE(c.StartAnalysis());
        chat.Lines.clear();
        if (gameStart) t.Start();
        else t.State(FinishedState(kDecided));
        EXPECT_EQ(t.Analyser.Cancels, cancels + 1);
        EXPECT_FALSE(c.Analysing());
        // A result that was under way is not told.
        c.AnalysisFinished(DecidedAnalysis());
        for (const std::string& line : chat.Lines)
            for (const char* told : {"失误", "错过胜机", "未发现胜机"})
                EXPECT_EQ(line.find(told), std::string::npos) << line;
        EXPECT_EQ(c.GameAnalysis(), nullptr);
    }
    // Nothing to analyse while a game runs.
    EXPECT_FALSE(c.StartAnalysis());
}

TEST_F(BoardAnalysis, ASecondAnalyseStopsIt) {
    ASSERT_TRUE(c.StartAnalysis());
    c.AnalysisProgress(3, 13);
    chat.Lines.clear();
    const int cancels = t.Analyser.Cancels;
    ASSERT_TRUE(c.StartAnalysis());
    EXPECT_EQ(t.Analyser.Cancels, cancels + 1);
    EXPECT_EQ(t.Analyser.Started.size(), 1u);
    EXPECT_FALSE(c.Analysing());
    EXPECT_EQ(chat.Lines, std::vector<std::string>{"分析已停止"});
    EXPECT_EQ(t.View.ReviewCaption, "12/12");
    EXPECT_TRUE(c.State().Review.Active());
    // Its result, were it under way, is not taken; a third starts it afresh.
    c.AnalysisFinished(DecidedAnalysis());
    EXPECT_EQ(c.GameAnalysis(), nullptr);
    ASSERT_TRUE(c.StartAnalysis());
    EXPECT_EQ(t.Analyser.Started.size(), 2u);
    EXPECT_EQ(t.View.ReviewCaption, "12/12 分析中… 0/13");
}

TEST_F(BoardAnalysis, AnAnalysisThatCouldNotFinishTellsNothing) {
    ASSERT_TRUE(c.StartAnalysis());
    chat.Lines.clear();
    TGameAnalysis broken;
    broken.Complete = false;
    c.AnalysisFinished(broken);
    EXPECT_FALSE(c.Analysing());
    EXPECT_TRUE(chat.Lines.empty());
    EXPECT_EQ(t.View.ReviewCaption, "12/12");
    EXPECT_EQ(c.GameAnalysis(), nullptr);
}

// ---- A game from outside -----------------------------------------------------------------------

namespace {

class OpenedGame : public BoardAnalysis {
protected:
    // The board's own cells of "h8 h9 j10".
    const std::vector<TCell> kThree{{7, 7}, {7, 8}, {9, 9}};
};

} // namespace

TEST_F(OpenedGame, EntersTheReviewAsAGameJustPlayed) {
    t.View.OpenedFile = IGobangView::TOutsideText{.Text = "1.h8 2.h9 3.j10 未完", .Source = "friend.txt"};
    chat.Lines.clear();
    ASSERT_TRUE(c.OpenGameFile());
    EXPECT_EQ(chat.Lines, std::vector<std::string>{"开局：" + OpeningText(RenjuOpening(kThree))});
    EXPECT_TRUE(c.State().Review.Active());
    EXPECT_EQ(c.State().Review.Total(), 3);
    EXPECT_EQ(c.GameStones(), kThree);
    EXPECT_EQ(t.View.ReviewCaption, "friend.txt 3/3");
    ASSERT_EQ(t.View.Stones.size(), 3u);
    for (TCell cell : kThree) EXPECT_TRUE(t.View.Stones.contains(cell.Index()));
    // Analysed, copied and saved as the table's own game would be.
    ASSERT_TRUE(c.StartAnalysis());
    ASSERT_EQ(t.Analyser.Started.size(), 1u);
    EXPECT_EQ(t.Analyser.Started[0], kThree);
    c.CopyGameText();
    EXPECT_EQ(t.View.Clipboard, "1.h8 2.h9 3.j10 未完");
    c.SaveGameFile("2026.12.13");
    EXPECT_EQ(ReadGameFile(t.View.SavedFile)->Stones, kThree);

    // Pasting another replaces it; a table state brings the table's own game back.
    t.View.PastedText.Text = "h8 h9";
    ASSERT_TRUE(c.PasteGame());
    EXPECT_EQ(t.View.ReviewCaption, "剪贴板 2/2");
    t.State(FinishedState(kDecided));
    EXPECT_FALSE(c.State().Review.Active());
    EXPECT_EQ(c.GameStones(), kDecided);
}

TEST_F(OpenedGame, ATextThatIsNoGameLeavesTheTableAsItWas) {
    ASSERT_TRUE(c.ReviewInput(TReviewKey::Back));
    const std::string caption = t.View.ReviewCaption;
    struct Case {
        IGobangView::TOutsideText pasted;
        const char* told;
    };
    const Case cases[] = {
        {{.Text = "h8 h9 h8", .Source = "剪贴板"}, "无法打开棋谱（剪贴板）：第3手下在已有棋子的点上"},
        {{.Text = "h8 q9", .Source = "剪贴板"}, "无法打开棋谱（剪贴板）：第2手不在棋盘上"},
        {{.Text = "good game!", .Source = "剪贴板"}, "无法打开棋谱（剪贴板）：不是可以读的棋谱"},
        {{.Source = "剪贴板", .TooLarge = true}, "无法打开棋谱（剪贴板）：超过 1 MB，不是棋谱"},
    };
    for (const Case& k : cases) {
        t.View.PastedText = k.pasted;
        chat.Lines.clear();
        EXPECT_FALSE(c.PasteGame());
        EXPECT_EQ(chat.Lines, std::vector<std::string>{k.told});
        EXPECT_TRUE(c.State().Review.Active());
        EXPECT_EQ(c.State().Review.Step(), 11);
        EXPECT_EQ(t.View.ReviewCaption, caption);
        EXPECT_EQ(c.GameStones(), kDecided);
    }
    // A file that could not be read says so the same way.
    t.View.OpenedFile = IGobangView::TOutsideText{.Source = "gone.txt", .Fault = "文件打不开"};
    chat.Lines.clear();
    EXPECT_FALSE(c.OpenGameFile());
    EXPECT_EQ(chat.Lines, std::vector<std::string>{"无法打开棋谱（gone.txt）：文件打不开"});
    EXPECT_EQ(c.GameStones(), kDecided);
}

TEST_F(OpenedGame, NotWhileAGameRuns) {
    t.Start();
    t.View.PastedText.Text = "h8 h9";
    chat.Lines.clear();
    EXPECT_FALSE(c.CanOpenGame());
    EXPECT_FALSE(c.PasteGame());
    EXPECT_FALSE(c.State().Review.Active());
    EXPECT_TRUE(chat.Lines.empty());
}
