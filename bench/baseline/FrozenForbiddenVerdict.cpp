#include "bench/baseline/FrozenForbiddenVerdict.h"

#include <array>

#include "game/GobangPublic.h"

namespace penta::frozen {

namespace {

// The analysis works on a private copy of the board framed by a wall wide
// enough that no walk along a line needs a bounds check: a walk reaches at most
// kPad cells past the stone it starts from before it meets a wall.
constexpr int kPad = 5;
constexpr int kWide = kBoardSize + 2 * kPad;
constexpr std::int8_t kOpen = -1;
constexpr std::int8_t kStone = 0; // black, the only colour that is ever judged here
constexpr std::int8_t kWall = 2;

// Steps of the four lines in the framed board: row, column, diagonal, anti-diagonal.
constexpr std::array<int, 4> kSteps{1, kWide, kWide + 1, 1 - kWide};

constexpr int Framed(TCell c) { return (c.Y + kPad) * kWide + c.X + kPad; }

class TAnalysis {
public:
    explicit TAnalysis(const TBoard& board) {
        cells_.fill(kWall);
        for (int i = 0; i < kCellCount; ++i) {
            std::int32_t v = board[i];
            cells_[Framed(TCell::FromIndex(i))] = v == kEmptyCell ? kOpen : static_cast<std::int8_t>(v == 0 ? 0 : 1);
        }
    }

    std::int8_t At(int p) const { return cells_[p]; }
    void Put(int p, std::int8_t v) { cells_[p] = v; }

    // Length of the unbroken run of `color` through p along step, p included.
    int Run(int p, int step, std::int8_t color) const {
        int n = 1;
        for (int q = p + step; cells_[q] == color; q += step) ++n;
        for (int q = p - step; cells_[q] == color; q -= step) ++n;
        return n;
    }

    bool MakesFive(int p) const {
        for (int step : kSteps)
            if (Run(p, step, kStone) == 5) return true;
        return false;
    }

    // Fours of black along step through the black stone on p: the number of empty
    // cells that would make an exact five through p. A straight four (its two five
    // points five apart) counts once.
    int Fours(int p, int step, bool* straight = nullptr) {
        int first = 0, last = 0, count = 0;
        for (int k = -4; k <= 4; ++k) {
            int q = p + k * step;
            if (k == 0 || cells_[q] != kOpen) continue;
            cells_[q] = kStone;
            if (Run(p, step, kStone) == 5) {
                if (count == 0) first = k;
                last = k;
                ++count;
            }
            cells_[q] = kOpen;
        }
        const bool isStraight = count == 2 && last - first == 5;
        if (straight) *straight = isStraight;
        return isStraight ? 1 : count;
    }

    // A three along step through the black stone on p: one more black stone on
    // this line makes a straight four through p, without making a five anywhere
    // at the same time and without being forbidden itself.
    bool IsThree(int p, int step) {
        for (int k = -4; k <= 4; ++k) {
            int q = p + k * step;
            if (k == 0 || cells_[q] != kOpen) continue;
            cells_[q] = kStone;
            bool straight = false;
            bool real = Fours(p, step, &straight) == 1 && straight && !MakesFive(q) && Placed(q) == fkNone;
            cells_[q] = kOpen;
            if (real) return true;
        }
        return false;
    }

    // Forbidden kind of the black stone standing on p.
    std::uint8_t Placed(int p) {
        bool overline = false;
        for (int step : kSteps) {
            int n = Run(p, step, kStone);
            if (n == 5) return fkNone;
            overline = overline || n > 5;
        }
        if (overline) return fkOverline;
        std::array<int, 4> perLine{};
        int fours = 0;
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            perLine[i] = Fours(p, kSteps[i]);
            fours += perLine[i];
        }
        if (fours >= 2) return fkDoubleFour;
        int threes = 0;
        for (std::size_t i = 0; i < kSteps.size(); ++i)
            if (perLine[i] == 0 && IsThree(p, kSteps[i])) ++threes;
        if (threes >= 2) return fours == 1 ? fkFourThreeThree : fkDoubleThree;
        return fkNone;
    }

private:
    std::array<std::int8_t, kWide * kWide> cells_;
};

} // namespace

std::uint8_t ForbiddenVerdict(const TBoard& board, TCell cell) {
    if (!cell.OnBoard() || board[cell.Index()] != kEmptyCell) return fkNone;
    TAnalysis a(board);
    const int p = Framed(cell);
    a.Put(p, kStone);
    return a.Placed(p);
}

} // namespace penta::frozen
