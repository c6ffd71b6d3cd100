// Races on the fork course set: the free-run stage branches by the player's
// side at every area end, and alone on the junction stage the player's side
// picks the early fork while the seed picks the one near the goal.
#include <gtest/gtest.h>

#include <string>

#include "engine/ekCBranch.h"
#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"
#include "racerun/RaceRun.h"

namespace {

// The areas the player's car drives through, in order, until it enters one
// of the run-outs after the second fork (or the frame bound).
std::string FreeRun(float firstPX, float secondPX) {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 2;
    cfg.eGameMode = 1;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.bPcbAry[0] = 1;  // the own cabinet takes part
    if (ek::CSeq::Init(cfg).bError) return "init refused";
    ek::CMcPilot pilot;
    pilot.SetFirst(*ek::CSeq::GetMachine());
    pilot.fTargetSpeed = 250 / 0.0036f;
    std::string path;
    int last = -1;
    for (int frame = 0; frame < 60 * 180 && last != 6 && last != 7; ++frame) {
        const ek::CMachine& car = *ek::CSeq::GetMachine();
        pilot.fTargetPX = car.Slit.fOdo < 5e6f ? firstPX : secondPX;
        pilot.Drive(car);
        clGameInput in;
        in.m_handle = -pilot.fSteer;
        in.m_accel = pilot.fAccel;
        in.m_brake = pilot.fBrake > 0.5f ? 1.0f : 0.0f;
        in.m_shiftPos = pilot.nGear - 1;
        ek::CSeq::Exec(in);
        const int id = car.Slit.Info.pArea->eAreaId;
        if (id != last) path += (path.empty() ? "" : " ") + std::to_string(last = id);
    }
    ek::CSeq::End();
    return path;
}

TEST(ekSeqFork, FreeRunBranchesByThePlayersSideAtEveryAreaEnd) {
    struct {
        const char* what;
        float first, second;
        const char* path;
    } cases[] = {
        {"right, right", 3000, 3000, "2 4 5 7"},
        {"left, left", -3000, -3000, "2 3 5 6"},
        {"right, then left", 3000, -3000, "2 4 5 6"},
    };
    for (const auto& c : cases) EXPECT_EQ(FreeRun(c.first, c.second), c.path) << c.what;
}

TEST(ekSeqFork, AloneTheSideTakesTheEarlyForkAndTheSeedTheOneNearTheGoal) {
    nsRaceRun::stOptions o;
    o.course = 1;
    const nsRaceRun::stResult r = nsRaceRun::Run(o);
    EXPECT_TRUE(r.goal) << r.trace;
    // Near the centre the player is right of both thresholds; the default seed
    // is even, so the fork 245 m before the goal goes left all the same.
    EXPECT_EQ(r.areaPath, "1 4 5 6") << r.trace;
}

}  // namespace
