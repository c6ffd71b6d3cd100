// The merge judgement over four cabinets' target lists: superseded PIN
// records, the plan's order and sources, the store limits, need masks, the
// work flag, entries that are not what they say; and its time slices.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "game/ghost/GhostPlayerData.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/AppSystem.h"
#include "system/FiberManager.h"

namespace {

using tdList = std::map<int, stNetTargetEntry>;

clDateTime Day(int d, int hour = 12) { return clDateTime(2026, 5, d, hour, 0, 0, 0, 0); }

stNetTargetEntry Entry(stMergeJudgeData& j, int kind, int course) {
    j.m_kind = kind;
    j.m_course = course;
    stNetTargetEntry e;
    std::memcpy(static_cast<void*>(&e), &j, sizeof e);
    return e;
}
stNetTargetEntry Pin(int number, int pcb, const clDateTime& date, long long pin = -1) {
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(number, pcb, date, pin);
    stMergeJudgeData j;
    r.GetMergeJudgeData(j);
    return Entry(j, 0, 0);
}
stNetTargetEntry Guest(int number, int pcb, const clDateTime& date, int courseIndex) {
    stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(number, pcb, date);
    stMergeJudgeData j;
    r.GetMergeJudgeData(j);
    return Entry(j, 1, courseIndex);
}
void Add(tdList& l, const stNetTargetEntry& e) { l[static_cast<int>(l.size())] = e; }

double Frozen() { return 5.0; }

struct stPlanRow {
    int course;
    clGhostId id;
    int source, need;
    bool skip;
};

class SeqGhostMergeJudgeTest : public ::testing::Test {
protected:
    void SetUp() override { clSeqGhostMergeThread::setClock(&Frozen); }
    void TearDown() override { clSeqGhostMergeThread::setClock(nullptr); }
    void judge(int own, std::vector<bool> party) {
        const tdList* l[4] = {&lists[0], &lists[1], &lists[2], &lists[3]};
        bool p[4] = {party[0], party[1], party[2], party[3]};
        merge.Judge(l, own, p);
    }
    std::vector<stPlanRow> plan() const {
        std::vector<stPlanRow> out;
        for (const auto& kv : merge.m_plan)
            out.push_back({kv.first.course, kv.first.id, kv.second.source, kv.second.need, kv.second.skip});
        return out;
    }
    tdList lists[4];
    clSeqGhostMergeThread merge;
};

clGhostId P(int pcb, int n) { return clGhostId(clGhostId::PPL, n, pcb); }
clGhostId N(int pcb, int n) { return clGhostId(clGhostId::NPL, n, pcb); }

}  // namespace

TEST_F(SeqGhostMergeJudgeTest, PlanStaleListTiesAndNeedMasks) {
    const long long pinA = 111122223333LL, pinC = 444455556666LL;
    // Cabinet 0: PIN A under one id, PIN C, a guest on course 0, a record without a PIN.
    Add(lists[0], Pin(1, 0, Day(2), pinA));
    Add(lists[0], Pin(3, 0, Day(1), pinC));
    Add(lists[0], Guest(4, 0, Day(1), 0));
    Add(lists[0], Pin(6, 0, Day(2)));
    // Cabinet 1: PIN A again, under another id and later; the same guest
    // record with the same date; another record without a PIN; and entries
    // that are not what they say.
    Add(lists[1], Pin(2, 1, Day(3), pinA));
    Add(lists[1], Guest(4, 0, Day(1), 0));
    Add(lists[1], Pin(5, 1, Day(1)));
    Add(lists[1], Entry(*[] {
        static stMergeJudgeData j;
        nsPlayerDbTree::MakeNonPin(9, 1, Day(4)).GetMergeJudgeData(j);
        return &j;
    }(), 0, 0));  // kind 0 with a guest's id
    Add(lists[1], Guest(10, 1, Day(4), 7));  // course 7
    stNetTargetEntry empty;
    Add(lists[1], empty);
    // Cabinet 2 holds nothing; cabinet 3 is not in the party.
    judge(0, {true, true, true, false});

    ASSERT_EQ(merge.m_stale, std::vector<clGhostId>{P(0, 1)});
    const std::vector<stPlanRow> rows = plan();
    const std::vector<stPlanRow> want = {
        // PIN records, newest first, equal dates by id; the superseded one is not planned.
        {-1, P(1, 2), 1, 0b101, false},
        {-1, P(0, 6), 0, 0b110, false},
        {-1, P(0, 3), 0, 0b110, false},
        {-1, P(1, 5), 1, 0b101, false},
        // Held by 0 and 1 with one date: the lower cabinet sends it to 2.
        {0, N(0, 4), 0, 0b100, false},
    };
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].course, want[i].course);
        EXPECT_EQ(rows[i].id, want[i].id);
        EXPECT_EQ(rows[i].source, want[i].source);
        EXPECT_EQ(rows[i].need, want[i].need);
        EXPECT_EQ(rows[i].skip, want[i].skip);
    }
    EXPECT_TRUE(merge.m_work);
    EXPECT_EQ(merge.m_pinInPlan, 4);
    EXPECT_EQ(merge.m_nonPinInPlan, 1);
    EXPECT_EQ(merge.m_toSend, 3);

    // Cabinet 1 computes the same plan and sends its own two.
    clSeqGhostMergeThread other;
    const tdList* l[4] = {&lists[0], &lists[1], &lists[2], &lists[3]};
    bool p[4] = {true, true, true, false};
    other.Judge(l, 1, p);
    EXPECT_EQ(other.m_stale, merge.m_stale);
    EXPECT_EQ(other.m_plan.size(), merge.m_plan.size());
    EXPECT_EQ(other.m_toSend, 2);
}

