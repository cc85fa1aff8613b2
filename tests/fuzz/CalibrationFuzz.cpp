// Any byte string as the "S2.txt" beside a recording, read from disk as the
// Open command reads it, for both layouts. The values, the sensitivities and
// the serial text are checked against a plain model of the text-mode read:
// carriage returns dropped, a Ctrl-Z ends the file, the layout's default text
// under whatever the file does not supply.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "recording/Calibration.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "wrong result: %s\n", what);
    std::abort();
}

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovel-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string ExpectedText(const uint8_t* data, size_t size, bool tenChannels) {
    std::string text(DefaultCalibrationText(tenChannels));
    size_t stored = 0;
    for (size_t i = 0; i < size && stored < text.size(); ++i) {
        if (data[i] == 0x1A) break;
        if (data[i] != '\r') text[stored++] = static_cast<char>(data[i]);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    const std::string side = folder.path + "/S2.txt";
    std::FILE* out = std::fopen(side.c_str(), "wb");
    Require(out != nullptr, "cannot write S2.txt");
    Require(std::fwrite(data, 1, size, out) == size, "cannot write S2.txt");
    std::fclose(out);

    for (bool tenChannels : {false, true}) {
        Recording r;
        r.TenChannels = tenChannels;
        const bool defaults = LoadCalibration(r, folder.path + "/REC01.DAT");
        Require(!defaults, "an existing S2.txt was taken as missing");

        const std::string text = ExpectedText(data, size, tenChannels);
        const auto* t = reinterpret_cast<const unsigned char*>(text.data());
        for (int k = 0; k < r.LayoutSlotCount(); ++k) {
            const unsigned char* b = t + 5 * k;
            const int32_t v = (b[0] - 48) * 1000 + (b[1] - 48) * 100 + (b[2] - 48) * 10 + (b[3] - 48);
            Require(r.CalibrationValues[k] == static_cast<uint32_t>(v), "calibration value");
            Require(r.Sensitivity[k] == static_cast<float>(static_cast<double>(static_cast<uint32_t>(v)) / 10.0),
                    "sensitivity");
        }
        for (int k = r.LayoutSlotCount(); k < SlotCount; ++k)
            Require(r.CalibrationValues[k] == 0 && r.Sensitivity[k] == 0, "a slot outside the layout changed");
        if (tenChannels) {
            const std::string serial = text.substr(SerialNumberOffset, SerialNumberLength);
            Require(r.SerialNumber == serial.substr(0, serial.find('\0')), "serial number");
        } else {
            Require(r.SerialNumber.empty(), "a six-channel read set the serial number");
        }
    }
    return 0;
}
