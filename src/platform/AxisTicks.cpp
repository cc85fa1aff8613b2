#include "platform/AxisTicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::charts {

namespace {

// The first try of a horizontal axis: about one label per this many pixels.
constexpr int kFirstLabelPitch = 50;
// An axis with more labels than this gets none.
constexpr double kMostTicks = 1000;
// Labels show no more decimals than this.
constexpr int kMostDecimals = 15;
// The narrowest range an axis draws: any number of pixels over it still
// gives a finite scale.
constexpr double kNarrowest = 1e-300;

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
    std::string text(buffer, result.ptr);
    // A value that rounds to zero reads as zero: "-0.000" would read as a
    // value of its own beside "0.000".
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// The multiples of step within r, each with a label of as many decimals as
// the step needs, fifteen at most. Far from zero k * step can repeat a value
// or a label; such a tick is left out. `repeated` says that labels at this
// step cannot tell neighbouring multiples apart, even where the range holds
// one tick or none.
std::vector<Tick> MakeTicks(const Range& r, double step, bool& repeated) {
    std::vector<Tick> ticks;
    if (!r.valid || !(step > 0) || !std::isfinite(step)) return ticks;
    const double k0 = std::ceil(r.low / step - 1e-9), k1 = std::floor(r.high / step + 1e-9);
    if (!(k1 - k0 < kMostTicks)) return ticks;
    const int needed = static_cast<int>(std::clamp(-std::floor(std::log10(step) + 1e-9), -400.0, 400.0));
    const int decimals = std::clamp(needed, 0, kMostDecimals);
    if (needed > kMostDecimals || !((k0 + 1) * step > k0 * step) ||
        FormatValue(k0 * step, decimals) == FormatValue((k0 + 1) * step, decimals))
        repeated = true;
    // Counted in whole numbers: above 2^53, k0 + 1 == k0.
    const int count = k1 >= k0 ? static_cast<int>(k1 - k0) + 1 : 0;
    for (int i = 0; i < count; ++i) {
        double v = (k0 + i) * step;
        if (std::abs(v) < step * 1e-9) v = 0;  // zero itself, not k * step rounded near it
        if (!ticks.empty() && !(v > ticks.back().value)) {
            repeated = true;
            continue;
        }
        std::string text = FormatValue(v, decimals);
        if (!ticks.empty() && text == ticks.back().text) {
            repeated = true;
            continue;
        }
        ticks.push_back({v, std::move(text)});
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
        if (r.low == r.high) {  // past 2^53, v + 1 == v
            r.low = std::nextafter(r.low, -std::numeric_limits<double>::infinity());
            r.high = std::nextafter(r.high, std::numeric_limits<double>::infinity());
        }
    }
    r.valid = std::isfinite(r.low) && std::isfinite(r.high) && std::isfinite(r.high - r.low);
    if (r.valid && r.high - r.low < kNarrowest) {
        // Pixels per unit would pass the largest double.
        const double middle = r.low / 2 + r.high / 2;
        r.low = middle - kNarrowest / 2;
        r.high = middle + kNarrowest / 2;
    }
    return r;
}

std::vector<Tick> VerticalTicks(const Range& r, int pixels, int labelPitch, bool* repeated) {
    bool repeats = false;
    std::vector<Tick> ticks;
    if (r.valid && labelPitch > 0) ticks = MakeTicks(r, StepFor(r.high - r.low, std::max(1, pixels / labelPitch)), repeats);
    if (repeated) *repeated = repeats;
    return ticks;
}

std::vector<Tick> HorizontalTicks(const Range& r, int pixels, const std::function<int(const std::string&)>& textWidth,
                                  int gap, bool* repeated) {
    std::vector<Tick> ticks;
    bool repeats = false;
    if (r.valid) {
        const double scale = std::abs((pixels - 1) / (r.high - r.low));
        double step = StepFor(r.high - r.low, std::max(1, pixels / kFirstLabelPitch));
        for (int tries = 0; tries < 40 && step > 0 && std::isfinite(step); ++tries, step = NextStep(step)) {
            repeats = false;
            ticks = MakeTicks(r, step, repeats);
            int widest = 0;
            for (const Tick& t : ticks) widest = std::max(widest, textWidth(t.text));
            if (step * scale >= widest + gap) break;
        }
    }
    if (repeated) *repeated = repeats;
    return ticks;
}

}  // namespace platform::charts
