// The battle rule screen on one cabinet: the page order for players with and
// without a PIN, the title shown when the members were settled before the
// title page, the photo preparation outside a battle, what the destructor
// installs, the 30-second limit on a title page that never loops, and the
// turntable car's size by the stereoscopic switch.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "game/ghost/Ghost.h"
#include "graphics/FrameBufferObjectManager.h"
#include "seq/AttractFixture.h"
#include "seq/ShadowSlots.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/battle/SeqGameRuleBattlePimpl.h"
#include "system/LightControl.h"

namespace {

using nsSeqGameRuleBattle::pixcam;

class SeqGameRuleBattleTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(true);
        std::string error;
        for (const char* w :
             {"csv/load_csv/seq_car_mat", "csv/load_csv/seq_camera", "csv/car", "model/car",
              "anime/resource/menu_widgets", "anime/resource/select_screens", "anime/resource/entry_list"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, false, 0);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
        m_ghost = std::make_unique<clGhost>();
        m_game->m_mode = GAME_MODE_BATTLE;
        m_game->m_course = enGameCourseId(2);
    }
    void TearDown() override {
        KillAll();
        SetGraphicsMonitor3D(nullptr);
        m_app.reset();
        m_ghost.reset();
        m_targets.reset();
        m_images.reset();
        nsTest::clAttractTest::TearDown();
    }

    struct stSeen {
        std::vector<int> pages;  // in the order shown
        std::set<int> titlePhases;
        bool photosReady = false;
        int frames = 0;
    };
    // Runs the screen to its end, drawing only the frame that answers the
    // photo preparation.
    stSeen RunScreen() {
        stSeen seen;
        auto* f = m_app->CreateFiber<clSeqGameRuleBattleThread>();
        EXPECT_NE(f, nullptr);
        if (!f) return seen;
        while (LiveFibers() > 0 && seen.frames < 4000) {
            const auto& s = *f->m_pimpl;
            if (seen.pages.empty() || seen.pages.back() != s.page) seen.pages.push_back(s.page);
            if (s.page == 0) seen.titlePhases.insert(s.phase);
            if (s.preparePhotos) f->Draw();
            seen.photosReady = seen.photosReady || s.photosReady;
            Step();
            ++seen.frames;
        }
        return seen;
    }

    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGhost> m_ghost;
};

TEST_F(SeqGameRuleBattleTest, MembersSettledBeforeTheTitleShowOnlyTheSecondTitle) {
    const struct {
        bool pin;
        std::vector<int> pages;
    } cases[] = {{false, {1, 3, 0}}, {true, {1, 2, 0}}};
    for (const auto& c : cases) {
        m_game->m_pinPlayer = c.pin;
        m_app->m_next_seq = -1;
        const stSeen seen = RunScreen();
        EXPECT_LT(seen.frames, 4000) << c.pin;
        EXPECT_EQ(m_app->m_next_seq, 0) << c.pin;
        EXPECT_EQ(seen.pages, c.pages) << c.pin;
        // Alone, the members are settled within the first page.
        for (int first : {2, 3, 4, 6})
            EXPECT_EQ(seen.titlePhases.count(first), 0u) << c.pin << " phase " << first;
        for (int second : {7, 8, 9, 5})
            EXPECT_EQ(seen.titlePhases.count(second), 1u) << c.pin << " phase " << second;
        EXPECT_FALSE(m_app->m_link_force_error);
        Step(3);
    }
}

TEST_F(SeqGameRuleBattleTest, ThePhotoPreparationTakesTheOwnPhotoOnlyInABattle) {
    unsigned char own[nsFaceExchange::PHOTO_SIZE];
    std::memset(own, 0x5A, sizeof own);
    for (const bool battle : {true, false}) {
        m_game->m_mode = battle ? GAME_MODE_BATTLE : GAME_MODE_SINGLE;
        ASSERT_TRUE(m_images->setPixcamBuffer(2326, own, sizeof own));
        const stSeen seen = RunScreen();
        EXPECT_TRUE(seen.photosReady) << battle;
        for (int n = 0; n < nsFaceExchange::SLOT_NUM; ++n)
            EXPECT_EQ(pixcam[n].send, battle && n == 0) << battle << n;
        if (battle) {
            EXPECT_EQ(pixcam[0].pixels[100], 0x5A);
        }
        Step(3);
    }
}

// The race's first frame draws each entrant's marker with its camera frame:
// the battle's rule screen enters those pictures with the cars, as the
// single race's does.
TEST_F(SeqGameRuleBattleTest, TheRaceMarkersFramesAreEnteredAheadOfTheRace) {
    clFileCacheManager cache;
    stGamePlayer& own = m_game->m_player[0];
    own.m_kind = GAME_PLAYER_OWN;
    own.m_car = enGameCarId(3);
    own.m_parts.m_bodyColor = 2;
    m_game->m_photoFrame[0] = 4;
    const char* path = m_images->getFileName(m_game->GetCamFrameImageId(0, 4, 1));
    ASSERT_NE(path, nullptr);
    auto* f = m_app->CreateFiber<clSeqGameRuleBattleThread>();
    ASSERT_NE(f, nullptr);
    bool entered = false;
    for (int frames = 0; LiveFibers() > 0 && frames < 4000 && !entered; ++frames) {
        entered = f->m_pimpl->membersSettled && cache.isEntry(path);
        if (f->m_pimpl->preparePhotos) f->Draw();
        Step();
    }
    EXPECT_TRUE(entered) << path;
}

