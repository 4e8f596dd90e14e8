/*
 * Turns the server's packets into the player's own view of the table and into the packets it
 * answers with. receive reads the packet type: user lists and seat changes update the seat, the
 * table state text rebuilds the board, relayed stone records extend it, and game start and end
 * reset or close the game. Unless the packet is too short to read, receive ends in maybeAct, which
 * sends ready or the next stone. board_ and moves_ change only together, through addMove, takeBack
 * and applyTableState. The turn order, the fifth-move choice and blackSeat_ tell which seat owns
 * move N.
 */
#include "tools/hall/ComputerPlayer.h"

#include "common/ByteReader.h"
#include "tools/ai/MovePicker.h"

#include <string>

namespace penta::hall {

namespace {
// Undo requests the computer grants per game, and the move from which it accepts a draw.
constexpr int kUndosPerGame = 3;
constexpr int kDrawFromMove = 100;

// Splits at every comma, with no trimming: empty text gives one empty field, and "a,,b" gives
// three fields with an empty middle one.
std::vector<std::string> fields(std::span<const std::uint8_t> text) {
    std::vector<std::string> out(1);
    for (std::uint8_t c : text) {
        if (c == ',') out.emplace_back();
        else out.back() += static_cast<char>(c);
    }
    return out;
}

// Reads field i as up to eight hex digits in either case, so "1F" gives 31. A missing, empty,
// longer or non-hex field reads as 0, which cannot be told from a real 0.
std::uint32_t hexField(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size() || f[i].empty() || f[i].size() > 8) return 0;
    std::uint32_t v = 0;
    for (char c : f[i]) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return 0;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}
} // namespace

std::vector<Bytes> ComputerPlayer::receive(std::span<const std::uint8_t> packet) {
    std::vector<Bytes> out;
    ByteReader r(packet);
    std::uint8_t type = r.u8();
    if (!r.ok()) return out;
    if (type == kUserList) {
        std::int32_t count = r.i32();
        // Each entry takes 198 bytes: seat (1), seated flag (1), id (8) and 188 skipped. The loop
        // stops at the first entry that does not fit, whatever count says.
        for (std::int32_t i = 0; i < count && r.has(198); ++i) {
            std::uint8_t seat = r.u8();
            bool seated = r.u8() != 0;
            UserId id = r.i64();
            r.skip(188);
            if (id == me_) {
                seat_ = seat;
                seated_ = seated;
            }
        }
        // If the list does not show this player as seated, it asks for seat_, which keeps its
        // earlier value when the player is not in the list.
        if (!seated_) out.push_back(client::changeSeat(static_cast<std::uint8_t>(seat_), true));
    } else if (type == kUserSeat) {
        UserId id = r.i64();
        std::uint8_t seat = r.u8();
        bool seated = r.u8() != 0;
        if (r.ok() && id == me_) {
            seat_ = seat;
            seated_ = seated;
            // Clearing readySent_ lets maybeAct send ready again after the seat changes.
            readySent_ = false;
        }
    } else if (type == kTableMessage) {
        r.i64();
        std::uint8_t sub = r.u8();
        if (!r.ok()) return out;
        auto payload = r.rest();
        if (sub == kUserData && !payload.empty()) handleRecord(payload, out);
        if (sub == kServerData) applyTableState(payload);
        // Clearing haveState_ holds maybeAct back until a table state (kServerData) arrives for
        // the new game.
        if (sub == kGameStart) {
            running_ = true;
            haveState_ = false;
            board_ = emptyBoard();
            moves_.clear();
            awaitingMove_ = -1;
            undosGranted_ = 0;
            decided_ = false;
            out.push_back(client::chat(me_, kGreeting));
        }
        // gamesFinished_ is what lets maybeAct withhold ready for a further game when playAgain_
        // is false.
        if (sub == kGameOver) {
            running_ = false;
            readySent_ = false;
            ++gamesFinished_;
            out.push_back(client::chat(me_, kFarewell));
        }
    }
    maybeAct(out);
    return out;
}

