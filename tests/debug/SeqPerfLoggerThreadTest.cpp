// The graph screen through the real frame loop on GL: it writes its seven
// pictures in its second frame into a folder it makes, reports a failed
// write once on standard error, and ends on decide.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "common/ScreenSize.h"
#include "debug/DebugScreenTestSupport.h"
#include "debug/SeqPerfLoggerThread.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"

namespace {

// Runs the graph screen against a real GL context of 320 by 200 with 120 known log records. The
// records and the screen sizes are globals, so SetUp fills them and TearDown puts them back for
// the tests that follow.
class SeqPerfLoggerThreadTest : public nsDebugTest::DebugScreenFixture {
protected:
    static constexpr int kW = 320, kH = 200;
    void SetUp() override {
        nsDebugTest::DebugScreenFixture::SetUp();
        m_ctx.reset(new nsTest::clGLTestContext(kW, kH));
        if (!m_ctx->ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        // Saved only once the context is known to be good: a skip above leaves these at 0, and
        // TearDown then doesn't restore them.
        m_w = SCREEN_W, m_h = SCREEN_H, m_rw = SCREEN_REAL_W, m_rh = SCREEN_REAL_H;
        SCREEN_W = kW, SCREEN_H = kH;
        SCREEN_REAL_W = kW, SCREEN_REAL_H = kH;
        ApplyFrameBufferObjectOverrides(kW, kH, kW, kH, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_graphics.reset(new clGraphics);
        glViewport(0, 0, kW, kH);
        m_game.m_course = GAME_COURSE_SAN_FRANCISCO;
        // Drops records left by earlier code, so the graphs start from exactly the 120 added
        // below.
        l_perf_logger.Clear();
        for (int i = 0; i < 120; ++i) {
            clPerformanceLogger::stLog r{};
            // Totals cycle through 10 to 16, and the area steps every 40 records: 0 for records 0
            // to 39, 1 up to 79, 2 up to 119.
            r.total = 10.0f + i % 7;
            r.area = i / 40;
            l_perf_logger.Append(r);
        }
    }
    // Also runs after a skipped SetUp, hence the context check. Objects go in reverse order of
    // creation, with the context last because the others may still need GL while they are
    // destroyed.
    void TearDown() override {
        l_perf_logger.Clear();
        m_graphics.reset();
        if (m_ctx && m_ctx->ok()) {
            qvDestoryTextureControler();
            SCREEN_W = m_w, SCREEN_H = m_h, SCREEN_REAL_W = m_rw, SCREEN_REAL_H = m_rh;
        }
        m_ms.reset();
        m_rs.reset();
        m_fbo.reset();
        m_ctx.reset();
        nsDebugTest::DebugScreenFixture::TearDown();
    }
    std::set<std::string> Pictures() const {
        std::set<std::string> names;
        // A folder that doesn't exist gives an empty set rather than an error.
        if (DIR* d = opendir(m_dir.file("screenshot").c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.insert(e->d_name);
            closedir(d);
        }
        return names;
    }
    std::unique_ptr<nsTest::clGLTestContext> m_ctx;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
    clGame m_game;
    int m_w = 0, m_h = 0, m_rw = 0, m_rh = 0;
};

TEST_F(SeqPerfLoggerThreadTest, WritesSevenPicturesWithOneStemIntoTheFolderItMakesAndEndsOnDecide) {
    // Decide comes in the fifth entry, after the second frame that writes the pictures.
    Script({0, 0, 0, 0, nsDebugScreen::BUTTON_DECIDE});
    EXPECT_EQ(SeqPerfLogger(), 0);
    EXPECT_FALSE(m_timed_out);
    const std::set<std::string> names = Pictures();
    ASSERT_EQ(names.size(), 7u);
    const std::string first = *names.begin();
    const std::string prefix = "graph_San Francisco_";
    ASSERT_EQ(first.compare(0, prefix.size(), prefix), 0) << first;
    // Cutting at the last underscore drops the picture's suffix, so "..._all.bmp" leaves the stem
    // that all seven must share.
    const std::string stem = first.substr(0, first.rfind('_'));
    for (const char* suffix : {"_total", "_average", "_job", "_draw", "_swap", "_map", "_all"})
        EXPECT_EQ(names.count(stem + suffix + ".bmp"), 1u) << suffix;
    // Each picture is a whole 24-bit frame.
    std::ifstream all(m_dir.file("screenshot/" + stem + "_all.bmp"), std::ios::binary | std::ios::ate);
    // Rows are padded to a multiple of 4 bytes: 320 * 3 = 960 already is one, so the file must be
    // 26 + 960 * 200 = 192026 bytes.
    const size_t row = (size_t(kW) * 3 + 3) & ~size_t(3);
    EXPECT_EQ(size_t(all.tellg()), 26 + row * kH);
}

TEST_F(SeqPerfLoggerThreadTest, AFolderThatCannotBeMadeIsReportedOnceAndTheScreenStillEnds) {
    // The temporary stream closes at the end of this statement, so a plain file holds the name
    // before the screen starts.
    std::ofstream(m_dir.file("screenshot")) << "a file in the folder's place";
    testing::internal::CaptureStderr();
    // The extra frames before decide would expose a message repeated every frame.
    Script({0, 0, 0, 0, 0, 0, nsDebugScreen::BUTTON_DECIDE});
    EXPECT_EQ(SeqPerfLogger(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(m_timed_out);
    size_t lines = 0;
    for (size_t at = err.find("could not be written"); at != std::string::npos;
         at = err.find("could not be written", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_NE(err.find("screenshot/graph_San Francisco_"), std::string::npos) << err;
}

}  // namespace
