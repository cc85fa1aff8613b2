#pragma once
// The one recording the window holds: layout, counts, geometry, calibration,
// zero levels and the three arrays of every channel slot. Plain data; the
// decoding, calibration and file commands work on it.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/DynamicArray.h"

constexpr int SlotCount = 10;

class Recording {
public:
    int32_t SampleCount = 0;
    uint32_t CalibrationValues[SlotCount] = {};
    float Sensitivity[SlotCount] = {};
    uint64_t ChannelSums[SlotCount] = {};
    double ChannelOffsets[SlotCount] = {};
    FILE* DataFile = nullptr;
    int64_t FileSize = 0;
    struct stat FileStatus = {};
    uint8_t* FileBuffer = nullptr;
    const uint8_t* SampleCursor = nullptr;
    const uint8_t* HeaderCursor = nullptr;
    double RecordCount = 0;
    int64_t FileSampleCount = 0;
    int64_t ChannelCapacity = 0;
    std::string RecordingPath;
    std::string SerialNumber;
    DynamicArray<double> SpeedKnots;
    DynamicArray<double> SpeedPositions;
    DynamicArray<double> SampleIndex;

    DynamicArray<uint32_t> HullXRaw, HullYRaw, HullZRaw, PilotXRaw, PilotYRaw, PilotZRaw, NavigatorXRaw,
        NavigatorYRaw, NavigatorZRaw, SpareRaw;
    DynamicArray<double> HullXSamples, HullYSamples, HullZSamples, PilotXSamples, PilotYSamples, PilotZSamples,
        NavigatorXSamples, NavigatorYSamples, NavigatorZSamples, SpareSamples;
    DynamicArray<double> HullXFiltered, HullYFiltered, HullZFiltered, PilotXFiltered, PilotYFiltered,
        PilotZFiltered, NavigatorXFiltered, NavigatorYFiltered, NavigatorZFiltered, SpareFiltered;

    bool TenChannels = false;
    std::string DataFileName;

    // The arrays of slot 1 .. 10. Throws ERangeError for any other slot.
    DynamicArray<uint32_t>& Raw(int slot);
    DynamicArray<double>& Samples(int slot);
    DynamicArray<double>& Filtered(int slot);
    const DynamicArray<uint32_t>& Raw(int slot) const;
    const DynamicArray<double>& Samples(int slot) const;
    const DynamicArray<double>& Filtered(int slot) const;

    // Lets go of every sample array (a trace holding one keeps it alive).
    void ReleaseArrays();

    // Slots that the loaded layout fills: 10 or 6.
    int LayoutSlotCount() const { return TenChannels ? 10 : 6; }
};

// Index 0 .. 9 of slot 1 .. 10. Throws ERangeError for any other slot.
int SlotIndex(int slot);

// Channel names by slot (1-based) as the boxes and series show them.
const char* SlotName(int slot, bool tenChannels);
