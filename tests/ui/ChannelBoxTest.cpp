/*
 * Drives each slot's channel check box on a loaded recording and checks what a tick or untick does
 * to that slot: which of its two traces shows, whether its invert box is enabled, what its
 * filtered buffer holds and which trace gets a title. Each test loads a recording through the
 * PanelTest fixture and, when a filter is wanted, first ticks some other slot and selects a filter
 * item, then clicks the slot's box. ViewOf reduces a slot to four flags that are compared with the
 * Off, Raw and Filtered views, and filtered buffers are compared bit for bit against BareFilter.
 */
#include <ostream>
#include <string>
#include <vector>

#include "PanelFixture.h"

namespace panel_test {
namespace {

// The four visible flags of one slot: its channel box, its raw and filtered traces, and its invert
// box. The defaulted == lets one EXPECT_EQ compare all four at once.
struct SlotView {
    bool boxTicked, rawShown, filteredShown, invertEnabled;
    bool operator==(const SlotView&) const = default;
};

SlotView ViewOf(TForm1& f, int slot) {
    return {f.ChannelBox(slot)->GetChecked(), f.RawTrace(slot)->GetActive(), f.FilteredTrace(slot)->GetActive(),
            f.InvertBox(slot)->GetEnabled()};
}

// Expected views. With no filter, a tick shows the raw trace and keeps the invert box usable. With
// a filter, a tick shows the filtered trace and disables the invert box.
constexpr SlotView Off{false, false, false, false};
constexpr SlotView Raw{true, true, false, true};
constexpr SlotView Filtered{true, false, true, false};

// Runs each test once per slot; Range(1, 11) gives slots 1 to 10.
class ChannelBoxPerSlot : public PanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChannelBoxPerSlot, TickWithoutFilterShowsRawOnly) {
    const int slot = GetParam();
    Load(MakeRecording(true, 1200));
    Click(F().ChannelBox(slot));
    EXPECT_EQ(ViewOf(F(), slot), Raw);
    // No filter item has been selected, so the tick must leave the buffer's first value at
    // -7777.0, as the recording left it.
    EXPECT_EQ(F().Filtered(slot)[0], -7777.0) << "no filter ran";
    Click(F().ChannelBox(slot));
    EXPECT_EQ(ViewOf(F(), slot), Off);
}

TEST_P(ChannelBoxPerSlot, TickWithFilterFiltersOnlyItsSlot) {
    const int slot = GetParam();
    // A slot other than the one under test is ticked before the filter is selected. With nothing
    // ticked, selecting an item clears the choice (see SetChannel in FilterCommandsTest).
    const int other = slot == 1 ? 2 : 1;
    Load(MakeRecording(true, 1800));
    Click(F().ChannelBox(other));
    Select(1);  // 100 Hz
    std::vector<std::vector<double>> before;
    // Snapshots every slot's buffer, including 4 values past the plotted count. The later
    // comparison can then show that the tick wrote nothing outside its own slot, not even past the
    // end.
    for (int s = 1; s <= SlotCount; ++s) before.push_back(Copy(F().Filtered(s), F().SampleCount + 4));

    Click(F().ChannelBox(slot));
    EXPECT_EQ(ViewOf(F(), slot), Filtered);
    const int32_t n = F().PlotCount;
    TChartSeries* trace = F().FilteredTrace(slot);
    EXPECT_EQ(trace->XValues->GetCount(), n);
    EXPECT_EQ(trace->YValues->GetCount(), n);
    // The trace must plot the form's own arrays, sharing their storage, rather than copies of
    // them.
    EXPECT_TRUE(trace->XValues->GetValueArray().SharesWith(F().SampleIndex));
    EXPECT_TRUE(trace->YValues->GetValueArray().SharesWith(F().Filtered(slot)));
    EXPECT_TRUE(SameBits(F().Filtered(slot), BareFilter(F().Samples(slot), 100.0, n), n));
    // The filter writes only the first PlotCount values; the value just past them keeps the
    // recording's -7777.0.
    EXPECT_EQ(F().Filtered(slot)[n], -7777.0);
    for (int s = 1; s <= SlotCount; ++s) {
        if (s == slot) continue;
        // This includes `other`, which was filtered by the Select above: ticking a second slot
        // must not filter it again.
        EXPECT_TRUE(SameBits(F().Filtered(s), before[s - 1], n + 4)) << "slot " << s;
    }

    // Untick hides the filtered trace only; ticking again gives the same trace.
    const std::vector<double> first = Copy(F().Filtered(slot), n);
    Click(F().ChannelBox(slot));
    EXPECT_EQ(ViewOf(F(), slot), Off);
    // The buffer is spoiled while the slot is unticked. Getting `first` back after the re-tick
    // shows that the tick runs the filter again rather than only showing the old trace.
    F().Filtered(slot)[0] = 1e9;
    Click(F().ChannelBox(slot));
    EXPECT_TRUE(SameBits(F().Filtered(slot), first, n));
}

INSTANTIATE_TEST_SUITE_P(Slots, ChannelBoxPerSlot, ::testing::Range(1, 11));

// Both traces are forced active by hand, so the untick has to choose one of them. With a filter
// selected it hides the filtered trace; after Button1 clears the filter it hides the raw trace.
TEST_F(PanelTest, UntickHidesOnlyTheTraceOfTheSelection) {
    Load(MakeRecording(true, 1200));
    // Slot 1 shows its raw trace, then a filter comes: raw hidden, filtered shown.
    Click(F().CBHullX);
    Select(0);
    // Make both traces of slot 1 shown, to see which one the untick hides.
    F().RawTrace(1)->SetActive(true);
    Click(F().CBHullX);
    EXPECT_TRUE(F().RawTrace(1)->GetActive());
    EXPECT_FALSE(F().FilteredTrace(1)->GetActive());

    Click(F().Button1);  // no filter now
    Click(F().CBHullY);
    F().FilteredTrace(2)->SetActive(true);
    Click(F().CBHullY);
    EXPECT_FALSE(F().RawTrace(2)->GetActive());
    EXPECT_TRUE(F().FilteredTrace(2)->GetActive());
}

// One title case: the layout, whether a filter is selected before the tick, the slot, and the
// title each trace should end with.
struct TitleCase {
    bool tenChannels;
    bool filter;
    int slot;
    const char* rawTitle;       // nullptr: unchanged
    const char* filteredTitle;  // nullptr: unchanged
};
// Gives each generated test a readable name, e.g. "six filtered, slot 5".
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << (c.tenChannels ? "ten" : "six") << (c.filter ? " filtered" : " raw") << ", slot " << c.slot;
}

