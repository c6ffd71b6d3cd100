// The stereoscopic display without GL: its settings file, the strength and
// scene blends, the views' eye offsets and projections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/Config.h"
#include "common/FileSystem.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DFile.h"
#include "support/TestSupport.h"

namespace {

using nsMonitor3DFile::Text;

// Reads in binary so the comparison sees the bytes on disk. A file that can't be opened gives an
// empty string, so a missing file shows up as a failed comparison and not as an error here.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// file is complete before the next line reads it.
void Spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The file's text with the line of `key` replaced by `line` (removed when empty).
std::string WithLine(const std::string& text, const std::string& key, const std::string& line) {
    std::istringstream in(text);
    std::string out, l;
    while (std::getline(in, l)) {
        // The match must start the line and end at the comma: "TYPE" doesn't hit "SWITCH_TYPE,",
        // and a key that is only the beginning of a longer one is passed over.
        if (l.rfind(key + ",", 0) == 0) {
            if (!line.empty()) out += line + "\n";
            continue;
        }
        // getline drops the newline, so it is put back; lines that don't match come out byte for
        // byte as long as the text ends in a newline.
        out += l + "\n";
    }
    return out;
}

// Settings that differ from the built-in ones in every group the tests look at. The two parallax
// sets get different eye widths (62.5 and 70.25), so a mix-up of the sets would show. Most of the
// fractions are exact in binary and survive the trip through text unchanged; 0.00005 is not, and
// is compared with a tolerance.
clMonitor3D::stSetting Varied() {
    clMonitor3D::stSetting s;
    s.use3D = true;
    s.sw = clMonitor3D::SWITCH_3D_MAX;
    s.type = clMonitor3D::TYPE_VMJ_RRMLL;
    s.parallax[0].conf.monitorLength = 358.5f;
    s.parallax[1].conf.monitorLength = 358.5f;
    s.parallax[0].conf.eyeWidth = 62.5f;
    s.parallax[1].conf.eyeWidth = 70.25f;
    s.parallax[1].ratio2D = 0.00005f;  // needs an exponent in the stream's default form
    s.parallax[0].layerRatio[1] = -1.5f;
    s.vmj.shiftPixel = 3;
    s.vmj.erase[1] = true;
    s.vmj.slopeMode = 1;
    s.nfv.debugMode = 7;
    s.nfv.lensPitch = 1.125f;
    s.sprite.useBackMarkerScale = false;
    s.changeTime3D = 2.0f;
    return s;
}

class Monitor3DFileTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.file("monitor_3d.csv"); }
    nsTest::clTempDir m_dir;
};

// Goes settings to text, text to file, file to settings and back to text. Equal text at both ends
// covers whatever Text writes; the single fields checked afterwards catch a value that Text itself
// would drop or distort the same way twice.
TEST_F(Monitor3DFileTest, WriteReadWriteIsByteExactWithItsCommentsAndSmallFloats) {
    const clMonitor3D::stSetting s = Varied();
    const std::string text = Text(s);
    EXPECT_EQ(text.rfind(",,,,,\nLabel,Param1,Param2,Param3,// Comment,\nUSE_3D,TRUE,,,// 立体視モニタを使用するか,\n", 0),
              0u);
    // This comment holds a comma in "(w, h)", so its cell must be quoted; unquoted it would split
    // into two cells.
    EXPECT_NE(text.find("\nMONITOR_SIZE,708,398,,\"// モニターの大きさ(w, h)(単位:mm)\",\n"), std::string::npos);
    EXPECT_NE(text.find("\nVMJ_SLOPE_MODE,DEG24,"), std::string::npos);
    EXPECT_EQ(nsMonitor3DFile::FloatText(0.00005f).find('e'), std::string::npos);
    EXPECT_EQ(nsMonitor3DFile::FloatText(62.5f), "62.5");

    std::string error;
    ASSERT_TRUE(nsMonitor3DFile::WriteFile(Path().c_str(), text, &error)) << error;
    EXPECT_EQ(Slurp(Path()), text);
    clMonitor3D::stSetting back;
    ASSERT_TRUE(nsMonitor3DFile::ReadFile(Path().c_str(), &back));
    EXPECT_EQ(Text(back), text);
    EXPECT_NEAR(back.parallax[1].ratio2D, 0.00005f, 1e-9f);
    EXPECT_EQ(back.type, clMonitor3D::TYPE_VMJ_RRMLL);
    EXPECT_EQ(back.sw, clMonitor3D::SWITCH_3D_MAX);
    EXPECT_FLOAT_EQ(back.parallax[1].conf.eyeWidth, 70.25f);
    EXPECT_FALSE(back.sprite.useBackMarkerScale);

    // The display saves what it read.
    clMonitor3D m(Path().c_str());
    // Nothing was changed between load and save, so the display must reproduce the file exactly.
    EXPECT_TRUE(m.SaveConfig());
    EXPECT_EQ(Slurp(Path()), text);
}

