// The File menu's output commands and Help > About, driven as a user would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "seam/Testing.h"
#include "recording/RouteFiles.h"
#include "support/Acl.h"
#include "support/DatWriter.h"
#include "support/Deadline.h"
#include "ui/Form1.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Record lengths in bytes for the ten-channel and six-channel layouts. Records are located by
// multiplying an index by one of these, so record k of a six-channel file starts at k * 14416.
constexpr uint64_t TenR = 24016, SixR = 14416;

// Each test drives the shared headless Form1 through its menu items and checks what lands in a
// fresh TempDir. It also checks the messages collected by the testing seam.
class OutputCommands : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::StartHeadless();
        ASSERT_NE(Form1, nullptr);
        // Drains messages left over from earlier tests, so each test's TakeMessages sees only what
        // its own clicks produced.
        platform::testing::TakeMessages();
    }

    // The window as after an Open of path: it names the recording, and the
    // output commands can be chosen.
    void Loaded(const std::string& path, bool tenChannels) {
        // Sets the fields directly instead of running Open, so the file at path need not exist or
        // match tenChannels. Several tests rely on that mismatch.
        Form1->DataFileName = path;
        Form1->TenChannels = tenChannels;
        for (TMenuItem* item : {Form1->SaveGPSdata1, Form1->SavenoGPS1, Form1->SaveBmp1, Form1->Print})
            item->SetEnabled(true);
    }

    // Lists only the top level of the temp directory, sorted, so comparisons do not depend on
    // directory iteration order. Leftover temporary files from a save would show up here.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Text(const std::string& path) {
        const std::vector<uint8_t> b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }

    TempDir dir;
};

// Thin wrapper over LayoutRecipe: tailBytes adds a partial record after the whole ones.
DatRecipe Recipe(bool tenChannels, int64_t records, int64_t tailBytes = 0) {
    return LayoutRecipe(tenChannels, records, tailBytes);
}

}  // namespace

// The window still believes the file is a three-record ten-channel recording. The command must
// re-read the file and lay out its output with SixR records. The third record is the 100-byte
// partial one.
TEST_F(OutputCommands, SaveCommandsUseTheRecordingAsItIsNowOnDisk) {
    const std::string source = dir.File("REC.DAT");
    WriteDat(source, Recipe(true, 3));
    Loaded(source, true);
    // Replaced since the load by a six-channel recording with a partial record.
    DatRecipe now = Recipe(false, 2, 100);
    // Each record k gets a distinct longitude, -33.9 - k, so the route export shows one line per
    // record in file order.
    now.Header = [](int64_t k) {
        DatHeader h = DefaultHeader(k);
        h.Longitude = -33.9f - static_cast<float>(k);
        h.Latitude = 59.3f;
        h.Unused[0] = h.Unused[1] = 0x5A;
        return h;
    };
    WriteDat(source, now);
    // The reference bytes come from the same recipe that was just written, not from the file, so
    // they are independent of how WriteDat stores them.
    const std::vector<uint8_t> bytes = BuildDat(now);

    platform::testing::QueueSaveDialogAnswer(dir.File("copy"));
    platform::testing::UserClickMenu(Form1->SavenoGPS1);
    EXPECT_EQ(Form1->SaveFileDialog->GetFilter(), "*.DAT|*.DAT");
    EXPECT_EQ(Form1->SaveFileDialog->GetFilterIndex(), 1);
    const std::vector<uint8_t> copy = ReadBytes(dir.File("copy"));
    ASSERT_EQ(copy.size(), bytes.size());
    // Checks three headers even though the recipe has two whole records. The header of the partial
    // tail record at offset 2 * SixR must be rewritten too, which needs the tail to hold at least
    // 16 bytes.
    for (uint64_t k = 0; k < 3; ++k) {
        const uint8_t* h = copy.data() + k * SixR;
        const std::vector<uint8_t> header(h, h + 16);
        const uint8_t* s = bytes.data() + k * SixR;
        // Bytes 0 to 7 become fixed values whatever longitude and latitude the source held. Bytes
        // 8, 9 and 12 to 15 are copied from the source. Bytes 10 and 11 must be zero even though
        // the source set Unused to 0x5A.
        const std::vector<uint8_t> expected = {0x00, 0x00, 0x34, 0x43, 0x00, 0x00, 0xB4, 0x42, s[8], s[9],
                                               0x00, 0x00, s[12],  s[13], s[14], s[15]};
        EXPECT_EQ(header, expected) << "record " << k;
    }
    // Only the first record's body after its 16-byte header is compared byte for byte.
    EXPECT_TRUE(std::equal(copy.begin() + 16, copy.begin() + SixR, bytes.begin() + 16));

    platform::testing::QueueSaveDialogAnswer(dir.File("route"));
    platform::testing::UserClickMenu(Form1->SaveGPSdata1);
    EXPECT_EQ(Form1->SaveFileDialog->GetFilter(), "*.txt|*.txt");
    // One latitude,longitude line per header, CRLF-terminated, including the partial record. 59.3f
    // prints as 59.299999 because the float cannot hold 59.3 exactly. Longitudes run -33.9, -34.9,
    // -35.9 for k = 0, 1, 2.
    EXPECT_EQ(Text(dir.File("route")),
              "59.299999,-33.900002\r\n59.299999,-34.900002\r\n59.299999,-35.900002\r\n");

    EXPECT_TRUE(platform::testing::TakeMessages().empty());
    EXPECT_TRUE(Form1->TenChannels);  // the loaded recording is not touched
}

