// The stereoscopic display's render targets and side-by-side merge under GL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"
#include "common/SpriteStereo.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DPeers.h"
#include "draw/QVTexture.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "support/TestSupport.h"

namespace {

using nsTest::clGLTestContext;
using nsTest::Near;
using nsTest::ReadPixel;

// The arguments of one ResetMultiBuffer call.
struct stReset {
    int count, width, height;
};
// Stands in for the display's peers and keeps each buffer reset in call order, so a test can tell
// how often the targets were rebuilt and at what size.
class clPeersRecorder : public clMonitor3DPeers {
public:
    void ResetMultiBuffer(int count, int width, int height) override {
        resets.push_back({count, width, height});
    }
    std::vector<stReset> resets;
};

// Sets up a GL context, the render helpers and a 64 x 32 screen for each test. The sizes are
// globals, so TearDown puts 640 x 480 back for tests that follow.
class Monitor3DGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here with the pointers below still null. TearDown runs even then,
        // so it must not rely on them.
        if (!gl.ok()) GTEST_SKIP() << "no GL";
        SCREEN_W = SCREEN_RENDER_W = SCREEN_REAL_W = 64;
        SCREEN_H = SCREEN_RENDER_H = SCREEN_REAL_H = 32;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        targets.reset(new clFrameBufferObjectManager);
        clMonitor3DPeers::set(&peers);
    }
    void TearDown() override {
        // The recorder is a member of this fixture and dies with it, so the global pointer to it
        // has to be cleared first.
        clMonitor3DPeers::set(nullptr);
        SCREEN_W = SCREEN_REAL_W = SCREEN_RENDER_W = 640;
        SCREEN_H = SCREEN_REAL_H = SCREEN_RENDER_H = 480;
    }
    // Paints one view's target in a flat colour. A failed ASSERT here leaves Fill but not the
    // calling test, which goes on to its own expectations.
    static void Fill(clMonitor3D& m, int view, float r, float g, float b) {
        ASSERT_TRUE(m.BindFBO(view)) << view;
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(m.UnbindFBO(view));
    }
    // Runs the merge into the window over a blue clear, so a pixel the merge does not draw reads
    // back as 0, 0, 255. Tests that expect nothing to be drawn depend on that blue.
    static void Merge(clMonitor3D& m) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 64, 32);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m.DrawMerge();
        glFinish();
    }

    // Declared first so that it is destroyed last: the objects below are released while the
    // context still exists.
    clGLTestContext gl{64, 32};
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    clPeersRecorder peers;
};

TEST_F(Monitor3DGLTest, SideBySideHalvesFollowFlipAndATypeChangeRebuildsTheTargets) {
    clMonitor3D m("");
    EXPECT_FALSE(m.BindFBO(0));  // stereo off binds nothing
    m.SetUse3D(true);
    m.SetSwitch(1);
    // The switch to stereo is blended over successive Apply calls; 80 of them carry it to its end
    // before sizes are read.
    for (int i = 0; i < 80; ++i) m.Apply();
    ASSERT_EQ(m.GetScreenMax(), 2);
    ASSERT_NE(m.GetFBO(0), nullptr);
    EXPECT_EQ(m.GetFBO(0)->getWidth(), 32);  // half width each
    EXPECT_EQ(m.GetFBO(1)->getHeight(), 32);
    float rate[2];
    ASSERT_TRUE(m.GetViewSizeRate(0, rate));
    // The rates are target size over screen size: 32 / 64 across and 32 / 32 down.
    EXPECT_FLOAT_EQ(rate[0], 0.5f);
    EXPECT_FLOAT_EQ(rate[1], 1.0f);

    // Binding rules: out of range, and a second bind while one is bound.
    EXPECT_FALSE(m.BindFBO(5));
    ASSERT_TRUE(m.BindFBO(0));
    EXPECT_FALSE(m.BindFBO(1));
    EXPECT_EQ(m.GetActiveScreenNo(), 0);
    EXPECT_FALSE(m.Apply());  // never while a view is bound
    ASSERT_TRUE(m.UnbindFBO(0));
    EXPECT_EQ(m.GetActiveScreenNo(), -1);

    Fill(m, 0, 1, 0, 0);
    Fill(m, 1, 0, 1, 0);
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 255, 0, 0)) << "left eye on the left";
    EXPECT_TRUE(Near(ReadPixel(56, 16), 0, 255, 0)) << "right eye on the right";
    m.SetFlip(true);
    // Settings are followed by an Apply before the merge, as the tests do throughout.
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(56, 16), 255, 0, 0));

    // Forgets the resets recorded while the side-by-side targets were set up, so the count of one
    // below belongs to the type change alone.
    peers.resets.clear();
    m.SetMonitorType(clMonitor3D::TYPE_VMJ_R2RMLL2);
    EXPECT_EQ(m.GetFBO(4), nullptr);  // until the next Apply
    m.Apply();
    ASSERT_NE(m.GetFBO(4), nullptr);
    // These views are full width, unlike the 32 wide side-by-side halves.
    EXPECT_EQ(m.GetFBO(4)->getWidth(), 64);
    ASSERT_EQ(peers.resets.size(), 1u);
    EXPECT_EQ(peers.resets[0].count, 5);
    EXPECT_EQ(peers.resets[0].width, 64);
    EXPECT_EQ(peers.resets[0].height, 32);
}

