// The junction choice: alone the player's own side picks the branch on the step
// after crossing; a linked cabinet still short of the decision point holds
// the others; a goal near a decision point leaves the choice to the seed.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/AreaFixture.h"
#include "engine/ekCAreaProcessor.h"
#include "engine/ekCBranch.h"
#include "engine/ekCLinx.h"
#include "engine/ekCSlit.h"

namespace {

using nsAreaFixture::Link;
using nsAreaFixture::stArea;

// S (300 m) -> F (300 m, decision 200 m in) -> L | R -> M -> S
struct stFork {
    stArea s{1, 0, 0, 0, 300000, 12};
    stArea f{2, 300000, 0, 0, 300000, 12};
    stArea l{3, 600000, 0, 0, 200000, 8};
    stArea r{4, 600000, 30000, 0, 200000, 8};
    stArea m{5, 800000, 0, 0, 300000, 12};
    stFork() {
        Link(s, 0, f, 0);
        Link(f, 0, l, 0);
        Link(f, 1, r, 0);
        Link(l, 0, m, 0);
        Link(r, 0, m, 1);
        Link(m, 0, s, 0);
        for (stArea* a : {&s, &f, &l, &r, &m}) a->Finish();
    }
};

class Junction : public ::testing::Test {
protected:
    stFork n;
    ek::CAreaProcessorJunction j;
    ek::CSlitAdv car;

    void SetUp() override {
        ek::CLinx::SetPort(nullptr);
        j.Init(&n.s.a);
        car.Init(&j);
        car.SetFirst(&n.s.a, 100000, 0, 0);
        car.fLeftPX = -5000;
        car.fRightPX = 5000;
        car.fPX = 2500;  // side +0.5: the right branch
        ek::CBranch::pJunction = &j;
        ek::CBranch::pPlayerSlit = &car;
        ek::CBranch::fGoalOdo = 5e6f;
        ek::CBranch::Init(0x12345678);
    }
    void TearDown() override {
        ek::CBranch::pJunction = nullptr;
        ek::CBranch::pPlayerSlit = nullptr;
        ek::CLinx::End();
    }
    ek::SAreaData* decided() const { return j.GetPathNum() > 3 ? j.GetPath(3) : nullptr; }
};

TEST_F(Junction, AloneThePlayersSideDecidesOnTheNextStep) {
    ASSERT_TRUE(ek::CLinx::Init(0, 0, 0, nullptr, nullptr, nullptr));
    ASSERT_FLOAT_EQ(j.GetDecideOdo(car.Info, car.fOdoBase), 500000);
    car.fOdo = 499000;
    ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_NotCrossed);
    car.fOdo = 500500;  // step n: crossed
    ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_SelfCrossed);
    EXPECT_EQ(ek::CLinx::GetSend()->nJctState, ek::EBranchState_SelfCrossed);
    EXPECT_FLOAT_EQ(ek::CLinx::GetSend()->fDecideOdo, 500000);
    EXPECT_FLOAT_EQ(ek::CLinx::GetSend()->Branch.fSide[0], 0.5f);
    EXPECT_EQ(decided(), nullptr);
    ek::CBranch::Exec();  // n + 1: decided with the own side
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_WaitAll);
    EXPECT_EQ(decided(), &n.r.a);
    ek::CBranch::Exec();  // n + 2: ready for the next junction
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_NotCrossed);
}

TEST_F(Junction, ALinkedCabinetNotYetCrossedHoldsTheOthers) {
    const int pcb = 1, player = 1, targets = 0;
    ASSERT_TRUE(ek::CLinx::Init(0, 0, 1, &pcb, &player, &targets));
    ek::SLxPacket p;
    std::memset(static_cast<void*>(&p), 0, sizeof(p));
    p.nCnt = 5;
    p.nJctState = ek::EBranchState_NotCrossed;
    p.MyCar.Rot.eOrder = 4;
    p.MyCar.nAreaId = 1;
    p.MyCar.fOdo = 450000;
    p.Branch.fOdo[0] = 500000;  // the partner sees our car too
    p.Branch.fOdo[1] = 450000;
    p.Branch.fSide[1] = -0.9f;
    auto deliver = [&] {
        p.nCheckSum = p.GetSum();
        *ek::CLinx::GetRecvBuf(1) = p;
        ek::CLinx::ReqRecv();
    };
    deliver();
    car.fOdo = 500500;
    for (int i = 0; i < 5; ++i) ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_SelfCrossed);
    EXPECT_EQ(decided(), nullptr);
    // The partner crosses too, with its record; both average the same two reports.
    p.nJctState = ek::EBranchState_SelfCrossed;
    deliver();
    ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_WaitAll);
    // The leader is the own car (side 0.5, halved by the count): still right.
    EXPECT_EQ(decided(), &n.r.a);
    ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_WaitAll);  // the partner still reports self crossed
    p.nJctState = ek::EBranchState_WaitAll;
    deliver();
    ek::CBranch::Exec();
    EXPECT_EQ(ek::CBranch::eState, ek::EBranchState_NotCrossed);
}

TEST_F(Junction, AGoalNearTheDecisionPointLeavesTheChoiceToTheSeed) {
    ASSERT_TRUE(ek::CLinx::Init(0, 0, 0, nullptr, nullptr, nullptr));
    for (int seed : {2, 3}) {
        SCOPED_TRACE(seed);
        SetUp();
        ASSERT_TRUE(ek::CLinx::Init(0, 0, 0, nullptr, nullptr, nullptr));
        ek::CBranch::Init(seed);
        ek::CBranch::fGoalOdo = 800000;     // 300 m past the decision point
        car.fPX = seed & 1 ? -2500 : 2500;  // the player on the other side
        ek::CBranch::Exec();
        EXPECT_TRUE(ek::CBranch::bAutoDecided);
        EXPECT_EQ(decided(), seed & 1 ? &n.r.a : &n.l.a);
        const int path = j.GetPathNum();
        for (int i = 0; i < 10; ++i) ek::CBranch::Exec();
        EXPECT_EQ(j.GetPathNum(), path);  // each junction is decided once
    }
}

}  // namespace