// Each case spoils one line of a good file and reads it twice: through ReadFile for its verdict,
// and through a display for the values that end up live.
TEST_F(Monitor3DFileTest, FaultyCellsAreClampedOrLeaveTheirDefault) {
    const std::string good = Text(Varied());
    const struct {
        const char* key;
        const char* line;
        bool fileUsed;
    } cases[] = {
        {"NFV_DEBUG_MODE", "", false},  // a missing key: the defaults everywhere
        {"USE_3D", "", true},           // these two may be missing
        {"SWITCH_TYPE", "SWITCH_TYPE,3d-max,,,//,", true},
        {"MONITOR_SIZE", "MONITOR_SIZE,800,-5,,//,", true},
        {"NFV_DEBUG_MODE", "NFV_DEBUG_MODE,99,,,//,", true},
        {"3DMAX_EYE_WIDTH", "3DMAX_EYE_WIDTH,40,,,//,", true},
    };
    for (const auto& c : cases) {
        Spit(Path(), WithLine(good, c.key, c.line));
        clMonitor3D::stSetting s;
        EXPECT_EQ(nsMonitor3DFile::ReadFile(Path().c_str(), &s), c.fileUsed) << c.key;
        clMonitor3D m(Path().c_str());
        const clMonitor3D::stSetting& live = m.GetSetting();
        // A rejected file contributes nothing. The good text holds TYPE_VMJ_RRMLL and a length of
        // 358.5, yet the live values are the defaults, side by side and 750.
        if (!c.fileUsed) {
            EXPECT_FALSE(live.use3D);
            EXPECT_EQ(live.type, clMonitor3D::TYPE_SIDE_BY_SIDE);
            EXPECT_FLOAT_EQ(live.parallax[0].conf.monitorLength, 750.0f);
            continue;
        }
        // One bad or absent optional line doesn't cost the others: the type still comes from the
        // file.
        EXPECT_EQ(live.type, clMonitor3D::TYPE_VMJ_RRMLL) << c.key;
        const std::string key = c.key;
        if (key == "USE_3D") {
            EXPECT_FALSE(live.use3D);
        }
        // The name is not accepted in lower case, so the strength falls back to 2D although the
        // unspoiled file has the 3D maximum.
        if (key == "SWITCH_TYPE") {
            EXPECT_EQ(live.sw, clMonitor3D::SWITCH_2D);
        }
        // The -5 is clamped to 0 while the valid 800 beside it is kept. The one line feeds both
        // parallax sets, hence the check on set 1 as well.
        if (key == "MONITOR_SIZE") {
            EXPECT_FLOAT_EQ(live.parallax[0].conf.monitorWidth, 800.0f);
            EXPECT_FLOAT_EQ(live.parallax[0].conf.monitorHeight, 0.0f);
            EXPECT_FLOAT_EQ(live.parallax[1].conf.monitorHeight, 0.0f);
            // A zero height still gives finite matrices.
            EXPECT_TRUE(std::isfinite(m.GetFovy(4)));
            clMatrix44f p;
            ASSERT_TRUE(m.GetPerspectiveMatrix(0, &p));
            for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(p[i])) << i;
        }
        if (key == "NFV_DEBUG_MODE") {
// 99 is clamped to the upper end of the range, 10, and not reset to a default.
EXPECT_EQ(live.nfv.debugMode, 10);
}
        // This key belongs to set 1 alone: its eye width becomes 40, set 0 keeps 62.5, and set 1's
        // other values stay as the file has them.
        if (key == "3DMAX_EYE_WIDTH") {
            EXPECT_FLOAT_EQ(live.parallax[1].conf.eyeWidth, 40.0f);
            EXPECT_FLOAT_EQ(live.parallax[0].conf.eyeWidth, 62.5f);
            EXPECT_FLOAT_EQ(live.parallax[1].conf.monitorLength, 358.5f);
        }
    }
}

