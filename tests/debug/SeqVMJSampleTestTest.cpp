// The stereoscopic sample test: the bitmap loader on a table of good and
// damaged files, and the pattern on real GL read back by pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "debug/DebugScreenTestSupport.h"
#include "debug/SeqVMJSampleTest.h"
#include "draw/Monitor3DTestSupport.h"
#include "graphics/DrawScreen.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "mkdata/VmjPattern.h"

namespace {

using nsVMJBitmap::Parse;

void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap with the given header; pixel bytes count up row by row (the first
// byte of stored row k is k), and `cut` bytes are taken off the end.
std::vector<uint8_t> Bitmap(int header, int w, int h, int bpp, long cut = 0) {
    const int rows = h < 0 ? -h : h;
    const long stride = (long(w) * (bpp / 8) + 3) / 4 * 4;
    const long pixels = w > 0 && w <= 20000 ? stride * rows : 64;
    std::vector<uint8_t> b(size_t(14 + header + pixels), 0);
    b[0] = 'B', b[1] = 'M';
    Put(b, 10, 14 + header + 12, 4);  // a data offset the loader must not use
    Put(b, 14, uint32_t(header), 4);
    if (header == 12) {
        Put(b, 18, uint32_t(w), 2);
        Put(b, 20, uint32_t(h), 2);
        Put(b, 22, 1, 2);
        Put(b, 24, uint32_t(bpp), 2);
    } else if (header >= 40) {
        Put(b, 18, uint32_t(w), 4);
        Put(b, 22, uint32_t(h), 4);
        Put(b, 26, 1, 2);
        Put(b, 28, uint32_t(bpp), 2);
    }
    if (w > 0 && w <= 20000)
        for (int r = 0; r < rows; ++r) b[size_t(14 + header + r * stride)] = uint8_t(r);
    b.resize(b.size() - size_t(cut));
    return b;
}

TEST(VMJBitmapTest, LoadsOrFailsWithoutReadingPastTheFile) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool ok;
        int firstRowByte;  // of the loaded bottom row
    };
    std::vector<uint8_t> cut15 = Bitmap(40, 4, 2, 24), cut30 = cut15, cut53 = cut15;
    cut15.resize(15), cut30.resize(30), cut53.resize(53);
    const Case cases[] = {
        {"24-bit info header", Bitmap(40, 5, 3, 24), true, 0},
        {"32-bit info header", Bitmap(40, 5, 3, 32), true, 0},
        {"core header", Bitmap(12, 5, 3, 24), true, 0},
        {"header size 20", Bitmap(20, 5, 3, 24), false, 0},
        {"16 bpp", Bitmap(40, 5, 3, 16), false, 0},
        {"cut at 15", cut15, false, 0},
        {"cut at 30", cut30, false, 0},
        {"cut at 53", cut53, false, 0},
        {"pixels one byte short", Bitmap(40, 5, 3, 24, 1), false, 0},
        {"width 0", Bitmap(40, 0, 3, 24), false, 0},
        {"top-down turned upright", Bitmap(40, 5, -7, 24), true, 6},
        {"width 100000", Bitmap(40, 100000, 3, 24), false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nsVMJBitmap::stBitmap out;
        std::ostringstream log;
        EXPECT_EQ(Parse(c.file, &out, log), c.ok);
        if (!c.ok) continue;
        ASSERT_FALSE(out.pixels.empty());
        EXPECT_EQ(out.pixels[0], c.firstRowByte);
        EXPECT_GT(out.height, 0);
    }
    // The info header's sizes are printed before the depth is tested.
    std::ostringstream log;
    nsVMJBitmap::stBitmap out;
    EXPECT_FALSE(Parse(Bitmap(40, 5, 3, 16), &out, log));
    EXPECT_EQ(log.str().find("5, 3 : "), 0u) << log.str();
}

class SeqVMJSampleTestTest : public nsDebugTest::DebugScreenFixture {};
using nsDebugScreen::BUTTON_BACK;

// The stereoscopic switch comes back as it was, after a load that failed too.
TEST_F(SeqVMJSampleTestTest, StereoSwitchIsRestoredAndBackEnds) {
    nsTest::clTestMonitor3D monitor;
    for (bool before : {true, false}) {
        monitor->SetUse3D(before);
        monitor->Apply();
        bool during = before;
        // The frame's Apply makes the screen's setting live.
        Script({0, 0, BUTTON_BACK}, [&](int) {
            monitor->Apply();
            during = monitor->Use3D();
        });
        testing::internal::CaptureStdout();
        EXPECT_EQ(SeqVMJSampleTest(), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("texture load failer - seq/seq_vmj_sample_test. 152"), std::string::npos) << out;
        EXPECT_FALSE(m_timed_out);
        EXPECT_FALSE(during);
        monitor->Apply();
        EXPECT_EQ(monitor->Use3D(), before);
    }
}

// The pattern fills the screen: each sampled pixel has its view's colour. The
// screen leaves GL as the render state's cache says: a later pass that binds
// the texture the cache already holds (the frame loop's flip of the main
// buffer) still draws it.
TEST(SeqVMJSampleDrawTest, PatternCoversTheScreenByViews) {
    constexpr int kW = 1360, kH = 768;
    nsTest::clGLTestContext ctx(kW, kH);
    if (!ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/other/vmj5view_test_pattern.bmp",
                                        nsMkdata::VmjPatternBitmap(kW, kH), error))
        << error;
    clRenderState rs;
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red texture bound and enabled on unit 0, as the last flip leaves it.
    GLuint red = 0;
    const uint8_t redPixel[4] = {255, 0, 0, 255};
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, redPixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    stTextureState flip = rs.GetTextureState();
    flip[0].enable = true;
    flip[0].bind_type = GL_TEXTURE_2D;
    flip[0].bind_id = int(red);
    stWriteState noDepth = rs.GetWriteState();
    noDepth.b.is_depth_test = 0;
    rs.SetTextureState(flip);
    rs.SetWriteState(noDepth);
    rs.SetLighting(false);
    rs.Setup();
    auto screen = std::make_unique<clSeqVMJSampleTestThread>();
    ASSERT_NE(screen->Texture(), 0u);
    screen->Draw();
    std::vector<uint8_t> px(size_t(kW) * kH * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // The flip: the same texture state again, so the cache sends nothing.
    rs.SetTextureState(flip);
    rs.Setup();
    rs.SetActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = int(red);
    quad.drawVertices();
    uint8_t flipped[3] = {0, 0, 0};
    glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, flipped);
    EXPECT_EQ(flipped[0], 255);
    EXPECT_EQ(flipped[1], 0) << "the flip drew untextured white";
    EXPECT_EQ(flipped[2], 0);
    screen.reset();
    glDeleteTextures(1, &red);
    int checked = 0;
    // Row 10 from the top: away from the numbers.
    for (int row : {0, 10, 700}) {
        for (int c = 0; c < 40; ++c) {
            const int x = 7 * c + 3;
            const uint8_t* p = &px[(size_t(kH - 1 - row) * kW + size_t(x)) * 3];
            const unsigned want = nsMkdata::VMJ_VIEW_COLOUR[nsMkdata::VmjView(x, row)];
            EXPECT_NEAR(p[0], int(want >> 16 & 255), 8) << x << "," << row;
            EXPECT_NEAR(p[1], int(want >> 8 & 255), 8) << x << "," << row;
            EXPECT_NEAR(p[2], int(want & 255), 8) << x << "," << row;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 120);
}

}  // namespace
