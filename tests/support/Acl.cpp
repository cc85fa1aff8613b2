/*
 * Converts ACL text entries such as "u:65534:rw-" to the binary value of the ACL extended
 * attribute and back. It sets and reads that attribute with lsetxattr and lgetxattr, which act on
 * a link itself rather than its target. Tags maps each entry letter, with or without an id, to its
 * tag.
 */
#include "support/Acl.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// The attribute's layout: a little-endian version word, then one entry of
// tag (16 bits), permissions (16 bits) and id (32 bits) each.
constexpr uint32_t Version = 2;
// Id stored for entries that name no user or group.
constexpr uint32_t NoId = 0xFFFFFFFFu;
constexpr struct {
    char letter;
    uint16_t tag;
    bool named;
} Tags[] = {{'u', 0x01, false}, {'u', 0x02, true}, {'g', 0x04, false},
            {'g', 0x08, true},  {'m', 0x10, false}, {'o', 0x20, false}};

const char* AttributeOf(AclKind kind) {
    return kind == AclKind::Access ? "system.posix_acl_access" : "system.posix_acl_default";
}

// Little-endian: the lowest byte is appended first.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Get(const std::string& in, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
    return value;
}

std::string Encode(const std::string& text) {
    std::string out;
    Put(out, Version, 4);
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const size_t first = entry.find(':'), second = entry.find(':', first + 1);
        // The entry must have its letter before the first colon, then a second colon, then exactly
        // three permission characters; anything else throws.
        if (first != 1 || second == std::string::npos || entry.size() != second + 4)
            throw std::invalid_argument("bad ACL entry: " + entry);
        const std::string id = entry.substr(2, second - 2), perms = entry.substr(second + 1);
        uint16_t tag = 0;
        for (const auto& t : Tags)
            if (t.letter == entry[0] && t.named == !id.empty()) tag = t.tag;
        if (tag == 0) throw std::invalid_argument("bad ACL entry: " + entry);
        uint16_t bits = 0;
        for (int i = 0; i < 3; ++i)
            if (perms[i] == "rwx"[i]) bits |= 4 >> i;
        Put(out, tag, 2);
        Put(out, bits, 2);
        Put(out, id.empty() ? NoId : static_cast<uint32_t>(std::stoul(id)), 4);
    }
    return out;
}

std::string Decode(const std::string& bytes) {
    std::string text;
    // The 4-byte version word is skipped and not checked. A trailing part shorter than 8 bytes is
    // ignored.
    for (size_t at = 4; at + 8 <= bytes.size(); at += 8) {
        const uint32_t tag = Get(bytes, at, 2), bits = Get(bytes, at + 2, 2), id = Get(bytes, at + 4, 4);
        char letter = '?';
        bool named = false;
        for (const auto& t : Tags)
            if (t.tag == tag) letter = t.letter, named = t.named;
        if (!text.empty()) text += ',';
        text += letter;
        text += ':' + (named ? std::to_string(id) : std::string()) + ':';
        for (int i = 0; i < 3; ++i) text += (bits & (4 >> i)) ? "rwx"[i] : '-';
    }
    return text;
}

}  // namespace

int SetAcl(const std::string& path, AclKind kind, const std::string& text) {
    const std::string bytes = Encode(text);
    return ::lsetxattr(path.c_str(), AttributeOf(kind), bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

std::string GetAcl(const std::string& path, AclKind kind) {
    // A 64 KiB buffer; lgetxattr fails if the value is larger.
    std::vector<char> buffer(1 << 16);
    const ssize_t size = ::lgetxattr(path.c_str(), AttributeOf(kind), buffer.data(), buffer.size());
    if (size < 0) {
        // No attribute, or a file system without ACL support, both read as an empty ACL.
        if (errno == ENODATA || errno == EOPNOTSUPP) return "";
        return "(unreadable: errno " + std::to_string(errno) + ")";
    }
    return Decode(std::string(buffer.data(), static_cast<size_t>(size)));
}

}  // namespace testsupport
