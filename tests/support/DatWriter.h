#pragma once
// Fixture writers for tests and benchmarks: DAT recordings and "S2.txt" side
// files built from a few parameters, and a temporary folder that cleans up.
//
//   TempDir dir;
//   DatRecipe recipe;                       // ten channels, 2 records, default words
//   recipe.Records = 10;
//   recipe.Word = [](int64_t record, int frame, int slot) { return 8000000u + slot; };
//   WriteDat(dir.File("REC01.DAT"), recipe);
//   WriteS2(dir.File("S2.txt"), SideFileRecipe{});   // 6600 everywhere, "Ser. no 1234", CR LF
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// One record header, as it lies in the file.
struct DatHeader {
    float Longitude = 0;
    float Latitude = 0;
    uint16_t SpeedTenths = 0;
    uint8_t Unused[2] = {0, 0};  // the two bytes after the speed
    uint32_t StartTime = 0;
};

struct DatRecipe {
    bool TenChannels = true;
    int64_t Records = 2;   // whole records
    int64_t TailBytes = 0; // then the first TailBytes bytes of record `Records` (shorter than a record)
    // Header of record k. Default: DefaultHeader(k).
    std::function<DatHeader(int64_t record)> Header;
    // Raw word of slot 1..10 (1..6) in frame 0..599 of record k. Default: DefaultWord.
    std::function<uint32_t(int64_t record, int frame, int slot)> Word;
};

// A recipe of the given layout, whole records and tail, with the default fields.
inline DatRecipe LayoutRecipe(bool tenChannels, int64_t records, int64_t tailBytes = 0) {
    DatRecipe recipe;
    recipe.TenChannels = tenChannels;
    recipe.Records = records;
    recipe.TailBytes = tailBytes;
    return recipe;
}

// Longitude 10.25 + k / 1000 (never 0, so a ten-channel file tests as such),
// latitude 59.5 + k / 1000, SpeedTenths 100 + k, StartTime 28,335,000 + 600 k.
DatHeader DefaultHeader(int64_t record);
// 8,000,000 + 1000 slot + (600 k + frame) % 97: below 2^24, so a six-channel
// file tests as such, and a different zero level in every slot.
uint32_t DefaultWord(int64_t record, int frame, int slot);

// The file's bytes: Records whole records, then the tail.
std::vector<uint8_t> BuildDat(const DatRecipe& recipe);
// The same bytes written to path (streamed record by record).
void WriteDat(const std::string& path, const DatRecipe& recipe);
// Size in bytes of such a file.
int64_t DatFileSize(const DatRecipe& recipe);

// "S2.txt": values four digits each ("%04u"), three per line for the first
// two lines and the rest on the third, each line ended; then the serial line
// (ended too) when Serial is not empty.
struct SideFileRecipe {
    std::vector<uint32_t> Values = std::vector<uint32_t>(10, 6600);
    std::string Serial = "Ser. no 1234";
    bool CrLf = true;
    // Keep only the first CutAfter bytes when >= 0.
    int64_t CutAfter = -1;
};
std::string BuildS2(const SideFileRecipe& recipe);
void WriteS2(const std::string& path, const SideFileRecipe& recipe);

// Writes bytes exactly as given (binary).
void WriteBytes(const std::string& path, const std::string& bytes);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Reads a whole file.
std::vector<uint8_t> ReadBytes(const std::string& path);

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
