// Bad files through File > Open as a user meets them: recordings cut at every
// length that matters, random bytes, names that are no regular file, a file
// that goes away or turns into something else after the dialog, and
// hand-edited "S2.txt" files. Each is refused with a message, passed over as a
// name that does not exist, or loaded as a recording of its size and bytes; one
// that is refused or passed over leaves the recording shown before as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "seam/Testing.h"
#include "recording/Calibration.h"
#include "recording/DatFormat.h"
#include "support/DatWriter.h"
#include "seam/ReadStepHooks.h"
#include "support/WindowDriving.h"
#include "ui/Form1.h"

using namespace platform::testing;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The word value that stands for no signal; impacts are drawn below it.
constexpr uint32_t Zero = 8'000'000;

// An impact every 1000 samples in slots 1 and 2, so that the loaded recording
// has counts a refused file could spoil.
uint32_t WordWithImpacts(int64_t record, int frame, int slot) {
    const int64_t i = 600 * record + frame;
    // Impacts fall at samples 500, 1500, and so on. For slot 1 the word is Zero - 660 * 70 =
    // 7953800, and for slot 2 it is Zero - 660 * 110 = 7927400. Every other sample is Zero + slot.
    if (slot <= 2 && i % 1000 == 500) return Zero - 660u * (30u + 40u * static_cast<uint32_t>(slot));
    return Zero + static_cast<uint32_t>(slot);
}

DatRecipe Recipe(bool tenChannels, int64_t records) {
    DatRecipe recipe = LayoutRecipe(tenChannels, records);
    recipe.Word = WordWithImpacts;
    return recipe;
}

// A fixed seed gives each case the same bytes on every run; each 32-bit draw keeps only its low
// byte.
std::vector<uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

void Open(const std::string& path) { OpenThroughDialog(path); }

// Everything a refused file must leave as it was: names, counts, every value
// of the recording and of the traces, the impact counts and the panel.
struct Shown {
    RecordingSummary summary;
    std::vector<double> values;
    std::vector<uint32_t> raw;
    std::vector<int> states;

    // Values are pushed in a fixed order, so two snapshots compare element by element; a change of
    // layout or sample count changes the lengths, which also fails.
    static Shown Take() {
        TForm1& f = *Form1;
        Shown s;
        s.summary = RecordingSummary::Take();
        for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
            for (int32_t i = 0; i < f.SampleCount; ++i) {
                s.raw.push_back(f.Raw(slot)[i]);
                s.values.push_back(f.Samples(slot)[i]);
            }
            s.values.push_back(f.Sensitivity[slot - 1]);
            s.values.push_back(f.ChannelOffsets[slot - 1]);
        }
        // Every row of ICICounts is flattened, including rows of slots outside the layout.
        for (auto& row : f.ICICounts) s.values.insert(s.values.end(), std::begin(row), std::end(row));
        for (auto* chart : {f.Chart1, f.Chart2})
            for (int pos = 0; pos < chart->SeriesCount(); ++pos) {
                TChartSeries* series = chart->GetSeries(pos);
                s.states.push_back(series->GetActive());
                s.states.push_back(series->XValues->Count);
                s.states.push_back(series->YValues->Count);
                for (int32_t i = 0; i < series->YValues->Count; ++i) {
                    s.values.push_back(series->XValues->GetValue(i));
                    s.values.push_back(series->YValues->GetValue(i));
                }
            }
        // Covers the boxes of all SlotCount slots, not only the layout's.
        for (int slot = 1; slot <= SlotCount; ++slot)
            for (TCheckBox* box : {f.ChannelBox(slot), f.InvertBox(slot)}) {
                s.states.push_back(box->GetEnabled());
                s.states.push_back(box->GetChecked());
            }
        s.states.push_back(f.RadioGroup1->GetItemIndex());
        return s;
    }

    void ExpectSame(const Shown& now) const {
        summary.ExpectSame(now.summary);
        // Comparing with == keeps a failure to one line instead of printing both vectors.
        EXPECT_TRUE(raw == now.raw) << "raw words changed";
        EXPECT_TRUE(values == now.values) << "samples, traces or counts changed";
        EXPECT_EQ(states, now.states);
    }
};

