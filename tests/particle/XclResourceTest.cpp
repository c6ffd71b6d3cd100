/*
 * Checks the tables that tell which effects, textures and placements exist, from CSV text up to a
 * manager that loads a whole course. The lower tests read strings or small lists directly; the
 * upper ones write files first and then let clXclManager load them by course number. Ownership is
 * judged by reference counts, those in the shared slot array qv_control_texture and those of the
 * file handles. Tables and managers live in inner blocks, so that the counts can be read again
 * after they are gone.
 */
#include "particle/XclResource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "XclCourse.h"
#include "common/CSVObject.h"
#include "common/FileCacheManager.h"
#include "draw/DrawScene.h"
#include "particle/XclManager.h"

namespace {
using namespace nsTestXcl;
using nsTest::clDrawScene;

// A missing slot gives -1, which keeps it apart from a slot whose count has dropped to 0.
int Refs(int slot) { return slot >= 0 ? qv_control_texture[slot].refCount : -1; }
// A slot without references counts as absent, even if a name still stands in it.
int SlotOf(const char* name) {
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i)
        if (qv_control_texture[i].refCount > 0 && std::string(qv_control_texture[i].name) == name) return i;
    return -1;
}

TEST(XclTables, CellsThatNameNoFile) {
    const struct {
        const char* cell;
        bool ok;
    } cases[] = {{"steam", true}, {"a/b", true}, {"a..b", true}, {"", true},      {"/etc", false},
                 {"..", false},   {"a/../b", false}, {"a/..", false}, {"x\ty", false}, {"x\ny", false}};
    // Two dots are refused only as a whole path part, so "a..b" passes and "a/.." does not. An
    // empty cell passes; a leading slash, a tab or a line break does not.
    for (const auto& c : cases) EXPECT_EQ(nsXcl::NamesFile(c.cell), c.ok) << c.cell;
}

TEST(XclTables, RowsAreReadWithinTheirCells) {
    clCSVObject def;
    std::string text = "0,steam,steam\n1,short\n2,../up,x\n";
    // Ids 3 to 299 add 297 rows to the two usable ones above, 299 in all, which is 43 more than
    // the table holds.
    for (int i = 3; i < 300; ++i) text += std::to_string(i) + ",f,n" + std::to_string(i) + "\n";
    def.loadString(text);
    clXclTableResource table;
    testing::internal::CaptureStderr();
    table.read(def, "xcl_def.csv");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.m_Count, 256u);
    EXPECT_STREQ(table.getPath("steam"), "steam");
    EXPECT_EQ(table.m_Data[1].m_EffectID, 2);  // the short line is skipped
    EXPECT_FALSE(table.m_Data[1].m_NamesFile);
    // With id 1 skipped, each later row stands one index below its id, so the last index, 255,
    // holds id 256.
    EXPECT_STREQ(table.getName(255u), "n256");
    EXPECT_EQ(table.getPath("n299"), nullptr);
    // Two messages in all, so the 43 rows that do not fit are not reported one by one.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

    clCSVObject place;
    // The cells are id, name, position, rotation in degrees, then type and point of the start and
    // of the end. The second line breaks off after its start type, and the third uses id 0 again.
    place.loadString("0,a,1.5,2,3,90,3,100,3,200\n1,b,0,0,0,0,1\n0,a,9,9,9,0,2,7,1,8\n");
    clXclCourseResource course;
    testing::internal::CaptureStderr();
    course.read(place, "p.csv");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(course.m_Count, 2u);
    float x, y, z, r;
    course.getPos(0, &x, &y, &z);
    course.getRotate(0, &r);
    EXPECT_EQ(x, 1.5f);  // the first row with the id
    EXPECT_NEAR(r, 1.5707964f, 1e-6f);
    uint32_t type, point;
    EXPECT_EQ(course.getStartTimming(0, &type, &point), 2);
    EXPECT_EQ(type, 2u);  // the start of the last row with the id
    EXPECT_EQ(point, 7u);
    course.getEndTimming(0, &type, &point);
    // The end comes from the first row with the id, unlike the start, which would have been 7 from
    // the last.
    EXPECT_EQ(point, 200u);
    // No row has id 5. The variables still hold values from id 0, so the sum is zero only if the
    // calls write to them.
    course.getPos(5, &x, &y, &z);
    course.getEndTimming(5, &type, &point);
    EXPECT_EQ(x + y + z + type + point, 0.0f);
}

