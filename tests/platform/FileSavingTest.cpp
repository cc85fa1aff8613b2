// The routine that writes every saved file, judged by what lies on disk
// afterwards: the bytes, where each link points, each node's type, the modes
// and owners, and that nothing else appeared, went or changed.
#include "platform/FileSaving.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "seam/SaveStepHooks.h"
#include "support/Acl.h"
#include "support/DatWriter.h"
#include "support/Deadline.h"

namespace fs = std::filesystem;
using testsupport::AclKind;

namespace {

// One entry of a folder as lstat sees it: a link is not followed, a node is
// never opened.
struct Entry {
    char type;            // f file, l link, d folder, p FIFO, c character device, s socket
    std::string content;  // a file's bytes, a link's target
    unsigned mode;
    uid_t uid;
    gid_t gid;
    ino_t ino;
    dev_t rdev;
    std::string acls;  // its access and default ACLs, "" when it has neither
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.type << " mode " << std::oct << e.mode << std::dec << " owner " << e.uid << ":" << e.gid
               << " inode " << e.ino << " \"" << e.content.substr(0, 40) << "\" (" << e.content.size() << " bytes)"
               << (e.acls.empty() ? "" : " ACLs " + e.acls);
}

// Every entry under a folder, by its path inside it.
using Snapshot = std::map<std::string, Entry>;

char TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return 'f';
    if (S_ISLNK(mode)) return 'l';
    if (S_ISDIR(mode)) return 'd';
    if (S_ISFIFO(mode)) return 'p';
    if (S_ISCHR(mode)) return 'c';
    if (S_ISSOCK(mode)) return 's';
    return '?';
}

std::string AclsOf(const std::string& path) {
    const std::string access = testsupport::GetAcl(path, testsupport::AclKind::Access);
    const std::string defaults = testsupport::GetAcl(path, testsupport::AclKind::Default);
    return access.empty() && defaults.empty() ? "" : "access " + access + " default " + defaults;
}

Snapshot Take(const fs::path& root) {
    Snapshot all;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        if (::lstat(item.path().c_str(), &st) != 0) continue;
        Entry e{TypeOf(st.st_mode), {}, st.st_mode & 07777u, st.st_uid,
                st.st_gid,          st.st_ino, st.st_rdev,          AclsOf(item.path().string())};
        if (e.type == 'f') {
            const std::vector<uint8_t> bytes = testsupport::ReadBytes(item.path().string());
            e.content.assign(bytes.begin(), bytes.end());
        } else if (e.type == 'l') {
            e.content = fs::read_symlink(item.path()).string();
        }
        all[item.path().lexically_relative(root).string()] = e;
    }
    return all;
}

struct Account {
    uid_t uid;
    gid_t gid;
};

// A user without privileges, to save as and to own files.
Account Unprivileged() {
    const passwd* p = ::getpwnam("nobody");
    return p ? Account{p->pw_uid, p->pw_gid} : Account{65534, 65534};
}

bool IsRoot() { return ::geteuid() == 0; }

// Makes the calling process who, with no supplementary groups. False when it
// cannot.
bool Become(Account who) { return ::setgroups(0, nullptr) == 0 && ::setgid(who.gid) == 0 && ::setuid(who.uid) == 0; }

// Lays out a case's folder. What it makes belongs to the one who saves,
// unless it is made as another user's; giving files away needs root.
class Folder {
public:
    Folder(fs::path root, Account saver, Account other) : root_(std::move(root)), saver_(saver), other_(other) {
        Own(root_, saver_);
    }

