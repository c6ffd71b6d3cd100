/*
 * Checks the built-in ghosts: the table rows per course, the player records made from them, their
 * life bytes and the list of run files they name. A row's index doubles as the number of its DEF
 * id, so the same index links the table, the record and the life store. The tables are constant,
 * while the lives are kept by the clGhostManager that each test creates for itself.
 */
#include <gtest/gtest.h>

#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/DefaultTrail.h"

namespace {

TEST(GhostDefaultDataTest, RowsFollowTheRules) {
    struct Case {
        int course, row;
        int level, trail, car, color, aero, fin, wing, bonnet, vinyl, wheel, frame;
    };
    // Each level owns ten rows in a block: level is row / 10 + 1 and frame is row % 10 + 1, so row
    // 59 is level 6, frame 10. In these rows the color is 9 - level, for example 4 at level 5 and
    // 1 at level 8.
    const Case cases[] = {
        {1, 40, 5, 12, 1, 4, 1, 1, 1, 1, 1, 1, 1},  // level 5 of Chicago
        {1, 41, 5, 13, 2, 4, 1, 1, 1, 1, 1, 1, 2},
        {1, 42, 5, 12, 4, 4, 1, 1, 1, 1, 1, 1, 3},
        {1, 0, 1, 1, 1, 8, 2, 2, 3, 5, 1, 2, 1},
        {1, 9, 1, 2, 2, 8, 1, 1, 3, 2, 1, 11, 10},
        {1, 18, 2, 5, 4, 7, 2, 1, 1, 3, 1, 8, 9},  // k 8 on an even level: car 4
        {1, 19, 2, 3, 3, 7, 2, 2, 2, 2, 1, 9, 10},
        {2, 10, 2, 4, 1, 7, 2, 1, 1, 3, 1, 12, 1},  // London's level 2 has one run
        {2, 17, 2, 4, 6, 7, 1, 1, 1, 3, 1, 7, 8},
        {3, 37, 4, 11, 6, 5, 1, 1, 1, 1, 1, 3, 8},
        {4, 35, 4, 9, 8, 5, 2, 1, 2, 1, 1, 13, 6},
        {4, 79, 8, 20, 3, 1, 1, 1, 1, 1, 1, 1, 10},
        {1, 59, 6, 16, 3, 3, 1, 1, 1, 1, 1, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.course << "/" << c.row);
        // Courses count from one and the table list from zero.
        const stGhostDefaultTableRow& r = g_default_data_list[c.course - 1][c.row];
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.trail, c.trail);
        EXPECT_EQ(r.car, c.car);
        EXPECT_EQ(r.color, c.color);
        EXPECT_EQ(r.aero, c.aero);
        EXPECT_EQ(r.fin, c.fin);
        EXPECT_EQ(r.wing, c.wing);
        EXPECT_EQ(r.bonnet, c.bonnet);
        EXPECT_EQ(r.vinyl, c.vinyl);
        EXPECT_EQ(r.wheel, c.wheel);
        EXPECT_EQ(r.frame, c.frame);
    }
    // Chicago never uses run 14.
    for (int r = 0; r < 80; ++r) EXPECT_NE(g_default_ch[r].trail, 14);
}

TEST(GhostDefaultDataTest, BaseListAndRecords) {
    clGhostManager db;
    const auto list = db.getDefaultPlayerDataList(GAME_COURSE_CHICAGO, 5, 1);
    ASSERT_EQ(list.size(), 10u);  // count limits nothing
    const stGhostDefaultPlayerData& d = list[0];
    // The number is the row index: level 5 starts at row (5 - 1) * 10 = 40.
    EXPECT_EQ(d.m_header.m_id, clGhostId(clGhostId::DEF, 40, 0));
    EXPECT_EQ(d.m_history.m_car, 1);
    EXPECT_EQ(d.m_custom.m_dress.color(), 4);
    for (int v : {d.m_custom.m_dress.aero(), d.m_custom.m_dress.fin(), d.m_custom.m_dress.wing(),
                  d.m_custom.m_dress.bonnet(), d.m_custom.m_dress.vinyl(), d.m_custom.m_dress.wheel()})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(d.m_camera_frame, 1);
    EXPECT_EQ(d.m_trail.m_skill, 5);
    EXPECT_EQ(nsGhostData::GetTrailFileName(d.m_trail_no, 1, d.m_trail.m_skill),
              "data/ghost/default_trail/Chicago/ch12_Lv5.bin");
    // Level 5 of Chicago has two runs, which its ten rows use in turn.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].m_trail_no, i % 2 ? 13 : 12);
    // 256 + 5 would turn into the valid level 5 if the skill were cut to a byte before the range
    // check, so it must give an empty list like the others.
    for (int skill : {0, 9, -1, 256 + 5})
        EXPECT_TRUE(db.getDefaultPlayerDataList(GAME_COURSE_LONDON, skill, 10).empty());
}

TEST(GhostDefaultDataTest, Lives) {
    clGhostManager db;
    const clGhostId def(clGhostId::DEF, 12, 0);
    EXPECT_EQ(db.getDefaultLife(def, GAME_COURSE_SAN_FRANCISCO), 0);
    db.setDefaultLife(300, def, GAME_COURSE_SAN_FRANCISCO);
    // A life is kept as a signed byte: 300 - 256 = 44, while -3 fits and comes back as it is.
    EXPECT_EQ(db.getDefaultLife(def, GAME_COURSE_SAN_FRANCISCO), 44);
    db.setDefaultLife(-3, def, GAME_COURSE_SAN_FRANCISCO);
    EXPECT_EQ(db.getDefaultLife(def, GAME_COURSE_SAN_FRANCISCO), -3);
    EXPECT_EQ(db.getDefaultLife(def, GAME_COURSE_CHICAGO), 0);
    // The first id has a number in range but the wrong type, the second has the right type but
    // lies one past the last row, 79. For both the write is dropped and the read gives -1, so a
    // stored life of -1 looks the same as a refused id.
    for (const clGhostId& bad : {clGhostId(clGhostId::PPL, 12, 0), clGhostId(clGhostId::DEF, 80, 0)}) {
        db.setDefaultLife(7, bad, GAME_COURSE_SAN_FRANCISCO);
        EXPECT_EQ(db.getDefaultLife(bad, GAME_COURSE_SAN_FRANCISCO), -1);
    }
}

TEST(GhostDefaultDataTest, TheTablesName79RunFiles) {
    const auto files = nsMkdata::DefaultTrailFiles();
    EXPECT_EQ(files.size(), 79u);
    int chicago = 0;
    // The comparison adds 0 or 1. Of the 79 names 19 belong to Chicago, which leaves 60 for the
    // other three courses.
    for (const std::string& f : files) chicago += f.find("/Chicago/ch") != std::string::npos;
    EXPECT_EQ(chicago, 19);
}

}  // namespace
