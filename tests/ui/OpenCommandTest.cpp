// File > Open driven as a user would: the dialog answered through the test
// seam, the menu item chosen, the message boxes read back.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChartPainter.h"
#include "seam/Testing.h"
#include "recording/Recording.h"
#include "support/AllocationFailure.h"
#include "support/DatWriter.h"
#include "seam/ReadStepHooks.h"
#include "support/WindowDriving.h"
#include "ui/Form1.h"

using namespace platform::testing;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The raw word written for every sample except the impacts. Because each impact is mirrored, the
// channel offset a load finds equals this word exactly, which ExpectDecoded checks.
constexpr uint32_t Zero = 8'000'000;
// Raw units per m/s^2, used to size each impact's swing.
constexpr double DefaultSensitivity = 660.0;
// The end of every chart title line whose header keeps the default start time.
const std::string Start = " Sample start time 13:07:05";

// Slot s of a recording with class shift c holds one impact of 25 + 10 ((s - 1 + c) % 23) m/s^2 at
// sample 1000 + s and its mirror image at 3000 + s, so that the zero level stays exactly Zero.
double ImpactSize(int slot, int classShift) { return 25.0 + 10.0 * ((slot - 1 + classShift) % 23); }
// Worked: slot 3 with shift 5 gives (2 + 5) % 23 = 7, an impact of 95 m/s^2 that ExpectDecoded
// expects to be counted in class 7; the % 23 keeps the largest impact at 245.
int ImpactClass(int slot, int classShift) { return (slot - 1 + classShift) % 23; }

DatRecipe Recipe(bool tenChannels, int64_t records, int classShift = 0) {
    DatRecipe recipe = LayoutRecipe(tenChannels, records);
    // Sample i counts 600 frames per record. Worked: slot 1 at shift 0 swings 25 * 660 = 16500, so
    // sample 1001 holds 7983500 and sample 3001 holds 8016500.
    recipe.Word = [classShift](int64_t record, int frame, int slot) -> uint32_t {
        const int64_t i = 600 * record + frame;
        const auto swing = static_cast<uint32_t>(ImpactSize(slot, classShift) * DefaultSensitivity);
        if (i == 1000 + slot) return Zero - swing;  // the sign is inverted: a positive acceleration
        if (i == 3000 + slot) return Zero + swing;
        return Zero;
    };
    return recipe;
}

// Opens through the dialog helper, as a user picking the file would.
void Open(const std::string& path) { OpenThroughDialog(path); }

// The speed box first, then the channel box of every slot, then the invert box of every slot: 1 +
// 2 * SlotCount boxes in a fixed order.
std::vector<TCheckBox*> PanelBoxes() {
    std::vector<TCheckBox*> boxes{Form1->CBSpeed};
    for (int slot = 1; slot <= SlotCount; ++slot) boxes.push_back(Form1->ChannelBox(slot));
    for (int slot = 1; slot <= SlotCount; ++slot) boxes.push_back(Form1->InvertBox(slot));
    return boxes;
}

// Chart1's series, then Chart2's, by position, so that two lists built at different times line up.
std::vector<TChartSeries*> AllSeries() {
    std::vector<TChartSeries*> all;
    for (int pos = 0; pos < Form1->Chart1->SeriesCount(); ++pos) all.push_back(Form1->Chart1->GetSeries(pos));
    for (int pos = 0; pos < Form1->Chart2->SeriesCount(); ++pos) all.push_back(Form1->Chart2->GetSeries(pos));
    return all;
}

// Counts this process's open file descriptors. The iterator's own descriptor is included in every
// count, so two counts can still be compared.
int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// What a refused or cancelled Open must leave exactly as it was.
struct Snapshot {
    // Counts kept by RecordingSummary, which compares them with its own ExpectSame.
    RecordingSummary summary;
    std::string recordingPath;
    std::vector<DynamicArray<double>> values;  // recording and trace arrays, compared by identity
    std::vector<DynamicArray<uint32_t>> raws;
    std::vector<double> numbers;  // counts, offsets, sensitivities, point counts
    std::vector<int> states;      // boxes, menu items, series

