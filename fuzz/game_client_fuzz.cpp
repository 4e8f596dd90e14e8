// Feeds a running Gobang table with server records, table states, clicks and
// ticks. The input is a list of steps: an operation byte, a length byte and
// that many bytes. The client must never read past the data or leave its
// move list or seats inconsistent.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/game/GobangFakes.h"

using namespace penta;
using namespace penta::testing;

namespace {

void CheckConsistent(const TGobangClient& c) {
    const TGobangState& s = c.State();
    if (s.MoveCount < 0 || s.MoveCount > kMaxMoves || s.SeatToMove > 1 || s.BlackSeat > 1) __builtin_trap();
    for (std::int32_t v : s.Board)
        if (v < kEmptyCell || v > kWhite) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TTable t;
    t.Prompts.WarningAnswers = {true, false, true};
    t.Prompts.DialogAnswers = {drOK, drCancel, drOK};
    StartGame(t, size > 0 ? data[0] & 1 : 0, {.Forbidden = true, .FifthChoice = size > 1 && (data[1] & 1)});
    TGobangClient& c = t.Client;
    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        const std::uint8_t op = rest[0];
        const std::size_t len = rest[1] < rest.size() - 2 ? rest[1] : rest.size() - 2;
        const std::vector<std::uint8_t> bytes(rest.begin() + 2, rest.begin() + 2 + len);
        rest = rest.subspan(2 + len);
        switch (op % 8) {
        case 0: t.Record(bytes); break;
        case 1: c.ServerData(bytes); break;
        case 2:
            if (len >= 2) t.Click({bytes[0] % 16, bytes[1] % 16});
            break;
        case 3: c.UserData(bytes, TTable::kOpponent); break;
        case 4: op & 8 ? t.Over() : t.Start(); break;
        case 5: c.ClockTick(); break;
        case 6:
            if (len >= 2) c.StepSwitchMouseDown(bytes[0], bytes[1]);
            break;
        case 7:
            if (op & 8) c.UndoClick();
            else if (op & 16) c.DrawClick();
            else if (op & 32) c.SwapClick();
            else if (len >= 4) c.MouseMove(bytes[0] * 4, bytes[1] * 3);
            break;
        }
        CheckConsistent(c);
    }
    return 0;
}
