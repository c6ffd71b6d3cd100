/*
 * Checks how clGhost fills its seven opponent slots. A test puts records into the store with the
 * fixture's helpers, runs one extraction and reads the slots back with GetExtract. Extraction is
 * not a pure read: passing over a resting record lowers its life byte, so a second run on the same
 * store can choose differently. The lives given to chosen records stay in the slots until
 * SetLifeExtract writes them to the store.
 */
#include <gtest/gtest.h>

#include "common/Config.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostChoiceSupport.h"

namespace {

using T = clGhostId;

class GhostExtractTest : public nsGhostTest::clChoiceTest {};

TEST_F(GhostExtractTest, DatabaseSourcesTakeOneRecordPerMissingLevelInTheFixedOrder) {
    DefaultRuns();
    for (int level = 1; level <= 8; ++level) Pin(level, level);
    ghost.ExtractSingle();
    // Levels are tried in this fixed order. All eight have a record, but there are seven slots, so
    // level 1 is left out.
    EXPECT_EQ(Skills(), (std::vector<int>{4, 5, 6, 7, 8, 3, 2}));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_PIN) << k;
        EXPECT_EQ(ghost.GetExtract(k)->m_life, 3) << k;
        EXPECT_EQ(ghost.GetExtract(k)->m_type, GHOST_TYPE_NONE) << k;
    }
}

TEST_F(GhostExtractTest, SourcesRunInOrderWithTheirLifeBytes) {
    DefaultRuns();
    const T nearest = Pin(30, 6).GetId();
    LastPlay(nearest, true);
    const stGhostNonPinPlayerData guest = Guest(31, 2);
    Pin(32, 4);
    ghost.ExtractSingle();
    // Nearest first (0xFF), then the PIN and guest databases, then the defaults.
    EXPECT_EQ(ghost.GetExtract(0)->m_id, nearest);
    EXPECT_EQ(ghost.GetExtract(0)->m_db, GHOST_DB_NEAREST_PIN);
    EXPECT_EQ(ghost.GetExtract(0)->m_life, -1);
    EXPECT_EQ(ghost.GetExtract(1)->m_skill, 4);
    EXPECT_EQ(ghost.GetExtract(1)->m_db, GHOST_DB_PIN);
    EXPECT_EQ(ghost.GetExtract(2)->m_id, guest.GetId());
    EXPECT_EQ(ghost.GetExtract(2)->m_db, GHOST_DB_NON_PIN);
    EXPECT_EQ(ghost.GetExtract(2)->m_life, 3);
    // The nearest player holds level 6 and the databases supply 4 and 2, so the defaults fill what
    // is left in the fixed order: 5, 7, 8, 3.
    EXPECT_EQ(Skills(), (std::vector<int>{6, 4, 2, 5, 7, 8, 3}));
    for (int k = 3; k < 7; ++k) {
        EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_DEFAULT) << k;
        EXPECT_EQ(ghost.GetExtract(k)->m_life, 3) << k;
    }
    // The course raced in this credit: no nearest player.
    game.m_courseRaced[kCourse - 1] = true;
    // The run starts from an empty list by itself. SetLifeExtract was not called, so the records
    // chosen before are not resting and can be chosen again.
    ghost.ExtractSingle();
    // It may still come from the PIN database, at level 6 after 4 and 5.
    for (int k = 0; k < 7; ++k) EXPECT_NE(ghost.GetExtract(k)->m_db, GHOST_DB_NEAREST_PIN) << k;
    EXPECT_EQ(ghost.GetExtract(1)->m_id, nearest);
    EXPECT_EQ(ghost.GetExtract(1)->m_life, 3);
}

