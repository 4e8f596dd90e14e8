#include "tools/brain/BrainProtocol.h"

#include "tools/ai/LevelPicker.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace penta::hall {

namespace {

constexpr std::int8_t kOwn = 0;
constexpr std::int8_t kOpponent = 1;
constexpr int kRenjuRuleBit = 4;
constexpr std::size_t kLongestNumber = 9;
// INFO's values: times in milliseconds and memory in bytes.
constexpr std::size_t kLongestInfoNumber = 18;
// How much of a line that is not understood is repeated in the answer.
constexpr std::size_t kEchoed = 24;
// Of the turn's time: kept back for reading, writing and the manager's own measure.
constexpr std::int64_t kFixedMarginMs = 60;
constexpr std::int64_t kTurnMarginPercent = 10;
// The share of the match's time left that one move may take.
constexpr std::int64_t kMovesOfTimeLeft = 12;
// Memory: what the program needs before any search, and per position a search keeps.
constexpr std::int64_t kBaseMemory = 8 << 20;
constexpr std::int64_t kBytesPerPosition = 128;
constexpr std::uint64_t kFewestPositions = 1000;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<std::int64_t> number(std::string_view s, std::size_t longest) {
    s = trimmed(s);
    if (s.empty() || s.size() > longest) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<int> number(std::string_view s) {
    const auto v = number(s, kLongestNumber);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// "a,b" or "a,b,c": the numbers, or nothing for anything else.
std::vector<int> numbers(std::string_view s) {
    std::vector<int> out;
    while (out.size() < 4) {
        const std::size_t comma = s.find(',');
        const auto v = number(s.substr(0, comma));
        if (!v) return {};
        out.push_back(*v);
        if (comma == std::string_view::npos) return out;
        s.remove_prefix(comma + 1);
    }
    return {};
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string echoed(std::string_view s) { return std::string(s.substr(0, kEchoed)); }

} // namespace

std::vector<std::string> BrainProtocol::handle(std::string_view line) {
    line = trimmed(line);
    if (line.empty()) return {};
    if (readingBoard_) return boardLine(line);
    const std::size_t space = line.find(' ');
    const std::string command = upper(line.substr(0, space));
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space + 1));
    if (command == "START") return start(rest);
    if (command == "ABOUT") return {"name=\"Pentaclient\", version=\"1.0\", author=\"Pentaclient\", country=\"CN\""};
    if (command == "END") {
        ended_ = true;
        return {};
    }
    if (command == "INFO") {
        info(rest);
        return {};
    }
    const bool known =
        command == "RESTART" || command == "BEGIN" || command == "TURN" || command == "TAKEBACK" || command == "BOARD";
    if (!known) return {"UNKNOWN " + echoed(command)};
    if (!started_) return {"ERROR the board is not started"};
    if (command == "RESTART") {
        stones_ = emptyBoard();
        return {"OK"};
    }
    if (command == "BEGIN") return reply();
    if (command == "TURN") return place(rest, kOpponent);
    if (command == "TAKEBACK") return takeBack(rest);
    if (command == "BOARD") {
        stones_ = emptyBoard();
        readingBoard_ = true;
        return {};
    }
    return {};
}

// "INFO key value": the limits and the rule; other keys (game_type, folder, ...) are
// of no use to this brain and pass unanswered, as does a value that is no number.
void BrainProtocol::info(std::string_view rest) {
    const std::size_t space = rest.find(' ');
    const std::string key = upper(rest.substr(0, space));
    const auto value =
        number(space == std::string_view::npos ? std::string_view() : rest.substr(space + 1), kLongestInfoNumber);
    if (!value) return;
    if (key == "RULE") forbiddenRule_ = (*value & kRenjuRuleBit) != 0;
    else if (key == "TIMEOUT_TURN") turnLimit_ = *value;
    else if (key == "TIMEOUT_MATCH") matchLimit_ = *value;
    else if (key == "TIME_LEFT") timeLeft_ = *value;
    else if (key == "MAX_MEMORY") memoryLimit_ = *value;
}

Deadline::Milliseconds BrainProtocol::replyBudget() const {
    std::int64_t budget = std::numeric_limits<std::int32_t>::max();
    if (turnLimit_) budget = *turnLimit_ - kFixedMarginMs - *turnLimit_ * kTurnMarginPercent / 100;
    // Before the first time_left, the whole match is left.
    const std::int64_t left = timeLeft_ ? *timeLeft_ : matchLimit_;
    if (timeLeft_ || matchLimit_ > 0) budget = std::min(budget, left / kMovesOfTimeLeft - kFixedMarginMs);
    return Deadline::Milliseconds(std::max<std::int64_t>(budget, 0));
}

std::vector<std::string> BrainProtocol::start(std::string_view size) {
    if (number(size) != kBoardSize) return {"ERROR only the 15x15 board is played"};
    started_ = true;
    stones_ = emptyBoard();
    return {"OK"};
}

std::vector<std::string> BrainProtocol::place(std::string_view coordinates, std::int8_t who) {
    const std::vector<int> v = numbers(coordinates);
    if (v.size() != 2 || !onBoard(v[0], v[1]) || stones_[cellIndex(v[0], v[1])] != kEmpty)
        return {"ERROR not a free cell: " + echoed(coordinates)};
    stones_[cellIndex(v[0], v[1])] = who;
    return reply();
}

std::vector<std::string> BrainProtocol::boardLine(std::string_view line) {
    if (upper(line) == "DONE") {
        readingBoard_ = false;
        return reply();
    }
    // "x,y,field": field 1 our stone, 2 the opponent's (3, a winning line's, is taken as 2).
    // A line that is not one is answered with why and leaves the board as it was.
    const std::vector<int> v = numbers(line);
    if (v.size() != 3) return {"ERROR not a board line x,y,field: " + echoed(line)};
    if (!onBoard(v[0], v[1])) return {"ERROR not on the board: " + echoed(line)};
    if (v[2] < 1 || v[2] > 3) return {"ERROR the field is not 1, 2 or 3: " + echoed(line)};
    if (stones_[cellIndex(v[0], v[1])] != kEmpty) return {"ERROR the cell is taken already: " + echoed(line)};
    stones_[cellIndex(v[0], v[1])] = v[2] == 1 ? kOwn : kOpponent;
    return {};
}

std::vector<std::string> BrainProtocol::takeBack(std::string_view coordinates) {
    const std::vector<int> v = numbers(coordinates);
    if (v.size() != 2 || !onBoard(v[0], v[1])) return {"ERROR not a cell: " + echoed(coordinates)};
    if (stones_[cellIndex(v[0], v[1])] == kEmpty) return {"ERROR no stone to take back on " + echoed(coordinates)};
    stones_[cellIndex(v[0], v[1])] = kEmpty;
    return {"OK"};
}

std::vector<std::string> BrainProtocol::reply() {
    const auto own = std::count(stones_.begin(), stones_.end(), kOwn);
    const auto opponent = std::count(stones_.begin(), stones_.end(), kOpponent);
    const TStoneColor myColor = own == opponent ? kBlack : kWhite;
    Board board = stones_;
    for (auto& cell : board)
        if (cell != kEmpty) cell = cell == kOwn ? myColor : OtherColor(myColor);
    Deadline deadline(clock_, replyBudget());
    if (memoryLimit_ > 0)
        deadline.capNodes(std::max<std::uint64_t>(
            kFewestPositions,
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, memoryLimit_ - kBaseMemory)) / kBytesPerPosition));
    const auto move = LevelPicker::pick(board, myColor, forbiddenRule_, level_, deadline);
    if (!move) return {"ERROR no move is left"};
    stones_[cellIndex(move->first, move->second)] = kOwn;
    return {std::to_string(move->first) + "," + std::to_string(move->second)};
}

} // namespace penta::hall
