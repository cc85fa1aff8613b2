/*
 * Checks the channel panel's filter commands. Selecting a radio item filters the ticked slots, and
 * Button1 clears the filter. Selecting with nothing ticked clears the choice, disables the invert
 * boxes and shows one error message. Traces and InvertEnabled snapshot what these commands touch,
 * so a test can prove a command changed nothing else. Messages are drained with TakeMessages, so
 * each test counts only the ones it caused. Tests that need a window which has never loaded a
 * recording skip themselves when FreshWindow says otherwise.
 */
#include <ostream>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "seam/Testing.h"

namespace panel_test {
namespace {

// What a command can change on one series; the defaulted == compares whole snapshots.
struct TraceState {
    bool active;
    std::string title;
    int32_t count;
    bool operator==(const TraceState&) const = default;
};

std::vector<TraceState> Traces(TForm1& f) {
    std::vector<TraceState> all;
    // Chart1's series 0 to 20: the ten raw traces, the speed trace and the ten filtered traces, at
    // the positions the slot table in FormDescriptionTest lists.
    for (int i = 0; i < 21; ++i) {
        TChartSeries* s = f.Chart1->GetSeries(i);
        all.push_back({s->GetActive(), s->GetTitle(), s->YValues->GetCount()});
    }
    return all;
}

std::vector<bool> InvertEnabled(TForm1& f) {
    std::vector<bool> v;
    for (int slot = 1; slot <= SlotCount; ++slot) v.push_back(f.InvertBox(slot)->GetEnabled());
    return v;
}

// Ten entries each, one per slot, to compare with InvertEnabled.
const std::vector<bool> AllEnabled(10, true), NoneEnabled(10, false);

struct NoChannelCase {
    const char* name;
    bool loaded, tenChannels;
    int hiddenTicked;  // a box of slots 7..10 ticked from code, 0 for none
};
void PrintTo(const NoChannelCase& c, std::ostream* os) {
    *os << c.name;
}

class SetChannel : public PanelTest, public ::testing::WithParamInterface<NoChannelCase> {};

TEST_P(SetChannel, NothingTickedClearsTheSelectionAndTellsTheUser) {
    const NoChannelCase& c = GetParam();
    // The unloaded case must run before any recording is loaded, which only a fresh window
    // guarantees.
    if (!c.loaded && !FreshWindow()) GTEST_SKIP() << "needs a fresh window";
    if (c.loaded) Load(MakeRecording(c.tenChannels, 1200));
    // In the six-channel case slot 9 is ticked from code. The test expects this to count as
    // nothing ticked.
    if (c.hiddenTicked) ForceTick(c.hiddenTicked);
    // Button1 enables every invert box first, so the selection's disabling of all of them can be
    // seen.
    Click(F().Button1);  // every invert box enabled
    const auto traces = Traces(F());
    Select(2);
    EXPECT_EQ(F().RadioGroup1->GetItemIndex(), -1);
    EXPECT_EQ(InvertEnabled(F()), NoneEnabled);
    EXPECT_EQ(Traces(F()), traces);
    const auto messages = platform::testing::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Set channel");
    EXPECT_EQ(messages[0].caption, "Error");
}

INSTANTIATE_TEST_SUITE_P(Cases, SetChannel,
                         ::testing::Values(NoChannelCase{"BeforeAnyRecording", false, false, 0},
                                           NoChannelCase{"TenChannels", true, true, 0},
                                           NoChannelCase{"SixChannelsHiddenBoxIgnored", true, false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, FilterShowsFilteredTracesOfTickedSlotsAndRefiltersOnChange) {
    Load(MakeRecording(true, 1800));
    const int32_t n = F().PlotCount;
    // Slot 1 stays unticked, to check that filtering leaves an unselected slot alone.
    const std::vector<int> ticked = {2, 4, 10};
    for (int slot : ticked) Click(F().ChannelBox(slot));
    const std::vector<double> untouched = Copy(F().Filtered(1), n);
    const std::string axisTitle = F().Chart1->GetLeftAxis()->GetAxisTitle()->GetText();

    // Item 0 filters at 50 Hz and item 4 at 250 Hz. The second selection must filter the same
    // ticked slots again with the new cutoff.
    for (auto [item, cutoff] : {std::pair{0, 50.0}, std::pair{4, 250.0}}) {
        Select(item);
        EXPECT_EQ(InvertEnabled(F()), NoneEnabled);
        for (int slot : ticked) {
            EXPECT_FALSE(F().RawTrace(slot)->GetActive());
            EXPECT_TRUE(F().FilteredTrace(slot)->GetActive());
            EXPECT_EQ(F().FilteredTrace(slot)->YValues->GetCount(), n);
            EXPECT_TRUE(F().FilteredTrace(slot)->YValues->GetValueArray().SharesWith(F().Filtered(slot)));
            EXPECT_TRUE(SameBits(F().Filtered(slot), BareFilter(F().Samples(slot), cutoff, n), n)) << slot;
        }
    }
    EXPECT_FALSE(F().FilteredTrace(1)->GetActive());
    EXPECT_TRUE(SameBits(F().Filtered(1), untouched, n));
    EXPECT_EQ(F().Chart1->GetLeftAxis()->GetAxisTitle()->GetText(), axisTitle);
    // With ten channels, slot 10's raw trace keeps the name "Spare".
    EXPECT_EQ(F().RawTrace(10)->GetTitle(), "Spare");
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

TEST_F(PanelTest, SelectingTheSelectedItemRunsNothing) {
    Load(MakeRecording(true, 1200));
    Click(F().CBHullX);
    Select(1);
    // Both marks would be undone if selecting ran the filter or disabled the invert boxes again:
    // the filter rewrites the buffer and a selection disables CheckBox1.
    F().Filtered(1)[0] = 1e9;
    F().CheckBox1->SetEnabled(true);
    Select(1);
    EXPECT_EQ(F().Filtered(1)[0], 1e9);
    EXPECT_TRUE(F().CheckBox1->GetEnabled());
}

struct ClearCase {
    const char* name;
    bool tenChannels;
    bool filterFirst;
    std::vector<int> ticked;
    // Matched to `ticked` by position: titles[i] is the title expected for ticked[i].
    std::vector<const char*> titles;  // raw-trace titles of the ticked slots
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearFilter : public PanelTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearFilter, ShowsRawTracesAndEnablesAllInvertBoxes) {
    const ClearCase& c = GetParam();
    Load(MakeRecording(c.tenChannels, 1200));
    for (int slot : c.ticked) Click(F().ChannelBox(slot));
    if (c.filterFirst) Select(2);
    // Titles are set to "old" so the test sees that clearing rewrites them with the layout's
    // names.
    for (int slot : c.ticked) F().RawTrace(slot)->SetTitle("old");
    const std::vector<double> filtered = Copy(F().Filtered(c.ticked[0]), F().PlotCount);

    Click(F().Button1);
    EXPECT_EQ(F().RadioGroup1->GetItemIndex(), -1);
    EXPECT_EQ(InvertEnabled(F()), AllEnabled);
    for (int slot = 1; slot <= SlotCount; ++slot) EXPECT_FALSE(F().FilteredTrace(slot)->GetActive());
    for (std::size_t i = 0; i < c.ticked.size(); ++i) {
        EXPECT_TRUE(F().RawTrace(c.ticked[i])->GetActive());
        EXPECT_EQ(F().RawTrace(c.ticked[i])->GetTitle(), c.titles[i]);
    }
    // Clearing only hides the filtered traces; the buffer keeps its last contents.
    EXPECT_TRUE(SameBits(F().Filtered(c.ticked[0]), filtered, F().PlotCount)) << "nothing recomputed";
    EXPECT_TRUE(platform::testing::TakeMessages().empty());

    // Clearing sets the selection to -1, so picking item 2 again is a change and filters anew.
    if (c.filterFirst) {  // the same item runs the filter again
        F().Filtered(c.ticked[0])[0] = 1e9;
        Select(2);
        EXPECT_NE(F().Filtered(c.ticked[0])[0], 1e9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearFilter,
    ::testing::Values(ClearCase{"TenWithFilter", true, true, {1, 5, 8}, {"Hull X", "Pilot Y", "Nav. y"}},
                      ClearCase{"TenWithoutFilter", true, false, {10, 6}, {"Spare", "Pilot Z"}},
                      ClearCase{"SixWithFilter", false, true, {4, 5, 6}, {"Spare", "Pilot Z", "Nav. z"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, BeforeAnyRecordingClearAndFilterCrashNothing) {
    if (!FreshWindow()) GTEST_SKIP() << "needs a fresh window";
    Click(F().Button1);
    EXPECT_EQ(InvertEnabled(F()), AllEnabled);
    // A return from "ICI" enables the boxes of slots 1 to 6.
    ShowTab(F().TabSheet2);
    ShowTab(F().TabSheet1);
    Click(F().CBHullX);
    Select(0);
    EXPECT_TRUE(F().FilteredTrace(1)->GetActive());
    // Filtering with no recording shows the filtered trace with no points and does not fail.
    EXPECT_EQ(F().FilteredTrace(1)->YValues->GetCount(), 0);
    Click(F().CBPilotZ);
    Click(F().CBSpeed);
    // Ticking CBSpeed sets the left-axis title to the speed text, even with no recording loaded.
    EXPECT_EQ(F().Chart1->GetLeftAxis()->GetAxisTitle()->GetText(), "Acceleration [m/s2] + The blue line is speed in knots");
    Click(F().Button1);
    EXPECT_TRUE(F().RawTrace(6)->GetActive());
    // Before any load the six-channel names apply, where slot 6 is "Nav. z".
    EXPECT_EQ(F().RawTrace(6)->GetTitle(), "Nav. z");
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

// A name that does not exist enables all ten channel boxes before any load,
// so the Nav. and Spare boxes can be ticked while the six-channel variant holds.
TEST_F(PanelTest, BeforeAnyRecordingClearKeepsTheNamesOfSlotsSevenToTen) {
    if (!FreshWindow()) GTEST_SKIP() << "needs a fresh window";
    // The dialog answers with a path that does not exist. The open attempt must leave the
    // six-channel layout while enabling slots 7 to 10.
    platform::testing::QueueOpenDialogAnswer("/nonexistent/NONE.DAT");
    platform::testing::UserClickMenu(F().Open1);
    ASSERT_FALSE(F().TenChannels);
    const char* names[] = {"Nav. x", "Nav. y", "Nav. z", "Spare"};
    for (int slot = 7; slot <= SlotCount; ++slot) {
        ASSERT_TRUE(F().ChannelBox(slot)->GetVisible() && F().ChannelBox(slot)->GetEnabled());
        Click(F().ChannelBox(slot));
        // Even in the six-channel layout, ticking slots 7 to 10 gives the ten-channel names.
        EXPECT_EQ(F().RawTrace(slot)->GetTitle(), names[slot - 7]);
    }
    Click(F().Button1);
    for (int slot = 7; slot <= SlotCount; ++slot) {
        EXPECT_TRUE(F().RawTrace(slot)->GetActive());
        EXPECT_EQ(F().RawTrace(slot)->GetTitle(), names[slot - 7]);
    }
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

}  // namespace
}  // namespace panel_test
