/*
 * Loads the platform settings from a missing file, then from a hand-written one, checking the
 * defaults and the keys. Last it applies the generated file and sees the command recording reach
 * the command runner.
 */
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
    EXPECT_EQ(missing.usb_device, "/dev/sdb1");
    EXPECT_EQ(missing.text_trace_file, "");

    nsTest::WriteFile(dir.file("p.csv"), "Key,Value\nSERIAL_NUMBER,123456 654321\nROOT_COMMAND_RECORD,yes\n"
                                         "USB_DEVICE,/dev/sdc1\nTEXT_TRACE_FILE,\n");
    const stPlatformSetting own = nsPlatformSetting::Load(dir.file("p.csv").c_str());
    EXPECT_EQ(own.serial_number, "123456 654321");
    EXPECT_EQ(own.usb_device, "/dev/sdc1");
    EXPECT_EQ(own.text_trace_file, "");  // empty: no trace
    EXPECT_FALSE(own.record_root_commands);  // only TRUE switches it on

    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/platform", dir.path(), error)) << error;
    // Apply takes no path, so the folder with the generated file has to be the working directory.
    nsTest::clScopedCwd cwd(dir.path());
    nsPlatformSetting::Apply();
    EXPECT_TRUE(nsPlatformSetting::Get().record_root_commands);
    EXPECT_TRUE(clCommandRunner::getInstance().isRecord());
    // The runner is shared by the whole process, so recording is switched off again for the tests
    // that follow.
    clCommandRunner::getInstance().setRecord(false);
}
