// The step driver in a battle without a partner on the line: the link gate
// holds the race while the packet still carries the cars, and a linked target
// without a record in the link table's list is left out of the race.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ekCLinx.h"
#include "engine/ekCLxRival.h"
#include "engine/ekCMachine.h"
#include "engine/ekCState.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"

namespace {

ek::SConfigPlay Battle() {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 1;
    cfg.eGameMode = 2;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.nMyPcbId = 0;
    cfg.Friend.nFriendNum = 1;
    cfg.Friend.bPcbAry[0] = cfg.Friend.bPcbAry[1] = 1;
    return cfg;
}

TEST(ekSeqBattle, TheLinkGateHoldsTheRaceAndKeepsSendingTheCars) {
    ek::CLinx::SetPort(nullptr);
    ASSERT_EQ(ek::CSeq::Init(Battle()).bError, 0);
    const float odo = ek::CSeq::GetMachine()->Slit.fOdo;
    clGameInput in;
    in.m_accel = 1;
    for (int i = 0; i < 90; ++i) {
        const SSeqExecStatus s = ek::CSeq::Exec(in);
        EXPECT_EQ(s.bLinkWaiting, 1);
        EXPECT_EQ(s.bWarning, 1);
    }
    EXPECT_EQ(ek::CSeq::nCnt, 90);
    EXPECT_NEAR(ek::CSeq::fSec, 1.5f, 1e-3f);
    EXPECT_EQ(ek::CSeq::GetMachine()->Slit.fOdo, odo);
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_CountDown);
    EXPECT_EQ(ek::CLinx::nCnt, 1);
    const ek::SLxPacket& p = *ek::CLinx::GetSend();
    EXPECT_EQ(p.nCheckSum, p.GetSum());
    EXPECT_EQ(p.nCnt, 1);
    EXPECT_NE(p.MyCar.nAreaId, 0);
    EXPECT_TRUE(ek::LxRivalValuesAreSane(p.MyCar));
    EXPECT_EQ(p.eState, 0);  // not written before the handshake
    EXPECT_FALSE(ek::CSeq::GetLxRival(0)->IsActive());
    ek::SInfoCarDisp d{};
    EXPECT_FALSE(ek::CSeq::GetInfoRivalCarDisp(1, &d, nullptr));
    ek::CSeq::End();
}

TEST(ekSeqBattle, ALinkedTargetWithoutARecordIsLeftOut) {
    ek::CLinx::SetPort(nullptr);
    ek::SConfigPlay cfg = Battle();
    cfg.Target.nOwnerPcbAry[0] = 1;  // the partner's: listed
    cfg.Target.nOwnerPcbAry[1] = 2;  // a cabinet not in the race: no record
    ASSERT_EQ(ek::CSeq::Init(cfg).bError, 0);
    EXPECT_EQ(ek::CLinx::nLxPacketTargetNum, 1);
    EXPECT_NE(ek::CSeq::GetLxTarget(0), nullptr);
    EXPECT_EQ(ek::CSeq::GetLxTarget(1), nullptr);
    clGameInput in;
    for (int i = 0; i < 10; ++i) ek::CSeq::Exec(in);
    ek::S2DInfoPlay play{};
    ek::CSeq::Get2DInfoPlay(&play);
    EXPECT_EQ(play.bPresent[5], 0);
    EXPECT_EQ(play.bPresent[4], 1);
    ek::SInfoCarDisp d{};
    ek::SInfoCarHit h{};
    EXPECT_FALSE(ek::CSeq::GetInfoRivalCarDisp(5, &d, nullptr));
    EXPECT_FALSE(ek::CSeq::GetInfoCarHit(5, &h));
    ek::CSeq::End();
}

}  // namespace
