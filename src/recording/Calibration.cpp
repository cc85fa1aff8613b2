/*
 * Reads the calibration side file next to a recording into a buffer that starts as the layout's
 * default text, then fills the recording's calibration values, serial text and sensitivities from
 * that buffer. LoadCalibration runs the chain: FindSideFile picks the file, ReadCalibrationText
 * lays its characters over the defaults, a parser fills the Recording, and ComputeSensitivity
 * divides. A missing, non-regular or unreadable file gives the defaults, which put 6600 in every
 * slot and so a sensitivity of 660.
 */
#include "recording/Calibration.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/SysUtils.h"
#include "recording/RegularFile.h"

namespace {

// Each value is four digits and a separator, so slot k starts at 5k; the three lines end at 50,
// where the 12-character serial "Ser. no 9999" fills 50 .. 61.
constexpr std::string_view TenChannelDefaults =
    "6600,6600,6600\n"
    "6600,6600,6600\n"
    "6600,6600,6600,6600\n"
    "Ser. no 9999";
constexpr std::string_view SixChannelDefaults =
    "6600,6600,6600\n"
    "6600,6600,6600\n";
static_assert(TenChannelDefaults.size() == TenChannelCalibrationLength);
static_assert(SixChannelDefaults.size() == SixChannelCalibrationLength);

constexpr int CtrlZ = 0x1A;
constexpr std::string_view SideFileName = "S2.txt";

// Only A-Z are folded, so the match does not depend on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// Each character counts with its code minus 48, so "6600" gives 6600; a space gives a negative
// term, and a negative total wraps to a large unsigned value.
uint32_t FieldValue(const unsigned char* b) {
    const int32_t v = (b[0] - 48) * 1000 + (b[1] - 48) * 100 + (b[2] - 48) * 10 + (b[3] - 48);
    return static_cast<uint32_t>(v);
}

}  // namespace

std::string_view DefaultCalibrationText(bool tenChannels) {
    return tenChannels ? TenChannelDefaults : SixChannelDefaults;
}

std::string SideFilePath(const std::string& recordingName) {
    const auto slash = recordingName.rfind('/');
    // A name without '/' gives a bare "S2.txt", read from the working directory.
    const std::string folder = slash == std::string::npos ? std::string() : recordingName.substr(0, slash + 1);
    return folder + std::string(SideFileName);
}

std::string FindSideFile(const std::string& recordingName) {
    const std::string exact = SideFilePath(recordingName);
    if (FileExists(exact)) return exact;
    const std::string folder = exact.substr(0, exact.size() - SideFileName.size());
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        // The exact name is skipped because it already failed FileExists.
        if (name != SideFileName && EqualIgnoringAsciiCase(name, SideFileName) && FileExists(folder + name))
            names.push_back(name);
    }
    // With no case variant the absent exact path is returned, and reading it then falls back to
    // the defaults.
    if (names.empty()) return exact;
    // Byte order puts "S2.TXT" before "s2.txt".
    return folder + *std::min_element(names.begin(), names.end());
}

bool ReadCalibrationText(const std::string& path, bool tenChannels,
                         unsigned char (&buffer)[TenChannelCalibrationLength]) {
    const std::string_view defaults = DefaultCalibrationText(tenChannels);
    // The zero fill covers the six-channel case, where bytes 30 .. 61 lie beyond the defaults and
    // stay zero.
    std::memset(buffer, 0, sizeof buffer);
    std::copy(defaults.begin(), defaults.end(), buffer);

    // Only a regular file is read: opening a FIFO named S2.txt would wait for a
    // writer forever and freeze the window.
    RegularFile side(path);
    std::FILE* file = side.Usable() ? side.Stream() : nullptr;
    if (!file) return false;
    std::size_t stored = 0;
    int c;
    // Reading stops at the layout's length, at the end of the file or at Ctrl-Z; a shorter file
    // leaves the rest of the defaults, so a file holding only "7000" changes slot 1 alone.
    while (stored < defaults.size() && (c = std::getc(file)) != EOF && c != CtrlZ) {
        // Dropping '\r' makes a CRLF line end take one position, as '\n' does in the defaults.
        if (c != '\r') buffer[stored++] = static_cast<unsigned char>(c);
    }
    // A read error counts as a file that cannot be opened.
    const bool failed = std::ferror(file) != 0;
    // The whole default text is restored, including positions already overwritten.
    if (failed) std::copy(defaults.begin(), defaults.end(), buffer);
    return !failed;
}

void ParseCalibration(Recording& r, const unsigned char* buffer) {
    for (int k = 0; k < r.LayoutSlotCount(); ++k) r.CalibrationValues[k] = FieldValue(buffer + 5 * k);
    if (r.TenChannels) {
        const char* serial = reinterpret_cast<const char*>(buffer + SerialNumberOffset);
        // A NUL byte from the file ends the serial early; otherwise all 12 characters are taken.
        r.SerialNumber.assign(serial, strnlen(serial, SerialNumberLength));
    }
}

void ComputeSensitivity(Recording& r) {
    for (int k = 0; k < r.LayoutSlotCount(); ++k)
        r.Sensitivity[k] = static_cast<float>(static_cast<double>(r.CalibrationValues[k]) / 10.0);
}

bool LoadCalibration(Recording& r, const std::string& recordingName, const std::function<void()>& notice,
                     const std::function<void(unsigned char*)>& parse) {
    unsigned char buffer[TenChannelCalibrationLength];
    const bool read = ReadCalibrationText(FindSideFile(recordingName), r.TenChannels, buffer);
    if (!read && notice) notice();
    // The parser gets the buffer in every case, so a custom parser sees the defaults when the file
    // failed.
    if (parse)
        parse(buffer);
    else
        ParseCalibration(r, buffer);
    ComputeSensitivity(r);
    return !read;
}
