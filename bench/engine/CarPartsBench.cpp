// Cost of the player car's parts in one frame (drive train, tyres, filters,
// nitro, double throttle, start model, turbo, back-fire, handling and the
// body with its wheels), and of the hit driver's pass over eight bodies.
// Reported as nanoseconds per car per frame.
#include <benchmark/benchmark.h>

#include "engine/ekCBody.h"
#include "engine/ekCBody_Sub.h"
#include "engine/ekCElapse.h"
#include "engine/ekCHandling.h"
#include "engine/ekCHit.h"
#include "engine/ekCNitro.h"
#include "engine/ekCSetting.h"
#include "engine/ekCStart.h"
#include "engine/ekCTire.h"
#include "engine/ekCTrans.h"
#include "engine/ekCTurbo.h"
#include "engine/ekCWAccel.h"

namespace {

// One car's parts wired together by hand instead of through the engine's race. The constructor
// sets each part up from one settings block, and Step passes results from part to part: pedal to
// drive train, wheel speed to tyre, tyre force to speed. The parts, the speed, the road force and
// the frame count all carry over from step to step, so the order of the calls in Step matters.
struct stCar {
    ek::SSettingSet set;
    ek::CTransmission trans;
    ek::CTire tire;
    ek::CAutoAccel autoAccel;
    ek::CAccelLag lag;
    ek::CNitroSwitch nitroSw;
    ek::CNitro nitro;
    ek::CWAccelSwitch wSw;
    ek::CWAccel wAccel;
    ek::CStart start;
    ek::CTurbo turbo;
    ek::CFire fire;
    ek::CHandling handling;
    ek::CBrake brake;
    ek::CBody body;
    ek::CBodyBump bump;
    ek::CBodyWrap wrap;
    // Speed and road force outlive the step: the drive train runs before the tyre and so works
    // with the force of the step before, 0 on the first one.
    float v = 0, road = 0;
    int frame = 0;

    stCar() {
        ek::CSetting::Init();
        static ek::CSetting setting;
        // The block is copied, so each stCar has its own settings, while the static CSetting is
        // built once although this constructor runs again at every restart.
        set = *setting.GetSettingPt(0, 1, false, 9, 9, 1,
                                    ek::STireDimension(ek::SConfigPlay::DefaultCarType()), false);
        trans.Init(set.Engine, set.Wheel, set.Gear, true, 1.0f / 60);
        trans.SetFirst(0);
        trans.TransOn();
        tire.Init(set.Tire);
        lag.Reset();
        nitroSw.Init(3);
        nitro.Clear();
        wAccel.Clear();
        start.SetFirst();
        turbo.Init(3);
        fire.Init();
        handling.Init(set.CounterDrift, set.CounterPower, set.CounterBraking, set.Moment, set.Steer);
        brake.pData = set.fBrake;
        body.Init(set.Body, 0, 120, 300, set.Sway, set.Sway, 1.0f / 60, 1, 1);
        body.SetFirst(geo::CMatrix(), {0, set.Body.fRide, 0});
        bump.Init(set.Body, set.Sway, set.Sway, set.Sus, 9800, 1, 1.0f / 60, 1, 1);
        wrap.Init(set.Body, set.Sway, set.Sway, 1.0f / 60, 1, 1);
    }

