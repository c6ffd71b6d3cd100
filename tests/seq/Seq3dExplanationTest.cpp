// The 3D explanation on a single cabinet: the whole play with its cues,
// strength switches and closing zoom, the movie choice, the rotation table
// and its damaged forms, the lighting table, and the shared light table and
// shadow manager it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/SNDCallLog.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DTestSupport.h"
#include "race_draw/ShadowManager.h"
#include "seq/ShadowSlots.h"
#include "seq/AttractFixture.h"
#include "seq/Seq3dExplanation.h"
#include "system/LightControl.h"

namespace {

class Seq3dExplanationTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        m_gl = std::make_unique<nsTest::clGLTestContext>();
        RG_REQUIRE_GL(*m_gl);
        std::string error;
        for (const char* w : {"csv/config", "csv/platform", "csv/menu_param", "csv/load_csv/seq_param",
                              "csv/load_csv/seq_lighting", "csv/explanation", "csv/car", "model/car",
                              "anime/resource", "anime/resource/attract_logo", "shader/resource", "sprite/shader"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        ASSERT_EQ(qvCreateTextureControler(), 1);
        clModel::initPool(64);
        clMotion::initPool(16);
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_attract = std::make_unique<clAtractGame>();
        m_app = std::make_unique<clApplication>();
        m_monitor->SetUse3D(true);
        m_monitor->SetSwitch(1);
        m_monitor.Settle(1);
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
    }
    void TearDown() override {
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
        if (m_app) KillAll();
        clAttractTest::TearDown();
    }
    nsTest::clTestMonitor3D m_monitor;
};

TEST(Seq3dExplanationTables, CarFiveWearsItsAttractParts) {
    const int* row = nullptr;
    for (const auto& r : clSeq3dExplanationThread::attract_car_data)
        if (r[0] == 5) row = r;
    ASSERT_NE(row, nullptr);
    const int want[8] = {5, 1, 1, 2, 1, 1, 1, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], want[i]) << i;
}

TEST_F(Seq3dExplanationTest, RotationTableGivesSixSpeedsOrZero) {
    const struct {
        const char* what;
        const char* text;  // null: no file
        float speeds[6];
    } cases[] = {
        {"sample", "", {0.02f, 0.01f, -0.025f, -0.01f, 0.03f, 0.015f}},
        {"missing", nullptr, {0, 0, 0, 0, 0, 0}},
        {"short lines", "h\n1,0.5\n2\n", {0.5f, 0, 0, 0, 0, 0}},
        {"two lines", "h\n1,0.1,0.2\n2,0.3,0.4\n", {0.1f, 0.2f, 0.3f, 0.4f, 0, 0}},
        {"not numbers", "h\n1,x,y\n2,,\n3,0.7,z\n", {0, 0, 0, 0, 0.7f, 0}},
    };
    const char* path = "data/csv/explanation/3d_explanation_rot_param.csv";
    for (const auto& c : cases) {
        if (std::string(c.what) != "sample") {
            std::filesystem::remove(path);
            if (c.text) nsTest::WriteFile(path, c.text);
        }
        float speeds[6];
        clSeq3dExplanationThread::ReadTurnSpeeds(speeds);
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(speeds[i], c.speeds[i]) << c.what << " " << i;
    }
}

TEST_F(Seq3dExplanationTest, LightingTableGivesBothLightsOrBlack) {
    nsDrawMenuCar::stLight lights[2];
    clSeq3dExplanationThread::LightInit(lights);
    // Twelve cells from "ambient" on the sample's waiting-screen lines.
    EXPECT_FLOAT_EQ(lights[0].ambient[0], 0.3f);
    EXPECT_FLOAT_EQ(lights[1].ambient[2], 0.25f);
    EXPECT_FLOAT_EQ(lights[0].ambient[3], 1.0f);
    EXPECT_FLOAT_EQ(lights[0].position[3], 0.0f);
    std::filesystem::remove("data/csv/load_csv/seq_lighting.csv");
    clSeq3dExplanationThread::LightInit(lights);
    for (const auto& l : lights) {
        EXPECT_FLOAT_EQ(l.diffuse[0], 0.0f);
        EXPECT_FLOAT_EQ(l.diffuse[3], 1.0f);
        EXPECT_FLOAT_EQ(l.position[2], 1.0f);
        EXPECT_FLOAT_EQ(l.attenuation[0], 1.0f);
    }
}

