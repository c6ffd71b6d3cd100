#include <gtest/gtest.h>

#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using T = clGhostId;

T Ppl(int n) { return T(T::PPL, n, 0); }
T Dmy(int n) { return T(T::DMY, n, 0); }

class GhostMateTest : public ::testing::Test {
protected:
    GhostMateTest() {
        nsGhostTest::SetClock(2026, 6, 1, 12, 0, 0);
        self.Init();
        self.m_header.m_id = Ppl(500);
    }
    ~GhostMateTest() override { clLocale::setSystemClock(nullptr); }

    // A stored PIN player playing under dummy `dummy`, last played `age` seconds ago.
    void Store(int n, int dummy, long long age) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(n, 0, nsGhostTest::Ago(age));
        r.m_dummy = dummy >= 0 ? Dmy(dummy) : T();
        db.Save(r);
    }

    clGhostManager db;
    stGhostPinPlayerData self;
};

TEST_F(GhostMateTest, AddMateFillsFreeThenDummySlotsNeverRealOnes) {
    struct Case {
        const char* what;
        int ppl, dmy;  // mates before: PPL 1.. in slots 0.., then DMY ids
        std::vector<T> ids;
        int pplAfter, dmyAfter;
    };
    const std::vector<Case> cases = {
        {"free slots first", 10, 0, {Ppl(900), Ppl(901)}, 12, 0},
        {"one DMY slot for three", 99, 1, {Ppl(900), Ppl(901), Ppl(902)}, 100, 0},
        {"all real: nothing", 100, 0, {Ppl(900)}, 100, 0},
        {"own, empty and known ids change nothing", 5, 0, {Ppl(500), T(), Ppl(1)}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stGhostPinPlayerData r = self;
        for (int i = 0; i < c.ppl; ++i) r.m_mate[i] = Ppl(i + 1);
        for (int i = 0; i < c.dmy; ++i) r.m_mate[c.ppl + i] = Dmy(i + 1);
        std::vector<T> ids = c.ids;
        r.AddMate(ids);
        EXPECT_EQ(r.GetMateSum(true), c.pplAfter);
        EXPECT_EQ(r.GetMateSum(false) - r.GetMateSum(true), c.dmyAfter);
    }
}

TEST_F(GhostMateTest, DummyIdsResolveToRealIds) {
    Store(1, 11, 60);
    Store(2, 12, 60);
    self.m_mate[0] = Ppl(1);
    std::vector<T> ids = {Dmy(11), Dmy(12), Dmy(13)};
    self.AddMate(ids);
    EXPECT_TRUE(self.HasMate(Ppl(2)));
    EXPECT_TRUE(self.HasMate(Dmy(13)));  // no record plays under it
    EXPECT_FALSE(self.HasMate(Dmy(11)));
    EXPECT_EQ(self.GetMateSum(false), 3);

    stGhostPinPlayerData r = self;
    r.m_mate[5] = Dmy(12);  // already there as PPL 2: the slot is freed
    r.m_mate[6] = Dmy(11);  // PPL 1 also there
    Store(3, 13, 60);
    r.UpdateMateSum();
    EXPECT_EQ(r.m_mate[5], T());
    EXPECT_EQ(r.m_mate[6], T());
    EXPECT_TRUE(r.HasMate(Ppl(3)));
    EXPECT_FALSE(r.HasMate(Dmy(13)));
}

TEST_F(GhostMateTest, CourseMatesCountRefreshAndReplaceInCallerVector) {
    Store(1, 11, 60);
    self.m_course_mate[2][0].m_id = Ppl(7);
    self.m_course_mate[2][0].m_count = 4;
    self.m_course_mate[2][0].m_date.set(nsGhostTest::Ago(86400));
    std::vector<T> ids = {Ppl(7), Dmy(11)};
    self.AddCourseMate(ids, 2);
    EXPECT_EQ(self.m_course_mate[2][0].m_count, 5u);
    EXPECT_EQ(self.m_course_mate[2][0].m_date.get(), clDateTime());
    EXPECT_EQ(ids[1], Ppl(1));  // the DMY id came back as the real one
    EXPECT_TRUE(self.HasCourseMate(Ppl(1), 2));
    EXPECT_FALSE(self.HasCourseMate(Ppl(7), 1));  // other courses untouched
    EXPECT_EQ(self.GetCourseMateBlankIndex(1), 0);
}

TEST_F(GhostMateTest, FullCourseTakesTheLeastRecentlyPlayedDistinctSlots) {
    // 16 stored players; slot 9 played longest ago, then slot 3.
    for (int i = 0; i < 16; ++i) {
        Store(i + 1, -1, i == 9 ? 90000 : (i == 3 ? 80000 : 600 + i));
        self.m_course_mate[0][i].m_id = Ppl(i + 1);
    }
    std::vector<T> ids = {Ppl(100), Ppl(101)};
    self.AddCourseMate(ids, 0);
    EXPECT_EQ(self.m_course_mate[0][9].m_id, Ppl(100));
    // The second one searches only after slot 9 (so not slot 3): the oldest of 10..15.
    EXPECT_EQ(self.GetCourseMateIndex(Ppl(101), 0), 15);
    EXPECT_EQ(self.m_course_mate[0][3].m_id, Ppl(4));
}

TEST_F(GhostMateTest, FullCourseDatedAtTheSearchLimitEnds) {
    // Every stored player's last play is the limit date itself: the search
    // never finds one earlier, returns below its start, and the call ends.
    for (int i = 0; i < 16; ++i) {
        stGhostPinPlayerData r =
            nsPlayerDbTree::MakePin(i + 1, 0, clDateTime(2099, 12, 31, 23, 59, 59, 0, 0));
        db.Save(r);
        self.m_course_mate[1][i].m_id = Ppl(i + 1);
    }
    std::vector<T> ids = {Ppl(100), Ppl(101)};
    self.AddCourseMate(ids, 1);
    // Both land in slot 0, the search's start value: the second one ran out.
    EXPECT_EQ(self.m_course_mate[1][0].m_id, Ppl(101));
    EXPECT_EQ(self.m_course_mate[1][1].m_id, Ppl(2));
}

TEST_F(GhostMateTest, UpdateCourseMateClearsOwnFormerDummy) {
    Store(500, 50, 60);  // the record's own player, dummy 50
    self.m_dummy = Dmy(50);
    self.m_course_mate[3][4].m_id = Dmy(50);
    self.m_course_mate[3][4].m_count = 2;
    self.UpdateCourseMate();
    EXPECT_EQ(self.m_course_mate[3][4].m_id, T());
    EXPECT_EQ(self.m_course_mate[3][4].m_count, 2u);
}

TEST_F(GhostMateTest, PinCourseMatesAndSorter) {
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(3, 0, clDateTime(), 555555555555LL);
    db.Save(r);
    std::vector<tdPinCode> pins = {r.m_pin, nsPlayerDbTree::PinFromDigits("999")};
    self.AddCourseMate(pins, 0);
    EXPECT_TRUE(self.HasCourseMate(Ppl(3), 0));
    EXPECT_EQ(self.GetCourseMateBlankIndex(0), 1);

    stGhostMate a, b;
    a.m_id = Ppl(1);
    b.m_id = Ppl(2);
    b.m_date = a.m_date;
    EXPECT_TRUE(stGhostSorter()(b, a));  // equal count and date: larger number first
    a.m_count = 2;
    EXPECT_TRUE(stGhostSorter()(&a, &b));
}

}  // namespace
