/*
 * Tests DecodeRecording on files built in memory. It covers array lengths, the speed track, zero
 * levels, conversion to clipped accelerations, what a later load keeps or replaces, and size
 * checks that refuse a file before anything changes. Load repeats the Open command's steps,
 * pointing the Recording at a byte vector only for the decode. DefaultWord and DefaultHeader give
 * what the writer put in each frame and record, so expectations are recomputed from them. The step
 * functions are also called out of order to show that they check array lengths.
 */
#include "recording/Decoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/Exception.h"
#include "recording/Acceleration.h"
#include "recording/DatFormat.h"
#include "support/DatWriter.h"

using namespace testsupport;

namespace {

// What the Open command does around DecodeRecording, with a given sensitivity.
void Load(Recording& r, const std::vector<uint8_t>& bytes, float sensitivity = 660.0f) {
    // FileBuffer borrows the vector's bytes for the decode only and is cleared afterwards, so the
    // Recording never keeps a pointer into the vector.
    r.DataFileName = r.RecordingPath = "/trips/REC01.DAT";
    r.FileSize = static_cast<int64_t>(bytes.size());
    r.FileBuffer = const_cast<uint8_t*>(bytes.data());
    // The layout is read from the file itself, and every layout slot gets the same sensitivity.
    r.TenChannels = IsTenChannelLayout(bytes.data());
    for (int s = 0; s < r.LayoutSlotCount(); ++s) r.Sensitivity[s] = sensitivity;
    DecodeRecording(r);
    r.FileBuffer = nullptr;
}

DatRecipe Recipe(bool ten, int64_t records, int64_t tail = 0) { return LayoutRecipe(ten, records, tail); }

// For ten records: SampleCount is 9 * 600 = 5400 without a tail and 10 * 600 with one. SpeedKnots
// holds records + 2 = 12, SampleIndex holds FileSampleCount + 8 = 6008, and each channel holds
// ChannelCapacity + 4 = 24004. Slots past the layout stay empty.
TEST(Decoding, RecordsSamplesSpeedAndArrayLengths) {
    const struct {
        bool ten;
        int64_t records, tail;
        int32_t sampleCount;
        std::size_t speedLength, indexLength, channelLength;
    } cases[] = {
        {true, 10, 0, 5400, 12, 6008, 24004},
        {true, 10, 1000, 6000, 12, 6032, 24103},
        {false, 10, 0, 5400, 12, 6008, 24004},
        {false, 10, 100, 6000, 12, 6012, 24020},
        {true, 2, 0, 600, 4, 1208, 4804},
        // Long enough to be decoded in several parts, the last one short.
        {true, 200, 0, 119400, 202, 120008, 480004},
        {false, 200, 100, 120000, 202, 120012, 480020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ten ? "ten" : "six") << " channels, " << c.records << " records + "
                                        << c.tail);
        const DatRecipe recipe = Recipe(c.ten, c.records, c.tail);
        Recording r;
        Load(r, BuildDat(recipe));
        ASSERT_EQ(r.TenChannels, c.ten);
        EXPECT_EQ(r.SampleCount, c.sampleCount);
        EXPECT_EQ(r.SpeedKnots.Length(), c.speedLength);
        EXPECT_EQ(r.SpeedPositions.Length(), c.speedLength);
        EXPECT_EQ(r.SampleIndex.Length(), c.indexLength);
        for (int slot = 1; slot <= 10; ++slot) {
            const std::size_t expected = slot <= r.LayoutSlotCount() ? c.channelLength : 0;
            EXPECT_EQ(r.Raw(slot).Length(), expected) << slot;
            EXPECT_EQ(r.Samples(slot).Length(), expected) << slot;
            EXPECT_EQ(r.Filtered(slot).Length(), expected) << slot;
        }

        // One speed per decoded record: the header's tenths of a knot over 10, at position 600 * k
        // samples.
        const int32_t records = c.sampleCount / 600;
        for (int32_t k = 0; k < records; ++k) {
            EXPECT_EQ(r.SpeedKnots[k], DefaultHeader(k).SpeedTenths / 10.0);
            EXPECT_EQ(r.SpeedPositions[k], 600.0 * k);
        }
        // Sums run in 64 bits, and the zero level is their integer mean, truncated before it
        // becomes a double.
        uint64_t sums[10] = {};
        for (int32_t i = 0; i < r.SampleCount; ++i)
            for (int slot = 1; slot <= r.LayoutSlotCount(); ++slot) sums[slot - 1] += DefaultWord(i / 600, i % 600, slot);
        for (int slot = 1; slot <= r.LayoutSlotCount(); ++slot)
            EXPECT_EQ(r.ChannelOffsets[slot - 1], static_cast<double>(sums[slot - 1] / c.sampleCount)) << slot;
        for (int32_t i = 0; i < r.SampleCount; ++i) {
            ASSERT_EQ(r.SampleIndex[i], i);
            for (int slot = 1; slot <= r.LayoutSlotCount(); ++slot) {
                const uint32_t word = DefaultWord(i / 600, i % 600, slot);
                ASSERT_EQ(r.Raw(slot)[i], word) << "slot " << slot << " sample " << i;
                // Each sample is the clipped acceleration of its raw word against the slot's zero
                // level, at sensitivity 660, not inverted.
                ASSERT_EQ(r.Samples(slot)[i],
                          ClipAcceleration(SignedAcceleration(word, r.ChannelOffsets[slot - 1], 660.0f, false)));
            }
        }
    }
}

