// Merge intake with the real save thread: bundles from a linked cabinet are
// written one part per frame, queued, and fed into the player database at the
// rate the screen allows.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <thread>

#include "MergeBundleCases.h"
#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "ghost/GhostTestSupport.h"

using namespace nsMergeTest;
namespace fs = boost::filesystem;

namespace {

// Reads in pieces of 4096 bytes until a read gives 0. A file that cannot be opened gives an empty
// string; Parts leaves out empty parts, so a missing file still fails the comparison with its
// part.
std::string ReadSave(const std::string& name) {
    clFileSaveSystem f(name, std::ios::in | std::ios::binary, true);
    if (!f.isOpen()) return std::string();
    std::string out;
    char buf[4096];
    for (unsigned n; (n = f.read(buf, 1, sizeof buf)) > 0;) out.append(buf, n);
    return out;
}

// Every part of a bundle as (name, bytes).
std::vector<std::pair<std::string, std::string>> Parts(const std::vector<char>& b) {
    std::vector<std::pair<std::string, std::string>> out;
    // The parts lie back to back behind the header. A part of size 0 is left out of the result:
    // with sizes 100, 0 and 50 the result has two items, the second read at HEADER_SIZE + 100. An
    // index into the result is therefore not always a part number.
    int cursor = nsMergeBundle::HEADER_SIZE;
    for (int k = 0; k < nsMergeBundle::PART_COUNT; ++k) {
        const int n = nsMergeBundle::PartSize(b.data(), k);
        if (n > 0) out.emplace_back(nsMergeBundle::PartName(b.data(), k), std::string(&b[cursor], size_t(n)));
        cursor += n;
    }
    return out;
}

size_t FileCount(const std::string& root) {
    size_t n = 0;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        n += fs::is_regular_file(it->status());
    return n;
}

}  // namespace

