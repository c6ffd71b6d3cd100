// The coin file saved when the application takes a credit (and for its debug
// coin keys) is written beside the caller: the credit's frame does not wait on
// its durable syncs, and the coin file's next load waits for it and reads
// what was saved. The coin unit's own save after it counts an input stays on
// its caller: a counted coin is on disk when the count returns.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "common/FileSystem.h"
#include "support/HeldDisk.h"
#include "support/TestSupport.h"
#include "system/ApplicationPeers.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

using nsTest::clHeldDisk;

TEST(CoinSaveTest, ACreditsCoinFileIsWrittenBesideTheCaller) {
    nsTest::clTempDir dir;
    const nsTest::clScopedCwd cwd(dir.path());
    std::ostringstream quiet;
    nsProgramEntry::CreateSaveDirectories(quiet);
    clTestMode store;
    store.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 41;
    clHeldDisk disk;
    FileSystem::SetDiskIO(&disk);
    clApplicationPeers::get().saveCoin();
    disk.waitForAWrite();
    {
        std::lock_guard<std::mutex> lock(disk.mutex);
        EXPECT_TRUE(disk.held && disk.waiting == 1) << "the save returned only after its write";
    }
    disk.release();
    store.LoadCoin();
    FileSystem::SetDiskIO(nullptr);
    EXPECT_EQ(store.m_coinTotalCoin, 41);
    EXPECT_TRUE(nsTestModeFile::WaitSaves());
}