// SetSwitch is not called, so the display stays flat even with 3D use allowed, and it has a single
// target.
TEST_F(Monitor3DGLTest, FlatTheMergeIsACopyOfTheFullTarget) {
    clMonitor3D m("");
    m.SetUse3D(true);
    for (int i = 0; i < 3; ++i) m.Apply();
    ASSERT_EQ(m.GetScreenMax(), 1);
    // Flat, any view binds the one full-size target.
    ASSERT_TRUE(m.BindFBO(1));
    // View 1 was asked for but the active number is 0, the target really bound. The unbind below
    // still passes the number given to BindFBO.
    EXPECT_EQ(m.GetActiveScreenNo(), 0);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m.UnbindFBO(1));
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 255, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(56, 16), 255, 255, 0));
}

// The merges that run through the sample data's GLSL programs.
class Monitor3DProgramTest : public Monitor3DGLTest {
protected:
    void SetUp() override {
        Monitor3DGLTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before GL objects are made.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource", dir.path(), error)) << error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource/monitor3d", dir.path(), error)) << error;
        ASSERT_TRUE(nsMkdata::Write("sprite/shader", dir.path(), error)) << error;
        // Built after the shader files are written, with the temporary directory already the
        // working directory.
        shaders.reset(new clShaderManager);
    }
    void TearDown() override {
        // Images() sets this pointer last, so it also tells whether there is a texture controller
        // to destroy. The image manager goes before the controller, and both go before the base
        // class tears down.
        if (images) {
            images.reset();
            qvDestoryTextureControler();
        }
        shaders.reset();
        Monitor3DGLTest::TearDown();
    }
    // The image resources over the game's table, for merges that show pictures.
    void Images() {
        // The texture controller has to exist before the image manager is created over it.
        ASSERT_EQ(qvCreateTextureControler(), 1);
        images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
    }
    // A display on a type, stereo on at 3D-NORMAL, blended to its end.
    static void Stereo(clMonitor3D& m, clMonitor3D::enMonitorType type) {
        m.SetUse3D(true);
        m.SetMonitorType(type);
        m.SetSwitch(1);
        for (int i = 0; i < 80; ++i) m.Apply();
    }

    nsTest::clTempDir dir;
    // Relative shader and image paths resolve in the temporary directory. It takes dir's path, so
    // dir must stay declared above it.
    nsTest::clScopedCwd cwd{dir.path()};
    std::unique_ptr<clShaderManager> shaders;
    std::unique_ptr<clImageResourceManager> images;
};