TEST_F(SeqGhostMergeJudgeTest, StoreLimitsSkipTheOldest) {
    // 1001 PIN records and 201 guests of course 2 over two cabinets, all distinct.
    for (int n = 0; n < 1001; ++n) Add(lists[n % 2], Pin(n + 1, n % 2, Day(1 + n % 28, n % 24), 100000000000LL + n));
    for (int n = 0; n < 201; ++n) Add(lists[n % 2], Guest(n + 1, n % 2, Day(1 + n % 28, n % 24), 2));
    judge(0, {true, true, false, false});
    EXPECT_TRUE(merge.m_stale.empty());
    EXPECT_EQ(merge.m_pinInPlan, 1000);
    EXPECT_EQ(merge.m_nonPinInPlan, 200);
    int skipped = 0;
    for (const auto& kv : merge.m_plan)
        if (kv.second.skip) {
            ++skipped;
            // The oldest of its kind.
            for (const auto& o : merge.m_plan)
                if (o.first.course == kv.first.course) {
                    EXPECT_GE(o.first.date, kv.first.date);
                }
        }
    EXPECT_EQ(skipped, 2);
}

TEST_F(SeqGhostMergeJudgeTest, IdenticalStoresHaveNothingToDo) {
    for (int c = 0; c < 2; ++c) {
        Add(lists[c], Pin(1, 0, Day(2), 123412341234LL));
        Add(lists[c], Guest(2, 1, Day(3), 1));
    }
    judge(1, {true, true, false, false});
    EXPECT_FALSE(merge.m_work);
    EXPECT_EQ(merge.m_toSend, 0);
    EXPECT_EQ(merge.m_plan.size(), 2u);
}

namespace {

double g_now = 0;
double Ticking() {
    g_now += 1e-4;
    return g_now;
}

// The judgement run inside a fiber, counting the frames it gives back.
class clJudgeFiber : public clSeqGhostMergeThread {
public:
    void Run(void*) {
        const tdList* l[4] = {lists, lists + 1, lists + 2, lists + 3};
        bool p[4] = {true, true, false, false};
        Judge(l, 0, p);
        finished = true;
        for (;;) clFiber::Yield();
    }
    tdList* lists = nullptr;
    bool finished = false;
};

}  // namespace

TEST(SeqGhostMergeSliceTest, JudgingYieldsWhenTheSliceIsUsedUp) {
    tdList lists[4];
    for (int n = 0; n < 40000; ++n) Add(lists[n % 2], Guest(n % 20000 + 1, n % 2, Day(1 + n % 28), n % 4));
    for (int mode : {clSeqGhostMergeThread::MODE_ATTRACT, clSeqGhostMergeThread::MODE_BOOT}) {
        SCOPED_TRACE(mode);
        clAppSystem::create();
        {
            clFiberManager manager;
            clSeqGhostMergeThread::setClock(&Ticking);
            g_now = 0;
            clJudgeFiber* f = manager.CreateFiber<clJudgeFiber>();
            ASSERT_NE(f, nullptr);
            f->m_mode = mode;
            f->lists = lists;
            int frames = 0;
            while (!f->finished && frames < 100000) {
                manager.Run();
                ++frames;
            }
            ASSERT_TRUE(f->finished);
            // Each entry reads the clock once and a yield twice: at 0.1 ms a
            // reading, a slice holds about budget / 0.1 ms entries.
            const double budget = mode == clSeqGhostMergeThread::MODE_ATTRACT ? 1.0 / 120.0 : 0.015;
            const double perSlice = budget / 1e-4 + 1;
            const double entries = 40000 + 40000;  // gathering, then planning every entry of its group
            EXPECT_NEAR(frames, entries / perSlice, entries / perSlice * 0.1);
            clSeqGhostMergeThread::setClock(nullptr);
            f->Kill();
            manager.Run();
            manager.Run();
        }
        clAppSystem::destroy();
    }
}
