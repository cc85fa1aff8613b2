#pragma once
// POSIX ACLs for tests, written as getfacl's short form with numeric ids
// ("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---") and kept in the attribute the
// kernel keeps them in, so that no package or library is needed.
#include <string>

namespace testsupport {

enum class AclKind { Access, Default };

// Gives path (never through a link) the ACL text. 0 on success, else errno:
// EOPNOTSUPP where the file system keeps no ACLs.
int SetAcl(const std::string& path, AclKind kind, const std::string& text);

// path's ACL as text, "" when it has none or its file system keeps none.
// Never follows a link.
std::string GetAcl(const std::string& path, AclKind kind);

}  // namespace testsupport
