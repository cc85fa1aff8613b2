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
    for (int position = 0; position <= 10; ++position) Chart1->GetSeries(position)->SetActive(false);
    CBSpeed->SetEnabled(false);
    for (int slot = 1; slot <= SlotCount; ++slot) ChannelBox(slot)->SetEnabled(false);
    SaveGPSdata1->SetEnabled(false);
    SavenoGPS1->SetEnabled(false);
    SaveBmp1->SetEnabled(false);
    Print->SetEnabled(false);
}

namespace {

using BoxMember = TCheckBox* TForm1::*;

constexpr BoxMember ChannelBoxes[SlotCount] = {
    &TForm1::CBHullX,      &TForm1::CBHullY,      &TForm1::CBHullZ,      &TForm1::CBPilotX, &TForm1::CBPilotY,
    &TForm1::CBPilotZ,     &TForm1::CBNavigatorX, &TForm1::CBNavigatorY, &TForm1::CBNavigatorZ,
    &TForm1::CBSpare};
constexpr BoxMember InvertBoxes[SlotCount] = {
    &TForm1::CheckBox1, &TForm1::CheckBox2, &TForm1::CheckBox3, &TForm1::CheckBox4, &TForm1::CheckBox5,
    &TForm1::CheckBox6, &TForm1::CheckBox7, &TForm1::CheckBox8, &TForm1::CheckBox9, &TForm1::CheckBox10};

}  // namespace

TCheckBox* TForm1::ChannelBox(int slot) const { return this->*ChannelBoxes[SlotIndex(slot)]; }
TCheckBox* TForm1::InvertBox(int slot) const { return this->*InvertBoxes[SlotIndex(slot)]; }
