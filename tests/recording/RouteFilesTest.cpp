/*
 * Tests route handling of recordings: reading the record size from a recording, making the copy
 * whose record headers carry a fixed position in place of the route, and exporting the positions
 * as text, all compared byte for byte against buffers built with DatRecipe and against C's printf.
 * The RouteFileIo fixture gives each test a fresh temporary directory, and Entries lets a test
 * check that writes leave no extra files behind. The I/O tests also check that failures name the
 * file and keep earlier content. Some tests change locales or resource limits and restore them
 * before their checks.
 */
#include "recording/RouteFiles.h"

#include "platform/FileSaving.h"
#include "support/DatWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Record sizes of the two layouts; MakeRecording picks ten channels exactly when the size equals
// TenR.
constexpr uint64_t TenR = 24016, SixR = 14416;

struct Position {
    float longitude, latitude;
};

// Whole records plus a tail; every header distinct, with the two unused bytes
// set so that the copy must clear them.
ByteBuffer MakeRecording(uint64_t recordSize, int wholeRecords, uint64_t tail,
                         const std::vector<Position>& positions = {}) {
    testsupport::DatRecipe recipe;
    recipe.TenChannels = recordSize == TenR;
    recipe.Records = wholeRecords;
    recipe.TailBytes = static_cast<int64_t>(tail);
    // Record k takes positions[k] when there is one and the default header otherwise, so an empty
    // list keeps every default position.
    recipe.Header = [positions](int64_t k) {
        testsupport::DatHeader h = testsupport::DefaultHeader(k);
        if (static_cast<size_t>(k) < positions.size()) {
            h.Longitude = positions[k].longitude;
            h.Latitude = positions[k].latitude;
        }
        h.Unused[0] = 0xAB;
        h.Unused[1] = 0xCD;
        return h;
    };
    return testsupport::BuildDat(recipe);
}

float FloatAt(const ByteBuffer& b, uint64_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// What C's printf makes of the record positions.
std::string PrintfExport(const ByteBuffer& b, uint64_t r, uint64_t lines) {
    std::string text;
    char line[200];
    for (uint64_t k = 0; k < lines; ++k) {
        // Latitude (offset 4) is printed before longitude (offset 0), each with six decimals and
        // CRLF endings.
        std::snprintf(line, sizeof line, "%f,%f\r\n", FloatAt(b, k * r + 4), FloatAt(b, k * r));
        text += line;
    }
    return text;
}

std::string ReadText(const fs::path& p) {
    const ByteBuffer b = testsupport::ReadBytes(p.string());
    return std::string(b.begin(), b.end());
}

void WriteText(const fs::path& p, const std::string& s) { testsupport::WriteBytes(p.string(), s); }

class RouteFileIo : public ::testing::Test {
protected:
    // Sorted, so comparisons do not depend on directory order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempDir temp;
    const fs::path dir{temp.Path()};
};

struct LayoutCase {
    const char* what;
    uint64_t recordSize;
    int wholeRecords;
    uint64_t tail;
    uint64_t patched, lines;  // headers the copy rewrites, lines of the export
};

// Worked cases: two ten-channel records and a 12-byte tail export three lines but rewrite only two
// headers. A 16-byte six-channel tail is rewritten as a third header. A 5-byte tail is too short
// for its position and exports nothing.
const LayoutCase LayoutCases[] = {
    {"ten channels, whole records", TenR, 3, 0, 3, 3},
    {"six channels, whole records", SixR, 3, 0, 3, 3},
    {"ten channels, long partial record", TenR, 2, 1000, 3, 3},
    {"six channels, tail of one header", SixR, 2, 16, 3, 3},
    {"ten channels, tail of position only", TenR, 2, 12, 2, 3},
    {"six channels, tail of 5 bytes", SixR, 2, 5, 2, 2},
    {"smallest recording: 1 record and 4 bytes", TenR, 1, 4, 1, 1},
};

}  // namespace

