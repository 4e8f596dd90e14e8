#include "tools/ai/Deadline.h"
#include "tools/ai/LevelPicker.h"
#include "game/ShapeBoard.h"
#include "tools/ai/TreeSearch.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace penta::hall;
using penta::ExactForbiddenKind;
using penta::fkNone;
using penta::kBlack;
using penta::kWhite;
using penta::ShapeBoard;
using penta::ShapeScore;
using penta::test::DrawBoard;
using namespace std::chrono_literals;

namespace {

// A clock the test moves by hand; it counts its readings.
struct HandClock {
    std::chrono::steady_clock::time_point now{};
    int readings = 0;
    // Each reading moves the clock on by this much.
    std::chrono::milliseconds step{0};

    Deadline::Clock clock() {
        return [this] {
            ++readings;
            const auto t = now;
            now += step;
            return t;
        };
    }
};

// A quiet opening of six stones around the centre, black to move.
const std::vector<std::string> kQuietOpening{"", "", "", "", "", "", "......O", ".....XXO", "......OX"};

TEST(Deadline, PassesWhenTheClockReachesItAndStaysPassed) {
    HandClock hand;
    Deadline deadline(hand.clock(), 10ms);
    EXPECT_FALSE(deadline.passed());
    EXPECT_EQ(deadline.left(), 10ms);
    hand.now += 10ms;
    EXPECT_TRUE(deadline.passed());
    hand.now -= 5ms; // a clock that went back does not undo it
    EXPECT_TRUE(deadline.passed());
    EXPECT_EQ(deadline.left(), 0ms);
}

TEST(Deadline, CutsNodeLimitsToTheTimeLeftAndTheCap) {
    HandClock hand;
    Deadline deadline(hand.clock(), 10ms);
    EXPECT_EQ(deadline.nodes(100'000, 200), 2'000u); // 10 ms at 200 a millisecond
    EXPECT_EQ(deadline.nodes(500, 200), 500u);
    deadline.capNodes(300);
    EXPECT_EQ(deadline.nodes(100'000, 200), 300u);
    hand.now += 20ms;
    EXPECT_EQ(deadline.nodes(100'000, 200), 1u); // still one, so that a search answers
    Deadline unbounded;
    EXPECT_FALSE(unbounded.passed());
    EXPECT_EQ(unbounded.nodes(100'000, 200), 100'000u);
}

TEST(TreeSearch, StopsAtTheDeadlineWithTheBestMoveSoFar) {
    const Board b = DrawBoard(kQuietOpening);
    const std::vector<std::pair<int, int>> moves{{4, 7}, {8, 8}, {5, 6}, {8, 6}};
    const TreeLimits limits{.depth = 6, .width = 8, .maxNodes = 1'000'000};

    // Already passed: no reading finishes, the first move is played.
    HandClock passed;
    Deadline over(passed.clock(), 0ms);
    const TreeChoice none = TreeSearch::best(b, kBlack, true, moves, limits, over);
    EXPECT_EQ(none.cell, moves.front());
    EXPECT_EQ(none.depth, 0);

    // The clock reaches the deadline at its 20th reading, which the search takes once in
    // 32 positions: it answers with one of the moves, read no deeper than a search held
    // to the positions of 21 readings.
    HandClock ticking;
    ticking.step = 1ms;
    Deadline soon(ticking.clock(), 19ms);
    const TreeChoice cut = TreeSearch::best(b, kBlack, true, moves, limits, soon);
    EXPECT_TRUE(soon.passed());
    EXPECT_NE(std::find(moves.begin(), moves.end(), cut.cell), moves.end());
    Deadline unbounded;
    const TreeChoice held =
        TreeSearch::best(b, kBlack, true, moves, {.depth = 6, .width = 8, .maxNodes = 21 * 32}, unbounded);
    EXPECT_LE(cut.depth, held.depth);

    // Without a deadline the node limit alone ends it, deeper.
    const TreeChoice deep =
        TreeSearch::best(b, kBlack, true, moves, {.depth = 6, .width = 8, .maxNodes = 20'000}, unbounded);
    EXPECT_GT(deep.depth, cut.depth);
}

TEST(LevelPicker, APassedDeadlineStillWinsAndStillAnswers) {
    HandClock hand;
    // Black's four on row 8: the five at d8 (3, 7) or i8 (8, 7) is taken whatever the time.
    const Board four = DrawBoard({"O", "", "", "", "", "", "", "....XXXX", "", "", "", "", "", "", "O.............O"});
    for (int level : {2, 3}) {
        Deadline over(hand.clock(), 0ms);
        const auto five = LevelPicker::pick(four, kBlack, true, level, over);
        ASSERT_TRUE(five);
        EXPECT_TRUE(*five == std::pair(3, 7) || *five == std::pair(8, 7));
        Deadline overToo(hand.clock(), 0ms);
        const auto quiet = LevelPicker::pick(DrawBoard(kQuietOpening), kBlack, true, level, overToo);
        ASSERT_TRUE(quiet);
        EXPECT_EQ(DrawBoard(kQuietOpening)[cellIndex(quiet->first, quiet->second)], kEmpty);
    }
}

// The shapes kept move by move are those worked out afresh, through random play with
// stones taken back; and a cell ShapeBoard clears of a forbidden point is never one.
TEST(ShapeBoard, KeepsTheShapesOfEveryCellMoveByMove) {
    std::mt19937 rng(3);
    for (int game = 0; game < 6; ++game) {
        Board board = emptyBoard();
        ShapeBoard shapes(board);
        std::vector<int> played;
        for (int move = 0; move < 70; ++move) {
            if (!played.empty() && rng() % 5 == 0) {
                shapes.remove(played.back());
                board[played.back()] = kEmpty;
                played.pop_back();
            } else {
                // Within the middle nine by nine, so that lines meet and shapes grow.
                int i = cellIndex(3 + static_cast<int>(rng() % 9), 3 + static_cast<int>(rng() % 9));
                while (board[i] != kEmpty) i = (i + 1) % kCells;
                const auto colour = static_cast<penta::TStoneColor>(played.size() % 2);
                shapes.place(i, colour);
                board[i] = colour;
                played.push_back(i);
            }
            for (int i = 0; i < kCells; ++i) {
                if (board[i] != kEmpty) continue;
                const int x = i % kBoardSize, y = i / kBoardSize;
                ASSERT_EQ(shapes.worth(i, kBlack), ShapeScore::worth(board, penta::TCell{x, y}, kBlack))
                    << "cell " << i;
                ASSERT_EQ(shapes.worth(i, kWhite), ShapeScore::worth(board, penta::TCell{x, y}, kWhite))
                    << "cell " << i;
                if (!shapes.mayBeForbidden(i)) {
                    ASSERT_EQ(ExactForbiddenKind(board, {x, y}), fkNone) << "cell " << i;
                }
            }
        }
        EXPECT_EQ(shapes.board(), board);
    }
}

} // namespace
