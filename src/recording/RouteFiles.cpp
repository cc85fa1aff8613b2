#include "recording/RouteFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/FileSaving.h"
#include "recording/DatFormat.h"
#include "recording/Decoding.h"
#include "recording/RegularFile.h"

namespace {

// The part of a header that the export reads: longitude and latitude.
constexpr uint64_t PositionSize = 8;

// The copy's header: longitude 180.0, latitude 90.0 as float32.
constexpr uint8_t RouteFreePosition[PositionSize] = {0x00, 0x00, 0x34, 0x43, 0x00, 0x00, 0xB4, 0x42};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

[[noreturn]] void CannotRead(const std::string& name, const std::string& why) {
    throw Exception("Cannot read the recording " + Quoted(name) + ": " + why);
}

}  // namespace

ByteBuffer ReadWholeFile(const std::string& name) {
    RegularFile file(name);
    if (!file.Usable()) CannotRead(name, file.Reason());
    const uint64_t size = static_cast<uint64_t>(file.Status().st_size);

    ByteBuffer bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    } catch (const std::length_error&) {
        throw EOutOfMemory("Out of memory");
    }

    uint64_t done = 0;
    while (done < size) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size - done, IoChunk));
        const ssize_t got = ::read(file.Descriptor(), bytes.data() + done, chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            CannotRead(name, ErrorText(errno));
        }
        if (got == 0) CannotRead(name, "it has become shorter since it was opened");
        done += static_cast<uint64_t>(got);
    }
    return bytes;
}

uint64_t RouteRecordSize(const ByteBuffer& bytes, const std::string& name) {
    // Refused as the Open command refuses it. No upper bound: nothing is decoded.
    const auto size = static_cast<int64_t>(bytes.size());
    if (size < MinimumRecordingSize) CheckRecordingSize(name, size);
    return static_cast<uint64_t>(RecordSize(IsTenChannelLayout(bytes.data())));
}

uint64_t CoveredRecords(uint64_t size, uint64_t recordSize) {
    return size / recordSize + (size % recordSize != 0 ? 1 : 0);
}

ByteBuffer RouteFreeCopy(ByteBuffer bytes, uint64_t recordSize) {
    const uint64_t size = bytes.size();
    // A partial last record too short for a whole header keeps its bytes.
    for (uint64_t start = 0; start < size && size - start >= RecordHeaderSize; start += recordSize) {
        uint8_t* header = bytes.data() + start;
        std::memcpy(header, RouteFreePosition, PositionSize);
        header[UnusedHeaderOffset] = 0;
        header[UnusedHeaderOffset + 1] = 0;
    }
    return bytes;
}

std::string RouteExport(const ByteBuffer& bytes, uint64_t recordSize) {
    const uint64_t size = bytes.size();
    std::string text;
    // A partial last record too short for both coordinates gives no line.
    for (uint64_t start = 0; start < size && size - start >= PositionSize; start += recordSize) {
        const uint8_t* header = bytes.data() + start;
        text += FormatFixed6(ReadFloat(header + LatitudeOffset));
        text += ',';
        text += FormatFixed6(ReadFloat(header + LongitudeOffset));
        text += "\r\n";
    }
    return text;
}

std::string FormatFixed6(double value) {
    // Large enough for the widest double in fixed notation with six decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}
