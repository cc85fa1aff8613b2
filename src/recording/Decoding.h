#pragma once
// Decoding a DAT recording read whole into memory into the in-memory
// recording. The Open command's order:
//
//   CheckRecordingSize(name, size)           before any member changes
//   read the file into FileBuffer / FileSize
//   text = StartTimeText(FileBuffer)          (DatFormat.h)
//   TenChannels = IsTenChannelLayout(FileBuffer)
//   LoadCalibration(...)                      (Calibration.h)
//   reset the window
//   DecodeRecording(recording)                geometry .. sample indices
//
// The steps of DecodeRecording can also be run one by one, in its order.
#include <cstdint>
#include <string>

#include "recording/Recording.h"

// Throws Exception naming the file when a recording of fileSize bytes cannot
// be decoded: shorter than MinimumRecordingSize (no layout byte, no record to
// take zero levels from), or so long that SampleCount would overflow.
void CheckRecordingSize(const std::string& fileName, int64_t fileSize);

// Geometry, array sizes, speed track, raw words, zero levels, accelerations
// and sample indices, from FileBuffer, FileSize, TenChannels and Sensitivity.
// Refuses (as CheckRecordingSize, naming DataFileName) a FileSize too short.
void DecodeRecording(Recording& r);

// RecordCount, FileSampleCount and ChannelCapacity from FileSize and TenChannels.
void DecodeGeometry(Recording& r);
// New blocks for SpeedKnots, SpeedPositions (RecordCount + 2, truncated),
// SampleIndex (FileSampleCount + 8) and the raw, acceleration and filtered
// arrays of the layout's slots (ChannelCapacity + 4). Nothing is copied or
// cleared; slots outside the layout keep their arrays.
void SizeRecordingArrays(Recording& r);
// SpeedKnots[k] = SpeedTenths / 10.0, SpeedPositions[k] = 600 k, for the
// decoded records.
void DecodeSpeedTrack(Recording& r);
// The raw words of the decoded records into the layout's raw arrays, with
// SampleCount, and each layout slot's ChannelSums (the others become 0).
void DecodeRawWords(Recording& r);
// ChannelOffsets = ChannelSums / SampleCount in integer division for the
// layout's slots, 0 for the others.
void ComputeZeroLevels(Recording& r);
// The clipped accelerations of the layout's slots, sign inverted.
void ComputeAccelerations(Recording& r);
// SampleIndex[i] = i for i < SampleCount.
void FillSampleIndex(Recording& r);
