/*
 * Adapts hall cells and limits to the core tree search, turning the reply's deadline into the
 * search's stop callback.
 */
#include "tools/ai/TreeSearch.h"

namespace penta::hall {

namespace {

penta::TTreeLimits CoreLimits(const TreeLimits& limits) {
    return {.Depth = limits.depth, .Width = limits.width, .MaxNodes = limits.maxNodes, .Table = limits.table};
}

} // namespace

std::int64_t TreeSearch::value(const Board& board, TStoneColor toMove, bool rule, const TreeLimits& limits,
                               Deadline* deadline) {
    // The lambda is built even without a deadline but passed only when one is given, so it is
    // never called on null.
    const penta::TTreeStop stop = [deadline] { return deadline->passed(); };
    return penta::TreeValue(board, toMove, rule, CoreLimits(limits), deadline ? &stop : nullptr);
}

TreeChoice TreeSearch::best(const Board& board, TStoneColor toMove, bool rule,
                            const std::vector<std::pair<int, int>>& moves, const TreeLimits& limits,
                            Deadline& deadline) {
    std::vector<TCellIndex> indices;
    indices.reserve(moves.size());
    // A cell off the board is passed over by the search as a taken one.
    for (const auto& [x, y] : moves) indices.push_back(onBoard(x, y) ? cellIndex(x, y) : -1);
    const penta::TTreeStop stop = [&deadline] { return deadline.passed(); };
    const penta::TTreeChoice choice = penta::TreeBest(board, toMove, rule, indices, CoreLimits(limits), &stop);
    // With no usable index from the search, the first move offered is kept; an empty list gives
    // (-1, -1).
    std::pair<int, int> cell = moves.empty() ? std::pair{-1, -1} : moves.front();
    // Index i maps to (i % kBoardSize, i / kBoardSize), the inverse of cellIndex.
    if (choice.Index >= 0 && choice.Index < kCells) cell = {choice.Index % kBoardSize, choice.Index / kBoardSize};
    return {cell, choice.Value, choice.Depth, choice.Nodes};
}

} // namespace penta::hall
