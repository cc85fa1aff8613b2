#pragma once
// The ranges of a chart's axes and their labelled ticks: steps of 1, 2 and
// 5 x 10^k, labelled with as many decimals as the step needs.
#include <functional>
#include <string>
#include <vector>

namespace platform::charts {

struct Range {
    double low = 0, high = 0;
    bool valid = false;
};

struct Tick {
    double value;
    std::string text;
};

// A range an axis can draw: ordered, finite and not empty. An empty range
// becomes 0 .. 1 around zero, v - 1 .. v + 1 elsewhere (the neighbouring
// doubles where those round to v); one narrower than
// 1e-300 that width about its middle; a range that is not finite, or whose
// width is not, is invalid.
Range Widened(Range r);

// Ticks come in ascending order, at most a thousand, and no two neighbouring
// labels read the same: where a double or fifteen decimals cannot tell two
// ticks apart, one is left out. A value that the decimals show as zero
// reads "0", never "-0". *repeated (when given) is set when labels at
// the step taken cannot tell neighbouring ticks apart, shown or not.

// The ticks of a vertical axis `pixels` long: at most one label per
// `labelPitch` pixels. None for an invalid or empty range.
std::vector<Tick> VerticalTicks(const Range& r, int pixels, int labelPitch, bool* repeated = nullptr);

// The ticks of a horizontal axis `pixels` long: the smallest step whose
// labels, measured by `textWidth`, stay `gap` pixels apart. None for an
// invalid or empty range.
std::vector<Tick> HorizontalTicks(const Range& r, int pixels, const std::function<int(const std::string&)>& textWidth,
                                  int gap, bool* repeated = nullptr);

}  // namespace platform::charts
