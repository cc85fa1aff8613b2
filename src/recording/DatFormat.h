#pragma once
// The DAT recording: no file header, a sequence of fixed-size records, each a
// 16-byte header (position, speed, two unused bytes, time word) followed by 600
// frames of one little-endian 32-bit word per channel. A file may end in a
// partial record.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the DAT words are read in place");

constexpr int RecordHeaderSize = 16;
constexpr int FramesPerRecord = 600;
constexpr int SamplesPerSecond = 600;

// Offsets inside a record header.
constexpr int LongitudeOffset = 0;
constexpr int LatitudeOffset = 4;
constexpr int SpeedTenthsOffset = 8;
constexpr int UnusedHeaderOffset = 10;
constexpr int StartTimeOffset = 12;

constexpr int TenChannelRecordSize = 24016;
constexpr int SixChannelRecordSize = 14416;

// The byte that tells the layouts apart: the top byte of record 1's longitude
// in a ten-channel file, the top byte of a slot 3 word in a six-channel one.
constexpr int64_t LayoutByteOffset = 24019;
// A shorter file has no layout byte.
constexpr int64_t MinimumRecordingSize = LayoutByteOffset + 1;

constexpr int ChannelCount(bool tenChannels) { return tenChannels ? 10 : 6; }
constexpr int FrameSize(bool tenChannels) { return 4 * ChannelCount(tenChannels); }
constexpr int RecordSize(bool tenChannels) { return RecordHeaderSize + FramesPerRecord * FrameSize(tenChannels); }
static_assert(RecordSize(true) == TenChannelRecordSize && RecordSize(false) == SixChannelRecordSize);

inline uint16_t ReadU16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline float ReadFloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// " Sample start time hh:mm:ss" for a time word in 1/600 s. Hours are not
// wrapped at 24.
std::string TimeText(uint32_t startTime);
// TimeText of record 0. The buffer holds at least one record header.
std::string StartTimeText(const uint8_t* buffer);

// The layout test. The buffer holds at least MinimumRecordingSize bytes.
bool IsTenChannelLayout(const uint8_t* buffer);

// What the file size implies, computed in double precision. A partial tail
// counts as a fraction of a record; a file of whole records never decodes its
// last record.
struct DatGeometry {
    double RecordCount = 0;       // file size / record size, with its fraction
    int64_t FileSampleCount = 0;  // samples per channel the size implies
    int64_t ChannelCapacity = 0;  // non-header bytes / channel count; sizes the channel arrays
    int64_t DecodedRecords = 0;   // records k with k < RecordCount - 1
};
DatGeometry ComputeGeometry(int64_t fileSize, bool tenChannels);
// The number of records k = 0, 1, ... with k < recordCount - 1.
int64_t DecodedRecordCount(double recordCount);
