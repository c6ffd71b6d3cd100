// The demo's recordings and cue list: byte-exact loads of the generated race,
// and every loader on missing, short and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "common/CSVObject.h"
#include "mkdata/Mkdata.h"
#include "seq/attract/AttractDemoData.h"
#include "support/TestSupport.h"

namespace {

using nsTest::clTempDir;

// Relative to the root and closed by a slash, so file names are appended directly.
const char* const kDir = "data/atract/slow_run/london/";

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // An ofstream doesn't create directories, so the parents have to exist before it opens the
    // file.
    boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies the object's memory as it stands, padding included, so T must be a plain record without
// pointers or owned memory.
template <class T>
std::string Bytes(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Eight bytes: the first frame, then the frame after the last one. Window(100, 103) covers three
// frames.
std::string Window(int32_t first, int32_t last) { return Bytes(first) + Bytes(last); }

// A car frame whose body x and shown flag tell it apart.
std::string CarFrame(float x, uint8_t shown = 1) {
    // One frame is the display, effect and hit records in this order: 600 + 212 + 112 = 924 bytes.
    // Changing the order or a record's size breaks the offsets used in the tests below.
    ek::SInfoCarDisp d = DefaultCarDisp();
    d.bVisible = shown;
    d.mBody.m[12] = x;
    ek::SInfoCarEffect e{};
    e.vVelocity.x = x;
    ek::SInfoCarHit h{};
    h.nCount = 3;
    return Bytes(d) + Bytes(e) + Bytes(h);
}

// Frame i has body x = base + i, so a test can tell from x alone which frame ended up in a list.
std::string CarRun(int n, float base = 0) {
    std::string out;
    for (int i = 0; i < n; ++i) out += CarFrame(base + static_cast<float>(i));
    return out;
}

// Each camera frame is a 92-byte record followed by one flag byte, 93 in all. Only frame 1 has its
// flag set, which shows that flags stay with their own frames.
std::string CameraRun(int n, float base = 0) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        ek::SInfoCarCamera c{};
        c.mCamera.m[12] = base + static_cast<float>(i);
        c.fFov = 0.8f;
        out += Bytes(c) + std::string(1, i == 1 ? '\x01' : '\0');
    }
    return out;
}

// A complete small recording of n frames: player, seven rivals, HUD and both cameras.
void WriteRecording(const std::string& root, int n) {
    const std::string dir = root + "/" + kDir;
    // The frame count comes from this window, so each file below has to hold n frames as well.
    WriteFile(dir + "frame_param.bin", Window(100, 100 + n));
    WriteFile(dir + "player.bin", CarRun(n));
    // Rival r starts at x = 100 * r, which keeps the seven runs apart.
    for (int r = 0; r < 7; ++r) WriteFile(dir + "atract_rival" + std::to_string(r) + ".bin", CarRun(n, 100.0f * r));
    // The HUD file has 200 bytes for each frame.
    WriteFile(dir + "2dinfo_play.bin", std::string(static_cast<std::size_t>(200 * n), '\x02'));
    WriteFile(dir + "camera.bin", CameraRun(n));
    WriteFile(dir + "camera_lon.bin", CameraRun(n, 1000));
}

class AttractDemoDataTest : public ::testing::Test {
protected:
    std::string Root() const { return m_dir.path() + "/"; }
    // Drops the result of LoadAll, for tests that look at the lists and flags. Tests of the result
    // itself call LoadAll directly.
    clAttractDemoData Load() {
        clAttractDemoData d(Root());
        d.LoadAll("london");
        return d;
    }
    // The framework builds a new fixture for each test, so files don't carry over between tests;
    // rounds of a loop inside one test do share the directory.
    clTempDir m_dir;
};

