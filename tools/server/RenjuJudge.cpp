#include "tools/server/RenjuJudge.h"

namespace penta::hall {
namespace {

constexpr std::int8_t kWall = 2;

struct Direction {
    int dx, dy;
};
constexpr std::array<Direction, 4> kDirections{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};

// Works on a private copy of the board: stones are placed and lifted again while the
// recursive three check explores follow-up moves.
class Analysis {
public:
    explicit Analysis(const Board& board) : board_(board) {}

    // Off the board reads as a wall that belongs to neither colour.
    std::int8_t at(int x, int y) const { return onBoard(x, y) ? board_[cellIndex(x, y)] : kWall; }
    void put(int x, int y, std::int8_t c) { board_[cellIndex(x, y)] = c; }

    // Length of the unbroken run of `color` through (x, y) along d, (x, y) included.
    int run(int x, int y, Direction d, std::int8_t color) const {
        int n = 1;
        for (int k = 1; at(x + k * d.dx, y + k * d.dy) == color; ++k) ++n;
        for (int k = 1; at(x - k * d.dx, y - k * d.dy) == color; ++k) ++n;
        return n;
    }

    // Offsets along d of the empty cells that would give black an exact five through (x, y).
    // At most two exist within the reach of a five.
    int fivePoints(int x, int y, Direction d, int (&offsets)[4]) {
        int count = 0;
        for (int k = -4; k <= 4 && count < 4; ++k) {
            if (k == 0) continue;
            int fx = x + k * d.dx, fy = y + k * d.dy;
            if (!onBoard(fx, fy) || at(fx, fy) != kEmpty) continue;
            put(fx, fy, kBlack);
            if (run(x, y, d, kBlack) == 5) offsets[count++] = k;
            put(fx, fy, kEmpty);
        }
        return count;
    }

    // Fours of black along d through the black stone at (x, y): a straight four counts once.
    int fours(int x, int y, Direction d, bool* straight = nullptr) {
        int offsets[4];
        int n = fivePoints(x, y, d, offsets);
        bool isStraight = n == 2 && offsets[1] - offsets[0] == 5;
        if (straight) *straight = isStraight;
        return isStraight ? 1 : n;
    }

    // A three along d: one more black stone on this line makes a straight four through
    // (x, y), and that stone is not itself a forbidden move.
    bool isThree(int x, int y, Direction d) {
        for (int k = -4; k <= 4; ++k) {
            if (k == 0) continue;
            int ex = x + k * d.dx, ey = y + k * d.dy;
            if (!onBoard(ex, ey) || at(ex, ey) != kEmpty) continue;
            put(ex, ey, kBlack);
            bool straight = false;
            bool real = fours(x, y, d, &straight) == 1 && straight && forbiddenPlaced(ex, ey) == ForbiddenKind::None;
            put(ex, ey, kEmpty);
            if (real) return true;
        }
        return false;
    }

    // Forbidden kind of the black stone already standing on (x, y).
    ForbiddenKind forbiddenPlaced(int x, int y) {
        bool overline = false;
        for (Direction d : kDirections) {
            int n = run(x, y, d, kBlack);
            if (n == 5) return ForbiddenKind::None;
            if (n > 5) overline = true;
        }
        if (overline) return ForbiddenKind::Overline;
        int fourCount = 0;
        std::array<int, 4> perLine{};
        for (std::size_t i = 0; i < kDirections.size(); ++i) {
            perLine[i] = fours(x, y, kDirections[i]);
            fourCount += perLine[i];
        }
        if (fourCount >= 2) return ForbiddenKind::DoubleFour;
        int threes = 0;
        for (std::size_t i = 0; i < kDirections.size(); ++i)
            if (perLine[i] == 0 && isThree(x, y, kDirections[i])) ++threes;
        if (threes >= 2) return fourCount == 1 ? ForbiddenKind::FourThreeThree : ForbiddenKind::DoubleThree;
        return ForbiddenKind::None;
    }

private:
    Board board_;
};

} // namespace

ForbiddenKind RenjuJudge::forbiddenAt(const Board& board, int x, int y) {
    if (!onBoard(x, y) || board[cellIndex(x, y)] != kEmpty) return ForbiddenKind::None;
    Analysis a(board);
    a.put(x, y, kBlack);
    return a.forbiddenPlaced(x, y);
}

Judgement RenjuJudge::judgeMove(const Board& board, int x, int y, std::int8_t color, bool forbiddenRule) {
    Judgement j;
    Analysis a(board);
    a.put(x, y, color);
    int longest = 0;
    bool exactFive = false;
    for (Direction d : kDirections) {
        int n = a.run(x, y, d, color);
        if (n == 5) exactFive = true;
        if (n > longest) longest = n;
    }
    bool bound = forbiddenRule && color == kBlack;
    if (exactFive || (longest > 5 && !bound)) {
        j.outcome = MoveOutcome::Win;
        j.win = exactFive ? WinKind::Five : WinKind::Overline;
        return j;
    }
    if (bound) {
        j.forbidden = a.forbiddenPlaced(x, y);
        if (j.forbidden != ForbiddenKind::None) j.outcome = MoveOutcome::Forbidden;
    }
    return j;
}

} // namespace penta::hall