    void File(const std::string& at, const std::string& bytes, unsigned mode = 0644, bool others = false) {
        Parent(at);
        testsupport::WriteBytes(Path(at), bytes);
        Own(Path(at), others ? other_ : saver_);
        // After the owner: giving a file away clears its set-user-ID bit.
        fs::permissions(Path(at), static_cast<fs::perms>(mode));
    }
    void Link(const std::string& at, const std::string& to, bool others = false) {
        Parent(at);
        fs::create_symlink(to, Path(at));
        Own(Path(at), others ? other_ : saver_);
    }
    // Made when missing; given its owner and mode either way.
    void Dir(const std::string& at, unsigned mode = 0755, bool others = false) {
        Parent(at);
        if (!fs::exists(Path(at))) fs::create_directory(Path(at));
        Own(Path(at), others ? other_ : saver_);
        if (::chmod(Path(at).c_str(), mode) != 0) throw Unmakeable{"chmod: " + ErrorText(errno)};
    }
    // A FIFO, a socket or a device node, as mknod makes them.
    void Node(const std::string& at, mode_t type, dev_t device = 0) {
        Parent(at);
        if (::mknod(Path(at).c_str(), type | 0666, device) != 0) throw Unmakeable{"mknod: " + ErrorText(errno)};
        Own(Path(at), saver_);
    }
    // An access ACL, or a folder's default ACL.
    void Acl(const std::string& at, testsupport::AclKind kind, const std::string& text) {
        const int error = testsupport::SetAcl(Path(at), kind, text);
        if (error == EOPNOTSUPP) throw Unmakeable{"the file system keeps no ACLs"};
        if (error != 0) throw std::runtime_error("cannot set the ACL " + text + ": " + ErrorText(error));
    }
    // The umask the case saves under, the caller's when not set.
    void SaveUnder(mode_t umask) { umask_ = umask; }
    std::optional<mode_t> SavesUnder() const { return umask_; }
    std::string Path(const std::string& at) const { return (root_ / at).string(); }

    // Thrown when this machine does not let the test make a case's layout.
    struct Unmakeable {
        std::string why;
    };

private:
    void Parent(const std::string& at) {
        fs::path folder = root_;
        for (const auto& part : fs::path(at).parent_path()) {
            folder /= part;
            if (fs::exists(folder)) continue;
            fs::create_directory(folder);
            Own(folder, saver_);
        }
    }
    void Own(const fs::path& p, Account who) {
        if (who.uid == ::geteuid() && who.gid == ::getegid()) return;
        if (!IsRoot()) throw Unmakeable{"only root can give files to another user"};
        if (::lchown(p.c_str(), who.uid, who.gid) != 0) throw Unmakeable{"lchown: " + ErrorText(errno)};
    }

    fs::path root_;
    Account saver_, other_;
    std::optional<mode_t> umask_;
};

// Sets the umask for a scope.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

// The mode and ACLs that a plain create with mode 0666 gives a file in folder.
std::pair<unsigned, std::string> PlainCreateIn(const fs::path& folder) {
    const fs::path probe = folder / ".plain-create";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {0, "cannot create: " + ErrorText(errno)};
    ::close(fd);
    struct stat st {};
    ::lstat(probe.c_str(), &st);
    const std::pair<unsigned, std::string> rights{st.st_mode & 07777u, AclsOf(probe.string())};
    fs::remove(probe);
    return rights;
}

// Who saves: whoever runs the test; a user without privileges (root runs
// those cases in a child process as "nobody"); root; whoever runs the test,
// in a child process in a user namespace of its own.
enum class As { Caller, Unprivileged, Root, OwnUserNamespace };

struct SaveCase {
    const char* what;
    As as;
    bool needsRoot;  // to lay the case out: device nodes, other users' files
    std::function<void(Folder&)> make;
    std::string name;     // as the user chose it, inside the case's folder
    std::string written;  // the file that takes the bytes; empty when the save is refused
    std::string reason;   // the end of the refusal's message
    unsigned modeAfter = 0;  // the written file's mode, when not the one it had
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Moves the calling process into a user namespace of its own, in which its
// user and group are themselves and no other id is mapped: another user's id
// reads as the overflow id there, which the kernel takes back from no one.
// The reason on failure, else "".
std::string EnterOwnUserNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0) return "no user namespace: " + ErrorText(errno);
    const std::pair<const char*, std::string> settings[] = {
        {"/proc/self/setgroups", "deny"},
        {"/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1"},
        {"/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"},
    };
    for (const auto& [file, line] : settings) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!written) return std::string(file) + ": " + ErrorText(error);
    }
    return "";
}

