#pragma once
// The window's ten channel slots, one row each: the panel row with its channel
// box and invert box, the slot's traces and bars with their positions, the
// click handlers and the form description's settings of each. The form
// description builds the window from it and every handler finds a slot's
// controls through it.
#include "recording/Recording.h"
#include "ui/Form1.h"

// A slot's family decides how its names follow the layout.
enum class SlotFamily {
    Hull,       // slots 1-3: the same names in both layouts
    Pilot,      // slots 4-6: names by layout
    Navigator,  // slots 7-9: only in the ten-channel layout
    Spare,      // slot 10: only in the ten-channel layout
};

using ClickHandler = void (TForm1::*)(TObject*);

struct BoxRow {
    TCheckBox* TForm1::*member;
    const char* name;
    const char* caption;  // as the form description writes it
    int width;
    int tabOrder;
    ClickHandler onClick;
};

struct TraceRow {
    TFastLineSeries* TForm1::*member;
    const char* name;
    const char* title;  // as the form description writes it
    TColor color;
    int position;  // in Chart1
};

struct BarsRow {
    TBarSeries* TForm1::*member;
    const char* name;
    const char* title;  // as the form description writes it
    TColor color;
    bool fullWidth;  // else the component's default width
    int position;    // in Chart2
};

struct SlotRow {
    int slot;
    SlotFamily family;
    int top;  // of the panel row that the two boxes share
    BoxRow channelBox, invertBox;
    TraceRow raw, filtered;
    BarsRow bars;
};

// The panel's two box columns (coordinates within Panel1).
inline constexpr int ChannelBoxLeft = 20;
inline constexpr int InvertBoxLeft = 112;
inline constexpr int BoxHeight = 17;

inline constexpr SlotRow Slots[SlotCount] = {
    {1, SlotFamily::Hull, 84,
     {&TForm1::CBHullX, "CBHullX", "Hull x", 53, 1, &TForm1::CBHullXClick},
     {&TForm1::CheckBox1, "CheckBox1", "", 97, 13, &TForm1::CheckBox1Click},
     {&TForm1::Series1, "Series1", "Hull X", RGBColor(255, 0, 0), 0},
     {&TForm1::Series22, "Series22", "Hull X", RGBColor(255, 0, 0), 11},
     {&TForm1::Series12, "Series12", "Hull X", RGBColor(255, 0, 0), true, 0}},
    {2, SlotFamily::Hull, 107,
     {&TForm1::CBHullY, "CBHullY", "Hull y", 53, 2, &TForm1::CBHullYClick},
     {&TForm1::CheckBox2, "CheckBox2", "", 97, 14, &TForm1::CheckBox2Click},
     {&TForm1::Series2, "Series2", "Hull Y", RGBColor(0, 128, 0), 1},
     {&TForm1::Series23, "Series23", "Hull Y", RGBColor(0, 128, 0), 12},
     {&TForm1::Series13, "Series13", "Hull Y", RGBColor(0, 128, 0), true, 1}},
    {3, SlotFamily::Hull, 130,
     {&TForm1::CBHullZ, "CBHullZ", "Hull z", 53, 3, &TForm1::CBHullZClick},
     {&TForm1::CheckBox3, "CheckBox3", "", 97, 15, &TForm1::CheckBox3Click},
     {&TForm1::Series3, "Series3", "Hull Z", RGBColor(0, 64, 128), 2},
     {&TForm1::Series24, "Series24", "Hull Z", RGBColor(0, 64, 128), 13},
     {&TForm1::Series14, "Series14", "Hull Z", RGBColor(0, 64, 128), false, 2}},
    {4, SlotFamily::Pilot, 153,
     {&TForm1::CBPilotX, "CBPilotX", "Pilot x", 53, 4, &TForm1::CBPilotXClick},
     {&TForm1::CheckBox4, "CheckBox4", "", 89, 16, &TForm1::CheckBox4Click},
     {&TForm1::Series4, "Series4", "Pilot X", RGBColor(185, 185, 0), 3},
     {&TForm1::Series25, "Series25", "Pilot X", RGBColor(189, 189, 0), 14},
     {&TForm1::Series15, "Series15", "", RGBColor(206, 206, 0), false, 3}},
    {5, SlotFamily::Pilot, 176,
     {&TForm1::CBPilotY, "CBPilotY", "Pilot y", 53, 5, &TForm1::CBPilotYClick},
     {&TForm1::CheckBox5, "CheckBox5", "", 89, 18, &TForm1::CheckBox5Click},
     {&TForm1::Series5, "Series5", "Pilot Y", RGBColor(128, 64, 64), 4},
     {&TForm1::Series26, "Series26", "Pilot Y", RGBColor(128, 64, 64), 15},
     {&TForm1::Series16, "Series16", "", RGBColor(128, 64, 64), false, 4}},
    {6, SlotFamily::Pilot, 199,
     {&TForm1::CBPilotZ, "CBPilotZ", "Pilot z", 53, 6, &TForm1::CBPilotZClick},
     {&TForm1::CheckBox6, "CheckBox6", "", 89, 19, &TForm1::CheckBox6Click},
     {&TForm1::Series6, "Series6", "Pilot Z", RGBColor(0, 0, 0), 5},
     {&TForm1::Series27, "Series27", "Pilot Z", RGBColor(0, 0, 0), 16},
     {&TForm1::Series17, "Series17", "", RGBColor(0, 0, 0), false, 5}},
    {7, SlotFamily::Navigator, 222,
     {&TForm1::CBNavigatorX, "CBNavigatorX", "Nav. x", 53, 7, &TForm1::CBNavigatorXClick},
     {&TForm1::CheckBox7, "CheckBox7", "", 89, 20, &TForm1::CheckBox7Click},
     {&TForm1::Series7, "Series7", "Navigator X", RGBColor(255, 128, 64), 6},
     {&TForm1::Series28, "Series28", "Navigator X", RGBColor(255, 128, 64), 17},
     {&TForm1::Series18, "Series18", "", RGBColor(255, 128, 64), false, 6}},
    {8, SlotFamily::Navigator, 245,
     {&TForm1::CBNavigatorY, "CBNavigatorY", "Nav. y", 53, 8, &TForm1::CBNavigatorYClick},
     {&TForm1::CheckBox8, "CheckBox8", "", 89, 21, &TForm1::CheckBox8Click},
     {&TForm1::Series8, "Series8", "Navigator Y", RGBColor(128, 0, 255), 7},
     {&TForm1::Series29, "Series29", "Navigator Y", RGBColor(128, 0, 255), 18},
     {&TForm1::Series19, "Series19", "", RGBColor(128, 0, 255), false, 7}},
    {9, SlotFamily::Navigator, 268,
     {&TForm1::CBNavigatorZ, "CBNavigatorZ", "Nav. z", 53, 9, &TForm1::CBNavigatorZClick},
     {&TForm1::CheckBox9, "CheckBox9", "", 89, 22, &TForm1::CheckBox9Click},
     {&TForm1::Series9, "Series9", "Navigator Z", RGBColor(128, 128, 128), 8},
     {&TForm1::Series30, "Series30", "Navigator Z", RGBColor(128, 128, 128), 19},
     {&TForm1::Series20, "Series20", "", RGBColor(128, 128, 128), false, 8}},
    {10, SlotFamily::Spare, 291,
     {&TForm1::CBSpare, "CBSpare", "Spare", 97, 10, &TForm1::CBSpareClick},
     {&TForm1::CheckBox10, "CheckBox10", "", 89, 23, &TForm1::CheckBox10Click},
     {&TForm1::Series10, "Series10", "Spare", RGBColor(255, 128, 192), 9},
     {&TForm1::Series31, "Series31", "Spare", RGBColor(255, 128, 192), 20},
     {&TForm1::Series21, "Series21", "", RGBColor(255, 128, 192), false, 9}},
};

