// The race packet and the link table: the checksum and value checks that stand
// between a peer's bytes and the race, the handshake, the delay estimate, the
// lag filter and the forward move of a linked cabinet's cars.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCLinx.h"
#include "engine/ekCState.h"
#include "engine/ekCTimeKeeper.h"

// libFuzzer's entry point, declared by hand with C linkage so that an ordinary test can call it
// without the fuzzing driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using ek::CLinx;
using ek::CLxPcb;
using ek::SLxPacket;
using ek::SLxPacketRival;

// Fills a car that passes the value checks. The position and velocity agree with the odometer: the
// road runs along -z, so odo 100000 lies at z = -100000 and the speed is -20000 in z. Area id and
// rotation order are set explicitly because an all-zero car would be refused for its area id.
void saneCar(SLxPacketRival& r, float odo) {
    std::memset(static_cast<void*>(&r), 0, sizeof(r));
    r.Rot.eOrder = 4;
    r.vPos = {1000, 0, -odo};
    r.fOdo = odo;
    r.fOdoMax = odo;
    r.fOdoSpeed = 20000;
    r.vVel = {0, 0, -20000};
    r.nAreaId = 1;
}

// A packet as a partner's engine writes it.
SLxPacket partnerPacket(int cnt, int targets = 0) {
    // The memset also clears padding bytes, which matters because the checksum runs over raw
    // bytes. The sum is stored last, so a caller that edits the packet afterwards has to compute
    // it again or the packet is refused.
    SLxPacket p;
    std::memset(static_cast<void*>(&p), 0, sizeof(p));
    p.nCnt = cnt;
    p.eState = 2;
    for (float& t : p.Finish.fGoalTime) t = FLT_MAX;
    saneCar(p.MyCar, 100000);
    for (int i = 0; i < targets; ++i) saneCar(p.Target[i], 90000 + 1000.0f * i);
    p.nCheckSum = p.GetSum();
    return p;
}

// CLinx is static, so its state would leak from one test to the next. SetUp therefore removes any
// port, fixes the frame time and links cabinet 1 with one target; TearDown ends the link again.
class LinkTable : public ::testing::Test {
protected:
    void SetUp() override {
        CLinx::SetPort(nullptr);
        ek::CElapse::fBasedT = 1.0f / 60.0f;
        link(1);
    }
    void TearDown() override { CLinx::End(); }

    // Builds the table afresh with cabinet 0 as ours and cabinet 1 as the only partner. Tests call
    // it again in loops to drop the delay, lag and counters of the previous case. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void link(int targets) {
        const int pcb = 1, player = 1;
        ASSERT_TRUE(CLinx::Init(0, 0, 1, &pcb, &player, &targets));
    }
    // Writes straight into the receive buffer of cabinet 1. Nothing is checked or copied to Recv
    // until SetRecvBuf or ReqRecv runs.
    void deliver(const SLxPacket& p) { *CLinx::GetRecvBuf(1) = p; }
    CLxPcb& entry() { return CLinx::LxPcb[0]; }
};

