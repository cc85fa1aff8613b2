/*
 * Checks a recording's size, then fills its members from the file held whole in memory, in a fixed
 * chain. The chain runs geometry, array sizes, the speed track from the record headers, raw words
 * split out per slot with their sums, zero levels, accelerations and sample indices. Each step
 * reads members that the earlier steps set, so steps run one by one must keep DecodeRecording's
 * order. Each array is range-checked once through Checked before raw pointers write into it.
 */
#include "recording/Decoding.h"

#include <climits>

#include "platform/Exception.h"
#include "recording/Acceleration.h"
#include "recording/DatFormat.h"

namespace {

// The largest file whose SampleCount still fits in 32 bits, in the layout
// with the most records per byte.
constexpr int64_t MaximumDecodedRecords = INT32_MAX / FramesPerRecord;
// INT32_MAX / 600 is 3579139, so the limit is 3579140 six-channel records, 51596882240 bytes; that
// file decodes 3579139 records, 2147483400 samples, still within int32_t.
constexpr int64_t MaximumRecordingSize = (MaximumDecodedRecords + 1) * SixChannelRecordSize;

// The first count elements of a, after one range check; the error is the one
// that element access would raise at the first index beyond the array.
template <typename T>
T* Checked(DynamicArray<T>& a, int64_t count) {
    // Indexing at Length() raises element access's own range error. A count of zero or less checks
    // nothing, so an empty array passes.
    if (count > 0 && static_cast<std::size_t>(count) > a.Length()) a[static_cast<std::ptrdiff_t>(a.Length())];
    return a.data();
}

// Frames interleave one word per slot, so the word of slot s in frame f of record k lies at k *
// recordSize + 16 + f * frameSize + 4 * s and goes to raw[s][600 k + f]. Channels as a template
// argument makes both strides constants.
template <int Channels>
void Deinterleave(const uint8_t* buffer, int64_t records, uint32_t* const* raw, uint64_t* sums) {
    constexpr int frameSize = 4 * Channels;
    constexpr int recordSize = RecordHeaderSize + FramesPerRecord * frameSize;
    for (int64_t k = 0; k < records; ++k) {
        const uint8_t* frames = buffer + k * recordSize + RecordHeaderSize;
        const int64_t first = k * FramesPerRecord;
        // One slot at a time over a record that stays in cache: each slot's
        // words are written in one run and summed on the way.
        for (int s = 0; s < Channels; ++s) {
            const uint8_t* word = frames + 4 * s;
            uint32_t* out = raw[s] + first;
            uint64_t sum = 0;
            for (int f = 0; f < FramesPerRecord; ++f) {
                const uint32_t w = ReadU32(word + f * frameSize);
                out[f] = w;
                // At most 2147483400 words, each below 2^32, keep the total below 2^63, so the
                // 64-bit sums cannot overflow.
                sum += w;
            }
            sums[s] += sum;
        }
    }
}

}  // namespace

void CheckRecordingSize(const std::string& fileName, int64_t fileSize) {
    if (fileSize < MinimumRecordingSize)
        throw Exception(fileName + " is too short to be a recording: " + std::to_string(fileSize) +
                        " bytes, at least " + std::to_string(MinimumRecordingSize) + " are needed.");
    if (fileSize > MaximumRecordingSize)
        throw Exception(fileName + " is too long to be decoded: " + std::to_string(fileSize) + " bytes, at most " +
                        std::to_string(MaximumRecordingSize) + " can be decoded.");
}

void DecodeRecording(Recording& r) {
    // This comes first so that a buffer shorter than the layout byte and one record is never read.
    CheckRecordingSize(r.DataFileName, r.FileSize);
    DecodeGeometry(r);
    SizeRecordingArrays(r);
    DecodeSpeedTrack(r);
    DecodeRawWords(r);
    ComputeZeroLevels(r);
    ComputeAccelerations(r);
    FillSampleIndex(r);
}

void DecodeGeometry(Recording& r) {
    const DatGeometry g = ComputeGeometry(r.FileSize, r.TenChannels);
    r.RecordCount = g.RecordCount;
    r.FileSampleCount = g.FileSampleCount;
    r.ChannelCapacity = g.ChannelCapacity;
}

