#include "ui/Form1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    CreateComponents();
    SampleCount = 0;
    DataFileName.clear();
    SerialNumber.clear();
    RecordingPath.clear();
    ReleaseArrays();
    FillLevels();
    // The platform runs the create event (FormCreate) once this is done.
}

TForm1::~TForm1() {
    // The series may still hold some of these arrays; they keep them alive
    // until the components go with the base destructor.
    DataFileName.clear();
    ReleaseArrays();
    SerialNumber.clear();
    RecordingPath.clear();
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TObject*) {
    SaveFileDialog->SetFilter("*.bmp|*.bmp");
    SaveFileDialog->SetFilterIndex(1);
    // The raw traces, then the speed trace; the filtered traces stay active.
    for (int slot = 1; slot <= SlotCount; ++slot) RawTrace(slot)->SetActive(false);
    SpeedTrace()->SetActive(false);
    CBSpeed->SetEnabled(false);
    for (int slot = 1; slot <= SlotCount; ++slot) ChannelBox(slot)->SetEnabled(false);
    SaveGPSdata1->SetEnabled(false);
    SavenoGPS1->SetEnabled(false);
    SaveBmp1->SetEnabled(false);
    Print->SetEnabled(false);
}

bool TForm1::AnyChannelTicked() const {
    for (int slot = 1; slot <= LayoutSlotCount(); ++slot)
        if (ChannelBox(slot)->GetChecked()) return true;
    return false;
}
