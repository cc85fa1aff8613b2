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

// "-0", "-0.000": a minus sign before nothing but zeros.
bool ReadsAsNegativeZero(const std::string& text) {
    return !text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos;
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
        // Fifteen decimals read the three ticks alike: one label.
        {"tinier than fifteen decimals", 0, 1e-16, kVertical, 100, {"0.000000000000000"}},
        // Values below zero that fifteen decimals show as zero are labelled
        // as zero, never "-0.000000000000000" beside "0.000000000000000".
        {"across zero, finer than fifteen decimals", -1e-15, 1e-15, kVertical, 512,
         {"-0.000000000000001", "0.000000000000000", "0.000000000000001"}},
        {"across zero, far finer than fifteen decimals", -7e-19, 7e-19, kVertical, 1570, {"0.000000000000000"}},
        {"across zero along X", -3e-16, 2e-15, kHorizontal, 2000, {"0.000000000000000", "0.000000000000001", "0.000000000000002"}},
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

// Ranges no zoom should reach but SetMinMax can set: the labels stay few,
// ascending and apart, and none is lost where a double tells ticks apart.
TEST(AxisTicks, AnyRangeGivesFewDistinctLabels) {
    const double big = 1e17;  // past 2^53: k + 1 == k
    const double ulp5 = std::nextafter(1e5, kInf) - 1e5;
    struct Case {
        const char* name;
        double low, high;
        // Some label had to go at 400 pixels; the wide labels of a
        // horizontal axis take longer steps, which often read apart.
        bool verticalRepeats, horizontalRepeats;
    };
    const Case cases[] = {
        {"past 2^53", big, big + 64, true, false},
        {"past 2^53, negative", -big - 64, -big, true, false},
        {"just past 2^53", 9007199254740992.0, 9007199254740992.0 + 8, true, false},
        {"huge", 1e300, 1.5e300, false, false},
        {"huge across zero", -1e307, 1e307, false, false},
        {"a few units in the last place", 1e5, 1e5 + 3 * ulp5, true, false},
        {"tiny around a large value", 1e6, 1e6 + 1e-9, true, false},
        {"below the normal doubles", 0, 1e-310, true, true},
        {"around zero in the last place", -5e-324, 5e-324, true, true},
        {"around zero, far below fifteen decimals", -7e-19, 3e-19, true, true},
        {"ordinary", -12.5, 80, false, false},
        {"one value past 2^53", big, big, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Range r = Widened({c.low, c.high, true});
        ASSERT_TRUE(r.valid);
        for (int pixels : {1, 50, 400, 2000, 100000}) {
            SCOPED_TRACE(pixels);
            bool verticalRepeats = false, horizontalRepeats = false;
            for (const auto& ticks : {VerticalTicks(r, pixels, kPitch, &verticalRepeats),
                                      HorizontalTicks(r, pixels, TextWidth, kGap, &horizontalRepeats)}) {
                EXPECT_LE(ticks.size(), 1000u);
                for (std::size_t i = 1; i < ticks.size(); ++i) {
                    EXPECT_LT(ticks[i - 1].value, ticks[i].value);
                    EXPECT_NE(ticks[i - 1].text, ticks[i].text);
                }
                for (const Tick& t : ticks) EXPECT_FALSE(ReadsAsNegativeZero(t.text)) << t.text;
            }
            if (pixels == 400) {
                EXPECT_EQ(verticalRepeats, c.verticalRepeats);
                EXPECT_EQ(horizontalRepeats, c.horizontalRepeats);
            }
        }
    }
}

// A step finer than the labels can show is told even where the axis is too
// short for more than one label.
TEST(AxisTicks, StepFinerThanTheLabelsIsToldWithOneTick) {
    for (int pixels : {10, 30}) {
        SCOPED_TRACE(pixels);
        bool vertical = false, horizontal = false;
        const Range r = Widened({0, 1e-17, true});
        EXPECT_LE(VerticalTicks(r, pixels, kPitch, &vertical).size(), 1u);
        EXPECT_LE(HorizontalTicks(r, pixels, TextWidth, kGap, &horizontal).size(), 1u);
        EXPECT_TRUE(vertical);
        EXPECT_TRUE(horizontal);
        const Range fine = Widened({0, 1e-3, true});
        VerticalTicks(fine, pixels, kPitch, &vertical);
        HorizontalTicks(fine, pixels, TextWidth, kGap, &horizontal);
        EXPECT_FALSE(vertical);
        EXPECT_FALSE(horizontal);
    }
}

}  // namespace
