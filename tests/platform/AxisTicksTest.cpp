#include "platform/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::charts::HorizontalTicks;
using platform::charts::Range;
using platform::charts::Tick;
using platform::charts::VerticalTicks;
using platform::charts::Widened;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A label's width at 7 pixels a character; the gap between labels the
// chart keeps.
int TextWidth(const std::string& text) { return 7 * static_cast<int>(text.size()); }
constexpr int kGap = 8;
// A vertical axis puts at most one label per 24 pixels.
constexpr int kPitch = 24;

int DecimalsOf(const std::string& text) {
    const auto point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The labels of an axis from the data range it shows, as a chart draws them:
// the range widened, then ticked along its length.
TEST(AxisTicks, LabelsForRangeAndLength) {
    enum Axis { kVertical, kHorizontal };
    struct Case {
        const char* name;
        double low, high;
        Axis axis;
        int pixels;
        std::vector<std::string> labels;
    };
    const std::string e20 = "200000000000000000000";
    const Case cases[] = {
        {"ordinary", 0, 100, kVertical, 400, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {"ordinary along X", 0, 999, kHorizontal, 600,
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
        {"fractions", -1.3, 2.6, kVertical, 200, {"-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
        {"negative", -7.5, -2.5, kHorizontal, 300, {"-7", "-6", "-5", "-4", "-3"}},
        {"reversed", 10, 0, kVertical, 100, {"0", "5", "10"}},
        {"tiny", 0, 1e-12, kVertical, 100, {"0.0000000000000", "0.0000000000005", "0.0000000000010"}},
        {"tinier than fifteen decimals", 0, 1e-16, kVertical, 100,
         {"0.000000000000000", "0.000000000000000", "0.000000000000000"}},
        {"huge", -3e20, 3e20, kVertical, 100, {"-" + e20, "0", e20}},
        {"labels too wide: a longer step", 0, 1e7, kHorizontal, 100, {"0", "10000000"}},
        {"no room at all: one label", 0, 10, kHorizontal, 1, {"0"}},
        {"a thousand labels or more: none", 0, 1, kVertical, 100000, {}},
        {"zero width at zero: 0 .. 1", 0, 0, kVertical, 200, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"zero width elsewhere: one either side", 5, 5, kVertical, 200,
         {"4.0", "4.5", "5.0", "5.5", "6.0"}},
        {"infinite end", 0, kInf, kVertical, 400, {}},
        {"NaN end", kNaN, 1, kHorizontal, 400, {}},
        {"width beyond a double", -1e308, 1e308, kVertical, 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Range r = Widened({c.low, c.high, true});
        const std::vector<Tick> ticks =
            c.axis == kVertical ? VerticalTicks(r, c.pixels, kPitch) : HorizontalTicks(r, c.pixels, TextWidth, kGap);
        std::vector<std::string> labels;
        for (const Tick& t : ticks) {
            labels.push_back(t.text);
            // Each label reads as its value, to its last digit.
            const double lastDigit = std::pow(10.0, -DecimalsOf(t.text));
            EXPECT_NEAR(std::stod(t.text), t.value, lastDigit / 2 + 1e-9 * std::abs(t.value)) << t.text;
        }
        EXPECT_EQ(labels, c.labels);
    }
}

}  // namespace
