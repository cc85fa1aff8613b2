#pragma once
// Raw word to acceleration in m/s^2. The Open command and the invert boxes
// must give the same bits, so both go through these.
#include <cstdint>

constexpr double AccelerationLimit = 250.0;

// (raw - offset) / sensitivity in double precision, negated unless inverted.
inline double SignedAcceleration(uint32_t raw, double offset, float sensitivity, bool inverted) {
    const double v = (static_cast<double>(raw) - offset) / static_cast<double>(sensitivity);
    return inverted ? v : -v;
}

// Beyond +-250 a value is taken as a glitch and becomes 0.0; exactly +-250
// and NaN pass.
inline double ClipAcceleration(double a) {
    return (a > AccelerationLimit || a < -AccelerationLimit) ? 0.0 : a;
}

// out[i] = ClipAcceleration(SignedAcceleration(raw[i], ...)) for i < count.
// The arrays must not overlap.
void ConvertAccelerations(const uint32_t* raw, double* out, int64_t count, double offset, float sensitivity,
                          bool inverted);