    // The pushes happen in a fixed order, which lets ExpectSame compare the vectors element by
    // element and the arrays by index.
    static Snapshot Take() {
        Snapshot s;
        TForm1& f = *Form1;
        s.summary = RecordingSummary::Take();
        s.recordingPath = f.RecordingPath;
        s.values = {f.SampleIndex, f.SpeedKnots, f.SpeedPositions};
        for (int slot = 1; slot <= SlotCount; ++slot) {
            s.values.push_back(f.Samples(slot));
            s.values.push_back(f.Filtered(slot));
            s.raws.push_back(f.Raw(slot));
            s.numbers.push_back(f.ChannelOffsets[slot - 1]);
            s.numbers.push_back(f.Sensitivity[slot - 1]);
        }
        for (auto& row : f.ICICounts) s.numbers.insert(s.numbers.end(), std::begin(row), std::end(row));
        for (TChartSeries* series : AllSeries()) {
            s.values.push_back(series->XValues->Value);
            s.values.push_back(series->YValues->Value);
            s.numbers.push_back(series->XValues->Count);
            s.numbers.push_back(series->YValues->Count);
            s.states.push_back(series->GetActive());
        }
        for (TCheckBox* box : PanelBoxes()) {
            s.states.push_back(box->GetEnabled());
            s.states.push_back(box->GetChecked());
            s.states.push_back(box->GetVisible());
        }
        for (TMenuItem* item : {f.SaveGPSdata1, f.SavenoGPS1, f.SaveBmp1, f.Print})
            s.states.push_back(item->GetEnabled());
        s.states.push_back(f.RadioGroup1->GetItemIndex());
        return s;
    }

    // An array that was not empty must still share storage with the one now held, so a new array
    // with equal contents fails; an empty array only has to stay empty.
    void ExpectSame(const Snapshot& now) const {
        summary.ExpectSame(now.summary);
        EXPECT_EQ(recordingPath, now.recordingPath);
        EXPECT_EQ(numbers, now.numbers);
        EXPECT_EQ(states, now.states);
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(values[i].empty() ? now.values[i].empty() : values[i].SharesWith(now.values[i]))
                << "array " << i << " was replaced";
        for (std::size_t i = 0; i < raws.size(); ++i)
            EXPECT_TRUE(raws[i].empty() ? now.raws[i].empty() : raws[i].SharesWith(now.raws[i]))
                << "raw array of slot " << i + 1 << " was replaced";
    }
};

// The panel, the series titles and the traces as a completed load leaves them.
void ExpectLoaded(bool tenChannels, const std::string& titleLine) {
    TForm1& f = *Form1;
    EXPECT_EQ(f.TenChannels, tenChannels);
    // A load plots every sample.
    EXPECT_EQ(f.PlotCount, f.SampleCount);
    EXPECT_TRUE(f.SpeedKnots.empty());
    EXPECT_TRUE(f.SpeedPositions.empty());
    // The file handle and its buffer are released once the load ends.
    EXPECT_EQ(f.DataFile, nullptr);
    EXPECT_EQ(f.FileBuffer, nullptr);
    EXPECT_EQ(f.PageControl1->GetActivePage(), f.TabSheet1);
    // A load clears any filter choice.
    EXPECT_EQ(f.RadioGroup1->GetItemIndex(), -1);
    EXPECT_EQ(f.Chart1->GetLeftAxis()->GetAxisTitle()->GetText(), "Acceleration [m/s2]");
    for (TMenuItem* item : {f.SaveGPSdata1, f.SavenoGPS1, f.SaveBmp1, f.Print}) EXPECT_TRUE(item->GetEnabled());
    // Every trace starts hidden after a load, speed included.
    for (TChartSeries* series : AllSeries()) EXPECT_FALSE(series->GetActive());
    for (auto* chart : {f.Chart1, f.Chart2}) EXPECT_EQ(chart->GetTitle()->Lines().Lines, std::vector{titleLine});

    EXPECT_TRUE(f.CBSpeed->GetEnabled());
    EXPECT_FALSE(f.CBSpeed->GetChecked());
    for (int slot = 1; slot <= SlotCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // The six-channel layout uses slots 1 to 6, and slots 7 to 10 are hidden.
        const bool used = tenChannels || slot <= 6;
        TCheckBox* channel = f.ChannelBox(slot);
        TCheckBox* invert = f.InvertBox(slot);
        EXPECT_TRUE(channel->GetEnabled());  // the common end enables hidden boxes too
        EXPECT_EQ(channel->GetVisible(), used);
        EXPECT_FALSE(channel->GetChecked());
        if (used) {
            // Unused slots keep whatever caption they had before;
            // SixChannelRecordingAfterATenChannelOne checks this.
            EXPECT_EQ(channel->GetText(), SlotName(slot, tenChannels));
        }
        EXPECT_FALSE(invert->GetEnabled());
        EXPECT_FALSE(invert->GetChecked());
        EXPECT_EQ(invert->GetVisible(), used);
        EXPECT_EQ(invert->GetText(), "");
    }

    // Titles by Chart1 position after a load: only the first three traces are named, Speed sits at
    // 10, and the slot names fill 11 to 20. The six-channel layout renames positions 14 to 16 and
    // leaves 17 to 20 as the ten-channel layout named them.
    const std::vector<std::string> chart1 = tenChannels
        ? std::vector<std::string>{"Hull X", "Hull Y", "Hull Z", "", "", "", "", "", "", "", "Speed", "Hull X", "Hull Y",
                                   "Hull Z", "Pilot X", "Pilot Y", "Pilot Z", "Nav. x", "Nav. y", "Nav. z", "Spare"}
        : std::vector<std::string>{"Hull X", "Hull Y", "Hull Z", "", "", "", "", "", "", "", "Speed", "Hull X", "Hull Y",
                                   "Hull Z", "Spare", "Pilot Z", "Nav. z", "Nav. x", "Nav. y", "Nav. z", "Spare"};
    for (int pos = 0; pos < 21; ++pos) EXPECT_EQ(f.Chart1->GetSeries(pos)->GetTitle(), chart1[pos]) << "Chart1 " << pos;
    // Bar k takes the title at Chart1 position k + 11, so bar 0 matches position 11.
    for (int pos = 0; pos < 10; ++pos)
        EXPECT_EQ(f.Chart2->GetSeries(pos)->GetTitle(), chart1[pos + 11]) << "Chart2 " << pos;

    // The raw traces of the layout share the window's arrays.
    for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
        TChartSeries* trace = f.RawTrace(slot);
        // The traces share storage rather than copying: they draw straight from SampleIndex and
        // from the slot's sample array.
        EXPECT_EQ(trace->XValues->Count, f.SampleCount);
        EXPECT_EQ(trace->YValues->Count, f.SampleCount);
        EXPECT_TRUE(trace->XValues->Value.SharesWith(f.SampleIndex));
        EXPECT_TRUE(trace->YValues->Value.SharesWith(f.Samples(slot))) << "slot " << slot;
    }
}

