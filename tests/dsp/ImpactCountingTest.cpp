/*
 * Checks CountImpacts against its class levels and against ReferenceCount, a plain form of the
 * same scan. The case tables drive the rules the reference spells out: a start is a sample of at
 * least 20, its window is up to the next 360 samples below the count, the largest value found goes
 * to the class whose range holds it, and the scan then jumps past the window. Each case builds a
 * zero channel with a few placed values, counts into one row, compares the nonzero classes and
 * checks that every other row stays zero.
 */
#include "dsp/ImpactCounting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

const double NaN = std::nan("");

// Only FillLevels is run here; each case builds a fresh Tables, so no row carries over from one
// case to the next.
struct Tables : ImpactTables {
    Tables() { FillLevels(); }
};

// A channel of zeros, as long as a load makes it (about four times the file's
// samples), with the given values placed.
DynamicArray<double> Channel(std::size_t length, const std::vector<std::pair<int, double>>& values) {
    DynamicArray<double> a;
    a.set_length(length);
    for (std::size_t i = 0; i < length; ++i) a[i] = 0.0;
    for (auto [at, v] : values) a[at] = v;
    return a;
}

// Reduces a row to its nonzero classes, so a case lists only the counts it expects; a lone 25
// gives {0: 1}.
std::map<int, double> NonZero(const double (&row)[ImpactClassCount]) {
    std::map<int, double> m;
    for (int k = 0; k < ImpactClassCount; ++k)
        if (row[k] != 0.0) m[k] = row[k];
    return m;
}

TEST(ImpactLevels, AreTwentyToTwoHundredFiftyInStepsOfTen) {
    Tables t;
    for (int k = 0; k < ImpactClassCount; ++k) EXPECT_EQ(t.ICILevels[k], 20.0 + 10 * k);
    EXPECT_EQ(t.ICILevels[23], 250.0);
}

// numSamples bounds both the scan and each window, fileSampleCount puts the end guard at
// fileSampleCount - 360, and calls repeats the count on the same row.
struct ScanCase {
    const char* name;
    std::vector<std::pair<int, double>> values;
    std::map<int, double> counts;  // class -> count; every other class stays 0
    int32_t numSamples = 3000;
    int64_t fileSampleCount = 3000;
    int calls = 1;
};

