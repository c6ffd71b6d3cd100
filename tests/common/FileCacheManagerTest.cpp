/*
 * Runs clFileCacheManager on real files below a temporary working directory. A file is entered
 * under a key, queued by loadWait for that key, and read on the loader's own thread once startLoad
 * has switched loading on. The tests poll until the queue is empty, then check bytes, counts and
 * states. The later ones follow a loaded entry through locks, conversion and release, where a free
 * asked for under a lock takes effect only at the last unlock. Sizes are fixed before reading, so
 * files that change in between are covered too.
 */
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/FileCacheManager.h"
#include "common/FileSizeManager.h"
#include "support/TestSupport.h"

namespace {
using clCache = clFileCacheManager;

// Repeatable bytes from a congruential generator with unsigned wrap-around. The top byte is taken
// because the low bits of such a generator repeat after short cycles. The length plays no part in
// the sequence, so with one seed a shorter result is a prefix of a longer one;
// SizesComeFromTheStartupTable relies on that.
std::string Pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

class FileCacheTest : public ::testing::Test {
protected:
    FileCacheTest() : cwd(dir.path()) {}
    void SetUp() override { cache.reset(new clCache); }
    void TearDown() override {
        cache.reset();
        // The destructor must clear the global instance, or the next test's SetUp would start
        // beside a stale pointer.
        EXPECT_EQ(clCache::getInstance(), nullptr);
    }
    std::string put(const std::string& rel, std::size_t n, unsigned seed = 1) {
        // Existing directories are no error here, so put can be called again to overwrite a file
        // with another size.
        boost::filesystem::create_directories(boost::filesystem::path(dir.file(rel)).parent_path());
        std::string bytes = Pattern(n, seed);
        nsTest::WriteFile(dir.file(rel), bytes);
        return bytes;
    }
    // Polls as a frame loop would until the queue drains; false on a stall.
    bool drain(int* frames = nullptr) {
        // The steady clock keeps the 20 second limit independent of changes to the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int n = 0;
        while (cache->getLoadWaitCount() > 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++n;
        }
        // Counts the 1 ms sleeps, not real frames. On a stall the caller's variable is left as it
        // was.
        if (frames) *frames = n;
        return true;
    }
    // Copies the cached bytes, so the result stays valid after the entry is freed. The marker text
    // for a failed getData differs from every pattern it is compared with.
    std::string data(const char* path) {
        char* p = nullptr;
        unsigned size = 0;
        if (!cache->getData(path, &p, &size)) return "<not loaded>";
        return std::string(p, size);
    }
    std::string dump() {
        testing::internal::CaptureStdout();
        cache->dumpList();
        return testing::internal::GetCapturedStdout();
    }

    // Declared before cwd because cwd is built from its path; destruction runs in reverse, so cwd
    // goes before the directory does.
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd;
    std::unique_ptr<clCache> cache;
};
}  // namespace

TEST_F(FileCacheTest, EntryRules) {
    put("data/model/a.bin", 10);
    put("data/empty.bin", 0);
    EXPECT_EQ(clCache::getInstance(), cache.get());

    // The leading "./" does not count: the entry is found below without it, and the second call
    // returns 1 for a file already entered.
    EXPECT_EQ(cache->entry("./data/model/a.bin", 3), 0);
    EXPECT_TRUE(cache->isEntry("data/model/a.bin"));
    EXPECT_EQ(cache->entry("data/model/a.bin", 4), 1);  // keeps key 3
    // Queues nothing, since the entry still has key 3 and not the 4 of the repeated call.
    cache->loadWait(4);
    EXPECT_EQ(cache->getEntryCount(), 1);
    cache->loadWait(3);
    EXPECT_EQ(cache->getLoadWaitCount(), 1);
    // Here -1 stands for any key. Cancelling takes the file out of the queue but leaves it
    // entered, so the entry count is still 1.
    cache->cancelWait(-1);
    EXPECT_EQ(cache->getEntryCount(), 1);

    // Not entered: loaders read these from disk themselves.
    const std::string tooLong = "data/" + std::string(130, 'x') + ".bin";
    for (const char* path : {"data/missing.bin", "data/empty.bin", "data", tooLong.c_str()}) {
        // The result is 0 for a refused path just as for a new entry, so only isEntry tells the
        // two apart.
        EXPECT_EQ(cache->entry(path, 0), 0) << path;
        EXPECT_FALSE(cache->isEntry(path)) << path;
    }
    EXPECT_FALSE(cache->isLoad("data/model/a.bin"));
    // Null output pointers are allowed when only the answer matters; a file that is entered but
    // not loaded gives false.
    EXPECT_FALSE(cache->getData("data/model/a.bin", nullptr, nullptr));
}

