/*
 * Runs the manager against a save tree and a clock the tests move themselves. Files or records go
 * in through load, Save or the add calls, and searches, sizes and list dates show what the tables
 * kept; some tests also look at the files, since adding can delete them. Courses are addressed in
 * two ways that must not be mixed: searches take an enGameCourseId from 1 to 4, while Save, add,
 * remove and the size query take a table index from 0 to 3.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using T = clGhostId;
using nsGhostTest::Ago;

class GhostManagerTest : public nsGhostTest::clSaveTreeTest {
protected:
    std::string PinBytes(const stGhostPinPlayerData& r) {
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
    clGhostManager db;
};

TEST_F(GhostManagerTest, EmptyFoldersGiveEmptyTablesAndFreshLastPlays) {
    db.load();
    EXPECT_EQ(db.getPinPlayerSize(), 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(db.getNonPinPlayerSize(i), 0u);
    for (int c = 1; c <= 4; ++c) {
        stGhostLastPlayData out;
        // The result starts with a real id, so the comparison shows that the search wrote the
        // empty one over it.
        out.m_id = T(T::PPL, 1, 1);
        EXPECT_TRUE(db.searchByCourse(enGameCourseId(c), out));
        EXPECT_EQ(out.m_id, T());
    }
    // A last play counts for less than six hours: 21599 seconds after loading it is still found,
    // one second later it is not.
    nsGhostTest::AdvanceClock(6 * 3600 - 1);
    stGhostLastPlayData out;
    EXPECT_TRUE(db.searchByCourse(GAME_COURSE_CHICAGO, out));
    nsGhostTest::AdvanceClock(1);
    EXPECT_FALSE(db.searchByCourse(GAME_COURSE_CHICAGO, out));
    EXPECT_FALSE(db.searchByCourse(enGameCourseId(0), out));
    EXPECT_FALSE(db.searchByCourse(enGameCourseId(5), out));
}

TEST_F(GhostManagerTest, LastPlayAgeAndNoDate) {
    struct Case {
        long long age;
        bool noDate, found;
    };
    const Case cases[] = {{5 * 3600 + 59 * 60, false, true}, {6 * 3600, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        stGhostLastPlayData last;
        last.m_id = T(T::NPL, 3, 1);
        if (c.noDate)
            last.m_date.set(clDateTime::noDate());
        else
            last.m_date.set(Ago(c.age));
        db.Save(last, 1);
        stGhostLastPlayData out;
        EXPECT_EQ(db.searchByCourse(GAME_COURSE_LONDON, out), c.found) << c.age;
    }
}

TEST_F(GhostManagerTest, SmallTreeLoadsWholeAndBadFilesStay) {
    const auto tree = nsPlayerDbTree::WriteSmallTree(clDateTime());
    // Damaged files beside the good ones.
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/bad-version.gst", std::string(3712, '\x02'));
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/empty.gst", "");
    nsTest::WriteFile(m_dir.file("save0/ghost/player/pinplayer/crc.gst"), std::string(3716, '\x01'));
    db.load();
    // The counts must equal those of the good files, so the damaged ones add no record; the two
    // checked at the end also stay on disk after loading.
    EXPECT_EQ(db.getPinPlayerSize(), tree.pins.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(db.getNonPinPlayerSize(i), tree.nonPins[i].size());
    for (const T& id : tree.pins) EXPECT_TRUE(db.has(id));
    // Guest tables are separate per course: index 2 is San Francisco's, and the same id is not
    // found through Chicago's.
    EXPECT_TRUE(db.has(tree.nonPins[2][1], GAME_COURSE_SAN_FRANCISCO));
    EXPECT_FALSE(db.has(tree.nonPins[2][1], GAME_COURSE_CHICAGO));
    stGhostLastPlayData last;
    ASSERT_TRUE(db.searchByCourse(GAME_COURSE_NEW_YORK, last));
    EXPECT_EQ(last.m_id, tree.nonPins[3][0]);
    EXPECT_TRUE(ExistsAny("ghost/player/pinplayer/bad-version.gst"));
    EXPECT_TRUE(ExistsAny("ghost/player/pinplayer/crc.gst"));
}

TEST_F(GhostManagerTest, DuplicateIdsKeepLaterPinFirstGuestLastLastPlay) {
    // The three kinds settle a repeated id differently: the registered player from file b replaces
    // the one from a, the guest from a stays, and the last play listed later wins. m_star tells
    // the copies of a player apart because their ids are equal.
    stGhostPinPlayerData a = nsPlayerDbTree::MakePin(1, 0, Ago(100)), b = a;
    a.m_star = 1;
    b.m_star = 2;
    a.Save("a");
    b.Save("b");
    stGhostNonPinPlayerData g = nsPlayerDbTree::MakeNonPin(1, 0, Ago(100)), h = g;
    g.m_star = 1;
    h.m_star = 2;
    nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/a_Chicago.gst",
                             std::string(reinterpret_cast<char*>(&g), 76));
    nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/b_Chicago.gst",
                             std::string(reinterpret_cast<char*>(&h), 76));
    stGhostLastPlayData l1, l2;
    l1.m_id = T(T::NPL, 1, 0);
    l2.m_id = T(T::NPL, 2, 0);
    l1.Save("ghost/player/last/LST-0-000000_London.gst");
    l2.Save("ghost/player/last/x-LST-0-000000_London.gst");  // later in list order
    db.load();
    stGhostPinPlayerData p;
    ASSERT_TRUE(db.searchById(a.GetId(), p));
    EXPECT_EQ(p.m_star, 2);
    stGhostNonPinPlayerData q;
    ASSERT_TRUE(db.searchById(g.GetId(), GAME_COURSE_CHICAGO, q));
    EXPECT_EQ(q.m_star, 1);
    stGhostLastPlayData l;
    ASSERT_TRUE(db.searchByCourse(GAME_COURSE_LONDON, l));
    EXPECT_EQ(l.m_id, l2.m_id);
}

TEST_F(GhostManagerTest, ShortFileNeverCarriesThePreviousFile) {
    stGhostPinPlayerData full = nsPlayerDbTree::MakePin(1, 0, Ago(10), 123456789012LL);
    full.m_dummy = T(T::DMY, 44, 4);
    full.Save("a");
    stGhostPinPlayerData shortRec = nsPlayerDbTree::MakePin(2, 0, Ago(10));
    // Only the first 16 bytes are written, and the complete file a is read first. Fields past the
    // cut must come back as defaults, such as PIN digits of -1 and dress colour 1, not as the PIN
    // 123456789012 or the dummy 44 left from a.
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/b.gst", PinBytes(shortRec).substr(0, 16));
    // Guest 9 carries life 7, which would show up in the shortened guest 10 if values were kept
    // from one file to the next.
    stGhostNonPinPlayerData g = nsPlayerDbTree::MakeNonPin(9, 1, Ago(10));
    g.m_life_time = 7;
    nsPlayerDbTree::WriteNonPin(g, 1);
    stGhostNonPinPlayerData gs = nsPlayerDbTree::MakeNonPin(10, 1, Ago(10));
    nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/z_Chicago.gst",
                             std::string(reinterpret_cast<char*>(&gs), 16));
    db.loadPlayerData();
    db.loadNonPlayerData();
    stGhostPinPlayerData p;
    ASSERT_TRUE(db.searchById(shortRec.GetId(), p));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p.m_pin[i], -1);
    EXPECT_EQ(p.m_dummy, T());
    EXPECT_EQ(p.m_life_time, 0);
    EXPECT_EQ(p.m_custom[0].m_dress.color(), 1);
    stGhostNonPinPlayerData q;
    ASSERT_TRUE(db.searchById(gs.GetId(), GAME_COURSE_CHICAGO, q));
    EXPECT_EQ(q.m_life_time, 0);
}

TEST_F(GhostManagerTest, PinSearchesAndTextForm) {
    stGhostPinPlayerData a = nsPlayerDbTree::MakePin(1, 0, Ago(10));  // unset PIN
    stGhostPinPlayerData b = nsPlayerDbTree::MakePin(2, 0, Ago(10), 999999999999LL);
    b.m_dummy = T(T::DMY, 8, 0);
    db.Save(a);
    db.Save(b);
    tdPinCode unset;
    stGhostPinPlayerData out;
    // A player without a PIN is stored with unset digits, so a search by an unset PIN finds that
    // player; it is a match, not a failure.
    ASSERT_TRUE(db.searchByPin(unset, out));
    EXPECT_EQ(out.GetId(), a.GetId());
    int8_t chars[12];
    std::memset(chars, '5', 12);  // characters, not digits: twelve 9s
    EXPECT_TRUE(db.has(chars));
    ASSERT_TRUE(db.searchByPin(chars, out));
    EXPECT_EQ(out.GetId(), b.GetId());
    T real;
    EXPECT_TRUE(db.searchByDummyId(T(T::DMY, 8, 0), real));
    EXPECT_EQ(real, b.GetId());
    EXPECT_FALSE(db.searchByDummyId(T(T::DMY, 9, 0), real));
    EXPECT_EQ(db.getPinCodeList().size(), 2u);
}

TEST_F(GhostManagerTest, SplitSearchRestartsAfterATableChange) {
    for (int n = 0; n < 250; ++n) db.Save(nsPlayerDbTree::MakePin(n, 0, Ago(1000 - n)));
    stGhostSplitSearchTmp tmp;
    stGhostPinPlayerData out;
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 0);  // only (re)starts
    EXPECT_FALSE(tmp.m_end);
    // Records sit in the order saved, so player 240 is at index 240; two steps of 100 records
    // cover 0 to 199 and end without a hit.
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 100);
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 100);
    EXPECT_FALSE(tmp.m_end);
    // The clock moves first because the search notices the change through the list date.
    nsGhostTest::AdvanceClock(1);
    db.Save(nsPlayerDbTree::MakePin(999, 0, Ago(1)));  // the list date moves
    // Going on from index 200 would find the player in this very step, so m_end staying false
    // proves the restart. Three steps from the first record then cover all 251.
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 100);
    EXPECT_FALSE(tmp.m_end);  // restarted at the first record
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 100);
    db.splitSearchById(tmp, T(T::PPL, 240, 0), out, 100);
    EXPECT_TRUE(tmp.m_end && tmp.m_find);
    EXPECT_EQ(out.GetId(), T(T::PPL, 240, 0));

    stGhostSplitSearchTmp absent;
    // 251 records need three steps of 100; the limit of five ends the loop even if the search
    // never does.
    for (int i = 0; i < 5 && !absent.m_end; ++i) db.splitSearchById(absent, T(T::PPL, 5000, 0), out, 100);
    EXPECT_TRUE(absent.m_end);
    EXPECT_FALSE(absent.m_find);

    stGhostSplitSearchTmp guest;
    stGhostNonPinPlayerData g;
    db.splitSearchById(guest, T(T::NPL, 1, 0), GAME_COURSE_CHICAGO, g, 100);
    EXPECT_TRUE(guest.m_end);  // empty table
    EXPECT_FALSE(guest.m_find);
}

TEST_F(GhostManagerTest, SaveAndAddAgainstTheLimits) {
    for (int n = 1; n <= 1000; ++n) db.Save(nsPlayerDbTree::MakePin(n, 0, Ago(100000 - n)));
    db.Save(nsPlayerDbTree::MakePin(2000, 0, Ago(1)));
    EXPECT_EQ(db.getPinPlayerSize(), 1001u);  // Save never prunes
    db.removeOldPinPlayerData();
    EXPECT_EQ(db.getPinPlayerSize(), 1000u);
    EXPECT_FALSE(db.has(T(T::PPL, 1, 0)));

    // The least recently played of 1001 goes again, with its files.
    const stGhostPinPlayerData oldest = nsPlayerDbTree::MakePin(3000, 0, Ago(200000));
    nsPlayerDbTree::WritePinWithFiles(oldest);
    // The new record goes in as number 1001 and, being the oldest, is itself the one pruned. The
    // result therefore tells whether the record stayed, not whether there was an attempt to store
    // it.
    EXPECT_FALSE(db.addPinPlayerData(oldest));
    EXPECT_FALSE(db.has(oldest.GetId()));
    EXPECT_FALSE(ExistsAny("ghost/player/pinplayer/PPL-0-003000.gst"));
    EXPECT_FALSE(ExistsAny("ghost/trail/PPL-0-003000_London.bin"));
    EXPECT_FALSE(ExistsAny("ghost/camera/PPL-0-003000_Camera.bin"));
    EXPECT_TRUE(db.addPinPlayerData(nsPlayerDbTree::MakePin(3001, 0, Ago(0))));

    const stGhostNonPinPlayerData old = nsPlayerDbTree::MakeNonPin(1, 0, Ago(5 * 86400));
    nsPlayerDbTree::WriteNonPinWithFiles(old, 2);
    // London's table is empty, so the refusal comes from the age of five days and not from a lack
    // of room. Index 1 here and course 2 above both mean London. The files of a refused guest are
    // deleted.
    EXPECT_FALSE(db.addNonPinPlayerData(1, old));
    EXPECT_FALSE(ExistsAny(nsGhostData::GetGhostFileName(old.GetId(), 2)));
    const stGhostNonPinPlayerData young = nsPlayerDbTree::MakeNonPin(2, 0, Ago(10));
    EXPECT_TRUE(db.addNonPinPlayerData(1, young));
    stGhostNonPinPlayerData newer = young;
    newer.m_star = 5;
    // Adding does not replace a stored guest with the same id; Save does, which the star value 5
    // shows.
    EXPECT_FALSE(db.addNonPinPlayerData(1, newer));  // refused: the stored one stays
    db.Save(newer, 1);
    stGhostNonPinPlayerData out;
    ASSERT_TRUE(db.searchById(young.GetId(), GAME_COURSE_LONDON, out));
    EXPECT_EQ(out.m_star, 5);
}

TEST_F(GhostManagerTest, CourseArgumentsOutsideTheTablesTouchNothing) {
    const stGhostNonPinPlayerData g = nsPlayerDbTree::MakeNonPin(1, 0, Ago(10));
    nsPlayerDbTree::WriteNonPinWithFiles(g, 1);
    const clDateTime before = db.getNonPinDataListDate();
    // Moving the clock makes a touched list date visible, as an update at the same time could look
    // unchanged.
    nsGhostTest::AdvanceClock(5);
    for (int bad : {-1, 4, 100}) {
        EXPECT_FALSE(db.addNonPinPlayerData(bad, g));
        EXPECT_FALSE(db.addNonPinPlayerData(bad, "ghost/player/nonpinplayer/NPL-0-000001_Chicago.gst"));
        db.Save(g, bad);
        db.Save(stGhostLastPlayData(), bad);
        db.remove(g.GetId(), bad);
        EXPECT_EQ(db.getNonPinPlayerSize(bad), 0u);
    }
    // Here the values are course numbers, so 0 and 5 lie just outside 1 to 4. The 9 put into the
    // result first shows that a failed search writes nothing to it.
    for (int bad : {0, 5, 7}) {
        stGhostNonPinPlayerData out;
        out.m_star = 9;
        EXPECT_FALSE(db.has(g.GetId(), enGameCourseId(bad)));
        EXPECT_FALSE(db.searchById(g.GetId(), enGameCourseId(bad), out));
        EXPECT_EQ(out.m_star, 9);
        EXPECT_TRUE(db.getNonPinPlayerDataList(enGameCourseId(bad)).empty());
        db.setDefaultLife(5, T(T::DEF, 1, 0), enGameCourseId(bad));
        EXPECT_EQ(db.getDefaultLife(T(T::DEF, 1, 0), enGameCourseId(bad)), -1);
    }
    EXPECT_EQ(db.getNonPinDataListDate(), before);
    EXPECT_TRUE(ExistsBoth(nsGhostData::GetGhostFileName(g.GetId(), 1)));
}

TEST_F(GhostManagerTest, NoDateSortsFirst) {
    stGhostPinPlayerData a = nsPlayerDbTree::MakePin(1, 0, Ago(100)),
                         b = nsPlayerDbTree::MakePin(2, 0, Ago(50));
    b.m_history.m_date.set(clDateTime::noDate());
    db.Save(a);
    db.Save(b);
    const auto list = db.getPinPlayerDataList();
    ASSERT_EQ(list.size(), 2u);
    // Player 2 was made newer than player 1, 50 seconds against 100, and leads the list only
    // because its date was taken away.
    EXPECT_EQ(list[0]->GetId(), b.GetId());
}

}  // namespace