TEST_F(AttractDemoDataTest, TheGeneratedRaceLoadsByteForByte) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("atract/demo", m_dir.path(), error)) << error;
    clAttractDemoData d(Root());
    ASSERT_TRUE(d.LoadAll("london"));
    EXPECT_EQ(d.frame, 2400);
    EXPECT_EQ(d.endFrame, 4400);  // STOP lengthens the demo, not the window
    ASSERT_TRUE(d.Playable());
    // 4400 - 2400, as the end frame is not part of the window.
    const int n = 2000;
    ASSERT_EQ(d.playerRun.disp.size(), static_cast<std::size_t>(n));
    const std::string player = ReadFile(m_dir.file(std::string(kDir) + "player.bin"));
    // The first, a middle and the last frame: a wrong record size would shift the later ones even
    // if frame 0 matched.
    for (int i : {0, 1234, n - 1}) {
        const char* at = player.data() + static_cast<std::size_t>(i) * 924;
        EXPECT_EQ(std::memcmp(at, &d.playerRun.disp[static_cast<std::size_t>(i)], 600), 0) << i;
        EXPECT_EQ(std::memcmp(at + 600, &d.playerRun.effect[static_cast<std::size_t>(i)], 212), 0) << i;
        EXPECT_EQ(std::memcmp(at + 812, &d.playerRun.hit[static_cast<std::size_t>(i)], 112), 0) << i;
    }
    const std::string camera = ReadFile(m_dir.file(std::string(kDir) + "camera.bin"));
    // Steps by 93 bytes but compares 92, because the flag byte is kept outside the camera record.
    EXPECT_EQ(std::memcmp(camera.data() + 93 * 500, &d.cameraRun[500], 92), 0);
    EXPECT_EQ(d.cameraRun.size(), d.replayCameraRun.size());
    EXPECT_EQ(d.hudRun.rival.size(), static_cast<std::size_t>(n));
    for (int r = 0; r < 11; ++r) EXPECT_EQ(d.rivalPresent[r], r < 7) << r;
    // The showcase: 400 records, its window and 13 break-object lists.
    EXPECT_EQ(d.productFrameCount, 400u);
    EXPECT_EQ(d.product.breakFirstFrame, 0);
    // This range includes its last frame, unlike the race window: 0 to 332 gives the 333 matrices
    // expected in each list below.
    EXPECT_EQ(d.product.breakLastFrame, 332);
    EXPECT_EQ(d.product.productKeyFrame, 320);
    EXPECT_FLOAT_EQ(d.product.fov, 0.8f);
    EXPECT_TRUE(d.ShowcasePlayable());
    // The object lists cover the showcase's first to its last record.
    for (const auto& list : d.breakObjectMats) EXPECT_EQ(list.size(), 333u);
    // The cars race: the player moves through the window and the rivals are near it.
    const float* a = d.playerRun.disp.front().mBody.m;
    const float* b = d.playerRun.disp.back().mBody.m;
    // Adds the changes in x and z between the first and last frame, so a player who stands still
    // fails.
    EXPECT_GT(std::abs(a[12] - b[12]) + std::abs(a[14] - b[14]), 1000.0f);
    EXPECT_EQ(ReadFile(m_dir.file("data/atract/ghost/camera/jp/atr_movie_photo_3_s.bin")).size(), 57600u);
}

TEST_F(AttractDemoDataTest, TheWindowDecidesWhatIsRead) {
    // Refused are an empty window, one starting at frame 0, one that runs backwards, and five
    // bytes where two 32-bit numbers need eight. Window(1, 2) is the smallest that loads, with one
    // frame.
    struct {
        std::string bytes;
        bool loads;
    } cases[] = {
        {Window(100, 100), false}, {Window(0, 50), false}, {Window(50, 40), false},
        {Window(1, 2), true},      {std::string(5, '\x01'), false},
    };
    for (const auto& c : cases) {
        WriteRecording(m_dir.path(), 1);
        // Has to follow WriteRecording, which writes its own valid window on each round.
        WriteFile(m_dir.file(std::string(kDir) + "frame_param.bin"), c.bytes);
        clAttractDemoData d(Root());
        EXPECT_EQ(d.LoadAll("london"), c.loads);
        EXPECT_EQ(d.playerRun.disp.size(), c.loads ? 1u : 0u);
        if (!c.loads) {
            // A refused window isn't kept in part: even the row with first frame 100 leaves 0
            // here.
            EXPECT_EQ(d.frame, 0);
        }
    }
}

