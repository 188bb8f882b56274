/*
 * Scales pixel measures below 1. For example, 3 at 0.1 rounds to 0 and is kept as 1, while -3 is
 * kept as -1.
 */
#include "effects/effect_scale.h"

#include <cmath>

namespace galvora {

int32_t scaled_measure(int32_t pixels, double scale) {
    // NaN fails both comparisons, so it also leaves the measure unchanged.
    if (!(scale > 0 && scale < 1) || pixels == 0) return pixels;
    const auto shrunk = static_cast<int32_t>(std::lround(pixels * scale));
    if (shrunk != 0) return shrunk;
    return pixels > 0 ? 1 : -1;
}

}  // namespace galvora