// The file says TRUE in both rounds, so the round with VISOR_OLD false is the one that proves the
// file's value is ignored.
TEST_F(Monitor3DFileTest, FlipFollowsTheVisorSwitchNotTheFile) {
    Spit(Path(), WithLine(Text(Varied()), "FLIP", "FLIP,TRUE,,,//,"));
    auto config = std::make_unique<clConfig>();
    for (bool old : {false, true}) {
        config->VISOR_OLD = old;
        clMonitor3D m(Path().c_str());
        EXPECT_EQ(m.IsFlip(), old);
    }
}

// A rename that never happens: the write was cut after the temporary file.
class clNoRename : public FileSystem::clDiskIO {
public:
    // Fails the way the system call does, with -1 and errno set. The other operations are
    // inherited, so the temporary file is still written for real.
    int rename(const std::string&, const std::string&) override {
        errno = EIO;
        return -1;
    }
};

TEST_F(Monitor3DFileTest, ASaveCutBeforeTheRenameLeavesTheOldFileWhole) {
    const std::string old = Text(Varied());
    Spit(Path(), old);
    clMonitor3D m(Path().c_str());
    m.SetUse3D(false);
    m.SetMonitorType(clMonitor3D::TYPE_NFV);
    // Makes the two changes live, so the save has content that differs from the old file;
    // otherwise an overwritten file could pass as an untouched one.
    m.Apply();
    clNoRename io;
    FileSystem::SetDiskIO(&io);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.SaveConfig());
    const std::string err = testing::internal::GetCapturedStderr();
    // io is a local object, so it must be uninstalled before it goes out of scope, and before the
    // second save, which needs a working rename. The checks above are EXPECT and not ASSERT, so a
    // failure there can't skip this line.
    FileSystem::SetDiskIO(nullptr);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(Slurp(Path()), old);
    // The failed save lost nothing: the same display writes its pending type on the next try.
    EXPECT_TRUE(m.SaveConfig());
    EXPECT_NE(Slurp(Path()).find("\nTYPE,NFV,"), std::string::npos);
}

// The values 0.25, 0.5 and 0.75 mark the moments. The second Push returns false and must not
// overwrite the copy, so Pop brings back 0.25 and not 0.5.
TEST(Monitor3DTest, PushKeepsTheFirstCopyAndPopRestoresIt) {
    clMonitor3D m("");
    EXPECT_FALSE(m.Pop());
    m.Set2DRatio(0.25f, 1);
    EXPECT_TRUE(m.Push());
    m.Set2DRatio(0.5f, 1);
    EXPECT_FALSE(m.Push());
    m.Set2DRatio(0.75f, 1);
    EXPECT_TRUE(m.IsPush());
    EXPECT_TRUE(m.Pop());
    EXPECT_FALSE(m.IsPush());
    m.Apply();
    EXPECT_FLOAT_EQ(m.Get2DRatio(1), 0.25f);
}

// --- blends ----------------------------------------------------------------

float Eye(const clMonitor3D& m) { return m.GetPerspectiveConf(4)->eyeWidth; }
// One Apply is one frame and advances a blend by 1/60 s, so the default 1 s change needs about 60
// frames; the tests run 80 or more to be past the end.
void Frames(clMonitor3D& m, int n) {
    for (int i = 0; i < n; ++i) m.Apply();
}

class Monitor3DBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.SetUse3D(true);
        Frames(m, 3);  // the flat picture settled
    }
    clMonitor3D m{""};
};

TEST_F(Monitor3DBlendTest, TheFieldOfViewIsThereBeforeTheFirstFrame) {
    clMonitor3D fresh("");
    // Half the monitor height over the viewing distance, both in mm: 398 / 2 = 199 and 750, about
    // 0.52 rad. No Apply has run yet.
    EXPECT_NEAR(fresh.GetFovy(4), 2.0f * std::atan(199.0f / 750.0f), 1e-6f);
}