// Saving the copy onto the file it reads from must give the same bytes as a copy made elsewhere.
// No temporary or backup file may be left beside it.
TEST_F(OutputCommands, CopySavedOverItsSourceIsRight) {
    const std::string source = dir.File("REC.DAT");
    const DatRecipe recipe = Recipe(true, 2, 20);
    WriteDat(source, recipe);
    Loaded(source, true);
    platform::testing::QueueSaveDialogAnswer(source);
    platform::testing::UserClickMenu(Form1->SavenoGPS1);
    EXPECT_EQ(ReadBytes(source), RouteFreeCopy(BuildDat(recipe), TenR));
    EXPECT_EQ(Entries(), std::vector<std::string>{"REC.DAT"});
}

TEST_F(OutputCommands, CancelWritesNothing) {
    const std::string source = dir.File("REC.DAT");
    WriteDat(source, DatRecipe{});
    Loaded(source, true);
    // One queued cancel per command; each dialog consumes exactly one queued answer.
    for (TMenuItem* item : {Form1->SavenoGPS1, Form1->SaveGPSdata1, Form1->SaveBmp1}) {
        platform::testing::QueueDialogCancel();
        platform::testing::UserClickMenu(item);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"REC.DAT"});
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

TEST_F(OutputCommands, FailuresAreReportedByNameAndLoseNothing) {
    const std::string source = dir.File("REC.DAT");
    WriteDat(source, DatRecipe{});
    WriteBytes(dir.File("old.txt"), std::string("earlier"));
    fs::create_directory(dir.File("folder"));
    // A file of 24019 bytes, each set to 1, used as the recording the route export must refuse.
    WriteBytes(dir.File("SHORT.DAT"), std::vector<uint8_t>(24019, 1));

    // Each case must yield exactly one "Error" message containing the named path. The directory
    // listing and old.txt must be unchanged afterwards.
    struct Case {
        const char* what;
        std::string recording, answer;
        TMenuItem* item;
        std::string named;  // the file the message must name
    } cases[] = {
        // Refused before the dialog runs: no answer queued.
        {"recording gone", dir.File("GONE.DAT"), "", Form1->SavenoGPS1, dir.File("GONE.DAT")},
        {"recording too short", dir.File("SHORT.DAT"), "", Form1->SaveGPSdata1, dir.File("SHORT.DAT")},
        {"copy onto a folder", source, dir.File("folder"), Form1->SavenoGPS1, dir.File("folder")},
        {"export into a missing folder", source, dir.File("none/old.txt"), Form1->SaveGPSdata1,
         dir.File("none/old.txt")},
        {"bitmap onto a folder", source, dir.File("folder"), Form1->SaveBmp1, dir.File("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded(c.recording, true);
        // An empty answer marks the cases refused before the dialog. Queuing nothing there keeps a
        // stray answer from being consumed by a later case.
        if (!c.answer.empty()) platform::testing::QueueSaveDialogAnswer(c.answer);
        platform::testing::UserClickMenu(c.item);
        const auto messages = platform::testing::TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].text.find(c.named), std::string::npos) << messages[0].text;
        EXPECT_EQ(messages[0].caption, "Error");
        // SHORT.DAT and folder are created above, so they belong in the expected listing.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"REC.DAT", "SHORT.DAT", "folder", "old.txt"}));
        EXPECT_EQ(Text(dir.File("old.txt")), "earlier");
    }
}

