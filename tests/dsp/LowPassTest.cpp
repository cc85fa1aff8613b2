/*
 * Tests LowPassFilter, which runs two cascaded second-order sections at a fixed rate of 600
 * samples per second. koeff derives the gains and feedback terms of both sections from a cutoff.
 * Run zeroes the eight history members, recomputes the coefficients and filters numSamples
 * elements from input to output. The helpers build DynamicArray inputs, take snapshots of the
 * history members and compare doubles by bit pattern, so a test can require the fast Run to match
 * ReferenceRun exactly. Random inputs use fixed seeds, so every run of the tests sees the same
 * samples.
 */
#include "dsp/LowPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

// These are five cutoffs, all below the 300 Hz limit that a 600 Hz rate sets. Loops over them use
// SCOPED_TRACE, so a failure names the cutoff it came from.
const double Cutoffs[] = {50.0, 100.0, 150.0, 200.0, 250.0};

// The length is set first and each element is then written through operator[]. A length of zero
// gives an empty array.
DynamicArray<double> Filled(std::size_t length, double value) {
    DynamicArray<double> a;
    a.set_length(length);
    for (std::size_t i = 0; i < length; ++i) a[i] = value;
    return a;
}

DynamicArray<double> FromVector(const std::vector<double>& v) {
    DynamicArray<double> a;
    a.set_length(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) a[i] = v[i];
    return a;
}

// This compares the stored bytes, so 0.0 and -0.0 count as different, although EXPECT_EQ would
// treat them as equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// This holds a snapshot of the eight history members in a fixed order, so the states that two
// filters leave behind can be compared.
struct History {
    double x1, x2, y0, y1, y2, z0, z1, z2;
};

History HistoryOf(const LowPassFilter& f) {
    return {f.FilterX1, f.FilterX2, f.FilterY0, f.FilterY1, f.FilterY2, f.FilterZ0, f.FilterZ1, f.FilterZ2};
}

// Each member is compared bit for bit. A History{} argument therefore means that all eight members
// are +0.0.
void ExpectSameHistory(const History& a, const History& b) {
    EXPECT_TRUE(SameBits(a.x1, b.x1));
    EXPECT_TRUE(SameBits(a.x2, b.x2));
    EXPECT_TRUE(SameBits(a.y0, b.y0));
    EXPECT_TRUE(SameBits(a.y1, b.y1));
    EXPECT_TRUE(SameBits(a.y2, b.y2));
    EXPECT_TRUE(SameBits(a.z0, b.z0));
    EXPECT_TRUE(SameBits(a.z1, b.z1));
    EXPECT_TRUE(SameBits(a.z2, b.z2));
}

// The filter written the plain way: one statement per step, checked access to
// every element, the state in the members.
void ReferenceRun(LowPassFilter& f, const DynamicArray<double>& in, DynamicArray<double>& out, double cutoff,
                  int32_t numSamples) {
    // The coefficients come first and the zeroed history second, which is the state Run must also
    // start its loop from.
    f.koeff(cutoff);
    f.FilterX1 = f.FilterX2 = f.FilterY0 = f.FilterY1 = f.FilterY2 = f.FilterZ0 = f.FilterZ1 = f.FilterZ2 = 0;
    for (int32_t i = 0; i < numSamples; ++i) {
        double x = in[i];
        // The first section computes k1 times ((2·x1 + x) + x2), plus (c1·y1 − d1·y2). The sums
        // must be grouped exactly this way, because another grouping can change the last bit and
        // fail the bitwise tests.
        double y = f.FilterK1 * ((2 * f.FilterX1 + x) + f.FilterX2) + (f.FilterC1 * f.FilterY1 - f.FilterD1 * f.FilterY2);
        f.FilterY0 = y;
        // The second section takes this sample's y as its input and y1, y2 as its earlier inputs.
        // The y history may therefore shift only after z has been computed.
        double z = f.FilterK2 * ((2 * f.FilterY1 + y) + f.FilterY2) + (f.FilterC2 * f.FilterZ1 - f.FilterD2 * f.FilterZ2);
        f.FilterZ0 = z;
        // Each shift copies the older slot first: y2 takes y1 before y1 is overwritten. Reversing
        // the pair would put the new value in both slots.
        f.FilterY2 = f.FilterY1;
        f.FilterY1 = y;
        f.FilterX2 = f.FilterX1;
        f.FilterX1 = x;
        f.FilterZ2 = f.FilterZ1;
        f.FilterZ1 = z;
        out[i] = z;
    }
}

