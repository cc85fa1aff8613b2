// Writes the seed corpora of the fuzz targets with the tests' fixture writer:
//   fuzz_seeds RECORDING_DIR CALIBRATION_DIR
// A recording seed is a 62-character calibration text followed by the file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DatWriter.h"

using namespace testsupport;
using namespace std::string_literals;

namespace {

// The text is 62 characters: three rows of four-digit values, comma separated, then a serial line
// that starts at index 50. Recording seeds put this text in front of the file.
const std::string Calibration = "6600,6600,6600\n6600,6600,6600\n6600,6600,6600,6600\nSer. no 1234";
// The s suffix keeps the five NULs inside the string. Without it the text would end at the first
// NUL and be 57 characters long.
const std::string ZeroCalibration = "0000,6600,6600\n6600,0000,6600\n6600,6600,6600,6600\nSer. no\0\0\0\0\0"s;
// Some values contain a blank, and one is 9999, but each still fills its own four-character field.
const std::string BlankCalibration = " 660,660 ,6600\n6601,6600,6600\n9999,6600,6600,6600\nSer. no 1234";

// Impacts of several heights in every slot, one near the end of the file.
uint32_t WordWithImpacts(int64_t record, int frame, int slot) {
    // i is the sample's index across the whole file, at 600 samples per record.
    const int64_t i = 600 * record + frame;
    uint32_t w = DefaultWord(record, frame, slot);
    static const int heights[] = {25, 45, 120, 249, 260};
    // Two adjacent samples in every 700 are lowered by 660 times a height. Adding slot to the
    // index of the height makes the slots differ at the same sample.
    if (i % 700 == 50 || i % 700 == 51) w -= 660 * heights[(i / 700 + slot) % 5];
    // Frame 590 of every record gets a smaller dip, and in the last record that dip lies near the
    // end of the file.
    if (i == 600 * record + 590) w -= 660 * 30;
    return w;
}

void Write(const std::filesystem::path& path, const std::string& bytes) { WriteBytes(path.string(), bytes); }

void WriteRecording(const std::filesystem::path& dir, const std::string& name, const std::string& calibration,
                    const DatRecipe& recipe) {
    const std::vector<uint8_t> dat = BuildDat(recipe);
    Write(dir / name, calibration + std::string(dat.begin(), dat.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds RECORDING_DIR CALIBRATION_DIR\n");
        return 2;
    }
    const std::filesystem::path recordings = argv[1], calibrations = argv[2];
    std::filesystem::create_directories(recordings);
    std::filesystem::create_directories(calibrations);

    DatRecipe ten;
    ten.Records = 2;
    WriteRecording(recordings, "ten-2", Calibration, ten);
    ten.TailBytes = 4;  // 24,020 bytes: just the layout byte
    ten.Records = 1;
    WriteRecording(recordings, "ten-1-and-layout-byte", Calibration, ten);
    ten.Records = 2;
    ten.TailBytes = 1000;
    ten.Word = WordWithImpacts;
    WriteRecording(recordings, "ten-2-tail-impacts", Calibration, ten);
    ten.TailBytes = 0;
    ten.Records = 3;
    WriteRecording(recordings, "ten-3-zero-calibration", ZeroCalibration, ten);

    DatRecipe six;
    six.TenChannels = false;
    six.Records = 2;
    WriteRecording(recordings, "six-2", Calibration, six);
    six.Records = 1;
    // This pads a single six-channel record out to 24,020 bytes, so the file reaches the byte that
    // the layout test reads.
    six.TailBytes = 24020 - 14416;
    WriteRecording(recordings, "six-1-and-layout-byte", BlankCalibration, six);
    six.Records = 3;
    six.TailBytes = 100;
    six.Word = WordWithImpacts;
    WriteRecording(recordings, "six-3-tail-impacts", Calibration, six);

    SideFileRecipe s2;
    // The side-file seeds start from the recipe's defaults, and each later seed keeps every change
    // made before it.
    Write(calibrations / "crlf", BuildS2(s2));
    s2.CrLf = false;
    Write(calibrations / "lf", BuildS2(s2));
    s2.Serial = "Ser. 7";
    Write(calibrations / "short-serial", BuildS2(s2) + "more text\n");
    s2.Serial.clear();
    Write(calibrations / "no-serial", BuildS2(s2));
    s2.Values = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999};
    s2.CutAfter = 30;
    Write(calibrations / "cut", BuildS2(s2));
    // The literal is split so that the \x1a escape does not take the hex digits of 5000 into
    // itself. The Ctrl-Z ends the text there.
    Write(calibrations / "ctrl-z", "1000,2000,3000\r\n4000,\x1a" "5000,6000\r\n");
    // Index 55 lies inside the serial line, so the NUL cuts the serial text short.
    Write(calibrations / "nul", std::string(Calibration).replace(55, 1, 1, '\0'));
    Write(calibrations / "blanks", BlankCalibration);
    Write(calibrations / "empty", "");
    return 0;
}
