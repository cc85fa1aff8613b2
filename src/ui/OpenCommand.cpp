// File > Open: reads a recording whole, decodes it with its calibration, sets
// the window up for it, hands the arrays to the traces and counts the impacts.
#include "ui/OpenCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "recording/Calibration.h"
#include "recording/DatFormat.h"
#include "recording/Decoding.h"
#include "ui/Form1.h"
#include "ui/WaitCursor.h"

namespace {

struct Refusal {
    std::string text;
    std::string caption = "Error";
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

std::string Reason(int error) { return std::strerror(error); }

std::unique_ptr<uint8_t[]> Allocate(int64_t bytes) {
    if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(PTRDIFF_MAX)) return nullptr;
    auto size = static_cast<std::size_t>(bytes);
    if (open_seams::AllocateBuffer) return open_seams::AllocateBuffer(size);
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

// Reads the whole file into a fresh buffer. Touches nothing of the window but
// DataFile, which holds the stream only while it is read.
std::optional<Refusal> ReadWholeFile(TForm1& form, const std::string& name, std::unique_ptr<uint8_t[]>& buffer,
                                     struct stat& status) {
    WaitCursor wait;
    if (open_seams::BeforeOpen) open_seams::BeforeOpen(name);
    // Non-blocking, so that a FIFO cannot stall the window; no effect on regular files.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refusal{name + " cannot be opened: " + Reason(errno) + "."};
    std::unique_ptr<FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        int error = errno;
        ::close(fd);
        return Refusal{name + " cannot be opened: " + Reason(error) + "."};
    }
    form.DataFile = file.get();
    struct Forget {
        TForm1& form;
        ~Forget() { form.DataFile = nullptr; }
    } forget{form};

    if (::fstat(fd, &status) != 0)
        return Refusal{name + " cannot be read: " + Reason(errno) + "."};
    if (!S_ISREG(status.st_mode)) return Refusal{name + " cannot be read: it is not a regular file."};
    const int64_t size = status.st_size;
    try {
        CheckRecordingSize(name, size);
    } catch (const Exception& e) {
        return Refusal{e.Message};
    }
    if (open_seams::BeforeRead) open_seams::BeforeRead(name);

    buffer = Allocate(size);
    if (!buffer) return Refusal{"Out of memory", "Error"};
    std::size_t got = std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file.get());
    if (got < static_cast<std::size_t>(size)) {
        int error = errno;
        bool failed = std::ferror(file.get()) != 0;
        buffer.reset();
        if (failed) return Refusal{name + " cannot be read: " + Reason(error) + "."};
        return Refusal{name + " changed while it was read: only " + std::to_string(got) + " of its " +
                       std::to_string(size) + " bytes could be read."};
    }
    return std::nullopt;
}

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

}  // namespace

void TForm1::func(unsigned char* buffer) { ParseCalibration(*this, buffer); }

void TForm1::Open1Click(TObject*) {
    if (!OpenFileDialog->Execute()) return;
    const std::string name = OpenFileDialog->GetFileName();

    std::unique_ptr<uint8_t[]> buffer;
    if (FileExists(name)) {
        struct stat status {};
        if (auto refusal = ReadWholeFile(*this, name, buffer, status)) {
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

        unsigned char calibration[TenChannelCalibrationLength];
        const bool calibrationFromDefaults = !ReadCalibrationText(SideFilePath(DataFileName), TenChannels, calibration);
        if (calibrationFromDefaults) ShowMessageBox("S2.txt file is missing. Default valus are used.", "Get data");
        func(calibration);
        ComputeSensitivity(*this);

        WaitCursor wait;
        // Before the arrays are sized: handlers fired by unticking still see the previous recording.
        ResetForNewRecording(calibrationFromDefaults, timeText);
        DecodeRecording(*this);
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