// Counts and values that Recipe(..., classShift) gives.
void ExpectDecoded(int classShift) {
    TForm1& f = *Form1;
    for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // ChannelOffsets is 0-based, while ICICounts below is indexed by the 1-based slot.
        EXPECT_EQ(f.ChannelOffsets[slot - 1], Zero);
        const double a = ImpactSize(slot, classShift);
        TChartSeries* trace = f.RawTrace(slot);
        // The impact reads positive although its word lies below Zero, and its mirror reads
        // negative.
        EXPECT_EQ(trace->YValues->GetValue(1000 + slot), a);
        EXPECT_EQ(trace->YValues->GetValue(3000 + slot), -a);
        EXPECT_EQ(trace->YValues->GetValue(2000), 0.0);
        // The X values are the sample index, so the last one is SampleCount - 1.
        EXPECT_EQ(trace->XValues->GetValue(f.SampleCount - 1), f.SampleCount - 1);
        for (int k = 0; k < ImpactClassCount; ++k)
            EXPECT_EQ(f.ICICounts[slot][k], k == ImpactClass(slot, classShift) ? 1.0 : 0.0) << "class " << k;
    }
    // Slots outside the layout count no impacts at all.
    for (int slot = f.LayoutSlotCount() + 1; slot <= SlotCount; ++slot)
        for (double count : f.ICICounts[slot]) EXPECT_EQ(count, 0.0) << "slot " << slot;
}

// Each test writes its recordings into a fresh temporary folder that already holds a default
// S2.txt, so a load from that folder finds its side file.
class OpenCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartHeadless();
        WriteS2(dir.File("S2.txt"), SideFileRecipe{});
    }
    void TearDown() override {
        // Clears any read-step hooks, such as BeforeOpen or BeforeRead, that a case may have
        // installed.
        ClearReadStepHooks();
    }
    std::string Write(const std::string& name, const DatRecipe& recipe) {
        WriteDat(dir.File(name), recipe);
        // Returns the full path, ready to give to the dialog.
        return dir.File(name);
    }
    TempDir dir;
};

// Cancelling the dialog, with or without a recording shown, leaves every array, count, box and
// series as it was and shows no message.
TEST_F(OpenCommandTest, CancelChangesNothingBeforeOrAfterALoad) {
    const std::string ten = Write("TEN.DAT", Recipe(true, 10));
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "after a load" : "before a load");
        if (loaded) Open(ten);
        // Drains earlier messages so that the check after the open sees only its own.
        TakeMessages();
        const Snapshot before = Snapshot::Take();
        QueueDialogCancel();
        UserClickMenu(Form1->Open1);
        before.ExpectSame(Snapshot::Take());
        EXPECT_TRUE(TakeMessages().empty());
    }
}