TEST_F(GhostExtractTest, ARestingRecordIsPassedOverTwiceAndTakenOnTheThirdRun) {
    DefaultRuns();
    const T id = Pin(5, 4, 2).GetId();
    // The stored life starts at 2. Run 0 passes over the record and leaves 1, run 1 passes over it
    // and leaves 0, and run 2 finds 0 and takes it. The byte then stays 0 because nothing writes
    // the new life back.
    const int expectLife[3] = {1, 0, 0};
    const bool taken[3] = {false, false, true};
    for (int run = 0; run < 3; ++run) {
        ghost.ExtractSingle();
        bool found = false;
        for (int k = 0; k < 7; ++k) found |= ghost.GetExtract(k)->m_id == id;
        EXPECT_EQ(found, taken[run]) << run;
        EXPECT_EQ(int(Stored(id).m_life_time), expectLife[run]) << run;
        // Loads the file itself, since the lowered life must reach the disk during the extraction
        // and not just the copy in memory.
        stGhostPinPlayerData onDisk;
        ASSERT_TRUE(onDisk.Load("ghost/player/pinplayer/" + id.getFileName() + ".gst")) << run;
        EXPECT_EQ(int(onDisk.m_life_time), expectLife[run]) << run;
    }
}

TEST_F(GhostExtractTest, BattleSharesFollowHumansAndPlace) {
    DefaultRuns();
    struct Case {
        uint8_t bits;
        // With n humans there are 8 - n ghosts to share out, and earlier places take the
        // remainder. Three humans leave 5, split 2, 2, 1; two leave 6, split 3 and 3.
        int pcb, share;
    } cases[] = {{0x1, 0, 7}, {0x3, 0, 3}, {0x3, 1, 3}, {0x7, 0, 2}, {0x7, 1, 2},
                 {0x7, 2, 1}, {0xF, 3, 1}, {0x0, 0, 0}, {0x3, 2, 0}};  // no humans; own place past them
    for (const Case& c : cases) {
        // -1 empties every slot. Without it the slots of the previous case would still be counted.
        ghost.ExtractClear(-1);
        game.m_battlePcbBits = c.bits;
        game.m_pcbId = c.pcb;
        ghost.ExtractExec(-1);
        EXPECT_EQ(ghost.GetExtractSize(), c.share) << int(c.bits) << " at " << c.pcb;
    }
    EXPECT_EQ(clGhost::GetBattleShare(5, 0), 0);
    EXPECT_EQ(clGhost::GetBattleShare(2, 2), 0);
    EXPECT_EQ(clGhost::GetBattleShare(0, 0), 0);
}

TEST_F(GhostExtractTest, ForcedDefaultsFillTheMissingLevelsWithoutTheirRuns) {
    // No run files at all: the databases yield nothing, forced defaults take every level once.
    ghost.ExtractSingle();
    EXPECT_EQ(Skills(), (std::vector<int>{4, 5, 6, 7, 8, 3, 2}));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_DEFAULT);
    // Six levels held and one slot free: the first missing level in the order.
    ghost.ExtractClear(2);
    EXPECT_EQ(ghost.ExtractCommonCoercionDefaultDB(7), 1);
    EXPECT_EQ(ghost.GetExtract(2)->m_skill, 6);
}

TEST_F(GhostExtractTest, RecordsThatCannotRaceAreNeverChosen) {
    DefaultRuns();
    // Pin returns a reference into the store, so the change takes effect at once. The guest
    // further down is a copy and has to be saved again.
    Pin(1, 4).m_photo.m_active = 0;
    Pin(2, 5, 0, false);
    Stored(Pin(3, 6).GetId()).m_history.m_car = int8_t(9);
    stGhostNonPinPlayerData guest = Guest(4, 7);
    guest.m_photo.m_active = 0;
    db.Save(guest, kCourse - 1);
    // Points the last play at the record with car 9, so the nearest-player source must refuse it
    // too.
    LastPlay(T(T::PPL, 3, 1), true);
    Pin(5, 8);  // no photo file: refused only while the camera is in use
    clConfig config;
    config.USE_CAMERA_DEVICE = true;
    ghost.ExtractSingle();
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_DEFAULT) << k;
    // Read anew on each run: switching it off is enough to make the level 8 record eligible.
    config.USE_CAMERA_DEVICE = false;
    ghost.ExtractSingle();
    EXPECT_TRUE(ghost.SearchExtract(T(T::PPL, 5, 1)));
}