class ChannelBoxTitles : public PanelTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ChannelBoxTitles, TickSetsTheTitleOfItsKind) {
    const TitleCase& c = GetParam();
    Load(MakeRecording(c.tenChannels, 1200));
    if (c.filter) {
        Click(F().ChannelBox(c.slot == 1 ? 2 : 1));
        Select(3);
    }
    // Both titles start as "old", so a title the tick leaves alone is seen as unchanged.
    F().RawTrace(c.slot)->SetTitle("old");
    F().FilteredTrace(c.slot)->SetTitle("old");
    Click(F().ChannelBox(c.slot));
    EXPECT_EQ(F().RawTrace(c.slot)->GetTitle(), c.rawTitle ? c.rawTitle : "old");
    EXPECT_EQ(F().FilteredTrace(c.slot)->GetTitle(), c.filteredTitle ? c.filteredTitle : "old");
    // Unticking changes no title.
    F().ChannelBox(c.slot)->SetChecked(false);
    EXPECT_EQ(F().RawTrace(c.slot)->GetTitle(), c.rawTitle ? c.rawTitle : "old");
    EXPECT_EQ(F().FilteredTrace(c.slot)->GetTitle(), c.filteredTitle ? c.filteredTitle : "old");
}

// In these cases slots 1 and 3 keep both titles. Slots 8 and 10 with a filter get a filtered-trace
// title. The other cases title only the raw trace, with a name that depends on the layout: slot 4
// is "Pilot X" with ten channels and "Spare" with six.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChannelBoxTitles,
    ::testing::Values(TitleCase{true, false, 1, nullptr, nullptr}, TitleCase{true, true, 3, nullptr, nullptr},
                      TitleCase{true, false, 4, "Pilot X", nullptr}, TitleCase{true, true, 5, "Pilot Y", nullptr},
                      TitleCase{true, true, 6, "Pilot Z", nullptr}, TitleCase{false, false, 4, "Spare", nullptr},
                      TitleCase{false, true, 5, "Pilot Z", nullptr}, TitleCase{false, false, 6, "Nav. z", nullptr},
                      TitleCase{false, true, 4, "Spare", nullptr}, TitleCase{true, false, 7, "Nav. x", nullptr},
                      TitleCase{true, true, 8, nullptr, "Nav. y"}, TitleCase{true, false, 9, "Nav. z", nullptr},
                      TitleCase{true, true, 10, nullptr, "Spare"}));

}  // namespace
}  // namespace panel_test
