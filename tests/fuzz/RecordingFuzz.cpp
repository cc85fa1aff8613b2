// Any byte string as a recording held whole in memory, as the Open command has
// it after its read: layout test, geometry, decoding, then the impact counting
// of every slot, raw and filtered; and the route-free copy and the route export
// that the save commands make of the same bytes. The input is the calibration text (first 62
// bytes, any characters, as a hand-edited "S2.txt" may hold) followed by the
// file. The decoded values are checked against a plain re-reading of the bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dsp/ImpactCounting.h"
#include "dsp/LowPass.h"
#include "platform/Exception.h"
#include "recording/Calibration.h"
#include "recording/DatFormat.h"
#include "recording/Decoding.h"
#include "recording/RouteFiles.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "wrong result: %s\n", what);
    std::abort();
}

bool SameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

void CheckDecoding(const Recording& r, const uint8_t* file, int64_t size) {
    const int channels = r.TenChannels ? 10 : 6;
    const int64_t recordSize = 16 + 600 * 4 * channels;
    const double recordCount = static_cast<double>(size) / static_cast<double>(recordSize);
    int64_t decoded = 0;
    while (static_cast<double>(decoded) < recordCount - 1.0) ++decoded;

    Require(decoded >= 1, "a recording of the minimum size decodes a record");
    Require(r.SampleCount == 600 * decoded, "SampleCount is 600 per decoded record");
    Require(r.FileSampleCount >= r.SampleCount, "FileSampleCount below SampleCount");
    Require(decoded * recordSize <= size, "a decoded record lies past the end of the file");

    for (int64_t k = 0; k < decoded; ++k) {
        uint16_t tenths;
        std::memcpy(&tenths, file + k * recordSize + 8, 2);
        Require(r.SpeedKnots[k] == tenths / 10.0, "speed");
        Require(r.SpeedPositions[k] == 600.0 * static_cast<double>(k), "speed position");
    }
    for (int s = 1; s <= channels; ++s) {
        uint64_t sum = 0;
        for (int64_t i = 0; i < r.SampleCount; ++i) {
            const int64_t k = i / 600, f = i % 600;
            uint32_t word;
            std::memcpy(&word, file + k * recordSize + 16 + f * 4 * channels + 4 * (s - 1), 4);
            Require(r.Raw(s)[i] == word, "raw word");
            sum += word;
        }
        const double offset = static_cast<double>(sum / static_cast<uint64_t>(r.SampleCount));
        Require(r.ChannelOffsets[s - 1] == offset, "zero level");
        const double sensitivity = r.Sensitivity[s - 1];
        for (int64_t i = 0; i < r.SampleCount; ++i) {
            double a = -(static_cast<double>(r.Raw(s)[i]) - offset) / sensitivity;
            if (a > 250.0 || a < -250.0) a = 0.0;
            Require(SameBits(r.Samples(s)[i], a), "acceleration");
        }
    }
    for (int64_t i = 0; i < r.SampleCount; ++i) Require(r.SampleIndex[i] == static_cast<double>(i), "sample index");
}

void CheckCounts(const double (&row)[ImpactClassCount], int32_t samples) {
    double total = 0;
    for (double c : row) {
        Require(c >= 0 && c == std::floor(c), "a count is a whole number");
        total += c;
    }
    // Impacts are at least 361 samples apart.
    Require(total <= samples / 361.0 + 1, "more impacts than the samples hold");
}

// The copy keeps every byte but the position and the two unused bytes of each
// record header that lies whole in the file; the export has one line per
// record whose two coordinates lie in the file.
void CheckRouteFiles(const uint8_t* file, int64_t size) {
    const ByteBuffer bytes(file, file + size);
    const uint64_t recordSize = RouteRecordSize(bytes, "/fuzz/REC.DAT");
    Require(recordSize == static_cast<uint64_t>(file[24019] != 0 ? 24016 : 14416), "route record size");

    const ByteBuffer copy = RouteFreeCopy(bytes, recordSize);
    Require(copy.size() == bytes.size(), "the copy has the source's length");
    static const uint8_t position[8] = {0x00, 0x00, 0x34, 0x43, 0x00, 0x00, 0xB4, 0x42};
    int64_t lines = 0;
    for (int64_t at = 0; at < size; ++at) {
        const int64_t start = at - at % static_cast<int64_t>(recordSize);
        const int64_t offset = at - start;
        if (offset == 0 && size - at >= 8) ++lines;
        if (size - start < 16 || offset >= 12 || offset == 8 || offset == 9) {
            Require(copy[at] == bytes[at], "the copy changed a byte outside a header's position");
        } else {
            Require(copy[at] == (offset < 8 ? position[offset] : 0), "the copy's patched header");
        }
    }
    const std::string text = RouteExport(bytes, recordSize);
    int64_t ends = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++ends;
    Require(ends == lines, "one export line per record with a position");
    Require(text.size() >= 2 * static_cast<std::size_t>(lines) * 3, "export lines hold two numbers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < TenChannelCalibrationLength) return 0;
    const uint8_t* file = data + TenChannelCalibrationLength;
    const int64_t fileSize = static_cast<int64_t>(size - TenChannelCalibrationLength);

    Recording r;
    r.DataFileName = r.RecordingPath = "/fuzz/REC.DAT";
    try {
        CheckRecordingSize(r.DataFileName, fileSize);
    } catch (const Exception&) {
        return 0;  // refused before anything is read: nothing more to check
    }
    // A block of exactly the file's size, so that any read past it is caught.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<std::size_t>(fileSize)]);
    std::memcpy(buffer.get(), file, static_cast<std::size_t>(fileSize));
    r.FileBuffer = buffer.get();
    r.FileSize = fileSize;

    const std::string time = StartTimeText(r.FileBuffer);
    Require(time.rfind(" Sample start time ", 0) == 0, "start time prefix");
    r.TenChannels = IsTenChannelLayout(r.FileBuffer);
    Require(r.TenChannels == (file[24019] != 0), "layout byte");

    unsigned char text[TenChannelCalibrationLength];
    std::memcpy(text, data, sizeof text);
    ParseCalibration(r, text);
    ComputeSensitivity(r);

    DecodeRecording(r);
    CheckDecoding(r, file, fileSize);

    ImpactTables tables;
    tables.FillLevels();
    LowPassFilter filter;
    const double cutoff = 50.0 * (1 + file[10] % 5);
    for (int s = 1; s <= r.LayoutSlotCount(); ++s) {
        CountImpacts(r.Samples(s), r.SampleCount, r.FileSampleCount, tables.ICILevels, tables.ICICounts[s]);
        CheckCounts(tables.ICICounts[s], r.SampleCount);
        filter.Run(r.Samples(s), r.Filtered(s), cutoff, r.SampleCount);
        CountImpacts(r.Filtered(s), r.SampleCount, r.FileSampleCount, tables.ICILevels, tables.ICICountsFiltered[s]);
        CheckCounts(tables.ICICountsFiltered[s], r.SampleCount);
    }
    r.FileBuffer = nullptr;

    CheckRouteFiles(file, fileSize);
    return 0;
}