TEST(ImpactCounting, CountsByTheClassOfEachPeak) {
    // Worked skip: a start at 100 whose peak is at 105 has jStar 4, so the scan resumes at 100 + 4
    // + 360 = 464; a peak at the start or at 101 leaves jStar 0, and the scan resumes at 461.
    const ScanCase cases[] = {
        {"lone 25", {{100, 25.0}}, {{0, 1}}},
        {"lone 30 is the top of class 0", {{100, 30.0}}, {{0, 1}}},
        {"lone 30.5", {{100, 30.5}}, {{1, 1}}},
        {"lone 250 is the top of class 22", {{100, 250.0}}, {{22, 1}}},
        {"lone 20 adds nothing", {{100, 20.0}}, {}},
        {"lone 20 then a start past its window", {{100, 20.0}, {461, 25.0}}, {{0, 1}}},
        {"just below the threshold", {{100, 19.999999}}, {}},
        {"peak at 105 skips to 464: 463 unseen", {{100, 25.0}, {105, 40.0}, {463, 50.0}}, {{1, 1}}},
        {"peak at 105 skips to 464: 464 counted", {{100, 25.0}, {105, 40.0}, {464, 50.0}}, {{1, 1}, {2, 1}}},
        {"peak right after the start skips to 461", {{100, 25.0}, {101, 40.0}, {461, 50.0}}, {{1, 1}, {2, 1}}},
        {"peak at the start skips 361", {{100, 45.0}, {461, 50.0}}, {{2, 2}}},
        {"peak at the start: 460 is in its window", {{100, 45.0}, {460, 30.0}}, {{2, 1}}},
        {"peak at the window's last sample", {{100, 25.0}, {460, 90.0}, {818, 50.0}, {819, 50.0}},
         {{6, 1}, {2, 1}}},
        {"equal largest values: the earliest wins", {{100, 25.0}, {105, 40.0}, {200, 40.0}, {500, 50.0}},
         {{1, 1}, {2, 1}}},
        {"equal to the start: the start wins", {{100, 40.0}, {101, 40.0}, {461, 50.0}}, {{1, 1}, {2, 1}}},
        {"NaN is no start", {{100, NaN}, {101, 25.0}}, {{0, 1}}},
        {"NaN is no peak", {{100, 25.0}, {101, NaN}, {102, 24.0}}, {{0, 1}}},
        {"negative excursions count nothing", {{100, -200.0}, {500, -45.0}, {900, -250.0}}, {}},
        {"a deep trough inside a window", {{100, 25.0}, {150, -200.0}}, {{0, 1}}},
        {"start at 839 of 1200 is counted", {{839, 25.0}, {1199, 35.0}}, {{1, 1}}, 1200, 1200},
        {"start at 840 of 1200 ends the scan", {{400, 25.0}, {840, 25.0}, {1100, 25.0}}, {{0, 1}}, 1200, 1200},
        {"fewer than 360 samples in the file", {{10, 25.0}}, {}, 300, 300},
        {"nothing is read for zero samples", {{0, 25.0}}, {}, 0, 1200},
        {"the count bounds the scan", {{2000, 25.0}}, {}, 2000, 3000},
        {"two calls double the row", {{100, 25.0}, {1000, 50.0}}, {{0, 2}, {2, 2}}, 3000, 3000, 2},
        // Top class: nothing above 250 is lost.
        {"300 goes to the top class", {{100, 300.0}}, {{23, 1}}},
        {"anything above 250 goes to the top class", {{100, 250.0001}, {600, 1e9}}, {{23, 2}}},
        // Samples past the count are no part of the recording.
        {"window stops at the last sample",
         {{1000, 25.0}, {1200, 200.0}, {1250, 200.0}, {1360, 200.0}},
         {{0, 1}},
         1200,
         2000},
        {"a start at the last sample", {{1199, 45.0}, {1200, 200.0}}, {{2, 1}}, 1200, 2000},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        // Far longer than every count used here, so these cases never reach the array's end; the
        // short-array test covers that.
        const DynamicArray<double> a = Channel(4 * 3000 + 4, c.values);
        // Every call gets the same row, so "two calls double the row" shows that the count adds
        // and never clears.
        for (int call = 0; call < c.calls; ++call)
            CountImpacts(a, c.numSamples, c.fileSampleCount, t.ICILevels, t.ICICounts[3]);
        EXPECT_EQ(NonZero(t.ICICounts[3]), c.counts);
        for (int s = 0; s < 11; ++s) {
            if (s != 3) {
                EXPECT_TRUE(NonZero(t.ICICounts[s]).empty()) << s;
            }
        }
        for (int s = 0; s < 11; ++s) EXPECT_TRUE(NonZero(t.ICICountsFiltered[s]).empty()) << s;
    }
}

TEST(ImpactCounting, AddsToTheRowItIsGiven) {
    Tables t;
    t.ICICountsFiltered[5][0] = 4.0;
    const DynamicArray<double> a = Channel(2000, {{100, 25.0}});
    CountImpacts(a, 2000, 2000, t.ICILevels, t.ICICountsFiltered[5]);
    EXPECT_EQ(t.ICICountsFiltered[5][0], 5.0);
}

// The scan written the plain way, every element through the checked access.
void ReferenceCount(const DynamicArray<double>& a, int32_t n, int64_t fileSampleCount,
                    const double (&levels)[ImpactClassCount], double (&row)[ImpactClassCount]) {
    // c is unsigned but compared through int64_t, so a zero or negative count reads nothing.
    uint32_t c = 0;
    while (static_cast<int64_t>(c) < n) {
        const double v = a[c];
        // Written as !(v >= 20) so that a NaN, which fails every comparison, is stepped over like
        // a small value.
        if (!(v >= 20.0)) {
            ++c;
            continue;
        }
        // The guard is checked only after a[c] has been read. With 1200 samples, a start at 840
        // ends the scan and a start at 839 is still counted.
        if (static_cast<int64_t>(c) >= fileSampleCount - 360) return;
        double p = v;
        int jStar = 0;
        // The window reads c+1 .. c+360 but never sample n or beyond. The strict > keeps the
        // earliest of equal values and lets the start win a tie.
        for (int j = 0; j < 360 && static_cast<int64_t>(c) + 1 + j < n; ++j) {
            if (a[c + 1 + j] > p) {
                p = a[c + 1 + j];
                jStar = j;
            }
        }
        // Each class is the half-open range (levels[k], levels[k+1]], so a peak of exactly 20
        // matches no class and 30 falls in class 0.
        for (int k = 0; k < 23; ++k)
            if (levels[k] < p && p <= levels[k + 1]) row[k] += 1.0;
        // Every peak above the top level goes to class 23, so nothing above 250 is lost.
        if (p > levels[23]) row[23] += 1.0;
        // A peak at jStar lies at c+1+jStar, and the scan resumes 359 samples past it. A start at
        // 100 whose largest value sits at 460 has jStar 359 and resumes at 819.
        c += jStar >= 1 ? jStar + 360 : 361;
    }
}

