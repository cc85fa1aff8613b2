/*
 * Builds DAT recordings from a DatRecipe, either in memory (BuildDat) or streamed to a file one
 * record at a time (WriteDat). Both paths check the recipe with CheckRecipe and fill records
 * through FillRecord, so their bytes agree. A record is a 16-byte header followed by 600 frames,
 * each frame holding six or ten 4-byte words; every field comes from the recipe's callbacks or
 * from DefaultHeader and DefaultWord. A partial tail is made by building record Records in full
 * and keeping only its first TailBytes bytes. The file also writes S2.txt side files and raw
 * bytes, reads whole files back, and keeps a temporary folder that is removed on destruction.
 */
#include "support/DatWriter.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Header fields: floats at offsets 0 and 4, the speed at 8, two unused bytes at 10 and 11, and the
// start time at 12.
constexpr int HeaderSize = 16;
constexpr int Frames = 600;

int Channels(const DatRecipe& recipe) { return recipe.TenChannels ? 10 : 6; }
// Ten channels give 16 + 600 * 4 * 10 = 24016 bytes per record; six channels give 16 + 14400 =
// 14416.
int64_t RecordBytes(const DatRecipe& recipe) { return HeaderSize + Frames * 4 * Channels(recipe); }

template <typename T>
void Put(uint8_t* at, T value) {
    // Copying with memcpy puts no alignment requirement on `at`.
    std::memcpy(at, &value, sizeof value);  // little-endian host
}

// Record k, whole, into out (RecordBytes long).
void FillRecord(const DatRecipe& recipe, int64_t k, uint8_t* out) {
    // An empty Header callback falls back to DefaultHeader, and an empty Word callback falls back
    // to DefaultWord.
    const DatHeader h = recipe.Header ? recipe.Header(k) : DefaultHeader(k);
    Put(out + 0, h.Longitude);
    Put(out + 4, h.Latitude);
    Put(out + 8, h.SpeedTenths);
    out[10] = h.Unused[0];
    out[11] = h.Unused[1];
    Put(out + 12, h.StartTime);
    const int channels = Channels(recipe);
    // Words follow the header frame after frame with slot 1 first, so slot s of frame f sits at 16
    // + 4 * (channels * f + s - 1).
    uint8_t* word = out + HeaderSize;
    for (int f = 0; f < Frames; ++f)
        for (int slot = 1; slot <= channels; ++slot, word += 4)
            Put(word, recipe.Word ? recipe.Word(k, f, slot) : DefaultWord(k, f, slot));
}

// A tail of a full record would be one more whole record, so for ten channels TailBytes must lie
// in 0..24015.
void CheckRecipe(const DatRecipe& recipe) {
    if (recipe.Records < 0 || recipe.TailBytes < 0 || recipe.TailBytes >= RecordBytes(recipe))
        throw std::invalid_argument("DatRecipe: Records >= 0 and 0 <= TailBytes < record size");
}

}  // namespace

DatHeader DefaultHeader(int64_t record) {
    DatHeader h;
    h.Longitude = 10.25f + static_cast<float>(record) / 1000.0f;
    h.Latitude = 59.5f + static_cast<float>(record) / 1000.0f;
    h.SpeedTenths = static_cast<uint16_t>(100 + record);
    h.StartTime = static_cast<uint32_t>(28335000 + 600 * record);
    return h;
}

uint32_t DefaultWord(int64_t record, int frame, int slot) {
    // The modulo keeps the varying part below 97. For example, record 1, frame 5, slot 3 gives
    // 8000000 + 3000 + 605 % 97 = 8003023.
    return static_cast<uint32_t>(8000000 + 1000 * slot + (600 * record + frame) % 97);
}

int64_t DatFileSize(const DatRecipe& recipe) { return recipe.Records * RecordBytes(recipe) + recipe.TailBytes; }

std::vector<uint8_t> BuildDat(const DatRecipe& recipe) {
    CheckRecipe(recipe);
    const int64_t recordBytes = RecordBytes(recipe);
    // The buffer is zero-filled and sized for the whole records plus the tail; each record is then
    // written at k * recordBytes.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(DatFileSize(recipe)));
    for (int64_t k = 0; k < recipe.Records; ++k) FillRecord(recipe, k, bytes.data() + k * recordBytes);
    if (recipe.TailBytes > 0) {
        // The tail is built as a complete record Records in a scratch buffer and then cut to
        // TailBytes, so it begins exactly as that record would.
        std::vector<uint8_t> record(static_cast<std::size_t>(recordBytes));
        FillRecord(recipe, recipe.Records, record.data());
        std::memcpy(bytes.data() + recipe.Records * recordBytes, record.data(), static_cast<std::size_t>(recipe.TailBytes));
    }
    return bytes;
}

void WriteDat(const std::string& path, const DatRecipe& recipe) {
    CheckRecipe(recipe);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    // One record buffer is reused for every record, so memory use stays at a single record
    // whatever Records is.
    std::vector<uint8_t> record(static_cast<std::size_t>(RecordBytes(recipe)));
    const auto write = [&](std::size_t n) { out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(n)); };
    for (int64_t k = 0; k < recipe.Records; ++k) {
        FillRecord(recipe, k, record.data());
        write(record.size());
    }
    if (recipe.TailBytes > 0) {
        FillRecord(recipe, recipe.Records, record.data());
        write(static_cast<std::size_t>(recipe.TailBytes));
    }
    // The individual writes are not checked; a failed write leaves the stream failed, so this
    // flush check catches it.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// Each value is printed as "%04u" (123 becomes "0123"). A line break follows the third, the sixth
// and the last value, with commas between the others, so ten values make lines of 3, 3 and 4. An
// empty Values gives no value lines.
std::string BuildS2(const SideFileRecipe& recipe) {
    const std::string lineEnd = recipe.CrLf ? "\r\n" : "\n";
    std::string text;
    for (std::size_t i = 0; i < recipe.Values.size(); ++i) {
        char field[16];
        std::snprintf(field, sizeof field, "%04u", static_cast<unsigned>(recipe.Values[i]));
        text += field;
        const bool lineBreak = i == 2 || i == 5 || i + 1 == recipe.Values.size();
        text += lineBreak ? lineEnd : ",";
    }
    if (!recipe.Serial.empty()) text += recipe.Serial + lineEnd;
    // A CutAfter at or past the text's length leaves the text whole.
    if (recipe.CutAfter >= 0 && static_cast<std::size_t>(recipe.CutAfter) < text.size())
        text.resize(static_cast<std::size_t>(recipe.CutAfter));
    return text;
}

void WriteS2(const std::string& path, const SideFileRecipe& recipe) { WriteBytes(path, BuildS2(recipe)); }

namespace {

// A file that fails to open leaves the stream failed, so the flush check below also throws in that
// case.
void WriteRaw(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBytes(const std::string& path, const std::string& bytes) { WriteRaw(path, bytes.data(), bytes.size()); }

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteRaw(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // file_size is taken only after the open succeeded; a failed open gives an empty buffer and
    // then the throw below.
    std::vector<uint8_t> bytes(in ? static_cast<std::size_t>(std::filesystem::file_size(path)) : 0);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why a writable copy of the pattern
    // is passed through data().
    std::string pattern = (std::filesystem::temp_directory_path() / "tovel-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
