#include <gtest/gtest.h>

#include "common/CommandRunner.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"
#include "system/PlatformSetting.h"

TEST(PlatformSettingTest, FileKeysAndCabinetDefaults) {
    nsTest::clTempDir dir;
    const stPlatformSetting missing = nsPlatformSetting::Load(dir.file("none.csv").c_str());
    EXPECT_FALSE(missing.record_root_commands);  // a cabinet runs its commands
    EXPECT_EQ(missing.serial_number, "000000 000000");

    nsTest::WriteFile(dir.file("p.csv"), "Key,Value\nSERIAL_NUMBER,123456 654321\nROOT_COMMAND_RECORD,yes\n");
    const stPlatformSetting own = nsPlatformSetting::Load(dir.file("p.csv").c_str());
    EXPECT_EQ(own.serial_number, "123456 654321");
    EXPECT_FALSE(own.record_root_commands);  // only TRUE switches it on

    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/platform", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    nsPlatformSetting::Apply();
    EXPECT_TRUE(nsPlatformSetting::Get().record_root_commands);
    EXPECT_TRUE(clCommandRunner::getInstance().isRecord());
    clCommandRunner::getInstance().setRecord(false);
}
