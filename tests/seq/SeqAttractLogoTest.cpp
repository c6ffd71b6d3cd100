// The attract logo screens: their lengths with the real fader, what they
// leave behind when the frame loop ends them early, a missing animation,
// the widgets' pictures, and a key frame of each read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObjectManager.h"
#include "mkdata/SpriteResource.h"
#include "seq/AttractFixture.h"
#include "seq/SeqAttractLogo.h"
#include "seq/util/menu/attract/AttractLogo2D.h"
#include "support/ScreenShots.h"
#include "system/CoinErrorProc.h"
#include "system/Graphics.h"

namespace {

class SeqAttractLogoTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        // The attract bed without the whole picture set: only what these screens show.
        m_gl = std::make_unique<nsTest::clGLTestContext>();
        RG_REQUIRE_GL(*m_gl);
        std::string error;
        for (const char* w : {"csv/config", "csv/platform", "csv/menu_param", "csv/load_csv/seq_param",
                              "anime/resource", "anime/resource/attract_screens", "anime/resource/attract_logo",
                              "shader/resource", "sprite/shader"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        for (int id : {64, 122, 169, 251, 619, 859})
            ASSERT_TRUE(nsMkdata::WriteSpritePicture(m_dir.path(), id, error)) << error;
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        ASSERT_EQ(qvCreateTextureControler(), 1);
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_attract = std::make_unique<clAtractGame>();
        m_app = std::make_unique<clApplication>();
        SCREEN_W = 1360;
        SCREEN_H = 768;
        m_shaders.reset(new clShaderManager);
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, false, 0);
        m_targets.reset(new clFrameBufferObjectManager);
        m_graphics.reset(new clGraphics);
        m_errors.reset(new clCoinErrorProc);
        m_monitor.SetUseSetting(true);
        SetGraphicsMonitor3D(&m_monitor);
    }
    void TearDown() override {
        if (m_app) KillAll();
        SetGraphicsMonitor3D(nullptr);
        m_errors.reset();
        m_graphics.reset();
        m_targets.reset();
        m_images.reset();
        m_shaders.reset();
        clAttractTest::TearDown();
    }
    // One frame: the fibers, then the fader as the frame loop's draw steps it.
    void Frame() {
        Step();
        m_graphics->getFader()->update();
    }
    // The frames a screen shows before it ends (its yields; at most `limit`),
    // then the slot reaped.
    int FramesToEnd(int limit = 2000) {
        int n = 0;
        while (LiveFibers() > 0 && n < limit) {
            Frame();
            ++n;
        }
        Step(2);
        return n - 1;
    }
    int Code() const { return m_app->m_next_seq; }

    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGraphics> m_graphics;
    std::unique_ptr<clCoinErrorProc> m_errors;
    clMonitor3D m_monitor;
};

TEST_F(SeqAttractLogoTest, EachScreenLastsItsFadesAndHolds) {
    const struct {
        const char* what;
        bool first;  // the game's first-attract flag
        int (*start)(clApplication*);
        int frames;
        int fades;
    } cases[] = {
        // Four fades of 60 frames, 119 and 120 held.
        {"logo", true, [](clApplication* a) { return int(a->CreateFiber<clSeqAttractLogoThread>() != nullptr); }, 479, 4},
        {"maker logo, first loop", true,
         [](clApplication* a) { return int(a->CreateFiber<clSeqAttractDreloLogoThread>() != nullptr); }, 241, 2},
        {"maker logo, later loop", false,
         [](clApplication* a) { return int(a->CreateFiber<clSeqAttractDreloLogoThread>() != nullptr); }, 1, 0},
        {"car makers' logo", true,
         [](clApplication* a) { return int(a->CreateFiber<clSeqAttractCarMakerLogoThread>() != nullptr); }, 240, 2},
    };
    for (const auto& c : cases) {
        m_game->m_logoFlag = c.first;
        m_app->m_next_seq = -1;
        ASSERT_EQ(c.start(m_app.get()), 1) << c.what;
        // A fade's last step may land a float ulp short of its target: one
        // frame more each.
        const int frames = FramesToEnd();
        EXPECT_GE(frames, c.frames) << c.what;
        EXPECT_LE(frames, c.frames + c.fades) << c.what;
        EXPECT_EQ(Code(), 0) << c.what;
    }
}

