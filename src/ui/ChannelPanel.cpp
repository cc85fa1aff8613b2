// Channel boxes and invert boxes: one routine per family, driven by the slot
// table.
#include <algorithm>
#include <cstddef>

#include "recording/Acceleration.h"
#include "ui/ChannelPanel.h"
#include "ui/Form1.h"
#include "ui/SlotTable.h"
#include "ui/WaitCursor.h"

// Item -1 means no filter is selected. With no filter, ticking shows the raw trace and allows
// inverting. With a filter, it shows the filtered trace instead and filters the slot at the item's
// cutoff; for example, item 2 gives 150 Hz.
void TForm1::ChannelBoxClick(int slot) {
    const int item = RadioGroup1->GetItemIndex();
    if (ChannelBox(slot)->GetChecked()) {
        if (item == -1) {
            InvertBox(slot)->SetEnabled(true);
            // For slots that IsTenChannelOnlySlot accepts, the ten-channel name is set as the
            // title before the trace is shown.
            if (IsTenChannelOnlySlot(slot)) RawTrace(slot)->SetTitle(SlotName(slot, true));
            RawTrace(slot)->SetActive(true);
        } else {
            InvertBox(slot)->SetEnabled(false);
            if (IsTenChannelOnlySlot(slot)) FilteredTrace(slot)->SetTitle(SlotName(slot, true));
            FilteredTrace(slot)->SetActive(true);
            // An index outside 0 to 4 gives no cutoff, so no filtering is done, but the filtered
            // trace stays active.
            if (auto cutoff = CutoffOfItem(item)) {
                WaitCursor wait;
                FilterSlot(slot, *cutoff, PlotCount);
                ShowSeries(FilteredSeriesNumber(slot), slot);
            }
        }
        if (IsPilotSlot(slot)) RawTrace(slot)->SetTitle(SlotName(slot, TenChannels));
        Chart1->GetLeftAxis()->GetAxisTitle()->SetText(CBSpeed->GetChecked() ? AccelerationAndSpeedTitle
                                                                             : AccelerationTitle);
    } else {
        InvertBox(slot)->SetEnabled(false);
        (item == -1 ? RawTrace(slot) : FilteredTrace(slot))->SetActive(false);
        if (CBSpeed->GetChecked())
            SetTitleLeftAxis();
        else
            Chart1->GetLeftAxis()->GetAxisTitle()->SetText(AccelerationTitle);
    }
}

void TForm1::ShowSeries(int32_t seriesNumber, int32_t channel) {
    // Series numbers start at 1, while the chart's series list starts at 0.
    TChartSeries* series = Chart1->GetSeries(seriesNumber - 1);
    series->SetActive(true);
    // The trace shares the window's arrays; nothing is copied.
    series->XValues->SetCount(PlotCount);
    series->XValues->SetValueArray(SampleIndex);
    series->XValues->SetModified(true);
    series->YValues->SetCount(PlotCount);
    series->YValues->SetValueArray(Filtered(channel));
    series->YValues->SetModified(true);
    series->Repaint();
}

// The slot's samples are recomputed from its raw values with the slot's offset and sensitivity,
// negated when the box is ticked. Offsets and sensitivities are indexed from 0, so slot 1 reads
// element 0.
void TForm1::InvertBoxClick(int slot) {
    const bool inverted = InvertBox(slot)->GetChecked();
    const int32_t count = SampleCount;
    const DynamicArray<uint32_t>& raw = Raw(slot);
    DynamicArray<double>& samples = Samples(slot);
    const double offset = ChannelOffsets[slot - 1];
    const float sensitivity = Sensitivity[slot - 1];
    {
        WaitCursor wait;
        // In place over the valid range; a short array then fails at its first
        // missing index, after the elements before it, as checked access does.
        const std::ptrdiff_t valid = std::min(raw.SafeCount(count), samples.SafeCount(count));
        ConvertAccelerations(raw.data(), samples.data(), valid, offset, sensitivity, inverted);
        if (valid < count)
            samples[valid] = ClipAcceleration(SignedAcceleration(raw[valid], offset, sensitivity, inverted));
    }
    TChartSeries* trace = RawTrace(slot);
    // Only the count is reset on X; the X values keep the sample-index array handed over at load.
    trace->XValues->SetCount(count);
    // The recomputed array is handed over again, so that the trace draws the new values.
    trace->YValues->SetValueArray(samples);
    trace->YValues->SetModified(true);
    trace->Repaint();
}