TEST(RouteFiles, CopyAndExportAreByteExactForBothLayouts) {
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(c.what);
        const ByteBuffer source = MakeRecording(c.recordSize, c.wholeRecords, c.tail);
        ASSERT_EQ(RouteRecordSize(source, "x.DAT"), c.recordSize);
        // A partial tail counts as one record, e.g. 2 whole records plus 5 bytes gives 3.
        EXPECT_EQ(CoveredRecords(source.size(), c.recordSize), c.wholeRecords + (c.tail ? 1u : 0u));

        ByteBuffer expected = source;
        // Each rewritten header gets these first eight bytes and has bytes 10 and 11 cleared. The
        // rest of the record, including any header beyond c.patched, stays as in the source.
        for (uint64_t k = 0; k < c.patched; ++k) {
            const uint8_t patched[] = {0x00, 0x00, 0x34, 0x43, 0x00, 0x00, 0xB4, 0x42, 0, 0, 0x00, 0x00};
            std::memcpy(expected.data() + k * c.recordSize, patched, 8);
            std::memcpy(expected.data() + k * c.recordSize + 10, patched + 10, 2);
        }
        const ByteBuffer copy = RouteFreeCopy(source, c.recordSize);
        EXPECT_TRUE(copy == expected);
        // The copy keeps its layout: a ten-channel byte 24019 becomes 0x43.
        EXPECT_EQ(RouteRecordSize(copy, "copy.DAT"), c.recordSize);

        const std::string text = RouteExport(source, c.recordSize);
        EXPECT_EQ(text, PrintfExport(source, c.recordSize, c.lines));

        // Only when every exported line comes from a rewritten header does the copy's export
        // consist solely of the fixed position.
        if (c.lines == c.patched) {
            std::string routeFree;
            for (uint64_t k = 0; k < c.lines; ++k) routeFree += "90.000000,180.000000\r\n";
            EXPECT_EQ(RouteExport(copy, c.recordSize), routeFree);
        }
    }
}

TEST(RouteFiles, ExportPrintsTheFloatsOwnValue) {
    // 59.3f is 59.2999992..., -33.9f is -33.9000015...; 10.7f lies just below
    // 10.7 too but rounds back up at the sixth decimal.
    const ByteBuffer b = MakeRecording(SixR, 3, 0, {{-33.9f, 59.3f}, {12.0f, 10.7f}, {-0.0f, 0.1f}});
    // Expected text is printf's six-decimal rounding of each float's exact value, with negative
    // zero keeping its sign.
    EXPECT_EQ(RouteExport(b, SixR),
              "59.299999,-33.900002\r\n"
              "10.700000,12.000000\r\n"
              "0.100000,-0.000000\r\n");
}

TEST(RouteFiles, FixedFormatMatchesPrintfForEveryKindOfFloat) {
    // Under the C locale printf's "%f" uses a dot, so it can serve as the reference for
    // FormatFixed6.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    std::vector<double> values = {0.0, -0.0, 3.4e38, -3.4e38, 1.0 / 128, -1.0 / 128, 2.5e-7, 5e-7, 1e-45,
                                  0.0000015, 0.0000025, 1e300, -1e-300};
    // Fixed seed, so a failure repeats. Random bit patterns cover subnormals, infinities and NaNs
    // as well as ordinary floats.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, 4);
        values.push_back(f);
    }
    // Large enough for "%f" of 1e300, which prints 301 integer digits and six decimals.
    char expected[400];
    for (double v : values) {
        std::snprintf(expected, sizeof expected, "%f", v);
        ASSERT_EQ(FormatFixed6(v), expected) << "bits of the value differ, printf gave " << expected;
    }
}

namespace {

// A C++ numeric facet with a decimal comma and dot grouping, installed as the global C++ locale to
// show the export ignores it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Puts the C library into a locale with a decimal comma: an installed one, or
// else a private one made of just its numeric category.
bool UseCommaCLocale(const fs::path& scratch) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name)) return true;
    WriteText(scratch / "comma.src",
              "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + (scratch / "comma.src").string() + "' -f UTF-8 '" +
                                (scratch / "comma.UTF-8").string() + "' >/dev/null 2>&1";
    // Failure shows either as system() itself failing or as localedef leaving no LC_NUMERIC
    // behind; either way no comma locale is available.
    if (std::system(command.c_str()) == -1 || !fs::exists(scratch / "comma.UTF-8" / "LC_NUMERIC")) return false;
    // LOCPATH makes setlocale look for "comma.UTF-8" in the scratch directory.
    setenv("LOCPATH", scratch.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
}

}  // namespace

TEST_F(RouteFileIo, ExportWritesPointsUnderACommaLocale) {
    const bool cLocale = UseCommaCLocale(dir);
    // The previous global locale is kept so that it can be restored right after the export, before
    // the checks run.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    // The printf probe is only checked when a comma C locale was actually set.
    if (cLocale) {
        EXPECT_STREQ(probe, "1,500000");
    }

    const ByteBuffer b = MakeRecording(TenR, 2, 0, {{-1234.5f, 59.3f}, {180.0f, 90.0f}});
    const std::string text = RouteExport(b, TenR);
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "59.299999,-1234.500000\r\n90.000000,180.000000\r\n");
    // The skip comes last so that the C++ locale check above still runs and counts.
    if (!cLocale) GTEST_SKIP() << "no C locale with a decimal comma; checked under the C++ global locale only";
}

