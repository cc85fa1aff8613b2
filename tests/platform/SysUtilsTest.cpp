/*
 * Checks that FloatToStr writes whole, fractional and extreme doubles in its general format, and
 * that FileExists holds only for regular files, empty ones included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SysUtils.h"

namespace {

// Values keep up to 15 significant digits and drop trailing zeros. A 16-digit value or 1e20
// switches to an exponent written as E15 or E20, with no plus sign. 0.0001 stays fixed while 1e-5
// becomes 1E-5.
TEST(FloatToStrTest, GeneralFormatWithoutTrailingZeros) {
    // The impact class labels.
    for (int level = 20; level <= 250; level += 10) EXPECT_EQ(FloatToStr(level), std::to_string(level));
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {1e-5, "1E-5"},
        {0.0001, "0.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

// A folder, a missing file and an empty name all give false; the scratch folder is removed at the
// end.
TEST(FileExistsTest, OnlyRegularFilesExist) {
    auto dir = std::filesystem::temp_directory_path() / "tovel-file-exists-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.DAT") << "x";
    std::ofstream(dir / "empty.DAT");
    struct Case {
        std::string name;
        bool exists;
    };
    const Case cases[] = {
        {(dir / "a.DAT").string(), true},
        {(dir / "empty.DAT").string(), true},
        {dir.string(), false},
        {(dir / "missing.DAT").string(), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
    std::filesystem::remove_all(dir);
}

}  // namespace
