// "Filter channels" and "Clear filter".
#include "ui/ChannelPanel.h"
#include "ui/Form1.h"
#include "ui/SlotTable.h"
#include "ui/WaitCursor.h"

void TForm1::RadioGroup1Click(TObject*) {
    for (int slot = 1; slot <= SlotCount; ++slot) InvertBox(slot)->SetEnabled(false);

    if (!AnyChannelTicked()) {
        // Cleared first, so that no item shows as selected under the message.
        RadioGroup1->SetItemIndex(-1);
        MessageBoxW(nullptr, L"Set channel", L"Error", MB_OK);
        return;
    }

    const auto cutoff = CutoffOfItem(RadioGroup1->GetItemIndex());
    if (!cutoff) return;
    WaitCursor wait;
    // Boxes 7 to 10 stay unticked while a six-channel recording is loaded.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (!ChannelBox(slot)->GetChecked()) continue;
        RawTrace(slot)->SetActive(false);
        FilterSlot(slot, *cutoff, PlotCount);
        ShowSeries(FilteredSeriesNumber(slot), slot);
    }
}

void TForm1::Button1Click(TObject*) {
    for (int slot = 1; slot <= SlotCount; ++slot) InvertBox(slot)->SetEnabled(true);
    RadioGroup1->SetItemIndex(-1);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (!ChannelBox(slot)->GetChecked()) continue;
        RawTrace(slot)->SetTitle(SlotName(slot, TenChannels));
        RawTrace(slot)->SetActive(true);
    }
    for (int slot = 1; slot <= SlotCount; ++slot) FilteredTrace(slot)->SetActive(false);
}