TEST_F(Monitor3DProgramTest, LineByLineTakesEvenRowsFromTheFirstViewAndFlipSwapsThem) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_LINE_BY_LINE);
    ASSERT_EQ(m.GetScreenMax(), 2);
    Fill(m, 0, 1, 0, 0);
    Fill(m, 1, 0, 1, 0);
    for (bool flip : {false, true}) {
        m.SetFlip(flip);
        m.Apply();
        Merge(m);
        for (int y : {0, 1, 14, 31}) {
            // An even row shows view 0 unless flipped. Row 14 is red without flip; with flip, true
            // != true gives false and the row is green.
            const bool first = (y % 2 == 0) != flip;
            EXPECT_TRUE(Near(ReadPixel(20, y), first ? 255 : 0, first ? 0 : 255, 0))
                << "row " << y << " flip " << flip;
        }
    }
}

// Each view filled with its own grey (51 (v + 1)), so a sub-pixel's value
// names the column it was taken from.
TEST_F(Monitor3DProgramTest, VmjSubPixelsFollowTheSlantedColumnsWithFlipShiftAndErase) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
    ASSERT_EQ(m.GetScreenMax(), 5);
    for (int v = 0; v < 5; ++v) {
        // 0.2 (v + 1) of full scale is 51 (v + 1) in eight bits, so view 0 reads 51 and view 4
        // reads 255.
        const float g = 0.2f * static_cast<float>(v + 1);
        Fill(m, v, g, g, g);
    }
    struct stCase {
        int slope;  // 0 DEG18, 1 DEG24
        bool flip;
        int shift;
        int erase;  // a column shown black, or -1
    };
    // Covers both slopes, flip, shift and erase, each changed mostly on its own so that a failure
    // points at one setting.
    const stCase cases[] = {
        {0, false, 0, -1}, {1, false, 0, -1}, {0, true, 0, -1}, {1, false, 2, -1}, {0, false, 0, 3}};
    for (const stCase& c : cases) {
        // A fresh parameter block for each case, so an erased column does not carry over into the
        // next.
        clMonitor3D::stVMJParam vmj;
        vmj.slopeMode = c.slope;
        vmj.shiftPixel = c.shift;
        if (c.erase >= 0) vmj.erase[c.erase] = true;
        m.SetVMJParam(vmj);
        m.SetFlip(c.flip);
        m.Apply();
        Merge(m);
        const double t = std::tan((c.slope ? 24.0 : 18.0) * 3.14159265358979 / 180.0);
        for (int y : {0, 3, 17, 30})
            for (int x : {0, 1, 5, 22, 63}) {
                const std::vector<int> px = ReadPixel(x, y);
                for (int k = 0; k < 3; ++k) {
                    // Counts sub-pixels along the row, three to a pixel, and leans the columns by
                    // the row's height. For x 5, y 3, k 1 at 18 degrees: 15 + 1 + floor(2.92) =
                    // 18, and 18 mod 5 is column 3.
                    const int column = static_cast<int>(std::fmod(3 * x + k + std::floor(3.0 * y * t), 5.0));
                    const int flipped = c.flip ? 4 - column : column;
                    // The shift is added before the flip mirrors the result. With shift 2 and no
                    // flip, column 4 takes view (4 + 2) % 5 = 1, grey 102.
                    const int view =
                        c.shift ? (c.flip ? 4 - (column + c.shift) % 5 : (column + c.shift) % 5) : flipped;
                    // Erase is matched against the column on the screen, before shift and flip
                    // choose a view.
                    const int want = column == c.erase ? 0 : 51 * (view + 1);
                    EXPECT_NEAR(px[k], want, 3) << "x " << x << " y " << y << " k " << k << " slope "
                                                << c.slope << " flip " << c.flip << " shift " << c.shift;
                }
            }
    }
}

