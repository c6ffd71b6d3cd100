/*
 * Plays one race from start to end without a player and reports on it. Run turns the options into
 * an engine configuration, starts the engine, then feeds it one input record per frame and gathers
 * flags, counters and a text trace from the engine's state. In a battle the link is opened before
 * the engine starts, and each frame first waits for the partners' earlier steps. The helpers that
 * write places and goal times read live engine objects, so Run calls them before it ends the
 * engine.
 */
#include "racerun/RaceRun.h"

#include <cmath>
#include <cstdio>

#include "engine/ekCIdExc.h"
#include "engine/ekCLinx.h"
#include "engine/ekCLxRival.h"
#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekCRival.h"
#include "engine/ekCSpeedKeyer.h"
#include "engine/ekCState.h"
#include "engine/ekCTarget.h"
#include "engine/ekCTimeKeeper.h"
#include "engine/ekConfigChecker.h"
#include "engine/ekDebug.h"
#include "engine/ekSeq.h"
#include "engine/ekSeqTable.h"
#include "game/GameInput.h"
#include "racerun/LinkPort.h"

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

// Tells DumpSink where to write, as the sink's arguments carry no target. It is set only while Run
// prints the configuration; when null, the text is dropped.
std::string* s_pDumpOut = nullptr;

void DumpSink(int, int, const char* text) {
    if (!s_pDumpOut) return;
    *s_pDumpOut += text;
    // The dump's headings carry no line feed of their own.
    if (s_pDumpOut->empty() || s_pDumpOut->back() != '\n') *s_pDumpOut += '\n';
}

// States after which Run has nothing more to play. Goal is listed too, but Run treats it apart
// because its result may come later.
bool Final(int s) {
    return s == ek::EPlayState_Goal || s == ek::EPlayState_TimeUp || s == ek::EPlayState_Retire;
}

}  // namespace

// Takes the number or the exact name, so "3" and "SanFrancisco" both give 3. Anything else, also
// an empty string, gives 0.
int ParseCourse(const std::string& s) {
    static const char* const kNames[] = {"", "Chicago", "London", "SanFrancisco", "NewYork"};
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '4') return s[0] - '0';
    for (int i = 1; i <= 4; ++i)
        if (s == kNames[i]) return i;
    return 0;
}

// Battle has no name here: Run chooses mode 2 itself when a link address is given.
int ParseMode(const std::string& s) {
    if (s == "single") return 1;
    if (s == "timeattack") return 3;
    return 0;
}

