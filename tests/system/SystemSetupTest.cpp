/*
 * Runs the whole set-up stage against a generated data tree, checks what it leaves behind, then
 * runs the tear-down stage and checks that it is gone again. The expected step names sit in two
 * lists, which are compared with the step log that both stages write to. Data tree, sound, working
 * directory and hooks are prepared first, because the stage runs on top of them. Without a display
 * or usable sound the test is skipped, not failed. The objects under test are process-wide
 * instances, so the checks go through their getInstance calls and a few globals.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/clAudio.h"
#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/FileSaveSystemThread.h"
#include "common/GzipASync.h"
#include "common/Locale.h"
#include "common/ShaderManager.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostManagerHooks.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "network/Net.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarFBOManagerHooks.h"
#include "seq/AtractGame.h"
#include "seq/SeqFlowMain.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/CoinErrorProc.h"
#include "system/CreateHitData.h"
#include "system/DrawError.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/PerformanceMonitor.h"
#include "system/PlatformSetting.h"
#include "system/ProgramEntry.h"
#include "system/SignalService.h"
#include "system/SignalSystemR5.h"
#include "system/SystemSetup.h"
#include "testmode/TestMode.h"

namespace {

// Compared as a whole with StepLog(), so a step that is added, renamed or moved in the set-up
// stage needs the same change here. The strings are also searched for in the stderr log, so they
// must match the logged names letter for letter.
const std::vector<std::string> SETUP_ORDER = {
    "fastmath_init",
    "clAppSystem",
    "clConfig",
    "render target overrides",
    "clNet",
    "nsAudio::clAudio",
    "nsAudio::clAudioEnvSound",
    "window",
    "texture controller",
    "model and motion pools",
    "clLocale",
    "clPerformanceMonitor",
    "clDrawManager",
    "clFrameBufferObjectManager",
    "clShaderManager",
    "clRenderState",
    "clMatrixStack",
    "clFileSizeManager",
    "clFileCacheManager",
    "clFileSaveSystemThread",
    "clCarFBOManager",
    "clCSVObjectManager",
    "clGzipASync",
    "clImageResourceManager",
    "clGraphics",
    "clInputDevice",
    "clSignalService",
    "clGhostManager",
    "clCreateHitData",
    "clock",
    "clTestMode",
    "clConsole",
    "clSystemR5",
    "clSignalSystemR5",
    "clCameraDeviceManager",
    "clDrawError",
    "clCoinErrorProc",
    "clAtractGame",
    "clBOManager::Initialize",
    "clLineManager::Initialize",
    "input devices",
    "clCoin",
};

// Kept as a list of its own because it is not the exact mirror of the set-up order. The window is
// the eighth thing set up but the last to go, and clConfig, third in set-up, outlives nearly all
// the rest. Some set-up steps, such as "clock", have no entry here, while "stop link threads" has
// no set-up step of that name.
const std::vector<std::string> TEARDOWN_ORDER = {
    "~clAtractGame",
    "stop link threads",
    "~clCoin",
    "~clCameraDeviceManager",
    "~clSignalSystemR5",
    "~clConsole",
    "~clCreateHitData",
    "~clGhostManager",
    "~clSignalService",
    "~clInputDevice",
    "~clGraphics",
    "~clFileSaveSystemThread",
    "~clFileCacheManager",
    "~clFileSizeManager",
    "~clImageResourceManager",
    "~clShaderManager",
    "~clCSVObjectManager",
    "~clCarFBOManager",
    "~clFrameBufferObjectManager",
    "~clDrawManager",
    "~clPerformanceMonitor",
    "~texture controller",
    "~clGzipASync",
    "~clCoinErrorProc",
    "~clDrawError",
    "~nsAudio::clAudioEnvSound",
    "~nsAudio::clAudio",
    "~clNet",
    "~clTestMode",
    "~clMatrixStack",
    "~clRenderState",
    "~clConfig",
    "~clLocale",
    "~clAppSystem",
    "~image names",
    "~window",
};

// Compares the end of each command line with the tail, so whatever stands before the command is
// ignored: {"a", "hwclock", "--hctosys"} matches {"hwclock", "--hctosys"}. No records gives false,
// and an empty tail would match the first record.
bool Recorded(const std::vector<clCommandRunner::stRecord>& records, const std::vector<std::string>& tail) {
    // The size test has to come first: this form of std::equal takes no end for the second range
    // and would run past a command line shorter than the tail.
    for (const auto& r : records)
        if (r.argv.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), r.argv.rbegin()))
            return true;
    return false;
}

}  // namespace

TEST(SystemSetupTest, CreatesInOrderAndTearsDownInReverse) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the set-up stage opens the window";
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    // setUp answers with a reason as text, and an empty string means success. The reason becomes
    // the skip message.
    if (!why.empty()) GTEST_SKIP() << why;
    // Locals are destroyed in reverse order, so this one goes before the sound and before the
    // directory it points into.
    nsTest::clScopedCwd cwd(dir.path());
    // The result is dropped on purpose: the hwclock check further down should look at commands
    // from the set-up stage, not at earlier ones.
    clCommandRunner::getInstance().takeRecords();
    nsGhostManagerHooks::Install();  // as the program's main does
    nsCarFBOManagerHooks::Install();
    // The hooks are global pointers and have to be in place before the stage runs.
    nsGameHooks::pStopNet = &nsSeqFlow::StopNet;
    clAtractGame::InstallHooks();

    // A static local can be used in a lambda without capturing it. Being static it also keeps its
    // value between runs, hence the separate reset for a test that is repeated in one process.
    static int s_lineReads;
    s_lineReads = 0;
    nsGameHooks::pInitializeLines = [] { ++s_lineReads; };
    // Only the set-up stage is captured. The text serves twice, for the per-step checks and as the
    // message when the stage fails.
    testing::internal::CaptureStderr();
    const nsSystemSetup::emSetupResult result = nsSystemSetup::SetupStage(false, true);
    const std::string log = testing::internal::GetCapturedStderr();
    // The hook is cleared straight after the stage, before the first assertion can leave the test.
    nsGameHooks::pInitializeLines = nullptr;
    // Fatal, because the checks below dereference objects that exist only after a complete set-up.
    ASSERT_EQ(result, nsSystemSetup::SETUP_OK) << log;
    EXPECT_EQ(nsSystemSetup::StepLog(), SETUP_ORDER);
    // Each step is logged once, in order, with the time it took.
    std::size_t at = 0;
    // Each search starts behind the previous hit, which is what proves the order. The "] " before
    // and ": " after the name make it match in full, so "nsAudio::clAudio" is not found inside
    // "nsAudio::clAudioEnvSound".
    for (const std::string& step : SETUP_ORDER) {
        const std::size_t line = log.find("] " + step + ": ", at);
        ASSERT_NE(line, std::string::npos) << step << " not logged after offset " << at << "\n" << log;
        // Searches backwards from the hit, so it asks for a "[setup" mark somewhere before the
        // name.
        EXPECT_NE(log.rfind("[setup", line), std::string::npos) << step;
        at = line + 1;
    }
    EXPECT_EQ(s_lineReads, 1);
    ASSERT_NE(clCreateHitData::getInstance(), nullptr);
    EXPECT_NE(grd_chi_HIT, nullptr);
    EXPECT_NE(grd_lon_dropshadow_at, nullptr);
    // ASSERT is used where a missing object would make later lines dereference null, as with
    // clConfig in the screen size checks.
    ASSERT_NE(clAppSystem::getInstance(), nullptr);
    ASSERT_NE(clConfig::getInstance(), nullptr);
    EXPECT_NE(clNet::getInstance(), nullptr);
    EXPECT_NE(clTestMode::getInstance(), nullptr);
    EXPECT_NE(clLocale::getInstance(), nullptr);
    EXPECT_NE(clPerformanceMonitor::getInstance(), nullptr);
    EXPECT_NE(clSignalService::getInstance(), nullptr);
    EXPECT_NE(clGhostManager::getInstance(), nullptr);
    EXPECT_NE(clFrameBufferObjectManager::getInstance(), nullptr);
    EXPECT_NE(clCarFBOManager::getInstance(), nullptr);
    EXPECT_NE(clShaderManager::getInstance(), nullptr);
    EXPECT_NE(clRenderState::getInstance(), nullptr);
    EXPECT_NE(clMatrixStack::getInstance(), nullptr);
    EXPECT_NE(clFileSaveSystemThread::getInstance(), nullptr);
    EXPECT_NE(clGzipASync::getInstance(), nullptr);
    EXPECT_NE(clGraphics::getInstance(), nullptr);
    EXPECT_NE(clDrawError::getInstance(), nullptr);
    EXPECT_NE(clCoinErrorProc::getInstance(), nullptr);
    EXPECT_NE(clAtractGame::getInstance(), nullptr);
    EXPECT_TRUE(nsAudio::clAudio::IsReady());  // the library and the mixing thread run
    ASSERT_NE(clSignalSystemR5::sm_instance, nullptr);
    EXPECT_GE(clSignalSystemR5::sm_instance->getPimpl()->key, 0);  // the JVS callback is registered
    ASSERT_NE(clInputDevice::getInstance(), nullptr);
    EXPECT_TRUE(clInputDevice::getInstance()->isDevice(clInputDevice::DEVICE_PINKEY));
    // The screen globals are compared with the config fields instead of fixed numbers, so the test
    // holds for whatever sizes the config ends up with.
    EXPECT_EQ(SCREEN_W, clConfig::getInstance()->MAIN_XSIZE);
    EXPECT_EQ(SCREEN_RENDER_H, clConfig::getInstance()->RENDER_3D_YSIZE);
    EXPECT_EQ(SCREEN_REAL_W, clConfig::getInstance()->VIDEO_XSIZE);
    EXPECT_STREQ(std::getenv("TZ"), "UTC");
    // The sample data records root commands: the clock of this machine stays as it is.
    EXPECT_TRUE(clCommandRunner::getInstance().isRecord());
    EXPECT_TRUE(Recorded(clCommandRunner::getInstance().takeRecords(), {"hwclock", "--hctosys"}));

    nsSystemSetup::TearDownStage();
    // Tear-down appends to the same step log and does not clear it, so the expected log is the
    // set-up list followed by the tear-down list.
    std::vector<std::string> both = SETUP_ORDER;
    both.insert(both.end(), TEARDOWN_ORDER.begin(), TEARDOWN_ORDER.end());
    EXPECT_EQ(nsSystemSetup::StepLog(), both);
    // Destroying an object is not enough: its instance pointer has to be null again, so that code
    // asking for it later sees that it is gone. The grd_chi_HIT global has to be reset in the same
    // way.
    EXPECT_EQ(clSignalSystemR5::sm_instance, nullptr);
    EXPECT_EQ(clSignalService::getInstance(), nullptr);
    EXPECT_EQ(clGhostManager::getInstance(), nullptr);
    EXPECT_EQ(clCarFBOManager::getInstance(), nullptr);
    EXPECT_EQ(clCreateHitData::getInstance(), nullptr);
    EXPECT_EQ(grd_chi_HIT, nullptr);
    EXPECT_EQ(clGraphics::getInstance(), nullptr);
    EXPECT_EQ(clInputDevice::getInstance(), nullptr);
    EXPECT_EQ(clShaderManager::getInstance(), nullptr);
    EXPECT_EQ(clFrameBufferObjectManager::getInstance(), nullptr);
    EXPECT_EQ(clNet::getInstance(), nullptr);
    EXPECT_EQ(clTestMode::getInstance(), nullptr);
    EXPECT_EQ(clDrawError::getInstance(), nullptr);
    EXPECT_EQ(clAtractGame::getInstance(), nullptr);
    EXPECT_EQ(nsAudio::clAudio::getInstance(), nullptr);
    EXPECT_EQ(clLocale::getInstance(), nullptr);
    EXPECT_EQ(clConfig::getInstance(), nullptr);
    EXPECT_EQ(clAppSystem::getInstance(), nullptr);
    // Record mode belongs to the shared instance and would otherwise carry over into later tests
    // of this process.
    clCommandRunner::getInstance().setRecord(false);
}