TEST_F(OutputCommands, SavesWriteThroughLinksRefuseNodesAndTakeLongNames) {
    const Deadline deadline(120);  // a save that waits on the FIFO fails instead of hanging
    const std::string source = dir.File("REC.DAT");
    const DatRecipe recipe = Recipe(true, 2);
    WriteDat(source, recipe);
    Loaded(source, true);
    const std::vector<uint8_t> bytes = BuildDat(recipe);
    // Expected outputs are built from the recipe's bytes with the ten-channel record length,
    // matching Loaded(source, true).
    const std::vector<uint8_t> copy = RouteFreeCopy(bytes, TenR);
    const std::string route = RouteExport(bytes, TenR);
    struct Command {
        TMenuItem* item;
        std::function<bool(const std::vector<uint8_t>&)> wrote;
    } commands[] = {
        {Form1->SavenoGPS1, [&](const std::vector<uint8_t>& b) { return b == copy; }},
        {Form1->SaveGPSdata1, [&](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()) == route; }},
        {Form1->SaveBmp1, [](const std::vector<uint8_t>& b) { return b.size() > 54 && b[0] == 'B' && b[1] == 'M'; }},
    };
    // 127 two-byte UTF-8 sequences plus one ASCII byte give 255 bytes.
    std::string longName;  // 255 bytes
    for (int i = 0; i < 127; ++i) longName += "\xC3\xB8";
    longName += "x";
    // Grants a second uid read and write. The mask m::rw- is what the mode's group bits must show
    // after the save.
    const std::string acl = "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---";
    std::string noAcls;  // why the file with an ACL could not be made

    for (const Command& command : commands) {
        SCOPED_TRACE(command.item->GetCaption());
        const fs::path folder = fs::path(dir.Path()) / "out";
        // The folder is rebuilt for each command, so one command's results cannot satisfy the next
        // one's checks.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        WriteBytes((folder / "sub/target").string(), std::string("earlier"));
        fs::create_symlink("sub/target", folder / "link");
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
        WriteBytes((folder / longName).string(), std::string("earlier"));

        // Both targets already exist with "earlier". Each save must replace the content of what
        // the name refers to without an error message.
        for (const fs::path& name : {folder / "link", folder / longName}) {
            platform::testing::QueueSaveDialogAnswer(name.string());
            platform::testing::UserClickMenu(command.item);
            EXPECT_TRUE(platform::testing::TakeMessages().empty());
        }
        // The error_code overload returns an empty path instead of throwing when the link was
        // replaced by a regular file, so that case fails this comparison.
        std::error_code notALink;
        EXPECT_EQ(fs::read_symlink(folder / "link", notALink), "sub/target");
        EXPECT_TRUE(command.wrote(ReadBytes((folder / "sub/target").string())));
        EXPECT_TRUE(command.wrote(ReadBytes((folder / longName).string())));

        // Checks the exact wording: the path in quotes, then the reason.
        const auto refused = [&](const fs::path& name, const std::string& reason) {
            platform::testing::QueueSaveDialogAnswer(name.string());
            platform::testing::UserClickMenu(command.item);
            const auto messages = platform::testing::TakeMessages();
            EXPECT_EQ(messages.size(), 1u);
            for (const auto& m : messages) {
                EXPECT_EQ(m.text, "Cannot write \"" + name.string() + "\": " + reason);
                EXPECT_EQ(m.caption, "Error");
            }
        };
        refused(folder / "pipe", "it is not a regular file");
        // symlink_status is used so the check sees the FIFO node itself, which the refused save
        // must leave in place.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder / "pipe")));
        std::vector<std::string> expected{"link", "pipe", "sub", "sub/target", longName};

        // A file with an ACL keeps it, and with it who may read and write it.
        const fs::path withAcl = folder / "acl";
        WriteBytes(withAcl.string(), std::string("earlier"));
        // The mode is set before the ACL. The save must keep both the ACL entries and this mode,
        // not recreate the file with default permissions.
        fs::permissions(withAcl, static_cast<fs::perms>(0660));
        // On a filesystem without ACL support the ACL case is skipped for this command. The reason
        // is kept for the skip message at the end.
        if (const int error = SetAcl(withAcl.string(), AclKind::Access, acl); error == EOPNOTSUPP) {
            noAcls = ErrorText(error);
        } else {
            ASSERT_EQ(error, 0) << ErrorText(error);
            platform::testing::QueueSaveDialogAnswer(withAcl.string());
            platform::testing::UserClickMenu(command.item);
            EXPECT_TRUE(platform::testing::TakeMessages().empty());
            EXPECT_TRUE(command.wrote(ReadBytes(withAcl.string())));
            EXPECT_EQ(GetAcl(withAcl.string(), AclKind::Access), acl);
            EXPECT_EQ(fs::status(withAcl).permissions(), static_cast<fs::perms>(0660));
        }
        // Added in both branches, because the file is written before SetAcl is tried.
        expected.push_back("acl");

        // Root saving onto a file that another user planted in a shared sticky
        // folder would hand that user root's bytes.
        if (::geteuid() == 0) {
            const fs::path planted = folder / "shared/planted";
            fs::create_directory(folder / "shared");
            fs::permissions(folder / "shared", static_cast<fs::perms>(01777));
            WriteBytes(planted.string(), std::string());
            // The planted file belongs to another uid, and its 0666 mode lets anyone write it. The
            // refusal must therefore come from the saving code, not from the file's permissions.
            ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
            fs::permissions(planted, static_cast<fs::perms>(0666));
            refused(planted, "Permission denied");
            struct stat st {};
            ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 65534u);
            // Owner and zero length unchanged show that nothing was written or replaced.
            EXPECT_EQ(st.st_size, 0);
            expected.insert(expected.end(), {"shared", "shared/planted"});
        }
        std::vector<std::string> names;
        // Paths relative to folder, so nested entries appear as "sub/target". Any stray temporary
        // file fails the comparison.
        for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(e.path().lexically_relative(folder));
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    // The skip comes after the loop, so every other check has run for all three commands first.
    if (!noAcls.empty()) GTEST_SKIP() << "a file with an ACL could not be made: " << noAcls;
}