TEST_F(Monitor3DProgramTest, VmjDebugModesShowTheViewsInAGridOrNothing) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
    for (int v = 0; v < 5; ++v) {
        const float g = 0.2f * static_cast<float>(v + 1);
        Fill(m, v, g, g, g);
    }
    clMonitor3D::stVMJParam vmj;
    vmj.debugMode = 1;
    m.SetVMJParam(vmj);
    m.Apply();
    Merge(m);
    // Thirds of the width, halves of the height from the bottom: views 0-2, then 3-4.
    EXPECT_TRUE(Near(ReadPixel(10, 8), 51, 51, 51));
    // Each cell is about 21 x 16 pixels, and the probes sit near the cell centres, well away from
    // the seams.
    EXPECT_TRUE(Near(ReadPixel(31, 8), 102, 102, 102));
    EXPECT_TRUE(Near(ReadPixel(52, 8), 153, 153, 153));
    EXPECT_TRUE(Near(ReadPixel(10, 24), 204, 204, 204));
    EXPECT_TRUE(Near(ReadPixel(31, 24), 255, 255, 255));
    vmj.debugMode = 5;
    m.SetVMJParam(vmj);
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(10, 8), 0, 0, 255)) << "mode 5 draws nothing";
}

// The two test programs: mode 3 paints each slanted sub-pixel column in its
// own colour (red, green, blue, yellow, white for L2 .. R2) whatever the views
// hold; mode 4 shows the five views in slanted bands, after flip. Both lean by
// the slope setting.
TEST_F(Monitor3DProgramTest, VmjDebugModesThreeAndFourShowTheColumnColoursAndTheViewBands) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
    for (int v = 0; v < 5; ++v) {
        const float g = 0.2f * static_cast<float>(v + 1);
        Fill(m, v, g, g, g);
    }
    // Indexed by column, then by colour channel.
    const int colour[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    struct stCase {
        int mode, slope;  // slope 0 DEG18, 1 DEG24
        bool flip;
    };
    const stCase cases[] = {{3, 0, false}, {3, 1, false}, {4, 0, false}, {4, 1, true}};
    for (const stCase& c : cases) {
        clMonitor3D::stVMJParam vmj;
        vmj.debugMode = c.mode;
        vmj.slopeMode = c.slope;
        m.SetVMJParam(vmj);
        m.SetFlip(c.flip);
        m.Apply();
        Merge(m);
        const double t = std::tan((c.slope ? 24.0 : 18.0) * 3.14159265358979 / 180.0);
        // Counts the points really compared, since mode 4 leaves out those near a band's edge.
        int checked = 0;
        for (int y : {0, 5, 17, 31})
            for (int x : {0, 1, 2, 9, 30, 47, 63}) {
                const std::vector<int> px = ReadPixel(x, y);
                if (c.mode == 3) {
                    for (int k = 0; k < 3; ++k) {
                        // Each channel of a pixel lies in a column of its own and shows that
                        // channel of the column's colour. At x 0, y 0 the columns are 0, 1 and 2,
                        // giving red's red, green's green and blue's blue: the pixel reads white.
                        const int column = static_cast<int>(std::fmod(3 * x + k + std::floor(3.0 * y * t), 5.0));
                        EXPECT_NEAR(px[k], colour[column][k], 3)
                            << "x " << x << " y " << y << " k " << k << " slope " << c.slope;
                    }
                    ++checked;
                    continue;
                }
                // The pixel's centre as a 0 to 1 position, with v rising from the bottom.
                const double u = (x + 0.5) / 64.0, v = (y + 0.5) / 32.0;
                // Five bands across the width, leaning with height. At x 9, y 0 the value is about
                // 0.75, so band 0: grey 51, or 255 when the flip turns it into view 4.
                const double b = std::fmod(5.0 * (u + v * t * 0.2), 5.0);
                // Within 0.05 of an edge, small rounding differences could put the pixel in either
                // band, so such points are passed over.
                if (b - std::floor(b) < 0.05 || b - std::floor(b) > 0.95) continue;  // on a band's edge
                const int band = static_cast<int>(b), view = c.flip ? 4 - band : band;
                EXPECT_TRUE(Near(px, 51 * (view + 1), 51 * (view + 1), 51 * (view + 1)))
                    << "x " << x << " y " << y << " band " << band << " slope " << c.slope << " flip " << c.flip;
                ++checked;
            }
        // There are 28 points per case. The lower limit stops the edge rule from quietly emptying
        // the test.
        EXPECT_GT(checked, 20) << "mode " << c.mode;
    }
}