TEST_F(Monitor3DBlendTest, AStrengthChangeBlendsOverTheChangeTime) {
    EXPECT_FALSE(m.UseSetting());  // 2D and settled: flat
    EXPECT_EQ(m.GetScreenMax(), 1);
    m.SetSwitch(1);
    EXPECT_TRUE(m.UseSetting());
    Frames(m, 31);  // half of the 1 s blend
    const float half = Eye(m);
    // A linear blend moves 65 / 60, about 1.08, per frame, so the tolerance of 2 allows for one
    // frame more or less.
    EXPECT_NEAR(half, 65.0f * 0.5f, 2.0f);
    m.SetSwitch(1);  // a repeat mid-blend changes nothing
    Frames(m, 1);
    // A repeat that restarted the blend would drop the eye width back here.
    EXPECT_GT(Eye(m), half);
    Frames(m, 40);
    EXPECT_FLOAT_EQ(Eye(m), 65.0f);
    EXPECT_EQ(m.GetScreenMax(), 2);

    // 1 -> 2 -> 0 -> 1.
    const int order[] = {2, 0, 1};
    for (int want : order) {
        m.SetNextSwitch();
        Frames(m, 1);
        EXPECT_EQ(m.GetSwitch(), want);
    }
}

TEST_F(Monitor3DBlendTest, ChangeTimeZeroShowsTheTargetAtOnce) {
    m.Set3DChangeTime(0.0f);
    // Makes the zero change time live before the strength change that has to use it.
    m.Apply();
    m.SetSwitch(2);
    Frames(m, 2);
    EXPECT_FLOAT_EQ(Eye(m), 65.0f);
    clMatrix44f p;
    ASSERT_TRUE(m.GetPerspectiveMatrix(1, &p));
    // A duration of zero must not end up as a divisor in the matrix.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(p[i])) << i;
}

TEST_F(Monitor3DBlendTest, ASceneEndStaysFlatUntilTheNextSceneStarts) {
    m.SetSwitch(1);
    Frames(m, 80);
    m.SceneEndLerp();
    EXPECT_EQ(m.GetBlendState().mode, 2);
    Frames(m, 120);
    EXPECT_FLOAT_EQ(Eye(m), 0.0f);
    // The strength requested after the scene end is held back: the eyes stay together through 120
    // frames, and the request takes effect only after SceneStartExit.
    m.SetSwitch(2);
    Frames(m, 120);
    EXPECT_FLOAT_EQ(Eye(m), 0.0f);
    EXPECT_TRUE(m.GetBlendState().sceneEnded);
    m.SceneStartExit();
    Frames(m, 2);
    EXPECT_FLOAT_EQ(Eye(m), 65.0f);
}

TEST_F(Monitor3DBlendTest, SceneEndExitFinishesAOneSecondBlendAndContinuesALongerOne) {
    for (float change : {1.0f, 2.0f}) {
        clMonitor3D d("");
        d.SetUse3D(true);
        d.Set3DChangeTime(change);
        d.Apply();
        d.SetSwitch(1);
        Frames(d, 10);
        d.SceneEndExit();
        d.Apply();
        d.Apply();
        // Both blends are expected just past 1 s. The 1 s blend ends on the first Apply, at 1 +
        // 1/60, and the second adds nothing; the 2 s blend is still running and counts both
        // frames, 1 + 2/60.
        EXPECT_FLOAT_EQ(d.GetBlendState().elapsed, change == 1.0f ? 1.0f + 1.0f / 60 : 1.0f + 2.0f / 60)
            << change;
        // The scene end forces the eyes together: the blend now heads for 0.
        if (change == 1.0f) {
EXPECT_FLOAT_EQ(Eye(d), 0.0f);
}
        if (change == 2.0f) {
            EXPECT_GT(Eye(d), 0.0f);
        }
    }
}

TEST_F(Monitor3DBlendTest, UseSettingOffIsFlatAtOnce) {
    m.SetSwitch(2);
    Frames(m, 80);
    ASSERT_TRUE(m.UseSetting());
    m.SetUseSetting(false);
    // The flag and the view count turn flat without an Apply; the eye width follows on the next
    // one, with no blend.
    EXPECT_FALSE(m.UseSetting());
    EXPECT_EQ(m.GetScreenMax(), 1);
    m.Apply();
    EXPECT_FLOAT_EQ(Eye(m), 0.0f);
}