TEST_F(SeqAttractLogoTest, LogoShowsTheFictionNoticeFirstAndAnnouncesItsScene) {
    clSeqAttractLogoThread* logo = m_app->CreateFiber<clSeqAttractLogoThread>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(int(m_game->m_scene), 1);
    EXPECT_FALSE(m_monitor.GetUseSetting());
    EXPECT_FALSE(m_errors->m_enable);
    int switched = -1;
    for (int i = 0; i < 600 && LiveFibers() > 0 && switched < 0; ++i) {
        Frame();
        if (logo->GetPicture() == 1) switched = i + 1;
    }
    // Fade in, 119 frames, fade out (a frame more per fade at most): the logo from the frame after.
    EXPECT_GE(switched, 240);
    EXPECT_LE(switched, 242);
    EXPECT_TRUE(m_errors->m_enable);
    EXPECT_FALSE(m_game->m_mergeIdleScreen);
    FramesToEnd();
    EXPECT_TRUE(m_game->m_mergeIdleScreen);
    EXPECT_TRUE(m_monitor.GetUseSetting());
}

TEST_F(SeqAttractLogoTest, EndedEarlyTheScreensStillRestoreWhatTheyChanged) {
    // A game-over picture held once by someone else: the logo drops that reference.
    int groupImage = -1;
    for (int id = 2; id < IMAGE_FILE_COUNT && groupImage < 0; ++id)
        if (int(ImageFileList[id].sceneId) == clSeqAttractLogoThread::kImageGroupFreed && ImageFileList[id].fileName &&
            *ImageFileList[id].fileName)
            groupImage = id;
    ASSERT_GT(groupImage, 0);
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteSpritePicture(m_dir.path(), groupImage, error)) << error;

    const struct {
        const char* what;
        bool logo;
        bool freesGroup;
    } cases[] = {{"logo", true, true}, {"maker logo", false, false}};
    for (const auto& c : cases) {
        m_images->load(groupImage, true);
        ASSERT_TRUE(m_images->isLive(groupImage)) << c.what;
        m_game->m_logoFlag = true;
        m_monitor.SetUseSetting(true);
        if (c.logo)
            m_app->CreateFiber<clSeqAttractLogoThread>();
        else
            m_app->CreateFiber<clSeqAttractDreloLogoThread>();
        EXPECT_FALSE(m_monitor.GetUseSetting()) << c.what;
        for (int i = 0; i < 30; ++i) Frame();  // fading in
        EXPECT_LT(m_graphics->getFader()->getFade(), 1.0f) << c.what;
        m_errors->m_enable = false;  // as the frame loop's own handling may leave it
        KillAll();                   // a coin: the frame loop ends the screen
        EXPECT_TRUE(m_monitor.GetUseSetting()) << c.what;
        EXPECT_TRUE(m_errors->m_enable) << c.what;
        EXPECT_EQ(m_images->isLive(groupImage), !c.freesGroup) << c.what;
        if (c.logo) {
            EXPECT_FLOAT_EQ(m_graphics->getFader()->getFade(), 1.0f) << "cleared at once";
        }
        m_images->free(groupImage, false);
    }
}

TEST_F(SeqAttractLogoTest, WithoutItsAnimationTheLogoKeepsItsLength) {
    std::filesystem::remove("data/anime/jp/resource/sel_logo.anm");
    std::filesystem::remove("data/anime/jp/resource/sel_gameover_fiction.anm");
    m_app->CreateFiber<clSeqAttractLogoThread>();
    const int frames = FramesToEnd();
    EXPECT_GE(frames, 479);
    EXPECT_LE(frames, 483);
    EXPECT_EQ(Code(), 0);
}

