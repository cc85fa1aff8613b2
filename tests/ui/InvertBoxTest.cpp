/*
 * Checks the per-slot invert boxes on recordings loaded through PanelTest. LoadValues recomputes
 * each slot's load values from its raw words, channel offset and sensitivity. Each comparison with
 * the window's sample array is made bit for bit through SameBits, so a -0.0 where +0.0 is expected
 * fails. The cases cover an invert and its undo in each slot, a tick while the trace is hidden, a
 * filter run over inverted values, a sample array too short for the recording, and clicks before
 * any recording.
 */
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "PanelFixture.h"
#include "seam/Testing.h"

namespace panel_test {
namespace {

// Raw(slot) takes the 1-based slot, while ChannelOffsets and Sensitivity take the 0-based index
// slot - 1.
std::vector<double> LoadValues(TForm1& f, int slot) {
    std::vector<double> v(static_cast<std::size_t>(f.SampleCount));
    for (int32_t i = 0; i < f.SampleCount; ++i)
        v[i] = LoadValue(f.Raw(slot)[i], f.ChannelOffsets[slot - 1], f.Sensitivity[slot - 1]);
    return v;
}

struct InvertCase {
    bool tenChannels;
    int slot;
};
// Gives each case a readable gtest name, such as "ten channels, slot 4".
void PrintTo(const InvertCase& c, std::ostream* os) {
    *os << (c.tenChannels ? "ten" : "six") << " channels, slot " << c.slot;
}

class InvertBoxPerSlot : public PanelTest, public ::testing::WithParamInterface<InvertCase> {};

TEST_P(InvertBoxPerSlot, InvertsThenRestoresTheLoadValuesExactly) {
    const auto [ten, slot] = GetParam();
    Load(MakeRecording(ten, 3000));
    const int32_t n = F().SampleCount;
    const std::vector<double> load = LoadValues(F(), slot);
    ASSERT_TRUE(SameBits(F().Samples(slot), load, n));
    // The edge values are there: exactly +-250 kept, beyond cleared.
    EXPECT_EQ(load[1300], 250.0);
    EXPECT_EQ(load[1301], -250.0);
    EXPECT_EQ(load[1302], 0.0);
    EXPECT_EQ(load[1305], 0.0);

    Click(F().ChannelBox(slot));  // enables the invert box
    Click(F().InvertBox(slot));
    std::vector<double> flipped(load.size());
    for (std::size_t i = 0; i < load.size(); ++i) flipped[i] = -load[i];
    for (int i = 1302; i <= 1305; ++i) flipped[i] = 0.0;  // cleared, not -0.0
    // The same four samples are cleared again 1500 later, at 2802 to 2805.
    for (int i = 1302; i <= 1305; ++i) flipped[1500 + i] = 0.0;
    EXPECT_TRUE(SameBits(F().Samples(slot), flipped, n));
    EXPECT_EQ(F().Samples(slot)[1300], -250.0);
    // Index n lies one past SampleCount. The -9999 there must survive, so the invert writes only
    // the first n values.
    EXPECT_EQ(F().Samples(slot)[n], -9999.0) << "elements past SampleCount untouched";
    TChartSeries* trace = F().RawTrace(slot);
    // The trace's Y values share the sample array, so the invert works in place and the trace
    // shows it without a reload.
    EXPECT_TRUE(trace->YValues->GetValueArray().SharesWith(F().Samples(slot)));
    EXPECT_EQ(trace->XValues->GetCount(), n);
    // The filtered array keeps its value, because an invert alone does not run the filter.
    EXPECT_EQ(F().Filtered(slot)[0], -7777.0);

    Click(F().InvertBox(slot));
    // A second click brings back the load values bit for bit, and the trace stays shown.
    EXPECT_TRUE(SameBits(F().Samples(slot), load, n));
    EXPECT_TRUE(trace->GetActive());
}

// The cases include the edge slots 1 and 10 of the ten-channel layout and slot 6, the last slot of
// the six-channel layout.
INSTANTIATE_TEST_SUITE_P(Slots, InvertBoxPerSlot,
                         ::testing::Values(InvertCase{true, 1}, InvertCase{true, 4}, InvertCase{true, 7},
                                           InvertCase{true, 9}, InvertCase{true, 10}, InvertCase{false, 2},
                                           InvertCase{false, 4}, InvertCase{false, 6}));

TEST_F(PanelTest, InvertOnHiddenTraceShowsFlippedValuesWhenTicked) {
    Load(MakeRecording(true, 1200));
    Click(F().Button1);  // enables every invert box
    Click(F().CheckBox3);
    // Ticking the invert box does not show a hidden trace.
    EXPECT_FALSE(F().RawTrace(3)->GetActive());
    Click(F().CBHullZ);
    EXPECT_TRUE(F().RawTrace(3)->GetActive());
    // Once shown, the trace carries the negated value of slot 3 at sample 100.
    EXPECT_EQ(F().RawTrace(3)->YValues->GetValue(100), -(35.0 + 3));
}

TEST_F(PanelTest, FilterRunsOverInvertedValues) {
    Load(MakeRecording(true, 1800));
    const int32_t n = F().SampleCount;
    const std::vector<double> load = LoadValues(F(), 5);
    Click(F().CBPilotY);
    Click(F().CheckBox5);
    Select(0);
    // While a filter is selected the invert box is disabled, but it keeps its tick.
    EXPECT_FALSE(F().CheckBox5->GetEnabled());
    EXPECT_TRUE(F().CheckBox5->GetChecked());
    // The reference is the plain 50 Hz filter run over the inverted samples.
    const std::vector<double> flippedFiltered = BareFilter(F().Samples(5), 50.0, n);
    EXPECT_TRUE(SameBits(F().Filtered(5), flippedFiltered, n));
    EXPECT_LT(F().Filtered(5)[124], -30.0);

    // Clear filter enables the invert box again, so that it can be unticked.
    Click(F().Button1);
    Click(F().CheckBox5);
    EXPECT_TRUE(SameBits(F().Samples(5), load, n));
    EXPECT_TRUE(SameBits(F().Filtered(5), flippedFiltered, n)) << "kept until the next filter run";
}

TEST_F(PanelTest, InvertOverShortArrayWritesTheElementsBeforeThenFails) {
    Load(MakeRecording(true, 1200));
    Click(F().CBHullX);
    const std::vector<double> load = LoadValues(F(), 1);
    DynamicArray<double> shortSamples;
    shortSamples.set_length(700);
    for (int i = 0; i < 700; ++i) shortSamples[i] = 5.0;
    const DynamicArray<double> full = F().HullXSamples;
    F().HullXSamples = shortSamples;
    Click(F().CheckBox1);
    F().HullXSamples = full;  // so that the next load can untick the box
    const auto messages = platform::testing::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("Range"), std::string::npos) << messages[0].text;
    // The first 700 elements hold the negated load values, not -5.0, so what is written does not
    // depend on the array's earlier contents; zeros in the load stay +0.0.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(shortSamples[i], load[i] == 0.0 ? 0.0 : -load[i]) << i;
}

TEST_F(PanelTest, InvertBeforeAnyRecordingTouchesNothing) {
    // This test needs the window as start-up left it, with no recording loaded earlier in the run.
    if (!FreshWindow()) GTEST_SKIP() << "needs a fresh window";
    Click(F().Button1);
    EXPECT_TRUE(F().CheckBox1->GetEnabled());
    Click(F().CheckBox1);
    Click(F().CheckBox10);
    EXPECT_TRUE(F().CheckBox1->GetChecked());
    // Nothing is plotted, no sample array is filled, and no message appears.
    EXPECT_EQ(F().RawTrace(1)->XValues->GetCount(), 0);
    EXPECT_TRUE(F().HullXSamples.empty());
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

}  // namespace
}  // namespace panel_test
