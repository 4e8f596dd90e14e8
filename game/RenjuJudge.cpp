#include "game/RenjuJudge.h"

#include <bit>

namespace penta {

namespace {

// ---- Half lines ------------------------------------------------------------------
// What a line through a black stone can hold is fixed by the cells within kReach on
// either side: a five or a four through the stone, a straight four one more stone
// makes, and whether its run is longer than five. A half line is those cells on one
// side, nearest first, up to the first cell that is neither black nor empty (a white
// stone or the edge): no run through the stone passes it, so nothing beyond counts.
// Key: (1 << L) - 1 + bits, where L is the number of cells before that end (kReach:
// none within reach) and bit i is set for a black stone at cell i + 1.
constexpr int kReach = 5;
constexpr int kHalfKeys = (1 << (kReach + 1)) - 1;
static_assert(kHalfKeys == 63);

// Board index steps of the four lines: column, diagonal, row, anti-diagonal.
constexpr std::array<int, 4> kSteps = [] {
    std::array<int, 4> steps{};
    for (std::size_t d = 0; d < steps.size(); ++d)
        steps[d] = kLineDirections[d].dY * kBoardSize + kLineDirections[d].dX;
    return steps;
}();

enum class TRun : std::uint8_t { Short, Five, Over };

// What one line through a black stone holds.
struct TLineFacts {
    TRun Run = TRun::Short;        // the stone's unbroken run: under five, exactly five, longer
    std::uint8_t Fours = 0;        // empty cells that make an exact five with it; a straight four counts once
    std::uint16_t ThreePoints = 0; // bit k + 4: the cell k steps along makes a straight four through it
};

// A line of the table's making: the stone in the middle, the two half lines of a key
// pair beside it, ends and everything past them walled, and one more wall on each side
// so that no walk leaves the array.
class TLineModel {
public:
    TLineModel(int backKey, int forwardKey) {
        cells_.fill(kWall);
        cells_[kMiddle] = kStone;
        Fill(backKey, -1);
        Fill(forwardKey, 1);
    }

    TLineFacts Facts() {
        TLineFacts f;
        const int run = Run();
        f.Run = run == 5 ? TRun::Five : run > 5 ? TRun::Over : TRun::Short;
        bool straight = false;
        f.Fours = static_cast<std::uint8_t>(Fours(&straight));
        for (int k = -4; k <= 4; ++k) {
            if (k == 0 || cells_[kMiddle + k] != kOpen) continue;
            cells_[kMiddle + k] = kStone;
            Fours(&straight);
            if (straight) f.ThreePoints |= static_cast<std::uint16_t>(1u << (k + 4));
            cells_[kMiddle + k] = kOpen;
        }
        return f;
    }

private:
    static constexpr int kMiddle = kReach + 1;
    enum : std::uint8_t { kOpen, kStone, kWall };

    void Fill(int key, int side) {
        int length = 0;
        while ((1 << (length + 1)) - 1 <= key) ++length;
        const int bits = key - ((1 << length) - 1);
        for (int i = 0; i < length; ++i) cells_[kMiddle + side * (i + 1)] = (bits >> i) & 1 ? kStone : kOpen;
    }

    int Run() const {
        int n = 1;
        for (int q = kMiddle + 1; cells_[q] == kStone; ++q) ++n;
        for (int q = kMiddle - 1; cells_[q] == kStone; --q) ++n;
        return n;
    }

    // The cells that make an exact five through the middle; a straight four (its two
    // five points five apart) counts once.
    int Fours(bool* straight) {
        int first = 0, last = 0, count = 0;
        for (int k = -4; k <= 4; ++k) {
            if (k == 0 || cells_[kMiddle + k] != kOpen) continue;
            cells_[kMiddle + k] = kStone;
            if (Run() == 5) {
                if (count == 0) first = k;
                last = k;
                ++count;
            }
            cells_[kMiddle + k] = kOpen;
        }
        *straight = count == 2 && last - first == 5;
        return *straight ? 1 : count;
    }

    std::array<std::uint8_t, 2 * kMiddle + 1> cells_{};
};

struct TJudgeTables {
    // [back key * kHalfKeys + forward key]
    std::array<TLineFacts, kHalfKeys * kHalfKeys> Lines{};
    // [direction][cell]: cells on the board within kReach backward, forward.
    std::array<std::array<std::uint8_t, kCellCount>, 4> Back{}, Forward{};

