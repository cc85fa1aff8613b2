#include "platform/AxisTicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::charts {

namespace {

// The first try of a horizontal axis: about one label per this many pixels.
constexpr int kFirstLabelPitch = 50;

// The smallest of 1, 2, 5 x 10^k that is at least span / count.
double StepFor(double span, double count) {
    if (!(span > 0) || !(count >= 1)) return 0;
    const double raw = span / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw * (1 - 1e-9)) return m * decade;
    return 10 * decade;
}

double NextStep(double step) {
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    return (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * decade;
}

std::string FormatValue(double value, int decimals) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<Tick> MakeTicks(const Range& r, double step) {
    std::vector<Tick> ticks;
    if (!r.valid || !(step > 0) || !std::isfinite(step)) return ticks;
    const double k0 = std::ceil(r.low / step - 1e-9), k1 = std::floor(r.high / step + 1e-9);
    if (!(k1 - k0 < 1000)) return ticks;
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 15);
    for (double k = k0; k <= k1; ++k) {
        double v = k * step;
        if (std::abs(v) < step * 1e-9) v = 0;  // no "-0"
        ticks.push_back({v, FormatValue(v, decimals)});
    }
    return ticks;
}

}  // namespace

Range Widened(Range r) {
    if (!r.valid) return r;
    if (r.low > r.high) std::swap(r.low, r.high);
    if (r.low == r.high) {
        if (r.low == 0) {
            r.high = 1;
        } else {
            r.low -= 1;
            r.high += 1;
        }
    }
    r.valid = std::isfinite(r.low) && std::isfinite(r.high) && std::isfinite(r.high - r.low);
    return r;
}

std::vector<Tick> VerticalTicks(const Range& r, int pixels, int labelPitch) {
    if (!r.valid || labelPitch <= 0) return {};
    return MakeTicks(r, StepFor(r.high - r.low, std::max(1, pixels / labelPitch)));
}

std::vector<Tick> HorizontalTicks(const Range& r, int pixels, const std::function<int(const std::string&)>& textWidth,
                                  int gap) {
    std::vector<Tick> ticks;
    if (!r.valid) return ticks;
    const double scale = std::abs((pixels - 1) / (r.high - r.low));
    double step = StepFor(r.high - r.low, std::max(1, pixels / kFirstLabelPitch));
    for (int tries = 0; tries < 40 && step > 0 && std::isfinite(step); ++tries, step = NextStep(step)) {
        ticks = MakeTicks(r, step);
        int widest = 0;
        for (const Tick& t : ticks) widest = std::max(widest, textWidth(t.text));
        if (step * scale >= widest + gap) break;
    }
    return ticks;
}

}  // namespace platform::charts
