// The profile check: the car order, the record applied by the first Draw
// (held to its ranges), the five seconds at 60 and 30 frames a second, the
// keys that end it, and the standalone start that applies nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"

#include "draw/DrawManager.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/InputDeviceKey.h"
#include "seq/entry/ProfileCarDisp.h"
#include "seq/entry/SeqCheckProfile.h"
#include "seq/ShadowSlots.h"

namespace {

// Tests the profile page on three levels: the car ordering on its own from a table of counts, the
// fiber stepped frame by frame, and the pixels of a drawn frame. The fiber tests first call
// AddDriver, which stores a record and gives its PIN to player 0, and then Start, because the
// record has to be in place before a Draw applies it. FrameDraw takes the place of the frame
// loop's draw pass, so nothing is applied or counted down between its calls. Results are read back
// from the game object and from the fiber's car display.
TEST(ProfileCarOrder, LastCarFirstThenByCountTiesByLowerId) {
    struct {
        const char* name;
        // Indexed by car id minus one, while last and order hold ids from 1.
        unsigned counts[8];
        int last;
        int order[8];
        // The expected return value, which is the number of cars with a count above zero. The
        // front car gets no special treatment: with nothing driven, car 1 still leads the order
        // but the result is 0.
        int shown;
    } cases[] = {
        {"nothing driven", {0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"last car in front whatever its count", {0, 9, 5, 0, 0, 1, 0, 0}, 6, {6, 2, 3, 1, 4, 5, 7, 8}, 3},
        {"ties by lower id", {4, 0, 4, 0, 7, 0, 4, 0}, 5, {5, 1, 3, 7, 2, 4, 6, 8}, 4},
        {"only one car", {0, 0, 0, 0, 0, 0, 0, 12}, 8, {8, 1, 2, 3, 4, 5, 6, 7}, 1},
        {"last car unknown: nothing moves to the front", {1, 2, 3, 0, 0, 0, 0, 0}, 11, {1, 3, 2, 4, 5, 6, 7, 8}, 3},
    };
    // Counts {0, 9, 5, 0, 0, 1, 0, 0} with last car 6 give 6 first although it was driven once,
    // then 2 (9 times) and 3 (5 times), then 1, 4, 5, 7, 8 by id. With last car 11, outside 1..8,
    // car 1 keeps the first place despite its count of 1, and sorting starts only at the second
    // place: 3 before 2.
    for (const auto& c : cases) {
        int order[8];
        EXPECT_EQ(ProfileCarOrder(c.counts, c.last, order), c.shown) << c.name;
        for (int m = 0; m < 8; ++m) EXPECT_EQ(order[m], c.order[m]) << c.name << ", model " << m;
    }
}

class SeqCheckProfileTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        // Skipping or failing inside the base SetUp only returns from that function, so this one
        // has to stop by itself before it uses members that were not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"csv/car", "model/car"}) ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_config->USE_CAR_SHADER = false;
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when m_app may still be null. The
        // resets below do nothing on an empty pointer.
        if (m_app) {
            m_app->KillAll();
            // Killed fibers are removed by later runs of the app, so these come before the pool
            // and the draw manager go away, which are released in reverse order of creation.
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        m_pool.reset();
        m_dm.reset();
        clPinScreenTest::TearDown();
    }
    // A PIN player "1234" who drove cars 2 (9 times), 3 and 6 (5 each), last
    // car 6, with the dress of car 6 partly out of range.
    void AddDriver(int frame) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(7, 0, clDateTime());
        r.m_pin = nsPlayerDbTree::PinFromDigits("1234");
        // The index is the car id minus one, so entry 1 is car 2. Cars 3 and 6 share a count of 5,
        // which lets the tests tell the last-car rule from the order by count.
        r.m_custom[1].m_count = 9u;
        r.m_custom[2].m_count = 5u;
        r.m_custom[5].m_count = 5u;
        r.m_custom[5].m_dress.set(3, 2, 1, 3, 4, 16, 9);
        // Sets all five bits from 22 to 26, so the field reads 31 whatever set() stored there, and
        // leaves the other parts of the dress alone.
        r.m_custom[5].m_dress.m_word |= 0x1Fu << 22;  // wheel 31
        r.m_history.m_car = int8_t(6);
        // Records arrive from disk and the link as bytes: no bound applies.
        std::memcpy(static_cast<void*>(&r.m_photo.m_camera_frame), &frame, sizeof frame);
        ASSERT_TRUE(m_db->addPinPlayerData(r));
        int8_t pin[12];
        for (int i = 0; i < 12; ++i) pin[i] = int8_t(r.m_pin[i]);
        clGame::SetStGamePlayerPinCode(&m_game->m_player[0], pin);
    }
    clSeqCheckProfileThread* Start() {
        auto* f = static_cast<clSeqCheckProfileThread*>(CreateSeqProfile());
        // A function that returns a value cannot use ASSERT, so a failed creation is only recorded
        // here and null is returned. Each caller asserts on the pointer before using it.
        EXPECT_NE(f, nullptr);
        if (f) f->Resume();
        return f;
    }
    // A frame of the loop and the sprite pass's Draw of the fiber.
    // `keys` are new presses of the merged input (here the keyboard's).
    void FrameDraw(clSeqCheckProfileThread* f, uint32_t keys = 0) {
        // The trigger stands for exactly one frame and is cleared right after it, otherwise the
        // next frame would see the same press as a new one.
        clInputDevice::getInstance()->m_key->m_trigger = keys;
        Frame();
        clInputDevice::getInstance()->m_key->m_trigger = 0;
        // The fiber may have ended during Frame, and f must not be touched after that.
        if (LiveFibers() > 0) f->Draw();
    }
    // Frames until the five seconds are over.
    int FramesToTimeOut(clSeqCheckProfileThread* f) {
        // The limit of 2000 is far above the 300 frames that five seconds take at 60 a second, so
        // a clock that stands still ends the loop and shows up in the caller's frame count.
        int n = 0;
        while (f->TimeLeft() > 0.0f && n < 2000) FrameDraw(f), ++n;
        return n;
    }

    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
};