TEST_F(SeqGameRuleBattleTest, TheDestructorInstallsOnlyTheCompletePhotosOfABattle) {
    for (const bool battle : {true, false}) {
        m_game->m_mode = battle ? GAME_MODE_BATTLE : GAME_MODE_SINGLE;
        auto* f = m_app->CreateFiber<clSeqGameRuleBattleThread>();
        ASSERT_NE(f, nullptr);
        Step();
        unsigned char blank[nsFaceExchange::PHOTO_SIZE] = {};
        for (int id : {2328, 2332, 2333}) m_images->setPixcamBuffer(id, blank, sizeof blank);
        f->m_pimpl->photosReady = true;
        for (int n : {1, 5, 6}) std::memset(pixcam[n].pixels, 0x40 + n, nsFaceExchange::PHOTO_SIZE);
        pixcam[1].received = pixcam[5].received = 1;
        pixcam[6].received = 0;  // incomplete
        KillAll();
        unsigned char got[nsFaceExchange::PHOTO_SIZE];
        const struct {
            int id, byte;
        } expect[] = {{2328, battle ? 0x41 : 0}, {2332, battle ? 0x45 : 0}, {2333, 0}};
        for (const auto& e : expect) {
            ASSERT_TRUE(m_images->getPixcamBuffer(e.id, got, sizeof got));
            EXPECT_EQ(got[0], e.byte) << battle << " image " << e.id;
            EXPECT_EQ(got[sizeof got - 1], e.byte) << battle << " image " << e.id;
        }
    }
}

TEST_F(SeqGameRuleBattleTest, ATitlePageThatNeverLoopsRaisesTheLinkFailureAfterThirtySeconds) {
    clAppSystem::getInstance()->setFrameRate(10);  // 30 s are 300 frames
    auto* f = m_app->CreateFiber<clSeqGameRuleBattleThread>();
    ASSERT_NE(f, nullptr);
    auto& s = *f->m_pimpl;
    int frame = 0, prepared = -1, latch = -1;
    while (LiveFibers() > 0 && latch < 0 && frame < 2000) {
        s.pageCountdown = 180;  // the first rule page holds: the title page never comes
        if (s.preparePhotos && prepared < 0) prepared = frame;
        if (s.preparePhotos) f->Draw();
        Step();
        ++frame;
        if (m_app->m_link_force_error) latch = frame;
    }
    EXPECT_EQ(s.page, 1);
    ASSERT_GE(prepared, 0);
    // The set-up's last 11 frames after the preparation, then the 30 s.
    EXPECT_GE(latch - prepared, 300 + 11);
    EXPECT_LE(latch - prepared, 300 + 20);
}

TEST_F(SeqGameRuleBattleTest, TheTurntableCarShrinksByTheStereoSwitch) {
    clMonitor3D monitor;
    SetGraphicsMonitor3D(&monitor);
    auto* f = m_app->CreateFiber<clSeqGameRuleBattleThread>();
    ASSERT_NE(f, nullptr);
    nsSeqWaitRivalCar::cl2DMenuForCarDisp& car = *f->m_pimpl->car;
    // The table's 15 degrees on top of the parameter's 0.
    EXPECT_FLOAT_EQ(car.record->turn, 15.0f);
    const struct {
        int sw;
        float size;
    } cases[] = {{0, 0.7f}, {1, 0.85f}, {2, 1.0f}};
    for (const auto& c : cases) {
        monitor.SetSwitch(c.sw);
        monitor.Apply();  // the strength is live from the next frame
        const float before = car.record->turn;
        car.Step();
        EXPECT_FLOAT_EQ(car.record->size + car.record->sizeOffset, c.size) << c.sw;
        EXPECT_NEAR(car.record->turn - before, 0.1f, 1e-4f) << c.sw;
        const clMatrix44f m = car.record->ModelMatrix();
        // Row 0 of scale x turn: (k cos, 0, -k sin) for the scale k.
        EXPECT_NEAR(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), c.size, 1e-4f) << c.sw;
    }
    ASSERT_NE(clLightControl::getInstance(), nullptr);
    EXPECT_EQ(clLightControl::getInstance()->getSet(clLightControl::getInstance()->getCurrent()).enable[0],
              1);
    // The screen ends, through its own kill, while the monitor it reads still
    // stands (a fiber still live at the bed's end is only woken and joined).
    for (int i = 0; i < 20 && LiveFibers() > 0; ++i) KillAll();
    EXPECT_EQ(LiveFibers(), 0);
    SetGraphicsMonitor3D(nullptr);
}

TEST_F(SeqGameRuleBattleTest, TheWaitingCarLeavesAnotherOwnersShadowSlotsAsFound) {
    clShadowManager shadows(SHADOW_TYPE_0, 512, true);
    const clShadowHandle other = shadows.CreateShadow("");
    {
        nsSeqWaitRivalCar::cl2DMenuForCarDisp car{nsSeqWaitRivalCar::stWaitRivalCarParam()};
        EXPECT_TRUE(shadows.IsLive(car.record->shadow));
        EXPECT_EQ(nsTest::FreeShadowSlots(), 6);
    }
    EXPECT_EQ(clShadowManager::getInstance(), &shadows);
    EXPECT_EQ(nsTest::FreeShadowSlots(), 7);
    EXPECT_TRUE(shadows.IsLive(other));
}

}  // namespace
