#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Config.h"
#include "common/FileSaveSystemThread.h"
#include "common/ShaderManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/ProgramEntry.h"
#include "system/SignalService.h"
#include "system/SystemSetup.h"

TEST(SystemSetupTest, CreatesInOrderAndTearsDownEverything) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the set-up stage opens the window";
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());

    ASSERT_EQ(nsSystemSetup::SetupStage(false, true), nsSystemSetup::SETUP_OK);
    ASSERT_NE(clAppSystem::getInstance(), nullptr);
    ASSERT_NE(clConfig::getInstance(), nullptr);
    EXPECT_NE(clSignalService::getInstance(), nullptr);
    EXPECT_NE(clFrameBufferObjectManager::getInstance(), nullptr);
    EXPECT_NE(clShaderManager::getInstance(), nullptr);
    EXPECT_NE(clRenderState::getInstance(), nullptr);
    EXPECT_NE(clMatrixStack::getInstance(), nullptr);
    EXPECT_NE(clFileSaveSystemThread::getInstance(), nullptr);
    EXPECT_NE(clGraphics::getInstance(), nullptr);
    ASSERT_NE(clInputDevice::getInstance(), nullptr);
    EXPECT_TRUE(clInputDevice::getInstance()->isDevice(clInputDevice::DEVICE_PINKEY));
    EXPECT_EQ(SCREEN_W, clConfig::getInstance()->MAIN_XSIZE);
    EXPECT_EQ(SCREEN_RENDER_H, clConfig::getInstance()->RENDER_3D_YSIZE);
    EXPECT_EQ(SCREEN_REAL_W, clConfig::getInstance()->VIDEO_XSIZE);

    nsSystemSetup::TearDownStage();
    EXPECT_EQ(clSignalService::getInstance(), nullptr);
    EXPECT_EQ(clGraphics::getInstance(), nullptr);
    EXPECT_EQ(clInputDevice::getInstance(), nullptr);
    EXPECT_EQ(clShaderManager::getInstance(), nullptr);
    EXPECT_EQ(clFrameBufferObjectManager::getInstance(), nullptr);
    EXPECT_EQ(clConfig::getInstance(), nullptr);
    EXPECT_EQ(clAppSystem::getInstance(), nullptr);
}
