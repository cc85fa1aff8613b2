#pragma once
// What the open benchmarks share: a ten-channel recording written once, its
// open through the dialog's answer, and the channel boxes ticked.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "seam/Testing.h"
#include "support/DatWriter.h"
#include "ui/Form1.h"

namespace bench {

// A ten-channel recording of `records` records and its "S2.txt" in folder.
inline std::string WriteTenChannelRecording(testsupport::TempDir& folder, const std::string& name, int64_t records) {
    const std::string path = folder.File(name);
    testsupport::WriteDat(path, testsupport::LayoutRecipe(true, records));
    testsupport::WriteS2(folder.File("S2.txt"), testsupport::SideFileRecipe{});
    return path;
}

// File > Open of path, from the dialog's answer; throws unless the whole
// recording (all records but the last) loaded.
inline void OpenRecording(const std::string& path, int64_t records) {
    platform::testing::QueueOpenDialogAnswer(path);
    Form1->Open1Click(nullptr);
    if (Form1->SampleCount != (records - 1) * 600) throw std::runtime_error("the recording did not load");
}

inline void TickAllChannels() {
    for (int slot = 1; slot <= SlotCount; ++slot) platform::testing::UserClick(Form1->ChannelBox(slot));
}

// The loaded recording's size in MB.
inline double FileMB() { return static_cast<double>(Form1->FileSize) / (1024.0 * 1024.0); }

}  // namespace bench