// The records that a file of size bytes decodes: k = 0, 1, ... while k < size / R - 1.
int64_t DecodedRecords(int64_t size, bool tenChannels) {
    const double records = static_cast<double>(size) / RecordSize(tenChannels);
    int64_t k = 0;
    while (static_cast<double>(k) < records - 1.0) ++k;
    return k;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, bool tenChannels, int64_t sample, int slot) {
    // sample / 600 picks the record and sample % 600 the frame within it; the slot then adds 4
    // bytes per slot.
    const int64_t at = sample / 600 * RecordSize(tenChannels) + RecordHeaderSize +
                       sample % 600 * FrameSize(tenChannels) + 4 * (slot - 1);
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// A completed load of these bytes, with the calibration beside them.
void ExpectLoaded(const std::string& path, const std::vector<uint8_t>& bytes) {
    TForm1& f = *Form1;
    const auto size = static_cast<int64_t>(bytes.size());
    // The layout is read from the byte at LayoutByteOffset: nonzero means ten channels.
    const bool ten = bytes[LayoutByteOffset] != 0;
    const int64_t records = DecodedRecords(size, ten);
    EXPECT_EQ(f.DataFileName, path);
    EXPECT_EQ(f.FileSize, size);
    EXPECT_EQ(f.TenChannels, ten);
    // ASSERT because the loops below read up to index SampleCount - 1.
    ASSERT_EQ(f.SampleCount, 600 * records);
    EXPECT_EQ(f.PlotCount, f.SampleCount);
    EXPECT_GE(f.FileSampleCount, f.SampleCount);
    // The speed trace has one point per decoded record.
    EXPECT_EQ(f.SpeedTrace()->YValues->Count, records);
    EXPECT_EQ(f.FileBuffer, nullptr);
    EXPECT_EQ(f.DataFile, nullptr);
    for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        TChartSeries* trace = f.RawTrace(slot);
        EXPECT_FALSE(trace->GetActive());
        ASSERT_EQ(trace->YValues->Count, f.SampleCount);
        // The raw trace must share storage with the samples, not hold a copy of them.
        EXPECT_TRUE(trace->YValues->Value.SharesWith(f.Samples(slot)));
        // Checks only the first and the last sample of each slot against the file's bytes.
        for (int32_t i : {0, f.SampleCount - 1}) EXPECT_EQ(f.Raw(slot)[i], WordAt(bytes, ten, i, slot));
        for (double count : f.ICICounts[slot]) EXPECT_GE(count, 0.0);
    }
    // Slots beyond the layout must keep all-zero impact counts.
    for (int slot = f.LayoutSlotCount() + 1; slot <= SlotCount; ++slot)
        for (double count : f.ICICounts[slot]) EXPECT_EQ(count, 0.0);
}

class BadFiles : public ::testing::Test {
protected:
    // Each test gets a fresh folder with a default side file and a ten-channel recording of 10
    // records, whose impacts lie at samples 500 through 5500.
    void SetUp() override {
        StartHeadless();
        WriteS2(dir.File("S2.txt"), SideFileRecipe{});
        shown = dir.File("SHOWN.DAT");
        WriteDat(shown, Recipe(true, 10));
    }
    void TearDown() override {
        // The test body also calls this directly, so a swap hook never fires on a later Open.
        ClearReadStepHooks();
    }
    // The recording the user looks at when the bad file comes: two traces
    // shown, impact counts taken.
    void OpenShown() {
        Open(shown);
        UserClick(Form1->CBHullX);
        UserClick(Form1->CBHullY);
        ASSERT_TRUE(TakeMessages().empty());
        ASSERT_GT(*std::max_element(std::begin(Form1->ICICounts[1]), std::end(Form1->ICICounts[1])), 0.0);
    }
    TempDir dir;
    std::string shown;
};

// What Open does with a file: refuse it with a message that holds `message`,
// pass over it as a name that does not exist, or load it.
enum class Outcome { Refused, PassedOver, Loaded };

struct FileCase {
    const char* name;
    Outcome outcome;
    std::string message;
    // Writes the file (or what stands under its name) and returns the bytes a
    // load must show.
    std::function<std::vector<uint8_t>(const std::string& path)> make;
};

