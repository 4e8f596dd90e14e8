#pragma once
// The computer opponent as a user of the table: it reads the packets the server sends
// to its seat and answers with the packets a plug-in would send (seat, ready, stones,
// consent to undo and draw requests) and greets at the start of a game and says a
// short line at its end. Under the fifth-move choice it offers two fifth
// stones as black and keeps the weaker of the two offered to it as white.

#include "tools/ai/LevelPicker.h"
#include "tools/server/HallProtocol.h"
#include "tools/board/MoveOrder.h"
#include "tools/board/HallBoard.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace penta::hall {

class ComputerPlayer {
public:
    // What it says at the table: a greeting when a game starts, a short line at its end.
    static constexpr const char* kGreeting = "你好，请多指教 /000";
    static constexpr const char* kFarewell = "好棋！再来一局吧 /079";

    // level: kLowestLevel..kHighestLevel (LevelPicker.h); others are brought into that range.
    explicit ComputerPlayer(UserId me, bool playAgain = true, int level = kDefaultLevel)
        : me_(me), playAgain_(playAgain), level_(std::clamp(level, kLowestLevel, kHighestLevel)) {}

    UserId id() const { return me_; }
    int level() const { return level_; }
    // Another source of the stones (an engine program): the board, the colour to play and the
    // forbidden rule; nothing holds the stone back. The fifth-move choice stays its own.
    using MoveChooser = std::function<std::optional<std::pair<int, int>>(const Board&, TStoneColor, bool)>;
    void setChooser(MoveChooser chooser) { chooser_ = std::move(chooser); }
    // The packets to send when the player has joined the table.
    std::vector<Bytes> start() { return {client::pluginReady(me_)}; }
    // Handles one packet from the server; returns the packets to send to the table.
    std::vector<Bytes> receive(std::span<const std::uint8_t> packet);

    bool gameRunning() const { return running_; }
    int gamesFinished() const { return gamesFinished_; }
    std::optional<ResultType> lastResult() const { return lastResult_; }
    int lastResultSeat() const { return lastResultSeat_; }
    bool seated() const { return seated_; }
    int seat() const { return seat_; }

private:
    void handleRecord(std::span<const std::uint8_t> record, std::vector<Bytes>& out);
    void applyTableState(std::span<const std::uint8_t> text);
    void maybeAct(std::vector<Bytes>& out);
    int seatOfMove(int number) const {
        return colorOfMove(number, fifthChoice_) == kBlack ? blackSeat_ : 1 - blackSeat_;
    }
    // Adds a relayed or stored move; false when it does not fit the board.
    bool addMove(int x, int y);
    std::optional<std::pair<int, int>> chooseStone(int number) const;
    std::optional<std::pair<int, int>> secondFifthStone() const;
    std::pair<int, int> weakerFifthStone() const;
    TStoneColor myColor() const { return seat_ == blackSeat_ ? kBlack : kWhite; }
    void takeBack(int seat);

    UserId me_;
    bool playAgain_;
    int level_;
    MoveChooser chooser_;
    bool seated_ = false;
    int seat_ = 0;
    bool haveState_ = false;
    bool readySent_ = false;
    bool running_ = false;
    bool forbiddenRule_ = true;
    bool fifthChoice_ = false;
    int blackSeat_ = 0;
    Board board_ = emptyBoard();
    std::vector<std::pair<int, int>> moves_;
    bool decided_ = false;  // the last stone ended the game; the result has not come yet
    int awaitingMove_ = -1; // move number of the own stone sent and not yet relayed
    int undosGranted_ = 0;
    int gamesFinished_ = 0;
    std::optional<ResultType> lastResult_;
    int lastResultSeat_ = -1;
};

} // namespace penta::hall