// A path that does not exist, or that names a folder, shows no message and changes nothing except
// enabling the speed and channel boxes; a recording already shown stays, ticks included.
TEST_F(OpenCommandTest, NameThatDoesNotExistOnlyEnablesTheBoxes) {
    const std::string ten = Write("TEN.DAT", Recipe(true, 10));
    // A folder with a .DAT name gives a path that exists but is not a file.
    fs::create_directory(dir.File("FOLDER.DAT"));
    for (bool loaded : {false, true}) {
        for (const std::string& missing : {dir.File("NONE.DAT"), dir.File("FOLDER.DAT")}) {
            SCOPED_TRACE(missing + (loaded ? " after a load" : " before a load"));
            if (loaded) {
                Open(ten);
                UserClick(Form1->CBHullX);  // a reset would untick it
            }
            TakeMessages();
            Snapshot before = Snapshot::Take();
            Open(missing);
            EXPECT_TRUE(TakeMessages().empty());
            EXPECT_TRUE(Form1->CBSpeed->GetEnabled());
            for (int slot = 1; slot <= SlotCount; ++slot) EXPECT_TRUE(Form1->ChannelBox(slot)->GetEnabled());
            // The box is still ticked only when a recording was loaded, which shows that no reset
            // ran.
            EXPECT_EQ(Form1->CBHullX->GetChecked(), loaded);
            EXPECT_EQ(Form1->SaveGPSdata1->GetEnabled(), loaded);
            // Apart from the enabled flags, nothing changed.
            Snapshot now = Snapshot::Take();
            // The enabled flags are expected to differ, so the states are left out of this
            // comparison.
            before.states = now.states = {};
            before.ExpectSame(now);
            // The data file name is never taken from the path that failed.
            EXPECT_EQ(Form1->DataFileName, loaded ? ten : "");
        }
    }
}

// A ten-channel recording of ten records loads without a message; the decoded values, the speed
// trace and the sample indices are all checked.
TEST_F(OpenCommandTest, TenChannelRecordingOfTenRecords) {
    const std::string path = Write("REC01.DAT", Recipe(true, 10));
    Open(path);
    EXPECT_TRUE(TakeMessages().empty());
    TForm1& f = *Form1;
    EXPECT_EQ(f.DataFileName, path);
    EXPECT_EQ(f.RecordingPath, path);
    // Ten records give 5400 samples, that is 9 * 600.
    EXPECT_EQ(f.SampleCount, 5400);
    EXPECT_EQ(f.PlotCount, 5400);
    ExpectLoaded(true, path + " (10 channels) Ser. no 1234" + Start);
    ExpectDecoded(0);
    for (int slot = 1; slot <= SlotCount; ++slot) EXPECT_EQ(f.Sensitivity[slot - 1], 660.0f);

    TChartSeries* speed = f.SpeedTrace();
    // There is one speed point every 600 samples: k = 8 lies at sample 4800 with the value 10.8.
    ASSERT_EQ(speed->XValues->Count, 9);
    ASSERT_EQ(speed->YValues->Count, 9);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(speed->XValues->GetValue(k), 600.0 * k);
        EXPECT_EQ(speed->YValues->GetValue(k), (100 + k) / 10.0);
    }
    // Slot 7's X values equal the sample index at both ends and in the middle.
    for (int i : {0, 1, 2699, 5399}) EXPECT_EQ(f.RawTrace(7)->XValues->GetValue(i), i);
}

// After a ten-channel recording, a six-channel load decodes slots 1 to 6 and leaves the arrays of
// slots 7 to 10 in place.
TEST_F(OpenCommandTest, SixChannelRecordingAfterATenChannelOne) {
    const std::string ten = Write("TEN.DAT", Recipe(true, 10));
    const std::string six = Write("SIX.DAT", Recipe(false, 10, 5));
    Open(ten);
    // Kept to show that the six-channel load neither replaces nor clears slot 7's array.
    DynamicArray<double> navX = Form1->NavigatorXSamples;
    Open(six);
    EXPECT_TRUE(TakeMessages().empty());
    ExpectLoaded(false, six + " (6 channels)" + Start);
    ExpectDecoded(5);
    // Slots 7 to 10 are out of use: their boxes keep the ten-channel captions, their traces what they held.
    EXPECT_EQ(Form1->CBNavigatorX->GetText(), "Nav. x");
    EXPECT_EQ(Form1->CBSpare->GetText(), "Spare");
    EXPECT_TRUE(Form1->RawTrace(7)->YValues->Value.SharesWith(navX));
    EXPECT_TRUE(Form1->NavigatorXSamples.SharesWith(navX));
}

// Going from six channels to ten brings back the slot captions of the ten-channel layout and
// decodes all ten slots.
TEST_F(OpenCommandTest, TenChannelRecordingAfterASixChannelOne) {
    const std::string ten = Write("TEN.DAT", Recipe(true, 10, 3));
    const std::string six = Write("SIX.DAT", Recipe(false, 10));
    Open(six);
    Open(ten);
    EXPECT_TRUE(TakeMessages().empty());
    ExpectLoaded(true, ten + " (10 channels) Ser. no 1234" + Start);
    ExpectDecoded(3);
}

