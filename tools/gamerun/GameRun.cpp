/*
 * Plays one race through the game object with an auto-pilot at the wheel. Begin() sets the engine
 * up and resets the pilot and input, Frame() turns the pilot's wishes into an input record and
 * steps the game once, and Run() repeats Frame() until the race is decided or the frame limit is
 * reached, then collects the result and shuts the engine down. The pilot and input are file-wide
 * state, so only one race can run at a time and Frame() needs a successful Begin() first.
 * FillDefaultSlots() prepares the opponents and belongs before either.
 */
#include "gamerun/GameRun.h"

#include <cfloat>
#include <cstdio>

#include "engine/ekCIdExc.h"
#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"

namespace nsGameRun {

namespace {

// The names are indexed by the state number, so their order must follow the engine's states; a
// number outside 0..10 gives "?".
const char* StateName(int s) {
    static const char* const kNames[] = {"NONE",   "CountDown", "Run",  "Retire", "SlowDown", "StopWait",
                                         "TimeUp", "GoalWait",  "Goal", "Defeat", "Suspend"};
    return s >= 0 && s <= 10 ? kNames[s] : "?";
}

bool Final(int s) {
    return s == ek::EPlayState_Goal || s == ek::EPlayState_TimeUp || s == ek::EPlayState_Retire;
}

// The race's auto-pilot; the engine's machine is rebuilt by every Init.
ek::CMcPilot s_pilot;
clGameInput s_input;

// Place of vehicle slot v among the present slots, by distance to the goal.
int PlaceOf(const ek::S2DInfoPlay& p, int v) {
    // A smaller distance is further ahead. Equal distances share a place: 100, 100 and 250 give
    // places 1, 1 and 3.
    int place = 1;
    for (int k = 0; k < ek::kVehicleSlotNum; ++k)
        if (k != v && p.bPresent[k] && p.fDistance[k] < p.fDistance[v]) ++place;
    return place;
}

}  // namespace

int ParseCourse(const std::string& s) {
    // The empty entry 0 makes the index equal the course number; the search starts at 1, so an
    // empty string gives 0.
    static const char* const kNames[] = {"", "Chicago", "London", "SanFrancisco", "NewYork"};
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '4') return s[0] - '0';
    for (int i = 1; i <= 4; ++i)
        if (s == kNames[i]) return i;
    return 0;
}

// Also false when no row has the level; the slots are left untouched in every false case.
bool FillDefaultSlots(int course, int level) {
    clGhost* chooser = clGhost::getInstance();
    const clGame* game = clGame::getInstance();
    if (!chooser || !game || course < 1 || course > 4 || level < 1 || level > 8) return false;
    int rows[clGhost::EXTRACT_NUM];
    int found = 0;
    for (int r = 0; r < 80 && found < clGhost::EXTRACT_NUM; ++r)
        if (g_default_data_list[course - 1][r].level == level) rows[found++] = r;
    if (found == 0) return false;
    const int own = game->m_pcbId >= 0 && game->m_pcbId <= 3 ? game->m_pcbId : 0;
    for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
        // With fewer rows than slots the rows repeat: three rows fill seven slots as 0, 1, 2, 0,
        // 1, 2, 0. Repeated slots also share the ghost id, which is made from the row number.
        const int r = rows[k % found];
        const stGhostDefaultTableRow& t = g_default_data_list[course - 1][r];
        stGhostExtract* s = chooser->GetExtract(k);
        chooser->ExtractClear(k);
        s->m_pcb = static_cast<uint8_t>(own);
        s->m_skill = static_cast<int8_t>(t.level);
        s->m_car = t.car;
        s->m_db = GHOST_DB_DEFAULT;
        s->m_type = GHOST_TYPE_DEFAULT;
        s->m_id = clGhostId(clGhostId::DEF, r);
        s->m_dress.set(t.color, t.aero, t.fin, t.wing, t.bonnet, t.vinyl, t.wheel);
        stGhostExtract::SetPath(s->m_trail, nsGhostData::GetTrailFileName(t.trail, course, t.level));
        s->m_frame = t.frame;
    }
    return true;
}

void Frame(int frame, float targetKmh) {
    clGame& game = *clGame::getInstance();
    const ek::CMachine& car = *ek::CSeq::GetMachine();
    // From km/h to millimetres per second: 260 becomes about 72222.
    s_pilot.fTargetSpeed = targetKmh / 0.0036f;
    s_pilot.fTargetPX = 0;
    s_pilot.Drive(car);
    stDriveInputFrame in;
    in.m_handle = -s_pilot.fSteer;  // the engine's input record turns the sign
    in.m_accel = s_pilot.fAccel;
    // The brake is all or nothing; exactly 0.5 still counts as released.
    in.m_brake = s_pilot.fBrake > 0.5f ? 1.0f : 0.0f;
    // The pilot's gear on the H-pattern shifter.
    in.m_raw = s_pilot.nGear >= 1 && s_pilot.nGear <= 4 ? clGameInput::kShifterMask & (0x1000u << (s_pilot.nGear - 1))
                                                        : clGameInput::kShifterMask;
    in.m_held = in.m_raw;
    (void)frame;
    s_input.update(in, game.m_raceFinished);
    // The step uses the input just built, and UpdateInfo() follows it so that the copies Run()
    // reads belong to this frame.
    game.CSeqExec(s_input);
    game.UpdateInfo();
}

