#include "tools/hall/ComputerPlayer.h"
#include "tools/ai/LevelPicker.h"
#include "tools/ai/MovePicker.h"
#include "game/ShapeScore.h"
#include "game/VcfSolver.h"
#include "tools/server/TableServer.h"

#include "tests/support/BoardPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace penta::hall;
using penta::ExactForbiddenKind;
using penta::fkDoubleThree;
using penta::fkNone;
using penta::JudgeMove;
using penta::kBlack;
using penta::kWhite;
using penta::Shape;
using penta::ShapeScore;
using penta::TCell;
using penta::TDirection;
using penta::TMoveOutcome;
using penta::test::DrawBoard;

namespace {

struct PickCase {
    const char* name;
    std::vector<std::string> rows;
    penta::TStoneColor color;
    std::vector<std::pair<int, int>> expected; // any of these
};

class Picks : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picks, ChoosesTheRightCell) {
    const PickCase& c = GetParam();
    auto cell = MovePicker::pick(DrawBoard(c.rows), c.color, true);
    ASSERT_TRUE(cell);
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), *cell), c.expected.end())
        << "picked " << cell->first << "," << cell->second;
}

INSTANTIATE_TEST_SUITE_P(
    Computer, Picks,
    ::testing::Values(
        PickCase{"FirstStoneInTheCentre", {}, kBlack, {{7, 7}}},
        PickCase{"WinsItsFive", {"", "", "", "", "", "", "", "...XXXX", "...OOOO"}, kBlack, {{7, 7}, {2, 7}}},
        PickCase{
            "WinsRatherThanBlocks", {"", "", "", "", "", "", "", "...XXXX.", "...OOOO."}, kWhite, {{7, 8}, {2, 8}}},
        PickCase{"BlocksTheFive", {"", "", "", "", "", "", "", "...OOOOX", "....XX.", "....X"}, kBlack, {{2, 7}}},
        PickCase{
            "BlocksAnOpenThree", {"", "", "", "", "", "", "", "....OOO", "", "..X.......X"}, kBlack, {{3, 7}, {7, 7}}},
        PickCase{
            "MakesAnOpenFour", {"", "", "", "", "", "", "", "....XXX", "", "...O..O..O"}, kBlack, {{3, 7}, {7, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovePicker, BlackNeverTakesAForbiddenCellEvenToBlock) {
    // White's four ends on (7, 7), which would give black a double three.
    // clang-format off
    Board b = DrawBoard({"", "", "", "", "", ".......X", ".......X", ".....XX.", "......O", ".....O", "....O", "...O"});
    // clang-format on
    ASSERT_EQ(ExactForbiddenKind(b, {7, 7}), fkDoubleThree);
    ASSERT_EQ(JudgeMove(b, {7, 7}, kWhite, true).Outcome, TMoveOutcome::Win);
    auto cell = MovePicker::pick(b, kBlack, true);
    ASSERT_TRUE(cell);
    EXPECT_NE(*cell, (std::pair{7, 7}));
    EXPECT_EQ(ExactForbiddenKind(b, {cell->first, cell->second}), fkNone);
}

// Two computer players at one server, the packets moved in order.
struct LocalTable {
    explicit LocalTable(TableRules rules) : server(rules) {}
    TableServer server;
    std::map<UserId, ComputerPlayer*> players;
    std::int64_t now = 0;
    std::vector<std::pair<UserId, std::string>> chat; // chat lines as the first player got them

    void join(ComputerPlayer& p) {
        players[p.id()] = &p;
        HallUser u;
        u.id = p.id();
        u.nickName = "cpu" + std::to_string(p.id());
        server.join(u, now);
        for (Bytes& b : p.start()) server.receive(p.id(), 0, b, now);
    }
    // Delivers until nothing moves; every step costs the players a second of clock.
    void run(int maxSteps) {
        for (int step = 0; step < maxSteps; ++step) {
            auto deliveries = server.takeDeliveries();
            if (deliveries.empty()) return;
            now += 1000;
            for (Delivery& d : deliveries) {
                const Bytes& b = d.bytes;
                if (d.to == players.begin()->first && b.size() >= 10 && b[0] == 3 && b[9] == 67) {
                    UserId from = 0;
                    for (int i = 0; i < 8; ++i) from |= static_cast<UserId>(b[1 + i]) << (8 * i);
                    chat.emplace_back(from, std::string(b.begin() + 10, b.end()));
                }
                auto it = players.find(d.to);
                if (it == players.end()) continue;
                for (Bytes& reply : it->second->receive(d.bytes)) server.receive(d.to, 0, reply, now);
            }
        }
    }
};

TEST(ComputerPlayer, TwoComputersPlayAGameToAResult) {
    TableRules rules;
    rules.gameSeconds = 100000;
    LocalTable table(rules);
    ComputerPlayer a(1, false), b(2, false);
    table.join(a);
    table.join(b);
    table.run(10000);
    ASSERT_EQ(a.gamesFinished(), 1);
    ASSERT_EQ(b.gamesFinished(), 1);
    ASSERT_TRUE(a.lastResult());
    // Black never plays a forbidden move and nobody runs out of time or flees.
    EXPECT_TRUE(*a.lastResult() == ResultType::Line || *a.lastResult() == ResultType::Draw)
        << static_cast<int>(*a.lastResult());
    EXPECT_EQ(table.server.game().lastEnd()->type, *a.lastResult());
    EXPECT_EQ(table.server.droppedPackets(), 0); // nobody answers the stone that ended the game
    EXPECT_EQ(table.server.findUser(1)->wins + table.server.findUser(2)->wins + table.server.findUser(1)->draws, 1);
    // Each greets when the game starts and says its line when it is over, once each.
    ASSERT_EQ(table.chat.size(), 4u);
    for (int i : {0, 1}) EXPECT_EQ(table.chat[i].second, ComputerPlayer::kGreeting);
    for (int i : {2, 3}) EXPECT_EQ(table.chat[i].second, ComputerPlayer::kFarewell);
    EXPECT_NE(table.chat[0].first, table.chat[1].first);
    EXPECT_NE(table.chat[2].first, table.chat[3].first);
}

TEST(ComputerPlayer, TwoComputersPlayThroughTheFifthMoveChoice) {
    TableRules rules;
    rules.gameSeconds = 100000;
    rules.fifthChoiceRule = true;
    LocalTable table(rules);
    ComputerPlayer a(1, false), b(2, false);
    table.join(a);
    table.join(b);
    table.run(10000);
    ASSERT_EQ(a.gamesFinished(), 1);
    ASSERT_TRUE(a.lastResult());
    EXPECT_TRUE(*a.lastResult() == ResultType::Line || *a.lastResult() == ResultType::Draw)
        << static_cast<int>(*a.lastResult());
    EXPECT_EQ(table.server.droppedPackets(), 0); // every offer and choice was legal
    const auto& moves = table.server.game().moves();
    ASSERT_GE(moves.size(), 8u);
    EXPECT_NE(moves[4], moves[5]);
    EXPECT_TRUE(moves[6] == moves[4] || moves[6] == moves[5]);
}

// A user at seat 0 (black) against the computer at seat 1, the packets moved at once.
struct ScriptedTable {
    explicit ScriptedTable(TableRules rules) : server(rules) {
        HallUser human;
        human.id = 1;
        human.nickName = "human";
        server.join(human, 0);
        server.receive(1, 0, client::changeSeat(0, true), 0);
        HallUser robot;
        robot.id = 2;
        server.join(robot, 0);
        for (Bytes& b : cpu.start()) server.receive(2, 0, b, 0);
        server.receive(1, 0, client::ready(1), 0);
        pump();
    }
    void pump() {
        for (int i = 0; i < 50; ++i) {
            auto ds = server.takeDeliveries();
            if (ds.empty()) return;
            for (Delivery& d : ds)
                if (d.to == 2)
                    for (Bytes& r : cpu.receive(d.bytes)) server.receive(2, 0, r, 0);
        }
    }
    void play(std::pair<int, int> cell) {
        server.receive(1, 0, client::stone(1, 0, server.game().moveCount() + 1, cell.first, cell.second, 0), 0);
        pump();
    }
    void undo() {
        server.receive(1, 0, client::request(1, kUndoRequest, 0), 0);
        pump();
    }
    TableServer server;
    ComputerPlayer cpu{2, false};
};

TEST(ComputerPlayer, KeepsTheWeakerOfferedFifthStone) {
    TableRules rules;
    rules.fifthChoiceRule = true;
    for (bool strongFirst : {true, false}) {
        SCOPED_TRACE(strongFirst ? "strong offer first" : "weak offer first");
        ScriptedTable t(rules);
        ASSERT_TRUE(t.server.game().running());
        ASSERT_EQ(t.server.game().blackSeat(), 0);
        t.play({7, 7});
        for (std::pair<int, int> c : {std::pair{8, 8}, std::pair{6, 6}, std::pair{8, 6}})
            if (t.server.game().board()[cellIndex(c.first, c.second)] == kEmpty) {
                t.play(c);
                break;
            }
        ASSERT_EQ(t.server.game().moveCount(), 4); // the computer answered both
        auto strong = MovePicker::pick(t.server.game().board(), kBlack, true);
        ASSERT_TRUE(strong);
        std::pair<int, int> weak{0, 0};
        ASSERT_EQ(t.server.game().board()[cellIndex(0, 0)], kEmpty);
        t.play(strongFirst ? *strong : weak);
        EXPECT_EQ(t.server.game().moveCount(), 5); // the computer waits for the second offer
        t.play(strongFirst ? weak : *strong);
        ASSERT_GE(t.server.game().moveCount(), 7);
        EXPECT_EQ(t.server.game().moves()[6], weak);
        EXPECT_EQ(t.server.game().moveCount(), 8); // and then made its own move 8
        // Black takes back over the choice; the computer follows and chooses again.
        t.undo();
        EXPECT_EQ(t.server.game().moveCount(), 5);
        t.play(strongFirst ? weak : *strong);
        EXPECT_EQ(t.server.game().moveCount(), 8);
        EXPECT_EQ(t.server.droppedPackets(), 0);
    }
}

TEST(ComputerPlayer, OffersTwoAllowedFifthStonesAsBlack) {
    TableRules rules;
    rules.fifthChoiceRule = true;
    TableServer server(rules);
    ComputerPlayer cpu(2, false);
    HallUser robot;
    robot.id = 2;
    server.join(robot, 0); // seat 0: black in the first game
    HallUser human;
    human.id = 1;
    human.nickName = "human";
    server.join(human, 0);
    server.receive(1, 0, client::changeSeat(1, true), 0);
    auto pump = [&] {
        for (int i = 0; i < 50; ++i) {
            auto ds = server.takeDeliveries();
            if (ds.empty()) return;
            for (Delivery& d : ds)
                if (d.to == 2)
                    for (Bytes& r : cpu.receive(d.bytes)) server.receive(2, 0, r, 0);
        }
    };
    for (Bytes& b : cpu.start()) server.receive(2, 0, b, 0);
    server.receive(1, 0, client::ready(1), 0);
    pump();
    ASSERT_EQ(server.game().blackSeat(), 0);
    for (std::pair<int, int> cell : {std::pair{6, 6}, std::pair{8, 6}}) {
        server.receive(1, 0, client::stone(1, 1, server.game().moveCount() + 1, cell.first, cell.second, 1), 0);
        pump();
    }
    ASSERT_EQ(server.game().moveCount(), 6); // both fifth stones offered, white to choose
    EXPECT_EQ(server.game().seatToMove(), 1);
    const auto& m = server.game().moves();
    EXPECT_NE(m[4], m[5]);
    EXPECT_EQ(server.droppedPackets(), 0);
}

// The stones of a drawn position as game moves, black first: the colour with
// fewer stones gets stones in the corners until black is to move.
std::vector<std::pair<int, int>> openingOf(const Board& b) {
    std::vector<std::pair<int, int>> black, white;
    for (int i = 0; i < kCells; ++i) {
        if (b[i] == kBlack) black.emplace_back(i % kBoardSize, i / kBoardSize);
        if (b[i] == kWhite) white.emplace_back(i % kBoardSize, i / kBoardSize);
    }
    const std::pair<int, int> corners[] = {{0, 0}, {14, 14}, {14, 0}, {0, 14}};
    for (std::size_t k = 0; black.size() != white.size(); ++k)
        (black.size() < white.size() ? black : white).push_back(corners[k]);
    std::vector<std::pair<int, int>> moves;
    for (std::size_t i = 0; i < black.size(); ++i) {
        moves.push_back(black[i]);
        moves.push_back(white[i]);
    }
    return moves;
}

TEST(ComputerPlayer, LevelTwoWinsItsVcf) {
    // Black to move has a VCF of 15 plies; the level-1 computer on white blocks every four.
    const Board position = DrawBoard(penta::test::kLongBlackVcf);
    const penta::TVcf vcf = penta::FindVcf(position, kBlack, true);
    ASSERT_TRUE(vcf.Found);
    TableRules rules;
    rules.gameSeconds = 100000;
    rules.opening = openingOf(position);
    LocalTable table(rules);
    ComputerPlayer black(1, false, 2), white(2, false, 1);
    table.join(black);
    table.join(white);
    table.run(10000);
    ASSERT_EQ(table.server.game().blackSeat(), black.seat());
    ASSERT_TRUE(black.lastResult());
    EXPECT_EQ(*black.lastResult(), ResultType::Line);
    EXPECT_EQ(black.lastResultSeat(), black.seat());
    // Every black move was a four: the game ended with the VCF's last move.
    EXPECT_EQ(table.server.game().moveCount(), static_cast<int>(rules.opening.size() + vcf.Moves.size()));
}

struct LevelCase {
    const char* name;
    std::vector<std::string> rows;
    penta::TStoneColor color;
    int level;
    std::vector<std::pair<int, int>> expected; // any of these; empty: judged by the opponent's VCF after it
};

class LevelPicks : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelPicks, ChoosesTheRightCell) {
    const LevelCase& c = GetParam();
    const Board b = DrawBoard(c.rows);
    auto cell = LevelPicker::pick(b, c.color, true, c.level);
    ASSERT_TRUE(cell);
    if (c.color == kBlack) {
        EXPECT_EQ(ExactForbiddenKind(b, {cell->first, cell->second}), fkNone);
    }
    if (!c.expected.empty()) {
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), *cell), c.expected.end())
            << "picked " << cell->first << "," << cell->second;
        return;
    }
    const penta::TStoneColor opponent = penta::OtherColor(c.color);
    ASSERT_TRUE(penta::FindVcf(b, opponent, true).Found);
    Board after = b;
    after[cellIndex(cell->first, cell->second)] = c.color;
    const penta::TVcf left = penta::FindVcf(after, opponent, true);
    EXPECT_FALSE(left.Found) << "picked " << cell->first << "," << cell->second;
    EXPECT_TRUE(left.Settled);
}

