#include "tools/brain/BrainProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/VcfSolver.h"

using namespace penta::hall;

namespace {

using Lines = std::vector<std::string>;

// A move "x,y" as a cell; (-1, -1) for anything else.
std::pair<int, int> moveOf(const Lines& out) {
    int x = -1, y = -1;
    char comma = 0;
    if (out.size() != 1 || std::sscanf(out[0].c_str(), "%d%c%d", &x, &comma, &y) != 3 || comma != ',') return {-1, -1};
    return {x, y};
}

TEST(BrainProtocol, AnswersTheManagersCommands) {
    BrainProtocol brain(2);
    EXPECT_EQ(brain.handle("BEGIN"), Lines{"ERROR the board is not started"});
    EXPECT_EQ(brain.handle("START 20"), Lines{"ERROR only the 15x15 board is played"});
    EXPECT_EQ(brain.handle("START 15"), Lines{"OK"});
    EXPECT_TRUE(brain.handle("INFO timeout_turn 5000").empty());
    EXPECT_TRUE(brain.handle("INFO rule 4").empty());
    EXPECT_EQ(moveOf(brain.handle("BEGIN")), (std::pair{7, 7}));
    const auto answer = moveOf(brain.handle("TURN 8,7"));
    EXPECT_TRUE(onBoard(answer.first, answer.second));
    EXPECT_NE(answer, (std::pair{7, 7}));
    EXPECT_NE(answer, (std::pair{8, 7}));
    EXPECT_EQ(brain.handle("TURN 8,7"), Lines{"ERROR not a free cell: 8,7"});
    EXPECT_EQ(brain.handle("TURN 15,2"), Lines{"ERROR not a free cell: 15,2"});
    EXPECT_EQ(brain.handle("TAKEBACK 8,7"), Lines{"OK"});
    EXPECT_EQ(brain.handle("RESTART"), Lines{"OK"});
    EXPECT_EQ(brain.handle("FROBNICATE"), Lines{"UNKNOWN FROBNICATE"});
    EXPECT_EQ(brain.handle("ABOUT").size(), 1u);
    EXPECT_FALSE(brain.ended());
    EXPECT_TRUE(brain.handle("END").empty());
    EXPECT_TRUE(brain.ended());
}

// Black (the brain: as many stones as the opponent) has a four-three at h8 (7, 7).
TEST(BrainProtocol, PlaysItsVcfFromABoard) {
    BrainProtocol brain(2);
    brain.handle("START 15");
    brain.handle("INFO rule 4");
    const Lines board = {"BOARD", "7,5,1", "7,6,1", "4,7,1", "5,7,1", "6,7,1",
                         "3,7,2", "0,0,2", "14,14,2", "0,14,2", "14,0,2"};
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
    Board board = emptyBoard();
    auto move = moveOf(black.handle("BEGIN"));
    std::int8_t colour = kBlack;
    bool over = false;
    int n = 0;
    for (; n < kCells && !over; ++n) {
        ASSERT_TRUE(onBoard(move.first, move.second)) << "move " << n + 1;
        ASSERT_EQ(board[cellIndex(move.first, move.second)], kEmpty);
        const Judgement j = RenjuJudge::judgeMove(board, move.first, move.second, colour, true);
        ASSERT_NE(j.outcome, MoveOutcome::Forbidden);
        board[cellIndex(move.first, move.second)] = colour;
        over = j.outcome == MoveOutcome::Win;
        colour = static_cast<std::int8_t>(1 - colour);
        const std::string turn = "TURN " + std::to_string(move.first) + "," + std::to_string(move.second);
        if (!over) move = moveOf((colour == kBlack ? black : white).handle(turn));
    }
    EXPECT_TRUE(over || n == kCells);
    EXPECT_GT(n, 8);
}

} // namespace
