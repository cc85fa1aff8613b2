/*
 * Works out what a recording's byte size implies, in double precision, and tells the ten-channel
 * layout from the six-channel one by a single byte. It also formats a record's time word as hours,
 * minutes and seconds.
 */
#include "recording/DatFormat.h"

#include <cmath>

namespace {

void AppendTwoDigits(std::string& text, uint32_t value) {
    if (value <= 9) text += '0';
    text += std::to_string(value);
}

}  // namespace

std::string TimeText(uint32_t startTime) {
    // The word counts 600ths of a second, so 36000 is one minute and 2160000 one hour; 2196600
    // gives 1 hour, 61 % 60 = 1 minute and 3661 % 60 = 1 second, "01:01:01".
    const uint32_t hours = startTime / 2160000u;
    const uint32_t minutes = (startTime / 36000u) % 60u;
    const uint32_t seconds = (startTime / 600u) % 60u;
    std::string text = " Sample start time ";
    AppendTwoDigits(text, hours);
    text += ':';
    AppendTwoDigits(text, minutes);
    text += ':';
    AppendTwoDigits(text, seconds);
    return text;
}

std::string StartTimeText(const uint8_t* buffer) { return TimeText(ReadU32(buffer + StartTimeOffset)); }

bool IsTenChannelLayout(const uint8_t* buffer) { return buffer[LayoutByteOffset] != 0; }

DatGeometry ComputeGeometry(int64_t fileSize, bool tenChannels) {
    const double size = static_cast<double>(fileSize);
    DatGeometry g;
    g.RecordCount = size / RecordSize(tenChannels);
    const double payload = size - RecordHeaderSize * g.RecordCount;
    g.FileSampleCount = static_cast<int64_t>(payload / FrameSize(tenChannels));
    g.ChannelCapacity = static_cast<int64_t>(payload / ChannelCount(tenChannels));
    g.DecodedRecords = DecodedRecordCount(g.RecordCount);
    return g;
}

int64_t DecodedRecordCount(double recordCount) {
    const double last = recordCount - 1.0;
    // Three whole records give last = 2.0, so records 0 and 1 decode; a half record more gives
    // ceil(2.5) = 3, so record 2 decodes too.
    return last > 0 ? static_cast<int64_t>(std::ceil(last)) : 0;
}