// With no S2.txt beside the recording, the load still completes, with default calibration and one
// notice, and the title loses its "Ser. no" part. The S2.txt with other values in the fixture's
// folder is not used.
TEST_F(OpenCommandTest, MissingSideFileGivesTheNoticeAndTheDefaults) {
    TempDir bare;
    const std::string path = bare.File("REC.DAT");
    WriteDat(path, Recipe(true, 10));
    SideFileRecipe other;
    other.Values = std::vector<uint32_t>(10, 1000);
    WriteS2(dir.File("S2.txt"), other);  // another folder's calibration must not count
    Open(path);
    ExpectOnlyTheSideFileNotice();
    EXPECT_EQ(Form1->SampleCount, 5400);
    ExpectLoaded(true, path + " (10 channels)" + Start);
    ExpectDecoded(0);
}

// Each of three files is opened in turn, over three rounds. Each open must leave exactly one title
// line, its own, with nothing added to it and nothing left from the previous file.
TEST_F(OpenCommandTest, ChartTitlesHoldOneLineOfTheLayoutAndCalibration) {
    TempDir bare;
    DatRecipe late = Recipe(true, 3);
    // A header with another start time, so the time printed can be shown to come from the file
    // itself.
    late.Header = [](int64_t record) {
        DatHeader h = DefaultHeader(record);
        h.StartTime = 19'439'999;
        return h;
    };
    const std::string ten = Write("TEN.DAT", late);
    const std::string six = Write("SIX.DAT", Recipe(false, 3));
    const std::string tenBare = bare.File("TEN.DAT");
    WriteDat(tenBare, Recipe(true, 3));
    struct Case {
        std::string path, line;
    } cases[] = {
        {ten, ten + " (10 channels) Ser. no 1234 Sample start time 08:59:59"},
        {tenBare, tenBare + " (10 channels)" + Start},
        {six, six + " (6 channels)" + Start},
    };
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            Open(c.path);
            for (auto* chart : {Form1->Chart1, Form1->Chart2})
                EXPECT_EQ(chart->GetTitle()->Lines().Lines, std::vector{c.line});
        }
}

// Opening the same file twice gives equal samples, offsets, impact counts and trace values, the
// traces sampled at every 97th point.
TEST_F(OpenCommandTest, SameFileTwiceGivesTheSameRecording) {
    const std::string path = Write("REC.DAT", Recipe(true, 10));
    struct Values {
        std::vector<double> samples, offsets, counts, trace;
    };
    auto take = [] {
        Values v;
        TForm1& f = *Form1;
        for (int slot = 1; slot <= SlotCount; ++slot) {
            v.samples.insert(v.samples.end(), f.Samples(slot).data(), f.Samples(slot).data() + f.SampleCount);
            v.offsets.push_back(f.ChannelOffsets[slot - 1]);
            for (double c : f.ICICounts[slot]) v.counts.push_back(c);
            TChartSeries* trace = f.RawTrace(slot);
            for (int i = 0; i < trace->YValues->Count; i += 97) v.trace.push_back(trace->YValues->GetValue(i));
        }
        return v;
    };
    Open(path);
    const Values first = take();
    Open(path);
    const Values second = take();
    EXPECT_EQ(first.samples, second.samples);
    EXPECT_EQ(first.offsets, second.offsets);
    EXPECT_EQ(first.counts, second.counts);
    EXPECT_EQ(first.trace, second.trace);
    ExpectDecoded(0);
}

