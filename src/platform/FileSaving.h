#pragma once
// The one way every file that the tool saves is written.
#include <cstddef>
#include <cstdint>
#include <string>

// A single read or write of at most this many bytes; larger ones are split.
constexpr size_t IoChunk = size_t{1} << 30;

// Writes size bytes under name, as writing the file in place would, but
// through a new file beside it that is moved into place only when complete:
// - name is followed through symbolic links to the file they lead to, which is
//   written (created, when a link leads nowhere yet); every link stays;
// - only a regular file is replaced, and only one that the user may write; it
//   keeps its mode, and its owner and group where the user may set them;
// - on failure every file is as it was, no temporary file is left, and an
//   Exception says "Cannot write "name": " and the reason.
void WriteFileReplacing(const std::string& name, const void* data, uint64_t size);
