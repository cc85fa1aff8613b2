#include "dsp/LowPass.h"

#include <cmath>
#include <cstddef>

namespace {

// Histories of the two sections, kept in locals so that the loop keeps them
// in registers; stored back into the members once per run.
struct Biquads {
    double k1, c1, d1, k2, c2, d2;
    double x1, x2, y1, y2, z1, z2;
    double y0, z0;

    // One sample through both sections. The grouping is the one the filter is
    // defined by: the build forbids contraction, so the bits do not depend on
    // the compiler.
    inline double Step(double x) {
        const double y = k1 * ((2 * x1 + x) + x2) + (c1 * y1 - d1 * y2);
        const double z = k2 * ((2 * y1 + y) + y2) + (c2 * z1 - d2 * z2);
        y0 = y;
        z0 = z;
        y2 = y1;
        y1 = y;
        x2 = x1;
        x1 = x;
        z2 = z1;
        z1 = z;
        return z;
    }
};

}  // namespace

void LowPassFilter::koeff(double cutoff) {
    FilterSampleRate = 600.0;
    const double fs = FilterSampleRate;
    // The constants are the stored ones, not the exact values of pi and 2*sin(k*pi/8).
    const double fp = std::tan(3.14159265359 * cutoff / 600.0) * 190.98593171026184;
    const double w = fp * 6.283185307;
    const double g = 4.0 * fs * fs;
    const double w2 = w * w;
    const double l1 = 0.765366865 * (fs + fs) * w;
    const double l2 = (fs + fs) * 1.847759065 * w;
    const double a1 = g + l1 + w2;
    const double a2 = g + l2 + w2;
    FilterK1 = w2 / a1;
    FilterC1 = 2 * (g - w2) / a1;
    FilterD1 = (g - l1 + w2) / a1;
    FilterK2 = w2 / a2;
    FilterC2 = 2 * (g - w2) / a2;
    FilterD2 = (g - l2 + w2) / a2;
}

void LowPassFilter::Run(const DynamicArray<double>& in, DynamicArray<double>& out, double cutoff,
                        int32_t numSamples) {
    koeff(cutoff);

    Biquads f{FilterK1, FilterC1, FilterD1, FilterK2, FilterC2, FilterD2, 0, 0, 0, 0, 0, 0, 0, 0};

    // Every index below both lengths is valid: run those unchecked.
    const std::ptrdiff_t safeIn = in.SafeCount(numSamples);
    const std::ptrdiff_t safe = out.SafeCount(safeIn);
    const double* src = in.data();
    double* dst = out.data();
    for (std::ptrdiff_t i = 0; i < safe; ++i) dst[i] = f.Step(src[i]);

    auto storeBack = [&] {
        FilterX1 = f.x1;
        FilterX2 = f.x2;
        FilterY0 = f.y0;
        FilterY1 = f.y1;
        FilterY2 = f.y2;
        FilterZ0 = f.z0;
        FilterZ1 = f.z1;
        FilterZ2 = f.z2;
    };

    storeBack();

    if (safe < numSamples) {
        // One array is short: fail at the same access a checked loop fails at,
        // the input read before the output write of the same sample.
        const double x = in[safe];
        f.Step(x);
        storeBack();
        out[safe] = f.z0;  // throws: the output is the short one
    }
}