void SizeRecordingArrays(Recording& r) {
    // Truncated, so a RecordCount of 3.5 gives 5 elements. This is always more than the records
    // that DecodeSpeedTrack writes.
    const auto speedLength = static_cast<std::size_t>(r.RecordCount + 2.0);
    r.SpeedKnots.set_length_discarding(speedLength);
    r.SpeedPositions.set_length_discarding(speedLength);
    r.SampleIndex.set_length_discarding(static_cast<std::size_t>(r.FileSampleCount + 8));
    const auto channelLength = static_cast<std::size_t>(r.ChannelCapacity + 4);
    // Slots outside the layout keep whatever arrays they held before.
    for (int slot = 1; slot <= r.LayoutSlotCount(); ++slot) {
        r.Raw(slot).set_length_discarding(channelLength);
        r.Samples(slot).set_length_discarding(channelLength);
        r.Filtered(slot).set_length_discarding(channelLength);
    }
}

void DecodeSpeedTrack(Recording& r) {
    const int64_t records = DecodedRecordCount(r.RecordCount);
    const int recordSize = RecordSize(r.TenChannels);
    double* knots = Checked(r.SpeedKnots, records);
    double* positions = Checked(r.SpeedPositions, records);
    const uint8_t* header = r.FileBuffer + SpeedTenthsOffset;
    // After the loop, header points at the speed field of the first record that was not decoded,
    // and HeaderCursor keeps that position.
    for (int64_t k = 0; k < records; ++k, header += recordSize) {
        knots[k] = ReadU16(header) / 10.0;
        positions[k] = static_cast<double>(FramesPerRecord * k);
    }
    r.HeaderCursor = header;
}

void DecodeRawWords(Recording& r) {
    const int64_t records = DecodedRecordCount(r.RecordCount);
    const int64_t samples = records * FramesPerRecord;
    const int channels = r.LayoutSlotCount();
    uint32_t* raw[SlotCount] = {};
    for (int s = 0; s < channels; ++s) raw[s] = Checked(r.Raw(s + 1), samples);
    uint64_t sums[SlotCount] = {};
    if (r.TenChannels)
        Deinterleave<10>(r.FileBuffer, records, raw, sums);
    else
        Deinterleave<6>(r.FileBuffer, records, raw, sums);
    // The cast cannot overflow, because CheckRecordingSize bounds the record count.
    r.SampleCount = static_cast<int32_t>(samples);
    for (int s = 0; s < SlotCount; ++s) r.ChannelSums[s] = sums[s];
    // This points at the first frame of the first record that was not decoded.
    r.SampleCursor = r.FileBuffer + records * RecordSize(r.TenChannels) + RecordHeaderSize;
}

void ComputeZeroLevels(Recording& r) {
    for (int s = 0; s < SlotCount; ++s) {
        // With no samples the division below is skipped, and the slot gets offset 0.
        const bool used = s < r.LayoutSlotCount() && r.SampleCount > 0;
        if (!used) r.ChannelSums[s] = 0;
        // The division is done in integers before the conversion to double, so sums of 1001 over 2
        // samples give 500.0, not 500.5.
        r.ChannelOffsets[s] = used ? static_cast<double>(r.ChannelSums[s] / static_cast<uint64_t>(r.SampleCount)) : 0.0;
    }
}

void ComputeAccelerations(Recording& r) {
    for (int slot = 1; slot <= r.LayoutSlotCount(); ++slot) {
        // Only SampleCount elements are converted, not the ChannelCapacity + 4 the arrays hold.
        // Offsets and Sensitivity are indexed 0 to 9, hence slot - 1.
        const uint32_t* raw = Checked(r.Raw(slot), r.SampleCount);
        double* out = Checked(r.Samples(slot), r.SampleCount);
        ConvertAccelerations(raw, out, r.SampleCount, r.ChannelOffsets[slot - 1], r.Sensitivity[slot - 1], false);
    }
}

void FillSampleIndex(Recording& r) {
    double* index = Checked(r.SampleIndex, r.SampleCount);
    for (int32_t i = 0; i < r.SampleCount; ++i) index[i] = i;
}