std::vector<uint8_t> Cut(bool tenChannels, int64_t bytes, const std::string& path) {
    // Built at four records, so every cut length up to 4 * Ten bytes is available.
    std::vector<uint8_t> all = BuildDat(Recipe(tenChannels, 4));
    all.resize(static_cast<std::size_t>(bytes));
    WriteBytes(path, all);
    return all;
}

FileCase CutCase(const char* name, bool tenChannels, int64_t bytes) {
    // Whether the cut file is refused depends only on its length compared with
    // MinimumRecordingSize.
    const Outcome outcome = bytes < MinimumRecordingSize ? Outcome::Refused : Outcome::Loaded;
    return {name, outcome, " is too short to be a recording",
            [=](const std::string& path) { return Cut(tenChannels, bytes, path); }};
}

FileCase RandomCase(const char* name, std::size_t bytes, unsigned seed) {
    const Outcome outcome = static_cast<int64_t>(bytes) < MinimumRecordingSize ? Outcome::Refused : Outcome::Loaded;
    return {name, outcome, " is too short to be a recording", [=](const std::string& path) {
                auto b = RandomBytes(bytes, seed);
                WriteBytes(path, b);
                return b;
            }};
}

// Replaces the file after the dialog, once its name is known to exist.
FileCase SwappedCase(const char* name, std::string message, std::function<void(const std::string&)> swap) {
    // A valid three-record file stands under the name when the dialog answers; BeforeOpen then
    // changes it between the existence check and the open. No bytes are returned, since these
    // cases only check the refusal.
    return {name, Outcome::Refused, std::move(message), [=](const std::string& path) {
                WriteDat(path, Recipe(true, 3));
                BeforeOpen = swap;
                return std::vector<uint8_t>{};
            }};
}

const int64_t Ten = TenChannelRecordSize, Six = SixChannelRecordSize;

const FileCase FileCases[] = {
    CutCase("Empty", true, 0),
    CutCase("OneByte", true, 1),
    CutCase("FifteenBytes", true, 15),
    CutCase("OneHeader", true, 16),
    CutCase("OneSixChannelRecord", false, Six),
    CutCase("OneTenChannelRecord", true, Ten),
    CutCase("JustShortOfTheLayoutByte", true, MinimumRecordingSize - 1),
    CutCase("TenChannelUpToTheLayoutByte", true, MinimumRecordingSize),
    CutCase("SixChannelUpToTheLayoutByte", false, MinimumRecordingSize),
    CutCase("OneRecordAndAPartialFrame", true, Ten + 16 + 21),
    CutCase("TwoRecords", true, 2 * Ten),
    CutCase("TwoRecordsAndOneByte", true, 2 * Ten + 1),
    CutCase("TwoRecordsAndAPartialHeader", true, 2 * Ten + 15),
    CutCase("TwoRecordsAndAHeader", true, 2 * Ten + 16),
    CutCase("TwoRecordsAndOneFrame", true, 2 * Ten + 16 + 40),
    CutCase("ThreeRecordsLessOneByte", true, 3 * Ten - 1),
    CutCase("SixChannelTwoRecords", false, 2 * Six),
    CutCase("SixChannelTwoRecordsAndAPartialFrame", false, 2 * Six + 16 + 5),
    CutCase("SixChannelThreeRecordsAndAPartialHeader", false, 3 * Six + 7),
    RandomCase("RandomBytesTooShort", 20000, 1),
    RandomCase("RandomBytesOfTheMinimumSize", static_cast<std::size_t>(MinimumRecordingSize), 2),
    RandomCase("RandomBytes", 100000, 3),
    RandomCase("MoreRandomBytes", 250001, 4),
    // Sparse: no disk space is used, and it is refused before anything is read.
    {"LongerThanAnyDecodableRecording", Outcome::Refused, " is too long to be decoded",
     [](const std::string& path) {
         WriteBytes(path, std::vector<uint8_t>{});
         // 60 << 30 bytes is 60 GiB; truncate extends the empty file with a hole.
         EXPECT_EQ(::truncate(path.c_str(), int64_t{60} << 30), 0);
         return std::vector<uint8_t>{};
     }},
    {"Directory", Outcome::PassedOver, "",
     [](const std::string& path) {
         fs::create_directory(path);
         return std::vector<uint8_t>{};
     }},
    {"NoSuchFile", Outcome::PassedOver, "", [](const std::string&) { return std::vector<uint8_t>{}; }},
    {"Fifo", Outcome::PassedOver, "",
     [](const std::string& path) {
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return std::vector<uint8_t>{};
     }},
    {"DanglingLink", Outcome::PassedOver, "",
     [](const std::string& path) {
         // The link's target path + ".gone" is never created.
         fs::create_symlink(path + ".gone", path);
         return std::vector<uint8_t>{};
     }},
    {"LinkToARecording", Outcome::Loaded, "",
     [](const std::string& path) {
         // A six-channel recording reached through a link must load from the link's target.
         auto bytes = BuildDat(Recipe(false, 3));
         WriteBytes(path + ".target", bytes);
         fs::create_symlink(path + ".target", path);
         return bytes;
     }},
    SwappedCase("RemovedAfterTheDialog", " cannot be opened", [](const std::string& p) { fs::remove(p); }),
    SwappedCase("FolderAfterTheDialog", " cannot be read",
                [](const std::string& p) {
                    fs::remove(p);
                    fs::create_directory(p);
                }),
    SwappedCase("FifoAfterTheDialog", " cannot be read",
                [](const std::string& p) {
                    fs::remove(p);
                    // ASSERT inside the hook only ends the hook, not the test.
                    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
                }),
    SwappedCase("CutAfterTheDialog", " is too short to be a recording",
                [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 24000), 0); }),
};