// Random channels with impacts at every offset within the blocks of the fast
// scan, NaNs and negative spikes: the counts match the plain scan.
TEST(ImpactCounting, MatchesThePlainScanOnRandomChannels) {
    // A fixed seed makes every round repeat exactly.
    std::mt19937_64 rng(11);
    std::normal_distribution<double> noise(0.0, 4.0);
    std::uniform_real_distribution<double> height(15.0, 400.0);
    std::uniform_int_distribution<int> gap(1, 900);
    for (int round = 0; round < 40; ++round) {
        const int n = 20000 + round * 7;
        DynamicArray<double> a;
        a.set_length(n + 400);
        for (int i = 0; i < n + 400; ++i) a[i] = noise(rng);
        // Every fifth position gets a negative spike, and heights from 15 let some spikes fall
        // below the start threshold.
        for (int i = gap(rng); i < n + 400; i += gap(rng)) a[i] = (i % 5 == 0) ? -height(rng) : height(rng);
        for (int i = gap(rng); i < n; i += 10 * gap(rng)) a[i] = NaN;
        // With n, the end guard at n - 360 cuts the scan short; with n + 400, the guard lies past
        // the count, so only numSamples bounds the scan and its windows.
        const int64_t files[] = {n, n + 400};
        for (int64_t fileSampleCount : files) {
            Tables fast, plain;
            CountImpacts(a, n, fileSampleCount, fast.ICILevels, fast.ICICounts[1]);
            ReferenceCount(a, n, fileSampleCount, plain.ICILevels, plain.ICICounts[1]);
            ASSERT_EQ(NonZero(fast.ICICounts[1]), NonZero(plain.ICICounts[1])) << round;
        }
    }
}

// An array shorter than the count fails at the first read past its end, with
// the impacts counted before it kept; a scan that ends first does not fail.
TEST(ImpactCounting, ShortArrayRaisesRangeErrorAtTheFirstReadPastItsEnd) {
    struct Case {
        const char* name;
        std::size_t length;
        int32_t numSamples;
        int64_t fileSampleCount;
        std::vector<std::pair<int, double>> values;
        bool throws;
        std::map<int, double> counts;
    };
    // In "skipped past the end, then the end guard", the jump lands on 464 of a 462-long array,
    // and that read throws before the guard at 600 - 360 = 240 is checked. In "end guard comes
    // first", the start at 470 lies inside the array, so the guard ends the scan without a failing
    // read.
    const Case cases[] = {
        {"between impacts", 500, 1000, 2000, {{100, 25.0}}, true, {{0, 1}}},
        {"inside a window", 300, 1000, 2000, {{100, 25.0}}, true, {}},
        {"skipped past the end", 462, 1000, 2000, {{100, 25.0}, {105, 40.0}}, true, {{1, 1}}},
        {"skipped past the end, then the end guard", 462, 1000, 600, {{100, 25.0}, {105, 40.0}}, true, {{1, 1}}},
        {"empty array", 0, 10, 2000, {}, true, {}},
        {"end guard comes first", 500, 1000, 600, {{100, 25.0}, {470, 25.0}}, false, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DynamicArray<double> a = Channel(c.length, c.values);
        Tables fast, plain;
        bool fastThrew = false, plainThrew = false;
        try {
            CountImpacts(a, c.numSamples, c.fileSampleCount, fast.ICILevels, fast.ICICounts[2]);
        } catch (const ERangeError&) {
            fastThrew = true;
        }
        try {
            ReferenceCount(a, c.numSamples, c.fileSampleCount, plain.ICILevels, plain.ICICounts[2]);
        } catch (const ERangeError&) {
            plainThrew = true;
        }
        // Both scans must agree on whether they throw, and on the counts kept before the throw.
        EXPECT_EQ(fastThrew, c.throws);
        EXPECT_EQ(plainThrew, c.throws);
        EXPECT_EQ(NonZero(fast.ICICounts[2]), c.counts);
        EXPECT_EQ(NonZero(plain.ICICounts[2]), c.counts);
    }
}

}  // namespace