    void Step() {
        // Full pedal for 250 frames, then released for 50, so every 300 frames the parts see both
        // acceleration and lift-off.
        const float pedal = (frame % 300) < 250 ? 1.0f : 0.0f;
        float p = lag.Drive(autoAccel.Drive(pedal, false));
        // The gear has to be read before trans.Drive; comparing afterwards is what makes an
        // upshift visible to the turbo and the back-fire in the same step.
        const int gear = trans.nGear;
        trans.Drive(road, 0, p, 0, v, false);
        const bool up = trans.nGear > gear;
        ek::STireInput in = tire.GetTireInput(geo::CAngle(300), v, trans.fWheelW * 300, v, 4900);
        road = -tire.GetForce(in).z;
        // Speed gains force less a constant 300 and a drag growing with its square. With road 5000
        // at standstill that is 4700 / 1.2 / 60, about 65 a step; at v = 30000 the drag term alone
        // is about 415.
        v += (road - 300 - 4.61e-7f * v * v) / 1.2f / 60;
        // With no road force the constant resistance would drive a standing car backwards by about
        // 4 a step.
        if (v < 0) v = 0;
        // Nitro is requested on frames 0, 900, 1800 and 2700 of each 3600.
        const bool shot = nitroSw.Drive(frame % 900 == 0, nitro.IsReady());
        nitro.Drive(shot, p, v, 0.3f, false, v, 500000);
        // While nitro is on, the && skips wSw.Drive altogether, so the switch sees none of those
        // frames' pedal values. Nitro is driven first so that a shot fired in this step already
        // counts.
        const bool w = !nitro.IsOn() && wSw.Drive(p, !wAccel.bActive);
        wAccel.Drive(w, p, 0.3f, false, v);
        start.Drive(trans.GetRevRate(), trans.nGear, true, p, v / 13432.4f);
        turbo.Drive(trans.GetRevRate(), p, up);
        fire.Drive(trans.GetRevRate(), p, up);
        benchmark::DoNotOptimize(handling.GetN2(0.2f, 0.1f, geo::CAngle(300), v, 0, 0, p, 0, 0));
        benchmark::DoNotOptimize(brake.GetG(v));
        ek::CPlain plane;
        body.PreDrive(geo::CMatrix(), {0, set.Body.fRide, -v}, plane, {0.1f, 0.05f}, 0, nitro.fPitch);
        body.PostDrive(plane);
        body.DriveWheel(geo::CAngle(200), trans.aWheel, trans.aWheel);
        bump.PreDrive();
        const float b[4] = {0, 5, 0, 5};
        bump.RequestBump(b);
        bump.PostDrive();
        wrap.PreDrive();
        wrap.PostDrive();
        // After 3600 steps a new car replaces this one, which puts frame and speed back to 0. The
        // rebuild falls inside the timed loop, spread over those steps.
        if (++frame == 3600) *this = stCar();
    }
};

void BM_CarPartsStep(benchmark::State& state) {
    ek::CElapse::fdT = 1.0f / 60;
    // The library may call this function several times with growing iteration counts; being
    // static, the car goes on from the frame where the last call stopped.
    static stCar car;
    for (auto _ : state) car.Step();
    state.SetItemsProcessed(state.iterations());
    // An inverted rate is seconds per iteration: a million steps in 0.5 s give 5e-7, printed as
    // 500n.
    state.counters["ns_per_car_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarPartsStep);

// The driver's pass with its full load: eight cars in a tight pack, so every
// pair passes the circle test and most of them overlap.
void BM_HitDriverEightBodies(benchmark::State& state) {
    ek::CHit bodies[8];
    geo::CMatrix m[8];
    geo::CVector3 pos[8];
    for (int i = 0; i < 8; ++i) {
        m[i].Set(geo::CAngle(i * 1500), 1, geo::CVector3());
        // Two rows of four: body 5 stands at x 1700, z 4000.
        pos[i] = {(i % 4) * 1700.0f, 0, (i / 4) * 4000.0f};
        bodies[i].Init(*ek::pHitBox[1 + i], i, i);
        bodies[i].SetFirstPos(m[i], pos[i]);
    }
    ek::CHitDriver driver;
    for (auto _ : state) {
        // Reset empties the round before the bodies are prepared and registered again; Drive comes
        // last because it works on the registered ones.
        driver.Reset();
        for (int i = 0; i < 8; ++i) {
            bodies[i].Prep(m[i], pos[i], {1000.0f * (i - 4), 0, -20000});
            driver.Regist(&bodies[i]);
        }
        driver.Drive();
        benchmark::DoNotOptimize(bodies[0].Car.vPushBack);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitDriverEightBodies);

}  // namespace

BENCHMARK_MAIN();
