/*
 * Opens a file read-only without blocking and takes its status at once. It records the first of
 * the open, status or regular-file tests that fails, and closes the file through its stdio stream
 * or its bare descriptor.
 */
#include "recording/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

RegularFile::RegularFile(const std::string& name) {
    fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        failure_ = Failure::CannotOpen;
    } else if (::fstat(fd_, &status_) != 0) {
        error_ = errno;
        failure_ = Failure::CannotStat;
    } else if (!S_ISREG(status_.st_mode)) {
        failure_ = Failure::NotRegular;
    }
}

// Once fdopen has succeeded, the stream owns the descriptor. Closing the descriptor as well would
// close it twice.
RegularFile::~RegularFile() {
    if (stream_)
        std::fclose(stream_);  // closes fd_ too
    else if (fd_ >= 0)
        ::close(fd_);
}

std::string RegularFile::Reason() const {
    return failure_ == Failure::NotRegular ? "it is not a regular file" : ErrorText(error_);
}

std::FILE* RegularFile::Stream() {
    if (!stream_ && fd_ >= 0) stream_ = ::fdopen(fd_, "rb");
    return stream_;
}
