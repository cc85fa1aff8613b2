/*
 * Checks that the left-axis title and the speed trace follow the Speed box and the channel boxes.
 * Each case loads a 1200-sample recording of one layout and replays a list of steps. Speed alone
 * gives the knots title; Speed with any counted channel ticked gives the combined title; Speed off
 * gives the acceleration title whatever is ticked. A separate case checks that toggling Speed on
 * and off leaves the other series and the filtered data as they were.
 */
#include <ostream>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "seam/Testing.h"
#include "ui/ChannelPanel.h"

namespace panel_test {
namespace {

// One step of a case: 'S' clicks Speed, 'c' clicks a channel box, 'k' ticks a
// box from code (a hidden box of slots 7 to 10), 'f' selects 50 Hz.
struct Step {
    char what;
    int slot = 0;
};

struct TitleCase {
    const char* name;
    bool tenChannels;
    std::vector<Step> steps;
    const char* title;
    bool speedShown;
};
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftAxisTitle : public PanelTest, public ::testing::WithParamInterface<TitleCase> {};

// Steps run in order, and each 'c' toggles its box, so clicking a slot twice unticks it. A letter
// outside the four listed does nothing.
TEST_P(LeftAxisTitle, FollowsSpeedAndChannelBoxes) {
    const TitleCase& c = GetParam();
    Load(MakeRecording(c.tenChannels, 1200));
    for (const Step& s : c.steps) {
        if (s.what == 'S') Click(F().CBSpeed);
        if (s.what == 'c') Click(F().ChannelBox(s.slot));
        if (s.what == 'k') ForceTick(s.slot);
        if (s.what == 'f') Select(0);
    }
    EXPECT_EQ(F().Chart1->GetLeftAxis()->GetAxisTitle()->GetText(), c.title);
    EXPECT_EQ(F().SpeedTrace()->GetActive(), c.speedShown);
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

const char* const Acc = AccelerationTitle;
const char* const Both = AccelerationAndSpeedTitle;
const char* const Knots = KnotsTitle;

// In the six-channel cases, slots 7 to 10 ticked from code never count. So
// "SixHiddenSlotsIgnoredOnUntick" ends on the knots title once slot 1, the only counted channel,
// is unticked again.
INSTANTIATE_TEST_SUITE_P(
    Combinations, LeftAxisTitle,
    ::testing::Values(
        TitleCase{"SpeedAlone", true, {{'S'}}, Knots, true},
        TitleCase{"SpeedThenOff", true, {{'S'}, {'S'}}, Acc, false},
        TitleCase{"SpeedThenChannel", true, {{'S'}, {'c', 1}}, Both, true},
        TitleCase{"ChannelThenSpeed", true, {{'c', 3}, {'S'}}, Both, true},
        TitleCase{"SpareCounts", true, {{'c', 10}, {'S'}}, Both, true},
        TitleCase{"UntickOneOfTwo", true, {{'S'}, {'c', 2}, {'c', 9}, {'c', 2}}, Both, true},
        TitleCase{"UntickLast", true, {{'S'}, {'c', 2}, {'c', 9}, {'c', 2}, {'c', 9}}, Knots, true},
        TitleCase{"SpeedOffWithChannels", true, {{'c', 1}, {'S'}, {'S'}}, Acc, false},
        TitleCase{"ChannelNoSpeed", true, {{'c', 5}}, Acc, false},
        TitleCase{"UntickNoSpeed", true, {{'c', 5}, {'c', 5}}, Acc, false},
        TitleCase{"SixChannelsSpeed", false, {{'S'}}, Knots, true},
        TitleCase{"SixSlot6Counts", false, {{'c', 6}, {'S'}}, Both, true},
        TitleCase{"SixHiddenSlotsIgnored", false, {{'k', 7}, {'k', 10}, {'S'}}, Knots, true},
        TitleCase{"SixHiddenSlotsIgnoredOnUntick", false, {{'k', 8}, {'S'}, {'c', 1}, {'c', 1}}, Knots, true},
        TitleCase{"FilterSpeedWithChannel", true, {{'c', 1}, {'f'}, {'S'}}, Both, true},
        TitleCase{"FilterSpeedLastUntick", true, {{'c', 1}, {'f'}, {'S'}, {'c', 1}}, Knots, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, SpeedBoxChangesNoOtherTrace) {
    Load(MakeRecording(true, 1200));
    Click(F().CBHullX);
    Select(1);
    Click(F().CBPilotY);
    std::vector<bool> before;
    // Series 10 is left out; the other 20 series must keep their active state across the two Speed
    // clicks.
    for (int i = 0; i < 21; ++i) if (i != 10) before.push_back(F().Chart1->GetSeries(i)->GetActive());
    // The count is taken after filter item 1 is selected, so a refilter triggered by Speed would
    // change it.
    const int32_t filteredCount = F().FilteredTrace(1)->YValues->GetCount();
    Click(F().CBSpeed);
    Click(F().CBSpeed);
    std::vector<bool> after;
    for (int i = 0; i < 21; ++i) if (i != 10) after.push_back(F().Chart1->GetSeries(i)->GetActive());
    EXPECT_EQ(before, after);
    EXPECT_EQ(F().FilteredTrace(1)->YValues->GetCount(), filteredCount);
    EXPECT_EQ(F().SpeedTrace()->YValues->GetCount(), 2);
}

}  // namespace
}  // namespace panel_test
