/*
 * Fills a store with registered players, guests and defaults of chosen levels and dates, then
 * compares what the manager's list queries return. A random draw has no fixed result, so there the
 * tests check size, membership and the absence of duplicates, and compare exact order just where
 * the pool is returned whole. The last test changes the store through removals and checks records,
 * files and the list date together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/ghost/GhostChoiceSupport.h"

namespace {

using T = clGhostId;

class GhostManagerListsTest : public nsGhostTest::clChoiceTest {
protected:
    template <class Rec>
    static std::vector<int> Numbers(const std::vector<Rec>& list) {
        std::vector<int> n;
        for (const Rec& r : list) n.push_back(int(r.m_header.m_id.m_number));
        return n;
    }
    // The set drops repeats and sorts, so a random draw compares equal to an ascending list of
    // levels whatever order it came in.
    template <class Rec>
    static std::vector<int> Levels(const std::vector<Rec>& list) {
        std::set<int> s;
        for (const Rec& r : list) s.insert(nsGhostTest::clChoiceTest::Level(r));
        return std::vector<int>(s.begin(), s.end());
    }
};

TEST_F(GhostManagerListsTest, RandomListsReturnSmallPoolsWholeAndDrawLargerOnesOnce) {
    const enGameCourseId c = enGameCourseId(kCourse);
    for (int n = 1; n <= 5; ++n) Pin(n, 3);
    for (int n = 6; n <= 8; ++n) Pin(n, 4);
    for (int n = 20; n <= 24; ++n) Guest(n, 3);
    struct Case {
        const char* what;
        int count;
        size_t size;
        bool storeOrder;
    } cases[] = {{"pool equal to count", 5, 5, true},
                 {"pool below count", 7, 5, true},
                 {"count 0", 0, 0, true},
                 {"pool above count", 2, 2, false}};
    // Level 3 holds five registered players and five guests; 6 to 8 sit at level 4 and must stay
    // out. Counts 5 and 7 return all five in store order, while count 2 draws at random, so just
    // size, range and uniqueness can be checked.
    for (const Case& k : cases) {
        const auto pins = db.getPinPlayerMatchSkillRandomDataList(c, 3, k.count);
        const auto guests = db.getNonPinPlayerMatchSkillRandomDataList(c, 3, k.count);
        ASSERT_EQ(pins.size(), k.size) << k.what;
        ASSERT_EQ(guests.size(), k.size) << k.what;
        std::vector<int> p = Numbers(pins);
        std::vector<int> inOrder = {1, 2, 3, 4, 5};
        inOrder.resize(k.size);
        if (k.storeOrder) {
            EXPECT_EQ(p, inOrder) << k.what;
        }
        std::sort(p.begin(), p.end());
        EXPECT_EQ(std::adjacent_find(p.begin(), p.end()), p.end()) << k.what;
        for (int v : p) EXPECT_TRUE(v >= 1 && v <= 5) << k.what;
    }
    // Defaults: a level always has its 10 players, whatever the count.
    EXPECT_EQ(db.getDefaultPlayerDataList(c, 3, 1).size(), 10u);
    EXPECT_EQ(db.getDefaultPlayerMatchSkillRandomDataList(c, 3, 7).size(), 7u);
}

TEST_F(GhostManagerListsTest, NearSkillListsTakeTheNeighbourLevelsThatExist) {
    const enGameCourseId c = enGameCourseId(kCourse);
    for (int level = 1; level <= 8; ++level) Pin(level, level);
    for (int level = 1; level <= 8; ++level) Guest(10 + level, level);
    struct Case {
        int skill;
        std::vector<int> levels;
    } cases[] = {{1, {1, 2}}, {8, {7, 8}}, {0, {1}}, {9, {8}}, {5, {4, 5, 6}}};
    // Skill 5 gives levels 4, 5 and 6; at the ends the missing neighbour is left out, and 0 or 9
    // still reach the one level beside them. The counts are no smaller than the pools, 10 against
    // at most 3 stored players and 80 against at most 30 defaults, so each level in range must
    // appear despite the random draw.
    for (const Case& k : cases) {
        EXPECT_EQ(Levels(db.getPinPlayerNearSkillRandomDataList(c, k.skill, 10)), k.levels) << k.skill;
        EXPECT_EQ(Levels(db.getNonPinPlayerNearSkillRandomDataList(c, k.skill, 10)), k.levels) << k.skill;
        EXPECT_EQ(Levels(db.getDefaultPlayerNearSkillRandomDataList(c, k.skill, 80)), k.levels) << k.skill;
    }
    // Skill -1: no registered player, every guest of the course.
    EXPECT_TRUE(db.getPinPlayerDataList(c, -1, 1000, false).empty());
    EXPECT_EQ(db.getNonPinPlayerDataList(c, -1, 200, false).size(), 8u);
    EXPECT_TRUE(db.getNonPinPlayerDataList(GAME_COURSE_CHICAGO, -1, 200, false).empty());
}

TEST_F(GhostManagerListsTest, BaseListsSortByDateAndLeastPlayKeepsTheLeastLife) {
    const enGameCourseId c = enGameCourseId(kCourse);
    // Pin(n) plays n minutes ago: a higher number is older.
    Pin(1, 2, 4);
    Pin(2, 2, 1);
    Pin(3, 2, 1);
    Pin(4, 2, 9);
    EXPECT_EQ(Numbers(db.getPinPlayerDataList(c, 2, 16, true)), std::vector<int>({4, 3, 2, 1}));
    EXPECT_EQ(Numbers(db.getPinPlayerDataList(c, 2, 2, true)), std::vector<int>({4, 3}));
    EXPECT_EQ(Numbers(db.getPinPlayerDataList(c, 2, 16, false)), std::vector<int>({1, 2, 3, 4}));
    // Lives are 4, 1, 1 and 9, so the least is 1 and just players 2 and 3 qualify; a count of 7
    // does not bring in the next higher life.
    EXPECT_EQ(Numbers(db.getPinPlayerLeastPlayDataList(c, 2, 7)), std::vector<int>({2, 3}));
    EXPECT_EQ(Numbers(db.getPinPlayerLeastPlayDataList(c, 2, 1)), std::vector<int>({2}));
    Guest(10, 5, 2);
    Guest(11, 5, 2);
    EXPECT_EQ(Numbers(db.getNonPinPlayerLeastPlayDataList(c, 5, 7)), std::vector<int>({10, 11}));
    // Defaults right after start-up (all lives 0) equal the base list; a rested one drops out.
    EXPECT_EQ(Numbers(db.getDefaultPlayerLeastPlayDataList(c, 3, 10)),
              Numbers(db.getDefaultPlayerDataList(c, 3, 10)));
    // Player 20 now has life 2 against 0 for the other nine of level 3, so the least-life list
    // shrinks from 10 to 9.
    db.setDefaultLife(2, T(T::DEF, 20, 0), c);
    EXPECT_EQ(db.getDefaultPlayerLeastPlayDataList(c, 3, 10).size(), 9u);
}

TEST_F(GhostManagerListsTest, RemovalsTakeTheOldestAndSearchMatchErasesTheFirstHit) {
    for (int n = 1; n <= 3; ++n) {
        // Each of the first three courses gets an older guest with files and a newer one, 1 second
        // old. The file helper takes the course number n, Save the table index n - 1.
        stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(40 + n, 1, nsGhostTest::Ago(n * 60), 3);
        nsPlayerDbTree::WriteNonPinWithFiles(r, n);
        db.Save(r, n - 1);
        stGhostNonPinPlayerData newer = nsPlayerDbTree::MakeNonPin(50 + n, 1, nsGhostTest::Ago(1), 3);
        db.Save(newer, n - 1);
    }
    const clDateTime before = db.getNonPinDataListDate();
    // Without a clock step the removal could stamp the same time as before, and the date check
    // would prove nothing.
    nsGhostTest::AdvanceClock(10);
    // One call takes the oldest guest of all three filled courses, not a single guest overall; the
    // second call therefore empties them and the third has nothing to remove.
    EXPECT_TRUE(db.removeOldOneNonPinPlayerData());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(db.has(T(T::NPL, 40 + n, 1), enGameCourseId(n))) << n;
        EXPECT_TRUE(db.has(T(T::NPL, 50 + n, 1), enGameCourseId(n))) << n;
        EXPECT_FALSE(ExistsAny(nsGhostData::GetTrailFileName(T(T::NPL, 40 + n, 1), n))) << n;
    }
    EXPECT_NE(db.getNonPinDataListDate(), before);
    EXPECT_TRUE(db.removeOldOneNonPinPlayerData());
    const clDateTime emptied = db.getNonPinDataListDate();
    nsGhostTest::AdvanceClock(10);
    EXPECT_FALSE(db.removeOldOneNonPinPlayerData());
    EXPECT_EQ(db.getNonPinDataListDate(), emptied);

    EXPECT_FALSE(db.removeOldOnePinPlayerData());
    Pin(1, 3);
    Pin(2, 3);  // older
    EXPECT_TRUE(db.removeOldOnePinPlayerData());
    EXPECT_TRUE(db.has(T(T::PPL, 1, 1)));
    EXPECT_FALSE(db.has(T(T::PPL, 2, 1)));

    std::vector<std::string> list = {"a-one", "b-two", "c-two"};
    clGhostManager::searchMatch(list, "two");
    EXPECT_EQ(list, std::vector<std::string>({"a-one", "c-two"}));
    clGhostManager::searchMatch(list, "none");
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
