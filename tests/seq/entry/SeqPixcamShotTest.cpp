// The photo shot with the generated camera: the countdown with its warning
// and big count, the photo that lands in slot 2326 (compared with the
// camera's own cut of the same region), NITRO and the frame chooser, VIEW
// CHANGE presses that jump over 5 and 3, and the two camera failures.
#include <gtest/gtest.h>

#include <vector>

#include "camsim/CamSim.h"
#include "common/ImageResourceManager.h"
#include "seq/PixcamCapture.h"
#include "seq/entry/PinScreenFixture.h"
#include "seq/entry/SeqPixcamShot.h"
#include "system/CameraDeviceManager.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"
#include "system/UVC/drUVCCamera.h"

namespace {

// Runs the photo screen against a simulated camera and follows it by its phase, the seconds left
// and the sounds played. Step keeps the order of a real frame: the fibers run, the camera manager
// updates, the screen draws. Tests that need a working camera call BringCameraUp before Start;
// without it the screen has to bring the camera up itself. At the end the photo slot is compared
// with a cut taken straight from the camera manager, and the game object shows the chosen frame
// and whether a photo was taken.
constexpr uint32_t kView = 0x200000, kNitro = 0x400000;

class SeqPixcamShotTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/menu_param", m_dir.path(), error)) << error;
        m_config->USE_CAMERA_DEVICE = true;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        clMenuInput::create();
        // A still picture is needed because the camera's cut is fetched after the photo was taken
        // and must match it byte for byte.
        m_sim.setMoving(false);
        clUVCCameraDevice::set(&m_sim);
        // Created after the simulated camera is set as the device, so that the manager finds it.
        m_camera = std::make_unique<clCameraDeviceManager>();
    }
    void TearDown() override {
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        // The manager goes first, while the device it works with is still set and m_sim still
        // exists.
        m_camera.reset();
        clUVCCameraDevice::set(nullptr);
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    void BringCameraUp() {
        m_camera->Init();
        // Polls without running any fiber and gives up after 20 tries. The assertion below then
        // reports a camera in error.
        for (int i = 0; i < 20 && !m_camera->WaitInit(); ++i) {
        }
        ASSERT_FALSE(m_camera->IsError());
    }
    clSeqPixcamShotThread* Start() {
        m_screen = m_app->CreateFiber<clSeqPixcamShotThread>();
        if (m_screen) m_screen->Resume();
        return m_screen;
    }
    // A frame as the frame loop runs it: the fibers, the camera's picture,
    // then the screen's Draw (the frame loop's draw pass is off here).
    void Step(uint32_t keys = 0) {
        clInputDevice::getInstance()->m_key->m_trigger = keys;
        m_app->Run();
        clInputDevice::getInstance()->m_key->m_trigger = 0;
        m_camera->Update();
        // Once the screen has ended, m_screen no longer points to a live fiber, so the count is
        // checked before each use.
        if (LiveFibers() > 0) m_screen->Draw();
    }
    std::vector<unsigned char> Slot() {
        // Prefilled with 0xAB, so a fetch that writes nothing cannot pass for a photo or for a
        // cleared slot.
        std::vector<unsigned char> px(clSeqPixcamShotThread::kPhotoBytes, 0xAB);
        images().getPixcamBuffer(2326, px.data(), int(px.size()));
        return px;
    }
    std::vector<unsigned char> CameraCut() {
        std::vector<char> px(clSeqPixcamShotThread::kPhotoBytes);
        m_camera->GetBuffer(px.data(), int(px.size()), 120, 160, 151, 13, 338, 451);
        return std::vector<unsigned char>(px.begin(), px.end());
    }

    clCamSim m_sim;
    std::unique_ptr<clCameraDeviceManager> m_camera;
    clSeqPixcamShotThread* m_screen = nullptr;
};

