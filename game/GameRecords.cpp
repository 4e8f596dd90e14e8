/*
 * Builds the two records the client sends and parses the five it acts on, writing and reading
 * fields in order with ByteWriter and ByteReader. A stone record is type, seat, number, X, Y and
 * colour, then a final byte of 1: 19 bytes. A seat record is type, three zero bytes and the seat:
 * 8 bytes.
 */
#include "game/GameRecords.h"

#include "common/ByteReader.h"

namespace penta {

std::vector<std::uint8_t> EncodeStoneRecord(std::int32_t seat, std::int32_t number, TCell cell, std::uint8_t color) {
    ByteWriter w;
    w.u8(grStone).i32(seat).i32(number).i32(cell.X).i32(cell.Y).u8(color).u8(1);
    return w.take();
}

std::vector<std::uint8_t> EncodeSeatRecord(TGameRecordType type, std::int32_t seat) {
    ByteWriter w;
    w.u8(type).u8(0).u8(0).u8(0).i32(seat);
    return w.take();
}

std::optional<TReceivedRecord> DecodeGameRecord(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    TReceivedRecord rec;
    const std::uint8_t type = r.u8();
    std::int32_t seat = 0;
    switch (type) {
    case grRelayedStone:
        seat = r.i32();
        rec.Number = r.i32();
        rec.Cell.X = r.i32();
        rec.Cell.Y = r.i32();
        rec.Color = r.u8();
        break;
    case grResult:
        r.skip(3);
        seat = r.i32();
        rec.ResultType = r.u8();
        rec.WinKind = r.u8();
        rec.ForbiddenKind = r.u8();
        break;
    case grUndo:
        r.skip(3);
        seat = r.i32();
        rec.UndoValue = r.u8();
        break;
    case grDrawAsked:
    case grSwapped:
        r.skip(3);
        seat = r.i32();
        break;
    default: return std::nullopt;
    }
    // The seat check holds for every type, so Seat can index two-seat arrays; bytes past a layout
    // are not checked.
    if (!r.ok() || (seat != 0 && seat != 1)) return std::nullopt;
    rec.Type = static_cast<TGameRecordType>(type);
    rec.Seat = static_cast<std::uint8_t>(seat);
    return rec;
}

} // namespace penta