// Saves as who in a child process (as the caller in a user namespace of its
// own for As::OwnUserNamespace): the failure's message, or none on success.
// Throws Folder::Unmakeable when who cannot reach the case's folder.
std::optional<std::string> SaveInChild(As as, Account who, const std::string& folder, const std::string& name,
                                       const std::string& bytes) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe: " + ErrorText(errno);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::alarm(60);  // not inherited: the child keeps its own bound
        std::string report = "+";
        if (as == As::OwnUserNamespace) {
            if (const std::string why = EnterOwnUserNamespace(); !why.empty()) report = "?" + why;
        } else if (!Become(who)) {
            report = "-cannot become the unprivileged user";
        } else if (::access(folder.c_str(), X_OK) != 0) {
            report = "?the unprivileged user cannot reach the temporary folder";
        }
        if (report == "+") {
            try {
                WriteFileReplacing(name, bytes.data(), bytes.size());
            } catch (const Exception& e) {
                report = "-" + e.Message;
            }
        }
        const bool sent = ::write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) return "the child process failed";
    if (report[0] == '?') throw Folder::Unmakeable{report.substr(1)};
    if (report[0] == '+') return std::nullopt;
    return report.substr(1);
}

std::optional<std::string> SaveHere(const std::string& name, const std::string& bytes, rlim_t fileSizeLimit) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = fileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::optional<std::string> message;
    try {
        WriteFileReplacing(name, bytes.data(), bytes.size());
    } catch (const Exception& e) {
        message = e.Message;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    return message;
}

std::string Repeated(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += part;
    return all;
}

const std::string Old = "earlier content";
const std::string LongName = Repeated("\xC3\xB8", 127) + "x";  // 255 bytes, 128 letters
const std::string NotRegular = "it is not a regular file";

