/*
 * Picks a cell for color in a fixed order: its own five, a block of the opponent's five, then
 * among the 24 best-scored cells one leaving color two winning replies, one that would give the
 * opponent two, and finally the top-scored allowed cell. Candidates are empty cells within two of
 * a stone.
 */
#include "tools/ai/MovePicker.h"

#include "game/MoveGenerator.h"

#include <algorithm>
#include <array>
#include <vector>

namespace penta::hall {

namespace {

bool nearStones(const Board& b, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (onBoard(nx, ny) && b[cellIndex(nx, ny)] != kEmpty) return true;
        }
    return false;
}

bool wins(const Board& b, int x, int y, TStoneColor color, bool rule) {
    return JudgeMove(b, {x, y}, color, rule).Outcome == TMoveOutcome::Win;
}

bool allowed(const Board& b, int x, int y, TStoneColor color, bool rule) {
    // Only black under the forbidden rule is restricted.
    return !(rule && color == kBlack) || ExactForbiddenKind(b, {x, y}) == fkNone;
}

} // namespace

std::int64_t MovePicker::windowScore(const Board& b, int x, int y, TStoneColor color) {
    return WindowScore(b, {x, y}, color);
}

int MovePicker::winningReplies(const Board& board, int x, int y, TStoneColor color, bool rule) {
    Board b = board;
    // Placing on a copy keeps the caller's board intact; only cells within four along each line
    // can complete a five through (x, y).
    b[cellIndex(x, y)] = color;
    int count = 0;
    for (auto [dx, dy] : kLineDirections)
        for (int k = -4; k <= 4; ++k) {
            int cx = x + k * dx, cy = y + k * dy;
            if (k != 0 && onBoard(cx, cy) && b[cellIndex(cx, cy)] == kEmpty && wins(b, cx, cy, color, rule)) ++count;
        }
    return count;
}

std::optional<std::pair<int, int>> MovePicker::pick(const Board& b, TStoneColor color, bool rule) {
    const TStoneColor other = OtherColor(color);
    std::vector<std::pair<int, int>> candidates;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (b[cellIndex(x, y)] == kEmpty && nearStones(b, x, y)) candidates.emplace_back(x, y);
    if (candidates.empty()) {
        // No candidate means no stone near any empty cell, as on an empty board: the centre, then
        // the first empty cell, else nullopt for a full board.
        if (b[cellIndex(7, 7)] == kEmpty) return std::pair{7, 7};
        for (int i = 0; i < kCells; ++i)
            if (b[i] == kEmpty) return std::pair{i % kBoardSize, i / kBoardSize};
        return std::nullopt;
    }

    for (auto [x, y] : candidates)
        if (wins(b, x, y, color, rule)) return std::pair{x, y};
    for (auto [x, y] : candidates)
        if (wins(b, x, y, other, rule) && allowed(b, x, y, color, rule)) return std::pair{x, y};

    struct Scored {
        std::pair<int, int> cell;
        std::int64_t score;
    };
    std::vector<Scored> scored;
    for (auto cell : candidates) {
        auto [x, y] = cell;
        std::int64_t attack = windowScore(b, x, y, color);
        std::int64_t defence = windowScore(b, x, y, other);
        // A cell scoring 5 for color and 6 for the opponent gets 5*12 + 6*10 = 120, so attack
        // weighs more.
        scored.push_back({cell, attack * 12 + defence * 10});
    }
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& c) { return a.score > c.score; });
    // std::sort is not stable, so the order among equal scores is unspecified.
    if (scored.size() > 24) scored.resize(24);

    // Threats that win next move: an own open four first, then the opponent's.
    for (const Scored& s : scored) {
        auto [x, y] = s.cell;
        if (allowed(b, x, y, color, rule) && winningReplies(b, x, y, color, rule) >= 2) return s.cell;
    }
    for (const Scored& s : scored) {
        auto [x, y] = s.cell;
        if (allowed(b, x, y, color, rule) && winningReplies(b, x, y, other, rule) >= 2) return s.cell;
    }
    for (const Scored& s : scored) {
        auto [x, y] = s.cell;
        if (allowed(b, x, y, color, rule)) return s.cell;
    }
    // Reached only when no top-24 cell is allowed.
    for (auto [x, y] : candidates)
        if (allowed(b, x, y, color, rule)) return std::pair{x, y};
    return std::nullopt;
}

} // namespace penta::hall