TEST(SeqPixcamShotTables, SkillClassIsTheSmallestSkillAboveZeroInRange) {
    const struct {
        int skills[4];
        int want;
    } cases[] = {{{0, 0, 0, 0}, 0},   {{0, 5, 3, 0}, 3}, {{8, 8, 8, 8}, 8},
                 {{200, 0, 0, 0}, 0}, {{0, 9, 2, 0}, 2}, {{-3, 4, 0, 0}, 0}};
    // Zeros are passed over: {0, 5, 3, 0} gives 3. A value out of range is not a class, so 200
    // alone gives 0, and {-3, 4, 0, 0} also gives 0 and not 4.
    for (const auto& c : cases) {
        EXPECT_EQ(clSeqPixcamShotThread::SkillClass(c.skills), c.want) << c.skills[0] << " " << c.skills[1];
    }
    EXPECT_EQ(clSeqPixcamShotThread::SkillImage(0), 766);
    // Classes 1 to 8 map to 955 plus the class, so 1 is 956 and 8 is 963. Class 0 and values above
    // 8 share image 766.
    EXPECT_EQ(clSeqPixcamShotThread::SkillImage(1), 956);
    EXPECT_EQ(clSeqPixcamShotThread::SkillImage(8), 963);
    EXPECT_EQ(clSeqPixcamShotThread::SkillImage(12), 766);
}

TEST_F(SeqPixcamShotTest, APlayerWhoWaitsIsWarnedCountedDownAndPhotographed) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(int(m_game->m_scene), clSeqPixcamShotThread::kJoinState);
    EXPECT_TRUE(m_screen->GetCapture().m_initialising) << "the camera in error is brought up again";
    std::vector<int> secondsSeen;
    int messageAt = -1, countAt = -1, frames = 0;
    bool mergeHeld = false;
    while (LiveFibers() > 0 && frames < 3000) {
        Step();
        ++frames;
        // The last Step may end the fiber, and the reads below go through m_screen.
        if (LiveFibers() == 0) break;
        // Only phase 1, the choice with its countdown, is sampled. The phases before and after it
        // would add seconds that do not belong to the count.
        if (m_screen->Phase() != 1) continue;
        mergeHeld = mergeHeld || !m_game->m_mergeIdleScreen;
        const int s = m_screen->SecondsLeft();
        // Records a second only when it changes, so the list holds each value once and a skipped
        // or repeated second shows up in the comparison.
        if (secondsSeen.empty() || secondsSeen.back() != s) secondsSeen.push_back(s);
        if (messageAt < 0 && m_screen->MessageShown()) messageAt = s;
        if (countAt < 0 && !m_screen->DigitsPending()) countAt = s;
    }
    ASSERT_EQ(LiveFibers(), 0) << "the screen ends by itself";
    const std::vector<int> want = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(secondsSeen, want);
    EXPECT_EQ(messageAt, 5);
    EXPECT_EQ(countAt, 3);
    for (int voice : {168, 169, 170, 171, 15}) EXPECT_EQ(Played(voice), 1) << voice;
    EXPECT_EQ(Played(37), 6) << "the guide sound from 5 to 0";
    EXPECT_TRUE(mergeHeld);
    EXPECT_TRUE(m_game->m_mergeIdleScreen);
    EXPECT_EQ(m_game->m_photoFrame[0], 1);
    EXPECT_TRUE(m_game->m_photoTaken);
    EXPECT_EQ(m_app->m_next_seq, 0);

    // The slot holds the camera's 120 x 160 cut of the photo region, coloured.
    const std::vector<unsigned char> photo = Slot(), cut = CameraCut();
    EXPECT_EQ(photo, cut);
    int lit = 0;
    // Three bytes make a pixel. More than 9600 of the 19200 pixels must be lit, otherwise two
    // equally black pictures would satisfy the comparison above.
    for (size_t i = 0; i < photo.size(); i += 3) lit += photo[i] + photo[i + 1] + photo[i + 2] > 100;
    EXPECT_GT(lit, 120 * 160 / 2);
}

TEST_F(SeqPixcamShotTest, NitroShootsAtOnceInTheChosenFrame) {
    BringCameraUp();
    ASSERT_NE(Start(), nullptr);
    Step();
    EXPECT_TRUE(m_screen->GetCapture().m_started) << "a camera that is up starts at once";
    int frames = 0;
    while (m_screen->Phase() != 1 && frames++ < 1000) Step();
    for (int i = 0; i < 60; ++i) Step();
    clMenuInput* menu = clMenuInput::getInstance();
    // The chooser wraps around: from index 0 a step to the left gives index 9. The game object
    // stores index plus one, hence frame 10 at the end.
    menu->m_move = -1;  // from frame 1 left to frame 10
    Step();
    menu->m_move = 0;
    EXPECT_EQ(m_screen->Selected(), 9);
    EXPECT_EQ(Played(2), 1);
    for (int i = 0; i < 30; ++i) Step();
    // Read before the shot to prove that more than 5 seconds were left, so the warning was not yet
    // due and voice 168 must stay silent.
    const int left = m_screen->SecondsLeft();
    Step(kNitro);
    EXPECT_GT(left, 5);
    EXPECT_EQ(m_screen->SecondsLeft(), 0);
    EXPECT_EQ(Played(168), 0) << "no warning before a shot the player took";
    for (int i = 0; i < 3000 && LiveFibers() > 0; ++i) Step();
    ASSERT_EQ(LiveFibers(), 0);
    EXPECT_EQ(m_game->m_photoFrame[0], 10);
    EXPECT_TRUE(m_game->m_photoTaken);
    EXPECT_EQ(Slot(), CameraCut());
}

