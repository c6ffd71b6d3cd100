// The race scene: the scene-wide singletons it makes and removes, the
// attract variant, the lamps, the pass order of a frame, and what only the
// own car shows after the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/GroundColl.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/StencilShadow.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DTestSupport.h"
#include "draw/ShadowVolumeScene.h"
#include "game/LineManager.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "mkdata/DdsFile.h"
#include "race_console/RaceConsole.h"
#include "race_draw/CarObject.h"
#include "race_draw/EffectManager.h"
#include "race_draw/Map.h"
#include "race_draw/ShadowManager.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SceneFixture.h"
#include "seq/TestCarDisp.h"
#include "seq/WarmupCameras.h"
#include "system/CreateHitData.h"
#include "system/Kickback.h"
#include "system/LightControl.h"
#include "system/PerformanceMonitor.h"
#include "system/ProgramEntry.h"

namespace {

using nsTest::clSceneTest;

TEST_F(clSceneTest, MakesMissingSingletonsAndRemovesThemAtTheEnd) {
    ASSERT_FALSE(clLightControl::getInstance());
    {
        clRaceScene scene(RaceParam());
        EXPECT_TRUE(clEffectManager::getInstance());
        EXPECT_TRUE(clLineManager::getInstance());
        EXPECT_TRUE(clShadowManager::getInstance());
        ASSERT_TRUE(clLightControl::getInstance());
        // A light control the scene makes starts dark.
        const clLightControl::stLight& l = clLightControl::getInstance()->getSet(0).light[0];
        EXPECT_EQ(l.color[0][0], 0.0f);
        EXPECT_EQ(l.color[0][3], 1.0f);
    }
    EXPECT_FALSE(clEffectManager::getInstance());
    EXPECT_FALSE(clLineManager::getInstance());
    EXPECT_FALSE(clShadowManager::getInstance());
    EXPECT_FALSE(clLightControl::getInstance());
}

// The stencil shadow volumes come with the race's render-target stencil: off
// by default; with the switch on the scene holds 16 slots for its cars, each
// a volume of the sample data that darkens the ground it stands on.
TEST_F(clSceneTest, StencilShadowVolumesFollowTheRenderStencilSwitch) {
    ASSERT_FALSE(m_config->USE_RENDER_STENCIL);
    {
        clRaceScene scene(RaceParam());
        EXPECT_FALSE(clStencilShadow::getInstance());
    }
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/stencil_shadow", ".", error)) << error;
    m_config->USE_RENDER_STENCIL = true;
    {
        clRaceScene scene(RaceParam());
        clStencilShadow* shadows = clStencilShadow::getInstance();
        ASSERT_TRUE(shadows);
        nsTest::clShadowVolumeScene ground;
        ASSERT_EQ(shadows->createShadow(0), 0);
        shadows->setPostureMatrix(0, nsTest::clShadowVolumeScene::Placement(0.02f, 0, 0, -5));
        shadows->drawShadow();
        shadows->fillShadowArea();
        EXPECT_TRUE(nsTest::clShadowVolumeScene::HalfDark(32, 32));
        EXPECT_TRUE(nsTest::clShadowVolumeScene::White(2, 2));
        for (int slot = 1; slot < 16; ++slot) EXPECT_EQ(shadows->createShadow(0), slot);
        EXPECT_EQ(shadows->createShadow(0), -1);
    }
    EXPECT_FALSE(clStencilShadow::getInstance());
    m_config->USE_RENDER_STENCIL = false;
}

// The course's fog reaches the draw manager whole; the half-colour switch
// follows the post effects and the map shader, and goes off with the scene.
TEST_F(clSceneTest, TheFogValuesGoToTheDrawManagerAndTheHalfColourEndsWithTheScene) {
    clDrawManager dm;
    struct Case {
        bool postEffect, mapShader, half;
    } cases[] = {{true, true, true}, {false, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.postEffect) + " " + std::to_string(c.mapShader));
        m_config->USE_MAP_SHADER = c.mapShader;
        dm.fog = !dm.fog;
        dm.fogStart = 123.0f, dm.fogEnd = 456.0f;
        dm.fogColor[0] = dm.fogColor[1] = dm.fogColor[2] = 0.75f;
        dm.fogHalfColor = !c.half;
        {
            clRaceScene::stConstructParam param = RaceParam();
            param.m_use_post_effect = c.postEffect;
            clRaceScene scene(param);
            bool on = true;
            float start = -1, end = -1;
            clVector3f colour(-1, -1, -1);
            clEffectManager::getInstance()->GetFogParameter(&on, &start, &end, &colour);
            EXPECT_EQ(dm.fog, on);
            EXPECT_EQ(dm.fogStart, start);
            EXPECT_EQ(dm.fogEnd, end);
            EXPECT_EQ(dm.fogColor[0], colour.x);
            EXPECT_EQ(dm.fogColor[1], colour.y);
            EXPECT_EQ(dm.fogColor[2], colour.z);
            EXPECT_EQ(dm.fogHalfColor, c.half);
        }
        EXPECT_FALSE(dm.fogHalfColor);
    }
}

