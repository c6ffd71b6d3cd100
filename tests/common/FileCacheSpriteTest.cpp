/*
 * Checks what conversion does to sprite files preloaded by clFileCacheManager. A converted picture
 * becomes a live image with a texture and its cached bytes go away, while a converted animation
 * stays in the cache and is held by the clSpriteAnime that plays it. In both tests freeConvert
 * gives up the cache's share, and whatever has another holder outlives that call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "common/FileCacheManager.h"
#include "common/SpriteAnime.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/AnimeResource.h"

namespace {

// Sprite pictures and animations preloaded by the file cache.
class FileCacheSpriteTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        nsTest::clSpriteTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the cache is made.
        if (IsSkipped() || HasFatalFailure()) return;
        m_cache.reset(new clFileCacheManager);
    }
    void TearDown() override {
        // Goes first, in reverse order of SetUp, so the cache is destroyed while the base fixture
        // is still up.
        m_cache.reset();
        nsTest::clSpriteTest::TearDown();
    }
    // Enters, queues and loads one file. A failed ASSERT leaves only this helper, not the calling
    // test.
    void preload(const char* path, int key) {
        ASSERT_EQ(m_cache->entry(path, key), 0) << path;
        m_cache->loadWait(key);
        m_cache->startLoad(clFileCacheManager::SPLIT_NONE);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_cache->getLoadWaitCount() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Also catches a timeout, as the loop above ends silently after 20 seconds.
        ASSERT_TRUE(m_cache->isLoad(path)) << path;
    }
    std::unique_ptr<clFileCacheManager> m_cache;
};

TEST_F(FileCacheSpriteTest, ConvertedPicturesBecomeLoadedImagesUntilReleased) {
    Picture(64);
    Picture(330);
    preload(ImageFileList[64].fileName, 3);
    // Entered with "./" in front, to show that conversion still finds the picture number belonging
    // to the file name.
    preload((std::string("./") + ImageFileList[330].fileName).c_str(), 3);
    m_cache->convert(clFileCacheManager::TYPE_SPRITE, 3);
    for (int id : {64, 330}) {
        EXPECT_TRUE(images().isLive(id)) << id;
        EXPECT_GT(images().getTextureHandle(id), 0) << id;
    }
    char* data = nullptr;
    unsigned size = 0;
    // Passes if getData fails or if it succeeds with a null pointer.
    EXPECT_FALSE(m_cache->getData(ImageFileList[64].fileName, &data, &size) && data);  // the bytes are gone
    images().load(64, false);                                                          // a second holder
    // Image 64 has the extra holder from load and stays live; 330 was held by the cache alone and
    // goes.
    m_cache->freeConvert(clFileCacheManager::TYPE_SPRITE, 3);
    EXPECT_TRUE(images().isLive(64));
    EXPECT_FALSE(images().isLive(330));
    EXPECT_FALSE(m_cache->isEntry(ImageFileList[330].fileName));
}

TEST_F(FileCacheSpriteTest, CachedAnimationPlaysInPlaceUnderALock) {
    // Three frames of one part each, the count that getFrames must report below.
    std::vector<std::vector<nsMkdata::stAnmPart>> frames(3);
    for (auto& f : frames) f.push_back(nsMkdata::stAnmPart{10});
    std::string error;
    ASSERT_TRUE(
        nsMkdata::WriteDataFile(m_dir.path(), sprite_anime_data_file[17], nsMkdata::WriteAnm(frames), error));
    preload(sprite_anime_data_file[17], 5);
    m_cache->convert(clFileCacheManager::TYPE_ANIME, 5);
    {
        // The scope matters: the destructor of this object gives back the lock, and the release
        // asked for inside then happens.
        clSpriteAnime a;
        a.setAnime(17, 6, 0, 0, 1);
        EXPECT_EQ(a.getFrames(), 3);
        m_cache->free(sprite_anime_data_file[17]);                // converted: left alone
        m_cache->freeConvert(clFileCacheManager::TYPE_ANIME, 5);  // locked: released on unlock
        EXPECT_TRUE(m_cache->isEntry(sprite_anime_data_file[17]));
        EXPECT_EQ(a.getFrames(), 3);
    }
    EXPECT_FALSE(m_cache->isEntry(sprite_anime_data_file[17]));
}

}  // namespace