TEST_F(AttractDemoDataTest, ShortAndMissingFilesGiveSafeLists) {
    WriteRecording(m_dir.path(), 3);
    // A short player file: the missing frame is a hidden default car.
    const std::string player = CarRun(3);
    // Two whole frames and 100 bytes of the third. The cut falls inside the 600-byte display
    // record, so nothing of frame 2 is usable.
    WriteFile(m_dir.file(std::string(kDir) + "player.bin"), player.substr(0, 924 * 2 + 100));
    boost::filesystem::remove(m_dir.file(std::string(kDir) + "camera_lon.bin"));
    boost::filesystem::remove(m_dir.file(std::string(kDir) + "tire_mat.bin"));
    clAttractDemoData d = Load();
    ASSERT_EQ(d.playerRun.disp.size(), 3u);
    // Frame 1 lies before the cut and keeps its recorded x.
    EXPECT_EQ(d.playerRun.disp[1].mBody.m[12], 1.0f);
    EXPECT_EQ(d.playerRun.disp[2].bVisible, 0);
    EXPECT_EQ(d.playerRun.disp[2].mTire[3].m[15], 1.0f);
    // No replay camera: nothing unread is kept.
    EXPECT_TRUE(d.replayCameraRun.empty());
    // The flags come from the main camera file, so they are there even though the replay camera is
    // missing.
    ASSERT_EQ(d.cameraFlags.size(), 3u);
    EXPECT_FALSE(d.cameraFlags[0]);
    EXPECT_TRUE(d.cameraFlags[1]);
    // No tyre files: eight identity matrices in every list.
    for (const auto& list : d.wheelMats) {
        ASSERT_EQ(list.size(), 8u);
        // The diagonal of an identity adds up to 4; a zeroed matrix would give 0.
        for (const auto& m : list) EXPECT_EQ(m.m[0] + m.m[5] + m.m[10] + m.m[15], 4.0f);
    }
    EXPECT_TRUE(d.Playable());
}

TEST_F(AttractDemoDataTest, RivalCountAndTheSlotsThatNeverShow) {
    WriteRecording(m_dir.path(), 2);
    // Fills slots 7 to 10 too, so the first load finds all eleven rivals.
    for (int r = 7; r < 11; ++r)
        WriteFile(m_dir.file(std::string(kDir) + "atract_rival" + std::to_string(r) + ".bin"), CarRun(2));
    EXPECT_TRUE(Load().rivalsComplete);
    for (int r = 0; r < 11; ++r) {
        if (r != 3 && r != 5 && r != 6 && r != 8 && r != 9) continue;
        boost::filesystem::remove(m_dir.file(std::string(kDir) + "atract_rival" + std::to_string(r) + ".bin"));
    }
    // Six files left (0, 1, 2, 4, 7, 10): not enough.
    clAttractDemoData d = Load();
    // The limit lies between six and seven files: the seven that WriteRecording makes are enough
    // for Playable in the other tests.
    EXPECT_FALSE(d.rivalsComplete);
    EXPECT_FALSE(d.Playable());
    EXPECT_TRUE(d.rivalRuns[3].disp.empty());
    // A run stays in the slot of its file number. The gap at 3 stays empty and rival 10 isn't
    // moved down to fill it.
    EXPECT_EQ(d.rivalRuns[10].disp.size(), 2u);
}