namespace {

bool FiniteRecord(const ek::SLxPacketRival& p) {
    const float v[] = {p.vPos.x, p.vPos.y, p.vPos.z, p.fOdo,   p.fOdoSpeed, p.fPX,     p.vVel.x,
                       p.vVel.y, p.vVel.z, p.vAcc.x, p.vAcc.y, p.vAcc.z,    p.fHeight, p.fEngine};
    for (float x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Each target's and CPU rival's place and odometer, or its goal time at the end.
void AppendTargets(std::string& out, bool end) {
    const ek::CTimeKeeper* tk = ek::CState::pTimeKeeper;
    char buf[96];
    for (int i = 0; i < 7; ++i) {
        // A slot is asked for a rival car only when it holds no target; a slot with neither prints
        // nothing.
        const ek::CTarget* t = ek::CSeq::GetTarget(i);
        const ek::CRivalCar* c = t ? nullptr : ek::CSeq::GetRivalCar(i);
        if ((!t && !c) || !tk) continue;
        const int g = t ? t->nVId : c->nGrid;
        const char kind = t ? 'T' : 'R';
        const float odo = t ? t->GetOdo() : c->GetOdo();
        if (end) {
            // A time of 1000000 or more counts as not having reached the goal.
            if (tk->pGoalTime[g] < 1000000.0f)
                std::snprintf(buf, sizeof buf, " %c%d goal=%.3f", kind, g, tk->pGoalTime[g]);
            else
                std::snprintf(buf, sizeof buf, " %c%d nogoal", kind, g);
        } else {
            // Places count from 0 and odometers in millimetres. A target on grid 2 with place 0
            // and odometer 1234567 prints " T2=1/1234.6".
            std::snprintf(buf, sizeof buf, " %c%d=%d/%.1f", kind, g, tk->pPlace[g] + 1, odo * 0.001f);
        }
        out += buf;
    }
}

// The linked cars' places and odometers, by grid.
void AppendLinked(std::string& out) {
    const ek::CTimeKeeper* tk = ek::CState::pTimeKeeper;
    char buf[64];
    for (int k = 0; k < 7 && tk; ++k) {
        // The index runs over two lists: 0 to 2 are linked rivals, 3 to 6 are linked targets 0 to
        // 3.
        const ek::CLxRival* l = k < 3 ? ek::CSeq::GetLxRival(k) : ek::CSeq::GetLxTarget(k - 3);
        if (!l || !l->IsActive()) continue;
        std::snprintf(buf, sizeof buf, " %c%d=%d/%.1f", k < 3 ? 'L' : 'M', l->nVId, tk->pPlace[l->nVId] + 1,
                      l->GetOdo() * 0.001f);
        out += buf;
    }
}

std::string GoalList() {
    std::string out = "goals";
    char buf[48];
    // Without a time keeper the count is 0 and the list is just "goals".
    const int cars = ek::CState::pTimeKeeper ? ek::CState::pTimeKeeper->nCarNum : 0;
    for (int g = 0; g < cars && g < 8; ++g) {
        const float t = ek::CState::GoalTimeList.fTime[g];
        if (t < 1000000.0f)
            std::snprintf(buf, sizeof buf, " %d:%d/%.3f", g, ek::CState::GoalTimeList.nPlace[g] + 1, t);
        else
            std::snprintf(buf, sizeof buf, " %d:%d/-", g, ek::CState::GoalTimeList.nPlace[g] + 1);
        out += buf;
    }
    return out;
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
    // The configuration gets raw pointers into the strings of o, here and for the trail files, so
    // those strings must stay unchanged during the run.
    cfg.Sampling.pFile = o.record.empty() ? nullptr : o.record.c_str();
    for (size_t i = 0; i < o.targets.size() && i < 7; ++i) {
        cfg.Target.nOwnerPcbAry[i] = 0;
        cfg.Target.pTrailFileAry[i] = o.targets[i].c_str();
    }
    // CPU rivals take the slots after the targets, marked by a null trail file. Two targets and
    // three rivals fill slots 0 to 4; whatever goes past slot 6 is left out.
    for (size_t i = o.targets.size(); i < o.targets.size() + static_cast<size_t>(o.rivals) && i < 7; ++i) {
        cfg.Target.nOwnerPcbAry[i] = 0;
        cfg.Target.pTrailFileAry[i] = nullptr;
    }
    const bool battle = !o.link.empty();
    if (battle) {
        cfg.eGameMode = 2;  // battle
        cfg.Friend.nMyPcbId = o.pcb;
        cfg.Friend.bPcbAry[0] = 0;
        int n = 0;
        for (int p = 0; p < 4; ++p) {
            cfg.Friend.bPcbAry[p] = (o.cabinets >> p & 1) ? 1 : 0;
            n += cfg.Friend.bPcbAry[p];
        }
        // The count includes the own cabinet, hence the minus one: cabinets 7 has three bits set
        // and gives two friends.
        cfg.Friend.nFriendNum = n - 1;
        // The slots filled above carry owner 0 and now pass to this cabinet. This must come before
        // the next loop, where owner 0 really means cabinet 0.
        for (int i = 0; i < 7; ++i)
            if (cfg.Target.nOwnerPcbAry[i] == 0) cfg.Target.nOwnerPcbAry[i] = o.pcb;
        // Each cabinet's rivals follow the targets in cabinet order. With one target, cabinets 3
        // and cabinetRivals {2, 1}, slots 1 and 2 go to cabinet 0 and slot 3 to cabinet 1.
        size_t e = o.targets.size();
        for (int p = 0; p < 4 && p < static_cast<int>(o.cabinetRivals.size()); ++p)
            for (int k = 0; (o.cabinets >> p & 1) && k < o.cabinetRivals[p] && e < 7; ++k, ++e) {
                cfg.Target.nOwnerPcbAry[e] = p;
                cfg.Target.pTrailFileAry[e] = nullptr;
            }
        if (!LinkOpen(o.link, o.pcb)) {
            res.trace = "link refused\n";
            return res;
        }
    }
    const bool others = !o.targets.empty() || o.rivals > 0;
    if (o.dump) {
        s_pDumpOut = &res.trace;
        // The former sink is put back afterwards and the pointer cleared, so later engine messages
        // do not end up in this trace.
        ek::MesSinkFunc before = ek::pMesSink;
        ek::pMesSink = DumpSink;
        ek::Print_ConfigPlay(cfg);
        ek::pMesSink = before;
        s_pDumpOut = nullptr;
    }
    SSeqInitStatus init = ek::CSeq::Init(cfg);
    for (int i = 0; i < 7; ++i) {
        // Bit i stands for slot i, so a load error in slot 2 adds 4.
        if (init.bLoad[i]) res.initStatusLoad |= 1 << i;
        if (init.bCourse[i]) res.initStatusCourse |= 1 << i;
        if (init.bIsCpu[i]) res.initStatusCpu |= 1 << i;
    }
    // A target slot that cannot be used leaves the race going.
    res.initError = init.bError;
    res.initOk = !init.bSetUp && !init.bDoubleInitialize && !init.bFrameRate;
    if (!res.initOk) {
        res.trace = "init refused\n";
        // The receive thread is already running here. Left alone, it would make a later LinkOpen
        // assign over a joinable thread, which terminates the process.
        if (battle) LinkClose();
        return res;
    }

    ek::CMcPilot pilot;
    pilot.SetFirst(*ek::CSeq::GetMachine());
    // Converts km/h to millimetres per second: 180 / 0.0036 is 50000, or 50 m/s.
    pilot.fTargetSpeed = o.targetKmh / 0.0036f;
    clGameInput in;
    char line[256];
    const bool recording = !o.speedTable.empty();
    if (recording) res.speedTableOk = ek::CSpeedKeyer::FileOpen(o.speedTable.c_str());
    int state = 0;
    int waitMs = o.waitMs;
    int lastArea = -1;
    for (int frame = 1; frame <= o.maxFrames; ++frame) {
        const ek::CMachine& car = *ek::CSeq::GetMachine();
        in = clGameInput();
        // Pace takes a new target speed from the car's current area on every frame and keeps the
        // last one when there is no area. Auto stays at the speed set before the loop. Idle sends
        // the default input record.
        switch (o.input) {
            case enInput::Pace:
            case enInput::Auto:
                if (o.input == enInput::Pace && car.Slit.Info.pArea)
                    pilot.fTargetSpeed = car.Slit.Info.pArea->GetSpeedCell(car.GetAZ()).fSpeed[0];
                pilot.fTargetPX = 0;
                pilot.Drive(car);
                in.m_handle = -pilot.fSteer;  // the engine's input record turns the sign
                in.m_accel = pilot.fAccel;
                // The pilot's brake becomes on or off: 0.6 brakes fully, 0.5 not at all.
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
        bool waiting = false;
        if (battle) {
            // At lag 0, frame 10 waits for step 9, since the partners send step 10 only after a
            // wait of their own. Lag 2 makes that step 7. The first frames have no earlier step to
            // wait for and go straight on.
            const int back = frame - 1 - o.lag;
            // A partner that misses its frame is not waited for long again: the run stays bounded.
            if (back >= 1 &&
                !LinkWaitFor(static_cast<uint32_t>(o.cabinets), static_cast<uint32_t>(back), waitMs))
                waitMs = 5;
            // Set before Exec, so that a packet sent during this frame carries its number.
            LinkSetStep(static_cast<uint32_t>(frame));
        }
        if (ek::CSeq::Exec(in).bLinkWaiting) {
            ++res.linkWaitFrames;
            waiting = true;
        }
        if (o.afterExec) o.afterExec();
        if (recording) ek::CSpeedKeyer::Sampling(car.Slit, std::fabs(car.fSpeed));
        for (int k = 0; k < 3; ++k)
            if (const ek::CLxRival* l = ek::CSeq::GetLxRival(k))
                if (l->IsActive()) {
                    // Collected over the whole race: a car seen once keeps its bit, and one value
                    // that is not finite leaves linkedFinite false to the end.
                    res.linkedSeen |= 1 << k;
                    ek::SInfoCarDisp d{};
                    ek::CSeq::GetInfoRivalCarDisp(ek::CIdExc::nVIdLxRivalAry[k], &d, nullptr);
                    res.linkedFinite = res.linkedFinite && std::isfinite(l->GetOdo()) &&
                                       std::isfinite(l->pRecord->vPos.x) && std::isfinite(d.mBody.m[12]);
                }
        ek::SInfoCarCamera cam{}, mirror{};
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMirrorCamera(&mirror);
        res.camerasFinite = res.camerasFinite && Finite(cam) && Finite(mirror);
        if (car.Hit.Course.bHit) ++res.wallFrames;
        // Only changes are noted: areas 1 1 2 2 1 give the path "1 2 1".
        if (car.Slit.Info.pArea && car.Slit.Info.pArea->eAreaId != lastArea) {
            lastArea = car.Slit.Info.pArea->eAreaId;
            res.areaPath += (res.areaPath.empty() ? "" : " ") + std::to_string(lastArea);
        }
        ek::SPlayState ps;
        ek::CSeq::GetPlayState(&ps);
        state = ps.eState;
        res.frames = frame;
        for (int i = 0; i < 7; ++i)
            if (const ek::CRivalCar* c = ek::CSeq::GetRivalCar(i)) {
                ek::SLxPacketRival rec{};
                c->GetLxPacket(&rec);
                res.rivalsFinite = res.rivalsFinite && FiniteRecord(rec);
                // A rival's bit stays once it has been seen stopped, unlike rivalsRacing, which is
                // taken once after the loop.
                if (ek::CSeq::GetRivalAI(i)->eState == ek::ERival_Stop) res.rivalsStopped |= 1 << i;
            }
        // One line is written every 60 frames, counted as a second: frame 180 prints t=3.
        if (frame % 60 == 0) {
            ek::S2DInfoMeter m{};
            ek::CSeq::Get2DInfoMeter(&m);
            std::snprintf(line, sizeof line, "t=%3d %-9s speed=%6.1f km/h odo=%9.1f m gear=%d lamp=%d\n",
                          frame / 60, StateName(state), m.fKmh, car.Slit.fOdo * 0.001f, m.nGear, m.bRevLamp);
            res.trace += line;
            if (others || battle) {
                // The line feed is taken off so that the other cars follow on the same line, and
                // put back after them.
                res.trace.pop_back();
                AppendTargets(res.trace, false);
                AppendLinked(res.trace);
                if (waiting) res.trace += " Link Waiting";
                res.trace += '\n';
            }
        }
        ek::SPlayResult pr{};
        // The goal state alone does not end the loop. Frames go on until the engine also hands out
        // the result; if maxFrames comes first, res.goal stays false and the closing line takes
        // its other form.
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
    // The table counts as good only if opening and closing both succeeded.
    if (recording && !ek::CSpeedKeyer::FileClose()) res.speedTableOk = false;
    if (res.goal && !o.record.empty()) {
        std::snprintf(line, sizeof line, "lap=%.3f s grade=%d\n", res.lapTime, res.skill);
        // Replaces the line feed of the "end" line with a space, so that lap and grade join it.
        res.trace.pop_back();
        res.trace += ' ';
        res.trace += line;
    }
    // Unlike the flags gathered per frame, this shows only which rivals are still racing when the
    // loop has ended.
    for (int i = 0; i < 7; ++i)
        if (const ek::CRivalAI* ai = ek::CSeq::GetRivalAI(i))
            if (ai->eState == ek::ERival_Race) res.rivalsRacing |= 1 << i;
    if (others) {
        res.trace.pop_back();
        AppendTargets(res.trace, true);
        res.trace += '\n';
    }
    if (battle) {
        res.goalList = GoalList();
        res.trace += res.goalList + "\n";
        res.trace += "link";
        for (int k = 0; k < ek::CLinx::nLxNum && k < 3; ++k) {
            res.delay[k] = ek::CLinx::LxPcb[k].fDelay;
            std::snprintf(line, sizeof line, " delay%d=%.3f", ek::CLinx::LxPcb[k].nPcbId, res.delay[k]);
            res.trace += line;
        }
        std::snprintf(line, sizeof line, " waiting=%d linked=%d finite=%d\n", res.linkWaitFrames,
                      res.linkedSeen, res.linkedFinite ? 1 : 0);
        res.trace += line;
        res.trace += "path " + res.areaPath + "\n";
    }
    // The engine ends while the port table is still installed; LinkClose then takes the table away
    // and stops the thread.
    const SSeqEndStatus end = ek::CSeq::End();
    if (battle) LinkClose();
    // A non-zero bTargetSave means that saving failed, so a true targetSave goes with "record not
    // saved".
    res.targetSave = end.bTargetSave != 0;
    if (res.targetSave) res.trace += "record not saved\n";
    return res;
}

}  // namespace nsRaceRun
