/*
 * Tests the export of test mode data to a USB stick: the CSV text, the photo conversion, the mount
 * and umount command lines and the file tree that arrives. A common fixture prepares the folders
 * save0 and save1, starts the store, fills an export source with fixed values and lets the command
 * runner record command lines. A derived fixture turns recording off and puts shell scripts named
 * mount and umount first on PATH, so a whole export runs without a device. The paths are relative
 * to the test folder, and the expected names and text follow from the fixed source values.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestModeFixture.h"
#include "common/CommandRunner.h"
#include "testmode/TestModeExport.h"

using namespace nsTestModeTest;

namespace {

namespace fs = boost::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing. Binary mode keeps the bytes as they are on disk.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folders above the file are made first, because an output stream does not create them. The
// stream is a temporary, so the file is closed and complete when the call returns.
void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below a folder, relative to it.
std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> out;
    // The iterator would throw on a missing folder, so an absent one counts as empty.
    if (!fs::exists(dir)) return out;
    for (fs::recursive_directory_iterator i(dir), end; i != end; ++i)
        if (fs::is_regular_file(i->path())) out.push_back(fs::relative(i->path(), dir).string());
    // Directory order is unspecified; sorting makes whole lists comparable.
    std::sort(out.begin(), out.end());
    return out;
}

class ExportTest : public clStoreTest {
protected:
    void SetUp() override {
        clStoreTest::SetUp();
        // The CSV is staged in the tmp folder of a save folder. CsvFileType() does not create
        // missing folders, it returns 0.
        for (const char* d : {"save0/tmp", "save1/tmp"}) fs::create_directories(m_dir.file(d));
        start();
        m_src.year = 2012;
        m_src.month = 3;
        m_src.day = 3;
        // Seconds since midnight: 32400 + 420 + 5 = 32825, which the CSV prints as 9:7:5.
        m_src.timeOfDay = 9 * 3600 + 7 * 60 + 5;
        m_src.serial = "000047 11";
        m_src.uid = 1000;
        m_src.pinPlayers = 5;
        // The index is not the printed order: entry 0 comes out as CH,1/200 and entry 3 as
        // NY,4/200.
        m_src.nonPinPlayers[0] = 1;
        m_src.nonPinPlayers[3] = 4;
        clCommandRunner::getInstance().setRecord(true, 0);
        // Taking the records empties the list, so a command issued during start() is not counted
        // in a test.
        clCommandRunner::getInstance().takeRecords();
    }
    void TearDown() override {
        // The runner is shared by the whole process, so recording left on would carry over into
        // later tests.
        clCommandRunner::getInstance().setRecord(false);
        clStoreTest::TearDown();
    }
    // Drains the recorder: a second call returns just the commands issued since the first, which
    // lets one test check several exports in turn.
    std::vector<clCommandRunner::tdArgv> Commands() {
        std::vector<clCommandRunner::tdArgv> out;
        for (const auto& r : clCommandRunner::getInstance().takeRecords()) out.push_back(r.argv);
        return out;
    }
    clTestMode::stExportSource m_src;
};

// The digits of the serial text, 000047 11, read as a number give 4711. Year, month, day, hour and
// minute follow without padding, and the 5 seconds are left out.
const char kName[] = "4711_2012_3_3_9_7";

TEST_F(ExportTest, NamesFromTheSerialTextAndTheClock) {
    EXPECT_EQ(nsTestModeExport::ExportName(m_src), kName);
    // Characters other than digits are dropped: 01234-567 890 joins to 01234567890, so 1234567890.
    // Of the 22 digits in the last row the final 18 count, which keeps the value within a long
    // long.
    const struct {
        const char* text;
        long long serial;
    } cases[] = {{"000000 000000", 0},
                 {"", 0},
                 {"AB-", 0},
                 {"01234-567 890", 1234567890},
                 {"1234567890123456789012", 567890123456789012LL}};
    for (const auto& c : cases) EXPECT_EQ(nsTestModeExport::SerialNumber(c.text), c.serial) << c.text;
}

TEST_F(ExportTest, CsvOfAFixedCounterSetAndOfZeros) {
    clTestMode& t = *m_store;
    // 10801 seconds on and 3600 played give 3600 / 10801 = 33.3302%, and 3600 seconds over 3 plays
    // give the average of 0:20:0.
    t.m_powerOnSeconds = 3 * 3600 + 1;
    t.m_totalPlaySeconds = 3600;
    t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 3;
    t.m_bookKeeping1[clTestMode::BK1_CONTINUE_COUNT] = 2;
    t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 9;
    t.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE] = 1;
    t.m_bookKeeping2[clTestMode::BK2_SINGLE] = 1;
    t.m_bookKeeping2[clTestMode::BK2_VS2] = 2;
    t.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT] = 2;
    t.m_bookKeeping2[clTestMode::BK2_PIN_ID_COUNT] = 7;
    // One picture over the 2 pin plays prints 50%. The one without a pin prints 100%, which fits
    // the 3 - 2 = 1 play left.
    t.m_bookKeeping4[clTestMode::BK4_PIN_USE_PICTURE] = 1;
    t.m_bookKeeping4[clTestMode::BK4_PIN_NONUSE_PICTURE] = 1;
    // The ratios divide by the 3 plays: 3 / 3 is 100% and 1 / 3 is 33.3333%. Slot order is not
    // page order, as slot 6 is printed first and slot 8 sixth.
    t.m_bookKeeping3[6] = 3;  // car 2
    t.m_bookKeeping3[8] = 1;  // car 8
    t.m_bookKeeping4[clTestMode::BK4_AT] = 1;
    t.m_bookKeeping4[clTestMode::BK4_MT] = 2;
    t.m_bookKeeping3[16] = 2;  // New York
    t.m_bookKeeping3[19] = 1;  // London
    ASSERT_EQ(t.CsvFileType("a.csv", "save0", m_src), 1);
    // The comparison is byte for byte, so headings, spelling and the blank lines between the pages
    // all belong to the format.
    const std::string golden =
        "DATE,2012/3/3\nSUN,9:7:5\nS/N,000047 11\n\n"
        "BOOKEKEEPING(1/3)\nPOWER ON TIME,3:0:1\nTOTAL PLAY TIME,1:0:0\nPLAY/ON RATIO,33.3302%\n"
        "PLAY COUNT,3\nCONTINUE COUNT,2\nAVE PLAY TIME,0:20:0\nTOTAL COIN,9\nTOTAL SERVICE,1\n"
        "MODE COUNT/RATIO\nSINGLE,1,33.3333%\n2 VS,2,66.6667%\n3 VS,0,0%\n4 VS,0,0%\n\n"
        "BOOKEKEEPING(2/3)\nPIN PLAY COUNT,2\nPIN PLAY RATIO,66.6667%\nPIN ID COUNT,7\nPIN USE "
        "PLAYER,5/1000\n"
        "PIN UNUSE PLAYER\nNY,4/200\nCH,1/200\nSF,0/200\nLD,0/200\n"
        "REGISTERED PICTURES COUNT/RATIO\nPIN USE,1,50%\nPIN UNUSE,1,100%\n\n"
        "BOOKEKEEPING(3/3)\nCAR\nRX-7 FC3S,100%\nIMPREZA,0%\nROADSTER,0%\nRX-8,0%\nRX-7,0%\nEVO X,33.3333%\n"
        "370Z,0%\nGT-R,0%\nTRANSMISSION\nAT,33.3333%\nMT,66.6667%\nCOURSE\nNEW YORK,66.6667%\n"
        "SAN FRANCISCO,0%\nCHICAGO,0%\nLONDON,33.3333%\n\n";
    EXPECT_EQ(Read("save0/tmp/a.csv"), golden);

    // All zeros: every divisor is 1 and no ratio divides by zero.
    clTestMode& z = start();
    z.InitBookKeeping();
    z.m_powerOnSeconds = 0;
    z.m_totalPlaySeconds = 0;
    ASSERT_EQ(z.CsvFileType("z.csv", "save1", m_src), 1);
    std::istringstream lines(Read("save1/tmp/z.csv"));
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    ASSERT_EQ(got.size(), 52u);
    EXPECT_EQ(got[7], "PLAY/ON RATIO,0%");
    EXPECT_EQ(got[10], "AVE PLAY TIME,0:0:0");
    EXPECT_EQ(got[14], "SINGLE,0,0%");
    EXPECT_EQ(got[30], "PIN USE,0,0%");
    EXPECT_EQ(got[50], "LONDON,0%");

    EXPECT_EQ(z.CsvFileType("none/z.csv", "save1", m_src), 0);  // the folder is missing
}

TEST_F(ExportTest, PhotoBmpHeaderAndPixels) {
    std::vector<unsigned char> rgb(nsTestModeExport::PHOTO_BYTES, 0);
    // Red 10, green 20, blue 30 must come back as 30, 20, 10, because a 24-bit BMP stores blue
    // first.
    rgb[0] = 10, rgb[1] = 20, rgb[2] = 30;
    // The photo's last rows are its top on the screen: red there.
    for (int i = 120 * 3 * 120; i < nsTestModeExport::PHOTO_BYTES; i += 3) rgb[i] = 255;
    const std::string bmp = nsTestModeExport::PhotoBmp(rgb.data());
    // 14 bytes of file header, 12 bytes of info header and 120 * 160 * 3 = 57600 bytes of pixels.
    // A row takes 360 bytes, a multiple of 4, so it needs no padding.
    ASSERT_EQ(bmp.size(), 57626u);
    // Reads 16 bits, low byte first. Without the casts a byte above 127 could be sign extended and
    // spoil the result.
    const auto u16 = [&](int o) {
        return static_cast<unsigned char>(bmp[o]) | static_cast<unsigned char>(bmp[o + 1]) << 8;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u16(2) | u16(4) << 16, 57626);
    EXPECT_EQ(u16(10), 26);
    EXPECT_EQ(u16(14), 12);
    EXPECT_EQ(u16(18), 120);
    EXPECT_EQ(u16(20), 160);  // positive: the first stored row is the bottom
    EXPECT_EQ(u16(22), 1);
    EXPECT_EQ(u16(24), 24);
    EXPECT_EQ(static_cast<unsigned char>(bmp[26]), 30);
    EXPECT_EQ(static_cast<unsigned char>(bmp[27]), 20);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 10);
    // A decoder draws the last stored row at the top: red (B G R = 0 0 255).
    const size_t top = 26 + 159u * 120 * 3;
    EXPECT_EQ(static_cast<unsigned char>(bmp[top + 2]), 255);
    EXPECT_EQ(static_cast<unsigned char>(bmp[top]), 0);
    // Row 10 from the bottom is outside the red area, which starts at row 120.
    EXPECT_EQ(static_cast<unsigned char>(bmp[26 + 3 * 120 * 10 + 2]), 0);
}

// A mount that failed, or reported success with nothing mounted, writes
// nothing anywhere and leaves only the empty mount points.
TEST_F(ExportTest, NoStickNoFiles) {
    // Files() skips folders, so the new mount points do not disturb this comparison; their
    // emptiness is checked separately at the end.
    const std::vector<std::string> before0 = Files("save0"), before1 = Files("save1");
    // 32 is the result the recorded commands report. Both mounts fail, so the list holds two
    // mounts and no umount.
    clCommandRunner::getInstance().setRecord(true, 32);
    EXPECT_EQ(m_store->OutCsvFile(m_src), 2);
    const clCommandRunner::tdArgv mount0 = {
        "mount", "-t", "vfat", "-o", "defaults,uid=1000", "/dev/sdb1", "save0/usb_csv/"};
    std::vector<clCommandRunner::tdArgv> cmds = Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], mount0);
    EXPECT_EQ(cmds[1].back(), "save1/usb_csv/");

    // Now the mounts report success but the mount point check finds nothing, so both are undone:
    // mount and umount for save0, then the same pair for save1.
    clCommandRunner::getInstance().setRecord(true, 0);
    m_src.device = "/dev/sdz9";
    EXPECT_EQ(m_store->OutCsvFile(m_src), 2);
    cmds = Commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0][5], "/dev/sdz9");
    EXPECT_EQ(cmds[1], (clCommandRunner::tdArgv{"umount", "save0/usb_csv/"}));
    EXPECT_EQ(cmds[3], (clCommandRunner::tdArgv{"umount", "save1/usb_csv/"}));
    EXPECT_EQ(Files("save0"), before0);
    EXPECT_EQ(Files("save1"), before1);
    EXPECT_TRUE(fs::is_empty("save0/usb_csv"));
    EXPECT_TRUE(fs::is_empty("save1/usb_csv"));
    EXPECT_TRUE(fs::is_empty("save0/tmp"));
}

// Ghosts, photos and logs of a save folder, as the export lists them.
void Records(const std::string& save, bool shortPhoto) {
    Write(save + "/ghost/pin/a.gst", "ghost a");
    Write(save + "/ghost/pin/deep/b.bin", "ghost b");
    Write(save + "/ghost/pin/skip.txt", "not listed");
    // Blanks and leading dots in a name must survive the copy; the stick test expects both files
    // under these names.
    Write(save + "/ghost/pin/with blank.gst", "blank");
    Write(save + "/ghost/pin/..bin", "dots");
    Write(save + "/tmp/kxjv/io.log", "log");
    // Both folders must exist, since writeWithRetry() puts a copy of the photo into each save
    // folder.
    for (const char* d : {"save0/ghost/camera", "save1/ghost/camera"}) fs::create_directories(d);
    std::string photo(shortPhoto ? 100 : nsTestModeExport::PHOTO_BYTES, '\x01');
    ASSERT_TRUE(clFileSaveSystem::writeWithRetry("ghost/camera/p1.bin", photo.data(),
                                                 static_cast<unsigned>(photo.size())));
}

// A mount point that answers "mounted" while the files land in the local
// folder: after the unmount the CSV is still there, so the export failed.
TEST_F(ExportTest, CsvStillThereAfterTheUnmountFails) {
    Records("save0", false);
    // Replaces the mount check, so the export goes on to write although the recorded mount did
    // nothing.
    m_src.isMountPoint = [](const std::string&) { return true; };
    int dumps = 0;
    m_src.dump = [&](const std::string& path) {
        ++dumps;
        Write(path, "<xml/>");
        return true;
    };
    EXPECT_EQ(m_store->OutCsvFile(m_src), 2);
    EXPECT_EQ(dumps, 1);  // the check after the unmount ends the export
    const std::vector<clCommandRunner::tdArgv> cmds = Commands();
    // One mount and one umount: save1 is not tried after a failure at this point.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1], (clCommandRunner::tdArgv{"umount", "./save0/usb_csv/"}));
}

// The check after the unmount, on its own: the CSV at the mount point, a copy
// in the save folder itself (removed) or neither.
TEST_F(ExportTest, AdmissionDecisionTellsWhereTheCsvWent) {
    const std::string csv = std::string(kName) + "/" + kName + "_bookkeeping.csv";
    struct {
        const char* what;
        const char* at;  // where a copy of the CSV lies before the check, or null
        int result;
    } cases[] = {
        {"gone with the stick", nullptr, 1},
        {"still at the mount point", "save1/usb_csv/", 2},
        {"left in the save folder", "save1/", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row. The CSV at the mount point outlives its own row and would
        // otherwise decide the next result.
        fs::remove_all("save1/usb_csv");
        fs::remove_all(std::string("save1/") + kName);
        if (c.at) Write(c.at + csv, "csv");
        EXPECT_EQ(m_store->AdmissionDecision(csv.c_str(), "save1"), c.result);
        EXPECT_EQ(Commands(), (std::vector<clCommandRunner::tdArgv>{{"umount", "./save1/usb_csv/"}}));
        EXPECT_FALSE(fs::exists("save1/" + csv));
    }
}

TEST_F(ExportTest, ThePlainMountAndUnmountOfTheStick) {
    char name[] = "unused.csv";
    m_store->UsbMount("save1");
    m_store->UsbOutFile(name, "save0");
    // UsbMount() releases /media/usbdisk before it mounts, and passes no uid option, unlike
    // OutCsvFile(). UsbOutFile() issues an umount in which the file name does not appear.
    const std::vector<clCommandRunner::tdArgv> want = {
        {"umount", "/media/usbdisk"},
        {"mount", "-t", "vfat", "/dev/sdb1", "./save1/usb_csv"},
        {"umount", "./save0/usb_csv/"},
    };
    EXPECT_EQ(Commands(), want);
}

// A stand-in of the root commands on PATH: "mount" marks the stick as in,
// "umount" moves what was written at the mount point onto the "stick".
class ExportStickTest : public ExportTest {
protected:
    // Recording has to be off, or the scripts would not run. The rest of the setup comes from
    // ExportTest.
    void SetUp() override {
        ExportTest::SetUp();
        clCommandRunner::getInstance().setRecord(false);
        m_bin = m_dir.file("bin");
        fs::create_directories(m_bin);
        // The loop leaves the last argument, the mount point, in $last. The marker .in made there
        // is what the isMountPoint check below looks for.
        Script("mount", "for last; do :; done\ntouch \"$last/.in\"\n");
        // The marker is removed before the copy so that it does not reach the stick; the glob in
        // the last rm would not match a dot file.
        Script("umount", "mkdir -p \"" + m_dir.file("stick") +
                             "\"\n"
                             "rm -f \"$1/.in\"\ncp -r \"$1\"/. \"" +
                             m_dir.file("stick") + "\"/\nrm -rf \"$1\"/*\n");
        m_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The script folder goes in front so that its commands are found before the system's. The
        // old PATH stays behind it because the scripts themselves need touch, cp and rm.
        setenv("PATH", (m_bin + ":" + m_path).c_str(), 1);
        m_src.isMountPoint = [](const std::string& point) { return fs::exists(point + "/.in"); };
        m_src.commandTimeoutMs = 20000;
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        ExportTest::TearDown();
    }
    // The mode is set because a freshly written file has no execute bit and could not be started
    // as a command.
    void Script(const std::string& name, const std::string& body) {
        const std::string path = m_bin + "/" + name;
        Write(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
    }
    std::string m_bin, m_path;
};

TEST_F(ExportStickTest, TheWholeTreeGoesOntoTheStick) {
    Records("save0", false);
    m_src.dump = [](const std::string& path) {
        Write(path, "<xml/>");
        return true;
    };
    EXPECT_EQ(m_store->OutCsvFile(m_src), 1);
    const std::string n = kName;
    // In the sorted order of Files(). The photo appears twice, raw below ghost/camera and
    // converted below camera_bmp, and skip.txt is absent.
    const std::vector<std::string> expected = {
        n + "/" + n + "_bookkeeping.csv", n + "/" + n + "_ghost.xml",      n + "/camera_bmp/p1.bmp",
        n + "/ghost/camera/p1.bin",       n + "/ghost/pin/..bin",          n + "/ghost/pin/a.gst",
        n + "/ghost/pin/deep/b.bin",      n + "/ghost/pin/with blank.gst", n + "/tmp/kxjv/io.log"};
    EXPECT_EQ(Files(m_dir.file("stick")), expected);
    EXPECT_EQ(Read(m_dir.file("stick") + "/" + n + "/ghost/pin/deep/b.bin"), "ghost b");
    EXPECT_EQ(fs::file_size(m_dir.file("stick") + "/" + n + "/camera_bmp/p1.bmp"), 57626u);
    // The staging CSV stays; the bare mount point is empty again.
    EXPECT_EQ(Read("save0/tmp/" + n + "/" + n + "_bookkeeping.csv"),
              Read(m_dir.file("stick") + "/" + n + "/" + n + "_bookkeeping.csv"));
    EXPECT_TRUE(fs::is_empty("save0/usb_csv"));
}

TEST_F(ExportStickTest, AShortPhotoMovesToTheSecondFolderAndAFailedLogCopyStillExports) {
    Records("save0", false);
    // A short photo only the first folder lists.
    const std::string bad(100, '\x02');
    ASSERT_TRUE(clFileSaveSystem::writeWithRetry("ghost/camera/short.bin", bad.data(), 100));
    // The assertion also proves that the write had reached save1. From here on save0 lists p1.bin
    // and short.bin, save1 just p1.bin.
    ASSERT_TRUE(fs::remove("save1/ghost/camera/short.bin"));
    Write("save1/tmp/kxjv/a.log", "log one");
    fs::create_symlink("missing", "save1/tmp/kxjv/b.log");  // listed, cannot be read
    // save0 fails on short.bin, then save1 succeeds in spite of b.log. The staging CSVs found in
    // both tmp folders below show that both were tried.
    EXPECT_EQ(m_store->OutCsvFile(m_src), 1);
    const std::string n = kName, stick = m_dir.file("stick") + "/" + n;
    EXPECT_TRUE(fs::exists(stick + "/" + n + "_bookkeeping.csv"));
    EXPECT_TRUE(fs::exists(stick + "/camera_bmp/p1.bmp"));
    EXPECT_FALSE(fs::exists(stick + "/camera_bmp/short.bmp"));
    EXPECT_TRUE(fs::exists("save0/tmp/" + n + "/" + n + "_bookkeeping.csv"));
    EXPECT_TRUE(fs::exists("save1/tmp/" + n + "/" + n + "_bookkeeping.csv"));
}

// A CSV of the same name lying in the save folder itself fails the export
// after the stick took its files, and is removed.
TEST_F(ExportStickTest, ACsvLeftInTheSaveFolderFailsAndIsRemoved) {
    // This must equal the path the export derives from m_src, so that the leftover is taken for
    // its own CSV.
    const std::string n = kName, left = "save0/" + n + "/" + n + "_bookkeeping.csv";
    Write(left, "an earlier CSV");
    EXPECT_EQ(m_store->OutCsvFile(m_src), 2);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(m_dir.file("stick") + "/" + n + "/" + n + "_bookkeeping.csv"));
}

}  // namespace
