/*
 * Checks what clGhostManager drops from its player tables and from disk when it prunes, removes,
 * cleans up or clears. Each test builds records or a whole save tree, fills the manager by a load
 * or by Save, runs one kind of removal and then looks at both the tables and the files. A file
 * that should stay has to pass ExistsBoth, and one that should go has to fail ExistsAny, so a copy
 * left behind counts as an error. Ages are set relative to the game clock, which some tests move
 * on so that a changed list date can be seen.
 */
#include <gtest/gtest.h>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using T = clGhostId;
using nsGhostTest::Ago;

class GhostPruneTest : public nsGhostTest::clSaveTreeTest {
protected:
    // Gets the names from a bare record that holds just the id, so it also works after the player
    // has left the table.
    std::vector<std::string> RecordFiles(const T& id) {
        stGhostPinPlayerData r;
        r.m_header.m_id = id;
        std::vector<std::string> names;
        r.GetRemoveList(&names);
        return names;
    }
    // GoogleTest builds a new fixture for each test, so every test starts with its own manager and
    // has to fill it itself.
    clGhostManager db;
};

TEST_F(GhostPruneTest, PinTableCutToTheLimitWithEveryFile) {
    nsPlayerDbTree::WriteFullTree(clDateTime(), false, 1001, 0, 0);
    // Takes the place of player 0 in the tree, as the count stays 1001, and gives it a run and
    // photo set to lose. Its date is 60060 seconds back.
    nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(0, 0, Ago(60 * 1001), 100000000000LL));
    db.loadPlayerData();
    ASSERT_EQ(db.getPinPlayerSize(), 1001u);
    // Without this check the later search for leftovers would also pass if the files had not been
    // written at all.
    for (const std::string& n : RecordFiles(T(T::PPL, 0, 0))) ASSERT_TRUE(ExistsBoth(n)) << n;
    nsGhostTest::AdvanceClock(10);
    const clDateTime before = db.getPinDataListDate();
    db.removeOldPinPlayerData();
    EXPECT_EQ(db.getPinPlayerSize(), 1000u);
    EXPECT_FALSE(db.has(T(T::PPL, 0, 0)));
    EXPECT_TRUE(db.has(T(T::PPL, 1, 0)));
    for (const std::string& n : RecordFiles(T(T::PPL, 0, 0))) EXPECT_FALSE(ExistsAny(n)) << n;
    EXPECT_NE(db.getPinDataListDate(), before);

    // At exactly 1000 the table is within its limit: nothing goes and the list date must stay,
    // although the clock has moved.
    nsGhostTest::AdvanceClock(10);
    const clDateTime at1000 = db.getPinDataListDate();
    db.removeOldPinPlayerData();
    EXPECT_EQ(db.getPinPlayerSize(), 1000u);
    EXPECT_EQ(db.getPinDataListDate(), at1000);
}

TEST_F(GhostPruneTest, GuestTablesCutByCountAndAge) {
    // Player 0 is the oldest at 1000 seconds and player 204 the youngest at 796, so a limit of 200
    // drops players 0 to 4.
    for (int n = 0; n < 205; ++n) db.Save(nsPlayerDbTree::MakeNonPin(n, 0, Ago(1000 - n)), 0);
    db.Save(nsPlayerDbTree::MakeNonPin(1, 0, Ago(5 * 86400)), 1);      // exactly 5 days: goes
    db.Save(nsPlayerDbTree::MakeNonPin(2, 0, Ago(5 * 86400 - 1)), 1);  // a second younger: stays
    stGhostNonPinPlayerData noDate = nsPlayerDbTree::MakeNonPin(3, 0, Ago(0));
    // A guest without a date counts as too old and goes, while the one-day-old guest in the same
    // table stays.
    noDate.m_history.m_date.set(clDateTime::noDate());
    db.Save(noDate, 2);
    db.Save(nsPlayerDbTree::MakeNonPin(4, 0, Ago(86400)), 2);
    nsGhostTest::AdvanceClock(0);
    db.removeOldNonPinPlayerData();
    EXPECT_EQ(db.getNonPinPlayerSize(0), 200u);
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(db.has(T(T::NPL, n, 0), GAME_COURSE_CHICAGO)) << n;
    EXPECT_TRUE(db.has(T(T::NPL, 5, 0), GAME_COURSE_CHICAGO));
    EXPECT_FALSE(db.has(T(T::NPL, 1, 0), GAME_COURSE_LONDON));
    EXPECT_TRUE(db.has(T(T::NPL, 2, 0), GAME_COURSE_LONDON));
    EXPECT_FALSE(db.has(T(T::NPL, 3, 0), GAME_COURSE_SAN_FRANCISCO));
    EXPECT_TRUE(db.has(T(T::NPL, 4, 0), GAME_COURSE_SAN_FRANCISCO));

    // The list date moves even when nothing goes.
    nsGhostTest::AdvanceClock(3);
    const clDateTime before = db.getNonPinDataListDate();
    db.removeOldNonPinPlayerData();
    EXPECT_NE(db.getNonPinDataListDate(), before);
}

