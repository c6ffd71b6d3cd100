// Records the player's run of one Time Attack race driven by the auto-pilot at
// the given frame rate, as the headless race program drives it.
#pragma once

#include <string>

#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekCState.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"

namespace nsBench {

inline bool RecordRun(int course, float fps, const std::string& path) {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.fFrameRate = fps;
    cfg.RaceField.eCourse = course;
    cfg.eGameMode = 3;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.bPcbAry[0] = 1;
    cfg.Sampling.pFile = path.c_str();
    if (ek::CSeq::Init(cfg).bError) return false;
    ek::CMcPilot pilot;
    pilot.SetFirst(*ek::CSeq::GetMachine());
    pilot.fTargetSpeed = 260 / 0.0036f;
    for (int frame = 0; frame < static_cast<int>(fps * 275); ++frame) {
        pilot.fTargetPX = 0;
        pilot.Drive(*ek::CSeq::GetMachine());
        clGameInput in;
        in.m_handle = -pilot.fSteer;
        in.m_accel = pilot.fAccel;
        in.m_brake = pilot.fBrake > 0.5f ? 1.0f : 0.0f;
        in.m_shiftPos = pilot.nGear - 1;
        ek::CSeq::Exec(in);
        if (ek::CState::eState == ek::EPlayState_Goal) break;
    }
    return !ek::CSeq::End().bError;
}

}  // namespace nsBench