// Four ways a file can be refused while a recording is shown. Each gives one Error message, leaves
// the recording, its arrays and the ticked Hull Y box as they were, and leaves no file open.
TEST_F(OpenCommandTest, RefusedFileLeavesTheLoadedRecording) {
    const std::string good = Write("GOOD.DAT", Recipe(true, 10));
    const std::string bad = dir.File("BAD.DAT");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string text;  // a part of the message
        bool noMemoryForTheFile = false;
    } cases[] = {
        {"too short",
         [&] { WriteBytes(bad, std::vector<uint8_t>(24019, 1)); },
         " is too short"},
        {"vanishes before it is opened",
         [&] {
             WriteDat(bad, Recipe(true, 3));
             // Deletes the file after the dialog has answered and before the file is opened.
             BeforeOpen = [](const std::string& name) { fs::remove(name); };
         },
         " cannot be opened"},
        {"shrinks before it is read",
         [&] {
             WriteDat(bad, Recipe(true, 3));
             // Cuts the file to 30000 bytes after it is opened and before its contents are read.
             BeforeRead = [](const std::string& name) { ASSERT_EQ(::truncate(name.c_str(), 30000), 0); };
         },
         " changed while it was read"},
        {"no memory for it", [&] { WriteDat(bad, Recipe(true, 3)); }, "Out of memory", true},
    };
    Open(good);
    UserClick(Form1->CBHullY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        TakeMessages();
        const Snapshot before = Snapshot::Take();
        // Counted before the open, so that a descriptor left open by the refused file would show.
        const int descriptors = OpenDescriptors();
        {
            // Only the file's buffer is that large.
            std::optional<AllocationFailure> noMemory;
            if (c.noMemoryForTheFile) noMemory.emplace(static_cast<std::size_t>(fs::file_size(bad)));
            Open(bad);
            if (noMemory) {
                // Exactly one allocation failed: the buffer for the whole file.
                EXPECT_EQ(noMemory->Failed(), 1);
            }
        }
        // Clears the hooks so that the next case does not inherit this case's BeforeOpen or
        // BeforeRead.
        TearDown();
        const auto messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        // The memory case gives only the bare text, while the other cases name the file followed
        // by the reason.
        if (c.text == "Out of memory") {
            EXPECT_EQ(messages[0].text, "Out of memory");
        } else {
            EXPECT_NE(messages[0].text.find(bad + c.text), std::string::npos) << messages[0].text;
        }
        EXPECT_EQ(messages[0].caption, "Error");
        before.ExpectSame(Snapshot::Take());
        EXPECT_EQ(Form1->DataFile, nullptr);
        // The refused file leaves no descriptor open.
        EXPECT_EQ(OpenDescriptors(), descriptors);
    }
    EXPECT_TRUE(Form1->CBHullY->GetChecked());
}

// Opening a new file while speed, a filter and Hull X's invert box are active leaves none of that
// state behind.
TEST_F(OpenCommandTest, OpeningWhileSpeedAFilterAndAnInvertBoxAreActive) {
    const std::string first = Write("FIRST.DAT", Recipe(true, 10));
    const std::string second = Write("SECOND.DAT", Recipe(true, 10, 4));
    Open(first);
    UserClick(Form1->CBSpeed);
    UserClick(Form1->CBHullX);
    UserClick(Form1->CheckBox1);
    DynamicArray<double> previous = Form1->HullXSamples;
    // Sample 1001 holds slot 1's impact, negated by the invert.
    ASSERT_EQ(previous[1001], -ImpactSize(1, 0));  // inverted
    UserSelect(Form1->RadioGroup1, 0);
    ASSERT_TRUE(Form1->FilteredTrace(1)->GetActive());
    ASSERT_TRUE(Form1->SpeedTrace()->GetActive());
    ASSERT_TRUE(Form1->CheckBox1->GetChecked());
    TakeMessages();

    Open(second);
    EXPECT_TRUE(TakeMessages().empty());
    // Unticking the invert box recomputed the previous recording's slot, in its own array.
    EXPECT_FALSE(previous.SharesWith(Form1->HullXSamples));
    EXPECT_EQ(previous[1001], ImpactSize(1, 0));
    ExpectLoaded(true, second + " (10 channels) Ser. no 1234" + Start);
    ExpectDecoded(4);
}

// After a ten-channel recording with slot 7 shown, inverted and filtered, a six-channel open
// unticks and hides slot 7's boxes, and later filtering leaves slot 7's filtered array and traces
// alone.
TEST_F(OpenCommandTest, SixChannelRecordingUnticksAndLeavesOutSlotSeven) {
    const std::string ten = Write("TEN.DAT", Recipe(true, 10));
    const std::string six = Write("SIX.DAT", Recipe(false, 10));
    Open(ten);
    UserClick(Form1->CBNavigatorX);
    UserClick(Form1->CheckBox7);
    UserSelect(Form1->RadioGroup1, 0);
    UserClick(Form1->Button1);
    ASSERT_TRUE(Form1->RawTrace(7)->GetActive());
    const DynamicArray<double> filtered = Form1->NavigatorXFiltered;
    // A copy of the values, used to tell whether a later filter writes into the old array.
    const std::vector<double> before(filtered.data(), filtered.data() + Form1->SampleCount);

    Open(six);
    for (TCheckBox* box : {Form1->CBNavigatorX, Form1->CheckBox7}) {
        EXPECT_FALSE(box->GetChecked());
        EXPECT_FALSE(box->GetVisible());
    }
    EXPECT_FALSE(Form1->CheckBox7->GetEnabled());
    ExpectLoaded(false, six + " (6 channels)" + Start);

    UserClick(Form1->CBHullX);  // a filter needs a ticked channel
    UserSelect(Form1->RadioGroup1, 1);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(Form1->FilteredTrace(7)->GetActive());
    EXPECT_TRUE(Form1->FilteredTrace(1)->GetActive());
    // The 100 Hz run leaves slot 7's old filtered values untouched.
    EXPECT_EQ(std::vector<double>(filtered.data(), filtered.data() + before.size()), before);
    UserClick(Form1->Button1);
    // Clearing the filter does not bring slot 7's traces back.
    EXPECT_FALSE(Form1->RawTrace(7)->GetActive());
    EXPECT_FALSE(Form1->FilteredTrace(7)->GetActive());
}

