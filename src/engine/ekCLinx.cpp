/*
 * Keeps a battle in step with up to three other cabinets through one send buffer and four receive
 * slots. ReqRecv copies a slot into Recv once its sum, counter and values pass; DriveAck advances
 * the start handshake from that copy, and Compensate moves its cars forward in place by the
 * estimated delay, so a fresh copy belongs before it. PrepSend writes counters, echoes and the
 * check sum, and ReqSend hands the buffer over. CLinx::Init must run first, since the cabinets
 * index the packet arrays by nSelfPcbId.
 */
#include "engine/ekCLinx.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekDebug.h"

namespace ek {

namespace {

// The buffers used without a link port: a single race sends into nothing.
alignas(8) unsigned char OwnSend[1024];
alignas(8) unsigned char OwnRecv[4][1024];
// Only the pointer is kept, so the installed table has to stay alive until SetPort gets another
// one or null.
const SLxPort* Port = nullptr;

int clampId(int id) { return id < 0 ? 0 : (id > 3 ? 3 : id); }

}  // namespace

void CLinx::SetPort(const SLxPort* port) { Port = port; }
const SLxPort* CLinx::GetPort() { return Port; }

SLxPacket* CLinx::GetSend() {
    // Each function pointer is tested apart from the table, so a partly filled table falls back to
    // the own buffer.
    void* p = (Port && Port->GetSendPacket) ? Port->GetSendPacket() : OwnSend;
    return static_cast<SLxPacket*>(p);
}

SLxPacket* CLinx::GetRecvBuf(int pcbId) {
    pcbId = clampId(pcbId);
    void* p = (Port && Port->GetReceivePacket) ? Port->GetReceivePacket(pcbId) : OwnRecv[pcbId];
    return static_cast<SLxPacket*>(p);
}

// ---- one linked cabinet ----

void CLxPcb::Init(int pcbId, int playerNo, int targetNum) {
    nPcbId = clampId(pcbId);
    nPlayerNo = playerNo;
    if (targetNum > 3) {
        MesPrint(" FATAL ERROR !!!!!! CLxPcb::Init() : l_nTargetNum OVERFLOW ! (%d)\n", targetNum);
        targetNum = 3;
    }
    nTargetNum = targetNum < 0 ? 0 : targetNum;
    bActive = 1;
    // Every engine's counter starts at 1, so a cleared or never-filled buffer is never taken.
    nRecvFloor = 1;
    ClearRecv();
    Ack_Init();
    Comp_Init();
    Delay_Init(0.7f);
}

void CLxPcb::Ack_Init() {
    nAckState = 0;
    nAck = kAckStart;
}

// The echo comes from the accepted copy: a refused packet never moves the handshake.
void CLxPcb::Ack_Drive() {
    const int32_t e = Recv.nAckEcho[clampId(CLinx::nSelfPcbId)];
    // Two echoes are needed: 0x5A3C0001 coming back raises the number to 0x5A3C0002 and gives
    // state 1, and that one coming back gives state 2. The second echo shows that the partner
    // follows a change.
    switch (nAckState) {
        case 0:
            if (e == nAck) {
                nAck = static_cast<int32_t>(static_cast<uint32_t>(nAck) + 1u);
                nAckState = 1;
            }
            break;
        case 1:
            if (e == nAck) nAckState = 2;
            break;
        default:
            break;
    }
}

// The send arrays are indexed by the receiving cabinet: it finds its own number returned, and ours
// for it, under its own id.
void CLxPcb::Ack_PrepSend() const {
    SLxPacket* s = CLinx::GetSend();
    s->nAckEcho[nPcbId] = Recv.nAck[clampId(CLinx::nSelfPcbId)];
    s->nAck[nPcbId] = nAck;
}

void CLxPcb::Delay_Init(float d) {
    fDelay = d;
    Recv.nCnt = 0;
    Recv.nCntEcho[clampId(CLinx::nSelfPcbId)] = 0;
}

// The round trip is the own counter now minus the own counter the partner sent back; values
// outside 0..10 leave the average alone. The weights make fDelay settle at half the round trip: a
// steady 4 draws it towards 2, the first step from 0.7 giving about 0.709.
void CLxPcb::Delay_Set() {
    const int64_t rtt = static_cast<int64_t>(CLinx::nCnt) - Recv.nCntEcho[clampId(CLinx::nSelfPcbId)];
    if (rtt >= 0 && rtt <= 10) fDelay = fDelay * 0.99333334f + static_cast<float>(rtt) * 0.0033333334f;
}

void CLxPcb::Delay_PrepSend() const { CLinx::GetSend()->nCntEcho[nPcbId] = Recv.nCnt; }

void CLxPcb::Comp_Init() {
    // Six different values, so CompSub_CheckHalt sees no standstill before the history has filled.
    for (int i = 0; i < 6; ++i) nCntHist[i] = i - 6;
    fLag = 0;
    fJitterTime = 0;
    nCompState = 0;
}

void CLxPcb::Comp_Drive() {
    for (int i = 5; i > 0; --i) nCntHist[i] = nCntHist[i - 1];
    nCntHist[0] = Recv.nCnt;
    // The two counters may run apart by a fixed offset, so only the deviation from fLag is used
    // below; 64 bits keep the difference from overflowing.
    const float lag = static_cast<float>(static_cast<int64_t>(CLinx::nCnt) - nCntHist[0]);
    switch (nCompState) {
        case 0:
            fLag = lag;
            nCompState = 1;
            break;
        case 1: {
            // The gain falls from 0.1 at no error to 0.025 at 1, rises to 0.05 at 4, and above 6
            // is 1, so that fLag takes the new lag at once.
            const float e = std::fabs(lag - fLag);
            float gain;
            if (e < 1)
                gain = 1.0f / (30 * e + 10);
            else if (e > 6)
                gain = 1;
            else
                gain = 0.025f * std::sqrt(e);
            fLag += (lag - fLag) * gain;
            if (CompSub_CheckHalt()) nCompState = 2;
            break;
        }
        // While the partner's counter stands still the lag is taken over whole, which keeps the
        // jitter time at 0 instead of pushing its cars ever further ahead.
        case 2:
            fLag = lag;
            if (!CompSub_CheckHalt()) nCompState = 0;
            break;
        default:
            break;
    }
    fJitterTime = (lag - fLag) * CElapse::fBasedT;
}

float CLxPcb::Comp_GetCompTime() const { return fDelay * CElapse::fBasedT + fJitterTime; }

bool CLxPcb::CompSub_CheckJump() const { return static_cast<int64_t>(nCntHist[0]) - nCntHist[1] >= 6; }

bool CLxPcb::CompSub_CheckHalt() const { return nCntHist[0] == nCntHist[5]; }

void CLxPcb::ClearRecv() {
    GetRecvRaw()->ZeroClear();
    Recv.ZeroClear();
}

SLxPacket* CLxPcb::GetRecvRaw() const { return CLinx::GetRecvBuf(nPcbId); }

bool CLxPcb::SetRecvBuf() {
    const SLxPacket& b = *GetRecvRaw();
    const int32_t sum = b.GetSum();
    if (sum != b.nCheckSum) {
        MesPrint("!!!!! FATAL ERROR !!!!!! LxData(PcbId: %d) CORRUPTED at nCnt(cpu)= %d. sum(%x != %x).\n",
                 nPcbId, CLinx::nCnt, static_cast<unsigned>(b.nCheckSum), static_cast<unsigned>(sum));
        return false;
    }
    // Refuses a cleared slot, whose counter is 0 while the floor is 1; the same packet read again
    // still passes.
    if (static_cast<int64_t>(b.nCnt) - nRecvFloor < 0) {
        MesPrint(" (just a warning.) receive Cnt upsetted. ( %d > %d ,  PcbId: %d)\n", nRecvFloor, b.nCnt,
                 nPcbId);
        return false;
    }
    if (!LxPacketValuesAreSane(b, nTargetNum)) {
        MesPrint("!!!!! FATAL ERROR !!!!!! LxData(PcbId: %d) OUT OF RANGE at nCnt(cpu)= %d.\n", nPcbId,
                 CLinx::nCnt);
        return false;
    }
    // A copy by value keeps the address of Recv, so the pointers in pLxPacketTargetAry stay good.
    Recv = b;
    return true;
}

void CLxPcb::PrepSend() const {
    Ack_PrepSend();
    Delay_PrepSend();
}

namespace {

// Position follows constant acceleration: velocity 1000, acceleration 200 and time 0.1 add 101.
// The velocity itself stays as received.
void moveForward(SLxPacketRival& r, float t) {
    r.vPos.x += (r.vVel.x + r.vAcc.x * t * 0.5f) * t;
    r.vPos.y += (r.vVel.y + r.vAcc.y * t * 0.5f) * t;
    r.vPos.z += (r.vVel.z + r.vAcc.z * t * 0.5f) * t;
    r.fOdo += r.fOdoSpeed * t;
}

}  // namespace

void CLxPcb::Compensate() {
    if (!bActive) return;
    Delay_Set();
    Comp_Drive();
    const float t = Comp_GetCompTime();
    moveForward(Recv.MyCar, t);
    for (int i = 0; i < nTargetNum; ++i) moveForward(Recv.Target[i], t);
}

// ---- the table ----

bool CLinx::Init(int selfPcbId, int selfPlayerNo, int lxNum, const int* pcbIds, const int* playerNos,
                 const int* targetNums) {
    bool ok = true;
    nSelfPcbId = clampId(selfPcbId);
    nSelfPlayerNo = selfPlayerNo;
    if (lxNum > 3) {
        MesPrint(" FATAL ERROR !!!!!! CLinx::Init() : LxNum OVERFLOW ! (%d)\n", lxNum);
        lxNum = 3;
        ok = false;
    }
    nLxNum = lxNum < 0 ? 0 : lxNum;
    nCnt = 1;
    for (int i = 0; i < 3; ++i) LxPcb[i].bActive = 0;
    for (int i = 0; i < nLxNum; ++i) LxPcb[i].Init(pcbIds[i], playerNos[i], targetNums[i]);
    ClearSend();
    ClearAllRecv();
    nLxPacketTargetNum = 0;
    for (auto& p : pLxPacketTargetAry) p = nullptr;
    int wanted = 0;
    for (int i = 0; i < nLxNum; ++i)
        for (int m = 0; m < LxPcb[i].nTargetNum; ++m) {
            // Counts past the four that fit so that the overflow shows: three cabinets with two
            // targets each want 6, four get listed and Init returns false.
            ++wanted;
            if (nLxPacketTargetNum < 4) pLxPacketTargetAry[nLxPacketTargetNum++] = &LxPcb[i].Recv.Target[m];
        }
    if (wanted > 4) {
        MesPrint(" FATAL ERROR !!!!!! CLinx::Init() : LxPktTargetNum OVERFLOW ! (%d)\n", wanted);
        ok = false;
    }
    return ok;
}

bool CLinx::CheckAck() {
    for (int i = 0; i < nLxNum; ++i)
        if (!LxPcb[i].Ack_IsOk()) return false;
    return true;
}

void CLinx::DriveAck() {
    for (int i = 0; i < nLxNum; ++i) LxPcb[i].Ack_Drive();
}

void CLinx::ReqRecv() {
    // The slots must be refreshed before they are tested; a refused packet leaves the last
    // accepted one in Recv.
    if (Port && Port->Receive) Port->Receive();
    for (int i = 0; i < nLxNum; ++i) LxPcb[i].SetRecvBuf();
}

void CLinx::Compensate() {
    for (int i = 0; i < nLxNum; ++i) LxPcb[i].Compensate();
}

void CLinx::PrepSend() {
    Delay_PrepSend();
    for (int i = 0; i < nLxNum; ++i) LxPcb[i].PrepSend();
    SLxPacket* s = GetSend();
    // Taken last, because the sum has to cover the counters and echoes just written.
    s->nCheckSum = s->GetSum();
}

bool CLinx::ReqSend() { return (Port && Port->Send) ? Port->Send() : false; }

void CLinx::End() {
    ClearSend();
    ClearAllRecv();
}

void CLinx::ClearAllRecv() {
    for (int i = 0; i < 4; ++i) GetRecvBuf(i)->ZeroClear();
}

void CLinx::ClearSend() { GetSend()->ZeroClear(); }

void CLinx::Delay_PrepSend() {
    SLxPacket* s = GetSend();
    s->nCnt = nCnt;
    s->nCntEcho[nSelfPcbId] = nCnt;
}

void CLinx::PrintLxInfo() {
    MesPrint("LxNum= %d\n", nLxNum);
    MesPrint("    SelfPcbId= %d / ", nSelfPcbId);
    MesPrint("LxPcbId = ( ");
    for (int i = 0; i < nLxNum; ++i) MesPrint("%d, ", LxPcb[i].nPcbId);
    MesPrint(")\n");
    MesPrint("    SelfPlayerNo= %d / ", nSelfPlayerNo);
    MesPrint("LxPlayerNo = ( ");
    for (int i = 0; i < nLxNum; ++i) MesPrint("%d, ", LxPcb[i].nPlayerNo);
    MesPrint(")\n");
}

const CLxPcb* CLinx::FindPcb(int pcbId) {
    for (int i = 0; i < nLxNum; ++i)
        if (LxPcb[i].nPcbId == pcbId) return &LxPcb[i];
    return nullptr;
}

}  // namespace ek
