/*
 * Tests the arithmetic of the .DAT layout. It covers how a file size maps to records, samples,
 * channel capacity and decoded records in each layout, how the start time word becomes text, and
 * which bits decide between ten and six channels. Files come from DatWriter recipes, and their
 * sizes are checked against the table before ComputeGeometry sees them, so the table also fixes
 * the writer's sizes.
 */
#include "recording/DatFormat.h"

#include <gtest/gtest.h>

#include "support/DatWriter.h"

using namespace testsupport;

namespace {

struct GeometryCase {
    bool tenChannels;
    int64_t records, tail;
    int64_t bytes;
    double recordCount;  // 0: strictly between records and records + 1
    int64_t fileSampleCount, channelCapacity, decoded;
};

// Ten-channel records take 24016 bytes and six-channel ones 14416, at 600 samples each. Without a
// tail the last record is not decoded (10 records give 9). A 1000-byte tail after ten-channel
// records adds 24 samples, and a 100-byte tail after six-channel ones adds 4.
const GeometryCase GeometryCases[] = {
    {true, 10, 0, 240160, 10.0, 6000, 24000, 9},
    {true, 10, 1000, 241160, 0, 6024, 24099, 10},
    {false, 10, 0, 144160, 10.0, 6000, 24000, 9},
    {false, 10, 100, 144260, 0, 6004, 24016, 10},
    {true, 2, 0, 48032, 2.0, 1200, 4800, 1},
    {true, 3600, 0, 86457600, 3600.0, 2160000, 8640000, 3599},
    // A tail of one frame or less adds no sample.
    {true, 10, 40, 240200, 0, 6000, 24003, 10},
    // The shortest file: one record and the layout byte.
    {true, 1, 4, 24020, 0, 600, 2400, 1},
    {false, 1, 9604, 24020, 0, 999, 3998, 1},
};

TEST(DatGeometry, EveryRowOfTheTable) {
    for (const auto& c : GeometryCases) {
        SCOPED_TRACE(testing::Message() << (c.tenChannels ? "ten" : "six") << " channels, " << c.records
                                        << " records + " << c.tail);
        DatRecipe recipe;
        recipe.TenChannels = c.tenChannels;
        recipe.Records = c.records;
        recipe.TailBytes = c.tail;
        ASSERT_EQ(DatFileSize(recipe), c.bytes);

        const DatGeometry g = ComputeGeometry(c.bytes, c.tenChannels);
        if (c.recordCount != 0) {
            EXPECT_EQ(g.RecordCount, c.recordCount);
        } else {
            EXPECT_GT(g.RecordCount, static_cast<double>(c.records));
            EXPECT_LT(g.RecordCount, static_cast<double>(c.records + 1));
        }
        EXPECT_EQ(g.FileSampleCount, c.fileSampleCount);
        EXPECT_EQ(g.ChannelCapacity, c.channelCapacity);
        EXPECT_EQ(g.DecodedRecords, c.decoded);
        // Decoded records never need more samples than the file holds.
        EXPECT_GE(g.FileSampleCount, FramesPerRecord * g.DecodedRecords);
    }
}

// 24016 bytes, one ten-channel record, decode nothing, and neither does an empty file. 24019 bytes
// read as six channels hold more than one 14416-byte record and decode one.
TEST(DatGeometry, NoRecordDecodedBelowTheMinimumSize) {
    EXPECT_EQ(ComputeGeometry(24016, true).DecodedRecords, 0);
    EXPECT_EQ(ComputeGeometry(0, false).DecodedRecords, 0);
    EXPECT_EQ(ComputeGeometry(24019, false).DecodedRecords, 1);
}

// The expected texts match a word counting 600ths of a second: 28335000 / 600 = 47225 s =
// 13:07:05. Hours do not wrap at 24, and a leftover fraction of a second is dropped, so 4294967295
// gives 1988:24:38.
TEST(TimeText, HoursMinutesSeconds) {
    const struct {
        uint32_t word;
        const char* text;
    } cases[] = {
        {0, " Sample start time 00:00:00"},
        {28335000, " Sample start time 13:07:05"},
        {19439999, " Sample start time 08:59:59"},
        {51840000, " Sample start time 24:00:00"},
        {4294967295u, " Sample start time 1988:24:38"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(c.word), c.text) << c.word;
}

TEST(TimeText, TakenFromRecordZeroOnly) {
    DatRecipe recipe;
    recipe.Header = [](int64_t k) {
        DatHeader h = DefaultHeader(k);
        h.StartTime = k == 0 ? 28335000 : 0;
        return h;
    };
    EXPECT_EQ(StartTimeText(BuildDat(recipe).data()), " Sample start time 13:07:05");
}

// Record one's longitude decides a ten-channel file: +0.0 reads as six channels, -0.0 and a
// route-free header as ten. In six-channel files the word at slot 3, frame 399 of record one
// decides: 2^24 - 1 keeps six and 2^24 gives ten, so only its bits from 2^24 up count.
TEST(LayoutTest, ByteAfterRecordOnesLongitude) {
    const auto longitudeOfRecordOne = [](float longitude) {
        return [longitude](int64_t k) {
            DatHeader h = DefaultHeader(k);
            if (k == 1) h.Longitude = longitude;
            return h;
        };
    };
    const auto routeFree = [](int64_t k) {
        DatHeader h = DefaultHeader(k);
        h.Longitude = 180.0f;
        h.Latitude = 90.0f;
        h.Unused[0] = h.Unused[1] = 0;
        return h;
    };
    const auto slot3Frame399OfRecordOne = [](uint32_t value) {
        return [value](int64_t k, int frame, int slot) {
            return k == 1 && frame == 399 && slot == 3 ? value : DefaultWord(k, frame, slot);
        };
    };

    struct Case {
        const char* what;
        bool writtenAsTen;
        std::function<DatHeader(int64_t)> header;
        std::function<uint32_t(int64_t, int, int)> word;
        bool tenChannels;
    };
    const Case cases[] = {
        {"ten channels", true, nullptr, nullptr, true},
        {"longitude +0.0", true, longitudeOfRecordOne(0.0f), nullptr, false},
        {"longitude -0.0", true, longitudeOfRecordOne(-0.0f), nullptr, true},
        {"route-free copy", true, routeFree, nullptr, true},
        {"six channels", false, nullptr, nullptr, false},
        {"six channels, word 2^24 - 1", false, nullptr, slot3Frame399OfRecordOne((1u << 24) - 1), false},
        {"six channels, word 2^24", false, nullptr, slot3Frame399OfRecordOne(1u << 24), true},
    };
    for (const auto& c : cases) {
        DatRecipe recipe;
        recipe.TenChannels = c.writtenAsTen;
        recipe.Header = c.header;
        recipe.Word = c.word;
        EXPECT_EQ(IsTenChannelLayout(BuildDat(recipe).data()), c.tenChannels) << c.what;
    }
}

}  // namespace