TEST_F(Monitor3DProgramTest, NfvShowsItsInputWithoutDisparityShiftsItWithDepthAndModeTenIsTheFirstPassOnly) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_NFV);
    ASSERT_EQ(m.GetScreenMax(), 1);  // one view with its depth
    clMonitor3D::stNFVParam nfv;
    nfv.depthLevel = 0;  // every depth at the focus: no disparity
    m.SetNFVParam(nfv);
    m.Apply();
    ASSERT_TRUE(m.BindFBO(0));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scissored clear repaints the left 16 columns green and touches colour only, so the depth
    // is the same across the whole view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 32);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(m.UnbindFBO(0));
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(4, 16), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(40, 16), 255, 0, 0));
    // Columns 15 and 16 are the last green and the first red, so a shift of even one pixel would
    // show.
    EXPECT_TRUE(Near(ReadPixel(16, 5), 255, 0, 0)) << "the edge stays where it was";
    EXPECT_TRUE(Near(ReadPixel(15, 5), 0, 255, 0));
    nfv.debugMode = 10;
    m.SetNFVParam(nfv);
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(40, 16), 0, 0, 255)) << "the first pass draws into its own target only";

    // Depth away from the focus: the lens phase moves colour across the edge.
    nfv.debugMode = 0;
    // The view is not drawn again: the colour and depth from the earlier bind are reused, and only
    // the parameters differ from the first merge.
    nfv.depthLevel = 4;
    nfv.depthMax = 2;
    m.SetNFVParam(nfv);
    m.Apply();
    Merge(m);
    int moved = 0;
    for (int x = 8; x < 24; ++x) {
        const std::vector<int> px = ReadPixel(x, 16);
        const bool green = Near(px, 0, 255, 0), red = Near(px, 255, 0, 0);
        // Each pixel must be pure green or pure red, because the shift picks a different place in
        // the view and does not mix colours.
        EXPECT_TRUE(green || red) << "taken from the view, x " << x;
        // Adds one for red left of column 16 or green from 16 on, that is, for a colour on the
        // wrong side of the edge.
        moved += x < 16 ? red : green;
    }
    EXPECT_GT(moved, 0) << "disparity shifts the picture";
    EXPECT_TRUE(Near(ReadPixel(2, 16), 0, 255, 0)) << "far from the edge the colour stays";
    EXPECT_TRUE(Near(ReadPixel(50, 16), 255, 0, 0));
}

// The picture the debug mode 2 grid shows: the five sel_time images (112-116)
// in place of the views, then flip and shift, and black (64) for an erased
// column.
TEST_F(Monitor3DProgramTest, VmjDebugModeTwoShowsTheFiveImagesInTheGrid) {
    const nsMkdata::stRGBA colours[5] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}};
    std::string error;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(nsMkdata::WriteSpritePictureColor(dir.path(), 112 + i, colours[i], error)) << error;
    ASSERT_TRUE(nsMkdata::WriteSpritePictureColor(dir.path(), 64, {0, 0, 0, 255}, error)) << error;
    // Called once the picture files are in place, so they are there whenever the manager reads
    // them.
    Images();
    {
        clMonitor3D m("");
        Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
        for (int v = 0; v < 5; ++v) Fill(m, v, 0.5f, 0.5f, 0.5f);  // never shown in this mode
        struct stCase {
            bool flip;
            int shift;
            int erase;  // -1 none
        };
        const stCase cases[] = {{false, 0, -1}, {true, 0, -1}, {false, 2, -1}, {true, 1, -1}, {false, 0, 1}};
        for (const stCase& c : cases) {
            clMonitor3D::stVMJParam vmj;
            vmj.debugMode = 2;
            vmj.shiftPixel = c.shift;
            if (c.erase >= 0) vmj.erase[c.erase] = true;
            m.SetVMJParam(vmj);
            m.SetFlip(c.flip);
            m.Apply();
            Merge(m);
            // The centres of the five used cells: three along the bottom, two along the top.
            const int cx[5] = {10, 31, 52, 10, 31}, cy[5] = {8, 8, 8, 24, 24};
            for (int cell = 0; cell < 5; ++cell) {
                // Shift first, then flip. Cell 0 with flip and shift 1 shows 4 - 1 = image 3, the
                // yellow one, which is picture 115.
                const int image = c.flip ? 4 - (cell + c.shift) % 5 : (cell + c.shift) % 5;
                const nsMkdata::stRGBA want =
                    cell == c.erase ? nsMkdata::stRGBA{0, 0, 0, 255} : colours[image];
                EXPECT_TRUE(Near(ReadPixel(cx[cell], cy[cell]), want.r, want.g, want.b))
                    << "cell " << cell << " flip " << c.flip << " shift " << c.shift << " erase " << c.erase;
            }
            // The grid has six places for five images; the last keeps the blue that Merge cleared
            // to.
            EXPECT_TRUE(Near(ReadPixel(52, 24), 0, 0, 255)) << "the sixth cell stays empty";
        }
    }
}