// Runs the save thread, the player database and the game together. The game is not handed the
// other two here. Members are destroyed last to first, so the game goes before the database and
// the save thread; keep the declaration order.
class GameMergeTest : public nsGhostTest::clSaveTreeTest {
protected:
    void Frame() { game->Update(); }
    // Frames until no slot is busy (at most `limit`); how many it took.
    int RunUntilIdle(int limit = 2000) {
        // The first 21 frames run without a pause; later ones sleep 1 ms so that the save thread
        // gets time to write. Waiting frames count too, and a result equal to `limit` can mean
        // that slots are still busy.
        int n = 0;
        for (; n < limit && game->CountMergeSlotsBusy() > 0; ++n) {
            Frame();
            if (n > 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return n;
    }
    bool Merge(const std::vector<char>& b) {
        // Byte 5 is the course, with 0xFF marking a PIN bundle. Without the cast a signed char
        // would read it as -1, which never equals 0xFF. The copy lives only for this call, so
        // SetMerge must take over the bytes before it returns.
        std::vector<char> copy = b;
        return game->SetMerge(uint8_t(b[5]) == 0xFF, copy.data(), int(copy.size()));
    }

    std::unique_ptr<clFileSaveSystemThread> saver{new clFileSaveSystemThread};
    std::unique_ptr<clGhostManager> db{new clGhostManager};
    std::unique_ptr<clGame> game{new clGame};
};

TEST_F(GameMergeTest, BundleTakesAFrameAPartAndItsFilesArriveWhole) {
    const struct {
        const char* what;
        std::vector<char> bundle;
        int minFrames;
    } cases[] = {
        {"record only", RecordOnlyPin(), 8},
        {"guest", Guest(3), 10},
        {"PIN with all parts", FullPin(), 13},
        {"PIN without photo", nsMergeBundleWriter::Pin(PinRecord(9), false, 0xF), 12},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Merge(c.bundle)) << c.what;
        const int frames = RunUntilIdle();
        // Only a lower bound: frames that wait for the save thread raise the count, and how many
        // there are depends on timing.
        EXPECT_GE(frames, c.minFrames) << c.what;
        for (const auto& part : Parts(c.bundle)) {
            EXPECT_EQ(ReadSave(part.first), part.second) << c.what << ": " << part.first;
            EXPECT_TRUE(ExistsBoth(part.first)) << c.what << ": " << part.first;
        }
        // Queued, not fed: no screen takes records.
        ASSERT_EQ(game->m_mergeQueued, 1) << c.what;
        const stMergeQueueEntry& e = game->m_mergeQueue[0];
        EXPECT_EQ(e.m_pin, uint8_t(c.bundle[5]) == 0xFF) << c.what;
        EXPECT_EQ(e.m_course, int8_t(c.bundle[5])) << c.what;
        EXPECT_STREQ(e.m_file, Parts(c.bundle)[0].first.c_str()) << c.what;
        game->m_mergeQueue[0] = stMergeQueueEntry();
    }
    EXPECT_EQ(db->getPinPlayerSize(), 0u);
}

TEST_F(GameMergeTest, SixtySlotsThenRefusedAndTheLowestSlotGoesFirst) {
    // No frame runs between these calls, so no slot can free itself before the table is full.
    for (int i = 0; i < clGame::kMergeSlotNum; ++i) ASSERT_TRUE(Merge(RecordOnlyPin(100 + i))) << i;
    EXPECT_FALSE(Merge(RecordOnlyPin(200)));
    Frame();
    EXPECT_EQ(game->m_mergeSlotsBusy, clGame::kMergeSlotNum);
    RunUntilIdle(20000);
    ASSERT_EQ(game->m_mergeQueued, clGame::kMergeSlotNum);
    for (int i = 0; i < clGame::kMergeSlotNum; ++i)
        EXPECT_STREQ(game->m_mergeQueue[i].m_file,
                     nsGhostData::GetGhostFileName(clGhostId(clGhostId::PPL, 100 + i, 1), 0).c_str());
    EXPECT_TRUE(Merge(RecordOnlyPin(200)));  // a slot is free again
}

TEST_F(GameMergeTest, FailedWriteDropsTheRestOfItsBundle) {
    // The photo folder is a file in both save folders: the photo cannot be written.
    for (const char* dir : {"save0/ghost/camera", "save1/ghost/camera"}) {
        fs::remove_all(m_dir.file(dir));
        nsTest::WriteFile(m_dir.file(dir), "x");
    }
    const std::vector<char> bundle = FullPin();
    ASSERT_TRUE(Merge(bundle));
    RunUntilIdle();
    const auto parts = Parts(bundle);
    EXPECT_EQ(ReadSave(parts[0].first), parts[0].second);  // written before the failure: stays
    // Starts behind the record and the photo. ExistsAny is used so that a copy in only one save
    // folder also fails.
    for (size_t k = 2; k < parts.size(); ++k) EXPECT_FALSE(ExistsAny(parts[k].first)) << parts[k].first;
    // The record is on disk, yet a bundle that was not written whole is not queued, and its slot
    // is given back.
    EXPECT_EQ(game->m_mergeQueued, 0);
    EXPECT_EQ(game->m_mergeSlotsBusy, 0);
}

TEST_F(GameMergeTest, FullQueueHoldsTheSlotUntilAnEntryFrees) {
    for (auto& e : game->m_mergeQueue) e.m_used = true;
    ASSERT_TRUE(Merge(RecordOnlyPin()));
    for (int i = 0; i < 20000 && game->m_mergeSlot[0].m_step < 12; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(game->m_mergeSlotsBusy, 1);
    EXPECT_EQ(game->m_mergeSlot[0].m_step, 12);
    // Frees an entry in the middle, so the slot has to search the queue for a gap. One frame is
    // enough to hand over the name and release the slot.
    game->m_mergeQueue[77].m_used = false;
    Frame();
    EXPECT_EQ(game->m_mergeSlotsBusy, 0);
    EXPECT_STREQ(game->m_mergeQueue[77].m_file, Parts(RecordOnlyPin())[0].first.c_str());
}

TEST_F(GameMergeTest, FeedTakesWhatTheScreenAllowsThenPrunes) {
    // 170 PIN records and one guest older than the 5-day limit, all queued.
    std::vector<std::string> files;
    for (int i = 0; i < 170; ++i) {
        const stGhostPinPlayerData r = PinRecord(300 + i);
        ASSERT_TRUE(nsPlayerDbTree::WritePin(r));
        files.push_back(nsGhostData::GetGhostFileName(r.GetId(), 0));
    }
    const stGhostNonPinPlayerData old = nsPlayerDbTree::MakeNonPin(900, 1, nsGhostTest::Ago(6 * 86400));
    ASSERT_TRUE(nsPlayerDbTree::WriteNonPin(old, 2));
    const struct {
        const char* what;
        bool selectMenu, idle, all;
        size_t fed;
    } cases[] = {
        {"no intake screen", false, false, false, 0},
        {"idle screen", false, true, false, 25},
        {"select menu", true, true, false, 160},
        {"operator's request", false, false, true, 160},
    };
    for (const auto& c : cases) {
        // Done in two steps so that the old database is gone before the new one is built; a single
        // reset would have both alive for a moment.
        db.reset();
        db.reset(new clGhostManager);
        for (auto& e : game->m_mergeQueue) e = stMergeQueueEntry();
        stMergeQueueEntry& guest = game->m_mergeQueue[0];
        guest.m_used = true;
        guest.m_pin = false;
        guest.m_course = 1;
        std::strcpy(guest.m_file, nsGhostData::GetGhostFileName(old.GetId(), 2).c_str());
        for (int i = 0; i < 159; ++i) {
            // These entries keep m_pin as a fresh entry has it. Together with the guest in entry 0
            // they make 160.
            game->m_mergeQueue[i + 1].m_used = true;
            std::strcpy(game->m_mergeQueue[i + 1].m_file, files[i].c_str());
        }
        game->m_mergeSelectMenu = c.selectMenu;
        game->m_mergeIdleScreen = c.idle;
        if (c.all)
            game->UpdateMergeGhostManager(true);
        else
            Frame();
        game->m_mergeQueued = game->CountMergeQueued();
        EXPECT_EQ(size_t(game->m_mergeQueued), 160 - c.fed) << c.what;
        // The guest went first and was pruned again; every PIN record fed stays.
        EXPECT_EQ(db->getPinPlayerSize(), c.fed ? c.fed - 1 : 0) << c.what;
        EXPECT_EQ(db->getNonPinPlayerSize(1), 0u) << c.what;
        if (c.fed) {
            // Entry 0 is the guest, so the last PIN record fed is files[fed - 2]: id 323 when 25
            // are fed, id 458 when 160 are.
            EXPECT_TRUE(db->has(PinRecord(300 + int(c.fed) - 2).GetId())) << c.what;
        }
    }
}

TEST_F(GameMergeTest, RefusedBundlesWriteNothing) {
    const size_t before = FileCount(m_dir.path());
    for (const auto& c : BadBundles()) {
        std::vector<char> copy = c.bytes;
        const int size = c.size < 0 ? int(copy.size()) : c.size;
        EXPECT_FALSE(game->SetMerge(c.pin, copy.data(), size)) << c.what;
    }
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(game->m_mergeSlotsBusy, 0);
    EXPECT_EQ(game->m_mergeQueued, 0);
    EXPECT_EQ(FileCount(m_dir.path()), before);
}

// The link thread hands bundles over while the main thread runs its frames;
// the sanitizer's thread run checks the sharing.
TEST_F(GameMergeTest, BundlesFromTheLinkThreadWhileFramesRun) {
    constexpr int kBundles = 90;
    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    std::thread link([&] {
        // i moves on only when a bundle is accepted; a refused one is built again and retried
        // after 1 ms, since 90 bundles can outrun the slots. Every third is a guest, 30 in all,
        // and 500 + i keeps the ids apart.
        for (int i = 0; i < kBundles;) {
            std::vector<char> b = (i % 3) ? RecordOnlyPin(500 + i) : Guest(1 + i % 4, 500 + i);
            game->m_mergeReceiving = true;
            const bool ok = game->SetMerge(uint8_t(b[5]) == 0xFF, b.data(), int(b.size()));
            game->m_mergeReceiving = false;
            if (ok) {
                ++accepted;
                ++i;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // Set after the last bundle is accepted, so the main loop cannot end while one is still to
        // come.
        done = true;
    });
    game->m_mergeIdleScreen = true;
    int frames = 0;
    while ((!done || game->m_mergeSlotsBusy > 0 || game->m_mergeQueued > 0) && frames < 100000) {
        Frame();
        (void)game->m_mergeReceiving.load();
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    link.join();
    EXPECT_EQ(accepted.load(), kBundles);
    size_t guests = 0;
    for (int i = 0; i < 4; ++i) guests += db->getNonPinPlayerSize(i);
    EXPECT_EQ(db->getPinPlayerSize() + guests, size_t(kBundles));
}