TEST_F(SeqCheckProfileTest, FirstDrawAppliesTheRecordHeldToItsRanges) {
    AddDriver(200);
    clSeqCheckProfileThread* f = Start();
    ASSERT_NE(f, nullptr);
    f->Draw();  // before the fiber's first frame
    ASSERT_TRUE(f->initialised);
    nsProfile::cl2DMenuForCarDisp& d = f->CarDisp();
    // Last car 6 leads, then 2 with 9 and 3 with 5, then the cars never driven by id. Three counts
    // are above zero, so models 0 to 2 are shown.
    const int expected[8] = {6, 2, 3, 1, 4, 5, 7, 8};
    for (int m = 0; m < 8; ++m) {
        ASSERT_NE(d.models[m].car, nullptr);
        EXPECT_EQ(int(d.models[m].car->GetParam().m_car), expected[m]) << "model " << m;
        EXPECT_EQ(d.models[m].shown, m < 3) << "model " << m;
    }
    // Ranges are applied part by part: wheel 31 becomes 1, while colour 3, vinyl 16 and bonnet 4
    // of the same dress are kept.
    const stCarParts p = d.models[0].car->GetParam().GetParts();
    EXPECT_EQ(p.m_bodyColor, 3);
    EXPECT_EQ(p.m_vinyl, 16);
    EXPECT_EQ(p.m_bonnet, 4);
    EXPECT_EQ(p.m_wheel, 1) << "wheel 31 is outside 1..13";
    EXPECT_EQ(m_game->m_profileFrame, 1) << "frame 200 counts as frame 1";
    EXPECT_EQ(m_game->m_photoFrame[0], 0) << "nothing stored for an invalid frame";
    EXPECT_EQ(d.badgeImage, 902 + 0) << "best skill 1 of the sample record";
    // The front model turns, its neighbours stand.
    const float yaw = d.models[0].yaw, side = d.models[1].yaw;
    FrameDraw(f);
    // The first Draw came before yaw was read, so the difference is the step of a single frame.
    EXPECT_NEAR(d.models[0].yaw - yaw, 0.003f, 1e-6f);
    EXPECT_EQ(d.models[1].yaw, side);
}

TEST_F(SeqCheckProfileTest, LastsFiveSecondsAt60And30FramesThenFadesAndSetsTheFlag) {
    AddDriver(4);
    for (int rate : {60, 30}) {
        clAppSystem::getInstance()->setFrameRate(rate);
        // The previous round has set the flag, so without this the second rate would pass on the
        // old value.
        m_game->m_profileShown = false;
        clSeqCheckProfileThread* f = Start();
        ASSERT_NE(f, nullptr);
        const int frames = FramesToTimeOut(f);
        // The time is kept in seconds, not frames: about 300 frames at 60 and 150 at 30.
        EXPECT_NEAR(frames, 5 * rate, 2) << rate << " frames a second";
        ASSERT_TRUE(RunToEnd());
        EXPECT_TRUE(m_game->m_profileShown);
        EXPECT_EQ(m_game->m_profileFrame, 4);
        EXPECT_EQ(m_game->m_photoFrame[0], 4);
    }
    clAppSystem::getInstance()->setFrameRate(60);
}