TEST_F(clSceneTest, ALightControlOwnedElsewhereIsResetNotDeleted) {
    clLightControl owned;  // as the graphics object holds it
    owned.getSet(2).light[0].color[0][0] = 0.25f;
    owned.setCurrent(2);
    auto* effects = new clEffectManager(GAME_COURSE_CHICAGO);  // made by someone else: still removed
    {
        clRaceScene scene(RaceParam());
        EXPECT_EQ(clLightControl::getInstance(), &owned);
        EXPECT_EQ(clEffectManager::getInstance(), effects);
    }
    EXPECT_EQ(clLightControl::getInstance(), &owned);
    EXPECT_EQ(owned.getCurrent(), 0);
    EXPECT_EQ(owned.getSet(2).light[0].color[0][0], 1.0f);  // the creation default
    EXPECT_FALSE(clEffectManager::getInstance());
}

TEST_F(clSceneTest, AttractHasNoTrafficAndLeavesTheLamps) {
    clKickback::create();
    clKickback* k = clKickback::getInstance();
    k->setLamp(clKickback::LAMP_NITRO | clKickback::LAMP_VIEW, false);
    {
        clRaceScene::stConstructParam p = RaceParam(GAME_COURSE_LONDON);
        p.m_kind = 1;
        p.m_is_attract = true;
        clRaceScene scene(p);
        scene.StartRace();
        for (int i = 0; i < 3; ++i) scene.Update();
        EXPECT_FALSE(scene.GetOtherCarManager());
        EXPECT_EQ(k->getLampView(), 15);
        EXPECT_EQ(k->getLampNitro(), 15);
    }
    clKickback::destroy();
}

TEST_F(clSceneTest, ViewLampBlinksFromTheFirstRaceFrameAndBothGoDarkAtTheFinish) {
    clKickback::create();
    clKickback* k = clKickback::getInstance();
    clRaceScene scene(RaceParam());
    scene.Update();
    EXPECT_EQ(k->getLampView(), 0);  // not before the start
    scene.StartRace();
    std::vector<int> toggles;
    unsigned char last = k->getLampView();
    for (int frame = 1; frame <= 130; ++frame) {
        scene.Update();
        if (k->getLampView() != last) toggles.push_back(frame), last = k->getLampView();
    }
    EXPECT_EQ(toggles, (std::vector<int>{1, 61, 121}));

    // Nitro ready without the caution: every 60 frames, in step with the view lamp.
    m_game->m_info2DMeter.bNitroReady = 1;
    std::vector<int> nitro, view;
    unsigned char lastNitro = k->getLampNitro();
    last = k->getLampView();
    for (int frame = 1; frame <= 250; ++frame) {
        scene.Update();
        if (k->getLampNitro() != lastNitro) nitro.push_back(frame), lastNitro = k->getLampNitro();
        if (k->getLampView() != last) view.push_back(frame), last = k->getLampView();
    }
    ASSERT_GE(nitro.size(), 2u);
    EXPECT_EQ(nitro[1] - nitro[0], 60);
    for (int f : nitro) EXPECT_NE(std::find(view.begin(), view.end(), f), view.end()) << f;

    scene.SetFinish(ek::EPlayState_Goal);
    EXPECT_EQ(k->getLampView(), 0);
    EXPECT_EQ(k->getLampNitro(), 0);
    clKickback::destroy();
}