TEST(RouteFiles, TooShortRecordingIsRefusedByName) {
    // 24019 bytes is one short of what RouteRecordSize needs. After one more byte, that byte at
    // index 24019 picks the layout: 0x43 means TenR, anything else SixR.
    ByteBuffer b(24019, 1);
    try {
        RouteRecordSize(b, "/data/short.DAT");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("/data/short.DAT"), std::string::npos) << e.Message;
    }
    b.push_back(0);
    EXPECT_EQ(RouteRecordSize(b, "x"), SixR);
    b.back() = 0x43;
    EXPECT_EQ(RouteRecordSize(b, "x"), TenR);
}

TEST_F(RouteFileIo, WriteReplacesAnExistingFileAndLeavesNothingElse) {
    const fs::path name = dir / "route.txt";
    WriteText(name, "an older and longer file");
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read);
    // A shorter new content must replace the longer file entirely. The file's read-only
    // permissions must survive, and no temporary file may remain.
    WriteFileReplacing(name.string(), "new", 3);
    EXPECT_EQ(ReadText(name), "new");
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<std::string>{"route.txt"});
}

TEST_F(RouteFileIo, CopySavedOverItsOwnSourceIsRight) {
    const fs::path name = dir / "REC.DAT";
    const ByteBuffer source = MakeRecording(TenR, 3, 100);
    // Reading, copying and writing back under the same name must give the same result as copying
    // the original buffer.
    WriteFileReplacing(name.string(), source.data(), source.size());
    const ByteBuffer read = ReadWholeFile(name.string());
    ASSERT_TRUE(read == source);
    const ByteBuffer copy = RouteFreeCopy(read, RouteRecordSize(read, name.string()));
    WriteFileReplacing(name.string(), copy.data(), copy.size());
    EXPECT_TRUE(ReadWholeFile(name.string()) == RouteFreeCopy(source, TenR));
}

TEST_F(RouteFileIo, FailedWriteIsReportedAndTheEarlierFileStays) {
    WriteText(dir / "old.txt", "earlier content");
    fs::create_directory(dir / "folder.txt");
    const std::string big(100000, 'x');
    struct Case {
        const char* what;
        fs::path name;
        bool limitFileSize;  // as a full disk does, even for root
    } cases[] = {
        {"disk full", dir / "old.txt", true},
        {"name is a folder", dir / "folder.txt", false},
        {"folder missing", dir / "none" / "out.txt", false},
    };
    // With SIGXFSZ ignored, going over RLIMIT_FSIZE makes the write fail with an error instead of
    // ending the process.
    signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (c.limitFileSize) {
            rlimit small = saved;
            // 4096 bytes is far below the 100000 written, so the write fails part way, as on a
            // full disk.
            small.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        std::string message;
        try {
            WriteFileReplacing(c.name.string(), big.data(), big.size());
        } catch (const Exception& e) {
            message = e.Message;
        }
        // The limit is restored before the checks, so that ReadText and the later cases are not
        // affected by it.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_NE(message.find(c.name.string()), std::string::npos) << message;
        EXPECT_EQ(ReadText(dir / "old.txt"), "earlier content");
        EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
        // No case may leave a partial or temporary file next to the existing entries.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.txt", "old.txt"}));
    }
}

TEST_F(RouteFileIo, ReadingARecordingThatIsNoLongerAFileNamesIt) {
    const std::string missing = (dir / "gone.DAT").string();
    const std::string fifo = (dir / "pipe.DAT").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // would block a plain open for good
    // Both a missing name and a FIFO must raise an Exception whose message contains the path.
    for (const std::string& name : {missing, fifo}) {
        try {
            ReadWholeFile(name);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
        }
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(RouteFileIo, RecordingTooLargeForMemoryIsOutOfMemory) {
    // A sparse file of 1 TiB: its size does not fit 32 bits, and its buffer
    // cannot be had under the address-space limit set here.
    const fs::path name = dir / "huge.DAT";
    WriteText(name, "");
    fs::resize_file(name, uint64_t{1} << 40);
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    rlimit limited = saved;
    // 16 GiB of address space cannot hold a 1 TiB buffer, so the allocation fails.
    limited.rlim_cur = uint64_t{16} << 30;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    std::string message;
    try {
        ReadWholeFile(name.string());
    } catch (const EOutOfMemory& e) {
        message = e.Message;
    }
    setrlimit(RLIMIT_AS, &saved);
    // The allocation failure must surface as EOutOfMemory with exactly this message.
    EXPECT_EQ(message, "Out of memory");
}
#endif