TEST_F(SeqCheckProfileTest, NewPressesEndItHeldOnesDoNot) {
    AddDriver(4);
    for (uint32_t key : {0x200000u, 0x400000u, 0x2u}) {
        clSeqCheckProfileThread* f = Start();
        ASSERT_NE(f, nullptr);
        // m_button is the held state and m_trigger the new press. Ten frames with only the first
        // set take a sixth of a second at 60, so more than 4 of the 5 seconds must remain.
        clInputDevice::getInstance()->m_key->m_button = key;  // held from before
        for (int i = 0; i < 10; ++i) FrameDraw(f);
        EXPECT_GT(f->TimeLeft(), 4.0f);
        FrameDraw(f, key);
        clInputDevice::getInstance()->m_key->m_button = 0;
        // Its fade and closing frames only: far less than the 4 s still left.
        EXPECT_TRUE(RunToEnd(150)) << std::hex << key << ": ends at once";
        // Returns quickly when the screen has already ended. If 150 frames were not enough, it
        // lets the screen finish so that the next key does not start beside a live fiber.
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(SeqCheckProfileTest, DrivenCarsShowSolidTheOthersOnlyInTheReflection) {
    std::string error;
    for (const char* w : {"csv/load_csv/seq_camera", "csv/load_csv/seq_car_mat", "csv/load_csv/seq_lighting"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    AddDriver(4);
    clSeqCheckProfileThread* f = Start();
    ASSERT_NE(f, nullptr);
    stFrameBufferObjectParam p = m_targets->get(FBO_MENU_MODEL)->getParam();
    p.double_buffer = false;
    clFrameBufferObject outer(p);
    std::vector<uint8_t> px(size_t(1360) * 768 * 4);
    for (int i = 0; i < 3; ++i) {
        Frame();
        outer.bind(false);
        glViewport(0, 0, 1360, 768);
        // Mid grey sums to about 383 over the three channels, well above the limit of 200 below,
        // so untouched background never counts as dark.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        f->Draw();
        // glReadPixels takes the current read framebuffer, so it is named here and the result does
        // not depend on what Draw left bound.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, outer.getFrameBuffer());
        glReadPixels(0, 0, 1360, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        outer.unbind();
    }
    // Rectangles from the top-left: pixels that differ from the background
    // corner, and how many of them are dark (the cars' tyres and bodies).
    const uint8_t* bg = &px[(size_t(767 - 700) * 1360 + 40) * 4];
    auto count = [&](int x0, int y0, int x1, int y1, int* dark) {
        int changed = 0;
        *dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // OpenGL returns the bottom row first, so row y from the top is row 767 - y in the
                // buffer. The background sample at x 40, y 700 lies in row 67, at byte (67 * 1360
                // + 40) * 4 = 364640.
                const uint8_t* q = &px[(size_t(767 - y) * 1360 + x) * 4];
                const int d = std::abs(q[0] - bg[0]) + std::abs(q[1] - bg[1]) + std::abs(q[2] - bg[2]);
                if (d > 12) ++changed;
                if (q[0] + q[1] + q[2] < 200) ++*dark;
            }
        return changed;
    };
    int dark = 0;
    count(530, 350, 790, 490, &dark);
    EXPECT_GT(dark, 1500) << "the last car in front, solid";
    count(240, 330, 490, 450, &dark);
    EXPECT_GT(dark, 800) << "a driven car beside it, solid";
    // One small rectangle serves both checks: more than 100 of its 1920 pixels must differ from
    // the background, yet fewer than 20 may be dark, which a solid car would exceed.
    const int faint = count(640, 305, 688, 345, &dark);
    EXPECT_GT(faint, 100) << "a car never driven at the back: its see-through image";
    EXPECT_LT(dark, 20) << "and nothing solid of it";
}

TEST_F(SeqCheckProfileTest, StartedAloneAppliesNothingAndReturnsZero) {
    AddDriver(4);
    // Called directly and not as a fiber. The record and the PIN are in place, so the zeros below
    // come from the way it is started and not from missing data.
    EXPECT_EQ(SeqCheckProfile(), 0);
    EXPECT_FALSE(m_game->m_profileShown);
    EXPECT_EQ(m_game->m_profileFrame, 0);
    EXPECT_EQ(m_game->m_photoFrame[0], 0);
    EXPECT_NE(clLightControl::getInstance(), nullptr) << "the test's light control stays";
}

TEST_F(SeqCheckProfileTest, TheEightCarsTakeEveryShadowSlotAndGiveThemBack) {
    // Created before the display, which therefore uses this manager and does not own one. The
    // inner block destroys the display first, so the last two checks see the manager still alive
    // with its eight slots free.
    clShadowManager shadows(SHADOW_TYPE_0, 512, true);
    {
        nsProfile::cl2DMenuForCarDisp d(100.0f, nsProfile::stProfileCarParam());
        EXPECT_FALSE(d.ownsShadowManager);
        for (const nsProfile::clCarModel& m : d.models) EXPECT_TRUE(shadows.IsLive(m.shadow));
        EXPECT_EQ(nsTest::FreeShadowSlots(), 0);
    }
    EXPECT_EQ(clShadowManager::getInstance(), &shadows);
    EXPECT_EQ(nsTest::FreeShadowSlots(), 8);
}

}  // namespace
