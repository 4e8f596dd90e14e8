/*
 * Splits the server's table-state text at commas into at most 33 fields, reads each field as
 * hexadecimal into a TTableState, and decodes the move list of field 32 into cells. Fields 1, 5,
 * 8, 12 and 31 are not read. Only a few checks reject the whole state; any other malformed field
 * becomes 0.
 */
#include "game/TableState.h"

#include <charconv>

namespace penta {

namespace {

// One field as a 32-bit hexadecimal number; 0 when it is not one.
std::uint32_t HexField(std::string_view field) {
    std::uint32_t value = 0;
    // from_chars takes no sign or "0x" prefix and fails on empty text or on a value over 32 bits.
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    // Characters after the digits also give 0, so "1g" reads 0 and not 1.
    if (ec != std::errc() || end != field.data() + field.size()) return 0;
    return value;
}

// A non-hexadecimal character gives -1, a coordinate off the board.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr int kFieldCount = 33;
constexpr int kMovesField = 32;

} // namespace

std::optional<TTableState> ParseTableState(std::string_view text) {
    std::array<std::string_view, kFieldCount> fields{};
    std::size_t start = 0;
    // Fields missing from a short text stay empty and read 0. After the last comma, start passes
    // text.size() and the loop stops; anything after field 32's comma is ignored.
    for (int i = 0; i < kFieldCount && start <= text.size(); ++i) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        fields[i] = text.substr(start, comma - start);
        start = comma + 1;
    }
    // num keeps all 32 bits, so "FFFFFFFF" reads -1; byte keeps the low 8, so "1FF" reads 255.
    auto num = [&](int i) { return static_cast<std::int32_t>(HexField(fields[i])); };
    auto byte = [&](int i) { return static_cast<std::uint8_t>(HexField(fields[i])); };

    TTableState s;
    s.GameRunning = num(0) != 0;
    s.TableStateCode = byte(2);
    s.Ready = {byte(3), byte(4)};
    s.StepLimit = num(6);
    s.ForbiddenRule = byte(7);
    s.FifthChoiceRule = byte(9);
    s.SwapRule = byte(10);
    s.LastForbidden = byte(11);
    s.BlackSeat = byte(13);
    s.SeatToMove = byte(14);
    s.GameTime = {num(15), num(17)};
    s.StepTime = {num(16), num(18)};
    s.MoveCount = num(19);
    s.ResultSeat = num(20);
    s.ResultColor = byte(21);
    s.ResultType = byte(22);
    s.WinKind = byte(23);
    s.ForbiddenKind = byte(24);
    s.NoStepClock = byte(25);
    s.DrawAsked = {byte(26), byte(27)};
    s.UndoAsked = {byte(28), byte(29)};
    s.AbsentSeconds = num(30);

    const std::string_view moves = fields[kMovesField];
    if (s.MoveCount < 0 || s.MoveCount > kMaxMoves || moves.size() / 2 > kMaxMoves) return std::nullopt;
    if (s.BlackSeat > 1 || s.SeatToMove > 1) return std::nullopt;
    // A trailing odd digit is dropped, and the listed count need not equal MoveCount. Moves[0] is
    // never set; "7707" gives Moves[1] at column 7, row 7 and Moves[2] at column 0, row 7.
    s.ListedMoves = static_cast<int>(moves.size() / 2);
    for (int i = 1; i <= s.ListedMoves; ++i) {
        TCell c{HexDigit(moves[2 * i - 2]), HexDigit(moves[2 * i - 1])};
        s.Moves[i] = c.OnBoard() ? c : kNoCell;
    }
    return s;
}

} // namespace penta