// The recording as a load leaves it, by value: what a later load of the same
// file must give again, whatever was loaded or filtered in between.
struct Decoded {
    std::vector<std::vector<double>> samples;
    std::vector<std::vector<uint32_t>> raws;
    // numbers holds each slot's offset and impact counts, then SampleCount and PlotCount.
    std::vector<double> index, speed, numbers;

    // Copies the values, so a later load cannot change what was taken.
    static Decoded Take() {
        TForm1& f = *Form1;
        Decoded d;
        const auto n = static_cast<std::size_t>(f.SampleCount);
        for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
            d.samples.emplace_back(f.Samples(slot).data(), f.Samples(slot).data() + n);
            d.raws.emplace_back(f.Raw(slot).data(), f.Raw(slot).data() + n);
            d.numbers.push_back(f.ChannelOffsets[slot - 1]);
            d.numbers.insert(d.numbers.end(), std::begin(f.ICICounts[slot]), std::end(f.ICICounts[slot]));
        }
        d.index.assign(f.SampleIndex.data(), f.SampleIndex.data() + n);
        const TChartValueList* knots = f.SpeedTrace()->YValues;
        d.speed.assign(knots->Value.data(), knots->Value.data() + knots->Count);
        d.numbers.push_back(f.SampleCount);
        d.numbers.push_back(f.PlotCount);
        return d;
    }
    // Equality is member by member, and the vector comparisons compare lengths as well.
    bool operator==(const Decoded&) const = default;
};

// A file opened again decodes to the same values, even after another recording was shown with
// every trace and a filter active, and no trace keeps an array of the recording it replaced.
TEST_F(OpenCommandTest, RepeatedOpensGiveWhatTheFirstOpenGave) {
    const std::string first = Write("FIRST.DAT", Recipe(true, 12));
    const std::string other = Write("OTHER.DAT", Recipe(true, 9, 5));
    Open(first);
    const Decoded once = Decoded::Take();

    Open(first);
    EXPECT_TRUE(once == Decoded::Take()) << "second open";

    // Every trace of the previous recording shown, filtered, then the same file again.
    Open(other);
    for (int slot = 1; slot <= SlotCount; ++slot) UserClick(Form1->ChannelBox(slot));
    UserClick(Form1->CBSpeed);
    UserSelect(Form1->RadioGroup1, 1);
    ASSERT_TRUE(TakeMessages().empty());
    // Arrays of the recording about to be replaced, kept to check that no series still holds one.
    std::vector<DynamicArray<double>> previous{Form1->SampleIndex};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        previous.push_back(Form1->Samples(slot));
        previous.push_back(Form1->Filtered(slot));
    }
    Open(first);
    EXPECT_TRUE(once == Decoded::Take()) << "open after a filter";
    ExpectLoaded(true, first + " (10 channels) Ser. no 1234" + Start);
    // No trace still holds an array of the recording it replaced.
    for (TChartSeries* series : AllSeries())
        for (const DynamicArray<double>& old : previous) {
            EXPECT_FALSE(series->XValues->Value.SharesWith(old)) << series->GetTitle();
            EXPECT_FALSE(series->YValues->Value.SharesWith(old)) << series->GetTitle();
        }
}