TEST_F(clSceneTest, NitroLampBlinksEvery15FramesWhileTheCautionShows) {
    clKickback::create();
    clKickback* k = clKickback::getInstance();
    clRaceSceneResourceManager holder;
    holder.CreateGameRuleSingle1();
    holder.GetRaceConsole(false)->nitroCautionShown = true;
    {
        clRaceScene scene(RaceParam());
        m_game->m_info2DMeter.bNitroReady = 1;
        std::vector<int> toggles;
        unsigned char last = k->getLampNitro();
        for (int frame = 1; frame <= 50; ++frame) {
            scene.Update();
            if (k->getLampNitro() != last) toggles.push_back(frame), last = k->getLampNitro();
        }
        EXPECT_EQ(toggles, (std::vector<int>{1, 16, 31, 46}));
    }
    clKickback::destroy();
}

const std::vector<std::string> kPasses = {"clEffectManager::BeginScene",
                                          "clMap model",
                                          "clShadowManager::Draw",
                                          "clCarManager::Draw",
                                          "clCarManager::DrawEffectFirst",
                                          "clCarManager::DrawAlpha",
                                          "clBOManager::Draw",
                                          "clBlackMarkManager::Draw",
                                          "clVaporManager::Draw",
                                          "clCarManager::DrawEffectSecond",
                                          "clCarLightDrawManager::DrawSecond",
                                          "clEffectManager::DrawParticle",
                                          "clEffectManager::EndScene",
                                          "clEffectManager::DrawFrameBuffer"};