// Lets gtest print a case by its name.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class BadRecording : public BadFiles, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BadRecording, IsRefusedPassedOverOrLoadedAsItsBytesSay) {
    const FileCase& c = GetParam();
    const std::string path = dir.File("BAD.DAT");
    // Once before any recording and once over a shown one.
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "over a shown recording" : "as the first recording");
        if (over) {
            // Clears what the first pass made, including a link's target, because
            // create_directory, mkfifo and create_symlink do not replace an existing name.
            fs::remove_all(path);
            fs::remove(path + ".target");
            OpenShown();
        }
        // make runs before the snapshot, so a swap hook is set but has not yet fired.
        const std::vector<uint8_t> bytes = c.make(path);
        const Shown before = Shown::Take();
        Open(path);
        // Drops any swap hook now; otherwise it would fire when the next pass opens the shown
        // recording.
        TearDown();
        const auto messages = TakeMessages();
        switch (c.outcome) {
        case Outcome::Refused:
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].caption, "Error");
            // The message must contain the full path directly followed by the case's text.
            EXPECT_NE(messages[0].text.find(path + c.message), std::string::npos) << messages[0].text;
            before.ExpectSame(Shown::Take());
            break;
        case Outcome::PassedOver:
            EXPECT_TRUE(messages.empty());
            // In the first pass nothing was shown before, so there is nothing to compare.
            if (over) before.ExpectSame(Shown::Take());
            break;
        case Outcome::Loaded:
            EXPECT_TRUE(messages.empty());
            ExpectLoaded(path, bytes);
            break;
        }
        EXPECT_EQ(Form1->DataFile, nullptr);
        // OpenShown left slot 1's raw trace active, and it must still be.
        if (over && c.outcome != Outcome::Loaded) {
            EXPECT_EQ(Form1->DataFileName, shown);
            EXPECT_TRUE(Form1->RawTrace(1)->GetActive());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Open, BadRecording, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a text-mode read of "S2.txt" gives: carriage returns dropped, a Ctrl-Z
// ends the file, the layout's default text under what the file does not supply.
std::string ReadAsText(const std::string& file, bool tenChannels) {
    // Starts from the layout's default text and overwrites it from the front. For example,
    // "12\r\n" stores "12\n", and the default text remains from index 3 on.
    std::string text(DefaultCalibrationText(tenChannels));
    std::size_t stored = 0;
    for (char c : file) {
        if (stored == text.size() || c == '\x1a') break;
        if (c != '\r') text[stored++] = c;
    }
    return text;
}

void ExpectCalibration(const std::string& file, bool tenChannels, const std::string& path) {
    const std::string text = ReadAsText(file, tenChannels);
    TForm1& f = *Form1;
    ASSERT_EQ(f.DataFileName, path);
    for (int k = 0; k < f.LayoutSlotCount(); ++k) {
        // Value k starts at byte 5k: four digits and one separator. Bytes are not checked to be
        // digits, so a non-digit still counts; for example, 'A' (65) in the first place adds
        // 17000.
        const auto* b = reinterpret_cast<const unsigned char*>(text.data() + 5 * k);
        const auto value =
            static_cast<uint32_t>((b[0] - 48) * 1000 + (b[1] - 48) * 100 + (b[2] - 48) * 10 + (b[3] - 48));
        EXPECT_EQ(f.CalibrationValues[k], value) << "slot " << k + 1;
        // The sensitivity is the value divided by 10 in double, then converted to float.
        EXPECT_EQ(f.Sensitivity[k], static_cast<float>(value / 10.0)) << "slot " << k + 1;
    }
    if (tenChannels) {
        const std::string serial = text.substr(SerialNumberOffset, SerialNumberLength);
        // The serial text ends at its first NUL.
        EXPECT_EQ(f.SerialNumber, serial.substr(0, serial.find('\0')));
    }
    EXPECT_GT(f.SampleCount, 0);
}

class BadSideFile : public BadFiles {
protected:
    // Opens a recording of either layout beside a side file holding `file`.
    void OpenBeside(const std::string& file) {
        WriteBytes(dir.File("S2.txt"), file);
        for (bool ten : {true, false}) {
            SCOPED_TRACE(ten ? "ten channels" : "six channels");
            const std::string path = dir.File(ten ? "TEN.DAT" : "SIX.DAT");
            if (!fs::exists(path)) WriteDat(path, Recipe(ten, 3));
            Open(path);
            EXPECT_TRUE(TakeMessages().empty());
            ExpectCalibration(file, ten, path);
        }
    }
};

TEST_F(BadSideFile, RandomBytesAreTakenAsTheyCome) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        // Side files of 0, 7, … 133 bytes.
        const auto bytes = RandomBytes(seed * 7, seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        OpenBeside(std::string(bytes.begin(), bytes.end()));
    }
}

