#include "tools/brain/BrainProtocol.h"

#include "tools/ai/LevelPicker.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace penta::hall {

namespace {

constexpr std::int8_t kOwn = 0;
constexpr std::int8_t kOpponent = 1;
constexpr int kRenjuRuleBit = 4;
constexpr std::size_t kLongestNumber = 9;
// How much of a line that is not understood is repeated in the answer.
constexpr std::size_t kEchoed = 24;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> number(std::string_view s) {
    s = trimmed(s);
    if (s.empty() || s.size() > kLongestNumber) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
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

} // namespace

std::vector<std::string> BrainProtocol::handle(std::string_view line) {
    line = trimmed(line);
    if (readingBoard_) return boardLine(line);
    const std::size_t space = line.find(' ');
    const std::string command = upper(line.substr(0, space));
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space + 1));
    if (command == "START") return start(rest);
    if (command == "ABOUT")
        return {"name=\"Pentaclient\", version=\"1.0\", author=\"Pentaclient\", country=\"CN\""};
    if (command == "END") {
        ended_ = true;
        return {};
    }
    if (command == "INFO") {
        if (upper(rest.substr(0, rest.find(' '))) == "RULE") {
            const auto rule = number(rest.substr(std::min(rest.size(), rest.find(' ') + 1)));
            if (rule) forbiddenRule_ = (*rule & kRenjuRuleBit) != 0;
        }
        return {};
    }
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
    return {"UNKNOWN " + command.substr(0, kEchoed)};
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
        return {"ERROR not a free cell: " + std::string(coordinates.substr(0, kEchoed))};
    stones_[cellIndex(v[0], v[1])] = who;
    return reply();
}

std::vector<std::string> BrainProtocol::boardLine(std::string_view line) {
    if (upper(line) == "DONE") {
        readingBoard_ = false;
        return reply();
    }
    // "x,y,field": field 1 our stone, 2 the opponent's (3, a winning line's, is taken as 2).
    const std::vector<int> v = numbers(line);
    if (v.size() == 3 && onBoard(v[0], v[1]) && v[2] >= 1 && v[2] <= 3)
        stones_[cellIndex(v[0], v[1])] = v[2] == 1 ? kOwn : kOpponent;
    return {};
}

std::vector<std::string> BrainProtocol::takeBack(std::string_view coordinates) {
    const std::vector<int> v = numbers(coordinates);
    if (v.size() != 2 || !onBoard(v[0], v[1])) return {"ERROR not a cell: " + std::string(coordinates.substr(0, kEchoed))};
    stones_[cellIndex(v[0], v[1])] = kEmpty;
    return {"OK"};
}

std::vector<std::string> BrainProtocol::reply() {
    const auto own = std::count(stones_.begin(), stones_.end(), kOwn);
    const auto opponent = std::count(stones_.begin(), stones_.end(), kOpponent);
    const std::int8_t myColor = own == opponent ? kBlack : kWhite;
    Board board = stones_;
    for (auto& cell : board)
        if (cell != kEmpty) cell = cell == kOwn ? myColor : static_cast<std::int8_t>(1 - myColor);
    const auto move = LevelPicker::pick(board, myColor, forbiddenRule_, level_);
    if (!move) return {"ERROR no move is left"};
    stones_[cellIndex(move->first, move->second)] = kOwn;
    return {std::to_string(move->first) + "," + std::to_string(move->second)};
}

} // namespace penta::hall
