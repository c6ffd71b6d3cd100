// The course preload and the object view run in the real race scene and
// model drawing, on generated data: the preload goes on with the first city
// not yet finished, its percentage runs over the four cities, and the view
// run shows a model without a motion for exactly 76 frames.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/FileCacheManager.h"
#include "game/RaceCarParam.h"
#include "mkdata/BootRun.h"
#include "mkdata/DefaultTrail.h"
#include "race_draw/CarEffect.h"
#include "race_draw/CarResourceManager.h"
#include "race_draw/EffectManager.h"
#include "seq/BootFiberRef.h"
#include "seq/RaceScene.h"
#include "seq/SceneFixture.h"
#include "seq/SeqBoot.h"
#include "seq/SeqBootObjs.h"
#include "seq/SeqBootRun.h"
#include "seq/TestCarDisp.h"
#include "support/DataTree.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CoinErrorProc.h"
#include "system/DrawError.h"
#include "testmode/TestMode.h"

namespace {

class SeqBootPreloadTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error,
                                          {nsMkdata::kDefaultTrailWriter, nsMkdata::kBootRunWriter}))
            << error;
        // Short runs: 25 records, so three replayed frames and their look-arounds.
        for (int c = 1; c <= 4; ++c)
            ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), nsBoot::nsRun::RecordFile(c),
                                                nsMkdata::BootRunBytes(25, 25), error));
        clAppSystem::create();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_BOOT_RUN = true;
        m_cache = std::make_unique<clFileCacheManager>();
        // The frame loop drops the page cache after every sequence, a root
        // command: recorded here, or each run would empty the whole
        // machine's cache and read its tree (and every other test's) from
        // the disk again.
        clCommandRunner::getInstance().setRecord(true, 0);
        m_app = new clApplication;
    }
    void TearDown() override {
        clCommandRunner::getInstance().setRecord(false);
        delete m_app;
        m_cache.reset();
        clAppSystem::destroy();
        nsBoot::nsRun::SetBootRunCourse(1);
        nsTest::clSceneTest::TearDown();
    }
    clApplication* m_app = nullptr;
    std::unique_ptr<clFileCacheManager> m_cache;
};

// Samples the current run's course and percentage every frame.
class clPreloadWatch : public clFiber {
public:
    clPreloadWatch(clSeqBootRunThread* preload, std::map<int, std::string>* first) : m_first(first) {
        m_preload.set(preload);
    }
    void Run(void*) {
        while (m_preload.live()) {
            auto* run = dynamic_cast<clSeqRaceRunBoot*>(m_preload.get()->GetCurrentRun());
            const clGame* game = clGame::getInstance();
            if (run && run->m_frame > 0 && !m_first->count(game->m_course))
                (*m_first)[game->m_course] = run->GetPercent();
            Yield();
        }
    }

private:
    teBootFiberRef<clSeqBootRunThread> m_preload;
    std::map<int, std::string>* m_first;
};

// Kills a fiber after some frames, as the test switch kills the boot's.
class clKillAfter : public clFiber {
public:
    clKillAfter(clFiber* f, int frames) : m_frames(frames) { m_fiber.set(f); }
    void Run(void*) {
        for (int i = 0; i < m_frames; ++i) Yield();
        if (m_fiber.live()) m_fiber.get()->Kill();
    }

private:
    teBootFiberRef<clFiber> m_fiber;
    int m_frames;
};

TEST_F(SeqBootPreloadTest, InterruptedRunResumesAtItsCityAndRunsToTheEnd) {
    // A boot interrupted during London: the next one starts with London.
    nsBoot::nsRun::SetBootRunCourse(2);
    clSeqBootRunThread* preload = m_app->CreateFiber<clSeqBootRunThread>();
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(static_cast<int>(m_game->m_course), 2);
    EXPECT_EQ(preload->m_nextCourse, 3);
    ASSERT_NE(preload->m_currentRun, nullptr);
    m_app->CreateFiber<clKillAfter>(preload, 3);
    m_app->Exec(preload);
    EXPECT_EQ(nsBoot::nsRun::GetBootRunCourse(), 2);
    EXPECT_FALSE(IsFinishBootRun());
    EXPECT_EQ(clCarResourceManager::getInstance(), nullptr);

    preload = m_app->CreateFiber<clSeqBootRunThread>();
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(static_cast<int>(m_game->m_course), 2);
    std::map<int, std::string> first;
    m_app->CreateFiber<clPreloadWatch>(preload, &first);
    m_app->RegisterDrawFiber(preload);
    EXPECT_EQ(m_app->Exec(preload), 0);
    EXPECT_EQ(nsBoot::nsRun::GetBootRunCourse(), 5);
    EXPECT_TRUE(IsFinishBootRun());
    ASSERT_EQ(first.size(), 3u);
    // Each city starts at its quarter (its first frame is a small step above it).
    EXPECT_EQ(first.count(1), 0u);
    EXPECT_GE(std::stof(first[2]), 25.0f);
    EXPECT_LT(std::stof(first[2]), 30.0f);
    EXPECT_GE(std::stof(first[4]), 75.0f);
    EXPECT_EQ(first[4].back(), '%');
    EXPECT_LT(std::stof(first[4]), 80.0f);
    EXPECT_EQ(m_game->m_raceActive, false);
}