// 65535 tenths give 6553.5 knots, and record 2 starts at sample 1200.
TEST(Decoding, SpeedTenthsInKnots) {
    DatRecipe recipe = Recipe(true, 4);
    recipe.Header = [](int64_t k) {
        DatHeader h = DefaultHeader(k);
        h.SpeedTenths = k == 0 ? 0 : k == 1 ? 65535 : 123;
        return h;
    };
    Recording r;
    Load(r, BuildDat(recipe));
    ASSERT_EQ(r.SampleCount, 1800);
    EXPECT_EQ(r.SpeedKnots[0], 0.0);
    EXPECT_EQ(r.SpeedKnots[1], 6553.5);
    EXPECT_EQ(r.SpeedKnots[2], 12.3);
    EXPECT_EQ(r.SpeedPositions[2], 1200.0);
}

// 600540 / 600 = 1000.9, truncated to 1000. Frame 0 (word 1001) then gives -(1001 - 1000) / 660 =
// -1/660, and frame 599 (word 1000) gives 0.
TEST(Decoding, ZeroLevelDropsTheRemainder) {
    // 600 samples summing to 600,540 in every slot.
    DatRecipe recipe = Recipe(true, 2);
    recipe.Word = [](int64_t, int frame, int) { return frame < 540 ? 1001u : 1000u; };
    Recording r;
    Load(r, BuildDat(recipe));
    ASSERT_EQ(r.SampleCount, 600);
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(r.ChannelSums[s], 600540u);
        EXPECT_EQ(r.ChannelOffsets[s], 1000.0);
    }
    EXPECT_EQ(r.HullXSamples[0], -1.0 / 660.0);
    EXPECT_EQ(r.HullXSamples[599], 0.0);
}

// 600 * 0xFFFFFFF0 + 300 needs more than 32 bits. Its mean, 0xFFFFFFF0 + 0.5, truncates to
// 0xFFFFFFF0.
TEST(Decoding, ZeroLevelSumsWideWords) {
    // Words near 2^32 overflow a 32-bit sum at once.
    DatRecipe recipe = Recipe(true, 2);
    recipe.Word = [](int64_t, int frame, int) { return 0xFFFFFFF0u + frame % 2; };
    Recording r;
    Load(r, BuildDat(recipe));
    EXPECT_EQ(r.ChannelSums[0], 600ull * 0xFFFFFFF0u + 300);
    EXPECT_EQ(r.ChannelOffsets[0], static_cast<double>(0xFFFFFFF0u));
}

// Words base + d, where the d of frames 0..3 cancel, so that the zero level is
// exactly base and the accelerations with sensitivity 1 are -d.
std::vector<uint8_t> DeviationFile(const std::vector<int>& deviations) {
    DatRecipe recipe = Recipe(true, 2);
    recipe.Word = [deviations](int64_t, int frame, int slot) {
        // Frames past the list keep d = 0. Each slot has its own base, 1000000 * slot, so values
        // taken from the wrong slot would show.
        const int d = frame < static_cast<int>(deviations.size()) ? deviations[static_cast<std::size_t>(frame)] : 0;
        return static_cast<uint32_t>(1000000 * slot + d);
    };
    return BuildDat(recipe);
}

// With sensitivity 1, deviation d gives -d. ±250 stays, while ±251 becomes 0. The list sums to 0,
// so the zero level is exactly the base.
TEST(Decoding, ClipBeyond250InEverySlot) {
    Recording r;
    Load(r, DeviationFile({250, -250, 251, -251, 0, 1, -1}), 1.0f);
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(r.ChannelOffsets[slot - 1], 1000000.0 * slot);
        const DynamicArray<double>& a = r.Samples(slot);
        EXPECT_EQ(a[0], -250.0);
        EXPECT_EQ(a[1], 250.0);
        EXPECT_EQ(a[2], 0.0);
        EXPECT_EQ(a[3], 0.0);
        EXPECT_EQ(a[4], 0.0);
        EXPECT_EQ(a[5], -1.0);
        EXPECT_EQ(a[6], 1.0);
    }
}