TEST_F(FileCacheTest, FullTableEntersNothingMore) {
    // Writes one file more than the table holds, so the last entry is refused for lack of room and
    // not for a missing file.
    for (int i = 0; i <= clCache::ENTRY_MAX; ++i) put("d/f" + std::to_string(i), 1);
    for (int i = 0; i < clCache::ENTRY_MAX; ++i)
        ASSERT_EQ(cache->entry(("d/f" + std::to_string(i)).c_str(), 0), 0);
    EXPECT_EQ(cache->entry(("d/f" + std::to_string(clCache::ENTRY_MAX)).c_str(), 0), 0);
    EXPECT_FALSE(cache->isEntry(("d/f" + std::to_string(clCache::ENTRY_MAX)).c_str()));
    EXPECT_EQ(cache->getEntryCount(), clCache::ENTRY_MAX);
    cache->freeAll();
    EXPECT_EQ(cache->getEntryCount(), 0);
}

// The loader reads a queued group piece by piece on its own thread while the
// caller keeps polling; other groups stay entered.
TEST_F(FileCacheTest, PreloadsInPieces) {
    // Expected pieces are each size divided by the split, rounded up. With 131072 bytes a piece, 3
    // MiB gives 24, 300000 gives 3 (two full and a rest of 37856), 1 byte gives 1 and exactly
    // 131072 gives 1, with no empty piece after it.
    struct {
        clCache::emSplitType split;
        int pieces;
    } cases[] = {
        {clCache::SPLIT_NONE, 4},  // one wake-up per file
        {clCache::SPLIT_128K, 24 + 3 + 1 + 1},
        {clCache::SPLIT_256K, 12 + 2 + 1 + 1},
    };
    const struct {
        const char* path;
        std::size_t size;
    } tree[] = {
        {"data/model/stage/big.bin", 3 << 20},
        {"data/anime/jp/resource/b.anm", 300000},
        {"data/sprite/jp/resource/one.dds", 1},
        {"data/xcl/leaf/exact.dds", 131072},
    };
    std::vector<std::string> bytes;
    unsigned seed = 1;
    for (const auto& f : tree) bytes.push_back(put(f.path, f.size, seed++));
    put("data/other/later.bin", 5000);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.split);
        for (const auto& f : tree) ASSERT_EQ(cache->entry(f.path, 7), 0);
        // Key 8 is never queued, so this file must still be entered but unloaded at the end of
        // each case.
        ASSERT_EQ(cache->entry("data/other/later.bin", 8), 0);
        cache->loadWait(7);
        EXPECT_EQ(cache->getLoadWaitCount(), 4);
        // Loading is off until started: the queue waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(cache->getLoadWaitCount(), 4);

        // The piece counter runs on across the cases, which share one cache, so only the
        // difference is compared.
        const int before = cache->getReadPieceCount();
        cache->startLoad(c.split);
        EXPECT_TRUE(cache->isStartLoad());
        EXPECT_EQ(cache->getSplitLoad(), c.split);
        int frames = 0;
        ASSERT_TRUE(drain(&frames));
        // At least one poll found the queue not yet empty, so startLoad did not read everything
        // before returning.
        EXPECT_GT(frames, 0);
        EXPECT_EQ(cache->getReadPieceCount() - before, c.pieces);
        EXPECT_EQ(cache->getLoadCount(), 4);
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not megabytes of
        // binary data.
        for (size_t i = 0; i < bytes.size(); ++i) EXPECT_TRUE(data(tree[i].path) == bytes[i]) << tree[i].path;
        EXPECT_TRUE(cache->isLoad("./data/model/stage/big.bin"));
        EXPECT_FALSE(cache->isLoad("data/other/later.bin"));
        EXPECT_EQ(cache->getEntryCount(), 1);

        // Loading must be off again before the next case, which begins by checking that a queue
        // waits until startLoad.
        cache->stop();
        EXPECT_FALSE(cache->isStartLoad());
        cache->freeAll();
        EXPECT_EQ(cache->getLoadCount() + cache->getEntryCount(), 0);
    }
}

