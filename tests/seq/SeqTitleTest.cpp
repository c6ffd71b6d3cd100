// The title: its tables (serial places, credit lines, the sequence and
// lighting tables with their damaged forms) and, on GL, a single cabinet's
// run with its timer, a coin restarting it and the background flip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ScreenSize.h"
#include "draw/Monitor3DTestSupport.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "seq/AttractFixture.h"
#include "seq/SeqTitle.h"
#include "system/Coin.h"
#include "system/LightControl.h"

namespace {

TEST(SeqTitleTables, SerialPlacesShowDigitsDashAndBlank) {
    const struct {
        const char* serial;
        int images[13];  // -1: the layout's own image stays
    } cases[] = {
        {"01234-567 890", {261, 262, 263, 264, 265, 271, 266, 267, 268, 1, 269, 270, 261}},
        {"AZ!9", {270, 270, 261, 270, -1, -1, -1, -1, -1, -1, -1, -1, -1}},  // clamped digits
        {"", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"12345678901234567", {262, 263, 264, 265, 266, 267, 268, 269, 270, 261, 262, 263, 264}},
    };
    for (const auto& c : cases) {
        int images[13];
        clSeqTitleThread::SerialImages(c.serial, images);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(images[i], c.images[i]) << '"' << c.serial << "\" place " << i;
    }
}

TEST(SeqTitleTables, LinkIndicatorPictureForTheFoundCabinets) {
    const int want[] = {480, 480, 481, 482, 483, 483};  // 0 to 5 found
    for (int found = 0; found <= 5; ++found)
        EXPECT_EQ(clSeqTitleThread::img_link_id[clSeqTitleThread::LinkImageIndex(found)], want[found]) << found;
}

TEST(SeqTitleTables, CreditLinesWithoutACost) {
    const struct {
        int coins, cost, inserted, playable;
    } cases[] = {{5, 2, 1, 2}, {4, 2, 0, 2}, {3, 0, 0, 0}, {3, -1, 0, 0}, {0, 3, 0, 0}};
    for (const auto& c : cases) {
        int inserted = -1, playable = -1;
        clSeqTitleThread::ConsoleCredit(c.coins, c.cost, &inserted, &playable);
        EXPECT_EQ(inserted, c.inserted) << c.coins << "/" << c.cost;
        EXPECT_EQ(playable, c.playable) << c.coins << "/" << c.cost;
    }
}

class SeqTitleTest : public nsTest::clAttractTest {
protected:
    void SetUp() override { SetUpBed(GetParamGL()); }
    virtual bool GetParamGL() const { return false; }
    void Replace(const char* rel, const std::string& text) {
        std::filesystem::remove(rel);
        if (!text.empty()) nsTest::WriteFile(rel, text);
        m_csv = std::make_unique<clCSVObjectManager>(16u);  // no cached copy
    }
};

TEST_F(SeqTitleTest, SequenceTableGivesHoldAndFadeOrDefaults) {
    const struct {
        const char* what;
        std::string text;  // empty: no file
        int hold;
        float fade;
    } cases[] = {
        {"sample", "", -1, 0},  // the generated file, read first
        {"missing", "", 0, 0},
        {"no section", ",,title fade wait\n,Title,30,0.5\n", 0, 0},
        {"cut line", "<<param_data>>\n,,title fade wait\n,Title\n<<end_param_data>>\n", 0, 0},
        {"fade cell missing", "<<param_data>>\n,,title fade wait\n,Title,12\n<<end_param_data>>\n", 12, 0},
        {"fade clamped", "<<param_data>>\n,,title fade wait\n,Title,5,7.5\n<<end_param_data>>\n", 5, 1},
        {"key past the end", "<<param_data>>\n,Title\n<<end_param_data>>\n,,title fade wait\n", 0, 0},
    };
    for (const auto& c : cases) {
        if (c.hold >= 0 || std::string(c.what) != "sample")
            Replace("data/csv/load_csv/seq_param.csv", c.text);
        int hold = -1;
        float fade = -1;
        clSeqTitleThread::ReadParam(&hold, &fade);
        EXPECT_EQ(hold, c.hold < 0 ? 30 : c.hold) << c.what;
        EXPECT_FLOAT_EQ(fade, c.hold < 0 ? 0.5f : c.fade) << c.what;
    }
}

TEST_F(SeqTitleTest, LightingTableLightsBothOrLeavesThemBlack) {
    const struct {
        const char* what;
        bool replace;
        std::string text;
        bool lit;
    } cases[] = {
        {"sample", false, "", true},
        {"missing", true, "", false},
        {"no line", true, "<<lighting_data>>\n,,ambient\n,Other\n<<end_lighting_data>>\n", false},
        {"no column", true, "<<lighting_data>>\n,Wait Rival Car Light1,1\n<<end_lighting_data>>\n", false},
    };
    for (const auto& c : cases) {
        if (c.replace) Replace("data/csv/load_csv/seq_lighting.csv", c.text);
        clSeqTitleThread::stLight lights[2];
        clSeqTitleThread::LightInit(lights);
        for (const auto& l : lights) {
            EXPECT_FLOAT_EQ(l.diffuse[0], c.lit ? 1.0f : 0.0f) << c.what;
            EXPECT_FLOAT_EQ(l.ambient[3], 1.0f) << c.what;
            EXPECT_FLOAT_EQ(l.position[2], c.lit ? 0.0f : 1.0f) << c.what;
            EXPECT_FLOAT_EQ(l.attenuation[0], 1.0f) << c.what;
        }
    }
}

class SeqTitleGLTest : public SeqTitleTest {
protected:
    bool GetParamGL() const override { return true; }
    void TearDown() override {
        delete m_coin;  // a coin unit the credit display made itself stays its own
        SeqTitleTest::TearDown();
    }
    // Steps the title to its end; the frames it lived.
    int RunTitle(clSeqTitleThread* title, int coinAt = -1) {
        int frames = 0;
        while (LiveFibers() > 0 && frames < 5000) {
            if (frames == coinAt) teSingleton<clCoin>::getInstance()->addCoin(0, 1);
            Step();
            ++frames;
            if (LiveFibers() > 0) {
                m_timer = title->GetTitleTimer();
                if (frames % 100 == 1) title->Draw();  // the sprite and model passes on GL
            }
        }
        return frames;
    }
    int m_timer = 0;
    clCoin* m_coin = nullptr;
};

TEST_F(SeqTitleGLTest, ASingleCabinetEndsTenSecondsAfterTheFadeIn) {
    m_attract->m_bgId = 1;
    m_app->m_next_seq = 9;
    clSeqTitleThread* title = m_app->CreateFiber<clSeqTitleThread>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetHoldFrames(), 30);
    EXPECT_FLOAT_EQ(title->GetFadeTime(), 0.5f);
    // No fader here: both fades end at once, then 600 title frames and the hold.
    const int frames = RunTitle(title);
    EXPECT_EQ(frames, 600 + 30 + 1);
    EXPECT_EQ(m_timer, 601);  // the loop ends once the timer passes 10 s
    EXPECT_EQ(m_app->m_next_seq, 0);
    EXPECT_EQ(static_cast<int>(m_game->m_scene), 4);
    EXPECT_TRUE(m_game->m_mergeIdleScreen);
    Step(2);
    EXPECT_EQ(m_attract->m_bgId, 0);  // flipped for the next title
}