TEST_F(SeqAttractLogoTest, WidgetsPutTheirLogoInTheLogoPlace) {
    clAttractLogo2D game;
    clAttractDreloLogo2D maker;
    clAttractCarMarkerLogo2D makers;
    clFictionLogo2D fiction;
    // The logo place's picture is loaded for the game logo only; the others load theirs.
    EXPECT_TRUE(m_images->isLive(clAttractLogoAnime::kLogoPlace));
    EXPECT_TRUE(m_images->isLive(clAttractDreloLogo2D::kImage));
    EXPECT_TRUE(m_images->isLive(clAttractCarMarkerLogo2D::kImage));
    for (cl2DAnimeBase* w : {static_cast<cl2DAnimeBase*>(&game), static_cast<cl2DAnimeBase*>(&maker),
                             static_cast<cl2DAnimeBase*>(&makers), static_cast<cl2DAnimeBase*>(&fiction)}) {
        EXPECT_TRUE(bool(*w->anime));
        // Looping: past its last frame it starts again.
        const int frames = w->anime->getFrames();
        for (int i = 0; i < frames + 2; ++i) w->Update();
        EXPECT_LT(w->anime->getFrame(), 4);
    }
}

// The screens in screenrun.
using SeqAttractLogoRunTest = nsTest::clScreenRunTest;
using nsTest::ExpectWordsApart;

TEST_F(SeqAttractLogoRunTest, LogosAndExplanationShowTheirPictures) {
    auto near = [](int id) {
        const nsMkdata::stRGBA want = nsMkdata::SpriteColor(id);
        return [want](nsMkdata::stRGBA p) { return nsTest::Near(p, want, 30); };
    };
    // The logos, in the 640 x 400 logo's lower part, between the picture's
    // words and its rim (y 546-566 of 184-584): the fiction notice's
    // picture and the game logo held, the maker
    // logo, the car makers' logo (the page starts them one after another).
    const std::vector<std::pair<int, int>> pictures = {{120, 859}, {400, 169}, {640, 251}, {890, 619}};
    std::vector<int> at;
    for (const auto& s : pictures) at.push_back(s.first);
    const std::vector<nsTest::stShot> logos = Shots("attract_logos", 900, at);
    ASSERT_EQ(logos.size(), pictures.size());
    for (const nsTest::stShot& shot : logos) ExpectWordsApart(shot, "logos");
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_GT(logos[i].count(400, 546, 960, 566, 4, near(pictures[i].second)), 140 * 5 * 9 / 10)
            << "frame " << pictures[i].first << ": picture " << pictures[i].second;

    // The explanation: the movie's background picture over the screen, then
    // in the car phase its background, the layer's 2D picture at the top left
    // and the car above the spot; the words apart in the movie and in the 2D
    // and 3D parts of the car phase.
    const std::vector<nsTest::stShot> shots = Shots("explanation", 1320, {300, 1110, 1310});
    ASSERT_EQ(shots.size(), 3u);
    for (const nsTest::stShot& shot : shots) ExpectWordsApart(shot, "explanation");
    EXPECT_GT(shots[0].count(0, 600, 150, 760, 2, near(1028)), 75 * 80 * 8 / 10) << "movie picture 1028";
    const nsTest::stShot& car = shots[1];
    nsTest::ExpectImages(car, {896, 272}, {897}, "the car phase's own sprite list");
    EXPECT_GT(car.count(1000, 100, 1300, 300, 2, near(898)), 150 * 100 * 8 / 10) << "car background 898";
    EXPECT_GT(car.count(40, 40, 296, 168, 2, near(896)), 128 * 64 / 3) << "the 2D picture 896";
    const auto stage = near(898);
    EXPECT_GT(car.count(420, 100, 900, 190, 2, [&](nsMkdata::stRGBA p) { return !stage(p); }), 240 * 45 / 3)
        << "the turning car";
}

// The title's words once it has faded in and late in its ten seconds: the
// layout its own sprite list draws (logo, maker mark, serial number) and the
// credit corner.
TEST_F(SeqAttractLogoRunTest, TitleWordsLieApartInsideTheWindow) {
    FlowSize();  // its sprite entries only
    for (const nsTest::stShot& shot : Shots("title", 400, {80, 390})) {
        nsTest::ExpectImages(shot, {260, 213, 387, 262}, {}, "title");
        ExpectWordsApart(shot, "title");
    }
}

}  // namespace
