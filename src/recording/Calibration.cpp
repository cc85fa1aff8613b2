#include "recording/Calibration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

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
    const std::string folder = slash == std::string::npos ? std::string() : recordingName.substr(0, slash + 1);
    return folder + "S2.txt";
}

bool ReadCalibrationText(const std::string& path, bool tenChannels,
                         unsigned char (&buffer)[TenChannelCalibrationLength]) {
    const std::string_view defaults = DefaultCalibrationText(tenChannels);
    std::memset(buffer, 0, sizeof buffer);
    std::copy(defaults.begin(), defaults.end(), buffer);

    // Only a regular file is read: opening a FIFO named S2.txt would wait for a
    // writer forever and freeze the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    std::FILE* file = nullptr;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return false;
    }
    std::size_t stored = 0;
    int c;
    while (stored < defaults.size() && (c = std::getc(file)) != EOF && c != CtrlZ) {
        if (c != '\r') buffer[stored++] = static_cast<unsigned char>(c);
    }
    // A read error counts as a file that cannot be opened.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) std::copy(defaults.begin(), defaults.end(), buffer);
    return !failed;
}

void ParseCalibration(Recording& r, const unsigned char* buffer) {
    for (int k = 0; k < r.LayoutSlotCount(); ++k) r.CalibrationValues[k] = FieldValue(buffer + 5 * k);
    if (r.TenChannels) {
        const char* serial = reinterpret_cast<const char*>(buffer + SerialNumberOffset);
        r.SerialNumber.assign(serial, strnlen(serial, SerialNumberLength));
    }
}

void ComputeSensitivity(Recording& r) {
    for (int k = 0; k < r.LayoutSlotCount(); ++k)
        r.Sensitivity[k] = static_cast<float>(static_cast<double>(r.CalibrationValues[k]) / 10.0);
}

bool LoadCalibration(Recording& r, const std::string& recordingName) {
    unsigned char buffer[TenChannelCalibrationLength];
    const bool read = ReadCalibrationText(SideFilePath(recordingName), r.TenChannels, buffer);
    ParseCalibration(r, buffer);
    ComputeSensitivity(r);
    return !read;
}
