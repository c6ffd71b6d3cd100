/*
 * Lets linked cabinets agree on one branch at a junction through a three-step exchange of packet
 * states. Exec is the heart: it gathers odometers and this player's side of the road, freezes them
 * in the outgoing packet once a car passes the decision point, then waits on the received states
 * before it averages and decides. The two CheckOtherPcb tests are the barriers between the states.
 * State is static, so Init must reset it for a race, and pJunction and pPlayerSlit must be set
 * before Exec does anything.
 */
#include "engine/ekCBranch.h"

#include "engine/ekCAreaProcessor.h"
#include "engine/ekCLinx.h"
#include "engine/ekCSlit.h"
#include "engine/ekDebug.h"

namespace ek {

void CBranch::Init(int seed) {
    eState = EBranchState_NotCrossed;
    nBattleRandom = seed;
    bAutoDecided = false;
    fAutoDecidedOdo = -1;
}

// True once no linked cabinet still reports NotCrossed; with nLxNum at 0 it is true at once, so a
// lone cabinet passes straight through.
bool CBranch::CheckOtherPcb_SelfCross() {
    for (int i = 0; i < CLinx::nLxNum; ++i)
        if (CLinx::LxPcb[i].GetRecv().Recv.nJctState == EBranchState_NotCrossed) return false;
    return true;
}

// Waits only on SelfCrossed. A cabinet that has already gone back to NotCrossed must count as
// finished, or the last ones in WaitAll would never leave it.
bool CBranch::CheckOtherPcb_WaitAllPcbCrossed() {
    for (int i = 0; i < CLinx::nLxNum; ++i)
        if (CLinx::LxPcb[i].GetRecv().Recv.nJctState == EBranchState_SelfCrossed) return false;
    return true;
}

// On entry b must already hold this cabinet's own report, hence the divisor of nLxNum + 1: two
// links give three reports.
void CBranch::GetAverage(SLxPacketBranch* b) {
    for (int i = 0; i < CLinx::nLxNum; ++i) b->Accumulate(CLinx::LxPcb[i].GetRecv().Recv.Branch);
    b->Divide(CLinx::nLxNum + 1);
}

const char* CBranch::Name_FromState(int s) {
    switch (s) {
        case EBranchState_NONE:
            return "[NONE] ";
        case EBranchState_NotCrossed:
            return "Not   ";
        case EBranchState_SelfCrossed:
            return "SelfCrs";
        case EBranchState_WaitAll:
            return "WaitAll";
        default:
            return "[TRMNL]";
    }
}

void CBranch::PrintStatus() {
    const SLxPacket* s = CLinx::GetSend();
    MesPrint("[%s, %d] :", Name_FromState(eState), CLinx::nCnt);
    MesPrint("%d / ", static_cast<int>(s->fDecideOdo * 0.001f));
    for (int i = 0; i < CLinx::nLxNum; ++i) {
        const SLxPacket& r = CLinx::LxPcb[i].GetRecv().Recv;
        MesPrint("%d(%s, %d),", CLinx::LxPcb[i].nPcbId, Name_FromState(r.nJctState),
                 static_cast<int>(r.fDecideOdo * 0.001f));
    }
}

void CBranch::Exec() {
    if (!pJunction || !pPlayerSlit) return;
    const CSlitAdv& car = *pPlayerSlit;
    SLxPacket* send = CLinx::GetSend();
    SLxPacketBranch b;
    b.Reset();
    const float D = pJunction->GetDecideOdo(car.Info, car.fOdoBase);
    const int self = CLinx::nSelfPcbId;
    b.fOdo[self] = car.fOdo;
    const float width = car.fRightPX - car.fLeftPX;
    // Maps the road's left edge to -1 and its right edge to 1: edges 0 and 8000 with the car at
    // 6000 give 0.5. A road of zero width counts as the middle.
    b.fSide[self] = width != 0 ? (car.fPX - car.fLeftPX) / width * 2 - 1 : 0;
    // A linked cabinet's car counts once a packet of it has been accepted.
    for (int i = 0; i < CLinx::nLxNum; ++i) {
        const CLxPcb& e = CLinx::LxPcb[i];
        b.fOdo[e.nPcbId] = e.Recv.nCnt >= 1 ? e.Recv.MyCar.fOdo : 0;
    }
    // Deciding appends the next stretch of the path, so each junction is decided
    // by the seed once; deciding on every step would run ahead through later forks.
    if (D - 500000 < fGoalOdo && fGoalOdo < D + 500000 && D != fAutoDecidedOdo) {
        bAutoDecided = true;
        fAutoDecidedOdo = D;
        pJunction->DecideBranch((nBattleRandom & 1) != 0);
    }
    switch (eState) {
        case EBranchState_NotCrossed:
            if (b.fOdo[b.GetPcbId_OfMaxOdo()] > D) {
                eState = EBranchState_SelfCrossed;
                // The report is written at the crossing and not refreshed in later states, so the
                // others average the same figures however late their packets arrive.
                send->Branch = b;
                send->fDecideOdo = D;
            }
            break;
        case EBranchState_SelfCrossed:
            if (CheckOtherPcb_SelfCross()) {
                eState = EBranchState_WaitAll;
                // Averages a copy, since the packet must keep this cabinet's raw report for those
                // still collecting.
                SLxPacketBranch avg = send->Branch;
                GetAverage(&avg);
                pJunction->DecideBranch(avg.fSide[avg.GetPcbId_OfMaxOdo()]);
            }
            break;
        case EBranchState_WaitAll:
            if (CheckOtherPcb_WaitAllPcbCrossed()) eState = EBranchState_NotCrossed;
            break;
        default:
            eState = EBranchState_NotCrossed;
            break;
    }
    // Published after the switch, so a new state leaves in the same packet as the report it
    // announces.
    send->nJctState = eState;
    MesFont(0, 0, "Line=%d  state=%s   ", static_cast<int>(D * 0.001f), Name_FromState(eState));
}

}  // namespace ek