// The lens type's debug pictures over one scene: the left 41 columns green at
// the focus depth, the rest red at the far plane. Grey values: the depth
// itself (mode 1), the disparity as 0.5 + d / 4 (none at the focus, 1 at the
// far plane), its dfdx (flat but at the step), the lens phase fract(x / 5).
TEST_F(Monitor3DProgramTest, NfvDebugModesShowDepthDisparityItsSlopeThePhaseAndThePattern) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_NFV);
    // The window depth of distance 40 (the default focus) between near 5 and far 1e6.
    const double n = 5, f = 1000000, z = 40;
    // The perspective depth formula mapped from -1..1 to 0..1. With these numbers it gives about
    // 0.875, a grey of 223.
    const double focusDepth = ((f + n - 2 * n * f / z) / (f - n) + 1) / 2;
    const int focusGrey = static_cast<int>(std::lround(focusDepth * 255));
    ASSERT_TRUE(m.BindFBO(0));
    glClearColor(1, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Lays green at the focus depth over the left 41 columns, colour and depth together, so the
    // colour edge and the depth step are in the same place.
    glScissor(0, 0, 41, 32);
    glClearColor(0, 1, 0, 1);
    glClearDepth(focusDepth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The clear depth is GL state that lasts, so it goes back to the far plane for later clears.
    glClearDepth(1.0);
    ASSERT_TRUE(m.UnbindFBO(0));

    struct stProbe {
        int x, r, g, b;
    };
    // 0.5 of full scale rounds to 128, and 0.75 gives 191.
    const int none = 128, far = 191;  // 0.5 + d / 4 for d 0 and 1
    auto grey = [](int x, int v) { return stProbe{x, v, v, v}; };
    struct stCase {
        int mode;
        std::vector<stProbe> probes;
    };
    // Mode 4 repeats every five columns in steps of 51: x 22 is 2 past a multiple of 5, so 102.
    // Modes 5 to 8 pair the plain view on the left with the picture of modes 1 to 4 on the right,
    // at the same x as in the full picture, so x 42 in mode 8 also reads 102.
    const stCase cases[] = {
        {0, {{10, 0, 255, 0}, {58, 255, 0, 0}}},
        {1, {grey(10, focusGrey), grey(58, 255)}},
        {2, {grey(10, none), grey(30, none), grey(52, far), grey(60, far)}},
        {3, {grey(10, none), grey(30, none), grey(52, none), grey(60, none)}},
        {4, {grey(20, 0), grey(21, 51), grey(22, 102), grey(23, 153), grey(24, 204), grey(55, 0)}},
        // 5-8: each half of the window shows its half of the view.
        {5, {{10, 0, 255, 0}, {28, 0, 255, 0}, grey(36, focusGrey), grey(60, 255)}},
        {6, {{10, 0, 255, 0}, grey(36, none), grey(60, far)}},
        {7, {{10, 0, 255, 0}, grey(36, none), grey(60, none)}},
        {8, {{28, 0, 255, 0}, grey(40, 0), grey(42, 102), grey(44, 204)}},
        {9, {{20, 255, 0, 0}, {22, 255, 0, 0}, {23, 0, 255, 0}, {24, 0, 255, 0}}},
    };
    for (const stCase& c : cases) {
        clMonitor3D::stNFVParam nfv;
        nfv.debugMode = c.mode;
        m.SetNFVParam(nfv);
        m.Apply();
        Merge(m);
        for (const stProbe& p : c.probes)
            for (int y : {3, 16, 30}) {
                const std::vector<int> px = ReadPixel(p.x, y);
                EXPECT_TRUE(Near(px, p.r, p.g, p.b, 4))
                    << "mode " << c.mode << " x " << p.x << " y " << y << ": " << px[0] << "," << px[1] << ","
                    << px[2] << " for " << p.r << "," << p.g << "," << p.b;
            }
        // The probes of this mode avoid the depth step at column 41. Here the columns around it
        // are searched for at least one that differs from the flat grey by more than 8, without
        // fixing which.
        if (c.mode == 3) {
            int edge = 0;
            for (int x = 36; x < 46; ++x) edge += std::abs(ReadPixel(x, 16)[0] - none) > 8;
            EXPECT_GT(edge, 0) << "the disparity's slope shows at the depth step";
        }
    }
}

// The merges draw into the main buffer, the 2D layout's size, which is
// smaller than the window here: each fills it with the whole picture.
TEST_F(Monitor3DProgramTest, EveryMergeFillsAMainBufferSmallerThanTheWindow) {
    // Set after the fixture's SetUp, so the context keeps its 64 x 32 window while displays made
    // from here on use the smaller layout. TearDown restores the globals.
    SCREEN_W = SCREEN_RENDER_W = 32;
    SCREEN_H = SCREEN_RENDER_H = 16;  // the window stays 64 x 32
    // The braces give the fields not set below a defined value.
    stFrameBufferObjectParam param{};
    param.width = 32;
    param.height = 16;
    param.pixel_format = param.internal_format = GL_RGB;
    param.wrap_s = param.wrap_t = GL_CLAMP;
    param.min_filter = param.mag_filter = GL_NEAREST;
    param.pixel_type = GL_UNSIGNED_BYTE;
    clFrameBufferObject main(param);

    struct stProbe {
        int x, y, r, g, b;
    };
    // One display type with its probes, placed at the corners and seams of the 32 x 16 buffer. In
    // the grid, for example, x 19, y 15 lies in the middle third of the top row, so it shows view
    // 4: 0.6 of full scale, 153.
    struct stCase {
        clMonitor3D::enMonitorType type;
        int vmjDebug;
        std::vector<stProbe> probes;
    };
    // Views 0 and 1 red and green, 2-4 in greys; blue is the buffer's clear.
    const stCase cases[] = {
        {clMonitor3D::TYPE_SIDE_BY_SIDE,
         0,
         {{1, 1, 255, 0, 0}, {15, 14, 255, 0, 0}, {16, 1, 0, 255, 0}, {31, 15, 0, 255, 0}}},
        {clMonitor3D::TYPE_LINE_BY_LINE, 0, {{0, 0, 255, 0, 0}, {31, 14, 255, 0, 0}, {31, 15, 0, 255, 0}}},
        {clMonitor3D::TYPE_VMJ_R2RMLL2, 1, {{1, 1, 255, 0, 0}, {29, 7, 51, 51, 51}, {19, 15, 153, 153, 153}}},
        {clMonitor3D::TYPE_NFV, 0, {{0, 0, 255, 0, 0}, {31, 15, 255, 0, 0}}},
    };
    for (const stCase& c : cases) {
        clMonitor3D m("");
        Stereo(m, c.type);
        const float grey[5][3] = {
            {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f}, {0.6f, 0.6f, 0.6f}};
        // The lens type has a single view, so it gets just the red fill; the five-view type uses
        // the whole table.
        for (int v = 0; v < m.GetScreenMax(); ++v) Fill(m, v, grey[v][0], grey[v][1], grey[v][2]);
        if (c.type == clMonitor3D::TYPE_NFV) {
            clMonitor3D::stNFVParam nfv;
            nfv.depthLevel = 0;  // no disparity: the view itself
            m.SetNFVParam(nfv);
        }
        clMonitor3D::stVMJParam vmj;
        // Set for each type, with 0 where the case is not about the grid.
        vmj.debugMode = c.vmjDebug;
        m.SetVMJParam(vmj);
        m.Apply();
        // Merge() would bind the window, so the same clear and draw are done here with the main
        // buffer bound. The probes are read before the unbind, while it is still the one being
        // read.
        main.bind(false);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m.DrawMerge();
        glFinish();
        for (const stProbe& p : c.probes)
            EXPECT_TRUE(Near(ReadPixel(p.x, p.y), p.r, p.g, p.b))
                << "type " << c.type << " at " << p.x << "," << p.y;
        main.unbind();
    }
}

// The lens picture takes its depth from the view's depth buffer, which the
// sprite layer's depth pass fills through the display's own interface: the
// upper rows hold a sprite's depth, nearer than the focus, the lower rows an
// additive sprite, which leaves none. Colour moves only in the upper rows.
TEST_F(Monitor3DProgramTest, TheLensPictureShiftsWhereTheSpriteDepthPassWroteDepth) {
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteSpritePictureColor(dir.path(), 48, {255, 255, 255, 255}, error)) << error;
    Images();
    {
        clMonitor3D m("");
        Stereo(m, clMonitor3D::TYPE_NFV);
        m.SetUseSetting(true);
        clMonitor3D::stNFVParam nfv;
        nfv.depthLevel = 4;
        nfv.depthMax = 2;
        m.SetNFVParam(nfv);
        m.Apply();
        // A global pointer into m, through which the sprite code reaches the display. It has to be
        // cleared before m goes out of scope.
        clSpriteStereo::set(m.GetSpriteStereo());
        const double n = 5, f = 1000000, z = 40;  // the focus's window depth
        const double focusDepth = ((f + n - 2 * n * f / z) / (f - n) + 1) / 2;
        ASSERT_TRUE(m.BindFBO(0));
        glClearColor(1, 0, 0, 1);
        // Starts the whole view at the focus depth, about 0.875, so there is no disparity anywhere
        // until a sprite writes a nearer depth.
        glClearDepth(focusDepth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 32, 32);
        // Green on the left 32 columns gives a vertical colour edge in the middle, where a shift
        // can be seen.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        {
            clSpriteManager sprites(4);
            ASSERT_TRUE(sprites.begin());
            for (int i = 0; i < 2; ++i) {
                clSpriteEntry e(48);
                // Layout y runs down and the pixels read back run up: the sprite at 0 covers rows
                // 16 to 31, the one at 16 covers rows 0 to 15.
                e.setPosition(8, i == 0 ? 0.0f : 16.0f);  // layout y downwards
                e.setScale(0.75f, 0.25f);                 // 48 x 16 of the 64 x 32 layout
                e.layer = nsSpriteLayer::LAYER_FREE;
                // The alpha sprite writes depth and the additive one does not, which makes the
                // lower half the control.
                e.blendMode = i == 0 ? nsSprite::BLEND_ALPHA : nsSprite::BLEND_ADD;
                sprites.entry(e);
            }
            ASSERT_TRUE(sprites.end());
            // Runs after end() and while view 0 is still bound, so the depth lands in that view's
            // buffer.
            sprites.drawDepth(0, 0, 0, 0);
        }
        ASSERT_TRUE(m.UnbindFBO(0));
        clSpriteStereo::set(nullptr);
        Merge(m);
        int moved = 0;
        for (int x = 0; x < 64; ++x) {
            const bool left = x < 32;
            // Row 4 lies under the additive sprite, so each column must match the input exactly.
            EXPECT_TRUE(Near(ReadPixel(x, 4), left ? 0 : 255, left ? 255 : 0, 0))
                << "no depth from the additive sprite: the input at x " << x;
            const std::vector<int> px = ReadPixel(x, 28);
            // Counts columns of row 28, under the alpha sprite, whose colour is no longer the
            // input's. One is enough, as the size of the shift is not fixed here.
            moved += !Near(px, left ? 0 : 255, left ? 255 : 0, 0);
        }
        EXPECT_GT(moved, 0) << "the sprite's depth moves the colour";
    }
}

}  // namespace
