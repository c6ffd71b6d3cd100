/*
 * Runs the file manager on real files in a temporary directory and checks how handles share, count
 * and free the loaded clients. Most cases sit in a table, and each gets a fresh manager, so ids
 * start at 1 every time. Handles name a client by id, and loading a path that is still listed
 * joins its client instead of reading again. A failed load also stays listed, with no data and a
 * count of 0, until a later handle takes and releases a reference.
 */
#include "file/FileManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/TestSupport.h"

namespace {

void WriteBytes(const std::string& path, size_t n) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a case loads it.
    std::ofstream(path, std::ios::binary) << std::string(n, 'x');
}

// What each case leaves: the ids handed out and the clients still listed.
struct stCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture; what they need comes in
    // as arguments.
    void (*run)(clFileManager& fm, const nsTest::clTempDir& dir);
};

const stCase kCases[] = {
    {"two loads of one path: one id, one read, freed after both releases",
     [](clFileManager& fm, const nsTest::clTempDir& dir) {
         const std::string p = dir.file("a.bin");
         WriteBytes(p, 10);
         clFileHandle a, b;
         fm.Load(a, p.c_str());
         std::remove(p.c_str());  // a second read would now find nothing
         fm.Load(b, p.c_str());
         EXPECT_EQ(a.GetID(), 1u);
         EXPECT_EQ(b.GetID(), 1u);
         ASSERT_NE(a.operator->(), nullptr);
         EXPECT_EQ(a->GetSize(), 10u);
         EXPECT_EQ(a->GetReffCount(), 2u);
         // The count drops from 2 to 1, so the data must survive for b; the release of b brings it
         // to 0 and id 1 no longer resolves.
         a.Release();
         ASSERT_NE(b.operator->(), nullptr);
         EXPECT_NE(b->GetData(), nullptr);
         b.Release();
         EXPECT_EQ(fm.Get(1), nullptr);
     }},
    {"ids rise and are never reused", [](clFileManager& fm, const nsTest::clTempDir& dir) {
         WriteBytes(dir.file("a"), 1);
         WriteBytes(dir.file("b"), 1);
         {
             // The inner scope ends the only handle to id 1, which frees that client. Loading the
             // same path later therefore gets id 3, after b has taken 2.
             clFileHandle a;
             fm.Load(a, dir.file("a").c_str());
             EXPECT_EQ(a.GetID(), 1u);
         }
         clFileHandle b, c;
         fm.Load(b, dir.file("b").c_str());
         fm.Load(c, dir.file("a").c_str());  // freed before: a new client
         EXPECT_EQ(b.GetID(), 2u);
         EXPECT_EQ(c.GetID(), 3u);
     }},
    {"a missing path is not tried again", [](clFileManager& fm, const nsTest::clTempDir& dir) {
         const std::string p = dir.file("late.bin");
         clFileHandle a, b;
         fm.Load(a, p.c_str());
         EXPECT_FALSE(a.IsNull());
         ASSERT_NE(a.operator->(), nullptr);
         EXPECT_EQ(a->GetSize(), 0u);
         EXPECT_EQ(a->GetData(), nullptr);
         // The handle is set although the load failed, but it holds no counted reference.
         EXPECT_EQ(a->GetReffCount(), 0u);
         // The file now exists with 8 bytes, yet b joins the listed client and still sees size 0.
         WriteBytes(p, 8);
         fm.Load(b, p.c_str());
         EXPECT_EQ(b.GetID(), a.GetID());
         EXPECT_EQ(b->GetSize(), 0u);
         // Its one count goes with b; a's handle then names nothing.
         b.Release();
         EXPECT_EQ(a.operator->(), nullptr);
         a.Release();
     }},
    {"a read shorter than the file's length leaves it unread", [](clFileManager& fm, const nsTest::clTempDir&) {
         // Such attribute files report 4096 bytes and hold a few.
         const char* p = "/sys/devices/system/cpu/online";
         // Where the system lacks this file the case ends early and passes without checking
         // anything.
         if (access(p, R_OK) != 0) return;
         clFileHandle a;
         fm.Load(a, p);
         ASSERT_NE(a.operator->(), nullptr);
         EXPECT_EQ(a->GetSize(), 0u);
         EXPECT_EQ(a->GetData(), nullptr);
         EXPECT_FALSE(a->IsLoaded());
         EXPECT_EQ(a->GetReffCount(), 0u);
     }},
    {"a file above 16 MiB is not read", [](clFileManager& fm, const nsTest::clTempDir& dir) {
         const std::string p = dir.file("big.bin");
         { std::ofstream(p, std::ios::binary); }
         // Extends the empty file to 16777217 bytes, one over the limit, without writing them.
         ASSERT_EQ(truncate(p.c_str(), (16 << 20) + 1), 0);
         clFileHandle a;
         fm.Load(a, p.c_str());
         ASSERT_NE(a.operator->(), nullptr);
         EXPECT_EQ(a->GetSize(), 0u);
         EXPECT_FALSE(a->IsLoaded());
         ASSERT_EQ(truncate(p.c_str(), 16 << 20), 0);
         clFileHandle b;
         fm.Load(b, (p + "").c_str());  // the same path: still not retried
         // The size is 0 because b shares the client of the failed load, not because of the limit,
         // which the file now meets.
         EXPECT_EQ(b->GetSize(), 0u);
     }},
    {"a double release takes one reference", [](clFileManager& fm, const nsTest::clTempDir& dir) {
         WriteBytes(dir.file("d"), 3);
         clFileHandle keep;
         fm.Load(keep, dir.file("d").c_str());
         {
             clFileHandle h;
             fm.Load(h, dir.file("d").c_str());
             h.Release();
             EXPECT_TRUE(h.IsNull());
         }  // the destructor releases nothing more
         ASSERT_NE(keep.operator->(), nullptr);
         // The count went from 1 to 2 with h and back to 1 on its explicit release; a second
         // decrement by the destructor would have freed the client under keep.
         EXPECT_EQ(keep->GetReffCount(), 1u);
     }},
    {"the queue gives up one entry per Update and reads nothing", [](clFileManager& fm, const nsTest::clTempDir& dir) {
         WriteBytes(dir.file("q1"), 3);
         EXPECT_TRUE(fm.IsCompleteLoadAsync());
         EXPECT_TRUE(fm.IsExist("/no/such/file"));
         clFileHandle a, b, again;
         fm.LoadAsync(a, dir.file("q1").c_str());
         fm.LoadAsync(b, dir.file("q2").c_str());
         // Two entries are waiting here, q1 and q2, so the queue is still busy after the first
         // Update and complete after the second.
         fm.LoadAsync(again, dir.file("q1").c_str());  // shared, not queued twice
         EXPECT_EQ(again.GetID(), a.GetID());
         EXPECT_FALSE(fm.IsCompleteLoadAsync());
         fm.Update();
         EXPECT_FALSE(fm.IsCompleteLoadAsync());
         fm.Update();
         EXPECT_TRUE(fm.IsCompleteLoadAsync());
         EXPECT_EQ(a->GetData(), nullptr);
     }},
};