// The game clock never runs before 2011, so the early rule is checked on the limit itself.
TEST_F(GhostPruneTest, AgeLimitAndTheEarlyRule) {
    struct Case {
        clDateTime now, limit;
    };
    // The limit lies five days back but not before 1 January 2010: 5 January would give 31
    // December 2009 and is held at 1 January, while 6 January lands there by itself. The last case
    // crosses the end of a 28-day February.
    const Case cases[] = {
        {clDateTime(2010, 1, 5, 0, 0, 0, 0, 1), clDateTime(2010, 1, 1, 0, 0, 0, 0, 1)},
        {clDateTime(2010, 1, 6, 0, 0, 0, 0, 1), clDateTime(2010, 1, 1, 0, 0, 0, 0, 1)},
        {clDateTime(2010, 1, 7, 12, 0, 0, 0, 1), clDateTime(2010, 1, 2, 12, 0, 0, 0, 1)},
        {clDateTime(2026, 3, 2, 8, 30, 0, 0, 1), clDateTime(2026, 2, 25, 8, 30, 0, 0, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(clGhostManager::getNonPinAgeLimit(c.now), c.limit) << c.now;
}

TEST_F(GhostPruneTest, RemoveByIdAndIndex) {
    const stGhostPinPlayerData p = nsPlayerDbTree::MakePin(7, 0, Ago(10));
    const stGhostNonPinPlayerData g = nsPlayerDbTree::MakeNonPin(8, 0, Ago(10));
    nsPlayerDbTree::WritePinWithFiles(p);
    // Files use the course number from 1 and tables the index from 0, so course 2 here and index 1
    // below both mean London.
    nsPlayerDbTree::WriteNonPinWithFiles(g, 2);
    db.Save(p);
    db.Save(g, 1);
    db.remove(g.GetId(), -1);  // a guest needs its course
    EXPECT_TRUE(db.has(g.GetId(), GAME_COURSE_LONDON));
    db.remove(p.GetId(), 3);  // a PIN player ignores the index
    EXPECT_FALSE(db.has(p.GetId()));
    for (const std::string& n : RecordFiles(p.GetId())) EXPECT_FALSE(ExistsAny(n)) << n;
    std::vector<std::string> names;
    // This form takes the guest out of the table but just collects its three file names; the files
    // stay until the list is passed to remove.
    db.remove(&names, g.GetId(), 1);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(ExistsBoth(nsGhostData::GetTrailFileName(g.GetId(), 2)));
    EXPECT_FALSE(db.has(g.GetId(), GAME_COURSE_LONDON));
    // The list of paths as the directory listing gives them: the copy's folder goes first.
    std::vector<std::string> paths = {"save1/" + names[1]};
    // One path names one copy, yet both copies go and the list is emptied. The other collected
    // files are untouched.
    db.remove(&paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(ExistsAny(names[1]));
    EXPECT_TRUE(ExistsBoth(names[2]));
}

TEST_F(GhostPruneTest, BootCleanUpDeletesOnlyOrphans) {
    const auto tree = nsPlayerDbTree::WriteSmallTree(clDateTime());
    // The photo of a player whose record file went by hand.
    const stGhostPinPlayerData gone = nsPlayerDbTree::MakePin(50, 0, Ago(10));
    nsPlayerDbTree::WritePinWithFiles(gone);
    // Has to come before the load, so that the player is missing from the table and the files left
    // over have no owner.
    clFileSaveSystem::remove(nsGhostData::GetGhostFileName(gone.GetId(), 0));
    db.load();
    db.removeUnuseData();
    for (const std::string& n : tree.orphans) EXPECT_FALSE(ExistsAny(n)) << n;
    EXPECT_FALSE(ExistsAny(nsGhostData::GetPhotoFileName(gone.GetId(), 0)));
    for (const T& id : tree.pins) {
        EXPECT_TRUE(ExistsBoth(nsGhostData::GetPhotoFileName(id, 0)));
        // A PIN player owns a run for each of the four courses, a guest just the files of the
        // course it is stored under.
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(ExistsBoth(nsGhostData::GetTrailFileName(id, c)));
    }
    for (int c = 1; c <= 4; ++c)
        for (const T& id : tree.nonPins[c - 1]) {
            EXPECT_TRUE(ExistsBoth(nsGhostData::GetTrailFileName(id, c)));
            EXPECT_TRUE(ExistsBoth(nsGhostData::GetPhotoFileName(id, c)));
        }
}

TEST_F(GhostPruneTest, ClearDeletesByPatternAndKeepsTheLastPlayTable) {
    nsPlayerDbTree::WriteSmallTree(clDateTime());
    // Leftover temporary files in one copy each; the folders must list as empty afterwards, so
    // these have to go too.
    nsTest::WriteFile(m_dir.file("save0/ghost/player/pinplayer/PPL-0-000009.gst.tmp"), "t");
    nsTest::WriteFile(m_dir.file("save1/ghost/player/last/LST-0-000000_Chicago.gst.tmp"), "t");
    nsTest::WriteFile(m_dir.file("save0/tmp/keep.bin"), "k");
    db.load();
    stGhostLastPlayData before;
    ASSERT_TRUE(db.searchByCourse(GAME_COURSE_CHICAGO, before));
    db.clear();
    EXPECT_EQ(db.getPinPlayerSize(), 0u);
    for (const char* dir : {"ghost/camera/", "ghost/trail/", "ghost/player/pinplayer/",
                            "ghost/player/nonpinplayer/", "ghost/player/last/"})
        EXPECT_TRUE(clFileSaveSystem::getFileLists(dir, ".").empty()) << dir;
    EXPECT_TRUE(ExistsAny("tmp/keep.bin"));
    // The last play files are gone from disk, but the table in memory still answers with the same
    // id.
    stGhostLastPlayData after;
    ASSERT_TRUE(db.searchByCourse(GAME_COURSE_CHICAGO, after));
    EXPECT_EQ(after.m_id, before.m_id);
}

TEST_F(GhostPruneTest, RemoveOldestOnesAndCheckUnuse) {
    // checkUnuse with another kind leaves the list alone.
    std::vector<std::string> files = {"save0/ghost/trail/PPL-0-000001_Chicago.bin"};
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(1, 0, Ago(1));
    clGhostManager::checkUnuse(std::vector<stGhostPinPlayerData*>{&r}, files, clGhostManager::eCompare(2));
    EXPECT_EQ(files.size(), 1u);
    // Names owned by a given record are struck from the list, so what remains is unused. Player 1
    // owns this run, which leaves nothing.
    clGhostManager::checkUnuse(std::vector<stGhostPinPlayerData*>{&r}, files, clGhostManager::COMPARE_TRAIL);
    EXPECT_TRUE(files.empty());
}

}  // namespace