// The boot's start builds the preload's cars and its first scene a piece a
// frame: a held frame after each car and after the scene, so the display
// keeps presenting; the preload is whole before the boot's first frame. The
// last piece sets up the run's first record and draws its scene once (the
// cars, the effect passes and the composite): the first frame then neither
// draws anything new nor sets the record up again.
TEST_F(SeqBootPreloadTest, TheBootBuildsThePreloadAPieceAFrame) {
    clTestMode store;
    struct stSeen {
        const clApplication* app;
        std::vector<long> compositeHeld, compositeFrame;
        int carUpdates = 0;
    };
    static stSeen seen;
    seen = stSeen{m_app, {}, {}, 0};
    clEffectManager::SetStepObserver(
        [](const char* step, void*) {
            if (std::string(step) != "clEffectManager::DrawFrameBuffer") return;
            seen.compositeHeld.push_back(seen.app->HeldFrames());
            seen.compositeFrame.push_back(seen.app->m_frame_count);
        },
        nullptr);
    clCarEffect::SetUpdateObserver([](const char* effect) {
        if (std::string(effect) == "light") ++seen.carUpdates;
    });
    struct stUnhook {
        ~stUnhook() {
            clEffectManager::SetStepObserver(nullptr, nullptr);
            clCarEffect::SetUpdateObserver(nullptr);
        }
    } unhook;

    const long before = m_app->HeldFrames();
    const long frameBefore = m_app->m_frame_count;
    clSeqBootThread* boot = m_app->CreateFiber<clSeqBootThread>();
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->m_preload.live());
    EXPECT_NE(boot->m_preload.get()->GetCurrentRun(), nullptr);
    EXPECT_EQ(boot->m_preload.get()->m_nextCourse, 2);
    int cars = 0;
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e)
        if (clCarResourceManager::getInstance()->GetCarDisp(static_cast<enGameEntry>(e))) ++cars;
    EXPECT_GT(cars, 0);
    // The fiber's own piece, one a car, the scene, the scene's warm-up draws
    // (the texture pass and the course's areas a few at a time), then the
    // first record's draw.
    const auto* run = dynamic_cast<clSeqRaceRunBoot*>(boot->m_preload.get()->GetCurrentRun());
    ASSERT_TRUE(run && run->m_scene);
    const int areas = clTestCarDisp::WarmUpAreaCount(static_cast<enGameCourseId>(1), run->m_scene->GetMap());
    EXPECT_GT(areas, 0);
    const int warmUp =
        1 + (areas + clTestCarDisp::kWarmUpAreasPerPiece - 1) / clTestCarDisp::kWarmUpAreasPerPiece;
    EXPECT_EQ(m_app->HeldFrames() - before, cars + 2 + warmUp + 1);
    // One composite before any frame, after the warm-up pieces, with a held
    // frame presented after it; every car set to the first record once.
    ASSERT_EQ(seen.compositeHeld.size(), 1u);
    EXPECT_EQ(seen.compositeFrame[0], frameBefore);
    EXPECT_EQ(seen.compositeHeld[0] - before, cars + 2 + warmUp);
    EXPECT_EQ(seen.carUpdates, cars);

    m_app->CreateFiber<clKillAfter>(boot, 1);
    m_app->Exec(boot);
    // The boot's frames drew the scene; the first record was not set up again.
    EXPECT_GT(seen.compositeHeld.size(), 1u);
    EXPECT_EQ(seen.carUpdates, cars);
}

// The objects view shows each model as it is: its hub has every effect off.
TEST_F(SeqBootPreloadTest, TheObjectsViewHasEveryEffectOff) {
    clSeqBootObjs* objs = m_app->CreateFiber<clSeqBootObjs>();
    ASSERT_NE(objs, nullptr);
    const clEffectManager* fx = clEffectManager::getInstance();
    ASSERT_NE(fx, nullptr);
    bool on = true;
    float a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
    clVector3f colour(1, 1, 1);
    fx->GetToneMapParameter(&on, nullptr);
    EXPECT_FALSE(on);
    EXPECT_FALSE(fx->GetPostEffectEnable());
    fx->GetColorControl(&on, nullptr, nullptr);
    EXPECT_FALSE(on);
    fx->GetFogParameter(&on, &a, &b, &colour);
    EXPECT_FALSE(on);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 10000.0f);
    EXPECT_EQ(colour.x + colour.y + colour.z, 0.0f);
    fx->GetBloomParameter(&on, nullptr, &a, &b, &c, &d, &e, &f, &colour);
    EXPECT_FALSE(on);
    EXPECT_EQ(a + b + c + d + e + f + colour.x + colour.y + colour.z, 0.0f);
    objs->Kill();
    m_app->Exec(objs);
    EXPECT_FALSE(clEffectManager::getInstance());
}

