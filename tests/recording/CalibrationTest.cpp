/*
 * Tests how a recording's calibration is found and read from the side file S2.txt beside it. It
 * covers the side file's path, values and serial parsed into a Recording, the defaults taken when
 * no readable file exists, the Sensitivity derived from the values, and the choice among names
 * differing only in case. Each case writes into a fresh TempDir, sets the Recording's layout,
 * calls LoadCalibration with the recording's path in that folder and compares slots and
 * SerialNumber. LoadCalibration returns true when the defaults were taken. It can also be given a
 * notice callback and a parser that replaces ParseCalibration.
 */
#include "recording/Calibration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "support/DatWriter.h"

using namespace testsupport;

namespace {

// The side file sits in the recording's folder under the name S2.txt. A backslash is not taken as
// a separator, so the Windows-style path gives a bare S2.txt.
TEST(SideFilePath, FolderOfTheRecording) {
    const struct {
        const char* recording;
        const char* side;
    } cases[] = {
        {"/data/trips/0412/REC01.DAT", "/data/trips/0412/S2.txt"},
        {"/REC01.DAT", "/S2.txt"},
        {"trips/REC01.DAT", "trips/S2.txt"},
        {"REC01.DAT", "S2.txt"},
        {"D:\\trips\\REC01.DAT", "S2.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(SideFilePath(c.recording), c.side) << c.recording;
}

const std::vector<uint32_t> TenValues = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999};

struct CalibrationCase {
    const char* what;
    bool tenChannels;
    std::optional<std::string> file;  // nullopt: no S2.txt
    std::vector<uint32_t> values;     // expected CalibrationValues of the layout's slots
    const char* serial;               // expected SerialNumber
    bool defaultsUsed;
};

// Builds S2.txt text from TenValues and a serial line through BuildS2; crLf picks the line ends
// and cut is passed on as CutAfter.
std::string S2(bool crLf, std::string serial = "Ser. no 1234", int64_t cut = -1) {
    SideFileRecipe recipe;
    recipe.Values = TenValues;
    recipe.Serial = std::move(serial);
    recipe.CrLf = crLf;
    recipe.CutAfter = cut;
    return BuildS2(recipe);
}

// The value each slot takes from the defaults; Sensitivity then becomes 660.0.
const std::vector<uint32_t> Defaults(10, 6600);

// Slots start at 1 and the serial at "before", so anything left untouched shows. Six-channel
// layouts keep the serial and slots 7 to 10. Missing lines or a Ctrl-Z leave the remaining slots
// at 6600, yet an existing file, even an empty one, returns false.
TEST(Calibration, ReadAndParsed) {
    // The serial line overlays the default text character by character: five characters before the
    // cut give "ABCDE" plus the default's "no 9999", a CR is dropped and 12 characters remain, and
    // a NUL ends it. A blank in a number counts as ' ' - '0' = -16, so 660 * 10 - 16 = 6584, and
    // -16 * 1000 + 660 = -15340 wraps to 4294951956.
    const CalibrationCase cases[] = {
        {"CR LF", true, S2(true), TenValues, "Ser. no 1234", false},
        {"LF", true, S2(false), TenValues, "Ser. no 1234", false},
        {"six channels read the first 30 characters", false, S2(true), {1000, 2000, 3000, 4000, 5000, 6000},
         "before", false},
        {"no file, ten channels", true, std::nullopt, Defaults, "Ser. no 9999", true},
        {"no file, six channels", false, std::nullopt, std::vector<uint32_t>(6, 6600), "before", true},
        {"value lines only", true, S2(true, ""), TenValues, "Ser. no 9999", false},
        {"serial cut short", true, S2(false, "ABCDEFGHIJKL", 55), TenValues, "ABCDEno 9999", false},
        {"serial line with a line feed inside", true, S2(true, "Ser. 12\r\nXYZWQRST"), TenValues, "Ser. 12\nXYZW",
         false},
        {"first line only", true, std::string("1000,2000,3000\r\n"),
         {1000, 2000, 3000, 6600, 6600, 6600, 6600, 6600, 6600, 6600}, "Ser. no 9999", false},
        {"Ctrl-Z ends the file", true, std::string("1000,2000\x1A" "3000,4000"),
         {1000, 2000, 6600, 6600, 6600, 6600, 6600, 6600, 6600, 6600}, "Ser. no 9999", false},
        {"empty file", true, std::string(), Defaults, "Ser. no 9999", false},
        {"a blank after 660", false, std::string("660 ,6600,6600\n6600,6600,6600\n"),
         {6584, 6600, 6600, 6600, 6600, 6600}, "before", false},
        {"a blank before 660 wraps", false, std::string(" 660,6600,6600\n6600,6600,6600\n"),
         {4294951956u, 6600, 6600, 6600, 6600, 6600}, "before", false},
        {"a serial with a NUL", true, S2(false, std::string("Ser\0no", 6)), TenValues, "Ser", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.file) WriteBytes(dir.File("S2.txt"), *c.file);
        Recording r;
        r.TenChannels = c.tenChannels;
        r.SerialNumber = "before";
        for (auto& v : r.CalibrationValues) v = 1;
        EXPECT_EQ(LoadCalibration(r, dir.File("REC01.DAT")), c.defaultsUsed);
        for (int k = 0; k < 10; ++k) {
            // Slots beyond LayoutSlotCount must still hold the 1 set above.
            const uint32_t expected = k < r.LayoutSlotCount() ? c.values[static_cast<std::size_t>(k)] : 1;
            EXPECT_EQ(r.CalibrationValues[k], expected) << "slot " << k + 1;
        }
        EXPECT_EQ(r.SerialNumber, c.serial);
    }
}

// Sensitivity is each value over 10 as a float: 6601 gives 660.1f, which differs from the double
// 660.1, as the last check shows.
TEST(Calibration, SensitivityIsTheTenthRoundedOnce) {
    TempDir dir;
    SideFileRecipe recipe;
    recipe.Values = {1000, 2000, 3000, 4000, 5000, 6000, 6601, 0, 9999, 6600};
    WriteS2(dir.File("S2.txt"), recipe);
    Recording r;
    r.TenChannels = true;
    ASSERT_FALSE(LoadCalibration(r, dir.File("REC01.DAT")));
    const float expected[] = {100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 600.0f, 660.1f, 0.0f, 999.9f, 660.0f};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r.Sensitivity[k], expected[k]) << "slot " << k + 1;
    EXPECT_NE(static_cast<double>(r.Sensitivity[6]), 660.1);
}

// Without a side file, six channels set slots 1 to 6 to 660.0 from the default 6600, while the
// 42.0 in slots 7 to 10 stays.
TEST(Calibration, SixChannelsLeaveSlotsSevenToTen) {
    Recording r;
    r.TenChannels = false;
    for (int k = 0; k < 10; ++k) r.Sensitivity[k] = 42.0f;
    TempDir dir;
    LoadCalibration(r, dir.File("REC01.DAT"));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r.Sensitivity[k], k < 6 ? 660.0f : 42.0f) << "slot " << k + 1;
}