TEST_F(SeqTitleGLTest, ACoinRestartsTheTenSeconds) {
    m_coin = new clCoin;
    m_attract->m_bgId = 0;
    clSeqTitleThread* title = m_app->CreateFiber<clSeqTitleThread>();
    ASSERT_NE(title, nullptr);
    const int frames = RunTitle(title, 540);  // 9 s in
    EXPECT_EQ(frames, 540 + 600 + 30 + 1);
    Step(2);
    EXPECT_EQ(m_attract->m_bgId, 1);
}

TEST_F(SeqTitleGLTest, MissingOrCutFilesLeaveTheirDefaults) {
    const std::string model = "data/model/title/jp/Valorn.bin";
    const std::string layout = "data/anime/jp/resource/sel_title.anm";
    const std::string link = "data/anime/jp/resource/sel_title_linkas.anm";
    const std::string modelBytes = nsTest::ReadFile(model), layoutBytes = nsTest::ReadFile(layout);
    const struct {
        const char* what;
        std::string model, layout, link, param;  // file contents; "-" removes the file
        int hold;
    } cases[] = {
        {"missing", "-", "-", "-", "-", 0},
        {"cut", modelBytes.substr(0, 40), layoutBytes.substr(0, 30), "\x01", "<<param_data>>\n,,title fade",
         0},
    };
    for (const auto& c : cases) {
        for (const auto& f :
             {std::make_pair(model, c.model), std::make_pair(layout, c.layout), std::make_pair(link, c.link),
              std::make_pair(std::string("data/csv/load_csv/seq_param.csv"), c.param)}) {
            std::filesystem::remove(f.first);
            if (f.second != "-") nsTest::WriteFile(f.first, f.second);
        }
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clSeqTitleThread* title = m_app->CreateFiber<clSeqTitleThread>();
        ASSERT_NE(title, nullptr) << c.what;
        EXPECT_EQ(title->GetHoldFrames(), c.hold) << c.what;
        EXPECT_FLOAT_EQ(title->GetFadeTime(), 0.0f) << c.what;
        EXPECT_EQ(RunTitle(title), 600 + 1) << c.what;
        Step(2);
    }
}

