// Brings the window into the state a newly opened recording needs. Runs inside
// Open1Click after the calibration is known and before the arrays are sized:
// the click handlers that unticking fires still work on the previous recording.
#include <string>

#include "recording/Recording.h"
#include "ui/Form1.h"

namespace {

void HideAndUntitle(TChart* chart, int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
        chart->GetSeries(pos)->SetActive(false);
        chart->GetSeries(pos)->SetTitle("");
    }
}

void SetTitles(TChart* chart, int firstPos, int firstSlot, int lastSlot, bool tenChannels) {
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
        chart->GetSeries(firstPos + slot - firstSlot)->SetTitle(SlotName(slot, tenChannels));
}

void SetChartTitle(TChart* chart, const std::string& line) {
    chart->GetTitle()->Clear();
    chart->GetTitle()->Add(line);
}

}  // namespace

void TForm1::ResetForNewRecording(bool calibrationFromDefaults, const std::string& timeText) {
    HideAndUntitle(Chart1, 0, 10);
    HideAndUntitle(Chart2, 0, 9);
    for (int pos = 11; pos <= 20; ++pos) Chart1->GetSeries(pos)->SetActive(false);

    for (auto& row : ICICounts)
        for (double& count : row) count = 0.0;

    for (int slot = 1; slot <= SlotCount; ++slot) ChannelBox(slot)->SetEnabled(false);
    PageControl1->SetActivePage(TabSheet1);
    for (TMenuItem* item : {SaveGPSdata1, SavenoGPS1, SaveBmp1, Print}) item->SetEnabled(true);
    Chart1->GetLeftAxis()->SetAutomatic(true);
    Chart1->GetBottomAxis()->SetAutomatic(true);

    // Hull X .. Hull Z read the same in both layouts.
    SetTitles(Chart1, 0, 1, 3, true);
    SetTitles(Chart2, 0, 1, 3, true);
    RadioGroup1->SetItemIndex(-1);
    SetTitles(Chart1, 11, 1, 3, true);
    SetTitles(Chart1, 14, 4, 6, TenChannels);
    SetTitles(Chart2, 3, 4, 6, TenChannels);
    // Slots 7 .. 10 keep their ten-channel names even where a six-channel recording leaves them unused.
    SetTitles(Chart1, 17, 7, 9, true);
    SetTitles(Chart2, 6, 7, 9, true);
    Chart2->GetSeries(9)->SetTitle(SlotName(10, true));
    Chart1->GetSeries(20)->SetTitle(SlotName(10, true));
    Chart1->GetSeries(10)->SetTitle("Speed");

    CBSpeed->SetEnabled(true);
    CBSpeed->SetChecked(false);

    if (TenChannels) {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(true);
            if (slot > 6) box->SetVisible(true);
            box->SetChecked(false);
            box->SetText(SlotName(slot, true));
        }
        for (int slot = 1; slot <= SlotCount; ++slot) {
            TCheckBox* box = InvertBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetText("");
            if (slot > 6) box->SetVisible(true);
        }
    } else {
        for (int slot = 1; slot <= 6; ++slot) {
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(true);
            box->SetChecked(false);
            box->SetText(SlotName(slot, false));
        }
        for (int slot = 1; slot <= 6; ++slot) {
            TCheckBox* box = InvertBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetText("");
        }
        // Captions of the unused slots are left as they were.
        for (int slot = 7; slot <= SlotCount; ++slot) {
            TCheckBox* box = ChannelBox(slot);
            box->SetEnabled(false);
            box->SetChecked(false);
            box->SetVisible(false);
        }
        for (int slot = 7; slot <= SlotCount; ++slot) {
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