const std::vector<SaveCase>& Cases() {
    static const std::vector<SaveCase> cases = {
        {"new file", As::Caller, false, [](Folder&) {}, "out.DAT", "out.DAT", ""},
        {"existing file keeps its mode", As::Caller, false, [](Folder& f) { f.File("out.DAT", Old, 0604); },
         "out.DAT", "out.DAT", ""},
        {"relative link", As::Caller, false,
         [](Folder& f) {
             f.File("sub/target.DAT", Old, 0640);
             f.Link("link.DAT", "sub/target.DAT");
         },
         "link.DAT", "sub/target.DAT", ""},
        {"absolute link", As::Caller, false,
         [](Folder& f) {
             f.File("sub/target.DAT", Old);
             f.Link("link.DAT", f.Path("sub/target.DAT"));
         },
         "link.DAT", "sub/target.DAT", ""},
        {"chain of links, each relative to its own folder", As::Caller, false,
         [](Folder& f) {
             f.File("sub/deeper/target.DAT", Old, 0600);
             f.Link("link.DAT", "sub/hop.DAT");
             f.Link("sub/hop.DAT", "deeper/target.DAT");
         },
         "link.DAT", "sub/deeper/target.DAT", ""},
        {"link with .. behind a linked folder", As::Caller, false,
         [](Folder& f) {
             f.File("real/target.DAT", Old);
             f.Link("real/sub/link.DAT", "../target.DAT");
             f.Link("up", "real/sub");
         },
         "up/link.DAT", "real/target.DAT", ""},
        {"dangling link: its target is made", As::Caller, false,
         [](Folder& f) {
             f.Dir("sub");
             f.Link("link.DAT", "sub/new.DAT");
         },
         "link.DAT", "sub/new.DAT", ""},
        {"dangling link into a missing folder", As::Caller, false,
         [](Folder& f) { f.Link("link.DAT", "none/new.DAT"); }, "link.DAT", "", ErrorText(ENOENT)},
        {"loop of links", As::Caller, false,
         [](Folder& f) {
             f.Link("a.DAT", "b.DAT");
             f.Link("b.DAT", "a.DAT");
         },
         "a.DAT", "", ErrorText(ELOOP)},
        {"own link in a shared sticky folder", As::Caller, false,
         [](Folder& f) {
             f.File("target.DAT", Old);
             f.Dir("shared", 01777);
             f.Link("shared/link.DAT", "../target.DAT");
         },
         "shared/link.DAT", "target.DAT", ""},
        {"new name in a shared sticky folder", As::Caller, false, [](Folder& f) { f.Dir("shared", 01777); },
         "shared/out.DAT", "shared/out.DAT", ""},
        {"new name in a folder whose default ACL names another user", As::Caller, false,
         [](Folder& f) {
             f.Dir("acl");
             f.Acl("acl", AclKind::Default, "u::rwx,u:65534:rw-,g::r-x,m::rwx,o::---");
             f.SaveUnder(022);
         },
         "acl/out.DAT", "acl/out.DAT", ""},
        {"new name under umask 077 in a folder whose default ACL lets group and others read", As::Caller, false,
         [](Folder& f) {
             f.Dir("acl");
             f.Acl("acl", AclKind::Default, "u::rwx,g::r-x,o::r-x");
             f.SaveUnder(077);
         },
         "acl/out.DAT", "acl/out.DAT", ""},
        {"file with an ACL naming another user keeps it", As::Caller, false,
         [](Folder& f) {
             f.File("out.DAT", Old, 0660);
             f.Acl("out.DAT", AclKind::Access, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
         },
         "out.DAT", "out.DAT", ""},
        {"file with an ACL of 300 entries keeps it", As::Caller, false,
         [](Folder& f) {
             std::string entries;
             for (int id = 1000; id < 1300; ++id) entries += ",u:" + std::to_string(id) + ":r--";
             f.File("out.DAT", Old, 0640);
             f.Acl("out.DAT", AclKind::Access, "u::rw-" + entries + ",g::r--,m::r--,o::---");
         },
         "out.DAT", "out.DAT", ""},
        {"an ACL that the new file cannot be given (an id that the saver's user namespace lacks) fails the save",
         As::OwnUserNamespace, false,
         [](Folder& f) {
             f.File("out.DAT", Old, 0660);
             f.Acl("out.DAT", AclKind::Access, "u::rw-,u:4243:rw-,g::r--,m::rw-,o::---");
         },
         "out.DAT", "", ErrorText(EINVAL)},
        {"file without an ACL in a folder with a default ACL gains none", As::Caller, false,
         [](Folder& f) {
             f.File("acl/out.DAT", Old, 0640);
             f.Acl("acl", AclKind::Default, "u::rwx,u:65534:r--,g::r-x,m::rwx,o::---");
         },
         "acl/out.DAT", "acl/out.DAT", ""},
        {"FIFO", As::Caller, false, [](Folder& f) { f.Node("pipe.DAT", S_IFIFO); }, "pipe.DAT", "", NotRegular},
        {"socket", As::Caller, false, [](Folder& f) { f.Node("socket.DAT", S_IFSOCK); }, "socket.DAT", "",
         NotRegular},
        {"folder", As::Caller, false, [](Folder& f) { f.Dir("folder.DAT"); }, "folder.DAT", "", NotRegular},
        {"link to a folder", As::Caller, false,
         [](Folder& f) {
             f.Dir("folder");
             f.Link("link.DAT", "folder");
         },
         "link.DAT", "", NotRegular},
        {"255-byte name, new", As::Caller, false, [](Folder&) {}, LongName, LongName, ""},
        {"255-byte name, existing", As::Caller, false, [](Folder& f) { f.File(LongName, Old, 0600); }, LongName,
         LongName, ""},
        {"write fails part way", As::Caller, false, [](Folder& f) { f.File("out.DAT", Old); }, "out.DAT", "",
         ErrorText(EFBIG), 0, 4096},
        {"own file that may be written", As::Unprivileged, false, [](Folder& f) { f.File("out.DAT", Old, 0640); },
         "out.DAT", "out.DAT", ""},
        {"own file of mode 444", As::Unprivileged, false, [](Folder& f) { f.File("out.DAT", Old, 0444); },
         "out.DAT", "", ErrorText(EACCES)},
        {"link to a file that may not be written", As::Unprivileged, false,
         [](Folder& f) {
             f.File("sub/target.DAT", Old, 0444);
             f.Link("link.DAT", "sub/target.DAT");
         },
         "link.DAT", "", ErrorText(EACCES)},
        {"writable file in a folder that may not be written", As::Unprivileged, false,
         [](Folder& f) {
             f.File("fixed/out.DAT", Old, 0644);
             f.Dir("fixed", 0555);
         },
         "fixed/out.DAT", "", ErrorText(EACCES)},
        {"own set-user-ID file loses the bit, as a write in place clears it", As::Unprivileged, false,
         [](Folder& f) { f.File("tool", Old, 04755); }, "tool", "tool", "", 0755},
        {"device node", As::Caller, true, [](Folder& f) { f.Node("null.DAT", S_IFCHR, makedev(1, 3)); },
         "null.DAT", "", NotRegular},
        {"link to a device node", As::Caller, true,
         [](Folder& f) {
             f.Node("null.DAT", S_IFCHR, makedev(1, 3));
             f.Link("link.DAT", "null.DAT");
         },
         "link.DAT", "", NotRegular},
        {"another user's file that may not be written", As::Unprivileged, true,
         [](Folder& f) { f.File("out.DAT", Old, 0644, true); }, "out.DAT", "", ErrorText(EACCES)},
        {"root replaces another user's file, which keeps its owner", As::Root, true,
         [](Folder& f) { f.File("out.DAT", Old, 0640, true); }, "out.DAT", "out.DAT", ""},
        {"root replaces another user's file with an ACL, which keeps both", As::Root, true,
         [](Folder& f) {
             f.File("out.DAT", Old, 0640, true);
             f.Acl("out.DAT", AclKind::Access, "u::rw-,u:4243:rw-,g::r--,m::rw-,o::---");
         },
         "out.DAT", "out.DAT", ""},
        {"a set-group-ID folder does not change the file's group", As::Root, true,
         [](Folder& f) {
             f.File("shared/out.DAT", Old, 0644);
             f.Dir("shared", 02777, true);
         },
         "shared/out.DAT", "shared/out.DAT", ""},
        {"another user's link in a shared sticky folder is not followed", As::Root, true,
         [](Folder& f) {
             f.File("target.DAT", Old);
             f.Dir("shared", 01777);
             f.Link("shared/link.DAT", "../target.DAT", true);
         },
         "shared/link.DAT", "", ErrorText(EACCES)},
        {"another user's file in a shared sticky folder is not replaced", As::Root, true,
         [](Folder& f) {
             f.Dir("shared", 01777);
             f.File("shared/out.DAT", "", 0666, true);
         },
         "shared/out.DAT", "", ErrorText(EACCES)},
        {"own file in another user's shared sticky folder", As::Unprivileged, true,
         [](Folder& f) {
             f.Dir("shared", 01777, true);
             f.File("shared/out.DAT", Old, 0640);
         },
         "shared/out.DAT", "shared/out.DAT", ""},
        {"the folder owner's file in that owner's shared sticky folder keeps its owner", As::Root, true,
         [](Folder& f) {
             f.Dir("shared", 01777, true);
             f.File("shared/out.DAT", Old, 0644, true);
         },
         "shared/out.DAT", "shared/out.DAT", ""},
    };
    return cases;
}

// Saves every case of the table that does or does not need root to lay out,
// each in a folder of its own, and compares the folder before and after.
void RunCases(bool needingRoot) {
    const testsupport::Deadline deadline(120);  // a save that waits on a node fails instead of hanging
    ::signal(SIGXFSZ, SIG_IGN);  // a file past the size limit fails its write, as a full disk does
    const std::string bytes = Repeated("new bytes ", 10000);

    testsupport::TempDir temp;
    fs::permissions(temp.Path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    const Account me{::geteuid(), ::getegid()}, nobody = Unprivileged();
    std::vector<std::string> notRun;
    int caseNumber = 0;
    for (const SaveCase& c : Cases()) {
        if (c.needsRoot != needingRoot) continue;
        SCOPED_TRACE(c.what);
        const bool asNobody = c.as == As::Unprivileged && IsRoot();
        const bool inChild = asNobody || c.as == As::OwnUserNamespace;
        const Account saver = asNobody ? nobody : me;
        const fs::path root = fs::path(temp.Path()) / std::to_string(++caseNumber);
        fs::create_directory(root);
        Folder folder(root, saver, c.as == As::Root ? nobody : Account{0, 0});
        const std::string name = folder.Path(c.name);
        std::optional<std::string> message;
        Snapshot before;
        std::optional<Umask> umask;  // for the save and the plain create it is held to
        try {
            c.make(folder);
            before = Take(root);
            if (folder.SavesUnder()) umask.emplace(*folder.SavesUnder());
            message = inChild ? SaveInChild(c.as, saver, root.string(), name, bytes) : SaveHere(name, bytes, c.fileSizeLimit);
        } catch (const Folder::Unmakeable& u) {
            notRun.push_back(std::string(c.what) + " (" + u.why + ")");
            continue;
        }
        Snapshot after = Take(root);
        // So that the folder can go, whoever runs the test.
        for (const auto& [path, entry] : after)
            if (entry.type == 'd') fs::permissions(root / path, fs::perms::owner_all, fs::perm_options::add);

        if (c.written.empty()) {
            EXPECT_EQ(message, "Cannot write \"" + name + "\": " + c.reason);
            EXPECT_EQ(after, before) << "a refused save changes nothing";
            continue;
        }
        EXPECT_EQ(message, std::nullopt);
        if (after.count(c.written) != 1) {
            ADD_FAILURE() << c.written << " is missing";
            continue;
        }
        const Entry& out = after[c.written];
        const auto earlier = before.find(c.written);
        EXPECT_EQ(out.type, 'f');
        EXPECT_TRUE(out.content == bytes) << out;
        if (earlier != before.end()) {
            EXPECT_EQ(out.mode, c.modeAfter ? c.modeAfter : earlier->second.mode);
            EXPECT_EQ(out.uid, earlier->second.uid);
            EXPECT_EQ(out.gid, earlier->second.gid);
            EXPECT_EQ(out.acls, earlier->second.acls);
        } else {
            const auto [mode, acls] = PlainCreateIn((root / c.written).parent_path());
            EXPECT_EQ(out.mode, mode) << "as a plain create";
            EXPECT_EQ(out.acls, acls) << "as a plain create";
            EXPECT_EQ(out.uid, saver.uid);
        }
        Snapshot rest = before;
        rest.erase(c.written);
        after.erase(c.written);
        EXPECT_EQ(after, rest) << "nothing but the written file changes";
    }
    if (!notRun.empty()) {
        std::string list;
        for (const std::string& n : notRun) list += "\n  " + n;
        GTEST_SKIP() << "cases this machine cannot lay out:" << list;
    }
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
}

}  // namespace

// No one else may open the temporary file while its bytes go in: it is made
// for its owner alone, whatever the umask, and the saved file still ends with
// the mode it had, or the umask's default when it is new.
TEST(FileSaving, TemporaryFileIsTheSaversAloneWhateverTheUmask) {
    for (const mode_t mask : {022u, 002u}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const Umask umask(mask);
        testsupport::TempDir temp;
        std::string tempName;
        const int fd = file_saving::CreateTemporaryIn(temp.Path(), tempName);
        ASSERT_GE(fd, 0) << ErrorText(errno);
        struct stat made {};
        EXPECT_EQ(::fstat(fd, &made), 0);
        EXPECT_EQ(made.st_mode & 07777u, 0600u);
        EXPECT_EQ(made.st_uid, ::geteuid());
        ::close(fd);
        EXPECT_EQ(fs::path(tempName).parent_path(), fs::path(temp.Path()));
        fs::remove(tempName);

        for (const unsigned mode : {0600u, 0644u}) {
            const std::string name = temp.File("mode" + std::to_string(mode));
            testsupport::WriteBytes(name, Old);
            fs::permissions(name, static_cast<fs::perms>(mode));
            WriteFileReplacing(name, "new", 3);
            EXPECT_EQ(ModeOf(name), mode);
        }
        WriteFileReplacing(temp.File("new"), "new", 3);
        EXPECT_EQ(ModeOf(temp.File("new")), 0666u & ~mask);
    }
}

// A few users that the rights below tell apart.
struct Principal {
    const char* who;
    Account account;
};
constexpr gid_t TheGroup = 4242;
const Principal Principals[] = {
    {"nobody", {65534, 65534}},  // named in the ACLs
    {"a member of the file's group", {65533, TheGroup}},
    {"anyone else", {65532, 65532}},
};

// Who may open path how, each tried in a child process as that user.
std::set<std::string> Openers(const std::string& path) {
    std::set<std::string> openers;
    for (const Principal& p : Principals) {
        for (const auto& [flags, how] : {std::pair{O_RDONLY, " reads"}, std::pair{O_WRONLY, " writes"}}) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (!Become(p.account)) ::_exit(2);
                ::_exit(::open(path.c_str(), flags | O_CLOEXEC) >= 0 ? 0 : 1);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) ADD_FAILURE() << "cannot try as " << p.who;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) openers.insert(p.who + std::string(how));
        }
    }
    return openers;
}

