// File > Open: reads a recording whole, decodes it with its calibration, sets
// the window up for it, hands the arrays to the traces and counts the impacts.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "recording/Calibration.h"
#include "recording/DatFormat.h"
#include "recording/Decoding.h"
#include "recording/RecordingFile.h"
#include "ui/Form1.h"
#include "ui/WaitCursor.h"

namespace {

// The speed track goes to position 10; the traces share the arrays, nothing is copied.
void HandOverSpeedTrack(TForm1& form, int32_t points) {
    TChartSeries* speed = form.SpeedTrace();
    speed->XValues->SetCount(points);
    speed->XValues->SetValueArray(form.SpeedPositions);
    speed->XValues->SetModified(true);
    speed->YValues->SetCount(points);
    speed->YValues->SetValueArray(form.SpeedKnots);
    speed->YValues->SetModified(true);
    speed->Repaint();
}

// The raw traces of the layout's slots; those of unused slots keep what they hold.
void HandOverRawTraces(TForm1& form) {
    const int used = form.LayoutSlotCount();
    for (int slot = 1; slot <= used; ++slot) {
        TChartSeries* trace = form.RawTrace(slot);
        trace->XValues->SetCount(form.SampleCount);
        trace->XValues->SetValueArray(form.SampleIndex);
        trace->XValues->SetModified(true);
        trace->YValues->SetCount(form.SampleCount);
    }
    form.PlotCount = form.SampleCount;
    for (int slot = 1; slot <= used; ++slot) {
        TChartSeries* trace = form.RawTrace(slot);
        trace->YValues->SetValueArray(form.Samples(slot));
        trace->YValues->SetModified(true);
        trace->Repaint();
    }
}

// A trace that holds no array: hidden traces drop what a load replaces.
void Unhand(TChartSeries* trace) {
    for (TChartValueList* values : {trace->XValues, trace->YValues}) {
        values->SetCount(0);
        values->SetValueArray(DynamicArray<double>());
        values->SetModified(true);
    }
}

// The load is about to replace the arrays of the layout's slots, the sample
// indices and the speed track. With the traces hidden, they and the members
// let go of those blocks first, so that two sets of arrays are never held at
// once. Until the new one is decoded the window holds an empty recording.
void LetGoOfReplacedArrays(TForm1& form) {
    for (int slot = 1; slot <= form.LayoutSlotCount(); ++slot) {
        Unhand(form.RawTrace(slot));
        Unhand(form.FilteredTrace(slot));
        form.Raw(slot).clear();
        form.Samples(slot).clear();
        form.Filtered(slot).clear();
    }
    Unhand(form.SpeedTrace());
    form.SampleIndex.clear();
    form.SpeedKnots.clear();
    form.SpeedPositions.clear();
    form.SampleCount = 0;
    form.PlotCount = 0;
}

// No memory for the new arrays: every array goes, so that nothing is left
// that was sized but never decoded.
void EmptyRecording(TForm1& form) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Unhand(form.RawTrace(slot));
        Unhand(form.FilteredTrace(slot));
    }
    form.ReleaseArrays();
    form.SampleCount = 0;
    form.PlotCount = 0;
}

}  // namespace

// The window's calibration parser: Open hands it the side file's text, or the defaults.
void TForm1::func(unsigned char* buffer) { ParseCalibration(*this, buffer); }

void TForm1::Open1Click(TObject*) {
    if (!OpenFileDialog->Execute()) return;
    const std::string name = OpenFileDialog->GetFileName();

    std::unique_ptr<uint8_t[]> buffer;
    if (FileExists(name)) {
        struct stat status {};
        std::optional<FileRefusal> refusal;
        {
            WaitCursor wait;
            refusal = ReadRecordingFile(*this, name, buffer, status);
        }
        if (refusal) {
            ShowMessageBox(refusal->text, refusal->caption);
            return;
        }
        // The buffer goes at the end of the load, also when a step throws.
        struct ForgetBuffer {
            Recording& r;
            ~ForgetBuffer() {
                r.FileBuffer = nullptr;
                r.SampleCursor = nullptr;
                r.HeaderCursor = nullptr;
            }
        } forget{*this};

        // From here on the previous recording gives way.
        DataFileName = name;
        RecordingPath = name;
        FileStatus = status;
        FileSize = status.st_size;
        FileBuffer = buffer.get();
        const std::string timeText = StartTimeText(FileBuffer);
        TenChannels = IsTenChannelLayout(FileBuffer);

        const auto missing = [] { ShowMessageBox("S2.txt file is missing. Default valus are used.", "Get data"); };
        const bool calibrationFromDefaults =
            LoadCalibration(*this, DataFileName, missing, [this](unsigned char* text) { func(text); });

        WaitCursor wait;
        // Before the arrays are sized: handlers fired by unticking still see the previous recording.
        ResetForNewRecording(calibrationFromDefaults, timeText);
        LetGoOfReplacedArrays(*this);
        try {
            DecodeRecording(*this);
        } catch (const std::bad_alloc&) {
            EmptyRecording(*this);
            ShowMessageBox("Out of memory", "Error");
            return;
        }
        HandOverSpeedTrack(*this, static_cast<int32_t>(DecodedRecordCount(RecordCount)));
        HandOverRawTraces(*this);
        for (int slot = 1; slot <= LayoutSlotCount(); ++slot) SortSlot(slot, SampleCount);
    }

    // Common end, also for a name that does not exist.
    SpeedPositions.clear();
    SpeedKnots.clear();
    CBSpeed->SetEnabled(true);
    for (int slot = 1; slot <= SlotCount; ++slot) ChannelBox(slot)->SetEnabled(true);
}