TEST_F(GhostExtractTest, CourseMatesNewestFirstAndRestingMatesLoseALife) {
    DefaultRuns();
    stGhostPinPlayerData& self = Pin(1, 5);
    const T older = Pin(2, 3).GetId(), newer = Pin(3, 3).GetId(), resting = Pin(4, 3).GetId();
    stGhostCourseMate* mates = self.m_course_mate[kCourse - 1];
    const T ids[3] = {older, newer, resting};
    // A smaller age is a later date, so the newest mate sits last in the array. Picking by array
    // order would therefore fail the test.
    const int ages[3] = {300, 100, 50};
    for (int i = 0; i < 3; ++i) {
        mates[i].m_id = ids[i];
        mates[i].m_count = 1;
        mates[i].m_date.set(nsGhostTest::Ago(ages[i]));
    }
    mates[2].m_life_time = 1;
    PinPlayer(self.GetId());
    const clGhostId selfId = self.GetId();
    auto life = [&](int i) { return int(Stored(selfId).m_course_mate[kCourse - 1][i].m_life_time); };

    // Newest first: the newest mate rests one race, the next newest is taken.
    EXPECT_EQ(ghost.ExtractSinglePlayerDB_01(1), 1);
    EXPECT_EQ(ghost.GetExtract(0)->m_id, newer);
    EXPECT_EQ(ghost.GetExtract(0)->m_life, 3);
    // The resting mate was passed over and went from 1 to 0. The chosen one now rests for one
    // race, written at once to the mate entry, while its slot carries a life of 3.
    EXPECT_EQ(std::vector<int>({life(0), life(1), life(2)}), std::vector<int>({0, 1, 0}));

    // The random pass takes the others, the rested one included, whatever their lives.
    ghost.ExtractClear(-1);
    Stored(selfId).m_course_mate[kCourse - 1][2].m_life_time = 1;
    Stored(selfId).m_course_mate[kCourse - 1][1].m_life_time = 0;
    // All three mates have level 3, so the rule of one record per level does not hold for this
    // source.
    EXPECT_EQ(ghost.ExtractSinglePlayerDB_01(7), 3);
    EXPECT_EQ(ghost.GetExtract(0)->m_id, newer);
    // The random pass may take these two in either order, so they are looked up by id and not by
    // slot.
    EXPECT_TRUE(ghost.SearchExtract(older));
    EXPECT_TRUE(ghost.SearchExtract(resting));
    EXPECT_EQ(std::vector<int>({life(0), life(1), life(2)}), std::vector<int>({1, 1, 1}));
}

TEST_F(GhostExtractTest, LifeBytesAreStoredBackAndDebugDefaultsStartTheCursorAtZero) {
    DefaultRuns();
    const T pin = Pin(9, 4).GetId();
    ghost.ExtractSingle();
    ASSERT_EQ(ghost.GetExtract(0)->m_id, pin);
    EXPECT_EQ(ghost.SetLifeExtract(), 7);
    EXPECT_EQ(int(Stored(pin).m_life_time), 3);
    for (int k = 1; k < 7; ++k)
        EXPECT_EQ(db.getDefaultLife(ghost.GetExtract(k)->m_id, enGameCourseId(kCourse)), 3) << k;

    ghost.ExtractClear(-1);
    // The cursor is moved away from the start on purpose: the first face must still come from row
    // 0, which shows that the debug pass resets it.
    ghost.SetDefaultFacePoint(17);
    EXPECT_EQ(ghost.ExtractCommonDebugDefaultDB(), 7);
    EXPECT_EQ(ghost.GetExtract(0)->GetPhotoPath(), ghost_defalut_face_list[0].m_rows[0].m_path);
    EXPECT_EQ(ghost.GetExtract(0)->m_life, -1);
}

}  // namespace