TEST_F(clSceneTest, DrawRunsItsPassesInOrder) {
    clRaceSceneResourceManager holder;
    holder.CreateGameRuleSingle1();
    clRaceConsole* console = holder.GetRaceConsole(false);
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), clShadowManager::TEXTURE_PATH,
                                        nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 4, 4, 1, false,
                                                           [](int, int, int, int) {
                                                               return nsMkdata::stRGBA{0, 0, 0, 128};
                                                           }),
                                        error))
        << error;
    clRaceScene scene(RaceParam());
    // The shadow pass shows in a shadow's stored heights, which every drawing rewrites.
    static clShadow* s_shadow;
    s_shadow = clShadowManager::getInstance()->CreateShadow("").GetShadow();
    auto shadowProbe = [] {
        if (s_shadow->lastHeight[0] == -1.0f) return;
        nsCallLog::Add("clShadowManager::Draw");
        s_shadow->lastHeight[0] = -1.0f;
    };
    static void (*s_probe)() = shadowProbe;
    // Without area data the map pass draws the sky model alone.
    clMap::SetDrawObserver(
        [](const clDrawObject*, void*) {
            s_probe();
            nsCallLog::Add("clMap model");
        },
        nullptr);
    clEffectManager::SetStepObserver([](const char* step, void*) { nsCallLog::Add(step); }, nullptr);
    int hookCalls = 0;
    scene.m_draw_hook = [](void* n) {
        s_probe();
        ++*static_cast<int*>(n);
        nsCallLog::Add("hook");
    };
    scene.m_draw_hook_data = &hookCalls;
    std::vector<std::string> wanted = kPasses;
    wanted.push_back("hook");

    struct stCase {
        const char* name;
        bool mapAnd2d, finishCall;
        std::vector<std::string> expect;
    };
    const std::vector<stCase> cases = {
        {"default",
         true,
         false,
         {"clEffectManager::BeginScene", "clMap model", "clShadowManager::Draw", "hook", "clCarManager::Draw",
          "clCarManager::DrawEffectFirst", "clCarManager::DrawAlpha", "clBlackMarkManager::Draw",
          "clVaporManager::Draw", "clCarManager::DrawEffectSecond", "clCarLightDrawManager::DrawSecond",
          "clEffectManager::DrawParticle", "clEffectManager::EndScene", "clEffectManager::DrawFrameBuffer"}},
        {"map and 2D off",
         false,
         false,
         {"clEffectManager::BeginScene", "hook", "clCarManager::Draw", "clCarManager::DrawEffectFirst",
          "clCarManager::DrawAlpha", "clBlackMarkManager::Draw", "clVaporManager::Draw",
          "clCarManager::DrawEffectSecond", "clCarLightDrawManager::DrawSecond",
          "clEffectManager::DrawParticle", "clEffectManager::EndScene", "clEffectManager::DrawFrameBuffer"}},
        {"finish call",
         true,
         true,
         {"clEffectManager::BeginScene", "clMap model", "clShadowManager::Draw", "hook", "clCarManager::Draw",
          "clCarManager::DrawAlpha", "clCarManager::DrawEffectFirst", "clBlackMarkManager::Draw",
          "clVaporManager::Draw", "clCarManager::DrawEffectSecond", "clCarLightDrawManager::DrawSecond",
          "clEffectManager::DrawParticle", "clEffectManager::EndScene", "clEffectManager::DrawFrameBuffer"}},
    };
    // The car manager is the real one now and keeps no call log: its passes
    // drop out of the trace (the car manager's own tests cover its drawing).
    auto withoutCars = [](std::vector<std::string> v) {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const std::string& s) { return s.rfind("clCarManager::", 0) == 0; }),
                v.end());
        return v;
    };
    for (const stCase& c : cases) {
        scene.SetMapAnd2dDrawFlag(c.mapAnd2d);
        m_config->FINISH_CALL = c.finishCall;
        nsCallLog::Clear();
        s_shadow->lastHeight[0] = -1.0f;
        console->bgmReadied = false;  // set by the console's first Draw
        scene.Draw();
        EXPECT_EQ(Trace(wanted), withoutCars(c.expect)) << c.name;
        EXPECT_EQ(console->bgmReadied, c.mapAnd2d) << c.name;  // the console draws last
    }
    EXPECT_EQ(hookCalls, 3);

    // The break objects have their own switch; the 2D switch keeps the console out.
    scene.SetMapAnd2dDrawFlag(true);
    scene.SetBreakObjectDrawFlag(false);
    scene.SetDraw2D(false);
    nsCallLog::Clear();
    console->bgmReadied = false;
    scene.Draw();
    EXPECT_EQ(nsCallLog::Count("clBOManager::Draw"), 0);
    EXPECT_FALSE(console->bgmReadied);
    EXPECT_EQ(nsCallLog::Count("clMap model"), 1);
    // The passes time themselves into the frame timers the test race logs.
    {
        clPerformanceMonitor pm;
        scene.Draw();
        for (int timer : {PERF_SHADOW, PERF_MAP_DRAW_ALL, PERF_MAP_DRAW_ALP, PERF_CAR_DRAW_OPA,
                          PERF_CAR_DRAW_ALP, PERF_OTHER_CAR})
            EXPECT_GT(pm.m_timer[timer].current, 0.0) << timer;
        EXPECT_EQ(pm.m_timer[PERF_TOTAL].current, 0.0);  // the frame loop's, not the scene's
    }
    clMap::SetDrawObserver(nullptr, nullptr);
    clEffectManager::SetStepObserver(nullptr, nullptr);
}