void ComputerPlayer::handleRecord(std::span<const std::uint8_t> record, std::vector<Bytes>& out) {
    ByteReader r(record);
    std::uint8_t type = r.u8();
    // A stone record is accepted only when its seat is the one the turn order gives for the next
    // move number; its second i32 is not used.
    if (type == kStone) {
        int seat = r.i32();
        r.i32();
        int x = r.i32(), y = r.i32();
        r.u8(); // the mover's colour: the turn order tells the stone's colour
        const int number = static_cast<int>(moves_.size()) + 1;
        if (!r.ok() || seat != seatOfMove(number) || !onBoard(x, y)) return;
        // A stone that ends the game gets no answer: the result is on its way.
        const bool ends = board_[cellIndex(x, y)] == kEmpty &&
                          JudgeMove(board_, {x, y}, colorOfMove(number, fifthChoice_), forbiddenRule_).Outcome !=
                              TMoveOutcome::Continue;
        if (!addMove(x, y)) return;
        // decided_ stays set until a game start or a table state clears it.
        decided_ = decided_ || ends;
        if (seat == seat_) awaitingMove_ = -1;
        return;
    }
    // Every other record has 3 skipped bytes and then a seat, which must be 0 or 1.
    r.skip(3);
    int seat = r.i32();
    if (!r.ok() || seat < 0 || seat > 1) return;
    if (type == kResult) {
        std::uint8_t result = r.u8();
        // Result codes 0, 8 and 9 leave the last result as it was.
        if (!r.ok() || result == 0 || result == 8 || result == 9) return;
        lastResult_ = static_cast<ResultType>(result);
        lastResultSeat_ = seat;
    } else if (type == kDrawAsked && seat != seat_ && running_ && static_cast<int>(moves_.size()) >= kDrawFromMove) {
        out.push_back(client::request(me_, kDrawRequest, seat_));
    } else if (type == kUndo) {
        std::uint8_t takeBackFlag = r.u8();
        if (!r.ok()) return;
        // A nonzero flag carries out a take-back; a zero flag is a request, granted to the other
        // seat at most kUndosPerGame times per game.
        if (takeBackFlag) takeBack(seat);
        else if (seat != seat_ && running_ && undosGranted_ < kUndosPerGame) {
            ++undosGranted_;
            out.push_back(client::request(me_, kUndoRequest, seat_));
        }
    } else if (type == kSwapped && seat != seat_) {
        // Only a swap made by the other seat flips which seat plays black.
        blackSeat_ = 1 - blackSeat_;
    }
}

// Under the fifth-move choice, move 7 must repeat one of the two offers (moves_[4] or moves_[5]).
// It places no stone; it only empties the other offer. Any other move needs an empty cell, and the
// turn order gives its colour.
bool ComputerPlayer::addMove(int x, int y) {
    if (!onBoard(x, y)) return false;
    const int number = static_cast<int>(moves_.size()) + 1;
    if (fifthChoice_ && number == kFifthChoiceMove) {
        if (std::pair{x, y} != moves_[4] && std::pair{x, y} != moves_[5]) return false;
        moves_.emplace_back(x, y);
        auto [rx, ry] = removedFifthCandidate(moves_);
        board_[cellIndex(rx, ry)] = kEmpty;
        return true;
    }
    if (board_[cellIndex(x, y)] != kEmpty) return false;
    board_[cellIndex(x, y)] = colorOfMove(number, fifthChoice_);
    moves_.emplace_back(x, y);
    return true;
}

// Pops moves until it has popped one owned by seat. Example: seat owns the odd moves and ten are
// played: move 10 is popped, then move 9, and then it stops.
void ComputerPlayer::takeBack(int seat) {
    while (!moves_.empty()) {
        // Move 7 placed no stone, so undoing it puts the removed offer back as black instead of
        // clearing a cell.
        if (fifthChoice_ && static_cast<int>(moves_.size()) == kFifthChoiceMove) {
            auto [rx, ry] = removedFifthCandidate(moves_);
            board_[cellIndex(rx, ry)] = kBlack;
        } else {
            auto [x, y] = moves_.back();
            board_[cellIndex(x, y)] = kEmpty;
        }
        moves_.pop_back();
        if (seatOfMove(static_cast<int>(moves_.size()) + 1) == seat) break;
    }
    // Resetting awaitingMove_ lets maybeAct choose a stone again for the move number now due.
    awaitingMove_ = -1;
}

