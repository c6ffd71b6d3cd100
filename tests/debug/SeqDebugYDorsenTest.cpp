// The engine's developer sequences through the real frame loop, with input
// scripted on the fake joypad by a fiber that runs before them each frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/SeqDebugYDorsen.h"
#include "debug/SeqDebugYDorsenMenuThread.h"
#include "debug/SeqDebugYDorsenRunThread.h"
#include "debug/ekCDispMesh.h"
#include "draw/DrawPrimitiveList.h"
#include "draw/QVTexture.h"
#include "engine/ekCMachine.h"
#include "engine/ekDebugScene.h"
#include "engine/ekSeq.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "game/Game.h"
#include "system/ApplicationTestSupport.h"
#include "system/Graphics.h"
#include "system/KXJVDeviceLogger.h"
#include "system/ProgramEntry.h"

namespace {

// One step per frame: calls the script with the frame number, forever.
class clSeqScriptThread : public clFiber {
public:
    void Run(void*) {
        for (int frame = 0;; ++frame) {
            if (sm_script) sm_script(frame);
            Yield();
        }
    }
    static inline std::function<void(int)> sm_script;
};

template <class T>
T* FindFiber() {
    clApplication* app = clApplication::getInstance();
    for (clFiber* f : app->m_draw_fiber)
        if (T* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
}

class SeqDebugYDorsenTest : public nsTest::ApplicationFixture {
protected:
    void SetUp() override {
        nsTest::ApplicationFixture::SetUp();
        clMenuInput::getInstance()->setEnable(true);
        clSeqScriptThread::sm_script = nullptr;
        m_script = app->CreateFiber<clSeqScriptThread>();
        ASSERT_NE(m_script, nullptr);
    }
    void TearDown() override {
        clSeqScriptThread::sm_script = nullptr;
        nsTest::ApplicationFixture::TearDown();
    }
    // Joypad state for the next frame: stick up/down (-1, 0, 1) and button 1
    // (decide in the menu, accelerator in the car).
    void Pad(int stick, bool button1) {
        m_joy.Push(JS_EVENT_AXIS, 1, stick * 32767);
        m_joy.Push(JS_EVENT_BUTTON, 1, button1 ? 1 : 0);
    }
    clSeqScriptThread* m_script = nullptr;
    clGame m_game;
};

}  // namespace

// Up on "test run" selects "Exit", down on "Exit" selects "test run"; decide
// on "Exit" returns 0 without starting the test drive.
TEST_F(SeqDebugYDorsenTest, MenuMovesWrapAndExitEndsTheLoop) {
    std::vector<int> cursor;
    // Pad states two frames apart, so every one is a fresh trigger.
    const int stick[] = {0, -1, 0, 1, 0, -1, 0, 0, 0};
    const bool decide[] = {false, false, false, false, false, false, false, true, false};
    clSeqScriptThread::sm_script = [&](int frame) {
        if (auto* menu = FindFiber<clSeqDebugYDorsenMenuThread>()) cursor.push_back(menu->Cursor());
        const int k = frame / 2;
        if (k < 9) Pad(stick[k], decide[k]);
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(SeqDebugYDorsenMenu(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("y.dorsen run thread"), std::string::npos) << out;
    EXPECT_EQ(clSeqDebugYDorsenMenuThread::ChosenSeq(), 1);
    // The cursor went 0 -> 1 (up) -> 0 (down) -> 1 (up).
    std::vector<int> changes;
    for (int c : cursor)
        if (changes.empty() || changes.back() != c) changes.push_back(c);
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(ek::pLightSlotAry, nullptr);
}

// With every fiber slot taken nothing is built and the entry returns at once.
TEST_F(SeqDebugYDorsenTest, NoFreeSlotReturnsAtOnce) {
    while (app->SearchFiberControl() >= 0) ASSERT_NE(app->CreateFiber<nsTest::clSeqCountThread>(), nullptr);
    const long frames = app->m_frame_count;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SeqDebugYDorsenMenu(), 0);
    EXPECT_EQ(SeqDebugYDorsen(), 0);
    EXPECT_EQ(SeqDebugYDorsenRun(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(app->m_frame_count, frames);
    EXPECT_EQ(ek::pLightSlotAry, nullptr);
}

// With the device logger the menu's start is logged by its name, first as
// "...::construct" and then, while it runs, as the frame loop names it;
// without one (every other test here) the fibers start all the same.
TEST_F(SeqDebugYDorsenTest, DeviceLoggerReceivesTheSequenceName) {
    nsTest::clTempDir logs;
    clKXJVDeviceLogger logger(logs.path());
    auto lastLine = [&] {
        logger.AddR5JVIOError({"probe", 0, 0});
        return logger.getDrawLines().front().text;
    };
    auto* menu = app->CreateFiber<clSeqDebugYDorsenMenuThread>();
    ASSERT_NE(menu, nullptr);
    std::string line = lastLine();
    EXPECT_NE(line.find("clSeqDebugYDorsenMenuThread"), std::string::npos) << line;
    EXPECT_NE(line.find("::construct]"), std::string::npos) << line;
    menu->Kill();
    app->Run();
    app->Run();

    clSeqScriptThread::sm_script = [&](int frame) {
        if (frame == 1) line = lastLine();
        // "Exit": up from "test run", then decide.
        if (frame == 2) Pad(-1, false);
        if (frame == 4) Pad(0, true);
    };
    EXPECT_EQ(SeqDebugYDorsenMenu(), 0);
    EXPECT_NE(line.find("clSeqDebugYDorsenMenuThread"), std::string::npos) << line;
}

namespace {

// The frame loop on real GL in a small window, with the road texture written.
class SeqDebugYDorsenDrawTest : public SeqDebugYDorsenTest {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
        SeqDebugYDorsenTest::SetUp();
        m_ctx.reset(new nsTest::clGLTestContext(kW, kH));
        if (!m_ctx->ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/road_sample", m_dir.path(), error)) << error;
        SCREEN_W = kW, SCREEN_H = kH;
        SCREEN_REAL_W = kW, SCREEN_REAL_H = kH;
        ApplyFrameBufferObjectOverrides(kW, kH, kW, kH, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_graphics.reset(new clGraphics);
        glViewport(0, 0, kW, kH);
    }
    void TearDown() override {
        m_graphics.reset();
        if (m_ctx && m_ctx->ok()) qvDestoryTextureControler();
        clQVVIEW::active = nullptr;
        m_ms.reset();
        m_rs.reset();
        m_fbo.reset();
        m_ctx.reset();
        SeqDebugYDorsenTest::TearDown();
    }
    std::unique_ptr<nsTest::clGLTestContext> m_ctx;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
};

// Drawn after the test drive: when asked, keeps the frame drawn so far (the
// sequence buffer, before sprites and the flip).
class clSeqShotThread : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
    void Draw() override {
        if (!sm_take) return;
        sm_take = false;
        sm_pixels.assign(size_t(sm_w) * sm_h * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, sm_w, sm_h, GL_RGB, GL_UNSIGNED_BYTE, sm_pixels.data());
    }
    static std::vector<int> Pixel(int x, int y) {
        const unsigned char* p = &sm_pixels[(size_t(y) * sm_w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static inline bool sm_take = false;
    static inline int sm_w = 0, sm_h = 0;
    static inline std::vector<unsigned char> sm_pixels;
};

// Writes the kept frame as a PPM beside the test's output, for a person to look at.
void SaveScreenshot(const std::string& path, int w, int h) {
    const std::vector<unsigned char>& px = clSeqShotThread::sm_pixels;
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    for (int y = h - 1; y >= 0; --y) f.write(reinterpret_cast<const char*>(&px[size_t(y) * w * 3]), w * 3);
}

}  // namespace

// The test drive on San Francisco in time attack: construction enters the
// two ground quads, the accelerator held on the joypad drives the car, the
// road mesh lies under it on the dark-blue clear colour, and the kill ends
// the engine's race and frees what the drive created.
TEST_F(SeqDebugYDorsenDrawTest, TestDriveDrivesDrawsTheRoadAndEndsTheRaceWhenKilled) {
    testing::internal::CaptureStdout();
    auto* run = app->CreateFiber<clSeqDebugYDorsenRunThread>();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->InitOk());
    const clDrawPrimitiveList* list = clDrawPrimitiveList::getInstance();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->road.size(), 2u * 64u);  // two quads, 16 refined quads each
    // The refined quads keep their corners: the first vertex of each is its
    // first corner, with its texture coordinates.
    EXPECT_FLOAT_EQ(list->road[0].x, -100);
    EXPECT_FLOAT_EQ(list->road[0].z, -100);
    EXPECT_FLOAT_EQ(list->road[0].u, 0.4f);
    EXPECT_FLOAT_EQ(list->road[0].v, 0);
    EXPECT_FLOAT_EQ(list->road[64].z, 100);
    EXPECT_FLOAT_EQ(list->road[64].u, 0);
    float zmax = 0;
    for (const auto& v : list->road) zmax = std::max(zmax, v.z);
    EXPECT_FLOAT_EQ(zmax, 300);
    ASSERT_NE(ek::pLightSlotAry, nullptr);
    EXPECT_EQ(ek::pLightSlotAry[0].bUse, 1);
    const ek::CMachine* car = ek::CSeq::GetMachine();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->Slit.Info.pArea, nullptr);
    EXPECT_EQ(car->Slit.Info.pArea->eAreaId, 3);  // San Francisco
    const float odoStart = car->Slit.fOdo;
    float odoLate = odoStart;
    long steps = 0;

    constexpr int kFrames = 720;  // past the 8.16 s countdown
    clSeqShotThread::sm_w = kW, clSeqShotThread::sm_h = kH;
    clSeqShotThread::sm_pixels.clear();
    clSeqScriptThread::sm_script = [&](int frame) {
        Pad(0, true);
        if (frame == kFrames - 2) clSeqShotThread::sm_take = true;
        if (frame == kFrames) {
            odoLate = ek::CSeq::GetMachine()->Slit.fOdo;
            steps = run->Steps();
            app->m_next_seq = 0;
            run->Kill();
        }
    };
    app->RegisterDrawFiber(run);
    app->RegisterDrawFiber(app->CreateFiber<clSeqShotThread>());
    EXPECT_EQ(app->Exec(run), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("y.dorsen run thread construct\ny.dorsen run thread start\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("y.dorsen run thread destruct\n"), std::string::npos) << out;
    EXPECT_GE(steps, kFrames - 2);
    EXPECT_GT(odoLate - odoStart, 10000) << "the car did not drive";

    // A frame shortly before the kill: clear colour at the top corner, road
    // texture (grey) around the car in the lower middle.
    ASSERT_EQ(clSeqShotThread::sm_pixels.size(), size_t(kW) * kH * 3);
    SaveScreenshot(nsTest::BinDir() + "/tests/debug/SeqDebugYDorsen_testdrive.ppm", kW, kH);
    const std::vector<int> sky = clSeqShotThread::Pixel(2, kH - 3);
    EXPECT_TRUE(nsTest::Near(sky, 0, 0, 128, 2)) << sky[0] << " " << sky[1] << " " << sky[2];
    int grey = 0;
    for (int x = kW / 4; x < 3 * kW / 4; x += 4)
        for (int y = 2; y < kH / 3; y += 4) {
            const std::vector<int> p = clSeqShotThread::Pixel(x, y);
            if (p[0] > 8 && std::abs(p[0] - p[1]) <= 2 && std::abs(p[1] - p[2]) <= 2) ++grey;
        }
    EXPECT_GT(grey, 20) << "no road texture under the car";

    // The race is over, and what the drive created is gone.
    clGameInput in;
    EXPECT_EQ(ek::CSeq::Exec(in).bNotExecuted, 1);
    EXPECT_EQ(ek::pLightSlotAry, nullptr);
    EXPECT_EQ(ek::pInfoCarCamera, nullptr);
    EXPECT_EQ(clDrawPrimitiveList::getInstance(), nullptr);
}

// A light table, camera record and primitive list that others made outlive
// the test drive.
TEST_F(SeqDebugYDorsenDrawTest, WhatTheDriveDidNotCreateStays) {
    ek::SLightSlot lights[ek::kLightSlotNum] = {};
    ek::SInfoCarCamera camera{};
    ek::pLightSlotAry = lights;
    ek::pInfoCarCamera = &camera;
    clDrawPrimitiveList list(64);
    testing::internal::CaptureStdout();
    auto* run = app->CreateFiber<clSeqDebugYDorsenRunThread>();
    ASSERT_NE(run, nullptr);
    clSeqScriptThread::sm_script = [&](int frame) {
        if (frame == 5) run->Kill();
    };
    app->RegisterDrawFiber(run);
    app->Exec(run);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ek::pLightSlotAry, lights);
    EXPECT_EQ(ek::pInfoCarCamera, &camera);
    EXPECT_EQ(clDrawPrimitiveList::getInstance(), &list);
    EXPECT_EQ(lights[0].bUse, 1);
    ek::pLightSlotAry = nullptr;
    ek::pInfoCarCamera = nullptr;
}