TEST_F(BadSideFile, NulBytesEndNothingButTheSerialText) {
    const std::string good = BuildS2(SideFileRecipe{});
    // A file that is all NULs.
    OpenBeside(std::string(100, '\0'));
    for (std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{53}, std::size_t{60}, good.size() - 1}) {
        SCOPED_TRACE("NUL at " + std::to_string(at));
        std::string file = good;
        file[at] = '\0';
        OpenBeside(file);
    }
}

TEST_F(BadSideFile, CtrlZAtEveryPositionEndsTheFileThere) {
    SideFileRecipe recipe;
    // The last value, 123, is written as "0123".
    recipe.Values = {1234, 2345, 3456, 4567, 5678, 6789, 7890, 8901, 9012, 123};
    const std::string good = BuildS2(recipe);
    // Running up to at == size also tries a Ctrl-Z after the last character.
    for (std::size_t at = 0; at <= good.size(); ++at) {
        SCOPED_TRACE("Ctrl-Z at " + std::to_string(at));
        std::string file = good;
        file.insert(at, 1, '\x1a');
        OpenBeside(file);
    }
}

TEST_F(BadSideFile, FolderNamedLikeTheSideFileGivesTheNotice) {
    fs::remove(dir.File("S2.txt"));
    fs::create_directory(dir.File("S2.txt"));
    const std::string path = dir.File("REC.DAT");
    WriteDat(path, Recipe(true, 3));
    Open(path);
    ExpectOnlyTheSideFileNotice();
    // Three whole records decode as two, so 1200 samples are expected.
    EXPECT_EQ(Form1->SampleCount, 1200);
}


// The save commands read the recording again from disk: one cut short or
// removed since it was loaded is refused with a message that names it, or,
// when it still has its layout byte, copied and exported as it now is. The
// loaded recording stays as it was either way.
std::vector<uint8_t> RouteFreeModel(std::vector<uint8_t> bytes, std::size_t recordSize) {
    // Every record with a complete header gets these eight bytes over its position fields and has
    // bytes 10 and 11 zeroed; a header cut short is left as it is.
    static const uint8_t position[8] = {0x00, 0x00, 0x34, 0x43, 0x00, 0x00, 0xB4, 0x42};
    for (std::size_t start = 0; start + RecordHeaderSize <= bytes.size(); start += recordSize) {
        std::memcpy(bytes.data() + start, position, sizeof position);
        bytes[start + 10] = bytes[start + 11] = 0;
    }
    return bytes;
}