// A parser given to LoadCalibration takes the place of ParseCalibration: it
// gets the side file's text, or the defaults after the notice, and Sensitivity
// follows from what it stored.
TEST(Calibration, GivenParserGetsTheTextBeforeSensitivity) {
    const struct {
        const char* what;
        bool tenChannels;
        std::optional<std::string> file;  // nullopt: no S2.txt
        std::string text;                 // what the parser gets, up to the layout's length
        std::vector<std::string> steps;
    } cases[] = {
        {"ten channels", true, "1111,2222,3333\r\n4444,5555,6666\r\n7777,8888,9999,1010\r\nSer. no 4321\r\n",
         "1111,2222,3333\n4444,5555,6666\n7777,8888,9999,1010\nSer. no 4321", {"parse"}},
        {"six channels", false, "1111,2222,3333\n4444,5555,6666\n7777", "1111,2222,3333\n4444,5555,6666\n",
         {"parse"}},
        {"no file", true, std::nullopt, std::string(DefaultCalibrationText(true)), {"notice", "parse"}},
        {"no file, six channels", false, std::nullopt, std::string(DefaultCalibrationText(false)),
         {"notice", "parse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.file) WriteBytes(dir.File("S2.txt"), *c.file);
        Recording r;
        r.TenChannels = c.tenChannels;
        std::vector<std::string> steps;
        std::string text;
        // The notice runs before the parser only when no file exists. The parser gets text without
        // CRs, cut to the layout's length; for six channels that stops after the second line's LF,
        // 30 characters in.
        const bool defaults = LoadCalibration(
            r, dir.File("REC01.DAT"), [&] { steps.push_back("notice"); },
            [&](unsigned char* buffer) {
                steps.push_back("parse");
                text.assign(reinterpret_cast<const char*>(buffer), CalibrationTextLength(c.tenChannels));
                for (int k = 0; k < 10; ++k) r.CalibrationValues[k] = 1234 + static_cast<uint32_t>(k);
            });
        EXPECT_EQ(defaults, !c.file);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(text, c.text);
        for (int k = 0; k < 10; ++k) {
            // Only the parser's values: ParseCalibration did not run as well.
            EXPECT_EQ(r.CalibrationValues[k], 1234u + k) << "slot " << k + 1;
            // Sensitivity follows the parser's values over 10 for layout slots only; the slots
            // past the layout stay 0.0.
            const float sensitivity = k < r.LayoutSlotCount() ? static_cast<float>((1234.0 + k) / 10.0) : 0.0f;
            EXPECT_EQ(r.Sensitivity[k], sensitivity) << "slot " << k + 1;
        }
    }
}

TEST(Calibration, SideFileThatIsNoRegularFileTakesTheDefaults) {
    // A folder cannot be read; a FIFO without a writer would block the reader for good.
    const std::function<void(const std::string&)> makers[] = {
        [](const std::string& name) { std::filesystem::create_directory(name); },
        [](const std::string& name) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); },
    };
    for (const auto& make : makers) {
        TempDir dir;
        make(dir.File("S2.txt"));
        Recording r;
        r.TenChannels = true;
        // A folder or FIFO named S2.txt counts as no file: the defaults are used and true is
        // returned.
        EXPECT_TRUE(LoadCalibration(r, dir.File("REC01.DAT")));
        EXPECT_EQ(r.CalibrationValues[0], 6600u);
        EXPECT_EQ(r.SerialNumber, "Ser. no 9999");
    }
}

