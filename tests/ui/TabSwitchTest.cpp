/*
 * Tests the switch between the graph tab (TabSheet1) and the impact chart tab (TabSheet2).
 * Entering the chart locks five controls and shows, for each ticked channel, a bar series of 24
 * impact classes whose heights must equal CountImpacts on the raw or filtered samples. Returning
 * to the graph unlocks the controls and sets each trace's active flag and title from the boxes.
 * Bars reads a series into comparable values, and Locked and Unlocked test the five controls
 * together. Other cases check that slots 7 to 10 of the six-channel layout are left alone, that a
 * fresh window follows the six-channel layout, and that the rendered chart shows the ticked
 * channels' colours.
 */
#include <ostream>
#include <string>
#include <vector>

#include <QImage>

#include "PanelFixture.h"
#include "platform/SysUtils.h"
#include "seam/Testing.h"

namespace panel_test {
namespace {

struct Bar {
    double x, y;
    std::string label;
    TColor color;
    bool operator==(const Bar&) const = default;
};

// Each point is read as x, height, label and colour, so comparing two vectors of Bar compares
// whole charts.
std::vector<Bar> Bars(TForm1& f, int slot) {
    auto* series = static_cast<TBarSeries*>(f.ImpactBars(slot));
    std::vector<Bar> bars;
    for (int i = 0; i < series->Count(); ++i)
        bars.push_back({series->XValues->GetValue(i), series->YValues->GetValue(i), series->Labels().at(i),
                        series->Colors().at(i)});
    return bars;
}

std::vector<double> Heights(TForm1& f, int slot) {
    std::vector<double> y;
    for (const Bar& b : Bars(f, slot)) y.push_back(b.y);
    return y;
}

// Copies the fixed-size row into a vector so that EXPECT_EQ can compare and print it.
std::vector<double> Row(const double (&row)[ImpactClassCount]) { return {row, row + ImpactClassCount}; }

// What the counting module gives for the first n samples of an array.
std::vector<double> Counted(TForm1& f, const DynamicArray<double>& a) {
    double row[ImpactClassCount] = {};
    // The row starts zeroed, and CountImpacts fills it from the form's own sample counts and
    // levels.
    CountImpacts(a, f.SampleCount, f.FileSampleCount, f.ICILevels, row);
    return Row(row);
}

// Locked needs all five controls disabled and Unlocked needs all five enabled, so a mixed state
// fails both.
bool Locked(TForm1& f) {
    return !f.RadioGroup1->GetEnabled() && !f.Panel1->GetEnabled() && !f.CBSpeed->GetEnabled() &&
           !f.Button1->GetEnabled() && !f.File->GetEnabled();
}

bool Unlocked(TForm1& f) {
    return f.RadioGroup1->GetEnabled() && f.Panel1->GetEnabled() && f.CBSpeed->GetEnabled() &&
           f.Button1->GetEnabled() && f.File->GetEnabled();
}

TEST_F(PanelTest, NoChannelTickedMakesEveryBarSeriesInactive) {
    Load(MakeRecording(true, 1200));
    // The bars are switched on first, so the test shows that the switch itself turns them off when
    // no box is ticked.
    for (int slot = 1; slot <= SlotCount; ++slot) F().ImpactBars(slot)->SetActive(true);
    ShowTab(F().TabSheet2);
    EXPECT_TRUE(Locked(F()));
    for (int slot = 1; slot <= SlotCount; ++slot) {
        EXPECT_FALSE(F().ImpactBars(slot)->GetActive());
        EXPECT_FALSE(F().ChannelBox(slot)->GetEnabled());
        EXPECT_FALSE(F().InvertBox(slot)->GetEnabled());
    }
}

struct CountCase {
    const char* name;
    bool tenChannels;
    int filterItem;  // -1 none
    std::vector<int> ticked;
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpactChart : public PanelTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ImpactChart, ShowTheCountingModulesResultTheSameOnEveryEntry) {
    const CountCase& c = GetParam();
    Load(MakeRecording(c.tenChannels, 3000));
    for (int slot : c.ticked) Click(F().ChannelBox(slot));
    if (c.filterItem >= 0) Select(c.filterItem);
    for (int slot : c.ticked) F().ICICountsFiltered[slot][0] = 99.0;  // a stale row is zeroed first

    ShowTab(F().TabSheet2);
    std::vector<std::vector<Bar>> first;
    // Bars are active exactly for the ticked slots of the layout, and only ticked slots have their
    // bars checked.
    for (int slot = 1; slot <= F().LayoutSlotCount(); ++slot) {
        const bool ticked = F().ChannelBox(slot)->GetChecked();
        EXPECT_EQ(F().ImpactBars(slot)->GetActive(), ticked) << slot;
        if (!ticked) continue;
        EXPECT_EQ(F().ImpactBars(slot)->GetTitle(), SlotName(slot, c.tenChannels));
        const std::vector<Bar> bars = Bars(F(), slot);
        // Bar i sits at x = i + 1 and is labelled 20 + 10i, so the labels run 20, 30 and so on up
        // to 250 for i = 23.
        ASSERT_EQ(bars.size(), 24u);
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(bars[i].x, i + 1.0);
            EXPECT_EQ(bars[i].label, std::to_string(20 + 10 * i));
            EXPECT_EQ(bars[i].color, F().ImpactBars(slot)->GetSeriesColor());
        }
        // With a filter item chosen the reference is counted on the filtered array; otherwise it
        // is counted on the raw samples.
        const std::vector<double> expected =
            c.filterItem >= 0 ? Counted(F(), F().Filtered(slot)) : Counted(F(), F().Samples(slot));
        EXPECT_EQ(Heights(F(), slot), expected) << slot;
        // The row the form stored for the slot must match the reference as well.
        EXPECT_EQ(Row(c.filterItem >= 0 ? F().ICICountsFiltered[slot] : F().ICICounts[slot]), expected);
        first.push_back(bars);
    }
    // Several classes hold impacts.
    int classes = 0;
    // first.at(0) is the lowest ticked slot. The 3000-sample recording has three pulses, so raw
    // counts must fill at least three classes and filtered counts at least two.
    for (const Bar& b : first.at(0)) classes += b.y > 0;
    EXPECT_GE(classes, c.filterItem >= 0 ? 2 : 3);

