/*
 * Runs the brain's line protocol from the outside: each handle() call takes one line and returns
 * the lines the brain answers, empty when it answers nothing. A board must be started at size 15
 * before moves are taken; BOARD opens a run of x,y,field lines closed by DONE; INFO lines set the
 * rule and the time, which replyBudget() turns into a bound on each reply. A clock passed to the
 * constructor lets a test count how often the search reads the time.
 */
#include "tools/brain/BrainProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/VcfSolver.h"

using namespace penta::hall;
using penta::JudgeMove;
using penta::kBlack;
using penta::TJudgement;
using penta::TMoveOutcome;

namespace {

using Lines = std::vector<std::string>;

// A move "x,y" as a cell; (-1, -1) for anything else.
std::pair<int, int> moveOf(const Lines& out) {
    // sscanf returns 3 only when the number, a character and a second number were all read; the
    // comma check rejects a line such as "7;7". Anything but exactly one answer line also gives
    // (-1, -1).
    int x = -1, y = -1;
    char comma = 0;
    if (out.size() != 1 || std::sscanf(out[0].c_str(), "%d%c%d", &x, &comma, &y) != 3 || comma != ',') return {-1, -1};
    return {x, y};
}

TEST(BrainProtocol, AnswersTheManagersCommands) {
    BrainProtocol brain(2);
    // Before START every known command is refused, and a START of any size but 15 is refused too.
    EXPECT_EQ(brain.handle("BEGIN"), Lines{"ERROR the board is not started"});
    EXPECT_EQ(brain.handle("START 20"), Lines{"ERROR only the 15x15 board is played"});
    EXPECT_EQ(brain.handle("START 15"), Lines{"OK"});
    EXPECT_TRUE(brain.handle("INFO timeout_turn 5000").empty());
    EXPECT_TRUE(brain.handle("INFO rule 4").empty());
    // On an empty board BEGIN answers the centre, 7,7.
    EXPECT_EQ(moveOf(brain.handle("BEGIN")), (std::pair{7, 7}));
    const auto answer = moveOf(brain.handle("TURN 8,7"));
    EXPECT_TRUE(onBoard(answer.first, answer.second));
    EXPECT_NE(answer, (std::pair{7, 7}));
    EXPECT_NE(answer, (std::pair{8, 7}));
    // An occupied cell and x = 15, which is off the board, get the same "not a free cell" answer.
    EXPECT_EQ(brain.handle("TURN 8,7"), Lines{"ERROR not a free cell: 8,7"});
    EXPECT_EQ(brain.handle("TURN 15,2"), Lines{"ERROR not a free cell: 15,2"});
    // Taking back the opponent's 8,7 answers OK, as RESTART does.
    EXPECT_EQ(brain.handle("TAKEBACK 8,7"), Lines{"OK"});
    EXPECT_EQ(brain.handle("RESTART"), Lines{"OK"});
    EXPECT_EQ(brain.handle("FROBNICATE"), Lines{"UNKNOWN FROBNICATE"});
    EXPECT_EQ(brain.handle("ABOUT").size(), 1u);
    EXPECT_FALSE(brain.ended());
    // END is not answered, but it sets ended().
    EXPECT_TRUE(brain.handle("END").empty());
    EXPECT_TRUE(brain.ended());
}

// Each exchange: the lines sent, one by one, and what the brain answers to the last.
struct Exchange {
    // The name becomes the test's suffix through the lambda at the end of the instantiation.
    const char* name;
    std::vector<std::string> sent;
    Lines answer;
};

class Exchanges : public ::testing::TestWithParam<Exchange> {};

TEST_P(Exchanges, AnswerTheLastLine) {
    const Exchange& e = GetParam();
    BrainProtocol brain(1);
    Lines last;
    // Only the answer to the last line is kept and checked; the earlier lines only set the state.
    for (const std::string& line : e.sent) last = brain.handle(line);
    EXPECT_EQ(last, e.answer);
}

INSTANTIATE_TEST_SUITE_P(
    BrainProtocol, Exchanges,
    ::testing::Values(
        Exchange{"UnknownBeforeStart", {"FROBNICATE 1"}, {"UNKNOWN FROBNICATE"}},
        Exchange{"KnownBeforeStart", {"TURN 7,7"}, {"ERROR the board is not started"}},
        Exchange{"EmptyLine", {"START 15", ""}, {}}, Exchange{"BlankLine", {"START 15", " \t "}, {}},
        Exchange{"EmptyLineInABoard", {"START 15", "BOARD", ""}, {}},
        Exchange{"BoardLineNotNumbers", {"START 15", "BOARD", "foo"}, {"ERROR not a board line x,y,field: foo"}},
        Exchange{"BoardLineOffTheBoard", {"START 15", "BOARD", "99,99,1"}, {"ERROR not on the board: 99,99,1"}},
        Exchange{"BoardLineOfNoField", {"START 15", "BOARD", "7,7,4"}, {"ERROR the field is not 1, 2 or 3: 7,7,4"}},
        Exchange{"BoardLineOnATakenCell",
                 {"START 15", "BOARD", "7,7,1", "7,7,2"},
                 {"ERROR the cell is taken already: 7,7,2"}},
        Exchange{"TakeBackOfAnEmptyCell", {"START 15", "TAKEBACK 7,7"}, {"ERROR no stone to take back on 7,7"}},
        Exchange{"TakeBackOffTheBoard", {"START 15", "TAKEBACK 15,0"}, {"ERROR not a cell: 15,0"}},
        Exchange{"InfoIsNotAnswered", {"START 15", "INFO max_memory 83886080"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bad board lines leave the board as the good ones made it: the brain (black,
// two stones each) answers on none of them.
TEST(BrainProtocol, ABadBoardLineLeavesTheBoardAsItWas) {
    // Of these lines, 7,7,1, 8,8,2, 6,6,1 and 9,9,2 are accepted and the other three are refused,
    // leaving four stones, two of each field, so DONE must answer on a cell none of them holds.
    BrainProtocol brain(1);
    brain.handle("START 15");
    for (const char* line : {"BOARD", "7,7,1", "7,7,2", "foo", "99,99,1", "8,8,2", "6,6,1", "9,9,2"})
        brain.handle(line);
    const auto move = moveOf(brain.handle("DONE"));
    ASSERT_TRUE(onBoard(move.first, move.second));
    for (std::pair<int, int> taken : {std::pair{7, 7}, {8, 8}, {6, 6}, {9, 9}}) EXPECT_NE(move, taken);
}

struct Budget {
    const char* name;
    std::vector<std::string> info;
    std::int64_t milliseconds;
};

class Budgets : public ::testing::TestWithParam<Budget> {};

TEST_P(Budgets, BoundEachReply) {
    BrainProtocol brain(3);
    // replyBudget() is derived from the INFO lines alone; no move is asked for.
    for (const std::string& line : GetParam().info) brain.handle(line);
    EXPECT_EQ(brain.replyBudget().count(), GetParam().milliseconds);
}

// Worked values: a 1000 ms turn gives 1000 - 60 - 100 = 840, a 100 ms turn gives 100 - 60 - 10 =
// 30, and 50 ms would go below zero, so 0. With 6000 ms left, 6000 / 12 - 60 = 440 beats 840; with
// 100 ms left the result is negative, so 0. timeout_match 3000 alone gives 3000 / 12 - 60 = 190,
// and a largest-int time_left leaves the turn bound of 840. A value that is not a number leaves
// the budget at the largest int32.
INSTANTIATE_TEST_SUITE_P(BrainProtocol, Budgets,
                         ::testing::Values(
                             // The turn's time less 60 ms and a tenth.
                             Budget{"TurnLimit", {"INFO timeout_turn 1000"}, 840},
                             Budget{"ShortTurn", {"INFO timeout_turn 100"}, 30},
                             Budget{"TurnShorterThanTheMargin", {"INFO timeout_turn 50"}, 0},
                             Budget{"AtOnce", {"INFO timeout_turn 0"}, 0},
                             // A twelfth of the match's time left, less 60 ms, when that is less.
                             Budget{"TimeLeft", {"INFO timeout_turn 1000", "INFO time_left 6000"}, 440},
                             Budget{"LittleTimeLeft", {"INFO timeout_turn 1000", "INFO time_left 100"}, 0},
                             Budget{"MatchBeforeTimeLeft", {"INFO timeout_match 3000"}, 190},
                             Budget{"UnlimitedTimeLeft", {"INFO timeout_turn 1000", "INFO time_left 2147483647"}, 840},
                             Budget{"NoNumber", {"INFO timeout_turn soon"}, std::numeric_limits<std::int32_t>::max()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply stops at the deadline: a clock that moves a millisecond at each reading
// is read about as many times as the turn's budget has milliseconds, where without a
// limit the same search reads it far more often.
TEST(BrainProtocol, TheReplyStopsAtTheTurnsDeadline) {
    // Shared pointers let the clock lambda, which the brain copies, and this lambda read the same
    // counter and time; each reading moves the clock on by one millisecond and counts itself.
    auto readingsFor = [](const char* info) {
        auto readings = std::make_shared<int>(0);
        auto now = std::make_shared<std::chrono::steady_clock::time_point>();
        BrainProtocol brain(3, [=] {
            ++*readings;
            return *now += std::chrono::milliseconds(1);
        });
        brain.handle("START 15");
        brain.handle("INFO rule 4");
        brain.handle(info);
        // Three white and two black stones are set, and DONE asks for a reply, which must still
        // land on the board.
        for (const char* line : {"BOARD", "7,7,2", "8,7,1", "6,8,2", "8,8,1", "7,9,2", "DONE"}) {
            const Lines out = brain.handle(line);
            if (std::string(line) == "DONE") {
                const auto move = moveOf(out);
                EXPECT_TRUE(onBoard(move.first, move.second)) << info;
            }
        }
        return *readings;
    };
    // With a 30 ms budget and one millisecond per reading, the search may read the clock only
    // about 30 times. Repeating "INFO rule 4" sets no time, so the same search runs unbounded and
    // must read it more than four times as often.
    const int bounded = readingsFor("INFO timeout_turn 100"); // 30 ms
    EXPECT_LE(bounded, 32);
    EXPECT_GT(readingsFor("INFO rule 4"), 4 * bounded);
}

// Black (the brain: as many stones as the opponent) has a four-three at h8 (7, 7).
TEST(BrainProtocol, PlaysItsVcfFromABoard) {
    BrainProtocol brain(2);
    brain.handle("START 15");
    brain.handle("INFO rule 4");
    // Field 1 stones make a column 7,5 7,6 and a row 4,7 5,7 6,7 closed on the left by 3,7; the
    // other field 2 stones sit in the corners. 7,7 makes the row a four and the column a three at
    // once.
    const Lines board = {"BOARD", "7,5,1", "7,6,1",   "4,7,1",  "5,7,1", "6,7,1",
                         "3,7,2", "0,0,2", "14,14,2", "0,14,2", "14,0,2"};
    // BOARD lines are not answered; only DONE is.
    for (const std::string& line : board) EXPECT_TRUE(brain.handle(line).empty());
    EXPECT_EQ(moveOf(brain.handle("DONE")), (std::pair{7, 7}));
}

// Two brains play a whole game through the protocol: every answer a free cell,
// black never on a forbidden point, until a five or a full board.
TEST(BrainProtocol, TwoBrainsPlayAGame) {
    BrainProtocol black(1), white(1);
    for (BrainProtocol* b : {&black, &white}) {
        ASSERT_EQ(b->handle("START 15"), Lines{"OK"});
        b->handle("INFO rule 4");
    }
    // The test keeps its own board so it can check each answer independently of both brains.
    Board board = emptyBoard();
    auto move = moveOf(black.handle("BEGIN"));
    penta::TStoneColor colour = kBlack;
    bool over = false;
    int n = 0;
    // n counts the stones placed, and the loop ends on a win or after all kCells cells are filled.
    for (; n < kCells && !over; ++n) {
        ASSERT_TRUE(onBoard(move.first, move.second)) << "move " << n + 1;
        ASSERT_EQ(board[cellIndex(move.first, move.second)], kEmpty);
        // JudgeMove judges each stone on the test's board before it is placed, so a forbidden
        // black move is caught before it counts.
        const TJudgement j = JudgeMove(board, {move.first, move.second}, colour, true);
        ASSERT_NE(j.Outcome, TMoveOutcome::Forbidden);
        board[cellIndex(move.first, move.second)] = colour;
        over = j.Outcome == TMoveOutcome::Win;
        colour = penta::OtherColor(colour);
        const std::string turn = "TURN " + std::to_string(move.first) + "," + std::to_string(move.second);
        // Each brain hears the other's move as a TURN; no move is asked for after a win.
        if (!over) move = moveOf((colour == kBlack ? black : white).handle(turn));
    }
    EXPECT_TRUE(over || n == kCells);
    // A five needs black's fifth stone, which is ply 9, so any finished game has n > 8.
    EXPECT_GT(n, 8);
}

} // namespace