    TJudgeTables() {
        for (int b = 0; b < kHalfKeys; ++b)
            for (int f = 0; f < kHalfKeys; ++f) Lines[b * kHalfKeys + f] = TLineModel(b, f).Facts();
        for (std::size_t d = 0; d < kLineDirections.size(); ++d)
            for (int i = 0; i < kCellCount; ++i) {
                Back[d][i] = CellsOnBoard(TCell::FromIndex(i), -kLineDirections[d].dX, -kLineDirections[d].dY, kReach);
                Forward[d][i] = CellsOnBoard(TCell::FromIndex(i), kLineDirections[d].dX, kLineDirections[d].dY, kReach);
            }
    }
};

const TJudgeTables& Tables() {
    static const TJudgeTables tables;
    return tables;
}

// A white stone, or any value that is neither black nor empty, ends a half line.
inline int HalfKey(const std::int32_t* board, int index, int step, int count) {
    int bits = 0, length = 0;
    for (; length < count; ++length) {
        index += step;
        const std::int32_t v = board[index];
        if (v == kBlack) bits |= 1 << length;
        else if (v != kEmptyCell) break;
    }
    return (1 << length) - 1 + bits;
}

// The four lines through a black stone on p, as far as they decide alone; p's own
// cell is not read. Threes still to check: the straight-four points of each line
// without a four.
struct TLook {
    bool Five = false;
    bool Decided = true;
    std::uint8_t Kind = fkNone; // when decided
    int Fours = 0;
    std::array<std::uint16_t, 4> ThreePoints{};
};

TLook Look(const std::int32_t* board, int p) {
    const TJudgeTables& t = Tables();
    TLook look;
    bool overline = false;
    int threeLines = 0;
    for (std::size_t d = 0; d < kSteps.size(); ++d) {
        const int back = HalfKey(board, p, -kSteps[d], t.Back[d][p]);
        const int forward = HalfKey(board, p, kSteps[d], t.Forward[d][p]);
        const TLineFacts& f = t.Lines[back * kHalfKeys + forward];
        if (f.Run == TRun::Five) {
            look.Five = true;
            return look;
        }
        overline = overline || f.Run == TRun::Over;
        look.Fours += f.Fours;
        if (f.Fours == 0 && f.ThreePoints != 0) {
            look.ThreePoints[d] = f.ThreePoints;
            ++threeLines;
        }
    }
    if (overline) look.Kind = fkOverline;
    else if (look.Fours >= 2) look.Kind = fkDoubleFour;
    else look.Decided = threeLines < 2;
    return look;
}

std::uint8_t Verdict(TBoard& board, int p, const TLook& look);

// A three is real when one of its straight-four points makes no five and is not
// forbidden itself, judged with both stones on the board.
std::uint8_t Threes(TBoard& board, int p, const TLook& look) {
    int threes = 0;
    for (std::size_t d = 0; d < kSteps.size() && threes < 2; ++d) {
        for (unsigned points = look.ThreePoints[d]; points != 0; points &= points - 1) {
            const int q = p + (std::countr_zero(points) - 4) * kSteps[d];
            board[q] = kBlack;
            const TLook there = Look(board.data(), q);
            const bool real = !there.Five && Verdict(board, q, there) == fkNone;
            board[q] = kEmptyCell;
            if (real) {
                ++threes;
                break;
            }
        }
    }
    if (threes < 2) return fkNone;
    return look.Fours == 1 ? fkFourThreeThree : fkDoubleThree;
}

// The forbidden kind of the black stone on p, whose lines look describes.
std::uint8_t Verdict(TBoard& board, int p, const TLook& look) {
    if (look.Five) return fkNone;
    return look.Decided ? look.Kind : Threes(board, p, look);
}

// A stone of color on cell: any value other than black and empty reads as white.
bool Holds(const TBoard& board, TCell c, std::uint8_t color) {
    if (!c.OnBoard() || board[c.Index()] == kEmptyCell) return false;
    return (board[c.Index()] == kBlack ? kBlack : kWhite) == color;
}

// Length of the unbroken run of color through cell along d, cell included.
int RunThrough(const TBoard& board, TCell cell, TDirection d, std::uint8_t color) {
    int n = 1;
    for (TCell c{cell.X + d.dX, cell.Y + d.dY}; Holds(board, c, color); c = {c.X + d.dX, c.Y + d.dY}) ++n;
    for (TCell c{cell.X - d.dX, cell.Y - d.dY}; Holds(board, c, color); c = {c.X - d.dX, c.Y - d.dY}) ++n;
    return n;
}

} // namespace

TForbiddenKind ExactForbiddenKind(const TBoard& board, TCell cell) {
    if (!cell.OnBoard() || board[cell.Index()] != kEmptyCell) return fkNone;
    const int p = cell.Index();
    const TLook look = Look(board.data(), p);
    if (look.Five || look.Decided) return static_cast<TForbiddenKind>(look.Kind);
    TBoard work = board;
    work[p] = kBlack;
    return static_cast<TForbiddenKind>(Threes(work, p, look));
}

TJudgement JudgeMove(const TBoard& board, TCell cell, TStoneColor color, bool forbiddenRule) {
    TJudgement j;
    if (!cell.OnBoard() || board[cell.Index()] != kEmptyCell || color > kWhite) return j;
    int longest = 0;
    bool exactFive = false;
    for (const TDirection& d : kLineDirections) {
        const int n = RunThrough(board, cell, d, color);
        exactFive = exactFive || n == 5;
        longest = n > longest ? n : longest;
    }
    const bool bound = forbiddenRule && color == kBlack;
    if (exactFive || (longest > 5 && !bound)) {
        j.Outcome = TMoveOutcome::Win;
        j.Win = exactFive ? pkFive : pkOverline;
        return j;
    }
    if (bound) {
        j.Forbidden = ExactForbiddenKind(board, cell);
        if (j.Forbidden != fkNone) j.Outcome = TMoveOutcome::Forbidden;
    }
    return j;
}

TForbiddenMap ExactForbiddenPoints(const TBoard& board) {
    TForbiddenMap kinds{};
    TBoard work = board;
    for (int p = 0; p < kCellCount; ++p) {
        if (board[p] != kEmptyCell) continue;
        const TLook look = Look(work.data(), p);
        if (look.Five || look.Decided) {
            kinds[p] = look.Kind;
            continue;
        }
        work[p] = kBlack;
        kinds[p] = Threes(work, p, look);
        work[p] = kEmptyCell;
    }
    return kinds;
}

} // namespace penta
