// The window's slot accessors: every handler finds a slot's boxes, traces and
// bars through the slot table.
#include "ui/SlotTable.h"

TCheckBox* TForm1::ChannelBox(int slot) const { return this->*SlotRowOf(slot).channelBox.member; }
TCheckBox* TForm1::InvertBox(int slot) const { return this->*SlotRowOf(slot).invertBox.member; }
TChartSeries* TForm1::RawTrace(int slot) const { return Chart1->GetSeries(SlotRowOf(slot).raw.position); }
TChartSeries* TForm1::FilteredTrace(int slot) const { return Chart1->GetSeries(SlotRowOf(slot).filtered.position); }
TChartSeries* TForm1::SpeedTrace() const { return Chart1->GetSeries(SpeedTraceRow.position); }
TChartSeries* TForm1::ImpactBars(int slot) const { return Chart2->GetSeries(SlotRowOf(slot).bars.position); }