// Chart1's one trace that belongs to no slot.
inline constexpr TraceRow SpeedTraceRow = {&TForm1::Series11, "Series11", "Speed", RGBColor(0, 0, 255), 10};

inline constexpr int Chart1SeriesCount = 2 * SlotCount + 1;
inline constexpr int Chart2SeriesCount = SlotCount;

// The invert boxes' caption is created between the invert boxes of this slot and the next.
inline constexpr int InvertCaptionAfterSlot = 4;

namespace slot_table_detail {

// Rows in slot order, and every series position of both charts taken exactly once.
constexpr bool IsConsistent() {
    int chart1[Chart1SeriesCount] = {};
    int chart2[Chart2SeriesCount] = {};
    auto take = [](int* uses, int count, int position) {
        if (position < 0 || position >= count) return false;
        return ++uses[position] == 1;
    };
    if (!take(chart1, Chart1SeriesCount, SpeedTraceRow.position)) return false;
    for (int i = 0; i < SlotCount; ++i) {
        const SlotRow& row = Slots[i];
        if (row.slot != i + 1) return false;
        if (!take(chart1, Chart1SeriesCount, row.raw.position)) return false;
        if (!take(chart1, Chart1SeriesCount, row.filtered.position)) return false;
        if (!take(chart2, Chart2SeriesCount, row.bars.position)) return false;
    }
    return true;
}
static_assert(IsConsistent(), "the slot table must give each series position to exactly one series");

}  // namespace slot_table_detail

// The row of slot 1 .. 10. Throws ERangeError for any other slot.
inline const SlotRow& SlotRowOf(int slot) { return Slots[SlotIndex(slot)]; }

// Hull slots read the same in both layouts, so the handlers never retitle them.
inline bool IsHullSlot(int slot) { return SlotRowOf(slot).family == SlotFamily::Hull; }
// Pilot slots carry a layout-dependent name on their raw trace.
inline bool IsPilotSlot(int slot) { return SlotRowOf(slot).family == SlotFamily::Pilot; }
// The Navigator and Spare slots exist only in the ten-channel layout and
// always carry its names.
inline bool IsTenChannelOnlySlot(int slot) {
    const SlotFamily family = SlotRowOf(slot).family;
    return family == SlotFamily::Navigator || family == SlotFamily::Spare;
}

// ShowSeries numbers Chart1's series from 1.
inline int FilteredSeriesNumber(int slot) { return SlotRowOf(slot).filtered.position + 1; }