INSTANTIATE_TEST_SUITE_P(
    Computer, LevelPicks,
    ::testing::Values(
        // h8 is a four-three; the window count alone prefers other cells.
        LevelCase{"PlaysItsFourThree", {"", "", "", "", "", ".......X", ".......X", "...OXXX"}, kBlack, 2, {{7, 7}}},
        // White's four-three at h8 must be stopped: its cells, not the busiest one.
        LevelCase{"StopsTheOpponentsVcf",
                  {"", "", "", "", "", ".......O", ".......O", "...XOOO", "", "", ".X...X"},
                  kBlack,
                  2,
                  {}},
        // Two open threes at once: white's VCT, which only level 3 looks for.
        LevelCase{"LevelThreeMakesTwoThrees",
                  {"X", "", "", "", "", ".......O", ".......O", ".....OO", "", "", "", "", "", "", "X.............X"},
                  kWhite,
                  3,
                  {{7, 7}}},
        // White's open three must be stopped at one of its ends; a cell beyond leaves an open four.
        LevelCase{"BlocksAnOpenThree",
                  {"X", "", "", "", "", "", "", ".....OOO", "", "", "", "", "", "", "X.............X"},
                  kBlack,
                  2,
                  {{4, 7}, {8, 7}}},
        // White's two twos meet at h8: a stone there is a double three, a VCT of one move.
        // Only h8 and the cells next to the twos take it away.
        // clang-format off
    LevelCase{"StopsTheOpponentsDoubleThree", {"X.............X", "", "", "", "", ".......O", ".......O", ".....OO", "", "", "",
                                               "", "", "", "X.............X"},
              kBlack, 2, {{7, 7}, {4, 7}, {8, 7}, {7, 4}, {7, 8}}},
    LevelCase{"LevelThreeStopsTheOpponentsDoubleThree", {"X.............X", "", "", "", "", ".......O", ".......O", ".....OO", "",
                                                         "", "", "", "", "", "X.............X"},
              kBlack, 3, {{7, 7}, {4, 7}, {8, 7}, {7, 4}, {7, 8}}},
    // h8 would be a double four; i8 and h9 are the fours black may play, g6 the
    // three whose fours white cannot all stop, and g7 the first of two threats that win.
    LevelCase{"BlackPlaysNoForbiddenFour", {"", "", "", ".......O", ".......X", ".......X", ".......X", "...OXXX"}, kBlack, 2,
              {{8, 7}, {7, 8}, {6, 5}, {6, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct ShapeCase {
    const char* name;
    std::string row; // the stone goes on the one '*', black's line read left to right
    Shape expected;
};

class LineShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LineShapes, ReadsTheShapeTheStoneMakes) {
    const ShapeCase& c = GetParam();
    const Board b = DrawBoard({"", "", "", "", "", "", "", c.row});
    const int x = static_cast<int>(c.row.find('*'));
    EXPECT_EQ(ShapeScore::lineShape(b, TCell{x, 7}, TDirection{1, 0}, kBlack), c.expected);
    EXPECT_EQ(ShapeScore::lineShape(b, TCell{x, 7}, TDirection{0, 1}, kBlack), Shape::None); // nothing in the column
}

INSTANTIATE_TEST_SUITE_P(Computer, LineShapes,
                         ::testing::Values(ShapeCase{"Five", "...XX*XX", Shape::Five},
                                           ShapeCase{"OpenFour", "...XX*X..", Shape::OpenFour},
                                           ShapeCase{"FourAgainstAStone", "..OXX*X..", Shape::Four},
                                           ShapeCase{"BrokenFour", "...X.*XX..", Shape::Four},
                                           ShapeCase{"OpenThree", "....X*X....", Shape::OpenThree},
                                           ShapeCase{"BrokenOpenThree", "....X.*X...", Shape::OpenThree},
                                           ShapeCase{"ThreeAgainstAStone", "...OX*X....", Shape::Three},
                                           ShapeCase{"ThreeAtTheEdge", "*XX.....", Shape::Three},
                                           ShapeCase{"OpenTwo", ".....*X.....", Shape::OpenTwo},
                                           ShapeCase{"NoRoomForFive", "O.X*.O", Shape::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeScore, TwoThreatsAtOnceOutweighEverySingleOne) {
    // h8 makes an open three in the row and in the column; g9 an open three alone.
    // clang-format off
    const Board b = DrawBoard({"", "", "", "", "", ".......X", ".......X", ".....XX"});
    // clang-format on
    EXPECT_GE(ShapeScore::worth(b, TCell{7, 7}, kBlack), ShapeScore::kDoubleThreat);
    EXPECT_LT(ShapeScore::worth(b, TCell{4, 7}, kBlack), ShapeScore::kDoubleThreat);
}

TEST(ComputerPlayer, GrantsUndoAndPlaysOnAgainstAScriptedUser) {
    TableServer server;
    ComputerPlayer cpu(2, false);
    HallUser human;
    human.id = 1;
    human.nickName = "human";
    server.join(human, 0);
    server.receive(1, 0, client::changeSeat(0, true), 0);
    HallUser robot;
    robot.id = 2;
    server.join(robot, 0);
    std::vector<Bytes> toHuman;
    auto pump = [&] {
        for (int i = 0; i < 50; ++i) {
            auto ds = server.takeDeliveries();
            if (ds.empty()) return;
            for (Delivery& d : ds) {
                if (d.to == 1) toHuman.push_back(d.bytes);
                if (d.to == 2)
                    for (Bytes& r : cpu.receive(d.bytes)) server.receive(2, 0, r, 0);
            }
        }
    };
    for (Bytes& b : cpu.start()) server.receive(2, 0, b, 0);
    server.receive(1, 0, client::ready(1), 0);
    pump();
    ASSERT_TRUE(server.game().running());
    ASSERT_EQ(server.game().blackSeat(), 0); // the human is black
    server.receive(1, 0, client::stone(1, 0, 1, 7, 7, 0), 0);
    pump();
    ASSERT_EQ(server.game().moveCount(), 2); // the computer answered
    server.receive(1, 0, client::request(1, kUndoRequest, 0), 0);
    pump();
    EXPECT_EQ(server.game().moveCount(), 0); // granted: both stones went back
    server.receive(1, 0, client::stone(1, 0, 1, 6, 6, 0), 0);
    pump();
    EXPECT_EQ(server.game().moveCount(), 2);
    // An early draw request is not granted.
    server.receive(1, 0, client::request(1, kDrawRequest, 0), 0);
    pump();
    EXPECT_TRUE(server.game().running());
}

} // namespace
