#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "support/TestSupport.h"

namespace {

TEST(CSVObjectManagerTest, CachesByExactPathAndReadsOnce) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    nsTest::WriteFile("t.csv", "k,1\n");
    clCSVObjectManager cache(64);
    EXPECT_EQ(clCSVObjectManager::getInstance(), &cache);

    clCSVObject* t = cache.LoadObject("t.csv");
    ASSERT_TRUE(t->isOpen());
    nsTest::WriteFile("t.csv", "k,2\n");
    EXPECT_EQ(cache.LoadObject("t.csv"), t);
    EXPECT_EQ(t->getCellInt(1, 0), 1);  // not read again
    EXPECT_TRUE(cache.IsLoad("t.csv"));
    EXPECT_FALSE(cache.IsLoad("./t.csv"));
    clCSVObject* dotted = cache.LoadObject("./t.csv");
    EXPECT_NE(dotted, t);
    EXPECT_EQ(dotted->getCellInt(1, 0), 2);

    // A missing file stays cached as one closed table, even once it appears.
    clCSVObject* missing = cache.LoadObject("missing.csv");
    EXPECT_FALSE(missing->isOpen());
    nsTest::WriteFile("missing.csv", "now,here\n");
    EXPECT_EQ(cache.LoadObject("missing.csv"), missing);
    EXPECT_FALSE(missing->isOpen());

    // Freed: not cached, and the next request reads the file again.
    EXPECT_TRUE(cache.Free("missing.csv"));
    EXPECT_FALSE(cache.IsLoad("missing.csv"));
    EXPECT_FALSE(cache.Free("missing.csv"));
    EXPECT_FALSE(cache.Free("never.csv"));
    EXPECT_TRUE(cache.LoadObject("missing.csv")->isOpen());

    cache.FreeAll();
    EXPECT_FALSE(cache.IsLoad("t.csv"));
    EXPECT_FALSE(cache.IsLoad("missing.csv"));
    EXPECT_EQ(cache.LoadObject("t.csv")->getCellInt(1, 0), 2);
}

TEST(CSVObjectManagerTest, TablesStayPutWhenTheCacheGrows) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clCSVObjectManager cache(4);
    std::vector<clCSVObject*> tables;
    for (int i = 0; i < 70; ++i) {
        const std::string name = "t" + std::to_string(i) + ".csv";
        nsTest::WriteFile(name, "v," + std::to_string(i) + "\n");
        tables.push_back(cache.LoadObject(name.c_str()));
    }
    for (int i = 0; i < 70; ++i) {
        const std::string name = "t" + std::to_string(i) + ".csv";
        ASSERT_EQ(cache.LoadObject(name.c_str()), tables[i]);
        EXPECT_EQ(tables[i]->getCellInt(1, 0), i);
    }
    // A freed entry is reused; the others keep their tables.
    EXPECT_TRUE(cache.Free("t3.csv"));
    EXPECT_EQ(cache.LoadObject("t69.csv"), tables[69]);
    EXPECT_EQ(cache.LoadObject("t3.csv")->getCellInt(1, 0), 3);
    EXPECT_EQ(cache.LoadObject("t4.csv"), tables[4]);
}

}  // namespace