TEST_F(clSceneTest, StereoscopicSwitchZeroUsesTheConfigurationOfSwitchTwo) {
    nsTest::clTestMonitor3D monitor;
    monitor->SetUse3D(true);
    monitor->Apply();
    const clMonitor3D::stPerspectiveConf normal = *monitor->GetPerspectiveConf(1);
    {
        clRaceScene scene(RaceParam());
        scene.SetCameraParam(50.0f, 123456.0f, 2.0f);
        scene.Draw();
        monitor->Apply();
        // Near and far go into the 3D-MAX set's clip fields; its monitor and eyes stay.
        const clMonitor3D::stPerspectiveConf conf = *monitor->GetPerspectiveConf(2);
        EXPECT_FLOAT_EQ(conf.nearClip, 2.0f);
        EXPECT_FLOAT_EQ(conf.farClip, 123456.0f);
        EXPECT_FLOAT_EQ(conf.monitorHeight, normal.monitorHeight);
        EXPECT_FLOAT_EQ(conf.eyeWidth, normal.eyeWidth);
        EXPECT_FLOAT_EQ(monitor->GetPerspectiveConf(1)->farClip, normal.farClip);
    }
}

TEST_F(clSceneTest, AfterTheFinishOnlyTheOwnCarShows) {
    clRaceSceneResourceManager holder;
    holder.CreateGameRuleSingle1();
    clRaceConsole* console = holder.GetRaceConsole(false);
    clRaceScene scene(RaceParam());
    scene.SetFinish(ek::EPlayState_Goal);
    EXPECT_TRUE(scene.IsOnlyOwnCar());
    EXPECT_FALSE(scene.IsRaceRunning());
    EXPECT_TRUE(console->goal);
    scene.SetFinishRanking(ek::EPlayState_TimeUp);  // not a goal: no position shown
    EXPECT_EQ(console->finishPosition->anime->getMode(), 2);
}

TEST_F(clSceneTest, CarTypeNeedsACar) {
    clRaceScene scene(RaceParam());
    ek::SConfigCarType out{};
    out.nSpork = 77;
    EXPECT_FALSE(scene.GetSConfigCarType(3, &out));
    EXPECT_EQ(out.nSpork, 77);
    EXPECT_FALSE(scene.GetSConfigCarType(3, nullptr));
}

TEST_F(clSceneTest, TheHubGetsTheCameraAxisNotItsPosition) {
    clRaceScene scene(RaceParam());
    clMatrix44f view;
    // A camera at (300, 20, 0) looking along -x: its z axis is +x.
    CreateLookAtMatrix(&view, 300, 20, 0, 0, 20, 0, 0, 1, 0);
    scene.SetViewMatrix(view);
    // The bloom's dispersion runs from 0 (axis along the sun) to 1 (against
    // it): a sun straight up gives 0.5 for the axis, not for the position.
    clEffectManager* hub = clEffectManager::getInstance();
    hub->SetSunVector(clVector3f(0, 1, 0));
    hub->SetBloomParameter(false, 0.0f, 1.0f, 1, 1, 1, 1, clVector3f(1, 1, 1));
    scene.Update();
    EXPECT_NEAR(hub->GetDispersion(), 0.5f, 1e-5f);
}

TEST_F(clSceneTest, CarsGoBeforeTheHubAndTheGroundIsCleared) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("hit/ground", ".", error)) << error;
    clCreateHitData hit;
    std::string failed;
    ASSERT_TRUE(hit.load(failed)) << failed;
    {
        clRaceScene scene(RaceParam());
        clCarConstructParam p;
        p.SetCarId(enGameCarId(1));
        scene.CreateCar(0, p, true);
        EXPECT_NE(clGroundColl::headlist[0], nullptr);
        nsCallLog::Clear();
        clCarEffect::SetUpdateObserver([](const char* step) {
            if (std::strncmp(step, "destroy", 7) == 0) nsCallLog::Add(step);
        });
    }
    clCarEffect::SetUpdateObserver(nullptr);
    EXPECT_EQ(nsCallLog::Count("destroy_with_hub"), 1);
    EXPECT_EQ(nsCallLog::Count("destroy"), 0);
    // The 3D explanation after the attract demo must not find London's ground.
    EXPECT_EQ(clGroundColl::headlist[0], nullptr);
}

