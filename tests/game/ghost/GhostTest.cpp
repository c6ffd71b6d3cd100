/*
 * Drives the chooser of opponent ghosts through its seven slots, numbered 0 to 6, and checks what
 * it leaves in the slots, the game object, the player database, the network entries and the photo
 * images. Records are built by hand with Slot and put in with SetExtract, so a test knows what a
 * slot holds before it calls the method under test. The clGhost is never handed the clGame, yet it
 * reads the cabinet number and battle bits from it and writes photo frames to it, so the fixtures
 * set the cabinet number first. Two of the fixtures add a save tree with the player database, and
 * the photo images.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "common/CommandRunner.h"
#include "common/FileSaveSystem.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteTestSupport.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostIdNet.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/DefaultFace.h"
#include "network/Net.h"

namespace {

using T = clGhostId;

// A slot as the chooser of cabinet `pcb` fills it.
stGhostExtract Slot(int pcb, enGhostDB db, const T& id, int skill = 3, int car = 2) {
    // Fields not set below, such as the frame, the dress and the paths, keep what the default
    // constructor gives them. The owner must be a real cabinet number, as 0xFF in m_pcb marks a
    // free slot.
    stGhostExtract e;
    e.m_pcb = static_cast<uint8_t>(pcb);
    e.m_db = db;
    e.m_id = id;
    e.m_skill = static_cast<int8_t>(skill);
    e.m_car = car;
    return e;
}

// m_id and m_frame are left out on purpose: clearing a slot by number keeps both, so a check on
// them here would fail for a slot that was used before.
bool IsClear(const stGhostExtract& e) {
    const int8_t noPin[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return e.m_pcb == 0xFF && e.m_skill == -1 && e.m_life == -1 && e.m_car == 0 && e.m_db == 0 &&
           e.m_type == 0 && e.m_count == 0 && e.m_progress == 0 && e.m_star == 0 && e.m_dress.color() == 1 &&
           e.m_dress.aero() == 1 && e.m_dress.fin() == 1 && e.m_dress.wing() == 1 &&
           e.m_dress.bonnet() == 1 && e.m_dress.vinyl() == 1 && e.m_dress.wheel() == 1 &&
           e.GetTrailPath().empty() && e.GetPhotoPath().empty() && std::memcmp(e.m_pin, noPin, 12) == 0;
}

class GhostTest : public ::testing::Test {
protected:
    // With cabinet 0 and no battle bits nobody is deducted from the seven slots, so a test that
    // does not care about battles sees them all.
    void SetUp() override {
        game.m_pcbId = 0;
        game.m_battlePcbBits = 0;
    }
    // The id number is 100 + k, so a record tells which slot it came from: slot 2 holds number
    // 102. Frame 4 differs from the 1 that clearing a record sets, which lets a test see whether a
    // clear touched it. A failed ASSERT here only leaves Fill, not the calling test.
    void Fill(int k, int pcb = 0) {
        stGhostExtract e = Slot(pcb, GHOST_DB_PIN, T(T::PPL, 100 + k, 1));
        e.m_frame = 4;
        ASSERT_TRUE(ghost.SetExtract(k, &e));
    }
    clGame game;
    clGhost ghost;
};

TEST_F(GhostTest, SlotsStartClearAndClearingKeepsTheStaleIdAndFrame) {
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(IsClear(*ghost.GetExtract(k))) << k;
    EXPECT_EQ(ghost.GetExtract(-1), nullptr);
    EXPECT_EQ(ghost.GetExtract(7), nullptr);

    for (int k = 0; k < 7; ++k) Fill(k);
    EXPECT_TRUE(ghost.CheckExtract());
    // -1 is missing from this list because it is no bad number for ExtractClear: it clears all the
    // slots, as checked further down. Other numbers outside 0 to 6 must change nothing.
    for (int bad : {7, -2, 100}) {
        ghost.ExtractClear(bad);
        EXPECT_EQ(ghost.GetExtractSize(), 7) << bad;
    }
    ghost.ExtractClear(2);
    EXPECT_EQ(ghost.GetExtractSize(), 6);
    const stGhostExtract& cleared = *ghost.GetExtract(2);
    EXPECT_TRUE(IsClear(cleared));
    EXPECT_EQ(cleared.m_id, T(T::PPL, 102, 1));  // stale: only the owner byte says free
    EXPECT_EQ(cleared.m_frame, 4);
    // The id 102 is still in the slot, so the search has to test the owner byte before it compares
    // ids.
    EXPECT_FALSE(ghost.SearchExtract(T(T::PPL, 102, 1)));
    EXPECT_TRUE(ghost.SearchExtract(T(T::PPL, 103, 1)));
    ghost.ExtractClear(-1);
    EXPECT_EQ(ghost.GetExtractSize(), 0);

    stGhostExtract own = Slot(1, GHOST_DB_PIN, T(T::PPL, 9, 1));
    own.m_frame = 7;
    // This overload clears a record that lies outside the slots. Unlike the clear by slot number
    // it also resets the frame, here from 7 to 1.
    ghost.ExtractClear(&own);
    EXPECT_TRUE(IsClear(own));
    EXPECT_EQ(own.m_frame, 1);
    // A null record must be accepted. There is nothing to compare afterwards: the check is that
    // the call returns.
    ghost.ExtractClear(static_cast<stGhostExtract*>(nullptr));
}

// The frame that goes to the game is held to 0 to 10: 12 becomes 10 and -4 becomes 0. Slot numbers
// outside 0 to 6 and a null record are refused with false.
TEST_F(GhostTest, SetExtractCopiesTheRecordAndSetsTheEntryFrameClamped) {
    struct Case {
        int k, frame;
        bool ok;
        int entryFrame;
    } cases[] = {{0, 3, true, 3}, {6, 12, true, 10}, {3, -4, true, 0}, {7, 5, false, 0}, {-1, 5, false, 0}};
    for (const Case& c : cases) {
        // Zeroed for each case, so a frame left by an earlier case cannot pass for this one's.
        std::memset(game.m_photoFrame, 0, sizeof game.m_photoFrame);
        stGhostExtract e = Slot(2, GHOST_DB_NON_PIN, T(T::NPL, 5, 3));
        e.m_frame = c.frame;
        stGhostExtract::SetPath(e.m_trail, "ghost/trail/x");
        EXPECT_EQ(ghost.SetExtract(c.k, &e), c.ok) << c.k;
        // GetExtract returns null for the refused numbers 7 and -1, so the checks below must not
        // run for them.
        if (!c.ok) continue;
        // The comparison covers the whole record byte by byte, so the slot has to agree with the
        // caller's record in its frame too; the clamped value shows up only in m_photoFrame.
        EXPECT_EQ(std::memcmp(ghost.GetExtract(c.k), &e, sizeof e), 0) << c.k;
        // Slot k uses photo entry k + 4, so the seven slots take entries 4 to 10.
        EXPECT_EQ(game.m_photoFrame[c.k + 4], c.entryFrame) << c.k;
    }
    EXPECT_FALSE(ghost.SetExtract(1, nullptr));
}

// The result is 7 less the other cabinets in the battle bits, less the occupied slots, and at
// least 0. For cabinet 0 with bits 0xF there are three others: 3 taken slots leave 7 - 3 - 3 = 1,
// and 5 would give -1, so 0. For cabinet 2 with bits 0x6 only cabinet 1 is deducted, which leaves
// 6.
TEST_F(GhostTest, FreeSlotsDeductTheOtherBattleHumansAndNeverGoNegative) {
    struct Case {
        int pcb;
        uint8_t bits;
        int taken, free;
    } cases[] = {
        {0, 0x0, 0, 7}, {0, 0x1, 0, 7},  // the own bit is no deduction
        {0, 0xF, 0, 4}, {0, 0xF, 3, 1}, {0, 0xF, 5, 0}, {2, 0x6, 0, 6}, {1, 0xF, 7, 0},
    };
    for (const Case& c : cases) {
        // The same ghost serves all the cases, so slots filled by the one before must go first.
        ghost.ExtractClear(-1);
        game.m_pcbId = c.pcb;
        game.m_battlePcbBits = c.bits;
        for (int k = 0; k < c.taken; ++k) Fill(k);
        EXPECT_EQ(ghost.GetExtractFree(), c.free) << int(c.bits) << " taken " << c.taken;
    }
}

// SearchExtract with a number looks for a default player of that level, while SearchSkill takes a
// player from the PIN database as well. Given a default player's record it also compares the car.
TEST_F(GhostTest, SearchesLookAtOccupiedSlotsOnly) {
    stGhostDefaultPlayerData def(1, 25);  // level 3
    stGhostExtract d = Slot(0, GHOST_DB_DEFAULT, def.m_header.m_id, def.m_trail.m_skill, def.m_history.m_car);
    ghost.SetExtract(0, &d);
    stGhostExtract p = Slot(0, GHOST_DB_PIN, T(T::PPL, 1, 1), 6);
    ghost.SetExtract(1, &p);
    EXPECT_TRUE(ghost.SearchExtract(3));
    EXPECT_FALSE(ghost.SearchExtract(6));  // a PIN player, not a default one
    EXPECT_TRUE(ghost.SearchSkill(6));
    EXPECT_TRUE(ghost.SearchExtract(def));
    stGhostDefaultPlayerData otherCar = def;
    // Steps to the next car and wraps 8 to 1, so the result always differs from the original. The
    // id and the level stay equal, which leaves the car as the only reason for the search to fail.
    otherCar.m_history.m_car = int8_t(def.m_history.m_car % 8 + 1);
    EXPECT_FALSE(ghost.SearchExtract(otherCar));
    ghost.ExtractClear(0);
    EXPECT_FALSE(ghost.SearchExtract(3));
    EXPECT_FALSE(ghost.SearchExtract(def));
}

TEST_F(GhostTest, GameHeaderTakesCarDressAndStarsOnly) {
    stGhostExtract e = Slot(0, GHOST_DB_PIN, T(T::PPL, 1, 1), 3, 7);
    // The seven values are all different and stand in the same order as in the list read back
    // below, so two parts swapped in the copy would show.
    e.m_dress.set(8, 2, 3, 4, 15, 31, 13);
    e.m_star = 321;
    ghost.SetExtract(4, &e);
    stGameHeader h;
    // The name and the transmission are set before the call as markers: the call must fill in its
    // own fields and leave these two alone.
    h.m_name[0] = 'Q';
    h.m_transmission = GAME_TRANSMISSION_MT;
    ASSERT_TRUE(ghost.GetExtractGameHeader(4, &h));
    EXPECT_EQ(h.m_car, 7);
    const stCarParts& p = h.m_parts;
    EXPECT_EQ(
        std::vector<int>({p.m_bodyColor, p.m_aero, p.m_fin, p.m_wing, p.m_bonnet, p.m_vinyl, p.m_wheel}),
        std::vector<int>({8, 2, 3, 4, 15, 31, 13}));
    EXPECT_EQ(h.m_stars, 321);
    EXPECT_EQ(h.m_name[0], 'Q');
    EXPECT_EQ(h.m_transmission, GAME_TRANSMISSION_MT);
    EXPECT_FALSE(ghost.GetExtractGameHeader(7, &h));
    EXPECT_FALSE(ghost.GetExtractGameHeader(0, nullptr));
}

TEST_F(GhostTest, PathFieldsWithoutTheirEndByteReadAsEmpty) {
    stGhostExtract e;
    // SetPath keeps at most 59 characters, so 80 are cut to 59 and the field still has its end
    // byte.
    stGhostExtract::SetPath(e.m_photo, std::string(80, 'a'));
    EXPECT_EQ(e.GetPhotoPath(), std::string(59, 'a'));
    // With no zero byte in the field, reading it as a C string would run on into the memory behind
    // it. The getter has to notice this and give an empty path.
    std::memset(e.m_trail, 'b', sizeof e.m_trail);
    EXPECT_EQ(e.GetTrailPath(), "");
}

TEST_F(GhostTest, OneSeedRepeatsTheSameDrawsAndRangesHoldTheirEnds) {
    ghost.SetRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(ghost.GetRandom(0, 6));
    // The seed is set through getInstance but the numbers are drawn from the fixture's ghost, so
    // both must reach the same random state for the sequence to repeat.
    clGhost::getInstance()->SetRandom(1234);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(ghost.GetRandom(0, 6));
    EXPECT_EQ(first, again);
    for (int v : first) EXPECT_TRUE(v >= 0 && v <= 6) << v;

    // An empty or reversed range gives its low end, so 9 to 2 yields 9. The last case covers every
    // int: its size is 2 to the power of 32, which overflows if the range is computed in int.
    struct Case {
        int lo, hi;
    } cases[] = {{5, 5}, {9, 2}, {-3, 3}, {-2147483647 - 1, 2147483647}};
    for (const Case& c : cases)
        for (int i = 0; i < 50; ++i) {
            const int v = ghost.GetRandom(c.lo, c.hi);
            if (c.hi <= c.lo)
                EXPECT_EQ(v, c.lo);
            else
                EXPECT_TRUE(v >= c.lo && v <= c.hi) << v;
        }
}

// The cursor picks row cursor modulo 31, counted so that negative cursors wrap upwards too: -1 and
// -32 both give row 30. The % of C++ would give -1 for both and index before the table. The
// largest int leaves 1, so it takes row 1 and moves the cursor to 2.
TEST_F(GhostTest, DefaultPhotoCursorWrapsAfterThirtyOneRowsFromAnyStart) {
    const stGhostDefaultFaceList& set = ghost_defalut_face_list[0];
    // This has to be an ASSERT, as the cases below index the rows up to 30.
    ASSERT_EQ(set.m_count, 31);
    ASSERT_EQ(&clGhost::GetDefaultFaceList(), &set);  // no operator store: set 0
    stGhostExtract d = Slot(0, GHOST_DB_DEFAULT, T(T::DEF, 3, 0));
    ghost.SetExtract(5, &d);
    struct Case {
        int cursor, row;
    } cases[] = {{0, 0},   {30, 30}, {31, 0},   {62, 0},
                 {-1, 30}, {-31, 0}, {-32, 30}, {2147483647, 2147483647 % 31}};
    for (const Case& c : cases) {
        ghost.SetDefaultFacePoint(c.cursor);
        ASSERT_TRUE(ghost.SetExtractDefaultFace(5));
        EXPECT_EQ(ghost.GetExtract(5)->GetPhotoPath(), set.m_rows[c.row].m_path) << c.cursor;
        EXPECT_EQ(ghost.GetExtract(5)->m_frame, set.m_rows[c.row].m_frame) << c.cursor;
        // Entry 9 is slot 5 plus 4, the same offset that SetExtract uses.
        EXPECT_EQ(game.m_photoFrame[9], set.m_rows[c.row].m_frame) << c.cursor;
        EXPECT_EQ(ghost.GetDefaultFacePoint(), (c.row + 1) % 31) << c.cursor;
    }
    // 31 takes in a row come back to the first photo.
    ghost.SetDefaultFacePoint(0);
    for (int i = 0; i < 31; ++i) ghost.SetExtractDefaultFace(5);
    EXPECT_EQ(ghost.GetDefaultFacePoint(), 0);

    // A slot that is not a default player is left as it is.
    stGhostExtract p = Slot(0, GHOST_DB_PIN, T(T::PPL, 3, 0));
    ghost.SetExtract(1, &p);
    // True here means only that the slot number is valid. No photo was taken, so the cursor must
    // not move either; slot 7 is what gives false.
    EXPECT_TRUE(ghost.SetExtractDefaultFace(1));
    EXPECT_EQ(ghost.GetExtract(1)->GetPhotoPath(), "");
    EXPECT_EQ(ghost.GetDefaultFacePoint(), 0);
    EXPECT_FALSE(ghost.SetExtractDefaultFace(7));
}

TEST(GhostDefaultFaceTest, SetsNameThirtyThreeFilesAndMkdataWritesEachAsAPhoto) {
    const std::vector<std::string> files = nsMkdata::DefaultFaceFiles();
    EXPECT_EQ(files.size(), 33u);
    for (int s = 1; s < 4; ++s) EXPECT_EQ(ghost_defalut_face_list[s].m_count, 24);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("ghost/default_face", dir.path(), error)) << error;
    std::vector<std::string> photos;
    for (const std::string& f : files) {
        // rfind with position 0 can only match at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(f.rfind("data/ghost/default/camera/jp/", 0), 0u) << f;
        photos.push_back(nsTest::ReadFile(dir.file(f)));
        EXPECT_EQ(photos.back().size(), static_cast<size_t>(PIXCAM_BUFFER_SIZE)) << f;
    }
    // Each shows its own name, so no two are alike.
    for (size_t i = 0; i < photos.size(); ++i)
        for (size_t j = i + 1; j < photos.size(); ++j)
            EXPECT_NE(photos[i], photos[j]) << files[i] << files[j];
}

// The chooser with the player database and a save tree.
class GhostStoreTest : public nsGhostTest::clSaveTreeTest {
protected:
    void SetUp() override {
        game.m_pcbId = 1;
        game.m_course = GAME_COURSE_LONDON;
    }
    // The record takes the test clock's current time as its date. The helpers all use 2 as the
    // last part of the id, so PinLife finds these players by number alone.
    stGhostPinPlayerData Pin(int number, int life) {
        stGhostPinPlayerData r;
        r.m_header.m_id = T(T::PPL, number, 2);
        r.m_life_time = static_cast<uint8_t>(life);
        r.m_history.m_date.set(clDateTime());
        db.Save(r);
        return r;
    }
    // index is the course counted from 0: 0 is Chicago and 1 is London. The same guest can be
    // missing on one course and present on another.
    stGhostNonPinPlayerData NonPin(int number, int life, int index) {
        stGhostNonPinPlayerData r;
        r.m_header.m_id = T(T::NPL, number, 2);
        r.m_life_time = static_cast<uint8_t>(life);
        r.m_history.m_date.set(clDateTime());
        db.Save(r, index);
        return r;
    }
    // -1 lies outside the counter's range of 0 to 255, so a missing player cannot be mistaken for
    // one with no plays.
    int PinLife(int number) {
        stGhostPinPlayerData r;
        return db.searchById(T(T::PPL, number, 2), r) ? int(r.m_life_time) : -1;
    }
    // Loads the record from its file and not from db, so a count that was changed only in memory
    // does not pass.
    int FileLife(const std::string& rel, bool pin) {
        if (pin) {
            stGhostPinPlayerData r;
            return r.Load(rel) ? int(r.m_life_time) : -1;
        }
        stGhostNonPinPlayerData r;
        return r.Load(rel) ? int(r.m_life_time) : -1;
    }
    // The base class constructor has already entered the scratch tree and set the clock when these
    // members are built.
    clGame game;
    clGhost ghost;
    clGhostManager db;
};

TEST_F(GhostStoreTest, PlayCountersRiseByOneUpToTwoFiftyFiveAndAreSavedBothWays) {
    Pin(1, 0);
    Pin(2, 255);
    NonPin(3, 7, 1);
    NonPin(4, 1, 0);  // on Chicago only: not found on the race's course
    stGhostExtract slots[] = {
        Slot(0, GHOST_DB_PIN, T(T::PPL, 1, 2)),     Slot(2, GHOST_DB_PIN, T(T::PPL, 2, 2)),
        Slot(1, GHOST_DB_NON_PIN, T(T::NPL, 3, 2)), Slot(1, GHOST_DB_NON_PIN, T(T::NPL, 4, 2)),
        Slot(1, GHOST_DB_PIN, T(T::PPL, 99, 2)),  // missing
        Slot(1, GHOST_DB_DEFAULT, T(T::DEF, 1, 0)), Slot(1, GHOST_DB_NEAREST_PIN, T(T::PPL, 1, 2))};
    for (int k = 0; k < 7; ++k) ghost.SetExtract(k, &slots[k]);
    // Slots 0, 1 and 2 count. Their owners are cabinets 0, 2 and 1, so the owner does not matter,
    // and the player who stays at 255 counts as well. Slot 6 names player 1 again but from the
    // nearest database, so that player rises by one and not two.
    EXPECT_EQ(ghost.SetBattleCountExtract(), 3);
    EXPECT_EQ(PinLife(1), 1);
    EXPECT_EQ(PinLife(2), 255);
    stGhostNonPinPlayerData n;
    ASSERT_TRUE(db.searchById(T(T::NPL, 3, 2), GAME_COURSE_LONDON, n));
    EXPECT_EQ(int(n.m_life_time), 8);
    ASSERT_TRUE(db.searchById(T(T::NPL, 4, 2), GAME_COURSE_CHICAGO, n));
    EXPECT_EQ(int(n.m_life_time), 1);
    EXPECT_EQ(FileLife("ghost/player/pinplayer/" + T(T::PPL, 1, 2).getFileName() + ".gst", true), 1);
    EXPECT_EQ(FileLife("ghost/player/pinplayer/" + T(T::PPL, 2, 2).getFileName() + ".gst", true), 255);
    // CourseName counts courses from 1, so London is 2 here but index 1 in NonPin.
    EXPECT_EQ(FileLife("ghost/player/nonpinplayer/" + T(T::NPL, 3, 2).getFileName() + "_" +
                           nsGhostData::CourseName(2) + ".gst",
                       false),
              8);
    // Player 4 was put into db by NonPin and yet has no file, so that Save alone writes none. The
    // guest file checked above must therefore come from the counting.
    EXPECT_FALSE(ExistsAny("ghost/player/nonpinplayer/" + T(T::NPL, 4, 2).getFileName() + "_" +
                           nsGhostData::CourseName(1) + ".gst"));
}

TEST_F(GhostStoreTest, NearPlayersOfEachCourseArePublished) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("site/scripts", m_dir.path(), error)) << error;
    clCommandRunner::getInstance().setRecord(true, 0);
    {
        // The inner block ends the life of the net while commands are still being recorded.
        clNet net;
        const stGhostPinPlayerData pin = Pin(11, 0);
        const stGhostNonPinPlayerData guest = NonPin(12, 0, 2);
        const clDateTime now;
        stGhostLastPlayData last;
        last.m_date.set(now);
        last.m_id = pin.GetId();
        last.m_is_player = 1;
        db.Save(last, 0);
        last.m_id = guest.GetId();
        last.m_is_player = 0;
        db.Save(last, 2);
        last.m_id = T(T::NPL, 77, 2);  // its record is gone
        db.Save(last, 3);
        // Course 2 has no last play younger than 6 hours.
        last.m_date.set(nsGhostTest::Ago(7 * 3600));
        // The id goes back to a player whose record exists, so only the age can keep this course
        // unpublished: 7 hours are 25200 seconds, over the limit of 21600.
        last.m_id = pin.GetId();
        db.Save(last, 1);
        // All four entries start as used with number 5, which tells three outcomes apart:
        // overwritten with a new id, marked unused because the play is too old, or left alone
        // because the record is missing.
        for (int slot = 0; slot < 4; ++slot) net.setNearPin(slot, true, true, stNetGhostId{1, 5, 5}, now);

        ghost.SetNetNearest();
        const int self = net.getPcbId();
        EXPECT_TRUE(net.getNearPinUse(self, 0));
        EXPECT_TRUE(net.getNearPinPpd(self, 0));
        EXPECT_EQ(FromNetGhostId(net.getNearPinId(self, 0)), pin.GetId());
        EXPECT_EQ(net.getNearPinDate(self, 0).getTimeCount(), pin.m_history.m_date.get().getTimeCount());
        EXPECT_FALSE(net.getNearPinUse(self, 1));
        EXPECT_TRUE(net.getNearPinUse(self, 2));
        EXPECT_FALSE(net.getNearPinPpd(self, 2));
        EXPECT_EQ(FromNetGhostId(net.getNearPinId(self, 2)), guest.GetId());
        // A missing record publishes nothing: the old entry stays.
        EXPECT_EQ(net.getNearPinId(self, 3).number, 5u);
    }
    // The runner is one object for the whole process, so recording is ended and the records are
    // taken out, or later tests would inherit them.
    clCommandRunner::getInstance().setRecord(false);
    clCommandRunner::getInstance().takeRecords();
}

// Photos of the chosen opponents, read back from the photo images.
class GhostFaceTest : public nsTest::clSpriteTest {
protected:
    // The files and the save folders are made before the base class set-up, so that whatever it
    // loads finds them. The base version has to be called by hand, since this override replaces
    // it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("ghost/default_face", m_dir.path(), error)) << error;
        nsTest::WriteFile(m_dir.file("data/other/pixcam_nodata.bin"),
                          std::string(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\x11'));
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        nsTest::clSpriteTest::SetUp();
        game.m_pcbId = 1;
    }
    // Reads back an image's whole pixel buffer. If the read fails, the test is marked as failed
    // but still gets a string of the full size.
    std::string Image(int id) {
        std::string out(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\0');
        EXPECT_TRUE(
            images().getPixcamBuffer(id, reinterpret_cast<unsigned char*>(&out[0]), PIXCAM_BUFFER_SIZE));
        return out;
    }
    void SavePhoto(const std::string& rel, char fill) {
        clFileSaveSystem f(rel, "wb");
        const std::string bytes(static_cast<size_t>(PIXCAM_BUFFER_SIZE), fill);
        f.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
        f.close();
    }
    clGame game;
    clGhost ghost;
};

// A default player's photo loads only from the built-in set, whichever cabinet owns the slot. A
// database player's loads only when this cabinet, number 1, owns the slot and the path names a
// photo in its save folders. Of the seven cases the first two meet this.
TEST_F(GhostFaceTest, PhotosComeFromTheDataTreeAndTheOwnSaveFoldersOnly) {
    // Taken before the first load, this is what a refused slot must still show afterwards. The
    // files use other fill bytes, so a wrongly loaded one would differ from it.
    const std::string placeholder = Image(2331);
    const std::string defaultPath = ghost_defalut_face_list[0].m_rows[3].m_path;
    const std::string ownPhoto = nsGhostData::GetPhotoFileName(T(T::PPL, 5, 2), 0);
    SavePhoto(ownPhoto, '\x42');
    // Files a hostile path could reach.
    nsTest::WriteFile(m_dir.file("secret.bin"), std::string(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\x66'));
    SavePhoto("testmode/secret.bin", '\x67');

    struct Case {
        const char* what;
        int pcb;
        enGhostDB db;
        std::string path;
        bool loaded;
    } cases[] = {
        {"default player, built-in photo", 3, GHOST_DB_DEFAULT, defaultPath, true},
        {"own database player", 1, GHOST_DB_PIN, ownPhoto, true},
        {"default player, other file", 1, GHOST_DB_DEFAULT, "secret.bin", false},
        {"another cabinet's player", 2, GHOST_DB_PIN, ownPhoto, false},
        {"own slot, absolute path", 1, GHOST_DB_NON_PIN, m_dir.file("secret.bin"), false},
        {"own slot, climbing path", 1, GHOST_DB_PIN, "../save0/" + ownPhoto, false},
        {"default player, climbing path", 1, GHOST_DB_DEFAULT, "data/../secret.bin", false},
    };
    for (int k = 0; k < 7; ++k) {
        // All seven slots carry the same PPL id, even those of default players, so the choice of
        // rule has to come from m_db.
        stGhostExtract e = Slot(cases[k].pcb, cases[k].db, T(T::PPL, 5, 2));
        stGhostExtract::SetPath(e.m_photo, cases[k].path);
        ghost.SetExtract(k, &e);
    }
    EXPECT_EQ(ghost.ExtractFaceLoad(), 2);
    const std::string builtIn = nsMkdata::DefaultFacePhoto(defaultPath);
    for (int k = 0; k < 7; ++k) {
        // Slot k shows its photo in image 2331 + k.
        const std::string got = Image(2331 + k);
        if (!cases[k].loaded) {
            EXPECT_EQ(got, placeholder) << cases[k].what;
            continue;
        }
        EXPECT_EQ(got, k == 0 ? builtIn : std::string(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\x42'))
            << cases[k].what;
    }

    // A free slot loads nothing, and a missing file leaves the image as it was.
    ghost.ExtractClear(1);
    std::remove(m_dir.file(defaultPath).c_str());
    // Slot 0 still names the removed file, slot 1 is free and the other five are refused as
    // before, so nothing is left to count.
    EXPECT_EQ(ghost.ExtractFaceLoad(), 0);
    EXPECT_EQ(Image(2331), builtIn);
}

}  // namespace