bool Begin(stResult& res) {
    clGame* game = clGame::getInstance();
    if (!game) return false;
    game->SetSConfigPlay(false);
    ek::SConfigPlay config = game->m_configPlay;
    game->CSeqInit(config);
    res.init = game->m_initStatus;
    // These three flags report refusals, so all must be clear. The bLoad flags don't decide
    // anything here; Run() only prints them.
    res.initOk = !res.init.bSetUp && !res.init.bDoubleInitialize && !res.init.bFrameRate;
    if (!res.initOk) {
        res.trace = "init refused\n";
        // The engine is ended here, so after a false return the caller must not end the race
        // again.
        ek::CSeq::End();
        return false;
    }
    game->m_raceActive = true;
    game->m_raceFinished = false;
    s_pilot = ek::CMcPilot();
    // Must come after CSeqInit(), which rebuilds the machine the pilot starts from.
    s_pilot.SetFirst(*ek::CSeq::GetMachine());
    s_input = clGameInput();
    return true;
}

stResult Run(const stOptions& o) {
    stResult res;
    clGame* game = clGame::getInstance();
    if (!game) {
        res.trace = "no game object\n";
        return res;
    }
    char buf[96];
    if (!Begin(res)) return res;
    const ek::SConfigPlay& config = game->m_configPlay;
    std::string loads;
    for (int i = 0; i < SSeqInitStatus::kTargetNum; ++i) loads += res.init.bLoad[i] ? 'L' : '-';
    std::snprintf(buf, sizeof buf, "course %d car %d load %s\n", config.RaceField.eCourse,
                  config.MyCar.CarType.eCarId, loads.c_str());
    res.trace += buf;

    float start[ek::kVehicleSlotNum];
    // FLT_MAX marks a slot not seen yet. Its start distance is taken on the first frame it is
    // present, so a car that appears late is measured from there.
    for (float& v : start) v = FLT_MAX;
    int lastPlace[ek::kVehicleSlotNum] = {};
    int state = 0;
    for (int frame = 1; frame <= o.maxFrames; ++frame) {
        Frame(frame, o.targetKmh);
        const ek::S2DInfoPlay& p = game->m_info2DPlay;
        for (int v = 0; v < ek::kVehicleSlotNum; ++v)
            if (p.bPresent[v] && start[v] == FLT_MAX) start[v] = p.fDistance[v];
        state = game->m_playState.eState;
        res.frames = frame;
        if (frame % 60 == 0) {
            const int own = ek::CIdExc::nVIdMyCar;
            std::snprintf(buf, sizeof buf, "t=%3d %-9s", frame / 60, StateName(state));
            res.trace += buf;
            bool changed = false;
            int present = 0;
            for (int v = 0; v < ek::kVehicleSlotNum; ++v) {
                if (!p.bPresent[v]) continue;
                const int place = PlaceOf(p, v);
                // A last place of 0 means none so far, so a car's first appearance is no change.
                changed = changed || (lastPlace[v] && lastPlace[v] != place);
                lastPlace[v] = place;
                if (v != own) ++present;
                // The player in slot 0, second, having gone from distance 1000 to 650, prints as "
                // P0=2/350"; other cars have a T.
                std::snprintf(buf, sizeof buf, " %s%d=%d/%.0f", v == own ? "P" : "T", v, place,
                              start[v] - p.fDistance[v]);
                res.trace += buf;
            }
            res.trace += '\n';
            // Counts the second once, however many cars swapped places in it.
            if (changed) ++res.placeChanges;
            if (present > res.targets) res.targets = present;
        }
        // At the goal the place is fixed once the cars around the player are.
        if (state == ek::EPlayState_Goal && game->UpdateResult()) {
            res.goal = true;
            res.place = game->m_playResult.nPlace;
            break;
        }
        // Time-up and retirement stop at once; a goal without a result keeps stepping until
        // UpdateResult() succeeds or the frames run out.
        if (Final(state) && state != ek::EPlayState_Goal) break;
    }
    res.finalState = state;
    const int ownEntry = game->m_pcbId >= 0 && game->m_pcbId <= 3 ? game->m_pcbId : 0;
    for (int i = 0; i < clRaceCarParam::kEntryNum; ++i) {
        ek::SInfoCarDisp d;
        ek::SInfoCarEffect e;
        // Asked before CSeqEnd(), while the engine still runs. The player's own entry has a
        // separate query. Entries 0 and 2 shown give the mask 5.
        const bool shown = i == ownEntry ? ek::CSeq::GetInfoMyCarDisp(&d, &e) : ek::CSeq::GetInfoRivalCarDisp(i, &d, &e);
        if (shown) res.engineEntries |= 1 << i;
        if (game->m_carParam.m_dispValid[i]) res.copiedEntries |= 1 << i;
    }
    game->m_raceFinished = true;
    // After a goal the place is already known, so UpdateResult() isn't called again.
    if (!res.goal && game->UpdateResult()) res.place = game->m_playResult.nPlace;
    game->m_raceActive = false;
    game->CSeqEnd();
    res.end = game->m_endStatus;
    // Places count from 0 and print from 1; -1 means no result, and the line then leaves the place
    // out.
    if (res.place >= 0)
        std::snprintf(buf, sizeof buf, "end %s after %d frames place=%d\n", StateName(state), res.frames,
                      res.place + 1);
    else
        std::snprintf(buf, sizeof buf, "end %s after %d frames\n", StateName(state), res.frames);
    res.trace += buf;
    return res;
}

}  // namespace nsGameRun