// Most samples are Gaussian noise with a standard deviation of 5. Every 97th sample, starting at
// index 0, is a uniform spike between −250 and 250.
std::vector<double> RandomSamples(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> noise(0.0, 5.0);
    std::uniform_real_distribution<double> spike(-250.0, 250.0);
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = (i % 97 == 0) ? spike(rng) : noise(rng);
    return v;
}

TEST(LowPassCoefficients, AreTheStoredConstantsWorkedInOrder) {
    // Worked out once in double arithmetic with pi as 3.14159265359; a change
    // of any constant or of the order of the operations moves these bits.
    struct Case {
        double cutoff, k1, c1, d1, k2, c2, d2;
    };
    const Case cases[] = {
        {50.0, 0x1.cc9f9b38f9d14p-5, 0x1.74308a2bb1838p+0, 0x1.5b88fb25a17b5p-1, 0x1.775d407b5adf8p-5,
         0x1.2f4c916e7642cp+0, 0x1.78e0e5f7867acp-2},
        {100.0, 0x1.808dbe7c7ad3ep-3, 0x1.808dbe7d0861bp-1, 0x1.011b7cf983358p-1, 0x1.1c6d9af7f3735p-3,
         0x1.1c6d9af85c25fp-1, 0x1.c6d9af827cc9ep-4},
        {150.0, 0x1.724b6104fa5ffp-2, 0x1.6b2d76e758e0bp-35, 0x1.c92d84149f168p-2, 0x1.0a210181d576ep-2,
         0x1.05039aaff63b4p-35, 0x1.4420303ec2ea4p-5},
        {200.0, 0x1.206a4edd76c30p-1, -0x1.808dbe7c6f4bcp-1, 0x1.011b7cf96bc06p-1, 0x1.aaa468740a5cap-2,
         -0x1.1c6d9af7e41b2p-1, 0x1.c6d9af8184f19p-4},
        {250.0, 0x1.90fa83df26608p-1, -0x1.74308a2b8a9e1p+0, 0x1.5b88fb2584460p-1, 0x1.46c265760b667p-1,
         -0x1.2f4c916e4c981p+0, 0x1.78e0e5f728d39p-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        LowPassFilter f;
        f.koeff(c.cutoff);
        // koeff also fixes the sample rate at 600.
        EXPECT_EQ(f.FilterSampleRate, 600.0);
        // The expected values are exact hex float literals, so any difference in rounding makes
        // these checks fail.
        EXPECT_EQ(f.FilterK1, c.k1);
        EXPECT_EQ(f.FilterC1, c.c1);
        EXPECT_EQ(f.FilterD1, c.d1);
        EXPECT_EQ(f.FilterK2, c.k2);
        EXPECT_EQ(f.FilterC2, c.c2);
        EXPECT_EQ(f.FilterD2, c.d2);
    }
}

TEST(LowPassCoefficients, At150HzFeedbackIsTinyButNotZero) {
    LowPassFilter f;
    f.koeff(150.0);
    // At 150 Hz, a quarter of the 600 rate, both feedback terms come out within 1e-9 of zero
    // without being zero. The test pins down both facts.
    for (double c : {f.FilterC1, f.FilterC2}) {
        EXPECT_NE(c, 0.0);
        EXPECT_LT(std::fabs(c), 1e-9);
    }
}

TEST(LowPassRun, ZeroSamplesTouchesNoElementButResetsTheFilter) {
    LowPassFilter f;
    // All history is set to 9 so that the reset to zero becomes visible.
    f.FilterX1 = f.FilterX2 = f.FilterY0 = f.FilterY1 = f.FilterY2 = f.FilterZ0 = f.FilterZ1 = f.FilterZ2 = 9.0;
    DynamicArray<double> in = Filled(8, 1.0), out = Filled(8, 77.0);
    // With numSamples at 0, no element is read or written. The history still goes to zero and the
    // coefficients still match koeff(200).
    f.Run(in, out, 200.0, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 77.0);
    ExpectSameHistory(HistoryOf(f), History{});
    LowPassFilter expected;
    expected.koeff(200.0);
    EXPECT_EQ(f.FilterK1, expected.FilterK1);
    EXPECT_EQ(f.FilterD2, expected.FilterD2);

    DynamicArray<double> none, alsoNone;
    // With zero samples no index is checked, so even two empty arrays raise nothing.
    EXPECT_NO_THROW(f.Run(none, alsoNone, 50.0, 0));
}

TEST(LowPassRun, FirstOutputIsBothGainsTimesTheFirstSample) {
    for (double cutoff : Cutoffs) {
        SCOPED_TRACE(cutoff);
        LowPassFilter f;
        DynamicArray<double> in = FromVector({37.25, 1.0}), out = Filled(2, 0.0);
        f.Run(in, out, cutoff, 2);
        // With zero history, (2·0 + x) + 0 is exactly x, so the first y is k1·x and the first z is
        // k2·y. EXPECT_EQ pins this order of multiplication, and EXPECT_DOUBLE_EQ checks the plain
        // product within 4 ulps, for example for 37.25.
        EXPECT_EQ(out[0], f.FilterK2 * (f.FilterK1 * 37.25));
        EXPECT_DOUBLE_EQ(out[0], f.FilterK1 * f.FilterK2 * 37.25);
    }
}

TEST(LowPassRun, ConstantSettlesAndNyquistDecays) {
    const int n = 3000;
    std::vector<double> alternating(n);
    for (int i = 0; i < n; ++i) alternating[i] = (i % 2 == 0) ? 80.0 : -80.0;
    for (double cutoff : Cutoffs) {
        SCOPED_TRACE(cutoff);
        LowPassFilter f;
        DynamicArray<double> in = Filled(n, -12.5), out = Filled(n, 0.0);
        f.Run(in, out, cutoff, n);
        // The DC gain is one: a constant −12.5 settles to itself within 1e-9 after 3000 samples.
        EXPECT_NEAR(out[n - 1], -12.5, 1e-9);

        DynamicArray<double> alt = FromVector(alternating);
        // The same object is reused here. Alternating ±80 is the 300 Hz tone at the top of the
        // band, and it must have decayed to zero in the last two outputs.
        f.Run(alt, out, cutoff, n);
        EXPECT_NEAR(out[n - 1], 0.0, 1e-9);
        EXPECT_NEAR(out[n - 2], 0.0, 1e-9);
    }
}

TEST(LowPassRun, SineAtTheCutoffIsThreeDecibelsDown) {
    const int settle = 6000, window = 120000;  // a whole number of periods for every cutoff
    const double twoPi = 6.283185307179586;
    for (double cutoff : Cutoffs) {
        SCOPED_TRACE(cutoff);
        const int n = settle + window;
        std::vector<double> sine(n);
        // The period in samples is 600/gcd(600, cutoff): 12 for 50 Hz, 6 for 100, 4 for 150, 3 for
        // 200 and 12 for 250. Both 6000 and 120000 are multiples of each of these.
        const int period = static_cast<int>(600.0 / std::gcd(600, static_cast<int>(cutoff)));
        // Taking i % period keeps the phase argument small, so every period repeats exactly the
        // same values.
        for (int i = 0; i < n; ++i) sine[i] = std::sin(twoPi * cutoff * (i % period) / 600.0);
        DynamicArray<double> in = FromVector(sine), out = Filled(n, 0.0);
        LowPassFilter f;
        f.Run(in, out, cutoff, n);
        // Amplitude by correlation with sine and cosine over whole periods.
        double s = 0, c = 0;
        for (int i = settle; i < n; ++i) {
            const double phase = twoPi * cutoff * (i % period) / 600.0;
            s += out[i] * std::sin(phase);
            c += out[i] * std::cos(phase);
        }
        // Over whole periods the sum of sin² is window/2, so the amplitude is 2/window times the
        // length of (s, c). −3.0103 dB is 20·log10(1/√2).
        const double amplitude = 2.0 / window * std::hypot(s, c);
        EXPECT_NEAR(20.0 * std::log10(amplitude), -3.0103, 0.01);
    }
}

TEST(LowPassRun, EveryRunStartsFromRest) {
    const int n = 5000;
    const DynamicArray<double> a = FromVector(RandomSamples(n, 1)), b = FromVector(RandomSamples(n, 2));
    DynamicArray<double> out = Filled(n, 0.0), alone = Filled(n, 0.0);

    LowPassFilter f, g;
    f.Run(a, out, 100.0, n);
    // f runs b after a, while g runs only b. Equal bits in the outputs and the history show that
    // Run keeps nothing from an earlier call.
    f.Run(b, out, 100.0, n);
    g.Run(b, alone, 100.0, n);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(SameBits(out[i], alone[i])) << i;
    ExpectSameHistory(HistoryOf(f), HistoryOf(g));

    // Same slot at 100 Hz, then 250 Hz: only the 250 Hz result remains.
    f.Run(b, out, 100.0, n);
    // Changing the cutoff on the same object replaces the coefficients as well.
    f.Run(b, out, 250.0, n);
    g.Run(b, alone, 250.0, n);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(SameBits(out[i], alone[i])) << i;
}

TEST(LowPassRun, NanPoisonsThatOutputAndEveryLaterOne) {
    const int n = 2000, at = 700;
    std::vector<double> v = RandomSamples(n, 3);
    const DynamicArray<double> clean = FromVector(v);
    // The NaN enters the feedback history, so every output from index 700 on is NaN. The outputs
    // before it match the clean run exactly.
    v[at] = std::nan("");
    const DynamicArray<double> poisoned = FromVector(v);
    DynamicArray<double> expected = Filled(n, 0.0), out = Filled(n, 0.0);
    LowPassFilter f;
    // The reset at the start of each Run is what makes the first 700 outputs of the two runs
    // comparable.
    f.Run(clean, expected, 150.0, n);
    f.Run(poisoned, out, 150.0, n);
    for (int i = 0; i < at; ++i) ASSERT_EQ(out[i], expected[i]) << i;
    for (int i = at; i < n; ++i) ASSERT_TRUE(std::isnan(out[i])) << i;
}

TEST(LowPassRun, ElementsFromTheCountOnKeepTheirContent) {
    const int length = 1000, n = 613;
    const DynamicArray<double> in = FromVector(RandomSamples(length, 4));
    DynamicArray<double> out = Filled(length, -3.5);
    LowPassFilter f;
    // Only numSamples elements are written: of the 1000 elements, indices 613 and later keep their
    // −3.5 fill.
    f.Run(in, out, 50.0, n);
    EXPECT_NE(out[n - 1], -3.5);
    for (int i = n; i < length; ++i) ASSERT_EQ(out[i], -3.5) << i;
}

// The fast loop must give the very bits of the plain one, and leave the same
// history behind: the grouping of every sum is fixed.
TEST(LowPassRun, MatchesThePlainFilterBitForBit) {
    // 20011 is prime, so no block length that a loop might step by divides it evenly.
    const int n = 20011;
    const DynamicArray<double> in = FromVector(RandomSamples(n, 5));
    for (double cutoff : Cutoffs) {
        SCOPED_TRACE(cutoff);
        LowPassFilter fast, plain;
        DynamicArray<double> got = Filled(n, 0.0), want = Filled(n, 0.0);
        fast.Run(in, got, cutoff, n);
        ReferenceRun(plain, in, want, cutoff, n);
        // ASSERT stops at the first index that differs, and the message prints that index.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(SameBits(got[i], want[i])) << i;
        ExpectSameHistory(HistoryOf(fast), HistoryOf(plain));
    }
}

// A short array fails where a checked loop fails: the elements before the bad
// index are written, the rest keep their content, and the range error escapes.
TEST(LowPassRun, ShortArrayWritesWhatComesBeforeThenRaisesRangeError) {
    struct Case {
        const char* name;
        std::size_t inLength, outLength;
        int32_t numSamples;
    };
    // In "both short, input first", the input of length 30 runs out before the output of length
    // 60. The read therefore fails at index 30, and out keeps 55.0 from index 30 on.
    const Case cases[] = {
        {"output short", 100, 40, 100},
        {"input short", 40, 100, 100},
        {"both short, input first", 30, 60, 100},
        {"input empty", 0, 100, 10},
        {"output empty", 100, 0, 10},
    };
    const std::vector<double> samples = RandomSamples(100, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicArray<double> in, out = Filled(c.outLength, 55.0), want = Filled(c.outLength, 55.0);
        in.set_length(c.inLength);
        for (std::size_t i = 0; i < c.inLength; ++i) in[i] = samples[i];
        LowPassFilter fast, plain;
        // Both runs must throw ERangeError, and out must then match want bit for bit. This shows
        // that the fast loop writes exactly the elements before the bad index and leaves the same
        // history as the plain loop.
        EXPECT_THROW(fast.Run(in, out, 200.0, c.numSamples), ERangeError);
        EXPECT_THROW(ReferenceRun(plain, in, want, 200.0, c.numSamples), ERangeError);
        for (std::size_t i = 0; i < c.outLength; ++i) ASSERT_TRUE(SameBits(out[i], want[i])) << i;
        ExpectSameHistory(HistoryOf(fast), HistoryOf(plain));
    }
}

}  // namespace
