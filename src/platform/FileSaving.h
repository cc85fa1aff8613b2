#pragma once
// The one way every file that the tool saves is written.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A single read or write of at most this many bytes; larger ones are split.
constexpr size_t IoChunk = size_t{1} << 30;

// Writes size bytes under name through a new file in the same folder that is
// moved into place only when complete:
// - name is followed through symbolic links to the file they lead to, which is
//   written (created, when a link leads nowhere yet); every link stays; a link
//   in a shared sticky folder is followed only as the kernel would follow it;
// - only a regular file is replaced, and only one that the user may write; it
//   keeps its mode and its access ACL (or that it has none), and its owner and
//   group where the user may set them;
// - a new name gets what a plain create with mode 0666 gives it: the folder's
//   default ACL where it has one, the umask where not;
// - another user's file in a shared sticky folder (one anyone may write, as
//   /tmp) is refused unless it is the folder owner's, as the kernel refuses it;
// - a replaced file's temporary copy is its owner's alone until it has the
//   saved file's owner, group, ACL and mode, and never wider than those, so no
//   one may open it who may not open that file;
// - the folder must let the user make a file; as with any replacement by
//   rename, the file is a new one: other hard links to the old one keep the
//   old bytes, and extended attributes other than the ACL do not carry over;
// - on failure, a failure to carry the rights over included, every file is as
//   it was, no temporary file is left, and an Exception says
//   "Cannot write "name": " and the reason.
void WriteFileReplacing(const std::string& name, const void* data, uint64_t size);

namespace file_saving {

// The step of WriteFileReplacing that makes its temporary file: a new file in
// folder under a short name of its own (returned in tempName), open for
// writing, made with mode as open makes it (the umask or the folder's default
// ACL applied): readable and writable by its owner only by default. Returns
// the descriptor, or -1 with errno set.
int CreateTemporaryIn(const std::string& folder, std::string& tempName, mode_t mode = 0600);

}  // namespace file_saving