// Hex fields: 0 running, 7 forbidden rule, 9 fifth choice, 13 (low bit) black seat, 19 move count,
// 32 the moves as one hex digit for x and one for y, so "7a" is (7, 10). Replay stops at the
// count, at the end of the string or at the first move addMove rejects.
void ComputerPlayer::applyTableState(std::span<const std::uint8_t> text) {
    auto f = fields(text);
    running_ = hexField(f, 0) != 0;
    forbiddenRule_ = hexField(f, 7) != 0;
    fifthChoice_ = hexField(f, 9) != 0;
    blackSeat_ = static_cast<int>(hexField(f, 13) & 1);
    int count = static_cast<int>(hexField(f, 19));
    board_ = emptyBoard();
    moves_.clear();
    const std::string moves = f.size() > 32 ? f[32] : std::string();
    for (int i = 0; i < count && 2 * i + 1 < static_cast<int>(moves.size()); ++i) {
        int x = static_cast<int>(hexField({std::string(1, moves[2 * i])}, 0));
        int y = static_cast<int>(hexField({std::string(1, moves[2 * i + 1])}, 0));
        if (!addMove(x, y)) break;
    }
    haveState_ = true;
    awaitingMove_ = -1;
    decided_ = false;
}

// Outside a game it sends ready once, and only before the first finished game or when playAgain_
// is set. In a game it sends a stone only when the next move is its seat's, the game is not
// decided and that move number was not sent already.
void ComputerPlayer::maybeAct(std::vector<Bytes>& out) {
    if (!seated_ || !haveState_) return;
    if (!running_) {
        if (!readySent_ && (playAgain_ || gamesFinished_ == 0)) {
            readySent_ = true;
            out.push_back(client::ready(me_));
        }
        return;
    }
    int number = static_cast<int>(moves_.size()) + 1;
    if (decided_ || seatOfMove(number) != seat_ || awaitingMove_ == number) return;
    auto cell = chooseStone(number);
    if (!cell) return;
    // Holds back a second send of the same move until the server relays it.
    awaitingMove_ = number;
    out.push_back(client::stone(me_, seat_, number, cell->first, cell->second, myColor()));
}

} // namespace penta::hall

namespace penta::hall {

// Moves 6 and 7 under the fifth-move choice bypass both the chooser and LevelPicker. LevelPicker
// gets a kTableReply time budget.
std::optional<std::pair<int, int>> ComputerPlayer::chooseStone(int number) const {
    if (fifthChoice_ && number == kFifthChoiceMove - 1) return secondFifthStone();
    if (fifthChoice_ && number == kFifthChoiceMove) return weakerFifthStone();
    if (chooser_) return chooser_(board_, myColor(), forbiddenRule_);
    Deadline deadline(Deadline::steadyClock(), kTableReply);
    return LevelPicker::pick(board_, myColor(), forbiddenRule_, level_, deadline);
}

// The second offered fifth stone: the best cell on the board without the first offer,
// other than the first offer's cell, and allowed there.
std::optional<std::pair<int, int>> ComputerPlayer::secondFifthStone() const {
    auto [fx, fy] = moves_[4];
    Board without = board_;
    without[cellIndex(fx, fy)] = kEmpty;
    Board masked = without;
    masked[cellIndex(fx, fy)] = kWhite; // keeps the picker off the first offer's cell
    auto cell = MovePicker::pick(masked, kBlack, forbiddenRule_);
    // The picker's cell is kept unless it is forbidden on the board without the first offer.
    // Otherwise the first allowed empty cell in row order is taken, or nothing if none is left.
    if (cell &&
        JudgeMove(without, {cell->first, cell->second}, kBlack, forbiddenRule_).Outcome != TMoveOutcome::Forbidden)
        return cell;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (masked[cellIndex(x, y)] == kEmpty &&
                JudgeMove(without, {x, y}, kBlack, forbiddenRule_).Outcome != TMoveOutcome::Forbidden)
                return std::pair{x, y};
    return std::nullopt;
}

// White keeps the offered fifth stone that does black the less good.
std::pair<int, int> ComputerPlayer::weakerFifthStone() const {
    // Both offers are cleared and each one is scored for black alone. On equal scores moves_[4] is
    // kept.
    Board base = board_;
    for (int i : {4, 5}) base[cellIndex(moves_[i].first, moves_[i].second)] = kEmpty;
    auto value = [&](std::pair<int, int> c) { return MovePicker::windowScore(base, c.first, c.second, kBlack); };
    return value(moves_[5]) < value(moves_[4]) ? moves_[5] : moves_[4];
}

} // namespace penta::hall