// A file that vanished or shrank after it was entered leaves the cache, locked
// or not, so a scene waiting for its group never stalls.
TEST_F(FileCacheTest, UnreadableFileLeavesTheCache) {
    struct {
        const char* name;
        bool lockIt;
        void (*damage)(const std::string& file);
    } cases[] = {
        {"removed", false, [](const std::string& f) { boost::filesystem::remove(f); }},
        {"truncated", true, [](const std::string& f) { boost::filesystem::resize_file(f, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("data/model/x.bin", 300000);
        put("data/model/ok.bin", 2000);
        ASSERT_EQ(cache->entry("data/model/x.bin", 1), 0);
        ASSERT_EQ(cache->entry("data/model/ok.bin", 1), 0);
        if (c.lockIt) cache->lock("data/model/x.bin");
        // Done after entry, when the file was still whole, and before loading starts, so the
        // loader is the first to meet the damage.
        c.damage(dir.file("data/model/x.bin"));
        // Capturing has to begin before startLoad, because the message naming the file is written
        // while the queue drains.
        testing::internal::CaptureStderr();
        cache->loadWait(1);
        cache->startLoad(clCache::SPLIT_128K);
        ASSERT_TRUE(drain());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("data/model/x.bin"), std::string::npos);
        EXPECT_FALSE(cache->isEntry("data/model/x.bin"));
        EXPECT_FALSE(cache->isLoad("data/model/x.bin"));
        EXPECT_FALSE(cache->getData("data/model/x.bin", nullptr, nullptr));
        // The lock went with the entry, so even in the locked case there is nothing left to
        // unlock.
        EXPECT_FALSE(cache->unlock("data/model/x.bin"));
        // One bad file must not take the rest of its group with it.
        EXPECT_TRUE(cache->isLoad("data/model/ok.bin"));
        cache->freeAll();
    }
}

TEST_F(FileCacheTest, LocksDeferFrees) {
    put("data/model/a.bin", 100);
    put("data/model/b.bin", 100);
    put("data/anime/c.anm", 100);
    cache->entry("data/model/a.bin", 2);
    cache->entry("data/model/b.bin", 2);
    cache->entry("data/anime/c.anm", 3);
    cache->loadWait(-1);
    cache->startLoad(clCache::SPLIT_NONE);
    ASSERT_TRUE(drain());

    // Locks are counted, and both spellings of the path reach the same entry. After two locks the
    // free is only remembered: the first unlock leaves one holder and the file loaded, the second
    // drops the entry.
    EXPECT_TRUE(cache->lock("data/model/a.bin"));
    EXPECT_TRUE(cache->lock("./data/model/a.bin"));
    cache->free("data/model/a.bin");
    EXPECT_TRUE(cache->isLoad("data/model/a.bin"));
    EXPECT_TRUE(cache->unlock("data/model/a.bin"));
    EXPECT_TRUE(cache->isLoad("data/model/a.bin"));
    EXPECT_TRUE(cache->unlock("data/model/a.bin"));  // the last holder
    EXPECT_FALSE(cache->isEntry("data/model/a.bin"));
    EXPECT_FALSE(cache->lock("data/model/a.bin"));

    cache->lock("data/model/b.bin");
    cache->freeKey(2);
    EXPECT_TRUE(cache->isLoad("data/model/b.bin"));
    // Key 3 belongs to the other file, so the lock on b.bin holds; -1 then covers every key and
    // lets the pending freeKey through.
    cache->unlockForce(3);
    EXPECT_TRUE(cache->isLoad("data/model/b.bin"));
    cache->unlockForce(-1);
    EXPECT_FALSE(cache->isEntry("data/model/b.bin"));

    // A converted entry ignores free; a locked one is released at its last unlock.
    cache->convert(255, 3);
    EXPECT_EQ(dump(), "[dump clFileCacheManager]\ndata/anime/c.anm : LOAD : Converted\n");
    cache->free("data/anime/c.anm");
    EXPECT_TRUE(cache->isLoad("data/anime/c.anm"));
    cache->lock("data/anime/c.anm");
    cache->freeConvert(255, -1);
    EXPECT_TRUE(cache->isLoad("data/anime/c.anm"));
    cache->unlock("data/anime/c.anm");
    EXPECT_FALSE(cache->isEntry("data/anime/c.anm"));
}

TEST_F(FileCacheTest, ConvertTakesOnlyTheAskedKindsAndKey) {
    const char* paths[] = {"data/anime/a.anm", "data/anime/b_m.bin", "data/sprite/anime/c.dds",
                           "data/anime/d.anm"};
    for (const char* p : paths) put(p, 10);
    for (int i = 0; i < 4; ++i) cache->entry(paths[i], i == 3 ? 9 : 1);
    // Entering again does not change the key: it stays 1, so the conversion for key 1 below still
    // picks this file.
    cache->entry("data/anime/a.anm", 5);
    cache->loadWait(-1);
    cache->startLoad(clCache::SPLIT_NONE);
    ASSERT_TRUE(drain());
    // None of the four files is of these kinds, so this call changes nothing. The next one
    // converts a.anm alone: d.anm is an animation too but has key 9.
    cache->convert(clCache::TYPE_MODEL | clCache::TYPE_TEXTURE, 1);
    cache->convert(clCache::TYPE_ANIME, 1);
    EXPECT_EQ(dump(),
              "[dump clFileCacheManager]\n"
              "data/anime/a.anm : LOAD : Converted\n"
              "data/anime/b_m.bin : LOAD : \n"  // a motion, not an animation
              "data/sprite/anime/c.dds : LOAD : \n"
              "data/anime/d.anm : LOAD : \n");
    // Releasing another kind leaves the converted animation loaded; only the matching kind drops
    // it, which takes the load count from 4 to 3.
    cache->freeConvert(clCache::TYPE_MODEL, -1);
    EXPECT_TRUE(cache->isLoad("data/anime/a.anm"));
    cache->freeConvert(clCache::TYPE_ANIME, -1);
    EXPECT_FALSE(cache->isEntry("data/anime/a.anm"));
    EXPECT_EQ(cache->getLoadCount(), 3);
}

// Buffers are sized from the start-up size table: a file that grew since is
// read up to its recorded size; one that shrank cannot fill it and is dropped.
TEST_F(FileCacheTest, SizesComeFromTheStartupTable) {
    const std::string grown = put("data/model/stage/grown.bin", 1000, 1);
    put("data/model/stage/shrunk.bin", 1000, 2);
    // The table must be built here, while both files have 1000 bytes, and stay alive while they
    // are entered.
    std::unique_ptr<clFileSizeManager> sizes(new clFileSizeManager);
    // The same seed makes the first 1000 of these 5000 bytes equal to the old contents, which is
    // what the cache should return.
    put("data/model/stage/grown.bin", 5000, 1);
    put("data/model/stage/shrunk.bin", 10, 2);
    cache->entry("data/model/stage/grown.bin", 0);
    cache->entry("data/model/stage/shrunk.bin", 0);
    cache->loadWait(0);
    cache->startLoad(clCache::SPLIT_NONE);
    // Keeps the expected message about the shrunken file out of the test output; the text itself
    // is not checked.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(drain());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(data("data/model/stage/grown.bin") == grown);
    EXPECT_FALSE(cache->isEntry("data/model/stage/shrunk.bin"));
}
