#pragma once
// Reading a recording whole for File > Open, with the reasons a file is
// refused before anything of the loaded recording changes.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "recording/Recording.h"

struct FileRefusal {
    std::string text;
    std::string caption = "Error";
};

// Reads the file under name whole into a fresh buffer, and its status. Of the
// recording only DataFile changes, and only while the file is read. A file that
// cannot be opened, is no regular file, is too short or too long to decode,
// finds no memory, or changes while it is read gives its refusal and no buffer.
std::optional<FileRefusal> ReadRecordingFile(Recording& r, const std::string& name,
                                             std::unique_ptr<uint8_t[]>& buffer, struct stat& status);