// --- views -----------------------------------------------------------------

TEST(Monitor3DViewTest, EyeOffsetsAndProjectionsPerType) {
    // Only the first `views` entries of k are read; the rest are zero-filled.
    const struct {
        clMonitor3D::enMonitorType type;
        int views;
        float k[5];  // eye offsets in e
    } cases[] = {
        {clMonitor3D::TYPE_SIDE_BY_SIDE, 2, {-0.5f, 0.5f}},
        {clMonitor3D::TYPE_LINE_BY_LINE, 2, {-0.5f, 0.5f}},
        {clMonitor3D::TYPE_VMJ_RRLLL, 2, {-0.5f, 0.5f}},
        {clMonitor3D::TYPE_VMJ_RRRLL, 2, {-0.5f, 0.5f}},
        {clMonitor3D::TYPE_VMJ_RRMLL, 3, {-1, 0, 1}},
        {clMonitor3D::TYPE_VMJ_R2RMLL2, 5, {-2, -1, 0, 1, 2}},
        {clMonitor3D::TYPE_NFV, 1, {0}},
    };
    // s = 40 / 0.75; e = 0.065 s; W = 0.708 s; H = 0.398 s.
    const float s = 40.0f / 0.75f, e = 0.065f * s, W = 0.708f * s, H = 0.398f * s;
    for (const auto& c : cases) {
        clMonitor3D m("");
        m.SetUse3D(true);
        m.SetMonitorType(c.type);
        m.SetSwitch(1);
        Frames(m, 80);
        EXPECT_EQ(m.GetScreenMax(), c.views) << c.type;
        for (int v = 0; v < c.views; ++v) {
            EXPECT_NEAR(m.GetEyeOffset(v), c.k[v] * e, 1e-4f) << c.type << " " << v;
            clMatrix44f p;
            ASSERT_TRUE(m.GetPerspectiveMatrix(v, &p));
            // Twice the distance over the window size: 80 / 37.76 is about 2.119 across and 80 /
            // 21.23 about 3.769 up.
            EXPECT_NEAR(p[0], 80.0f / W, 1e-5f);
            EXPECT_NEAR(p[5], 80.0f / H, 1e-5f);
            // The sideways shear runs against the eye's offset, so that the views share one
            // window. For k = -0.5 it is 3.467 / 37.76, about 0.092; the middle view has none.
            EXPECT_NEAR(p[8], -2.0f * c.k[v] * e / W, 1e-5f);
            EXPECT_FLOAT_EQ(p[9], 0.0f);
            EXPECT_NEAR(p[10], -(1000000.0f + 5.0f) / (1000000.0f - 5.0f), 1e-6f);
            EXPECT_FLOAT_EQ(p[11], -1.0f);
            EXPECT_NEAR(p[14], -2.0f * 1000000.0f * 5.0f / (1000000.0f - 5.0f), 1e-2f);
            EXPECT_FLOAT_EQ(p[15], 1.0f);
        }
        clMatrix44f untouched;
        // Views count from 0, so the count itself is the first index to be refused.
        EXPECT_FALSE(m.GetPerspectiveMatrix(c.views, &untouched));
        EXPECT_FALSE(m.GetActivePerspectiveMatrix(&untouched));  // no view bound
    }
}

// Each of these values makes a divisor zero: far minus near in the depth terms, the width in the
// horizontal scale, the length in the real-to-game scale.
TEST(Monitor3DViewTest, FarEqualToNearStaysFinite) {
    clMonitor3D m("");
    clMonitor3D::stPerspectiveConf conf = *m.GetPerspectiveConf(2);
    conf.nearClip = conf.farClip = 10.0f;
    conf.monitorLength = 0.0f;
    conf.monitorWidth = 0.0f;
    m.SetPerspectiveConf(conf, 2);
    Frames(m, 3);
    clMatrix44f p;
    ASSERT_TRUE(m.GetPerspectiveMatrix(0, &p));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(p[i])) << i;
    EXPECT_TRUE(std::isfinite(m.GetRealToGameScale(4)));
}