TEST(FileManager, LoadsSharesAndReleases) {
    for (const stCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Declared before the manager, so the directory outlives it. The handles of a case are
        // gone before either, as they are local to the run call.
        nsTest::clTempDir dir;
        clFileManager fm;
        EXPECT_EQ(clFileManager::getInstance(), &fm);
        c.run(fm, dir);
    }
    // The last manager of the loop has been destroyed, and its destruction must have cleared the
    // instance.
    EXPECT_EQ(clFileManager::getInstance(), nullptr);
}

TEST(FileManager, PathsAreCutTo255Characters) {
    nsTest::clTempDir dir;
    clFileManager fm;
    // The 300-character name alone is past the limit, whatever the length of the directory. No
    // file is created, as the path can be read from the client of a failed load.
    const std::string longPath = dir.file(std::string(300, 'p'));
    clFileHandle a;
    fm.Load(a, longPath.c_str());
    ASSERT_NE(a.operator->(), nullptr);
    EXPECT_EQ(std::string(a->GetPath()), longPath.substr(0, 255));
}

TEST(FileManager, HandlesOutlivingTheLoaderReadNull) {
    clFileHandle h;
    {
        clFileManager fm;
        fm.Load(h, "/no/such/effect.xclb");
    }
    // The handle still holds its id here, but with the manager gone it must resolve to null, and
    // releasing it must still reset it.
    EXPECT_EQ(h.operator->(), nullptr);
    h.Release();
    EXPECT_TRUE(h.IsNull());
}

}  // namespace