TEST(ekSLxPacket, ChecksumCountsBytesAsSignedAndZeroClearClearsEverything) {
    SLxPacket p;
    std::memset(static_cast<void*>(&p), 0, sizeof(p));
    EXPECT_EQ(p.GetSum(), 0);
    auto* b = reinterpret_cast<uint8_t*>(&p);
    b[0] = 0x7F;  // the checksum word itself is not summed
    b[4] = 0x01;
    b[547] = 0x7F;
    EXPECT_EQ(p.GetSum(), 128);
    // As signed bytes these count as -128 and -1, taking the sum from 128 to -1. Unsigned bytes
    // would give 511, and two cabinets that disagreed on this would refuse each other's packets.
    b[100] = 0x80;
    b[101] = 0xFF;
    EXPECT_EQ(p.GetSum(), 128 - 128 - 1);
    // A nonzero pattern in every byte, padding included, shows up any part that ZeroClear leaves
    // out.
    std::memset(static_cast<void*>(&p), 0xAB, sizeof(p));
    p.ZeroClear();
    for (size_t i = 0; i < sizeof(p); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(ekSLxPacket, JunctionRecordOperations) {
    ek::SLxPacketBranch a{{5, 7, 7, 3}, {0.5f, -1, 1, 0}};
    EXPECT_EQ(a.GetPcbId_OfMaxOdo(), 1);  // ties go to the lowest id
    ek::SLxPacketBranch z{};
    EXPECT_EQ(z.GetPcbId_OfMaxOdo(), 0);
    ek::SLxPacketBranch d{{0, 0, 0, 9}, {}};
    EXPECT_EQ(d.GetPcbId_OfMaxOdo(), 3);
    ek::SLxPacketBranch b = a;
    // A count of zero or less must leave the record alone, or the averages would become infinite,
    // NaN or change sign. The pair below shows the normal use: 5 accumulated onto 5 and divided by
    // 2 is 5 again.
    b.Divide(0);
    b.Divide(-2);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    b.Accumulate(a);
    b.Divide(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(b.fOdo[i], a.fOdo[i]);
        EXPECT_FLOAT_EQ(b.fSide[i], a.fSide[i]);
    }
    b.Reset();
    EXPECT_EQ(std::memcmp(&z, &b, sizeof(z)), 0);
}

TEST_F(LinkTable, WithoutLinkedCabinetsTheHandshakeHoldsAndNothingIsSent) {
    // With nobody to wait for, CheckAck holds at once and a lone cabinet is not stuck in the
    // handshake. PrepSend still fills a complete packet, with the own counter echoed in the own
    // slot 2, but ReqSend reports that nothing went out.
    ASSERT_TRUE(CLinx::Init(2, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CLinx::CheckAck());
    EXPECT_EQ(CLinx::nLxPacketTargetNum, 0);
    EXPECT_EQ(CLinx::pLxPacketTargetAry[0], nullptr);
    CLinx::ReqRecv();
    CLinx::DriveAck();
    CLinx::Compensate();
    CLinx::PrepSend();
    EXPECT_EQ(CLinx::GetSend()->nCnt, 1);
    EXPECT_EQ(CLinx::GetSend()->nCntEcho[2], 1);
    EXPECT_EQ(CLinx::GetSend()->nCheckSum, CLinx::GetSend()->GetSum());
    EXPECT_FALSE(CLinx::ReqSend());
}

TEST_F(LinkTable, AClearedOrNeverFilledBufferIsNotTakenThoughItsSumMatches) {
    SLxPacket zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
    // A zeroed packet sums to 0 and stores 0, so the checksum cannot tell it from a real one. Its
    // counter and area id, both 0, are values the reception refuses.
    deliver(zero);
    EXPECT_EQ(zero.GetSum(), zero.nCheckSum);
    EXPECT_FALSE(entry().SetRecvBuf());
    deliver(partnerPacket(1, 1));
    EXPECT_TRUE(entry().SetRecvBuf());
    EXPECT_EQ(entry().Recv.nCnt, 1);
}

// Every row is refused and leaves the copy as it was; the sum is fixed up after
// each edit except the first, so only the value checks can catch those.
TEST_F(LinkTable, DamagedAndWildPacketsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        std::function<void(SLxPacket&)> edit;
        bool fixSum;
    };
    const std::vector<Row> rows = {
        {"corrupted byte", [](SLxPacket& p) { reinterpret_cast<uint8_t*>(&p)[300] ^= 0x10; }, false},
        {"counter below the floor", [](SLxPacket& p) { p.nCnt = 0; }, true},
        {"negative counter", [](SLxPacket& p) { p.nCnt = INT32_MIN; }, true},
        {"NaN position", [&](SLxPacket& p) { p.MyCar.vPos.y = nan; }, true},
        {"infinite odo", [&](SLxPacket& p) { p.MyCar.fOdo = inf; }, true},
        {"wild position", [](SLxPacket& p) { p.MyCar.vPos.x = 2e9f; }, true},
        {"wild largest odo", [](SLxPacket& p) { p.MyCar.fOdoMax = -1.5e9f; }, true},
        {"wild lateral position", [](SLxPacket& p) { p.MyCar.fPX = 1.1e9f; }, true},
        {"wild stroke", [](SLxPacket& p) { p.MyCar.fStroke[2] = 5e9f; }, true},
        {"wild height", [](SLxPacket& p) { p.MyCar.fHeight = -2e9f; }, true},
        {"wild velocity", [](SLxPacket& p) { p.MyCar.vVel.z = 2e6f; }, true},
        {"wild odo speed", [](SLxPacket& p) { p.MyCar.fOdoSpeed = -3e6f; }, true},
        {"wild acceleration", [](SLxPacket& p) { p.MyCar.vAcc.x = 2e8f; }, true},
        {"NaN engine value", [&](SLxPacket& p) { p.MyCar.fEngine = nan; }, true},
        {"rotation order 6", [](SLxPacket& p) { p.MyCar.Rot.eOrder = 6; }, true},
        {"rotation order -1", [](SLxPacket& p) { p.MyCar.Rot.eOrder = -1; }, true},
        {"area id 0", [](SLxPacket& p) { p.MyCar.nAreaId = 0; }, true},
        {"area id beyond the table", [](SLxPacket& p) { p.MyCar.nAreaId = 9; }, true},
        {"unused area id", [](SLxPacket& p) { p.MyCar.nAreaId = 5; }, true},
        {"NaN in a used target", [&](SLxPacket& p) { p.Target[0].vVel.x = nan; }, true},
        {"race state 11", [](SLxPacket& p) { p.eState = 11; }, true},
        {"race state -1", [](SLxPacket& p) { p.eState = -1; }, true},
        {"junction state 4", [](SLxPacket& p) { p.nJctState = 4; }, true},
        {"NaN junction odo", [&](SLxPacket& p) { p.Branch.fOdo[1] = nan; }, true},
        {"infinite junction side", [&](SLxPacket& p) { p.Branch.fSide[3] = -inf; }, true},
        {"NaN decision odo", [&](SLxPacket& p) { p.fDecideOdo = nan; }, true},
        {"infinite goal time", [&](SLxPacket& p) { p.Finish.fGoalTime[5] = inf; }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        link(1);
        // A good packet goes in first so that Recv has known contents. Comparing the whole struct
        // afterwards also catches a refusal that comes too late, after part of the bad packet was
        // copied.
        const SLxPacket good = partnerPacket(5, 1);
        deliver(good);
        ASSERT_TRUE(entry().SetRecvBuf());
        SLxPacket bad = partnerPacket(6, 1);
        r.edit(bad);
        if (r.fixSum) bad.nCheckSum = bad.GetSum();
        deliver(bad);
        EXPECT_FALSE(entry().SetRecvBuf());
        EXPECT_EQ(std::memcmp(&entry().Recv, &good, sizeof(good)), 0);
    }
    // Values at the edge of the bounds, FLT_MAX goal times and an unused target's garbage pass.
    link(1);
    SLxPacket edge = partnerPacket(7, 1);
    edge.MyCar.vPos.x = 1e9f;
    edge.MyCar.vVel.x = -1e6f;
    edge.MyCar.vAcc.y = 1e8f;
    // The table was linked with one target, so slot 1 is not in use and its NaN must not cost the
    // whole packet. The other edits sit exactly on a limit, which shows that the limits themselves
    // are allowed.
    edge.Target[1].fOdo = nan;
    edge.eState = 10;
    edge.nJctState = 3;
    edge.nCheckSum = edge.GetSum();
    deliver(edge);
    EXPECT_TRUE(entry().SetRecvBuf());
}

TEST_F(LinkTable, ARefusedPacketKeepsTheCopyWhichStillMovesForward) {
    deliver(partnerPacket(3, 1));
    CLinx::ReqRecv();
    CLinx::Compensate();
    const float pos1 = entry().Recv.MyCar.vPos.z, odo1 = entry().Recv.MyCar.fOdo;
    EXPECT_LT(pos1, -100000);  // moved forward along -z
    EXPECT_GT(odo1, 100000);
    EXPECT_GT(entry().Recv.Target[0].fOdo, 90000);
    SLxPacket bad = partnerPacket(4, 1);
    bad.nCheckSum += 1;
    deliver(bad);
    // Moves our frame counter on by hand, so that the kept copy is one frame older when Compensate
    // runs again. The copy carries on from its already moved position, which is why both values
    // must pass those of the first frame.
    ++CLinx::nCnt;
    CLinx::ReqRecv();
    EXPECT_EQ(entry().Recv.nCnt, 3);
    CLinx::Compensate();
    EXPECT_LT(entry().Recv.MyCar.vPos.z, pos1);
    EXPECT_GT(entry().Recv.MyCar.fOdo, odo1);
}

TEST_F(LinkTable, RoundTripsOfZeroToTenFramesUpdateTheDelay) {
    // The echo holds the counter of ours that the partner last saw, so our counter minus the echo
    // is the round trip. Half of it enters the delay with weight 1/150: for 10 frames, 0.7 *
    // 149/150 + 10/300 = 0.7287. Round trips below 0 or above 10 change nothing.
    for (int rtt = -3; rtt <= 14; ++rtt) {
        SCOPED_TRACE(rtt);
        link(0);
        CLinx::nCnt = 100;
        entry().Recv.nCntEcho[0] = 100 - rtt;
        const float before = entry().fDelay;
        EXPECT_FLOAT_EQ(before, 0.7f);
        entry().Delay_Set();
        if (rtt >= 0 && rtt <= 10)
            EXPECT_NEAR(entry().fDelay, before * 149 / 150 + rtt / 300.0f, 1e-6);
        else
            EXPECT_EQ(entry().fDelay, before);
    }
    // A peer's counter far from ours neither overflows nor counts.
    CLinx::nCnt = INT32_MAX;
    // The true difference is 4294967295, which does not fit in 32 bits, and signed overflow is
    // undefined in C++. The subtraction therefore needs a wider type or a check beforehand.
    entry().Recv.nCntEcho[0] = INT32_MIN;
    const float before = entry().fDelay;
    entry().Delay_Set();
    EXPECT_EQ(entry().fDelay, before);
}

TEST_F(LinkTable, LagFilterGainAndHalt) {
    struct Case {
        // The gain is the share of the error taken over in one frame. An error of 0.5 starts from
        // a smoothed lag of 0.5 against a lag of 1 and gives 0.5 + 0.5 * 0.04 = 0.52; an error of
        // 6 moves by about 0.37; an error of 7 is taken over whole.
        float err, gain;
    };
    for (const Case c :
         {Case{1, 0.025f}, Case{6, 0.025f * std::sqrt(6.0f)}, Case{0.5f, 1 / 25.0f}, Case{7, 1}}) {
        SCOPED_TRACE(c.err);
        link(0);
        CLinx::nCnt = 50;
        entry().Recv.nCnt = 50;
        entry().Comp_Drive();  // state 0: the smoothed lag takes the lag, 0
        ASSERT_EQ(entry().nCompState, 1);
        // A fractional error is made by offsetting the smoothed lag.
        const float lag = std::ceil(c.err);
        entry().fLag = lag - c.err;
        entry().Recv.nCnt = 50 - static_cast<int>(lag);
        entry().Comp_Drive();
        EXPECT_NEAR(entry().fLag, (lag - c.err) + c.err * c.gain, 1e-5);
    }
    // Five frames without a new counter: the filter tracks the lag directly.
    link(0);
    CLinx::nCnt = 10;
    entry().Recv.nCnt = 9;
    // The first call only leaves state 0; the next five see the same partner counter and bring on
    // the halt. Our counter ends at 16 against the partner's 9, so the lag followed directly in
    // state 2 is 7.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entry().nCompState, i == 0 ? 0 : 1) << i;
        entry().Comp_Drive();
        ++CLinx::nCnt;
    }
    EXPECT_TRUE(entry().CompSub_CheckHalt());
    EXPECT_EQ(entry().nCompState, 2);
    entry().Comp_Drive();
    EXPECT_FLOAT_EQ(entry().fLag, static_cast<float>(CLinx::nCnt - 9));
    EXPECT_FLOAT_EQ(entry().fJitterTime, 0);
    entry().Recv.nCnt = CLinx::nCnt;  // packets flow again
    entry().Comp_Drive();
    EXPECT_EQ(entry().nCompState, 0);
    // Seven counters gained in a single step count as a jump, not as ordinary jitter.
    entry().Recv.nCnt += 7;
    entry().Comp_Drive();
    EXPECT_TRUE(entry().CompSub_CheckJump());
}

// The partner echoes what it accepted of our packets; only accepted packets move the handshake.
TEST_F(LinkTable, HandshakeNeedsTwoEchoedValuesFromAcceptedPackets) {
    // The handshake has two steps: state 0 waits for the echo of k, then nAck becomes k + 1 and
    // state 1 waits for the echo of that. Slots are indexed by the cabinet addressed, so the
    // partner's packets carry our echo in slot 0 and ours carry values for it in slot 1.
    const int32_t k = entry().nAck;
    auto echoing = [&](int cnt, int32_t echo) {
        SLxPacket p = partnerPacket(cnt, 1);
        p.nAckEcho[0] = echo;
        p.nCheckSum = p.GetSum();
        return p;
    };
    // The previous race's last packet echoes the start value + 1: state 0 does not take it.
    deliver(echoing(900, k + 1));
    for (int i = 0; i < 3; ++i) {
        CLinx::ReqRecv();
        CLinx::DriveAck();
    }
    EXPECT_EQ(entry().Recv.nCnt, 900);
    EXPECT_EQ(entry().nAckState, 0);
    // A corrupted packet, and a wild one with a fixed-up sum, carrying the awaited echo.
    SLxPacket bad = echoing(2, k);
    // Flipping one bit of the stored sum is enough for a refusal, so the correct echo inside is
    // not read.
    bad.nCheckSum ^= 4;
    deliver(bad);
    CLinx::ReqRecv();
    CLinx::DriveAck();
    EXPECT_EQ(entry().nAckState, 0);
    SLxPacket wild = echoing(2, k);
    wild.MyCar.vVel.x = std::numeric_limits<float>::quiet_NaN();
    wild.nCheckSum = wild.GetSum();
    deliver(wild);
    CLinx::ReqRecv();
    CLinx::DriveAck();
    EXPECT_EQ(entry().nAckState, 0);
    EXPECT_FALSE(CLinx::CheckAck());
    // The real echoes.
    deliver(echoing(3, k));
    // The counter falls from 900 to 3 and the packet is still accepted. Reception must not insist
    // on rising counters, because a partner starts counting again with a new race.
    EXPECT_TRUE(entry().SetRecvBuf());
    CLinx::ReqRecv();
    CLinx::DriveAck();
    EXPECT_EQ(entry().nAckState, 1);
    CLinx::PrepSend();
    EXPECT_EQ(CLinx::GetSend()->nAck[1], k + 1);
    EXPECT_EQ(CLinx::GetSend()->nCntEcho[1], 3);
    deliver(echoing(4, k + 1));
    CLinx::ReqRecv();
    CLinx::DriveAck();
    EXPECT_TRUE(CLinx::CheckAck());
    // What we echo is the partner's value for us, from its accepted packet.
    SLxPacket p = echoing(5, k + 1);
    p.nAck[0] = 0x1234;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    CLinx::PrepSend();
    EXPECT_EQ(CLinx::GetSend()->nAckEcho[1], 0x1234);
    EXPECT_EQ(CLinx::GetSend()->nCheckSum, CLinx::GetSend()->GetSum());
}

TEST_F(LinkTable, InitListsLinkedTargetsWithinTheLimits) {
    const int pcbs[3] = {1, 2, 3}, players[3] = {1, 2, 3}, targets[3] = {3, 5, 0};
    // Init returns false but still leaves a usable table cut to the limits. The 5 targets of
    // cabinet 2 are cut to 3, and the shared list stops at four: three from cabinet 1, then the
    // first of cabinet 2. A null pointer ends the list.
    EXPECT_FALSE(CLinx::Init(0, 0, 3, pcbs, players, targets));  // 3 + 3 > 4
    EXPECT_EQ(CLinx::LxPcb[1].nTargetNum, 3);
    EXPECT_EQ(CLinx::nLxPacketTargetNum, 4);
    EXPECT_EQ(CLinx::pLxPacketTargetAry[3], &CLinx::LxPcb[1].Recv.Target[0]);
    EXPECT_EQ(CLinx::pLxPacketTargetAry[4], nullptr);
    const int four[4] = {1, 2, 3, 0};
    EXPECT_FALSE(CLinx::Init(0, 0, 4, four, four, four));
    EXPECT_EQ(CLinx::nLxNum, 3);
    EXPECT_EQ(CLinx::FindPcb(2), &CLinx::LxPcb[1]);
    EXPECT_EQ(CLinx::FindPcb(0), nullptr);
}

// The game's five functions replace the engine's own buffers.
namespace port {
// The engine reads and writes these raw bytes as SLxPacket, hence the alignment. They sit at
// namespace scope because the port functions below capture nothing and can reach only static
// storage.
alignas(8) unsigned char send[1024];
alignas(8) unsigned char recv[4][1024];
int sends = 0, receives = 0;
}  // namespace port

TEST_F(LinkTable, AnInstalledPortCarriesThePackets) {
    static const ek::SLxPort table = {[] { return 2; }, [] { return static_cast<void*>(port::send); },
                                      [](int id) { return static_cast<void*>(port::recv[id]); },
                                      [] {
                                          ++port::sends;
                                          return true;
                                      },
                                      [] { ++port::receives; }};
    // The port goes in before link, so that Init already works with the game's buffers. The table
    // is static and outlives its use as the installed port.
    CLinx::SetPort(&table);
    link(0);
    const SLxPacket p = partnerPacket(2);
    std::memcpy(port::recv[1], &p, sizeof(p));
    CLinx::ReqRecv();
    EXPECT_EQ(port::receives, 1);
    EXPECT_EQ(entry().Recv.nCnt, 2);
    CLinx::PrepSend();
    EXPECT_TRUE(CLinx::ReqSend());
    EXPECT_EQ(port::sends, 1);
    EXPECT_EQ(reinterpret_cast<SLxPacket*>(port::send)->nCnt, 1);
    CLinx::End();
    // End clears the outgoing packet in the game's buffer as well, so no counter of the finished
    // race stays behind there.
    EXPECT_EQ(reinterpret_cast<SLxPacket*>(port::send)->nCnt, 0);
    CLinx::SetPort(nullptr);
}

// The state machine's link share: the combined goal list and the waits for the other cabinets.
TEST_F(LinkTable, GoalListAndWaitsTakeTheLinkedCabinetIntoAccount) {
    ek::CElapse::fdT = 1.0f / 60;
    ek::CTimeKeeper tk;
    const float odo[2] = {0, 1000000}, times[2] = {100, 0};
    tk.Init(odo, times, 2, 8);
    for (int g = 0; g < 8; ++g) tk.pGoalTime[g] = FLT_MAX;
    // CState holds a plain pointer to this local object, so it has to be reset before the test
    // returns.
    ek::CState::pTimeKeeper = &tk;
    ek::CState::nPlayerGrid = 0;
    ek::CState::bBattle = true;
    link(0);  // the partner's player races on grid 1
    SLxPacket p = partnerPacket(2);
    p.eState = ek::EPlayState_Run;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    // Grid 1 finished here, not yet on the partner: unfinished; grid 2 finished on both.
    tk.pGoalTime[0] = 50;
    tk.pGoalTime[1] = 40;
    tk.pGoalTime[2] = 45;
    p.Finish.fGoalTime[0] = 50;
    p.Finish.fGoalTime[2] = 45;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    ek::CState::Init(false, ek::EPlayState_CountDown);
    ek::CState::eState = ek::EPlayState_GoalWait;
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::GoalTimeList.fTime[1], FLT_MAX);
    // Grid 2 has 45 on each cabinet, which adds up to 90, and grid 0 has 50 + 50 = 100, hence
    // places 0 and 1. Grid 1 has a time on one side only and stays at FLT_MAX, since a sum with a
    // missing half would be meaningless.
    EXPECT_FLOAT_EQ(ek::CState::GoalTimeList.fTime[2], 90);
    EXPECT_EQ(ek::CState::GoalTimeList.nPlace[2], 0);
    EXPECT_EQ(ek::CState::GoalTimeList.nPlace[0], 1);
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_GoalWait);  // the partner's player is still racing
    // The packet carries our own time of 40, not the combined FLT_MAX, because the combined list
    // is built from each side's own times.
    EXPECT_FLOAT_EQ(CLinx::GetSend()->Finish.fGoalTime[1], 40);
    EXPECT_EQ(CLinx::GetSend()->Finish.fGoalTime[3], FLT_MAX);
    // Once the partner reports its own wait, Goal follows.
    p.eState = ek::EPlayState_GoalWait;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    EXPECT_TRUE(ek::CState::CheckGoalOrTimeUp_All());
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Goal);
    // StopWait waits the same way.
    ek::CState::eState = ek::EPlayState_StopWait;
    // SlowDown on the partner's side holds StopWait here, and its TimeUp lets the state move on.
    p.eState = ek::EPlayState_SlowDown;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_StopWait);
    p.eState = ek::EPlayState_TimeUp;
    p.nCheckSum = p.GetSum();
    deliver(p);
    CLinx::ReqRecv();
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_TimeUp);
    ek::CState::pTimeKeeper = nullptr;
    ek::CState::bBattle = false;
}

TEST(ekSLxPacketFuzz, ReceptionTakesOrRefusesAnyBytes) {
    // The fixed seed makes a failure repeatable, as mt19937 yields the same sequence with every
    // standard library. There are no expectations on the result: the test passes if the entry
    // point returns for each input without crashing.
    std::mt19937 rng(20261227);
    std::vector<uint8_t> seed(1 + sizeof(SLxPacket));
    const SLxPacket good = partnerPacket(3, 3);
    std::memcpy(seed.data() + 1, &good, sizeof(good));
    for (int n = 0; n < 4000; ++n) {
        std::vector<uint8_t> b = seed;
        b[0] = static_cast<uint8_t>(rng());
        const int edits = 1 + static_cast<int>(rng() % 6);
        // Edits start at index 1, so the extra leading byte survives them. A cut can shorten the
        // data to that one byte, and the loop must then stop, because the modulo below would
        // divide by zero.
        for (int e = 0; e < edits && b.size() > 1; ++e) {
            const size_t at = 1 + rng() % (b.size() - 1);
            if (rng() % 3 == 0)
                b.resize(at);
            else
                b[at] = static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    // Runs the undamaged packet last, so that the accepting path is covered too.
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
}

}  // namespace
