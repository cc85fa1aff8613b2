#pragma once
// A file opened for reading the one way every reader here opens one:
// non-blocking, so that a FIFO put under the name cannot freeze the window,
// with its status taken at once, and usable only when it is a regular file.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/SysUtils.h"  // ErrorText, for the readers' messages

class RegularFile {
public:
    enum class Failure { None, CannotOpen, CannotStat, NotRegular };

    explicit RegularFile(const std::string& name);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // None when the file is open, regular, and its status known.
    Failure GetFailure() const { return failure_; }
    bool Usable() const { return failure_ == Failure::None; }
    // The failure as the end of a sentence: "No such file or directory",
    // "it is not a regular file".
    std::string Reason() const;

    int Descriptor() const { return fd_; }
    const struct stat& Status() const { return status_; }
    // A buffered stream over the descriptor, made on first use; null when it
    // cannot be had (errno set). Closed with the file.
    std::FILE* Stream();

private:
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    Failure failure_ = Failure::None;
    int error_ = 0;
    struct stat status_ = {};
};
