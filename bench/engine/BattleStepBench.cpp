// One battle step of a four-cabinet race: the player, three linked cars and
// four linked targets, the link work included (reception and compensation of
// three partners' packets, assembling the own). The partners' packets are
// written into the engine's own receive slots as their engines would send
// them. Time in microseconds; frame_share is the step's fraction of a frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/ekCLinx.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"

#include "support/CountingNew.h"

namespace {

ek::SConfigPlay Battle() {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 1;
    cfg.eGameMode = 2;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.nMyPcbId = 0;
    cfg.Friend.nFriendNum = 3;
    for (int p = 0; p < 4; ++p) cfg.Friend.bPcbAry[p] = 1;
    // Four target entries of the partners (cabinets 1, 1, 2, 3): linked targets.
    const int owner[4] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) cfg.Target.nOwnerPcbAry[i] = owner[i];
    return cfg;
}

void FillCar(ek::SLxPacketRival& r, float odo, float px) {
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.Rot.eOrder = 4;
    r.vPos = {px, 0, -odo};
    r.fOdo = r.fOdoMax = odo;
    r.fOdoSpeed = 30000;
    r.vVel = {0, 0, -30000};
    r.nAreaId = 1;
}

// Partner p's packet for our frame, echoing our handshake value and counter.
void Partner(int p, int cnt) {
    ek::SLxPacket* b = ek::CLinx::GetRecvBuf(p);
    const ek::CLxPcb* e = ek::CLinx::FindPcb(p);
    const ek::SLxPacket& own = *ek::CLinx::GetSend();
    b->nAckEcho[0] = own.nAck[p];
    b->nAck[0] = 0x1234;
    b->nCntEcho[0] = own.nCnt;
    b->nCnt = cnt;
    b->eState = 2;
    for (float& t : b->Finish.fGoalTime) t = FLT_MAX;
    FillCar(b->MyCar, 20000.0f + 30000.0f * cnt / 60, 1000.0f * p);
    for (int i = 0; i < 3 && e && i < e->nTargetNum; ++i)
        FillCar(b->Target[i], 15000.0f + 30000.0f * cnt / 60, -1000.0f * i);
    b->nCheckSum = b->GetSum();
}

void BM_BattleStepFourCabinets(benchmark::State& state) {
    const ek::SConfigPlay cfg = Battle();
    ek::CSeq::Init(cfg);
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarCamera cam;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    int frames = 0;
    long allocs = 0, steps = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        for (int p = 1; p < 4; ++p) Partner(p, frames + 1);
        ek::CSeq::Exec(in);
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMyCarDisp(&disp, &eff);
        for (int slot = 1; slot < 11; ++slot) ek::CSeq::GetInfoRivalCarDisp(slot, &disp, &eff);
        allocs += g_allocs.load() - before;
        ++steps;
        benchmark::DoNotOptimize(disp);
        if (++frames == 60 * 120) {
            state.PauseTiming();
            ek::CSeq::End();
            ek::CSeq::Init(cfg);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["linked_shown"] = ek::CLinx::nLxPacketTargetNum + ek::CLinx::nLxNum;
    state.counters["handshake_done"] = ek::CLinx::CheckAck() ? 1 : 0;
    ek::CSeq::End();
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / steps : 0;
}
BENCHMARK(BM_BattleStepFourCabinets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
