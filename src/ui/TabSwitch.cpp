// The page control's change: entering "ICI" locks the panel and draws the
// impact bars; returning to "Graph" unlocks it and restores the traces.
#include "platform/SysUtils.h"
#include "ui/ChannelPanel.h"
#include "ui/Form1.h"
#include "ui/SlotTable.h"
#include "ui/WaitCursor.h"

namespace {

// The tab sheets' positions in the window's component list.
constexpr int GraphSheetPosition = 2;
// Both constants are compared with the active page's GetComponentIndex, so they follow the sheets'
// places among the window's components and not their tab order.
constexpr int ImpactSheetPosition = 25;

// Locks or unlocks the radio group, panel, speed box, Button1 and File menu together.
void SetPanelEnabled(TForm1& form, bool enabled) {
    form.RadioGroup1->SetEnabled(enabled);
    form.Panel1->SetEnabled(enabled);
    form.CBSpeed->SetEnabled(enabled);
    form.Button1->SetEnabled(enabled);
    form.File->SetEnabled(enabled);
}

// Only the current layout's slots are touched. The channel boxes are disabled, but their ticks are
// still read below to choose which bars show.
void EnterImpactTab(TForm1& form) {
    SetPanelEnabled(form, false);
    const int layoutSlots = form.LayoutSlotCount();
    for (int slot = 1; slot <= layoutSlots; ++slot) form.InvertBox(slot)->SetEnabled(false);
    for (int slot = 1; slot <= layoutSlots; ++slot) form.ChannelBox(slot)->SetEnabled(false);

    // An item index of -1 means no filter is chosen, which is how ResetForNewRecording leaves the
    // radio group.
    const bool filtered = form.RadioGroup1->GetItemIndex() != -1;
    // Held to the end of the function, so the cursor covers the sorting and drawing of every slot.
    WaitCursor wait;
    for (int slot = 1; slot <= layoutSlots; ++slot) {
        TChartSeries* bars = form.ImpactBars(slot);
        if (!form.ChannelBox(slot)->GetChecked()) {
            bars->SetActive(false);
            continue;
        }
        bars->SetActive(true);
        bars->SetTitle(SlotName(slot, form.TenChannels));
        bars->Clear();
        if (filtered) {
            // The row only accumulates: zeroed so that it holds this count alone.
            for (double& count : form.ICICountsFiltered[slot]) count = 0.0;
            form.SortSlotFiltered(slot, form.SampleCount);
        }
        // Raw counts are drawn as they stand, while filtered counts were rebuilt just above.
        const double(&counts)[ImpactClassCount] = filtered ? form.ICICountsFiltered[slot] : form.ICICounts[slot];
        // Bars sit at x = 1 .. ImpactClassCount; class 0 is drawn at x 1 and labelled with
        // ICILevels[0].
        for (int i = 0; i < ImpactClassCount; ++i)
            bars->AddXY(i + 1.0, counts[i], FloatToStr(form.ICILevels[i]), bars->GetSeriesColor());
    }
}

void ReturnToGraph(TForm1& form) {
    SetPanelEnabled(form, true);
    const int layoutSlots = form.LayoutSlotCount();
    const bool filtered = form.RadioGroup1->GetItemIndex() != -1;
    // Invert boxes are usable only when no filter is chosen.
    for (int slot = 1; slot <= layoutSlots; ++slot) form.InvertBox(slot)->SetEnabled(!filtered);
    for (int slot = 1; slot <= layoutSlots; ++slot) form.ChannelBox(slot)->SetEnabled(true);
    for (int slot = 1; slot <= layoutSlots; ++slot) {
        TChartSeries* trace = filtered ? form.FilteredTrace(slot) : form.RawTrace(slot);
        if (form.ChannelBox(slot)->GetChecked()) {
            trace->SetActive(true);
            // The raw trace is retitled even when the filtered trace is the one shown.
            if (!IsHullSlot(slot)) form.RawTrace(slot)->SetTitle(SlotName(slot, form.TenChannels));
        } else {
            trace->SetActive(false);
        }
    }
}

}  // namespace

void TForm1::PageControl1Change(TObject*) {
    TTabSheet* page = PageControl1->GetActivePage();
    // Any other page, or none (-1), leaves the window unchanged.
    const int position = page ? page->GetComponentIndex() : -1;
    if (position == ImpactSheetPosition)
        EnterImpactTab(*this);
    else if (position == GraphSheetPosition)
        ReturnToGraph(*this);
}