    // Leaving and entering again must give the same bars. Matching first by index with c.ticked
    // works only because every ticked list is in ascending slot order.
    ShowTab(F().TabSheet1);
    ShowTab(F().TabSheet2);
    std::size_t k = 0;
    for (int slot : c.ticked) EXPECT_EQ(Bars(F(), slot), first.at(k++)) << "entered again, slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpactChart,
                         ::testing::Values(CountCase{"TenRaw", true, -1, {1, 4, 7, 10}},
                                           CountCase{"TenAt50Hz", true, 0, {2, 4, 9}},
                                           CountCase{"SixRaw", false, -1, {1, 4, 5, 6}},
                                           CountCase{"SixAt250Hz", false, 4, {3, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

// CheckBox2 inverts slot 2 after the first entry. The bars must still be those of the load, while
// a recount of the now-inverted samples must differ from them.
TEST_F(PanelTest, RawBarsKeepTheCountsOfTheLoadAfterAnInvert) {
    Load(MakeRecording(true, 3000));
    Click(F().CBHullY);
    ShowTab(F().TabSheet2);
    const std::vector<Bar> before = Bars(F(), 2);
    ShowTab(F().TabSheet1);
    Click(F().CheckBox2);
    ShowTab(F().TabSheet2);
    EXPECT_EQ(Bars(F(), 2), before);
    EXPECT_NE(Counted(F(), F().Samples(2)), Heights(F(), 2)) << "the inverted channel would count otherwise";
}

TEST_F(PanelTest, SixChannelsLeaveSlotsSevenToTenAlone) {
    Load(MakeRecording(false, 1200));
    Click(F().CBHullX);
    Click(F().CBPilotX);
    // The pass runs twice, first without a filter and then with item 0. The stale state is planted
    // anew before each pass.
    for (bool filter : {false, true}) {
        if (filter) Select(0);
        // What an earlier ten-channel recording could have left there.
        for (int slot = 7; slot <= SlotCount; ++slot) {
            F().ImpactBars(slot)->SetActive(true);
            F().ImpactBars(slot)->Clear();
            F().ImpactBars(slot)->AddXY(1.0, 5.0, "x", 0);
            F().InvertBox(slot)->SetEnabled(true);
            F().FilteredTrace(slot)->SetActive(true);
        }
        for (TTabSheet* sheet : {F().TabSheet2, F().TabSheet1}) {
            ShowTab(sheet);
            for (int slot = 7; slot <= SlotCount; ++slot) {
                EXPECT_TRUE(F().ImpactBars(slot)->GetActive());
                EXPECT_EQ(F().ImpactBars(slot)->Count(), 1);
                EXPECT_TRUE(F().ChannelBox(slot)->GetEnabled()) << "as the load left it";
                EXPECT_FALSE(F().ChannelBox(slot)->GetVisible());
                EXPECT_TRUE(F().InvertBox(slot)->GetEnabled());
                EXPECT_TRUE(F().FilteredTrace(slot)->GetActive());
            }
        }
        // In the six-channel layout, slot 4's bars are titled "Spare".
        EXPECT_EQ(F().ImpactBars(4)->GetTitle(), "Spare");
    }
}

struct ReturnCase {
    const char* name;
    bool tenChannels;
    bool filter;
    std::vector<int> ticked;
};
void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << c.name;
}

class ReturnToGraph : public PanelTest, public ::testing::WithParamInterface<ReturnCase> {};

// The scramble makes raw traces active on even slots and filtered traces active on multiples of 3.
// After the round trip, the shown kind (filtered with a filter, raw without) is active exactly
// when ticked, and the other kind keeps its scrambled flag. Raw titles are restored only for
// ticked slots from 4 up: for ten channels with {1, 4, 8, 10} ticked, slot 1 keeps "old". Filtered
// titles stay "kept", and invert boxes are enabled only without a filter.
TEST_P(ReturnToGraph, UnlocksAndBringsTracesInLineWithTheBoxes) {
    const ReturnCase& c = GetParam();
    Load(MakeRecording(c.tenChannels, 1200));
    for (int slot : c.ticked) Click(F().ChannelBox(slot));
    if (c.filter) Select(1);
    const int layoutSlots = F().LayoutSlotCount();
    // Scramble what the return must restore.
    for (int slot = 1; slot <= layoutSlots; ++slot) {
        F().RawTrace(slot)->SetTitle("old");
        F().RawTrace(slot)->SetActive(slot % 2 == 0);
        F().FilteredTrace(slot)->SetActive(slot % 3 == 0);
        F().FilteredTrace(slot)->SetTitle("kept");
    }
    ShowTab(F().TabSheet2);
    ShowTab(F().TabSheet1);

    EXPECT_TRUE(Unlocked(F()));
    for (int slot = 1; slot <= layoutSlots; ++slot) {
        const bool ticked = F().ChannelBox(slot)->GetChecked();
        EXPECT_TRUE(F().ChannelBox(slot)->GetEnabled());
        EXPECT_EQ(F().InvertBox(slot)->GetEnabled(), !c.filter) << slot;
        TChartSeries* current = c.filter ? F().FilteredTrace(slot) : F().RawTrace(slot);
        TChartSeries* other = c.filter ? F().RawTrace(slot) : F().FilteredTrace(slot);
        EXPECT_EQ(current->GetActive(), ticked) << slot;
        EXPECT_EQ(other->GetActive(), c.filter ? slot % 2 == 0 : slot % 3 == 0) << "other kind kept, slot " << slot;
        const std::string rawTitle = ticked && slot >= 4 ? SlotName(slot, c.tenChannels) : "old";
        EXPECT_EQ(F().RawTrace(slot)->GetTitle(), rawTitle) << slot;
        EXPECT_EQ(F().FilteredTrace(slot)->GetTitle(), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnToGraph,
                         ::testing::Values(ReturnCase{"TenWithFilter", true, true, {1, 4, 8, 10}},
                                           ReturnCase{"TenWithoutFilter", true, false, {2, 7}},
                                           ReturnCase{"SixWithFilter", false, true, {3, 4, 6}},
                                           ReturnCase{"SixWithoutFilter", false, false, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// This case runs only when no earlier case of the process built the window. Before any load the
// chart uses six slots, and the boxes of slots 7 to 10 start disabled.
TEST_F(PanelTest, BeforeAnyRecordingFollowsTheSixChannelLayout) {
    if (!FreshWindow()) GTEST_SKIP() << "needs a fresh window";
    ShowTab(F().TabSheet2);
    EXPECT_TRUE(Locked(F()));
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_FALSE(F().ImpactBars(slot)->GetActive());
        EXPECT_EQ(F().ImpactBars(slot)->Count(), 0);
    }
    ShowTab(F().TabSheet1);
    EXPECT_TRUE(Unlocked(F()));
    for (int slot = 1; slot <= SlotCount; ++slot) {
        EXPECT_EQ(F().ChannelBox(slot)->GetEnabled(), slot <= 6) << slot;
        EXPECT_EQ(F().InvertBox(slot)->GetEnabled(), slot <= 6) << slot;
    }
    // A ticked slot then gets 24 empty bars; a filtered recount finds nothing.
    Click(F().CBHullZ);
    Select(3);
    ShowTab(F().TabSheet2);
    const std::vector<Bar> bars = Bars(F(), 3);
    ASSERT_EQ(bars.size(), 24u);
    for (const Bar& b : bars) EXPECT_EQ(b.y, 0.0);
    EXPECT_EQ(bars[23].label, "250");
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

}  // namespace
}  // namespace panel_test

namespace panel_test {
namespace {

// Alpha is masked off and only exact RGB matches count, so blended edge pixels are not included.
int PixelsOf(const QImage& image, TColor color) {
    const QRgb wanted = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

TEST_F(PanelTest, ImpactChartDrawsTheTickedChannelsInTheirColoursWithALegend) {
    Load(MakeRecording(true, 3000));
    Click(F().CBHullX);
    Click(F().CBNavigatorY);
    ShowTab(F().TabSheet2);
    // Legend entries follow slot order: slot 1 is "Hull X" and slot 8 is "Nav. y".
    EXPECT_EQ(F().Chart2->LegendItems(), (std::vector<std::string>{"Hull X", "Nav. y"}));
    const QImage image = F().Chart2->Render();
    EXPECT_GT(PixelsOf(image, F().ImpactBars(1)->GetSeriesColor()), 100);
    EXPECT_GT(PixelsOf(image, F().ImpactBars(8)->GetSeriesColor()), 100);
    // Slot 2 is not ticked, so no pixel may carry its colour.
    EXPECT_EQ(PixelsOf(image, F().ImpactBars(2)->GetSeriesColor()), 0);
}

}  // namespace
}  // namespace panel_test
