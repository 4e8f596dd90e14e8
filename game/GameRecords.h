#pragma once
// The small binary game records the Gobang client exchanges with the table
// server through the hub, all little-endian. A stone record carries its seat at
// bytes 1-4; every other record at bytes 4-7.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "contracts/PluginRecords.h"
#include "game/GobangBoard.h"

namespace penta {

inline constexpr std::size_t kStoneRecordSize = 19;
inline constexpr std::size_t kSeatRecordSize = 8;

// Record 2. The padding bytes of every sent record are zero.
std::vector<std::uint8_t> EncodeStoneRecord(std::int32_t seat, std::int32_t number, TCell cell, std::uint8_t color);
// Records 6, 8, 16 and 18: the type and the seat at bytes 4-7.
std::vector<std::uint8_t> EncodeSeatRecord(TGameRecordType type, std::int32_t seat);

// A received record the client acts on.
struct TReceivedRecord {
    TGameRecordType Type = grRelayedStone;
    std::uint8_t Seat = 0;          // always 0 or 1
    TCell Cell;                     // grRelayedStone (not checked against the board)
    std::int32_t Number = 0;        // grRelayedStone
    std::uint8_t Color = 0;         // grRelayedStone
    std::uint8_t ResultType = 0;    // grResult
    std::uint8_t WinKind = 0;       // grResult
    std::uint8_t ForbiddenKind = 0; // grResult
    std::uint8_t UndoValue = 0;     // grUndo: 0 asks, anything else takes back moves
};

// Decodes records 3, 7, 9, 17 and 19. Other types, records shorter than their
// layout and seats other than 0 or 1 give nothing.
std::optional<TReceivedRecord> DecodeGameRecord(std::span<const std::uint8_t> data);

} // namespace penta
