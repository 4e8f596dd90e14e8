/*
 * Gathers every run that forEachOpaqueRun reports into a vector, in its order: row by row, left to
 * right.
 */
#include "drawing/PixelRuns.h"

namespace penta {

std::vector<PixelRun> opaqueRuns(const std::uint8_t* row0, int width, int height, std::ptrdiff_t stride,
                                 TColor transparent, int tolerance) {
    std::vector<PixelRun> runs;
    forEachOpaqueRun(row0, width, height, stride, transparent, tolerance,
                     [&](const PixelRun& run) { runs.push_back(run); });
    return runs;
}

} // namespace penta