// When an allocation fails while the arrays are being sized, the open gives one Out of memory
// message and leaves an empty recording that the panel can still work on; the next open then loads
// normally.
TEST_F(OpenCommandTest, NoMemoryWhileSizingLeavesAnEmptyRecording) {
    const std::string shown = Write("SHOWN.DAT", Recipe(true, 10));
    const std::string next = Write("NEXT.DAT", Recipe(true, 10, 3));
    // The file's buffer is the first allocation of 16 KiB or more; then come
    // the sample indices and the thirty channel arrays.
    const struct {
        const char* what;
        long skip;
    } cases[] = {{"sample indices", 1}, {"a middle channel array", 12}, {"the last channel array", 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(shown);
        // A shown recording with ticked boxes and a filter, so that the failed open has state to
        // clear.
        UserClick(Form1->CBHullX);
        UserClick(Form1->CBPilotZ);
        UserSelect(Form1->RadioGroup1, 2);
        TakeMessages();
        {
            AllocationFailure noMemory(16 * 1024, c.skip);
            Open(next);
            EXPECT_EQ(noMemory.Failed(), 1);
        }
        const auto messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Out of memory");
        EXPECT_EQ(messages[0].caption, "Error");

        // Nothing that was sized but never decoded is left to draw or filter.
        TForm1& f = *Form1;
        EXPECT_EQ(f.SampleCount, 0);
        EXPECT_EQ(f.PlotCount, 0);
        EXPECT_EQ(f.DataFile, nullptr);
        EXPECT_EQ(f.FileBuffer, nullptr);
        EXPECT_TRUE(f.SampleIndex.empty());
        for (int slot = 1; slot <= SlotCount; ++slot) {
            EXPECT_TRUE(f.Raw(slot).empty()) << "slot " << slot;
            EXPECT_TRUE(f.Samples(slot).empty()) << "slot " << slot;
            EXPECT_TRUE(f.Filtered(slot).empty()) << "slot " << slot;
        }
        for (TChartSeries* series : AllSeries()) EXPECT_FALSE(series->GetActive());
        for (int pos = 0; pos < f.Chart1->SeriesCount(); ++pos) {
            EXPECT_EQ(f.Chart1->GetSeries(pos)->XValues->Count, 0) << "trace " << pos;
            EXPECT_EQ(f.Chart1->GetSeries(pos)->YValues->Count, 0) << "trace " << pos;
        }

        // The panel still works on the empty recording, and the next open loads.
        UserClick(f.CBHullX);
        UserSelect(f.RadioGroup1, 0);
        UserSelectTab(f.PageControl1, f.TabSheet2);
        UserSelectTab(f.PageControl1, f.TabSheet1);
        EXPECT_TRUE(TakeMessages().empty());
        // Drawing the chart with empty traces must not fail.
        f.Chart1->Render();
        Open(next);
        EXPECT_TRUE(TakeMessages().empty());
        ExpectLoaded(true, next + " (10 channels) Ser. no 1234" + Start);
        ExpectDecoded(3);
    }
}

// A recording deep in folders: at the window's first size both charts draw
// the file name and all that follows it whole, eliding the path's middle.
TEST_F(OpenCommandTest, DeepFolderTitleKeepsTheFileNameInView) {
    std::string folder = dir.File("voyages");
    // The folder grows one character at a time, a '/' after every 39 'd's, until it is 290 long,
    // so the full path comes to 300.
    for (int level = 0; folder.size() < 300 - std::string("/REC01.DAT").size(); ++level)
        folder += (level % 40 == 39 ? "/" : "d");
    fs::create_directories(folder);
    const std::string path = folder + "/REC01.DAT";
    ASSERT_EQ(path.size(), 300u);
    WriteDat(path, Recipe(true, 10));
    WriteS2(folder + "/S2.txt", SideFileRecipe{});
    Open(path);
    ASSERT_TRUE(TakeMessages().empty());

    const std::string tail = "REC01.DAT (10 channels) Ser. no 1234" + Start;
    UserSelectTab(Form1->PageControl1, Form1->TabSheet2);  // so that Chart2 has its size
    for (TChart* chart : {Form1->Chart1, Form1->Chart2}) {
        const QSize size = chart->Widget()->size();
        ASSERT_GT(size.width(), 0);
        const std::string& line = chart->GetTitle()->Lines().Lines.at(0);
        EXPECT_EQ(line, path + " (10 channels) Ser. no 1234" + Start);  // the text stays whole
        // Layout gives the title font the chart uses at this size, and TitleLine gives the text
        // drawn within that width.
        const auto layout = platform::charts::ChartPainter::Layout(*chart, size);
        const QString drawn =
            platform::charts::ChartPainter::TitleLine(QString::fromStdString(line), layout.font, size.width());
        // The drawn line keeps the file name with everything after it, and also the path's first
        // eight characters, so only the middle is elided.
        EXPECT_TRUE(drawn.endsWith(QString::fromStdString(tail))) << drawn.toStdString();
        EXPECT_TRUE(drawn.startsWith(QString::fromStdString(path.substr(0, 8)))) << drawn.toStdString();
        // The elided line fits within the chart's width.
        EXPECT_LT(QFontMetrics(layout.font).horizontalAdvance(drawn), size.width());

        // On the picture the title's ink stays inside the chart.
        const QImage picture = chart->Render();
        // The top-left pixel is taken as the panel colour; any other colour in the title's rows
        // counts as ink.
        const QColor panel = picture.pixelColor(0, 0);
        // Margins.Top is a percentage of the height: 4% of 400 pixels would start the scan at row
        // 16.
        const int top = size.height() * chart->Margins.Top / 100;
        // With no ink, first stays at the width and last at -1, which the span check below
        // rejects.
        int first = picture.width(), last = -1;
        for (int y = top; y < top + layout.lineHeight; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) != panel) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_GT(first, 0) << "cut at the left";
        EXPECT_LT(last, picture.width() - 1) << "cut at the right";
        // The ink must span more than half the width, so a squeezed or missing title fails.
        EXPECT_GT(last - first, picture.width() / 2);
    }
}

}  // namespace
