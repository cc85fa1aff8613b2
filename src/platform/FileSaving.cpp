#include "platform/FileSaving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>

#include "platform/Exception.h"
#include "platform/SaveSteps.h"
#include "platform/SysUtils.h"

namespace {

[[noreturn]] void CannotWrite(const std::string& name, const std::string& why) {
    throw Exception("Cannot write \"" + name + "\": " + why);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; returns errno of a failed close, else 0.
    int Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The file a name leads to, through every symbolic link on the way.
struct Destination {
    std::string path;  // names no link: the file itself, or where it is to be made
    bool exists = false;
    struct stat status {};
};

// The folder that holds path.
std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The kernel's own bound on the links it follows for one name.
constexpr int MaxLinks = 40;

// 0 on success, else errno.
int ReadLink(const std::string& path, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0) return errno;
    if (static_cast<size_t>(length) == sizeof buffer) return ENAMETOOLONG;
    target.assign(buffer, static_cast<size_t>(length));
    return 0;
}

// The kernel's rule for shared folders such as /tmp: an entry of a sticky
// folder that anyone may write is used only when it is the user's or the
// folder owner's. For a link, so that no one can aim another user's save at a
// file of that user's; for a file, so that no one can plant one to be handed
// the saved bytes (the rename keeps its owner).
bool SharedFolderAllows(const std::string& entry, const struct stat& entryStatus) {
    if (entryStatus.st_uid == ::geteuid()) return true;
    struct stat status {};
    if (::stat(FolderOf(entry).c_str(), &status) != 0) return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || status.st_uid == entryStatus.st_uid;
}

// Follows name to the file it leads to. 0 on success, else errno.
int Follow(const std::string& name, Destination& destination) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            destination = {path, false, {}};
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            destination = {path, true, status};
            return 0;
        }
        if (links == MaxLinks) return ELOOP;
        if (!SharedFolderAllows(path, status)) return EACCES;
        std::string target;
        if (const int error = ReadLink(path, target)) return error;
        // Joined as text, never tidied: "a/../b" must mean what the kernel
        // makes of it when a is itself a link.
        path = (std::filesystem::path(path).parent_path() / target).string();
    }
}

// Where the kernel keeps a file's access ACL, in its own binary form, which
// carries over as it stands.
constexpr const char* AccessAcl = "system.posix_acl_access";

// What a file system without ACLs, or a file without one, reports.
bool NoAcl(int error) { return error == ENODATA || error == EOPNOTSUPP; }

// The access ACL of the file at path (not followed), "" when it has none.
// 0 on success, else errno.
int ReadAccessAcl(const std::string& path, std::string& acl) {
    acl.clear();
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), AccessAcl, nullptr, 0);
        if (size <= 0) return size == 0 || NoAcl(errno) ? 0 : errno;
        acl.resize(static_cast<size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), AccessAcl, acl.data(), acl.size());
        if (got >= 0) {
            acl.resize(static_cast<size_t>(got));
            return 0;
        }
        acl.clear();
        // Grown since it was measured: measure again.
        if (errno != ERANGE) return NoAcl(errno) ? 0 : errno;
    }
}

// What writing in place keeps: the mode, the access ACL (or that there is
// none), and the owner and group as far as the user may give them (root may;
// others may keep a group they belong to). Each step narrows or gives the
// final rights, never more: the file was made for its owner alone. 0 on
// success, else errno.
int GiveRightsOf(int fd, const std::string& tempName, const Destination& destination, const std::string& acl) {
    const struct stat& existing = destination.status;
    save_steps::AfterRightsStep(tempName);
    // The new file is the user's, with the user's group or a set-group-ID
    // folder's.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        }
    }
    save_steps::AfterRightsStep(tempName);
    // An ACL that the folder's default one gave the file is not the old
    // file's. Masked by the owner-only mode it let no one in so far, but the
    // mode given next would open it to the folder's named users and groups:
    // removed unless the file surely has none.
    if (acl.empty()) {
        const ssize_t inherited = ::fgetxattr(fd, AccessAcl, nullptr, 0);
        if ((inherited > 0 || (inherited < 0 && !NoAcl(errno))) && ::fremovexattr(fd, AccessAcl) != 0 && !NoAcl(errno))
            return errno;
    } else if (::fsetxattr(fd, AccessAcl, acl.data(), acl.size(), 0) != 0) {
        return errno;
    }
    save_steps::AfterRightsStep(tempName);
    // After the owner, group and ACL, so that the file opens to no one before
    // it is theirs, and before the bytes: writing them clears a set-user-ID bit
    // for a user who may not keep it, as writing in place does.
    ::fchmod(fd, existing.st_mode & 07777);
    save_steps::AfterRightsStep(tempName);
    return 0;
}

// 0 on success, else errno.
int WriteAll(int fd, const uint8_t* data, uint64_t size) {
    while (size > 0) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size, IoChunk));
        const ssize_t written = ::write(fd, data, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        data += written;
        size -= static_cast<uint64_t>(written);
    }
    return 0;
}

}  // namespace

void WriteFileReplacing(const std::string& name, const void* data, uint64_t size) {
    Destination destination;
    if (const int error = Follow(name, destination)) CannotWrite(name, ErrorText(error));
    if (destination.exists) {
        // Replacing a FIFO, a device or a folder would change what the name is.
        if (!S_ISREG(destination.status.st_mode)) CannotWrite(name, "it is not a regular file");
        // The rename needs only the folder's rights; the file's own must hold too.
        if (::faccessat(AT_FDCWD, destination.path.c_str(), W_OK, AT_EACCESS) != 0)
            CannotWrite(name, ErrorText(errno));
        if (!SharedFolderAllows(destination.path, destination.status)) CannotWrite(name, ErrorText(EACCES));
    }
    std::string acl;
    if (destination.exists) {
        if (const int error = ReadAccessAcl(destination.path, acl)) CannotWrite(name, ErrorText(error));
    }

    // A new name gets what a plain create gives it: the folder's default ACL
    // where it has one, the umask where not. A replaced file's copy starts as
    // its owner's alone, and never with more for the owner than it will end.
    const mode_t createMode = destination.exists ? destination.status.st_mode & 0600 : 0666;
    std::string tempName;
    FileDescriptor file(file_saving::CreateTemporaryIn(FolderOf(destination.path), tempName, createMode));
    if (file.Get() < 0) CannotWrite(name, ErrorText(errno));

    int error = destination.exists ? GiveRightsOf(file.Get(), tempName, destination, acl) : 0;
    if (error == 0) error = WriteAll(file.Get(), static_cast<const uint8_t*>(data), size);
    // File systems without fsync report EINVAL, read-only ones EROFS; neither
    // is a failure of the data.
    if (error == 0 && ::fsync(file.Get()) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    const int closeError = file.Close();
    if (error == 0) error = closeError;
    if (error == 0 && ::rename(tempName.c_str(), destination.path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(tempName.c_str());
        CannotWrite(name, ErrorText(error));
    }
}

// Its name is short whatever the target's, so that any name the folder takes
// can be saved. Anyone who opened it before it has its final rights could keep
// reading, or writing, what goes in.
int file_saving::CreateTemporaryIn(const std::string& folder, std::string& tempName, mode_t mode) {
    const std::string stem = ".tovel-" + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = (std::filesystem::path(folder) / (stem + std::to_string(counter++))).string();
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