std::string Listed(const std::set<std::string>& openers) {
    std::string list;
    for (const std::string& o : openers) list += (list.empty() ? "" : ", ") + o;
    return list.empty() ? "no one" : list;
}

// While a replaced file's copy is given its rights, no one may open it at any
// step whom the old file does not let in that way; afterwards the saved file
// lets in exactly whom the old one did.
TEST(FileSaving, CopyNeverLetsInWhomTheFileDoesNot) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to try the file as other users";
    const Umask umask(022);
    struct Case {
        const char* what;
        std::function<void(Folder&)> make;
        std::string name;
    };
    const Case cases[] = {
        {"a file of mode 600", [](Folder& f) { f.File("out.DAT", Old, 0600); }, "out.DAT"},
        {"another user's file of mode 400", [](Folder& f) { f.File("out.DAT", Old, 0400, true); }, "out.DAT"},
        {"a file whose ACL lets another user write and its group read",
         [](Folder& f) {
             f.File("out.DAT", Old, 0640);
             f.Acl("out.DAT", AclKind::Access, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
         },
         "out.DAT"},
        {"a file without an ACL in a folder whose default ACL names another user",
         [](Folder& f) {
             f.File("acl/out.DAT", Old, 0640);
             f.Acl("acl", AclKind::Default, "u::rwx,u:65534:rw-,g::rwx,m::rwx,o::---");
         },
         "acl/out.DAT"},
    };
    testsupport::TempDir temp;
    fs::permissions(temp.Path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::path(temp.Path()) / std::to_string(++caseNumber);
        fs::create_directory(root);
        Folder folder(root, Account{0, TheGroup}, Unprivileged());
        try {
            c.make(folder);
        } catch (const Folder::Unmakeable& u) {
            ADD_FAILURE() << "cannot lay out: " << u.why;
            continue;
        }
        const std::string name = folder.Path(c.name);
        const std::set<std::string> before = Openers(name);
        const char* const steps[] = {"made", "given its owner and group", "given its ACL", "given its mode"};
        size_t step = 0;
        platform::testing::AfterRightsStep = [&](const std::string& tempName) {
            const std::set<std::string> now = Openers(tempName);
            for (const std::string& o : now) {
                EXPECT_EQ(before.count(o), 1u) << o << " the copy once " << (step < 4 ? steps[step] : "past its steps")
                                               << ", but the file lets in " << Listed(before);
            }
            ++step;
        };
        WriteFileReplacing(name, "new", 3);
        platform::testing::AfterRightsStep = nullptr;
        EXPECT_EQ(step, 4u) << "steps looked at";
        EXPECT_EQ(Listed(Openers(name)), Listed(before));
    }
}

TEST(FileSaving, CasesAnyUserCanLayOut) { RunCases(false); }

// Device nodes and other users' files; the suite's own runs are as root.
TEST(FileSaving, CasesOnlyRootCanLayOut) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to make device nodes and other users' files";
    RunCases(true);
}
