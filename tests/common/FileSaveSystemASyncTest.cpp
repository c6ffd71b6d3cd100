/*
 * Tests save file access that is queued to clFileSaveSystemThread: reads, writes and removals. A
 * request waits in one of the thread's slots until Sync sees it done, while Finish or the
 * destructor carries it out at once. With no thread, or no free slot, the same calls do their work
 * before returning. Several tests block the worker, so that what happens can only be the caller's
 * doing. Each save is stored twice, under save0 and save1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <memory>

#include "common/FileSaveSystemASync.h"
#include "common/FileSaveSystemASyncRemove.h"
#include "common/FileSaveSystemThread.h"
#include "common/support/SaveWorkerBlock.h"
#include "support/TestSupport.h"

namespace {

namespace fs = boost::filesystem;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Reads from the current position, at most 63 bytes, which is enough for the short records used
// here.
std::string Contents(clFileSaveSystem& f) {
    char buf[64] = {};
    const unsigned n = f.read(buf, 1, sizeof buf - 1);
    return std::string(buf, n);
}

// Gives the worker up to 5000 tries with 1 ms between them, so a stuck request fails the test
// after some seconds instead of hanging it.
bool SyncAll(clFileSaveSystemASync& f) {
    for (int i = 0; i < 5000; ++i) {
        if (f.Sync()) return true;
        ::usleep(1000);
    }
    return false;
}

class FileSaveSystemASyncTest : public testing::Test {
protected:
    FileSaveSystemASyncTest() : m_cwd(m_dir.path()) {
        // The relative paths land in the temporary directory because m_cwd is already constructed
        // when this body runs.
        fs::create_directories("save0/ghost");
        fs::create_directories("save1/ghost");
    }
    // Stores synchronously; the file is completed when f goes out of scope, so it is there when
    // the call returns.
    void Store(const std::string& name, const std::string& data) {
        clFileSaveSystem f(name, "wb");
        f.write(data.data(), 1, static_cast<unsigned>(data.size()));
    }
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

TEST_F(FileSaveSystemASyncTest, QueuedReads) {
    clFileSaveSystemThread t;
    Store("ghost/run.bin", "run bytes");

    clFileSaveSystemASync missing;
    // True means only that the request was queued. That the file is missing shows after Sync, so
    // until then the object is neither open nor in error.
    EXPECT_TRUE(missing.open("ghost/none.bin", "rb", true));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.isError());
    ASSERT_TRUE(SyncAll(missing));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.isError());

    clFileSaveSystemASync f("ghost/run.bin", "rb");
    EXPECT_FALSE(f.IsASyncFinish());
    ASSERT_TRUE(SyncAll(f));
    EXPECT_TRUE(f.IsASyncFinish());
    ASSERT_TRUE(f.isOpen());
    EXPECT_FALSE(f.isError());
    EXPECT_EQ(f.getBackupNo(), 0);
    EXPECT_EQ(Contents(f), "run bytes");
    f.close();
    EXPECT_TRUE(f.Sync());  // nothing pending

    // Finish reads at once what is still queued.
    nsTest::clSaveWorkerBlock block(t);
    clFileSaveSystemASync later("ghost/run.bin", "rb");
    // With the worker blocked this cannot complete, so the data read below comes from Finish.
    EXPECT_FALSE(later.Sync());
    later.Finish();
    ASSERT_TRUE(later.isOpen());
    EXPECT_EQ(Contents(later), "run bytes");
    EXPECT_TRUE(later.Sync());
}

TEST_F(FileSaveSystemASyncTest, QueuedWrites) {
    clFileSaveSystemThread t;
    clFileSaveSystemASync w;
    ASSERT_TRUE(w.openWriteNoCheck("ghost/merge0.bin", "wb", true));
    EXPECT_FALSE(Exists("save0/ghost/merge0.bin.tmp"));  // no probe now
    w.write("merged", 1, 6);
    w.close();
    // Nothing has been stored yet, so there is no error to report; the result counts only after
    // SyncAll, which is why it is checked again.
    EXPECT_FALSE(w.isError());
    ASSERT_TRUE(SyncAll(w));
    EXPECT_FALSE(w.isError());
    clFileSaveSystem check("ghost/merge0.bin", "rb");
    EXPECT_EQ(Contents(check), "merged");

    // Held in the slot: Finish, or the destructor, stores it at once.
    nsTest::clSaveWorkerBlock block(t);
    {
        clFileSaveSystemASync a;
        a.openWriteNoCheck("ghost/a.bin", "wb", true);
        a.write("A", 1, 1);
        a.close();
        // The data sits in the slot and no file exists yet; Finish then writes both copies without
        // the worker.
        EXPECT_FALSE(a.IsASyncFinish());
        EXPECT_FALSE(Exists("save0/ghost/a.bin"));
        a.Finish();
        EXPECT_TRUE(Exists("save0/ghost/a.bin"));
        EXPECT_TRUE(Exists("save1/ghost/a.bin"));
    }
    {
        // Neither Sync nor Finish is called, so the destructor at the end of this scope has to
        // store the data.
        clFileSaveSystemASync b;
        b.openWriteNoCheck("ghost/b.bin", "wb", true);
        b.write("B", 1, 1);
        b.close();
    }
    EXPECT_TRUE(Exists("save0/ghost/b.bin"));
    // An output file never closed is written by Finish too.
    clFileSaveSystemASync c;
    c.openWriteNoCheck("ghost/c.bin", "wb", true);
    c.write("C", 1, 1);
    c.Finish();
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.isError());
    EXPECT_TRUE(Exists("save1/ghost/c.bin"));
}

TEST_F(FileSaveSystemASyncTest, FullTableAndNoThreadFallBackToSynchronous) {
    Store("ghost/x.bin", "x");
    {
        // No thread exists in this scope, so the constructor itself reads the file and the request
        // counts as finished straight away.
        clFileSaveSystemASync f("ghost/x.bin", "rb");
        EXPECT_TRUE(f.IsASyncFinish());
        EXPECT_TRUE(f.isOpen());
        EXPECT_TRUE(f.Sync());
        clFileSaveSystemASync w("ghost/y.bin", "wb");
        w.write("y", 1, 1);
        w.close();
        EXPECT_TRUE(w.IsASyncFinish());
        EXPECT_TRUE(Exists("save1/ghost/y.bin"));
    }

    clFileSaveSystemThread t;
    nsTest::clSaveWorkerBlock block(t);
    // Holds pointers so that the queued objects stay at their addresses while the vector grows.
    std::vector<std::unique_ptr<clFileSaveSystemASync>> queued;
    // Starts at 1, so SLOT_COUNT - 1 reads are queued. The blocked worker frees no slot, and the
    // next open is therefore read by the caller.
    for (int i = 1; i < clFileSaveSystemThread::SLOT_COUNT; ++i) {
        queued.emplace_back(new clFileSaveSystemASync("ghost/x.bin", "rb"));
        EXPECT_FALSE(queued.back()->IsASyncFinish());
    }
    clFileSaveSystemASync extra("ghost/x.bin", "rb");
    EXPECT_TRUE(extra.IsASyncFinish());
    EXPECT_TRUE(extra.isOpen());
    EXPECT_EQ(Contents(extra), "x");
    // Must come before the loop, or the queued reads would never finish and SyncAll would run out
    // of tries.
    block.release();
    for (auto& q : queued) {
        ASSERT_TRUE(SyncAll(*q));
        EXPECT_TRUE(q->isOpen());
    }
}

TEST_F(FileSaveSystemASyncTest, QueuedRemovals) {
    // True while either copy is left, so a removal passes only when both are gone.
    auto stored = [&](const std::string& name) { return Exists("save0/" + name) || Exists("save1/" + name); };
    Store("ghost/r1.bin", "1");
    Store("ghost/r2.bin", "2");
    {
        clFileSaveSystemThread t;
        clFileSaveSystemASyncRemove r("ghost/r1.bin");
        int calls = 0;
        // The counter bounds the wait and also records how often Sync answered false.
        while (!r.Sync() && calls < 5000) {
            ++calls;
            ::usleep(1000);
        }
        EXPECT_GE(calls, 1);  // the call that sees it done still says false
        EXPECT_FALSE(stored("ghost/r1.bin"));

        nsTest::clSaveWorkerBlock block(t);
        Store("ghost/r1.bin", "1");
        clFileSaveSystemASyncRemove q("ghost/r1.bin");
        EXPECT_FALSE(q.IsASyncFinish());
        // An object holds one removal at a time, so a new name completes the pending one first;
        // r2.bin itself is only queued and still exists.
        q.SetFile("ghost/r2.bin");  // the first removal is done at once
        EXPECT_FALSE(stored("ghost/r1.bin"));
        EXPECT_TRUE(stored("ghost/r2.bin"));
        q.Finish();
        EXPECT_FALSE(stored("ghost/r2.bin"));
        EXPECT_TRUE(q.Sync());

        Store("ghost/r3.bin", "3");
        { clFileSaveSystemASyncRemove d("ghost/r3.bin"); }
        EXPECT_FALSE(stored("ghost/r3.bin"));
    }
    // The thread ended with the scope above, so this removal is done inside the constructor.
    Store("ghost/r4.bin", "4");
    clFileSaveSystemASyncRemove s("ghost/r4.bin");  // no thread
    EXPECT_TRUE(s.IsASyncFinish());
    EXPECT_FALSE(stored("ghost/r4.bin"));
}

}  // namespace