// A word 660 above the zero level gives -1.0 at sensitivity 660, and one 660 below gives +1.0.
TEST(Decoding, WordAboveTheZeroLevelIsNegative) {
    Recording r;
    Load(r, DeviationFile({660, -660}), 660.0f);
    EXPECT_EQ(r.SpareSamples[0], -1.0);
    EXPECT_EQ(r.SpareSamples[1], 1.0);
    EXPECT_EQ(r.SpareSamples[2], 0.0);
}

// With sensitivity 0, d = ±5 gives infinities that the clip turns into 0. d = 0 gives 0/0, a NaN
// that fails both range comparisons and so stays.
TEST(Decoding, ZeroSensitivityGivesNaNAtTheZeroLevelOnly) {
    Recording r;
    Load(r, DeviationFile({5, -5}), 0.0f);
    for (int slot = 1; slot <= 10; ++slot) {
        const DynamicArray<double>& a = r.Samples(slot);
        EXPECT_EQ(a[0], 0.0);
        EXPECT_EQ(a[1], 0.0);
        EXPECT_TRUE(std::isnan(a[2])) << slot;
    }
}

// memcmp compares bits, so the sign of zero and the NaN of 0/0 must match the scalar formula as
// well. The formula negates unless inverted and sets anything beyond ±250 to 0. Seed 7 keeps the
// words the same on every run, and counts 1003, 6 and 1 cover long and short calls.
TEST(Acceleration, BulkConversionMatchesTheFormulaBitForBit) {
    std::mt19937 random(7);
    std::vector<uint32_t> raw(1003);
    for (auto& w : raw) w = random();
    raw[0] = 0;
    raw[1] = 0xFFFFFFFFu;
    raw[2] = 0x80000000u;
    raw[3] = 8000000;
    const double offsets[] = {0.0, 8000000.0, 2147483648.0, 4294967295.0};
    const float sensitivities[] = {660.0f, 660.1f, 0.0f, 1e-3f, 4.2949e8f};
    std::vector<double> out(raw.size());
    for (double offset : offsets)
        for (float sensitivity : sensitivities)
            for (bool inverted : {false, true})
                for (std::size_t count : {raw.size(), std::size_t{6}, std::size_t{1}}) {
                    ConvertAccelerations(raw.data(), out.data(), static_cast<int64_t>(count), offset, sensitivity,
                                         inverted);
                    for (std::size_t i = 0; i < count; ++i) {
                        const double v = (static_cast<double>(raw[i]) - offset) / static_cast<double>(sensitivity);
                        double expected = inverted ? v : -v;
                        if (expected > 250.0 || expected < -250.0) expected = 0.0;
                        ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0)
                            << "offset " << offset << " sensitivity " << sensitivity << " index " << i;
                    }
                }
}

// A six-channel load after a ten-channel one replaces slots 1 to 6: 3 records give 1200 samples
// and 7204 entries. Slots 7 to 10 stay the same blocks of 24004, with sums and zero levels at 0.
// Navigator samples, calibration, sensitivity and serial from before are kept too.
TEST(Decoding, SixChannelsAfterTenKeepSlotsSevenToTen) {
    Recording r;
    const DatRecipe tenRecipe = Recipe(true, 10);
    Load(r, BuildDat(tenRecipe));
    r.CalibrationValues[8] = 1234;
    r.Sensitivity[8] = 123.4f;
    r.SerialNumber = "Ser. no 1234";
    DynamicArray<uint32_t> raw[10];
    DynamicArray<double> samples[10], filtered[10];
    for (int slot = 1; slot <= 10; ++slot) {
        raw[slot - 1] = r.Raw(slot);
        samples[slot - 1] = r.Samples(slot);
        filtered[slot - 1] = r.Filtered(slot);
    }
    const double navXAt100 = r.NavigatorXSamples[100];

    Load(r, BuildDat(Recipe(false, 3)));
    ASSERT_FALSE(r.TenChannels);
    EXPECT_EQ(r.SampleCount, 1200);
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        const bool kept = slot >= 7;
        EXPECT_EQ(r.Raw(slot).SharesWith(raw[slot - 1]), kept);
        EXPECT_EQ(r.Samples(slot).SharesWith(samples[slot - 1]), kept);
        EXPECT_EQ(r.Filtered(slot).SharesWith(filtered[slot - 1]), kept);
        EXPECT_EQ(r.Raw(slot).Length(), kept ? 24004u : 7204u);
        if (kept) {
            EXPECT_EQ(r.ChannelSums[slot - 1], 0u);
            EXPECT_EQ(r.ChannelOffsets[slot - 1], 0.0);
        } else {
            EXPECT_NE(r.ChannelOffsets[slot - 1], 0.0);
        }
    }
    EXPECT_EQ(r.NavigatorXSamples[100], navXAt100);
    EXPECT_EQ(r.CalibrationValues[8], 1234u);
    EXPECT_EQ(r.Sensitivity[8], 123.4f);
    EXPECT_EQ(r.SerialNumber, "Ser. no 1234");
}

