/*
 * Drives a save queue that a worker thread empties, through a table of twenty numbered slots. An
 * Entry call returns the slot it took or a negative refusal code; WaitServed then polls IsFinish,
 * IsError and GetBuffer give the outcome, and Erase frees the slot. Tests that depend on a request
 * still being pending hold the worker with clSaveWorkerBlock first and release it later. The
 * fixture moves into a fresh directory, so the relative save0 and save1 paths belong to one test
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <thread>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"
#include "common/support/SaveWorkerBlock.h"
#include "support/TestSupport.h"

namespace {

namespace fs = boost::filesystem;
const std::ios::openmode RB = std::ios::in | std::ios::binary;
const std::ios::openmode WB = std::ios::out | std::ios::binary;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::stringstream Data(const std::string& s) {
    std::stringstream ss;
    ss << s;
    return ss;
}

// Polls for about five seconds at most, 5000 sleeps of 1 ms. IsFinish is also true for a free
// slot, so passing here does not prove that a request was run. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void WaitServed(clFileSaveSystemThread& t, int index) {
    for (int i = 0; i < 5000 && !t.IsFinish(index); ++i) ::usleep(1000);
    ASSERT_TRUE(t.IsFinish(index));
}

class FileSaveSystemThreadTest : public testing::Test {
protected:
    // m_cwd is built from m_dir, so m_dir must stay declared first; it is then also destroyed
    // last. The folders are relative and land in the temporary directory because the body runs
    // after both members are set up.
    FileSaveSystemThreadTest() : m_cwd(m_dir.path()) {
        fs::create_directories("save0/testmode");
        fs::create_directories("save1/testmode");
    }
    // Writes in the calling thread, past the queue, so the file is there when this returns. The
    // error state is read after close and so covers the whole write.
    bool Store(const std::string& name, const std::string& data) {
        clFileSaveSystem f(name, "wb");
        f.write(data.data(), 1, static_cast<unsigned>(data.size()));
        f.close();
        return !f.isError();
    }
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

TEST_F(FileSaveSystemThreadTest, ServesReadsWritesAndRemovals) {
    clFileSaveSystemThread t;
    EXPECT_EQ(clFileSaveSystemThread::getInstance(), &t);
    ASSERT_TRUE(Store("a.bin", "stored"));

    const int w = t.EntryWrite("testmode/w.bin", WB, Data("written"));
    const int r = t.EntryRead("a.bin", RB);
    const int m = t.EntryRead("missing.bin", RB);
    // The file must exist before its removal is queued, since the worker is free to serve the
    // request at once.
    ASSERT_TRUE(Store("gone.bin", "x"));
    const int d = t.EntryRemove("gone.bin");
    ASSERT_EQ(w, 0);
    ASSERT_EQ(r, 1);
    ASSERT_EQ(m, 2);
    ASSERT_EQ(d, 3);
    for (int i : {w, r, m, d}) WaitServed(t, i);

    EXPECT_FALSE(t.IsError(w));
    std::stringstream got;
    EXPECT_EQ(t.GetBuffer(&got, nullptr, w), -3);  // not a read
    clFileSaveSystem check("testmode/w.bin", "rb");
    EXPECT_TRUE(check.isOpen());

    EXPECT_FALSE(t.IsError(r));
    int copy = -1;
    // Leftover text shows that GetBuffer replaces the stream's content: appending would give "old
    // contentstored".
    got << "old content";
    EXPECT_EQ(t.GetBuffer(&got, &copy, r), 0);
    EXPECT_EQ(got.str(), "stored");
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(t.GetBuffer(nullptr, &copy, r), 0);  // the slot stays until Erase

    EXPECT_TRUE(t.IsError(m));
    EXPECT_EQ(t.GetBuffer(&got, &copy, m), -1);

    EXPECT_FALSE(t.IsError(d));
    EXPECT_FALSE(Exists("save0/gone.bin") || Exists("save1/gone.bin"));

    for (int i : {w, r, m, d}) t.Erase(i);
    EXPECT_EQ(t.GetBuffer(&got, &copy, r), -3);  // free now
    EXPECT_EQ(t.GetBuffer(nullptr, nullptr, r), -3);
    // Valid slots are 0 to 19, so 20 is the first index past the table; it gets the same code as a
    // free slot.
    EXPECT_EQ(t.GetBuffer(&got, &copy, 20), -3);
    EXPECT_EQ(t.GetBuffer(&got, &copy, -1), -3);
}

TEST_F(FileSaveSystemThreadTest, RefusedRequestsAndFreeSlots) {
    clFileSaveSystemThread t;
    // A mode that contradicts the kind of request gives -3, while an unacceptable name gives -1
    // below.
    EXPECT_EQ(t.EntryRead("a.bin", WB), -3);
    EXPECT_EQ(t.EntryWrite("a.bin", RB, Data("x")), -3);
    for (const std::string& bad :
         {std::string("../x"), std::string("/abs"), std::string(300, 'n'), std::string()}) {
        EXPECT_EQ(t.EntryRead(bad.c_str(), RB), -1) << bad;
        EXPECT_EQ(t.EntryWrite(bad.c_str(), WB, Data("x")), -1) << bad;
        EXPECT_EQ(t.EntryRemove(bad.c_str()), -1) << bad;
    }
    EXPECT_EQ(t.EntryRead(nullptr, RB), -1);
    // An index outside the table counts as finished and without error, so a refusal code can be
    // passed on to these calls and to Erase.
    EXPECT_TRUE(t.IsFinish(-1));
    EXPECT_FALSE(t.IsError(-1));
    EXPECT_TRUE(t.IsFinish(7));  // free
    EXPECT_FALSE(t.IsError(7));
    t.Erase(-1);
    t.Erase(7);
}

TEST_F(FileSaveSystemThreadTest, LowestSlotFirstAndATableOfTwenty) {
    clFileSaveSystemThread t;
    nsTest::clSaveWorkerBlock block(t);
    ASSERT_EQ(block.index(), 0);
    // The blocked read is pending: no result yet.
    std::stringstream got;
    EXPECT_FALSE(t.IsFinish(0));
    EXPECT_EQ(t.GetBuffer(&got, nullptr, 0), -4);

    std::vector<std::string> names;
    // Opening a FIFO for reading blocks until a writer opens it, so the worker halts at each one
    // and the order of service can be observed.
    for (int i = 1; i <= 6; ++i) {
        names.push_back("f" + std::to_string(i) + ".fifo");
        ::mkfifo(("save0/" + names.back()).c_str(), 0600);
        ASSERT_EQ(t.EntryRead(names.back().c_str(), RB), i);
    }
    // Dropping the pending reads frees slots 1 to 4, while 5 and 6 keep their older requests.
    for (int i = 1; i <= 4; ++i) t.Erase(i);
    // Queued last, but into slot 1: it overtakes slots 5 and 6.
    ASSERT_EQ(t.EntryRead("f1.fifo", RB), 1);
    // Fill the rest of the table; the twenty-first request is refused.
    for (int i = 2; i < 20; ++i) {
        // These two still hold their FIFO reads. With slot 0 blocked, slot 1 refilled and removals
        // in 2 to 4 and 7 to 19, all twenty are taken.
        if (i == 5 || i == 6) continue;
        ASSERT_EQ(t.EntryRemove(("none" + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(t.EntryRemove("one.too.many"), -2);
    EXPECT_EQ(t.EntryRead("one.too.many", RB), -2);
    EXPECT_EQ(t.EntryWrite("one.too.many", WB, Data("x")), -2);
    EXPECT_FALSE(Exists("save0/one.too.many.tmp"));

    block.release();
    const std::vector<std::string> fifos = {"save0/f1.fifo", "save0/f5.fifo", "save0/f6.fifo"};
    // The result is a position in fifos, not a slot: 0, 1 and 2 stand for slots 1, 5 and 6.
    EXPECT_EQ(nsTest::WaitForReader(fifos), 0);
    WaitServed(t, 1);
    // The removals in slots 2-4 come next, then slot 5.
    EXPECT_EQ(nsTest::WaitForReader(fifos), 1);
    WaitServed(t, 5);
    EXPECT_EQ(nsTest::WaitForReader(fifos), 2);
    // Only completion matters here; whether removing a file that was never there counts as an
    // error is not asked.
    for (int i = 1; i < 20; ++i) WaitServed(t, i);
}

TEST_F(FileSaveSystemThreadTest, EraseRunsAPendingWriteAndDropsAPendingRead) {
    clFileSaveSystemThread t;
    ASSERT_TRUE(Store("r.bin", "r"));
    // With the worker held, both requests below are sure to be pending when they are erased.
    nsTest::clSaveWorkerBlock block(t);
    const int w = t.EntryWrite("testmode/now.bin", WB, Data("at once"));
    const int r = t.EntryRead("r.bin", RB);
    t.Erase(w);
    // Written in this thread, before Erase returned.
    clFileSaveSystem f("testmode/now.bin", "rb");
    ASSERT_TRUE(f.isOpen());
    // Zero-filled and longer than the 7 bytes read, so the text stays terminated for the string
    // comparison.
    char buf[16] = {};
    EXPECT_EQ(f.read(buf, 1, 7), 7u);
    EXPECT_STREQ(buf, "at once");
    t.Erase(r);
    EXPECT_TRUE(t.IsFinish(r));
    // Released only now, so the worker cannot have been the one that wrote now.bin.
    block.release();
}

TEST_F(FileSaveSystemThreadTest, AnErasedSlotTakesANewRequestThatIsRun) {
    clFileSaveSystemThread t;
    nsTest::clSaveWorkerBlock block(t);
    // Another thread frees the slot the worker is serving; it waits for the
    // request to end. The new request in that slot must really be run.
    std::thread eraser([&] { t.Erase(block.index()); });
    ::usleep(20000);
    ASSERT_TRUE(Store("victim.bin", "v"));
    block.release();
    eraser.join();
    // Slot 0 is free only after the join; asking earlier could give another index.
    const int again = t.EntryRemove("victim.bin");
    ASSERT_EQ(again, 0);
    WaitServed(t, again);
    // The missing file is the real proof, as IsFinish would also be true had the request been lost
    // and the slot left free.
    EXPECT_FALSE(Exists("save0/victim.bin"));
    t.Erase(again);
}

TEST_F(FileSaveSystemThreadTest, PendingWritesSurviveTheThread) {
    {
        // The inner scope destroys the object right after queuing, without waiting for a slot, so
        // its destructor must not lose writes still pending.
        clFileSaveSystemThread t;
        for (int i = 0; i < 20; ++i) {
            const std::string name = "testmode/p" + std::to_string(i) + ".bin";
            // Nothing is erased, so the twenty writes fill the table exactly and i is also the
            // slot.
            ASSERT_EQ(t.EntryWrite(name.c_str(), WB, Data("pending " + std::to_string(i))), i);
        }
    }
    EXPECT_EQ(clFileSaveSystemThread::getInstance(), nullptr);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "testmode/p" + std::to_string(i) + ".bin";
        clFileSaveSystem f(name, "rb");
        ASSERT_TRUE(f.isOpen()) << name;
        char buf[32] = {};
        // Reads one byte less than the zeroed buffer holds, which keeps a terminator; the longest
        // text, "pending 19", has 10 characters.
        f.read(buf, 1, sizeof buf - 1);
        EXPECT_EQ(std::string(buf), "pending " + std::to_string(i));
    }
}

}  // namespace