// The columns list the view shown in each of five neighbouring pixel columns, -1 where erased.
// Unflipped RRLLL is {1, 1, 0, 0, 0}; erasing the first two removes view 1 altogether, so it
// needn't be drawn. Flipped it is {0, 0, 0, 1, 1}, and the same erase leaves both views in use,
// which shows that erase applies to the final columns.
TEST(Monitor3DViewTest, InterleaveColumnsFollowFlipShiftAndErase) {
    const struct {
        clMonitor3D::enMonitorType type;
        bool flip;
        int shift;
        bool erase[5];
        int columns[5];
        bool drawn[5];
    } cases[] = {
        {clMonitor3D::TYPE_VMJ_RRLLL, false, 0, {true, true}, {-1, -1, 0, 0, 0}, {true, false}},
        {clMonitor3D::TYPE_VMJ_RRLLL, true, 0, {true, true}, {-1, -1, 0, 1, 1}, {true, true}},
        {clMonitor3D::TYPE_VMJ_R2RMLL2, false, 1, {}, {1, 2, 3, 4, 0}, {true, true, true, true, true}},
        {clMonitor3D::TYPE_VMJ_RRMLL, true, 0, {}, {0, 0, 1, 2, 2}, {true, true, true}},
        {clMonitor3D::TYPE_VMJ_RRRLL, false, 0, {false, false, false, true, true}, {1, 1, 1, -1, -1}, {false, true}},
    };
    for (const auto& c : cases) {
        clMonitor3D m("");
        m.SetUse3D(true);
        m.SetMonitorType(c.type);
        m.SetFlip(c.flip);
        clMonitor3D::stVMJParam vmj;
        vmj.shiftPixel = c.shift;
        for (int i = 0; i < 5; ++i) vmj.erase[i] = c.erase[i];
        m.SetVMJParam(vmj);
        m.SetSwitch(1);
        Frames(m, 2);
        int cols[5];
        m.GetVMJColumnViews(cols);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(cols[i], c.columns[i]) << c.type << " column " << i;
        for (int v = 0; v < m.GetScreenMax(); ++v) EXPECT_EQ(m.IsUseScreen(v), c.drawn[v]) << c.type << " " << v;
    }
}

TEST(Monitor3DViewTest, ViewMatrixAndMapSpace) {
    clMonitor3D m("");
    clMatrix44f camera;
    camera[12] = 3.0f;
    clMatrix44f out;
    // Flat: the camera's matrix as it is.
    ASSERT_TRUE(m.SetupActiveViewMatrix(&out, camera));
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(out[i], camera[i]) << i;
    m.SetUse3D(true);
    m.SetSwitch(1);
    Frames(m, 2);
    clMatrix44f singular;
    for (int i = 0; i < 16; ++i) singular[i] = 0.0f;
    // A zero matrix has no inverse. With stereo on, it must come back as it is and not as NaNs.
    ASSERT_TRUE(m.SetupActiveViewMatrix(&out, singular));
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(m.SetupActiveViewMatrix(nullptr, camera));

    m.SetMapRenderSideSpace(100);
    m.SetMapRenderTopSpace(40);
    m.SetMapRenderBottomSpace(20);
    m.Apply();
    int vp[4];
    clMatrix44f scale, shift;
    ASSERT_TRUE(m.GetMapRenderSpaceParam(vp, &scale, &shift, 1000, 600));
    // The side space counts on both sides: 1000 - 2 * 100 = 800 wide. The height loses top and
    // bottom, 600 - 40 - 20 = 540, and the viewport starts at the bottom space, 20.
    EXPECT_EQ(vp[0], 100);
    EXPECT_EQ(vp[1], 20);
    EXPECT_EQ(vp[2], 800);
    EXPECT_EQ(vp[3], 540);
    EXPECT_FLOAT_EQ(scale[0], 1000.0f / 800.0f);
    EXPECT_FLOAT_EQ(scale[5], 600.0f / 540.0f);
    // The two matrices keep their jobs apart: scale carries no translation and shift no scaling.
    EXPECT_FLOAT_EQ(scale[12], 0.0f);
    EXPECT_FLOAT_EQ(shift[13], 20.0f / 600.0f);
    EXPECT_FLOAT_EQ(shift[0], 1.0f);
    EXPECT_FALSE(m.GetMapRenderSpaceParam(vp, nullptr, &shift, 1000, 600));
}

}  // namespace
