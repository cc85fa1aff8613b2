// Brings the window into the state a newly opened recording needs. Runs inside
// Open1Click after the calibration is known and before the arrays are sized:
// the click handlers that unticking fires still work on the previous recording.
#include <string>

#include "recording/Recording.h"
#include "ui/Form1.h"
#include "ui/SlotTable.h"

namespace {

using SeriesOfSlot = TChartSeries* (TForm1::*)(int) const;

void HideAndUntitle(TChartSeries* series) {
    series->SetActive(false);
    series->SetTitle("");
}

// Titles one series of each slot of a family with the slot's name for the layout.
void TitleFamily(TForm1& form, SlotFamily family, SeriesOfSlot series, bool tenChannels) {
    for (const SlotRow& row : Slots)
        if (row.family == family) (form.*series)(row.slot)->SetTitle(SlotName(row.slot, tenChannels));
}

void SetChartTitle(TChart* chart, const std::string& line) {
    chart->GetTitle()->Clear();
    chart->GetTitle()->Add(line);
}

}  // namespace

void TForm1::ResetForNewRecording(bool calibrationFromDefaults, const std::string& timeText) {
    // Chart1 in position order: the raw traces, then the speed trace.
    for (int slot = 1; slot <= SlotCount; ++slot) HideAndUntitle(RawTrace(slot));
    HideAndUntitle(SpeedTrace());
    for (int slot = 1; slot <= SlotCount; ++slot) HideAndUntitle(ImpactBars(slot));
    for (int slot = 1; slot <= SlotCount; ++slot) FilteredTrace(slot)->SetActive(false);

    for (auto& row : ICICounts)
        for (double& count : row) count = 0.0;

    for (int slot = 1; slot <= SlotCount; ++slot) ChannelBox(slot)->SetEnabled(false);
    PageControl1->SetActivePage(TabSheet1);
    for (TMenuItem* item : {SaveGPSdata1, SavenoGPS1, SaveBmp1, Print}) item->SetEnabled(true);
    Chart1->GetLeftAxis()->SetAutomatic(true);
    Chart1->GetBottomAxis()->SetAutomatic(true);

    // The Hull names read the same in both layouts.
    TitleFamily(*this, SlotFamily::Hull, &TForm1::RawTrace, true);
    TitleFamily(*this, SlotFamily::Hull, &TForm1::ImpactBars, true);
    RadioGroup1->SetItemIndex(-1);
    TitleFamily(*this, SlotFamily::Hull, &TForm1::FilteredTrace, true);
    TitleFamily(*this, SlotFamily::Pilot, &TForm1::FilteredTrace, TenChannels);
    TitleFamily(*this, SlotFamily::Pilot, &TForm1::ImpactBars, TenChannels);
    // The Navigator and Spare series keep their ten-channel names even where a
    // six-channel recording leaves them unused.
    TitleFamily(*this, SlotFamily::Navigator, &TForm1::FilteredTrace, true);
    TitleFamily(*this, SlotFamily::Navigator, &TForm1::ImpactBars, true);
    TitleFamily(*this, SlotFamily::Spare, &TForm1::ImpactBars, true);
    TitleFamily(*this, SlotFamily::Spare, &TForm1::FilteredTrace, true);
    SpeedTrace()->SetTitle("Speed");

    CBSpeed->SetEnabled(true);
    CBSpeed->SetChecked(false);

    if (TenChannels) {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(true);
            if (IsTenChannelOnlySlot(slot)) box->SetVisible(true);
            box->SetChecked(false);
            box->SetText(SlotName(slot, true));
        }
        for (int slot = 1; slot <= SlotCount; ++slot) {
            TCheckBox* box = InvertBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetText("");
            if (IsTenChannelOnlySlot(slot)) box->SetVisible(true);
        }
    } else {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (IsTenChannelOnlySlot(slot)) continue;
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(true);
            box->SetChecked(false);
            box->SetText(SlotName(slot, false));
        }
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (IsTenChannelOnlySlot(slot)) continue;
            TCheckBox* box = InvertBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetText("");
        }
        // Captions of the unused slots are left as they were.
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (!IsTenChannelOnlySlot(slot)) continue;
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetVisible(false);
        }
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (!IsTenChannelOnlySlot(slot)) continue;
            TCheckBox* box = InvertBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetVisible(false);
        }
    }

    std::string line = RecordingPath;
    if (!TenChannels)
        line += " (6 channels)";
    else if (calibrationFromDefaults)
        line += " (10 channels)";
    else
        line += " (10 channels) " + SerialNumber;
    line += timeText;
    SetChartTitle(Chart1, line);
    SetChartTitle(Chart2, line);
}
