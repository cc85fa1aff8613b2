#include "dsp/ImpactCounting.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ImpactTables::FillLevels() {
    for (int k = 0; k < ImpactClassCount; ++k) ICILevels[k] = 20.0 + 10.0 * k;
}

namespace {

// First index in [from, to) whose value is at least the threshold, or to.
// Nearly every sample of a channel lies below it, so this is the hot loop:
// blocks of eight compared at once. A NaN compares false and is passed over.
std::ptrdiff_t NextStart(const double* a, std::ptrdiff_t from, std::ptrdiff_t to) {
    std::ptrdiff_t i = from;
#if defined(__SSE2__)
    const __m128d t = _mm_set1_pd(ImpactThreshold);
    for (; i + 8 <= to; i += 8) {
        const __m128d m0 = _mm_cmpge_pd(_mm_loadu_pd(a + i), t);
        const __m128d m1 = _mm_cmpge_pd(_mm_loadu_pd(a + i + 2), t);
        const __m128d m2 = _mm_cmpge_pd(_mm_loadu_pd(a + i + 4), t);
        const __m128d m3 = _mm_cmpge_pd(_mm_loadu_pd(a + i + 6), t);
        if (_mm_movemask_pd(_mm_or_pd(_mm_or_pd(m0, m1), _mm_or_pd(m2, m3))) != 0) break;
    }
#endif
    for (; i < to; ++i)
        if (a[i] >= ImpactThreshold) return i;
    return to;
}

// Peaks above the top level all go to the top class: no impact is lost.
void AddToClass(double peak, const double (&levels)[ImpactClassCount], double (&row)[ImpactClassCount]) {
    for (int k = 0; k + 1 < ImpactClassCount; ++k)
        if (levels[k] < peak && peak <= levels[k + 1]) row[k] += 1.0;
    if (levels[ImpactClassCount - 1] < peak) row[ImpactClassCount - 1] += 1.0;
}

}  // namespace

void CountImpacts(const DynamicArray<double>& samples, int32_t numSamples, int64_t fileSampleCount,
                  const double (&levels)[ImpactClassCount], double (&row)[ImpactClassCount]) {
    if (numSamples <= 0) return;
    const std::ptrdiff_t n = numSamples;
    // Indices below this are read unchecked; the first read at or past it goes
    // through the checked access and raises the range error there.
    const std::ptrdiff_t readable = samples.SafeCount(n);
    const double* a = samples.data();

    std::ptrdiff_t c = 0;
    while (c < n) {
        if (c < readable) c = NextStart(a, c, readable);
        if (c >= n) return;
        if (c >= readable) (void)samples[c];  // throws

        // An impact starts at c. Near the end of the file it ends the scan
        // (written as c + 360 >= N so that no value of N can overflow).
        if (c + ImpactWindow >= fileSampleCount) return;

        // The peak search stops at the last sample: what lies past it is no
        // part of the recording.
        const std::ptrdiff_t last = std::min<std::ptrdiff_t>(c + ImpactWindow, n - 1);
        if (last >= readable) (void)samples[readable];  // throws
        double peak = a[c];
        std::ptrdiff_t peakAt = 0;  // j*: offset of the peak from c + 1
        for (std::ptrdiff_t i = c + 1; i <= last; ++i) {
            if (a[i] > peak) {
                peak = a[i];
                peakAt = i - c - 1;
            }
        }

        AddToClass(peak, levels, row);
        c += peakAt >= 1 ? peakAt + ImpactWindow : ImpactWindow + 1;
    }
}
