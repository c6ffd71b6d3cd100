#include "racerun/RaceRun.h"

#include <cmath>
#include <cstdio>

#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekCState.h"
#include "engine/ekCTarget.h"
#include "engine/ekCTimeKeeper.h"
#include "engine/ekSeq.h"
#include "engine/ekSeqTable.h"
#include "game/GameInput.h"

namespace nsRaceRun {

namespace {

bool Finite(const ek::SInfoCarCamera& c) {
    for (float v : c.mCamera.m)
        if (!std::isfinite(v)) return false;
    return std::isfinite(c.fFov) && std::isfinite(c.fNear);
}

const char* StateName(int s) {
    static const char* const kNames[] = {"NONE",   "CountDown", "Run",  "Retire", "SlowDown", "StopWait",
                                         "TimeUp", "GoalWait",  "Goal", "Defeat", "Suspend"};
    return s >= 0 && s <= 10 ? kNames[s] : "?";
}

bool Final(int s) {
    return s == ek::EPlayState_Goal || s == ek::EPlayState_TimeUp || s == ek::EPlayState_Retire;
}

}  // namespace

int ParseCourse(const std::string& s) {
    static const char* const kNames[] = {"", "Chicago", "London", "SanFrancisco", "NewYork"};
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '4') return s[0] - '0';
    for (int i = 1; i <= 4; ++i)
        if (s == kNames[i]) return i;
    return 0;
}

int ParseMode(const std::string& s) {
    if (s == "single") return 1;
    if (s == "timeattack") return 3;
    return 0;
}

namespace {

// Each target's place and odometer, or its goal time at the end.
void AppendTargets(std::string& out, bool end) {
    const ek::CTimeKeeper* tk = ek::CState::pTimeKeeper;
    char buf[96];
    for (int i = 0; i < 7; ++i) {
        const ek::CTarget* t = ek::CSeq::GetTarget(i);
        if (!t || !tk) continue;
        const int g = t->nVId;
        if (end) {
            if (tk->pGoalTime[g] < 1000000.0f)
                std::snprintf(buf, sizeof buf, " T%d goal=%.3f", g, tk->pGoalTime[g]);
            else
                std::snprintf(buf, sizeof buf, " T%d nogoal", g);
        } else {
            std::snprintf(buf, sizeof buf, " T%d=%d/%.1f", g, tk->pPlace[g] + 1, t->GetOdo() * 0.001f);
        }
        out += buf;
    }
}

}  // namespace

stResult Run(const stOptions& o) {
    stResult res;
    res.timeLimit = o.course >= 1 && o.course <= 4 ? ek::fRestTimeAry[o.course] : 0;
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = o.course;
    cfg.eGameMode = o.mode;
    cfg.MyCar.eAtMt = o.transmission;
    cfg.Friend.nMyPcbId = 0;
    cfg.Friend.bPcbAry[0] = 1;  // the own cabinet takes part
    cfg.bBandOff = o.bandOff ? 1 : 0;
    cfg.Sampling.pFile = o.record.empty() ? nullptr : o.record.c_str();
    for (size_t i = 0; i < o.targets.size() && i < 7; ++i) {
        cfg.Target.nOwnerPcbAry[i] = 0;
        cfg.Target.pTrailFileAry[i] = o.targets[i].c_str();
    }
    SSeqInitStatus init = ek::CSeq::Init(cfg);
    for (int i = 0; i < 7; ++i) {
        if (init.bLoad[i]) res.initStatusLoad |= 1 << i;
        if (init.bCourse[i]) res.initStatusCourse |= 1 << i;
    }
    // A target slot that cannot be used leaves the race going.
    res.initOk = !init.bSetUp && !init.bDoubleInitialize && !init.bFrameRate;
    if (!res.initOk) {
        res.trace = "init refused\n";
        return res;
    }

    ek::CMcPilot pilot;
    pilot.SetFirst(*ek::CSeq::GetMachine());
    pilot.fTargetSpeed = o.targetKmh / 0.0036f;
    clGameInput in;
    char line[256];
    int state = 0;
    for (int frame = 1; frame <= o.maxFrames; ++frame) {
        const ek::CMachine& car = *ek::CSeq::GetMachine();
        in = clGameInput();
        switch (o.input) {
            case enInput::Pace:
            case enInput::Auto:
                if (o.input == enInput::Pace && car.Slit.Info.pArea)
                    pilot.fTargetSpeed = car.Slit.Info.pArea->GetSpeedCell(car.GetAZ()).fSpeed[0];
                pilot.fTargetPX = 0;
                pilot.Drive(car);
                in.m_handle = -pilot.fSteer;  // the engine's input record turns the sign
                in.m_accel = pilot.fAccel;
                in.m_brake = pilot.fBrake > 0.5f ? 1.0f : 0.0f;
                in.m_shiftPos = pilot.nGear - 1;
                break;
            case enInput::Full:
                in.m_accel = 1;
                in.m_shiftPos = 0;
                break;
            case enInput::Idle:
                break;
        }
        ek::CSeq::Exec(in);
        if (o.afterExec) o.afterExec();
        ek::SInfoCarCamera cam{}, mirror{};
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMirrorCamera(&mirror);
        res.camerasFinite = res.camerasFinite && Finite(cam) && Finite(mirror);
        if (car.Hit.Course.bHit) ++res.wallFrames;
        ek::SPlayState ps;
        ek::CSeq::GetPlayState(&ps);
        state = ps.eState;
        res.frames = frame;
        if (frame % 60 == 0) {
            ek::S2DInfoMeter m{};
            ek::CSeq::Get2DInfoMeter(&m);
            std::snprintf(line, sizeof line, "t=%3d %-9s speed=%6.1f km/h odo=%9.1f m gear=%d lamp=%d\n",
                          frame / 60, StateName(state), m.fKmh, car.Slit.fOdo * 0.001f, m.nGear, m.bRevLamp);
            res.trace += line;
            if (!o.targets.empty()) {
                res.trace.pop_back();
                AppendTargets(res.trace, false);
                res.trace += '\n';
            }
        }
        ek::SPlayResult pr{};
        if (state == ek::EPlayState_Goal && ek::CSeq::GetPlayResult(&pr)) {
            res.goal = true;
            res.place = pr.nPlace;
            res.goalTime = pr.fGoalTime;
            res.skill = pr.nSkillGrade;
            res.lapTime = pr.fLapTime;
            break;
        }
        if (Final(state) && state != ek::EPlayState_Goal) break;
    }
    res.finalState = state;
    if (res.goal)
        std::snprintf(line, sizeof line,
                      "end Goal place=%d goal_time=%.3f s limit=%.0f s skill=%d walls=%d\n", res.place + 1,
                      res.goalTime, res.timeLimit, res.skill, res.wallFrames);
    else
        std::snprintf(line, sizeof line, "end %s after %d frames walls=%d\n", StateName(state), res.frames,
                      res.wallFrames);
    res.trace += line;
    if (res.goal && !o.record.empty()) {
        std::snprintf(line, sizeof line, "lap=%.3f s grade=%d\n", res.lapTime, res.skill);
        res.trace.pop_back();
        res.trace += ' ';
        res.trace += line;
    }
    if (!o.targets.empty()) {
        res.trace.pop_back();
        AppendTargets(res.trace, true);
        res.trace += '\n';
    }
    const SSeqEndStatus end = ek::CSeq::End();
    res.targetSave = end.bTargetSave != 0;
    if (res.targetSave) res.trace += "record not saved\n";
    return res;
}

}  // namespace nsRaceRun