TEST_F(clSceneTest, WithoutACourseLineTheEffectHubGetsPointMinusOne) {
    clRaceScene scene(RaceParam());
    delete clLineManager::getInstance();
    scene.Update();
    EXPECT_EQ(clEffectManager::getInstance()->GetLastCoursePoint(), -1);
}

}  // namespace

namespace {

using nsTest::clSceneTest;

// The stand-in map draws the generated road grey under the course light, and
// the sky blue above it.
TEST_F(clSceneTest, TheRoadShowsGreyFromTheWarmUpCamera) {
    std::string error;
    for (const char* w : {"hit/ground", "race/lights", "stage/cities"})
        ASSERT_TRUE(nsMkdata::Write(w, ".", error)) << error;
    clCreateHitData hit;
    std::string failed;
    ASSERT_TRUE(hit.load(failed)) << failed;
    clLightControl lights;
    m_game->m_course = GAME_COURSE_CHICAGO;
    const int renderW = SCREEN_RENDER_W, renderH = SCREEN_RENDER_H;
    SCREEN_RENDER_W = SCREEN_RENDER_H = 64;  // the test window
    clRaceScene scene(RaceParam(GAME_COURSE_CHICAGO));
    SCREEN_RENDER_W = renderW, SCREEN_RENDER_H = renderH;
    const clMatrix44f& cam = AREA_DATA[0].m_cameras[3];
    scene.SetCameraParam(53.08f, 1000000.0f, 1.0f);
    scene.SetViewMatrix(cam.inverse());
    // The own car inside area 0, where the camera stands.
    clLineManager::getInstance()->m_entry[m_game->m_pcbId >= 0 ? m_game->m_pcbId : 0].pointIndex = 7;
    scene.Update();
    scene.Draw();
    glFinish();
    // The lower middle of the picture looks down the road.
    unsigned char px[4] = {};
    glReadPixels(32, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_GT(px[0], 40);
    // Grey under the course's warm sun.
    EXPECT_NEAR(px[0], px[1], 15);
    EXPECT_NEAR(px[1], px[2], 15);
    unsigned char sky[4] = {};
    glReadPixels(32, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, sky);
    EXPECT_GT(sky[2], sky[0] + 20);  // the sky is blue
}

// The game flow draws the race with the main screen buffer bound, which has
// no depth: the scene still draws through a target with depth, so the road
// stays in front of the sky, and the picture fills the whole main screen
// also when the 3D view has a smaller render size.
TEST_F(clSceneTest, TheRoadShowsThroughTheMainScreenBufferWhichHasNoDepth) {
    std::string error;
    for (const char* w : {"hit/ground", "race/lights", "stage/cities"})
        ASSERT_TRUE(nsMkdata::Write(w, ".", error)) << error;
    clCreateHitData hit;
    std::string failed;
    ASSERT_TRUE(hit.load(failed)) << failed;
    clLightControl lights;
    m_game->m_course = GAME_COURSE_CHICAGO;

    // The effect hub draws only with its programs.
    for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu"})
        ASSERT_TRUE(nsMkdata::Write(w, ".", error)) << error;
    clShaderManager shaders;
    stFrameBufferObjectParam table[FBO_MAX];
    std::copy(FBOParam, FBOParam + FBO_MAX, table);
    const int screen[4] = {SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H};
    SCREEN_W = SCREEN_H = 64;  // the test window
    for (const int render : {64, 32}) {
        SCOPED_TRACE(render);
        SCREEN_RENDER_W = SCREEN_RENDER_H = render;
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(64, 64, render, render, false, 0), 8);
        clFrameBufferObjectManager targets;
        clFrameBufferObject* main = targets.get(FBO_MAIN_SCREEN);
        ASSERT_FALSE(main->getParam().depth);
        main->bind(false);
        glClearColor(1, 0, 1, 1);  // what the scene must cover
        glClear(GL_COLOR_BUFFER_BIT);
        {
            clRaceScene scene(RaceParam(GAME_COURSE_CHICAGO));
            scene.SetCameraParam(53.08f, 1000000.0f, 1.0f);
            scene.SetViewMatrix(AREA_DATA[0].m_cameras[3].inverse());
            clLineManager::getInstance()->m_entry[0].pointIndex = 7;
            for (int frame = 0; frame < 2; ++frame) {
                scene.Update();
                scene.Draw();
                EXPECT_EQ(clFrameBufferObject::sm_Current, main) << "frame " << frame;
            }
        }
        glFinish();
        std::vector<unsigned char> px(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        main->unbind();
        const auto at = [&](int x, int y) { return &px[static_cast<size_t>(y * 64 + x) * 4]; };
        const unsigned char* road = at(32, 8);
        EXPECT_GT(road[0], 40);
        EXPECT_NEAR(road[0], road[1], 15) << "grey, not the sky's blue";
        EXPECT_NEAR(road[1], road[2], 15);
        const int skyAt[2][2] = {{32, 60}, {62, 62}};  // the top middle, and a corner beyond the render size
        for (const auto& p : skyAt) {
            const unsigned char* sky = at(p[0], p[1]);
            EXPECT_GT(sky[2], sky[0] + 20) << "sky at " << p[0] << "," << p[1];
        }
        int uncovered = 0;
        for (int i = 0; i < 64 * 64; ++i)
            uncovered += px[i * 4] == 255 && px[i * 4 + 1] == 0 && px[i * 4 + 2] == 255;
        EXPECT_EQ(uncovered, 0) << "the picture covers the main screen";
    }
    std::copy(table, table + FBO_MAX, FBOParam);
    SCREEN_W = screen[0], SCREEN_H = screen[1], SCREEN_RENDER_W = screen[2], SCREEN_RENDER_H = screen[3];
}

}  // namespace

namespace {

using nsTest::clSceneTest;

// With a stereoscopic monitor that needs depth, the race scene copies the
// depth of the hub's scene target into the window's depth buffer, not what
// the composite left bound.
TEST_F(clSceneTest, TheDepthCopyReadsTheSceneTargetsDepth) {
    std::string error;
    for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu"})
        ASSERT_TRUE(nsMkdata::Write(w, ".", error)) << error;
    clShaderManager shaders;
    stFrameBufferObjectParam table[FBO_MAX];
    std::copy(FBOParam, FBOParam + FBO_MAX, table);
    const int screen[4] = {SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H};
    SCREEN_W = SCREEN_H = SCREEN_RENDER_W = SCREEN_RENDER_H = 64;
    ASSERT_EQ(ApplyFrameBufferObjectOverrides(64, 64, 64, 64, false, 0), 8);
    {
        clFrameBufferObjectManager targets;
        nsTest::clTestMonitor3D monitor;
        monitor->SetUse3D(true);
        monitor->SetMonitorType(clMonitor3D::TYPE_NFV);
        monitor->Apply();
        ASSERT_TRUE(monitor->UseDepthBuffer());
        clRaceScene scene(RaceParam());
        clEffectManager* hub = clEffectManager::getInstance();
        hub->m_bloom_enable = false;  // the bloom runs the depth-copy program too
        scene.Update();
        nsGLRecorder::Start();
        scene.Draw();
        nsGLRecorder::Stop();
        // The texture bound last before the depth-copy program runs.
        const double program = shaders.getShader(SHADER_DEPTH_COPY)->getProgram();
        double bound = -1, copied = -1;
        for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls()) {
            if (c.name == "glBindTexture" && c.args[0] == GL_TEXTURE_2D) bound = c.args[1];
            if (c.name == "glUseProgram" && c.args[0] == program) copied = bound;
        }
        EXPECT_EQ(copied, hub->GetSceneTarget()->getDepthTexture());
    }
    std::copy(table, table + FBO_MAX, FBOParam);
    SCREEN_W = screen[0], SCREEN_H = screen[1], SCREEN_RENDER_W = screen[2], SCREEN_RENDER_H = screen[3];
}

}  // namespace