// Copies taken before the second load keep the old blocks and their values, while the Recording
// gets new ones.
TEST(Decoding, EveryLoadGivesNewBlocks) {
    // A trace holding the previous arrays must keep them unchanged.
    Recording r;
    Load(r, BuildDat(Recipe(true, 2)));
    const DynamicArray<double> shown = r.HullXSamples;
    const DynamicArray<double> speed = r.SpeedKnots;
    const double first = shown[0];
    DatRecipe other = Recipe(true, 2);
    other.Word = [](int64_t, int frame, int) { return static_cast<uint32_t>(frame * 1000); };
    Load(r, BuildDat(other));
    EXPECT_FALSE(r.HullXSamples.SharesWith(shown));
    EXPECT_FALSE(r.SpeedKnots.SharesWith(speed));
    EXPECT_EQ(shown[0], first);
}

// Sizes below 24020 bytes throw with the file name and both sizes. A DecodeRecording that throws
// leaves counts, zero levels, sums and every array block as they were after the previous load.
TEST(Decoding, TooShortFileRefusedWithNothingChanged) {
    for (int64_t size : {0, 100, 24016, 24019}) {
        try {
            CheckRecordingSize("/trips/SHORT.DAT", size);
            ADD_FAILURE() << size << " bytes accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "/trips/SHORT.DAT is too short to be a recording: " + std::to_string(size) +
                                     " bytes, at least 24020 are needed.");
        }
    }
    EXPECT_NO_THROW(CheckRecordingSize("/trips/REC.DAT", 24020));

    Recording r;
    Load(r, BuildDat(Recipe(true, 2)));
    const Recording before = r;
    std::vector<uint8_t> shortFile = BuildDat(Recipe(true, 1));
    shortFile.resize(24019);
    r.DataFileName = "/trips/SHORT.DAT";
    r.FileSize = static_cast<int64_t>(shortFile.size());
    r.FileBuffer = shortFile.data();
    EXPECT_THROW(DecodeRecording(r), Exception);
    EXPECT_EQ(r.SampleCount, before.SampleCount);
    EXPECT_EQ(r.RecordCount, before.RecordCount);
    EXPECT_EQ(r.FileSampleCount, before.FileSampleCount);
    EXPECT_EQ(r.ChannelCapacity, before.ChannelCapacity);
    EXPECT_EQ(std::memcmp(r.ChannelOffsets, before.ChannelOffsets, sizeof r.ChannelOffsets), 0);
    EXPECT_EQ(std::memcmp(r.ChannelSums, before.ChannelSums, sizeof r.ChannelSums), 0);
    EXPECT_TRUE(r.SpeedKnots.SharesWith(before.SpeedKnots));
    EXPECT_TRUE(r.SampleIndex.SharesWith(before.SampleIndex));
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_TRUE(r.Raw(slot).SharesWith(before.Raw(slot)));
        EXPECT_TRUE(r.Samples(slot).SharesWith(before.Samples(slot)));
        EXPECT_TRUE(r.Filtered(slot).SharesWith(before.Filtered(slot)));
    }
}

// Six-channel records take 14416 bytes. 3579140 records with no tail decode 3579139, which is
// 2147483400 samples, below 2147483647. One more byte makes a tail, so 3579140 records decode,
// 2147484000 samples, too many.
TEST(Decoding, SampleCountMustFitIn32Bits) {
    // Six-channel records are the smallest, so this size bounds both layouts.
    const int64_t largest = int64_t{3579140} * 14416;
    EXPECT_NO_THROW(CheckRecordingSize("/trips/HUGE.DAT", largest));
    EXPECT_EQ(ComputeGeometry(largest, false).DecodedRecords * 600, 2147483400);
    try {
        CheckRecordingSize("/trips/HUGE.DAT", largest + 1);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "/trips/HUGE.DAT is too long to be decoded: 51596882241 bytes, at most 51596882240 "
                             "can be decoded.");
    }
}

// Only DecodeGeometry has run, so the arrays the later steps write are not yet sized for this
// file, and each step throws ERangeError.
TEST(Decoding, StepsRefuseArraysTooShort) {
    // Steps run out of order meet the range check, not memory beyond the array.
    Recording r;
    const auto bytes = BuildDat(Recipe(true, 3));
    r.FileSize = static_cast<int64_t>(bytes.size());
    r.FileBuffer = const_cast<uint8_t*>(bytes.data());
    r.TenChannels = true;
    DecodeGeometry(r);
    EXPECT_THROW(DecodeSpeedTrack(r), ERangeError);
    EXPECT_THROW(DecodeRawWords(r), ERangeError);
}

}  // namespace