TEST_F(AttractDemoDataTest, TheShowcaseRecordingIsBoundedByItsFile) {
    WriteRecording(m_dir.path(), 2);
    // The smaller of the header's count and the records in the file wins: a count of 0x7fffffff
    // with 3 records loads 3, and a count of 2 with 5 records loads 2.
    struct {
        uint32_t count;
        int records;
        uint32_t loaded;
    } cases[] = {{0x7fffffffu, 3, 3}, {2, 5, 2}, {0, 2, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        // The file starts with a 32-bit count, followed by records laid out like those of the
        // player file.
        WriteFile(m_dir.file("data/atract/product_player.bin"), Bytes(c.count) + CarRun(c.records));
        WriteFile(m_dir.file("data/atract/product_param.csv"), "h\n0.8,1,2,3,4,5,6,0,1,1\n");
        clAttractDemoData d = Load();
        EXPECT_TRUE(d.productFileOpen) << c.count;
        EXPECT_EQ(d.productFrameCount, c.loaded) << c.count;
        EXPECT_EQ(d.productRun.disp.size(), c.loaded);
        EXPECT_EQ(d.ShowcasePlayable(), c.loaded >= 2) << c.count;
        EXPECT_TRUE(d.runFileOpen);  // the player's flag is its own
    }
    // Without the showcase file only the showcase is lost; the race itself still plays.
    boost::filesystem::remove(m_dir.file("data/atract/product_player.bin"));
    clAttractDemoData d = Load();
    EXPECT_FALSE(d.productFileOpen);
    EXPECT_FALSE(d.ShowcasePlayable());
    EXPECT_TRUE(d.Playable());
}

TEST_F(AttractDemoDataTest, BreakObjectListsHoldTheirLastMatrix) {
    WriteRecording(m_dir.path(), 2);
    // The cells 100 and 199 ask for 100 frames, far more than the file written below holds.
    WriteFile(m_dir.file("data/atract/product_param.csv"), "h\n0.8,1,2,3,4,5,6,100,199,150\n");
    // One frame and the first half of the next: the cut-short frame's missing
    // matrices are identities, and the lists end with what the file holds.
    std::string frames;
    // The matrices lie frame by frame, 13 objects each, so object k of frame f is number 13 * f +
    // k. Object 5 of frame 1 is number 18, the last one written; object 8 would be number 21.
    for (int i = 0; i < 13 + 6; ++i) {
        clMatrix44f m;
        m.m[12] = static_cast<float>(i);
        frames += Bytes(m);
    }
    WriteFile(m_dir.file("data/atract/break_object_mat/break_object_mat.bin"), frames);
    clAttractDemoData d = Load();
    for (const auto& list : d.breakObjectMats) ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(d.breakObjectMats[5][0].m[12], 5.0f);
    EXPECT_EQ(d.breakObjectMats[5][1].m[12], 18.0f);
    EXPECT_EQ(d.breakObjectMats[8][1].m[12], 0.0f);  // identity past the file's end
    clMatrix44f m;
    // A frame past the end gives the list's last matrix, so the object stays where it stopped.
    EXPECT_TRUE(d.BreakObjectMat(5, 10000, &m));
    EXPECT_EQ(m.m[12], 18.0f);
    // Nothing has been loaded here, so there is no last matrix to hold and the call reports false.
    clAttractDemoData empty(Root());
    EXPECT_FALSE(empty.BreakObjectMat(5, 0, &m));
}

// Damaged windows read only what the files hold: a window of 2^31 frames once
// reserved every list to it (bad_alloc at the attract demo).
TEST_F(AttractDemoDataTest, DamagedWindowsAreBoundedByTheFiles) {
    WriteRecording(m_dir.path(), 3);
    // Asks for 2147483646 frames. The number is kept in endFrame, but the lists must follow the
    // files.
    WriteFile(m_dir.file(std::string(kDir) + "frame_param.bin"), Window(1, 0x7fffffff));
    WriteFile(m_dir.file(std::string(kDir) + "player.bin"), CarRun(2));
    clAttractDemoData d = Load();
    EXPECT_EQ(d.endFrame, 0x7fffffff);
    // The rivals hold three frames: the short player is padded to them.
    EXPECT_EQ(d.playerRun.disp.size(), 3u);
    EXPECT_EQ(d.rivalRuns[0].disp.size(), 3u);
    EXPECT_EQ(d.cameraRun.size(), 3u);
    EXPECT_EQ(d.hudRun.play.size(), 3u);
    // The size alone would not show a large reserve, so the capacity is checked as well.
    EXPECT_LE(d.playerRun.disp.capacity(), 3u);
    EXPECT_TRUE(d.rivalRuns[8].disp.empty());
    EXPECT_EQ(d.rivalRuns[8].disp.capacity(), 0u);  // no file, nothing reserved
    EXPECT_TRUE(d.Playable());

    struct {
        const char* cells;
        // Matrices expected in each list. Both ends count, so "7,7" is one frame; for the first
        // row, last - first + 1 would be 2147483649, more than an int holds.
        std::size_t listed;
    } breakCases[] = {
        {"-1,2147483647", 0},    // would overflow the frame count
        {"0,5000000", 1},        // far past the one frame the file holds
        {"2147483647,-1", 0},    // last before first
        {"7,7", 1},
    };
    // One frame: 13 matrices of 64 bytes.
    std::string oneFrame(static_cast<std::size_t>(13 * 64), '\0');
    WriteFile(m_dir.file("data/atract/break_object_mat/break_object_mat.bin"), oneFrame);
    for (const auto& c : breakCases) {
        WriteFile(m_dir.file("data/atract/product_param.csv"), std::string("h\n0.8,1,2,3,4,5,6,") + c.cells + ",1\n");
        clAttractDemoData b = Load();
        for (const auto& list : b.breakObjectMats) {
            EXPECT_EQ(list.size(), c.listed) << c.cells;
            EXPECT_LE(list.capacity(), 1u) << c.cells;
        }
    }
}

TEST_F(AttractDemoDataTest, SpecialTyreFileCoversCarsZeroToThreeAndSix) {
    WriteRecording(m_dir.path(), 1);
    std::string course;
    for (int k = 0; k < 8; ++k)
        for (int w = 0; w < 4; ++w) {
            clMatrix44f m;
            // Tags each matrix with its car and wheel in element 12: car 5, wheel 2 is 52.
            m.m[12] = static_cast<float>(10 * k + w);
            course += Bytes(m);
        }
    WriteFile(m_dir.file(std::string(kDir) + "tire_mat.bin"), course);
    std::string special;
    for (int r = 0; r < 5; ++r) {
        ek::SInfoCarDisp d = DefaultCarDisp();
        // The special file is tagged in element 13 instead, so the two sources can be told apart
        // in a single matrix.
        for (int w = 0; w < 4; ++w) d.mTire[w].m[13] = static_cast<float>(100 + r);
        special += Bytes(d);
    }
    // This file lies above the course directory and is not tied to london.
    WriteFile(m_dir.file("data/atract/slow_run/tire_mat_sp.bin"), special);
    clAttractDemoData d = Load();
    // Records 0 to 3 belong to cars 0 to 3, but record 4 belongs to car 6. Cars 4, 5 and 7 have no
    // special record and expect 0.
    const float special13[8] = {100, 101, 102, 103, 0, 0, 104, 0};
    for (int k = 0; k < 8; ++k) {
        ek::SInfoCarDisp disp = DefaultCarDisp();
        d.ApplyWheels(disp, k);
        EXPECT_EQ(disp.mTire[2].m[13], special13[k]) << k;
        const bool fromCourse = k == 4 || k == 5 || k == 7;
        // Cars with a special record show 0 in element 12, so the special matrix replaces the
        // course one and isn't mixed with it. Car 4 keeps its course tag, 42 for wheel 2.
        EXPECT_EQ(disp.mTire[2].m[12], fromCourse ? static_cast<float>(10 * k + 2) : 0.0f) << k;
    }
    // The older eight-record file appends to the lists.
    d.LoadTireMat();
    EXPECT_EQ(d.wheelMats[0].size(), 16u);
}

TEST(AttractCueListTest, ReadsEveryCueKind) {
    clCSVObject csv;
    csv.loadString(
        "NAME,VALUES\n"
        "SLOW,100,200,0.5,0.05,0.02,0.2,120,180,1\n"
        "GOAL,3800\n"
        "BREAKANIME,50,60,90,0.3,0.1,0.1,0.1,70,80\n"
        "SLOW,300,400\n"
        "GOAL,3900\n"
        "DEMOFACE,10,20,4,1.5,5,0.5\n"
        "STOP,3000,3060\n"
        "NOVISIB_BREAK,7,9\n"
        "CHANGEFACE,1,2,3,4\n"
        "NITRO,500,501\n"
        "OTHER,1,2\n"
        "\n"
        "CUTFRAME,1,2\n");
    stAttractCueList c;
    c.Read(csv);
    // SLOW lines are collected in file order, while a later GOAL line replaces the earlier one.
    ASSERT_EQ(c.slowList.size(), 2u);
    const stSlowParam& s = c.slowList[0];
    EXPECT_EQ(s.start, 100);
    EXPECT_EQ(s.end, 200);
    EXPECT_FLOAT_EQ(s.startRate, 0.5f);
    // The columns don't keep one order: the rise step comes before the fall step, but the frame
    // where the fall starts comes before that of the rise. Swapping either pair would still read
    // without an error.
    EXPECT_FLOAT_EQ(s.riseStep, 0.05f);
    EXPECT_FLOAT_EQ(s.fallStep, 0.02f);
    EXPECT_FLOAT_EQ(s.lowestRate, 0.2f);
    EXPECT_EQ(s.fallFrom, 120);
    EXPECT_EQ(s.riseFrom, 180);
    EXPECT_EQ(s.cameraMode, 1);
    // A short line reads 0 for what it lacks.
    EXPECT_EQ(c.slowList[1].end, 400);
    EXPECT_EQ(c.slowList[1].startRate, 0.0f);
    EXPECT_EQ(c.slowList[1].cameraMode, 0);
    EXPECT_EQ(c.goalFrame, 3900);  // the last GOAL wins
    ASSERT_EQ(c.demoObjectCues.size(), 1u);
    // BREAKANIME has its own start frame ahead of the slow range, so its later columns are shifted
    // by one against SLOW.
    const stAttractDemoObjParam& o = c.demoObjectCues[0];
    EXPECT_EQ(o.startFrame, 50);
    EXPECT_EQ(o.slowStart, 60);
    EXPECT_EQ(o.slowEnd, 90);
    EXPECT_FLOAT_EQ(o.startRate, 0.3f);
    EXPECT_EQ(o.fallFrom, 70);
    EXPECT_EQ(o.riseFrom, 80);
    // After the two frames, car and scale take turns: car 4 at 1.5, then car 5 at 0.5.
    EXPECT_EQ(c.faceCue.carA, 4);
    EXPECT_FLOAT_EQ(c.faceCue.scaleA, 1.5f);
    EXPECT_FLOAT_EQ(c.faceCue.scaleB, 0.5f);
    // 3060 - 3000: the stop's end frame isn't counted.
    EXPECT_EQ(c.StopLength(), 60);
    EXPECT_EQ(c.hiddenBreakTo, 9);
    EXPECT_EQ(c.changeFace[3], 4);
    ASSERT_EQ(c.nitroRanges.size(), 1u);
    // The line with the unknown name OTHER is passed over, but the empty line ends the reading, so
    // CUTFRAME isn't reached.
    EXPECT_TRUE(c.frameCuts.empty());  // after the empty line
}

TEST(AttractCueListTest, AnEmptyFirstLineYieldsNoCues) {
    clCSVObject csv;
    csv.loadString("\nGOAL,5\nSLOW,1,2\n");
    stAttractCueList c;
    c.Read(csv);
    // The reading ends before the GOAL line, and goalFrame keeps its starting value of 0.
    EXPECT_EQ(c.goalFrame, 0);
    EXPECT_TRUE(c.slowList.empty());
}

TEST(AttractSlowMotionTest, BlendsRecordsAndKeepsTheFlagsOfTheEarlierOne) {
    std::vector<ek::SInfoCarDisp> disp(2, DefaultCarDisp());
    // The flags differ between the two records, so the checks show which record they were taken
    // from.
    disp[0].bVisible = 0;
    disp[1].bVisible = 1;
    disp[0].mBody.m[12] = 10, disp[1].mBody.m[12] = 20;
    disp[0].fSpinAngle[3] = 1, disp[1].fSpinAngle[3] = 3;
    std::vector<ek::SInfoCarEffect> fx(2, ek::SInfoCarEffect{});
    fx[0].bFlag = 7, fx[1].bFlag = 9;
    fx[0].fNitroVapour = 0, fx[1].fNitroVapour = 1;
    fx[0].fStartSmoke = 5, fx[1].fStartSmoke = 6;
    std::vector<ek::SInfoCarHit> hit(2, ek::SInfoCarHit{});
    hit[0].nCount = 2;
    hit[1].vPoint[7].x = 4;
    std::vector<ek::SInfoCarCamera> cam(2, ek::SInfoCarCamera{});
    cam[1].mCamera.m[14] = 8;
    // Each blended value is a + (b - a) * p. At p = 1.1 the body x is 10 + 10 * 1.1 = 21 and the
    // spin is 1 + 2 * 1.1 = 3.2, so p is not held at 1.
    struct {
        float p, x, spin, vapour, point, camZ;
    } cases[] = {
        {0.0f, 10, 1, 0, 0, 0},
        {0.5f, 15, 2, 0.5f, 2, 4},
        {1.1f, 21, 3.2f, 1.1f, 4.4f, 8.8f},  // extrapolates
    };
    for (const auto& c : cases) {
        ek::SInfoCarDisp d = DefaultCarDisp();
        nsAttractSlow::SlowMoitonBody(d, disp, 0, c.p);
        // The car stays hidden even at p = 1.1, where the position is already past the visible
        // record.
        EXPECT_EQ(d.bVisible, 0) << c.p;
        EXPECT_FLOAT_EQ(d.mBody.m[12], c.x) << c.p;
        EXPECT_FLOAT_EQ(d.fSpinAngle[3], c.spin) << c.p;
        ek::SInfoCarEffect e{};
        nsAttractSlow::SlowEffect(e, fx, 0, c.p);
        EXPECT_EQ(e.bFlag, 7);
        EXPECT_FLOAT_EQ(e.fNitroVapour, c.vapour) << c.p;
        // The start smoke is taken from the earlier record like the flag, and not blended towards
        // 6.
        EXPECT_FLOAT_EQ(e.fStartSmoke, 5) << c.p;
        ek::SInfoCarHit h{};
        nsAttractSlow::SlowHit(h, hit, 0, c.p);
        // The count is 8 whatever the record says, here 2, and point 7 is blended although it lies
        // beyond the recorded count.
        EXPECT_EQ(h.nCount, 8);
        EXPECT_FLOAT_EQ(h.vPoint[7].x, c.point) << c.p;
        clMatrix44f v;
        nsAttractSlow::SlowMotionCameraMat(v, cam, 0, c.p);
        EXPECT_FLOAT_EQ(v.m[14], c.camZ) << c.p;
    }
    // The last record alone: no read past the list.
    ek::SInfoCarDisp d = DefaultCarDisp();
    // Index 1 has no following record to blend with, so the record is used as it is and p has no
    // effect: 20, not a value carried on past it.
    nsAttractSlow::SlowMoitonBody(d, disp, 1, 1.5f);
    EXPECT_FLOAT_EQ(d.mBody.m[12], 20);
    clMatrix44f v;
    nsAttractSlow::SlowMotionCameraMat(v, cam, 1, 1.7f);
    EXPECT_FLOAT_EQ(v.m[14], 8);
    // With a list of one, index 0 is also the last, so the same rule holds for the object
    // matrices.
    std::vector<clMatrix44f> objects(1);
    objects[0].m[13] = 3;
    clMatrix44f o;
    nsAttractSlow::SlowMotionBreakObjectMat(o, objects, 0, 0.5f);
    EXPECT_FLOAT_EQ(o.m[13], 3);
}

TEST(AttractSlowMotionTest, TheDefaultDisplayRecordIsAHiddenCar) {
    const ek::SInfoCarDisp d = DefaultCarDisp();
    EXPECT_EQ(d.bVisible, 0);
    EXPECT_EQ(d.bHeadLamp, 0);
    EXPECT_EQ(d.fSpinAngle[0], 0.0f);
    // The body and one sample each of the wheels and tyres. A diagonal sum of 4 with no x offset
    // is what an identity gives.
    for (const clMatrix44f* m : {&d.mBody, &d.mWheel[2], &d.mTire[3]}) {
        EXPECT_EQ(m->m[0] + m->m[5] + m->m[10] + m->m[15], 4.0f);
        EXPECT_EQ(m->m[12], 0.0f);
    }
}

}  // namespace
