/*
 * Writes small tables to a temporary file and checks the device path Load returns for each, with
 * /dev/ttyS2 as the fallback.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "system/SystemR5Setting.h"

namespace {

TEST(SystemR5Setting, DevicePathComesFromTheConfigurationTable) {
    nsTest::clTempDir dir;
    struct stCase {
        const char* table;
        const char* path;
    };
    // Columns are found by heading: the second table starts with Note, so its path is the third
    // cell. The last three lack the row, the cell or its text.
    const stCase cases[] = {
        {"// comment\nKey,Value,Note\nUSE_JAMMA_DEVICE,TRUE,\nJVS_DEVICE_PATH,/tmp/jvs-tty,sim\n",
         "/tmp/jvs-tty"},
        {"Note,Key,Value\n,JVS_DEVICE_PATH,/dev/pts/7\n", "/dev/pts/7"},
        {"Key,Value\nUSE_JAMMA_DEVICE,TRUE\n", "/dev/ttyS2"},
        {"Key,Value\nJVS_DEVICE_PATH\n", "/dev/ttyS2"},
        {"Key,Value\nJVS_DEVICE_PATH,\n", "/dev/ttyS2"},
    };
    for (const stCase& c : cases) {
        nsTest::WriteFile(dir.file("config.csv"), c.table);
        EXPECT_EQ(nsSystemR5Setting::Load(dir.file("config.csv").c_str()).device_path, c.path) << c.table;
    }
    EXPECT_EQ(nsSystemR5Setting::Load(dir.file("missing.csv").c_str()).device_path, "/dev/ttyS2");
}

}  // namespace