// A route export first sets the dialog filter to text files. The bitmap save must replace that
// filter rather than reuse it.
TEST_F(OutputCommands, BitmapOffersItsOwnFilterAfterTheExport) {
    const std::string source = dir.File("REC.DAT");
    WriteDat(source, DatRecipe{});
    Loaded(source, true);
    platform::testing::QueueSaveDialogAnswer(dir.File("route.txt"));
    platform::testing::UserClickMenu(Form1->SaveGPSdata1);
    ASSERT_EQ(Form1->SaveFileDialog->GetFilter(), "*.txt|*.txt");

    platform::testing::QueueSaveDialogAnswer(dir.File("graph"));  // no extension added
    platform::testing::UserClickMenu(Form1->SaveBmp1);
    EXPECT_EQ(Form1->SaveFileDialog->GetFilter(), "*.bmp|*.bmp");
    EXPECT_EQ(Form1->SaveFileDialog->GetFilterIndex(), 1);
    const std::vector<uint8_t> bmp = ReadBytes(dir.File("graph"));
    // 54 bytes is the size of a BMP file header plus info header, so a larger file also has pixel
    // data after the "BM" signature.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_TRUE(platform::testing::TakeMessages().empty());
}

// These environment changes are not restored, so later tests in the same process see them as well.
TEST_F(OutputCommands, PrintWithoutAPrinterSaysSo) {
    // No scheduler answers here, so there is no printer at all.
    setenv("CUPS_SERVER", (dir.Path() + "/no-cups.sock").c_str(), 1);
    // With no default destination named either, the print attempt finds no printer.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    Loaded(dir.File("REC.DAT"), true);
    Form1->Chart1->GetTitle()->Add("graph title");
    const std::vector<std::string> title = Form1->Chart1->GetTitle()->Lines().Lines;
    platform::testing::UserClickMenu(Form1->Print);
    const auto messages = platform::testing::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("printer"), std::string::npos) << messages[0].text;
    // A failed print must leave the chart title as it was and keep the Print command available.
    EXPECT_EQ(Form1->Chart1->GetTitle()->Lines().Lines, title);
    EXPECT_TRUE(Form1->Print->GetEnabled());
}

// Only the exact text and the caption are checked; the message is not an error.
TEST_F(OutputCommands, AboutShowsTheVersion) {
    platform::testing::UserClickMenu(Form1->About);
    const auto messages = platform::testing::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "SW 01.03.00.");
    EXPECT_EQ(messages[0].caption, "Tovel");
}

TEST_F(OutputCommands, ExitEndsTheMessageLoop) {
    bool timedOut = false;
    // Runs once Application->Run has started the event loop, so Exit2 is chosen from inside a
    // running loop.
    QTimer::singleShot(0, [] { platform::testing::UserClickMenu(Form1->Exit2); });
    // Fallback: if Exit2 does not end the loop within 30 seconds, closing the form ends Run
    // anyway. The test then fails through timedOut instead of hanging.
    QTimer::singleShot(30000, [&] {
        timedOut = true;
        Form1->Close();
    });
    Application->Run();
    EXPECT_FALSE(timedOut);
}
