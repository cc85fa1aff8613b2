#include "recording/Acceleration.h"

namespace {

// Blocks of four let the compiler use vector division at -O2; the result is
// the scalar formula's, element by element.
template <bool Inverted>
void Convert(const uint32_t* __restrict raw, double* __restrict out, int64_t count, double offset,
             float sensitivity) {
    int64_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (int j = 0; j < 4; ++j)
            out[i + j] = ClipAcceleration(SignedAcceleration(raw[i + j], offset, sensitivity, Inverted));
    for (; i < count; ++i) out[i] = ClipAcceleration(SignedAcceleration(raw[i], offset, sensitivity, Inverted));
}

}  // namespace

void ConvertAccelerations(const uint32_t* raw, double* out, int64_t count, double offset, float sensitivity,
                          bool inverted) {
    if (inverted)
        Convert<true>(raw, out, count, offset, sensitivity);
    else
        Convert<false>(raw, out, count, offset, sensitivity);
}