// Names match whatever their case. The exact S2.txt wins; otherwise the first match in byte order
// does, where upper case sorts first, so S2.TXT beats S2.Txt and s2.txt. Folders are passed over
// even under the exact name, and longer names never match.
TEST(Calibration, SideFileWhateverItsCase) {
    const struct {
        const char* what;
        std::vector<std::string> files;    // each with values and a serial of its own
        std::vector<std::string> folders;  // folders under these names
        std::optional<std::string> read;   // the name whose values come out; nullopt: the defaults
    } cases[] = {
        {"lower case", {"s2.txt"}, {}, "s2.txt"},
        {"upper case", {"S2.TXT"}, {}, "S2.TXT"},
        {"the exact name first", {"S2.txt", "s2.txt", "S2.TXT"}, {}, "S2.txt"},
        {"the first in byte order", {"s2.txt", "S2.TXT", "S2.Txt"}, {}, "S2.TXT"},
        {"a folder is passed over", {"s2.txt"}, {"S2.TXT"}, "s2.txt"},
        {"an exact name that is a folder", {"s2.TXT"}, {"S2.txt"}, "s2.TXT"},
        {"nothing but a folder", {}, {"s2.txt"}, std::nullopt},
        {"a longer name does not count", {"S2.txt.bak", "xS2.txt"}, {}, std::nullopt},
    };
    // File n (from 0): values m + 1 .. m + 10 and serial "Ser. no m", m = 1000 (n + 1).
    const auto recipeOf = [](std::size_t n) {
        SideFileRecipe recipe;
        // File n = 1 gives values 2001 to 2010 and serial "Ser. no 2000", so the values tell which
        // file was read.
        for (uint32_t k = 0; k < 10; ++k) recipe.Values[k] = 1000 * static_cast<uint32_t>(n + 1) + k + 1;
        recipe.Serial = "Ser. no " + std::to_string(1000 * (n + 1));
        return recipe;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& name : c.folders) std::filesystem::create_directory(dir.File(name));
        for (std::size_t n = 0; n < c.files.size(); ++n) WriteS2(dir.File(c.files[n]), recipeOf(n));
        // The defaults, unless a file is read.
        std::vector<uint32_t> values(10, 6600);
        std::string serial = "Ser. no 9999";
        if (c.read) {
            // The position of the expected name in c.files picks the recipe that file was written
            // with.
            const auto n = std::find(c.files.begin(), c.files.end(), *c.read) - c.files.begin();
            ASSERT_LT(n, static_cast<std::ptrdiff_t>(c.files.size()));
            const SideFileRecipe written = recipeOf(static_cast<std::size_t>(n));
            values = written.Values;
            serial = written.Serial;
        }
        Recording r;
        r.TenChannels = true;
        bool noticed = false;
        const bool defaults = LoadCalibration(r, dir.File("REC01.DAT"), [&] { noticed = true; });
        EXPECT_EQ(defaults, !c.read);
        EXPECT_EQ(noticed, !c.read);
        if (c.read) {
            EXPECT_EQ(FindSideFile(dir.File("REC01.DAT")), dir.File(*c.read));
        }
        EXPECT_EQ(std::vector<uint32_t>(r.CalibrationValues, r.CalibrationValues + 10), values);
        EXPECT_EQ(r.SerialNumber, serial);
    }
}

}  // namespace
