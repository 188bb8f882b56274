#pragma once
// Frames and stamps drawn smaller in proportion. Their sizes in pixels are
// meant for a clone of the clone size; on a clone that keeps a smaller size
// (its picture is smaller and is not enlarged) they shrink with it, so that
// the clone looks like the larger one, made smaller.
#include <cstdint>

namespace galvora {

// A measure in pixels at scale (1 leaves it as it is, below 1 shrinks it):
// rounded to the nearest pixel, and one that was not 0 stays one pixel at
// least, with its sign.
int32_t scaled_measure(int32_t pixels, double scale);

}  // namespace galvora