std::string RouteExportModel(const std::vector<uint8_t>& bytes, std::size_t recordSize) {
    std::string text;
    // One line per record that still has its 8 position bytes, latitude first: a cut at 2 * Ten +
    // 7 adds no line for the third record, while a cut at 2 * Ten + 9 does.
    for (std::size_t start = 0; start + 8 <= bytes.size(); start += recordSize) {
        float longitude, latitude;
        std::memcpy(&longitude, bytes.data() + start, 4);
        std::memcpy(&latitude, bytes.data() + start + 4, 4);
        char line[128];
        std::snprintf(line, sizeof line, "%f,%f\r\n", latitude, longitude);
        text += line;
    }
    return text;
}

TEST_F(BadFiles, SaveCommandsTakeTheRecordingAsItIsNow) {
    struct Case {
        const char* what;
        int64_t bytes;  // the recording cut to this length; -1 removes it, -2 puts a folder in its place
    } cases[] = {
        {"removed", -1},
        {"a folder in its place", -2},
        {"emptied", 0},
        {"cut to one byte", 1},
        {"cut to fifteen bytes", 15},
        {"cut to one header", 16},
        {"cut to one record", TenChannelRecordSize},
        {"cut short of the layout byte", MinimumRecordingSize - 1},
        {"cut after the layout byte", MinimumRecordingSize},
        {"cut in the second record's position", 2 * TenChannelRecordSize + 7},
        {"cut in the second record's speed", 2 * TenChannelRecordSize + 9},
        {"cut after the second record's header", 2 * TenChannelRecordSize + 16},
        {"cut to three records", 3 * TenChannelRecordSize},
    };
    const std::string copy = dir.File("copy.DAT"), route = dir.File("route.txt");
    DatRecipe recipe = Recipe(true, 10);
    // A negative longitude and nonzero unused bytes make the copy's overwrite of these fields
    // visible.
    recipe.Header = [](int64_t k) {
        DatHeader h = DefaultHeader(k);
        h.Longitude = -33.9f - static_cast<float>(k);
        h.Unused[0] = h.Unused[1] = 0x5A;
        return h;
    };
    const std::vector<uint8_t> whole = BuildDat(recipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(shown);
        WriteBytes(shown, whole);
        // The recording is rewritten and reopened for every case, because each case changes the
        // file on disk.
        OpenShown();
        const Shown before = Shown::Take();
        std::vector<uint8_t> now;
        fs::remove(shown);
        if (c.bytes == -2) {
            fs::create_directory(shown);
        } else if (c.bytes >= 0) {
            now.assign(whole.begin(), whole.begin() + c.bytes);
            WriteBytes(shown, now);
        }
        // Removal (-1) and a folder (-2) are also below MinimumRecordingSize, so both count as
        // refused.
        const bool refused = c.bytes < MinimumRecordingSize;

        for (TMenuItem* item : {Form1->SavenoGPS1, Form1->SaveGPSdata1}) {
            const std::string& out = item == Form1->SavenoGPS1 ? copy : route;
            fs::remove(out);
            // A refusal comes before the dialog: nothing is queued for it.
            if (!refused) QueueSaveDialogAnswer(out);
            UserClickMenu(item);
            const auto messages = TakeMessages();
            if (refused) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].caption, "Error");
                EXPECT_NE(messages[0].text.find(shown), std::string::npos) << messages[0].text;
                EXPECT_FALSE(fs::exists(out));
            } else {
                EXPECT_TRUE(messages.empty());
                // The cut file keeps the ten-channel layout, so records are always 24016 bytes
                // apart.
                const std::size_t recordSize = TenChannelRecordSize;
                if (item == Form1->SavenoGPS1) {
                    EXPECT_TRUE(ReadBytes(out) == RouteFreeModel(now, recordSize));
                } else {
                    const auto text = ReadBytes(out);
                    EXPECT_EQ(std::string(text.begin(), text.end()), RouteExportModel(now, recordSize));
                }
            }
        }
        // Whether the save was refused or done, the loaded recording must be unchanged.
        before.ExpectSame(Shown::Take());
    }
}

}  // namespace