TEST_F(SeqTitleGLTest, TheModelGoesThroughItsOwnTargetOverTheLayout) {
    SCREEN_W = 1360;
    SCREEN_H = 768;
    for (int fsaa : {0, 4}) {
        SCOPED_TRACE(fsaa);
        m_config->FSAA = fsaa;
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, 1120, 630, false, fsaa), 8);
        clFrameBufferObjectManager targets;
        stFrameBufferObjectParam param = targets.get(FBO_MENU_MODEL)->getParam();
        param.double_buffer = false;
        clFrameBufferObject outer(param);  // stands for the sequence's target
        clSeqTitleThread* title = m_app->CreateFiber<clSeqTitleThread>();
        ASSERT_NE(title, nullptr);
        Step(3);  // the model's world matrix is set in the frame service
        outer.bind(false);
        glClearColor(0, 0, 1, 1);  // the layout: blue, depth at the far plane
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        title->Draw();
        glFinish();
        EXPECT_EQ(clFrameBufferObject::sm_Current, &outer);
        auto pixel = [](int x, int y) {
            uint8_t p[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // The plate's middle shows the model (unlit, untextured in this bed:
        // white); a corner the layout through the target's clear.
        EXPECT_EQ(pixel(680, 768 - 204), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(pixel(20, 20), (std::vector<int>{0, 0, 255}));
        // Composited from its own target: without a stereo monitor the
        // model's depth never reaches the screen's target.
        float depth = -1;
        glReadPixels(680, 768 - 204, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_FLOAT_EQ(depth, 1.0f);
        outer.unbind();
        KillAll();
    }
}

TEST_F(SeqTitleGLTest, StereoChangeAndTheSharedLightTable) {
    // A light table the title did not create is reset, not deleted.
    clLightControl lights;
    nsTest::clTestMonitor3D monitor;
    clSeqTitleThread* title = m_app->CreateFiber<clSeqTitleThread>();
    ASSERT_NE(title, nullptr);
    // The title lights both lights of the current set while it runs.
    EXPECT_EQ(lights.getSet(lights.getCurrent()).enable[1], 1);
    RunTitle(title);
    Step(2);
    EXPECT_EQ(clLightControl::getInstance(), &lights);
    EXPECT_EQ(lights.getSet(lights.getCurrent()).enable[1], 0);  // back to its creation defaults
    // The end blend ran and its guard ended it: at rest, the scene ended.
    EXPECT_EQ(monitor->GetBlendState().mode, 0);
    EXPECT_TRUE(monitor->GetBlendState().sceneEnded);

    // Ended by the frame loop before its end blend: the start change is left.
    nsTest::clTestMonitor3D early;
    m_app->CreateFiber<clSeqTitleThread>();
    Step(10);
    EXPECT_EQ(early->GetBlendState().mode, 1) << "held flat while the title starts";
    KillAll();
    EXPECT_EQ(early->GetBlendState().mode, 0);
    EXPECT_FALSE(early->GetBlendState().sceneEnded);
}

}  // namespace