TEST_F(SeqPixcamShotTest, ViewChangePressesThatJumpOverFiveAndThreeStillWarnAndCount) {
    BringCameraUp();
    ASSERT_NE(Start(), nullptr);
    int frames = 0;
    while (m_screen->SecondsLeft() == 15 && frames++ < 2000) Step();
    ASSERT_EQ(m_screen->SecondsLeft(), 14);
    // From here a press falls on every frame that also steps a second (the
    // 60th after the last change): 14, 12, ... 2, over 5 and 3.
    std::vector<int> seen = {14};
    bool warned = false, counted = false;
    // since counts the steps after the last change. The press on step 60 takes one second and the
    // clock takes another in the same step, so 14 becomes 12. Setting since to 0 lets the loop's
    // increment start the next round at 1, and 200 steps without a change end the loop.
    for (int since = 1; since < 200 && LiveFibers() > 0 && m_screen->SecondsLeft() > 0; ++since) {
        Step(since == 60 ? kView : 0);
        if (LiveFibers() == 0) break;
        warned = warned || m_screen->MessageShown();
        counted = counted || !m_screen->DigitsPending();
        if (m_screen->SecondsLeft() != seen.back()) {
            seen.push_back(m_screen->SecondsLeft());
            since = 0;
        }
    }
    const std::vector<int> want = {14, 12, 10, 8, 6, 4, 2, 0};
    EXPECT_EQ(seen, want);
    // The values 5 and 3 never appear, so the warning has to come on reaching 4 and the big count
    // on reaching 2. A test for the exact second would miss both.
    EXPECT_TRUE(warned);
    EXPECT_TRUE(counted);
    EXPECT_EQ(Played(168), 1);
    EXPECT_EQ(Played(169), 1);
}

TEST_F(SeqPixcamShotTest, CameraFailures) {
    // No camera wanted by the configuration and none up: the screen ends at
    // once with frame 1, no photo.
    m_config->USE_CAMERA_DEVICE = false;
    ASSERT_NE(Start(), nullptr);
    Step();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_EQ(m_game->m_photoFrame[0], 1);
    EXPECT_FALSE(m_game->m_photoTaken);
    EXPECT_EQ(m_app->m_next_seq, 0);

    // The camera goes during the choice: the screen runs to its end without
    // a photo, and a photo already in the slot is cleared.
    m_config->USE_CAMERA_DEVICE = true;
    // Clears the frame left by the first half, which shares this game object.
    m_game->m_photoFrame[0] = 0;
    BringCameraUp();
    // Stands for an earlier photo in the slot. The comparison at the end requires only that the
    // slot no longer holds it.
    std::vector<unsigned char> old(clSeqPixcamShotThread::kPhotoBytes, 200);
    images().setPixcamBuffer(2326, old.data(), int(old.size()));
    ASSERT_NE(Start(), nullptr);
    int frames = 0;
    while (m_screen->Phase() != 1 && frames++ < 1000) Step();
    for (int i = 0; i < 30; ++i) Step();
    // Released in the middle of the choice. The next Step lets the screen notice the failure, and
    // it stays open until its normal end.
    m_camera->Release();
    Step();
    EXPECT_TRUE(m_screen->CameraFailed());
    EXPECT_TRUE(m_camera->IsError());
    // The shot key shortens the wait. Without a camera it leads to the end of the screen but not
    // to a photo.
    Step(kNitro);
    for (int i = 0; i < 3000 && LiveFibers() > 0; ++i) Step();
    ASSERT_EQ(LiveFibers(), 0);
    EXPECT_FALSE(m_game->m_photoTaken);
    for (int i = 0; i < 3; ++i) m_app->Run();
    const std::vector<unsigned char> slot = Slot();
    EXPECT_NE(slot, old);
}

}  // namespace