TEST_F(Seq3dExplanationTest, ASingleCabinetPlaysItThrough) {
    clSeq3dExplanationThread* e = m_app->CreateFiber<clSeq3dExplanationThread>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(m_monitor->GetSwitch(), 1);
    int frames = 0, switchAt226 = -1, switchAt426 = -1, carPhaseSwitch = -1;
    bool sawCarPhase = false;
    while (LiveFibers() > 0 && frames < 4000) {
        Step();
        ++frames;
        if (LiveFibers() == 0) break;
        if (!sawCarPhase && nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(125)") == 0 &&
            nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(123)") == 1 && m_monitor->GetSwitch() == 0) {
            sawCarPhase = true;
            carPhaseSwitch = 0;
        }
        if (nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(126)") == 1 && switchAt226 < 0) switchAt226 = m_monitor->GetSwitch();
        if (nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(128)") == 1 && switchAt426 < 0) switchAt426 = m_monitor->GetSwitch();
    }
    EXPECT_EQ(LiveFibers(), 0);
    // The movie (933), 31 frames of slide and settle, the segments and the
    // closing run: about 2075 frames.
    EXPECT_GT(frames, 2000);
    EXPECT_LT(frames, 2200);
    EXPECT_EQ(carPhaseSwitch, 0) << "2D during the car layer's start";
    EXPECT_EQ(switchAt226, 1) << "3D-NORMAL from car-layer frame 226";
    EXPECT_EQ(switchAt426, 2) << "3D-MAX from car-layer frame 426 (seen at the cue of 621)";
    for (int id : {121, 122, 123, 125, 126, 127})
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(" + std::to_string(id) + ")"), 1) << id;
    // The cue of car-layer frame 621 plays once, in the closing run.
    EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(128)"), 1);
    Step(2);
    EXPECT_EQ(m_monitor->GetSwitch(), 1) << "restored by the destructor";
    EXPECT_EQ(m_app->m_next_seq, 0);
    EXPECT_TRUE(m_game->m_mergeIdleScreen);
}

// Every frame the explanation's steps give, counted as frame loop passes on
// a single cabinet (no barrier: the first pass is the movie's first frame).
TEST_F(Seq3dExplanationTest, EachPhaseSegmentAndCueComesAtItsFrame) {
    clSeq3dExplanationThread* e = m_app->CreateFiber<clSeq3dExplanationThread>();
    ASSERT_NE(e, nullptr);
    struct stFrame {
        bool movie;
        int movieFrame, carFrame, segment, strength;
        int turnMilli;  // the angle added this frame, in thousandths
        float eyeX, zoom, carScale;
        clVector3f carPosition;
        std::vector<std::string> calls;
    };
    std::vector<stFrame> f(1);  // f[k]: after pass k
    float angle = e->GetTurnAngle();
    int lastPass = 0;
    while (LiveFibers() > 0 && f.size() < 4000) {
        const std::size_t calls = nsAudio::nsSNDCallLog::Calls().size();
        Step();
        stFrame s{};
        for (std::size_t k = calls; k < nsAudio::nsSNDCallLog::Calls().size(); ++k)
            s.calls.push_back(nsAudio::nsSNDCallLog::Calls()[k]);
        if (LiveFibers() == 0) {
            f.push_back(s);
            break;
        }
        s.movie = e->InMoviePhase(), s.movieFrame = e->GetMovieFrame(), s.carFrame = e->GetCarLayerFrame();
        s.segment = e->GetTurnSegment(), s.strength = m_monitor->GetSwitch();
        s.turnMilli = int(std::lround((e->GetTurnAngle() - angle) * 1000.0f));
        angle = e->GetTurnAngle();
        s.eyeX = e->GetEyeX(), s.zoom = e->GetZoom();
        s.carScale = e->GetCarScale(), s.carPosition = e->GetCarPosition();
        f.push_back(s);
        if (!s.movie && s.carFrame == 965 && lastPass == 0) lastPass = int(f.size()) - 1;  // reached 965
    }
    ASSERT_EQ(LiveFibers(), 0);
    auto passOf = [&](const std::string& call) {
        for (std::size_t k = 0; k < f.size(); ++k)
            for (const std::string& c : f[k].calls)
                if (c == call) return int(k);
        return -1;
    };
    // The movie: 933 frames, its cues on movie frames 40, 323 and 609.
    EXPECT_EQ(f[1].movieFrame, 1);
    for (int c = 0; c < 3; ++c) {
        const int at = passOf("SNDOneshotPlay(" + std::to_string(121 + c) + ")");
        ASSERT_GT(at, 0) << c;
        EXPECT_EQ(f[std::size_t(at)].movieFrame, clSeq3dExplanationThread::VISOR_SOUND_BOX_1[c]) << c;
    }
    int car = 1;
    while (car < int(f.size()) && f[std::size_t(car)].movie) ++car;
    EXPECT_EQ(car, 934) << "the car phase follows the movie's last frame";
    const stFrame& first = f[std::size_t(car)];
    EXPECT_EQ(first.strength, 0) << "2D for the car layer's start";
    EXPECT_EQ(first.carFrame, 1);
    // The camera slides in 6 a frame (95 reaches -1 on the 16th frame), then
    // settles 15 frames: the car turns from the 31st frame of the phase.
    EXPECT_FLOAT_EQ(f[std::size_t(car + 15)].eyeX, -1.0f);
    EXPECT_FLOAT_EQ(f[std::size_t(car + 16)].eyeX, 0.0f);
    EXPECT_EQ(f[std::size_t(car + 29)].turnMilli, 0);
    const int turn = car + 30;
    // The turntable's runs of equal speed (the sample's speeds): segment 0
    // (209 frames), the reset frame, segment 1 (200 with its reset), segment
    // 2 (115), then segment 3 at the main speed to the end of the closing run.
    std::vector<std::pair<int, int>> runs;  // (speed, frames)
    for (int k = turn; k <= lastPass; ++k) {
        const int v = f[std::size_t(k)].turnMilli;
        if (runs.empty() || runs.back().first != v) runs.emplace_back(v, 0);
        ++runs.back().second;
    }
    const std::vector<std::pair<int, int>> want = {{20, 179}, {10, 30}, {0, 1},   {-25, 169}, {-10, 30},
                                                   {0, 1},    {30, 99}, {15, 15}, {30, 180 + 405}};
    EXPECT_EQ(runs, want);
    const int segment3 = turn + 209 + 200 + 115;
    EXPECT_EQ(f[std::size_t(segment3)].segment, 3);
    EXPECT_EQ(f[std::size_t(segment3 - 1)].segment, 3) << "segment 2 ends on its 115th frame";
    EXPECT_EQ(f[std::size_t(segment3 - 2)].segment, 2);
    // The first run of the car layer holds its frame 559; 180 frames into
    // segment 3 the closing run starts at 560 and the explanation ends on 965.
    EXPECT_EQ(f[std::size_t(car + 558)].carFrame, 559);
    EXPECT_EQ(f[std::size_t(segment3 + 178)].carFrame, 559);
    EXPECT_EQ(f[std::size_t(segment3 + 179)].carFrame, 560);
    EXPECT_EQ(lastPass, segment3 + 179 + 405);
    ASSERT_LT(std::size_t(lastPass + 1), f.size());
    EXPECT_EQ(f[std::size_t(lastPass + 1)].turnMilli, 0) << "the next step finds the layer's end and leaves";
    // The car layer's cues on its frames 57, 238, 423 and, in the closing run, 621.
    for (int c = 0; c < 4; ++c) {
        const int at = passOf("SNDOneshotPlay(" + std::to_string(125 + c) + ")");
        ASSERT_GT(at, car) << c;
        EXPECT_EQ(f[std::size_t(at)].carFrame, clSeq3dExplanationThread::VISOR_SOUND_BOX_2[c]) << c;
        if (c == 3) {
            EXPECT_GT(at, segment3 + 179);
        }
    }
    // The strength: 3D-NORMAL from frame 226, 3D-MAX from 426, held to the end.
    for (int k = car; k < lastPass; ++k) {
        const stFrame& s = f[std::size_t(k)];
        const bool closing = k >= segment3 + 179;
        const int strength = closing || s.carFrame >= 426 ? 2 : s.carFrame >= 226 ? 1 : 0;
        ASSERT_EQ(s.strength, strength) << "pass " << k << " car-layer frame " << s.carFrame;
    }
    // The car's two poses: raised and nearer from layer frame 226, lower and
    // larger from 436 (first run only).
    auto poseAt = [&](int carFrame) {
        for (int k = car; k < segment3 + 179; ++k)
            if (f[std::size_t(k)].carFrame == carFrame) return k;
        return -1;
    };
    const int at226 = poseAt(226), at436 = poseAt(436);
    ASSERT_GT(at226, car);
    ASSERT_GT(at436, at226);
    EXPECT_FLOAT_EQ(f[std::size_t(at226 - 1)].carPosition.z, -1.89f);
    EXPECT_FLOAT_EQ(f[std::size_t(at226)].carPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(f[std::size_t(at226)].carScale, 1.01f);
    EXPECT_FLOAT_EQ(f[std::size_t(at436 - 1)].carPosition.y, 11.9f);
    EXPECT_FLOAT_EQ(f[std::size_t(at436)].carPosition.x, 2.7f);
    EXPECT_FLOAT_EQ(f[std::size_t(at436)].carPosition.y, 8.9f);
    EXPECT_FLOAT_EQ(f[std::size_t(at436)].carPosition.z, -0.3f);
    EXPECT_FLOAT_EQ(f[std::size_t(at436)].carScale, 1.38f);
    // The closing zoom: 0.025 a frame from frame 621, 0.67 after 29 frames.
    const int zoomFrom = passOf("SNDOneshotPlay(128)");
    EXPECT_FLOAT_EQ(f[std::size_t(zoomFrom - 1)].zoom, 1.38f);
    EXPECT_NEAR(f[std::size_t(zoomFrom)].zoom, 1.355f, 1e-5);
    EXPECT_GT(f[std::size_t(zoomFrom + 27)].zoom, 0.67f);
    EXPECT_FLOAT_EQ(f[std::size_t(zoomFrom + 28)].zoom, 0.67f);
    // Then the stereoscopic end blend: half the scene change time in frames
    // (this bed has no screen fader, whose fade-out takes no frames here).
    const int blend = int(m_monitor->GetSceneChangeTime() * float(clAppSystem::getInstance()->getFrameRate())) / 2;
    EXPECT_GT(blend, 0);
    EXPECT_EQ(int(f.size()) - 1 - (lastPass + 1), blend);
}

TEST_F(Seq3dExplanationTest, TheCarTurnsAndShrinksToTheClosingZoom) {
    clSeq3dExplanationThread* e = m_app->CreateFiber<clSeq3dExplanationThread>();
    ASSERT_NE(e, nullptr);
    const float start = e->GetTurnAngle();
    float zoom = 0, turned = 0, eyeX = -1;
    for (int i = 0; LiveFibers() > 0 && i < 4000; ++i) {
        zoom = e->GetZoom();
        turned = e->GetTurnAngle() - start;
        eyeX = e->GetEyeX();
        Step();
    }
    EXPECT_FLOAT_EQ(zoom, 0.67f);
    EXPECT_FLOAT_EQ(eyeX, 0.0f);
    // 179 x 0.02 + 30 x 0.01 - 169 x 0.025 - 30 x 0.01 + 99 x 0.03 + 15 x 0.015 + the closing frames x 0.03.
    EXPECT_GT(turned, 2.0f);
}

TEST_F(Seq3dExplanationTest, WithoutTheRotationTableTheTimingStays) {
    std::filesystem::remove("data/csv/explanation/3d_explanation_rot_param.csv");
    clSeq3dExplanationThread* e = m_app->CreateFiber<clSeq3dExplanationThread>();
    ASSERT_NE(e, nullptr);
    const float start = e->GetTurnAngle();
    float angle = start;
    int frames = 0;
    while (LiveFibers() > 0 && frames < 4000) {
        angle = e->GetTurnAngle();
        Step();
        ++frames;
    }
    EXPECT_FLOAT_EQ(angle, start);
    EXPECT_GT(frames, 2000);
    EXPECT_LT(frames, 2200);
}

TEST_F(Seq3dExplanationTest, TheCarLeavesAnotherOwnersShadowSlotsAsFound) {
    clShadowManager shadows(SHADOW_TYPE_0, 512, true);
    const clShadowHandle other = shadows.CreateShadow("");
    {
        nsDrawMenuCar::clDrawMenuCarScene scene;
        EXPECT_TRUE(shadows.IsLive(*scene.car->shadow));
        EXPECT_EQ(nsTest::FreeShadowSlots(), 6);
    }
    EXPECT_EQ(clShadowManager::getInstance(), &shadows);
    EXPECT_EQ(nsTest::FreeShadowSlots(), 7);
    EXPECT_TRUE(shadows.IsLive(other));
}

TEST_F(Seq3dExplanationTest, TheGraphicsLightTableSurvivesAndOwnSingletonsGo) {
    // A table someone else owns (the graphics object) is reset, not deleted.
    std::unique_ptr<clLightControl> shared(new clLightControl);
    ASSERT_EQ(clLightControl::getInstance(), shared.get());
    ASSERT_EQ(clShadowManager::getInstance(), nullptr);
    m_app->CreateFiber<clSeq3dExplanationThread>();
    EXPECT_NE(clShadowManager::getInstance(), nullptr);
    Step(5);
    KillAll();
    EXPECT_EQ(clLightControl::getInstance(), shared.get());
    EXPECT_EQ(clShadowManager::getInstance(), nullptr);
    shared.reset();
    // Without one it makes its own and removes it again.
    m_app->CreateFiber<clSeq3dExplanationThread>();
    EXPECT_NE(clLightControl::getInstance(), nullptr);
    Step(2);
    KillAll();
    EXPECT_EQ(clLightControl::getInstance(), nullptr);
}

TEST_F(Seq3dExplanationTest, VisorOldPicksTheFirstMovie) {
    // Only the chosen movie's file is there: the other choice has no movie
    // and passes to the car at once.
    for (bool old : {true, false}) {
        std::filesystem::remove(old ? "data/anime/jp/resource/atr_movie_03_1_P2.anm"
                                    : "data/anime/jp/resource/atr_movie_03_1.anm");
        m_config->VISOR_OLD = old;
        m_app->CreateFiber<clSeq3dExplanationThread>();
        Step(60);
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(121)"), 1) << old;
        KillAll();
        nsAudio::nsSNDCallLog::Clear();
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("anime/resource/attract_logo", m_dir.path(), error)) << error;
    }
}

}  // namespace
