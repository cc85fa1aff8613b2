/*
 * Reads a recording file whole for the Open command, turning each failure into a FileRefusal
 * instead of letting it escape. The steps run in this order: open, status and regular-file test,
 * size check, allocation, then one fread. The read_steps hooks run before the open and before the
 * read. The recording's DataFile points at the stream only while this function runs.
 */
#include "recording/RecordingFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/Exception.h"
#include "recording/Decoding.h"
#include "recording/ReadSteps.h"
#include "recording/RegularFile.h"

namespace {

std::unique_ptr<uint8_t[]> Allocate(int64_t bytes) {
    // A size beyond PTRDIFF_MAX yields null, which the caller reports like a failed allocation.
    if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(PTRDIFF_MAX)) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<std::size_t>(bytes)]);
}

}  // namespace

std::optional<FileRefusal> ReadRecordingFile(Recording& r, const std::string& name,
                                             std::unique_ptr<uint8_t[]>& buffer, struct stat& status) {
    read_steps::BeforeOpen(name);
    RegularFile file(name);
    switch (file.GetFailure()) {
        case RegularFile::Failure::None:
            break;
        case RegularFile::Failure::CannotOpen:
            return FileRefusal{name + " cannot be opened: " + file.Reason() + "."};
        case RegularFile::Failure::CannotStat:
        case RegularFile::Failure::NotRegular:
            return FileRefusal{name + " cannot be read: " + file.Reason() + "."};
    }
    std::FILE* stream = file.Stream();
    if (!stream) return FileRefusal{name + " cannot be opened: " + ErrorText(errno) + "."};
    r.DataFile = stream;
    // Forget clears DataFile on every return path. It is declared after file, so it runs before
    // the RegularFile closes the stream.
    struct Forget {
        Recording& r;
        ~Forget() { r.DataFile = nullptr; }
    } forget{r};

    status = file.Status();
    const int64_t size = status.st_size;
    try {
        CheckRecordingSize(name, size);
    } catch (const Exception& e) {
        return FileRefusal{e.Message};
    }
    read_steps::BeforeRead(name);

    buffer = Allocate(size);
    if (!buffer) return FileRefusal{"Out of memory", "Error"};
    const std::size_t got = std::fread(buffer.get(), 1, static_cast<std::size_t>(size), stream);
    if (got < static_cast<std::size_t>(size)) {
        // errno is saved before ferror and buffer.reset() run. A short read with no stream error
        // means the file shrank after its size was taken.
        const int error = errno;
        const bool failed = std::ferror(stream) != 0;
        buffer.reset();
        if (failed) return FileRefusal{name + " cannot be read: " + ErrorText(error) + "."};
        return FileRefusal{name + " changed while it was read: only " + std::to_string(got) + " of its " +
                           std::to_string(size) + " bytes could be read."};
    }
    return std::nullopt;
}