TEST_F(SeqBootPreloadTest, ObjectWithoutMotionIsShownFor76Frames) {
    // Row 3 is the first without a motion; the run is ended once it is past it.
    ASSERT_EQ(nsBoot::nsObj::OBJS_LIST[3].motion, nullptr);
    ASSERT_NE(nsBoot::nsObj::OBJS_LIST[0].motion, nullptr);
    EXPECT_EQ(nsBoot::nsObj::OBJS_LIST[3].step, 1);
    clSeqBootObjs* objs = m_app->CreateFiber<clSeqBootObjs>();
    ASSERT_NE(objs, nullptr);
    m_app->RegisterDrawFiber(objs);

    // A fiber beside it counts the frames each object is on.
    struct clCount : public clFiber {
        clCount(clSeqBootObjs* o, std::map<int, int>* f) : m_frames(f) { m_objs.set(o); }
        void Run(void*) {
            while (clSeqBootObjs* o = m_objs.live() ? m_objs.get() : nullptr) {
                ++(*m_frames)[o->m_objectIndex];
                if (o->m_objectIndex > 4) o->Kill();
                Yield();
            }
        }
        teBootFiberRef<clSeqBootObjs> m_objs;
        std::map<int, int>* m_frames;
    };
    std::map<int, int> frames;
    m_app->CreateFiber<clCount>(objs, &frames);
    m_app->Exec(objs);
    EXPECT_EQ(frames[3], 76);
    EXPECT_EQ(frames[4], 76);
    // A model with a motion plays it to the end from every view.
    EXPECT_GT(frames[0], 76 * 2);
}

// The whole boot with the preload: the camera switched off by the operator
// shows the emergency text, which goes after 300 frames while the preload
// still runs; the preload gets its texts once the link check has ended, and
// the boot ends with it.
TEST_F(SeqBootPreloadTest, BootWaitsForThePreloadAndHidesTheEmergencyText) {
    std::string error;
    for (int c = 1; c <= 4; ++c)
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), nsBoot::nsRun::RecordFile(c),
                                            nsMkdata::BootRunBytes(1000, 1000), error));
    ASSERT_EQ(
        system(("mkdir -p " + m_dir.file("save0/testmode") + " " + m_dir.file("save1/testmode")).c_str()), 0);
    m_config->USE_JAMMA_DEVICE = false;
    m_config->USE_CAMERA_DEVICE = true;
    clTestMode store;
    store.m_powerOn = 0;
    store.m_cameraMode = 0;
    store.m_manualCamera = 0;
    clDrawError::create();
    clCoinErrorProc::create();

    clSeqBootThread* boot = m_app->CreateFiber<clSeqBootThread>();
    ASSERT_NE(boot, nullptr);
    ASSERT_FALSE(boot->m_preload.empty());
    EXPECT_FALSE(boot->m_preload.get()->m_texts);
    m_app->RegisterDrawFiber(boot);

    struct stSeen {
        int frames = 0, panelFrames = 0, lastPanelFrame = 0, textsFrom = -1;
    } seen;
    struct clWatch : public clFiber {
        clWatch(clSeqBootThread* b, stSeen* s) : m_seen(s) { m_boot.set(b); }
        void Run(void*) {
            while (clSeqBootThread* b = m_boot.live() ? m_boot.get() : nullptr) {
                ++m_seen->frames;
                if (clDrawError::getInstance()->m_disp && clDrawError::getInstance()->m_error_no == 19) {
                    ++m_seen->panelFrames;
                    m_seen->lastPanelFrame = m_seen->frames;
                }
                clSeqBootRunThread* p = b->m_preload.live() ? b->m_preload.get() : nullptr;
                if (p && p->m_texts && m_seen->textsFrom < 0) m_seen->textsFrom = m_seen->frames;
                Yield();
            }
        }
        teBootFiberRef<clSeqBootThread> m_boot;
        stSeen* m_seen;
    };
    m_app->CreateFiber<clWatch>(boot, &seen);
    EXPECT_EQ(m_app->Exec(boot), 0);
    EXPECT_NEAR(seen.panelFrames, 300, 2);
    EXPECT_GT(seen.frames, seen.lastPanelFrame + 10);  // the boot went on without it
    EXPECT_GE(seen.textsFrom, 1);
    EXPECT_LT(seen.textsFrom, 10);
    EXPECT_EQ(nsBoot::nsRun::GetBootRunCourse(), 5);
    EXPECT_TRUE(IsFinishBootRun());
    delete clCoinErrorProc::getInstance();
    delete clDrawError::getInstance();
}

}  // namespace
