#include <gtest/gtest.h>

#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"
#include "testmode_screen/SeqTestModeDataClear.h"

namespace {

using ScreenSpriteTest = nsTest::clSpriteTest;

// One sprite entry per character: the heaviest screens need more than the
// 512 entries the default pool once had, and none may be refused.
TEST_F(ScreenSpriteTest, TheHeaviestScreensFitTheDefaultPool) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("anime/resource", m_dir.path(), error)) << error;
    clSpriteManager m(2048);
    clSpriteManager::setDefault(&m);
    {
        clSeqTestModeDataClearThread clear;
        m.begin();
        clear.Draw();
        m.end();
        EXPECT_GT(m.getDrawCount(), 100);
        clSeqTestModeBookKeeping1Thread page;
        m.begin();
        page.Draw();
        m.end();
        EXPECT_GT(m.getDrawCount(), 200);
    }
    EXPECT_EQ(m.getRefusedCount(), 0);
    clSpriteManager::setDefault(nullptr);

    // A full pool counts what it turned away.
    clSpriteManager small(16);
    clSpriteManager::setDefault(&small);
    {
        clSeqTestModeDataClearThread clear;
        small.begin();
        clear.Draw();
        small.end();
    }
    EXPECT_EQ(small.getDrawCount(), 16);
    EXPECT_GT(small.getRefusedCount(), 0);
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