TEST(XclTables, TextureListsShareAndSkipTheirLastLine) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    WriteEffects();
    Put("data/xcl/one/one.csv", "a.dds\n");
    {
        clXclTexResource tex;
        tex.loadResource("data/xcl/one/one.csv", "data/xcl/one/");
        EXPECT_EQ(tex.getFreeTable(), 0);  // a list of one line names none
        tex.loadResource("data/xcl/tex/tex.csv", "data/xcl/tex/");
        tex.loadResource("data/xcl/loop/loop.csv", "data/xcl/loop/");
        EXPECT_EQ(tex.getTextureId("b.dds"), -1);  // the last line
        const int a = tex.getTextureId("a.dds");
        ASSERT_GE(a, 0);
        EXPECT_EQ(Refs(a), 1);  // named in two lists: one entry, one reference
        EXPECT_EQ(tex.getFreeTable(), 1);
        EXPECT_GT(tex.getGLTextureId("a.dds"), 0);
        EXPECT_EQ(tex.setTextureFileName("data/xcl/tex/", "a.dds"), 0);
        EXPECT_EQ(tex.setTextureFileName("data/xcl/tex/", "../tex/b.dds"), 0);
        // The length 10 takes in the NUL and "junk", but the name ends at the NUL.
        EXPECT_EQ(tex.getTextureSlot("a.dds\0junk", 10), a);
        // A name has to match as a whole; a prefix finds nothing.
        EXPECT_EQ(tex.getTextureSlot("a.d", 3), -1);
        EXPECT_EQ(tex.leaveTexture("nothing"), 1);
        EXPECT_EQ(tex.leaveTexture("a.dds"), -1);
        // The texture is given back by leaveTexture itself, without waiting for the table to be
        // destroyed.
        EXPECT_EQ(Refs(a), 0);
        EXPECT_EQ(tex.getTextureId("a.dds"), -1);
    }
}

TEST(XclTables, TheManagerGivesItsTexturesBack) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("xcl/effects", ".", error)) << error;
    // Another holder of the leaf keeps its count; the cache holds the confetti's file.
    const int leaf = clQVTEXCTRL::acquireTexture("data/xcl/leaf/leaf.dds", GL_REPEAT);
    clFileCacheManager cache;
    ASSERT_EQ(cache.entry("data/xcl/kamifubuki/mbr_ef_kamifubuki01.dds", 1), 0);
    cache.loadWait(1);
    cache.startLoad(clFileCacheManager::SPLIT_NONE);
    // Loading runs in the background; this waits about 20 seconds at least before it gives up, and
    // the check below then fails.
    for (int i = 0; i < 20000 && cache.getLoadWaitCount() > 0; ++i) usleep(1000);
    ASSERT_TRUE(cache.isLoad("data/xcl/kamifubuki/mbr_ef_kamifubuki01.dds"));
    // Two rounds, because a reference the first manager failed to return would make the leaf's
    // count 3 in the second.
    for (int round = 0; round < 2; ++round) {
        clXclManager m;
        EXPECT_EQ(m.loadResource(2), 0);
        // One from this test and one from the manager.
        EXPECT_EQ(Refs(leaf), 2);
        EXPECT_EQ(Refs(SlotOf("mbr_ef_kamifubuki01.dds")), 1);
        EXPECT_GT(m.getGLTextureId("spark.dds"), 0);
    }
    EXPECT_EQ(Refs(leaf), 1);
    EXPECT_EQ(SlotOf("mbr_ef_kamifubuki01.dds"), -1);
    EXPECT_EQ(SlotOf("spark.dds"), -1);
    clQVTEXCTRL::releaseTexture(leaf);
}

TEST(XclTables, CoursesLoadTheirPlacedFiles) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    WriteEffects();
    std::vector<stPlace> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({i, i % 2 ? "loop" : "tex", 1, 0, 0, 0});
    WritePlacement("chicago.csv", rows);
    WritePlacement("london.csv",
                   {{0, "loop", 1, 0, 0, 0}, {1, "loop", 1, 0, 0, 0}, {2, "up", 1, 0, 0, 0}, {4, "loop", 1, 0, 0, 0}});
    // Numbers outside 1 to 4 load nothing, though the manager still records the number it was
    // given.
    for (unsigned course : {0u, 5u}) {
        clXclManager m;
        m.loadResource(course);
        EXPECT_EQ(m.m_Course, course);
        EXPECT_EQ(m.table()->m_Count + m.course()->m_Count, 0u) << course;
        EXPECT_EQ(m.files()->getFreeTable(), 0);
        EXPECT_EQ(m.textures()->getFreeTable(), 0);
    }
    {
        clXclManager m;
        m.loadResource(1);
        EXPECT_EQ(m.m_CourseIndex, 0);
        EXPECT_EQ(m.course()->m_Count, 40u);
        EXPECT_EQ(m.files()->getFreeTable(), -1);  // 32 handles, the rest not preloaded
        const clFileHandle& first = m.files()->m_Data[0].m_Handle;
        ASSERT_NE(first.operator->(), nullptr);
        // Handles go to ids 0 to 31, and even and odd ids name different files, so each file is
        // counted 32 / 2 = 16 times.
        EXPECT_EQ(first->GetReffCount(), 16u);  // one read per file, one count per placement
        EXPECT_EQ(m.files()->m_Data[1].m_Handle->GetReffCount(), 16u);
    }
    {
        clXclManager m;
        m.loadResource(2);
        EXPECT_EQ(m.m_CourseIndex, 1);
        EXPECT_EQ(m.course()->m_Count, 4u);
        EXPECT_EQ(m.files()->getFreeTable(), 2);  // the ".." folder names no file; id 3 is missing
    }
}

}  // namespace
