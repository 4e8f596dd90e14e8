// The host's bounds on a brain program: one that never stops writing, one that stops
// reading, and one that answers with terminal control sequences is named with what it
// did and ended, however it misbehaves.

#include "tools/host/EngineProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace penta::hall;
using penta::kBlack;
using penta::kWhite;

namespace {

std::wstring rogueBrain(const char* mode) {
    SetEnvironmentVariableA("ROGUE_BRAIN", mode);
    const char* path = ROGUE_BRAIN;
    return std::wstring(path, path + std::strlen(path));
}

// Black stones on the first rows, so that an answer on row 14 is a free cell and
// every board sent is several hundred bytes.
Board upperRowsTaken() {
    Board board = emptyBoard();
    for (int i = 0; i < 7 * kBoardSize; ++i) board[i] = kBlack;
    return board;
}

TEST(EngineProcess, AStreamingEngineIsEndedByItsDeadlineOrItsByteBound) {
    struct Case {
        const char* what;
        EngineLimits limits;
        const char* error;
    };
    const Case cases[] = {
        {"by the deadline", {1000, SIZE_MAX}, "the engine did not answer within 1 s"},
        {"by the bytes", {600'000, 64 * 1024}, "the engine wrote more than 65536 bytes without an answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineProcess engine;
        std::string error;
        ASSERT_TRUE(engine.start(rogueBrain("stream"), true, c.limits, error)) << error;
        EXPECT_FALSE(engine.move(upperRowsTaken(), kWhite));
        EXPECT_TRUE(engine.failed());
        EXPECT_EQ(engine.error(), c.error);
        EXPECT_FALSE(engine.running());
        EXPECT_FALSE(engine.move(upperRowsTaken(), kWhite)); // asked no more
    }
}

TEST(EngineProcess, AnEngineThatStopsReadingIsEnded) {
    EngineProcess engine;
    std::string error;
    ASSERT_TRUE(engine.start(rogueBrain("deaf"), true, {1000, 64 * 1024}, error)) << error;
    // Its answers come without reading; the boards fill its input until a write can
    // no longer be done in time.
    int moves = 0;
    while (moves < 10'000 && engine.move(upperRowsTaken(), kWhite)) ++moves;
    EXPECT_GT(moves, 0);
    EXPECT_EQ(engine.error(), "the engine did not read what it was sent within 1 s");
    EXPECT_FALSE(engine.running());
}

TEST(EngineProcess, ControlBytesOfAnAnswerAreShownEscaped) {
    EngineProcess engine;
    std::string error;
    ASSERT_TRUE(engine.start(rogueBrain("escape"), true, {10'000, 64 * 1024}, error)) << error;
    EXPECT_FALSE(engine.move(upperRowsTaken(), kWhite));
    EXPECT_EQ(engine.error(), "the engine answered \"\\x1B]0;owned\\x07\\x1B[2J\", which is no free cell");
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(printableBytes("a\\b\r\n\xB0\xA1"), "a\\x5Cb\\x0D\\x0A\\xB0\\xA1");
}

} // namespace
