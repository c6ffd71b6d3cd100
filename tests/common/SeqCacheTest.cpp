/*
 * Checks which file rows the nsSeqCache lists put into a clFileCacheManager, and under which key.
 * Each test writes generated data into the fixture's temporary directory, creates the cache, and
 * then calls entry functions that take a key but no cache argument. A row is entered if its file
 * exists, so the expected counts depend on what was written beforehand. The first test covers the
 * short menu lists; the second covers EntryStageCache, whose count follows each course's own data
 * files.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/Mkdata.h"

namespace {

using SeqCacheTest = nsTest::clSpriteTest;

TEST_F(SeqCacheTest, ShortListsEnterTheirRowsUnderTheirKey) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("anime/resource", m_dir.path(), error)) << error;
    // These 29 pictures and the 3 model files written below make 32 of the 35 rows expected under
    // key 5; the two animations checked by name are among the other 3.
    const int continueImages[] = {515,  1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416,
                                  1417, 2143, 2144, 2145, 2146, 2147, 2148, 2149, 2150, 2151,
                                  2152, 849,  850,  603,  938,  754,  510,  1306, 1614};
    for (int id : continueImages) Picture(id);
    for (const char* p : {"data/model/menu/billboard/Continue/ef_cn_smoke_set.bin",
                          "data/model/menu/billboard/Continue/ef_cn_smoke_set_m.bin",
                          "data/model/menu/billboard/Continue/ef_ch_smoke_w02.dds"})
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), p, "model", error));
    clFileCacheManager cache;
    nsSeqCache::EntrySeqContinue(5);
    EXPECT_EQ(cache.getEntryCount(), 35);
    for (int id : continueImages) EXPECT_TRUE(cache.isEntry(ImageFileList[id].fileName)) << id;
    EXPECT_TRUE(cache.isEntry("data/anime/jp/resource/sel_continue.anm"));
    EXPECT_TRUE(cache.isEntry("data/anime/jp/resource/sel_common_part_time.anm"));

    // A second key leaves every file under the first.
    nsSeqCache::EntrySeqContinue(6);
    // Key 6 gained no rows, because all 35 already belong to key 5, so waiting on it moves nothing
    // into the load-wait count.
    cache.loadWait(6);
    EXPECT_EQ(cache.getLoadWaitCount(), 0);
    cache.loadWait(5);
    EXPECT_EQ(cache.getLoadWaitCount(), 35);

    // Rows whose files are missing are not entered.
    nsSeqCache::EntrySeqGameOver(7);
    EXPECT_TRUE(cache.isEntry("data/anime/jp/resource/sel_gameover.anm"));
    EXPECT_EQ(cache.getEntryCount(), 1);  // the continue rows wait for loading
    EXPECT_FALSE(cache.isEntry(ImageFileList[607].fileName));
    nsSeqCache::EntrySeqTips(true, 8);
    for (const char* a : {"sel_rule1", "sel_rule2", "sel_rule3", "sel_rule0_title", "sel_rule0_title_2"})
        EXPECT_TRUE(cache.isEntry((std::string("data/anime/jp/resource/") + a + ".anm").c_str())) << a;
    nsSeqCache::EntrySeqPixcamYN(9);
    for (const char* a : {"sel_pixcam_yn", "sel_common_bg", "sel_bottom_sel_dcd", "sel_common_LO_time"})
        EXPECT_TRUE(cache.isEntry((std::string("data/anime/jp/resource/") + a + ".anm").c_str())) << a;

    // Course ids 0 and 5 must enter nothing, so the returned count is 0.
    for (int course : {0, 5}) EXPECT_EQ(nsSeqCache::EntryStageCache(enGameCourseId(course), 9), 0);
}

}  // namespace

namespace {

TEST_F(SeqCacheTest, CourseListsFollowTheGeneratedCourseFiles) {
    std::string error;
    for (const char* w : {"anime/resource", "stage/cities", "stage/traffic", "race/break_objects", "model/break_objects"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << w << ": " << error;
    clFileCacheManager cache;
    const int chicago = nsSeqCache::EntryStageCache(GAME_COURSE_CHICAGO, 3);
    // Baseline for the last check on the total, which must have grown once other courses are
    // entered under their own keys.
    const int entered = cache.getEntryCount();
    // Console, stage and extra objects, breakable objects, two effects, one image.
    EXPECT_GT(chicago, 18 + 24 * 2 + 3);
    EXPECT_TRUE(cache.isEntry("data/anime/jp/resource/cp_h_meter.anm"));
    EXPECT_TRUE(cache.isEntry("data/anime/jp/resource/cp_start_city_SF.anm"));
    EXPECT_TRUE(cache.isEntry("data/model/stage/chicago/chi_road_00.bin"));
    EXPECT_TRUE(cache.isEntry("data/model/stage/chicago/chi_sky.bin"));
    EXPECT_TRUE(cache.isEntry("data/model/stage/chicago_other/othercar_line.bin"));
    // The kinds Chicago places, with the after-break models their kinds load.
    EXPECT_TRUE(cache.isEntry("data/model/effect/destroy_object/bo_busstop.bin"));
    EXPECT_TRUE(cache.isEntry("data/model/effect/break_object_after/bo_busstop_break_01.bin"));
    EXPECT_TRUE(cache.isEntry("data/model/effect/break_object_after/bo_dust_box1_break.bin"));
    // Entering course 3 further down makes this same check succeed; its absence here shows that
    // breakable objects are chosen per course.
    EXPECT_FALSE(cache.isEntry("data/model/effect/destroy_object/bo_san_sbench.bin"));
    EXPECT_FALSE(cache.isEntry("data/model/stage/london/lon_road_00.bin"));

    // London has more areas, so more stage files: the count follows the data.
    const int london = nsSeqCache::EntryStageCache(enGameCourseId(2), 4);
    EXPECT_GT(london, chicago);
    EXPECT_TRUE(cache.isEntry("data/model/stage/london/lon_road_00.bin"));
    EXPECT_GT(nsSeqCache::EntryStageCache(enGameCourseId(3), 5), 18);
    EXPECT_TRUE(cache.isEntry("data/model/effect/destroy_object/bo_san_sbench.bin"));
    EXPECT_GT(cache.getEntryCount(), entered);

    // A damaged placement file adds no breakable objects, and nothing fails.
    const int newYork = nsSeqCache::EntryStageCache(enGameCourseId(4), 6);
    // The explicit length 12 is needed because the literal contains zero bytes: a std::string
    // built from the bare pointer would end after the first four.
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/editor/object_bin_file/ajust_game/newyork.bin",
                                        std::string("\xff\xff\xff\x7f\0\0\0\0\0\0\0\0", 12), error));
    // Key 6 already holds this course, yet the result must stay above 18 + 3 = 21, so the return
    // value is not limited to rows new to the cache.
    const int damaged = nsSeqCache::EntryStageCache(enGameCourseId(4), 6);
    EXPECT_LT(damaged, newYork);
    EXPECT_GT(damaged, 18 + 3);
}

}  // namespace
