/*
 * Runs one race: Init checks the set-up and builds the cars, course, timing and link, Exec
 * advances them by one frame, and End saves the recording and frees everything. The objects of a
 * race live in g_race, while CState, CIdExc, CLinx, CElapse and CSeq's own statics hold what the
 * parts share. Init must succeed before Exec does anything, and End must come before the next
 * Init. Between steps the game reads results, car poses, cameras and display values through the
 * Get functions, which find the target, CPU rival or linked car behind a vehicle slot.
 */
#include "engine/ekSeq.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "engine/area/ekStageData.h"
#include "engine/ekCBand.h"
#include "engine/ekCBranch.h"
#include "engine/ekCElapse.h"
#include "engine/ekCGhost.h"
#include "engine/ekCHit.h"
#include "engine/ekCHitLogger.h"
#include "engine/ekCIO.h"
#include "engine/ekCIdExc.h"
#include "engine/ekCLinx.h"
#include "engine/ekCLxRival.h"
#include "engine/ekCMachine.h"
#include "engine/ekCMapRunner.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekCRival.h"
#include "engine/ekCSE.h"
#include "engine/ekCSampler.h"
#include "engine/ekCSetting.h"
#include "engine/ekCSettingRival.h"
#include "engine/ekCState.h"
#include "engine/ekCTarget.h"
#include "engine/ekCTimeKeeper.h"
#include "engine/ekDebug.h"
#include "engine/ekReactive.h"
#include "engine/ekRunSaver.h"

namespace ek {

namespace {

// Everything a race owns; created by Init, destroyed by End.
struct stRace {
    CSetting Setting;
    SSettingSet Set{};
    CMachine Machine;
    CIO IO;
    CMcPilot Pilot;
    CAreaProcessorLoop Loop;
    CAreaProcessorStraight Straight;
    CAreaProcessorJunction Junction;
    CAreaProcessorFreeRun FreeRun;
    CAreaProcessorUniDirectional UniLeft{0};
    CAreaProcessorUniDirectional UniRight{1};
    // Points at one of the processors above, inside this same object, so an stRace must stay where
    // it was created.
    CAreaProcessorBase* pProc = nullptr;
    CHitDriver HitDriver;
    CHitLogger HitLogger;
    CWallLogger WallLogger;
    CBandDriver BandDriver;
    CTimeKeeper TimeKeeper;
    CReactive Reactive;
    std::unique_ptr<CMapRunner> MapRunner;  // the debug mode only
    CBurnOutGrid BurnOut;
    // Own target slots: a target car replaying a recorded run, or empty.
    CTargetSetting TargetSettingAry[7];
    std::unique_ptr<CTarget> pTargetAry[7];
    // A target slot without a usable run holds a CPU rival instead.
    CRivalSetting RivalSettingAry[7];
    std::unique_ptr<CRivalAI> pRivalAIAry[7];
    std::unique_ptr<CRivalCar> pRivalCarAry[7];
    // Borrowed from pRivalCarAry, which owns the cars; a slot without a CPU rival stays null.
    CRivalCar* pRivalCarTable[7] = {};  // the drivers' view of the other rivals
    // The other cabinets' player cars and computer-driven cars of a battle.
    CLxRivalSetting LxRivalSettingAry[3];
    std::unique_ptr<CLxRival> pLxRivalAry[3];
    CLxRivalSetting LxTargetSettingAry[4];
    std::unique_ptr<CLxRival> pLxTargetAry[4];
    // Ghost slots: Init leaves them empty.
    CGhostSetting GhostSettingAry[8];
    std::unique_ptr<CGhost> pGhostAry[8];
    float fGhostSecAry[8] = {};
    std::unique_ptr<CSampler> pSampler;  // the player's run, when the set-up names a file
    // Seeds CBranch and is stored with the player's recording, so a later race against that run
    // can start from the same seed.
    uint32_t nBranchSeed = 0x12345678;
    SStageDetail Detail{};
    EPlayState ePilotState = EPlayState_NONE;
    EPlayState eStepState = EPlayState_NONE;  // the state of the previous step
    float fGoalOdo = 0;
};

// Null outside a race. The public getters test it first, and a pointer they return is dead once
// End has reset it.
std::unique_ptr<stRace> g_race;

bool Debug() { return CSeq::pConfig.eGameMode == GAME_MODE_DEBUG; }
bool SingleOrBattle() {
    return CSeq::pConfig.eGameMode == GAME_MODE_SINGLE || CSeq::pConfig.eGameMode == GAME_MODE_BATTLE;
}
// The target car of an own target slot's vehicle slot, or null.
CRivalCar* RivalOfSlot(int slot) {
    if (!g_race) return nullptr;
    // Matches the vehicle slot against the ids of the own targets. The entry found is null when
    // that target replays a recorded run, because Init then builds no CPU rival for it.
    for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i)
        if (CIdExc::nVIdTargetAry[i] == slot) return g_race->pRivalCarAry[i].get();
    return nullptr;
}

// The link record of own target slot i: its target car, else its CPU rival.
void WriteTargetRecords(SLxPacket* p) {
    // The packet has three target records, so a fourth own target is not sent. An index with
    // neither kind of car leaves its record untouched.
    for (int i = 0; i < 3 && i < CIdExc::nTargetNum; ++i) {
        if (g_race->pTargetAry[i])
            g_race->pTargetAry[i]->GetLxPacket(&p->Target[i]);
        else if (g_race->pRivalCarAry[i])
            g_race->pRivalCarAry[i]->GetLxPacket(&p->Target[i]);
    }
}

// Odo of own target slot i's car, target or CPU rival; -FLT_MAX when the slot is empty.
float OpponentOdo(int i) {
    if (g_race->pTargetAry[i]) return g_race->pTargetAry[i]->GetOdo();
    if (g_race->pRivalCarAry[i]) return g_race->pRivalCarAry[i]->GetOdo();
    // Serves as the "no car" mark: callers skip the slot unless the result is greater than
    // -FLT_MAX, a test that a NaN fails too.
    return -FLT_MAX;
}

// Looks through the other cabinets' player cars first, then their target cars. The result can be
// null even for a known slot, because Init leaves out a car whose grid, cabinet id or record is
// not usable.
const CLxRival* LinkedOfSlot(int slot) {
    if (!g_race) return nullptr;
    for (int k = 0; k < CIdExc::nLxRivalNum && k < 3; ++k)
        if (CIdExc::nVIdLxRivalAry[k] == slot) return g_race->pLxRivalAry[k].get();
    for (int k = 0; k < CIdExc::nLxTargetNum && k < 4; ++k)
        if (CIdExc::nVIdLxTargetAry[k] == slot) return g_race->pLxTargetAry[k].get();
    return nullptr;
}

// Visits the linked player cars, then the linked targets, skipping empty entries. It uses g_race
// without a test, so callers need a running race.
template <class F>
void ForEachLinked(F f) {
    for (auto& c : g_race->pLxRivalAry)
        if (c) f(*c);
    for (auto& c : g_race->pLxTargetAry)
        if (c) f(*c);
}

CTarget* TargetOfSlot(int slot) {
    if (!g_race) return nullptr;
    for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i)
        if (CIdExc::nVIdTargetAry[i] == slot) return g_race->pTargetAry[i].get();
    return nullptr;
}

// The states in which Exec lets r.Pilot steer, brake and shift in place of the player.
bool PilotState(EPlayState s) {
    return s == EPlayState_CountDown || s == EPlayState_GoalWait || s == EPlayState_Goal ||
           s == EPlayState_Defeat;
}

}  // namespace

int32_t CSeqCamGoal::nState = 0;
float CSeqCamGoal::fTimer = 0;
SInfoCarCamera CSeqCamGoal::Camera{};

bool CSeq::bIsInitialized = false;
SConfigPlay CSeq::pConfig{};
int32_t CSeq::nCnt = 0;
float CSeq::fSec = 0;
int32_t CSeq::ePlayView = EPlayView_Chase;
bool CSeq::bPlayerVisible = true;
// The player's gear input as read at the start of a step, before the pilot can replace it; the
// meter shows it during the countdown.
int32_t CSeq::nIOGearRaw = 0;
float CSeq::fStartOdo = 0;
// Indexed by grid number 0..7: each car's offset from the common start point along and across the
// road, and its starting speed.
SSeqStartOfs CSeq::StartOfsAry[8];

const CMachine* CSeq::GetMachine() { return g_race ? &g_race->Machine : nullptr; }

const CRivalCar* CSeq::GetRivalCar(int i) {
    return g_race && i >= 0 && i < 7 ? g_race->pRivalCarAry[i].get() : nullptr;
}

const CRivalAI* CSeq::GetRivalAI(int i) {
    return g_race && i >= 0 && i < 7 ? g_race->pRivalAIAry[i].get() : nullptr;
}

const CLxRival* CSeq::GetLxRival(int k) {
    return g_race && k >= 0 && k < 3 ? g_race->pLxRivalAry[k].get() : nullptr;
}

const CLxRival* CSeq::GetLxTarget(int k) {
    return g_race && k >= 0 && k < 4 ? g_race->pLxTargetAry[k].get() : nullptr;
}

const CTarget* CSeq::GetTarget(int i) {
    return g_race && i >= 0 && i < 7 ? g_race->pTargetAry[i].get() : nullptr;
}

const CSampler* CSeq::GetSampler() { return g_race ? g_race->pSampler.get() : nullptr; }

uint32_t CSeq::GetBranchSeed() { return g_race ? g_race->nBranchSeed : 0; }

const CGhost* CSeq::GetGhost(int i) {
    return g_race && i >= 0 && i < 8 ? g_race->pGhostAry[i].get() : nullptr;
}

// Empties the slot before loading, so a run that fails to load leaves no ghost rather than the
// earlier one. A null runFile just clears the slot and counts as success.
bool CSeq::SetGhost(int slot, const char* runFile) {
    if (!g_race || slot < 0 || slot > 7) return false;
    stRace& r = *g_race;
    if (r.pGhostAry[slot]) {
        r.pGhostAry[slot]->End();
        r.pGhostAry[slot].reset();
    }
    if (!runFile) return true;
    // The ghost takes the player's car type and wheel positions, not a car type read from the run.
    const SConfigCarType& c = pConfig.MyCar.CarType;
    const SGhostSettingSet& set = r.GhostSettingAry[slot].GetSettingPt(c.eCarId, STireDimension(c), 0);
    auto gh = std::make_unique<CGhost>();
    if (!gh->Init(slot, set, runFile)) return false;
    // The ghost's time starts from the current fSec, which lets it be added in the middle of a
    // race.
    gh->SetFirst(fSec);
    r.pGhostAry[slot] = std::move(gh);
    return true;
}

// Flags in the returned status do not all mean failure. A double call or a refused set-up returns
// early, while a limited frame rate or an unusable trail file is reported and the race is still
// built.
SSeqInitStatus CSeq::Init(const SConfigPlay& config) {
    // The last race's run is in its file before a new race reads or records.
    RunSaver::Wait();
    SSeqInitStatus S{};
    MesPrint("ek:: SeqInit--\n");
    // A second call without End leaves the running race and its pConfig untouched.
    if (bIsInitialized) {
        S.bDoubleInitialize = 1;
        return S.CheckAll();
    }
    // Copied before the checks, so a refused set-up still replaces the earlier pConfig;
    // bIsInitialized then stays false and Exec does nothing.
    pConfig = config;
    // Written as a negated test so that a NaN rate also becomes 20. A rate of 10 turns into 20 and
    // 300 into 200, which keeps the time step between 0.005 and 0.05 s.
    if (!(pConfig.fFrameRate >= 20)) {
        pConfig.fFrameRate = 20;
        S.bFrameRate = 1;
    } else if (pConfig.fFrameRate > 200) {
        pConfig.fFrameRate = 200;
        S.bFrameRate = 1;
    }
    // A set-up beyond what the race can hold, or a course without an area, is refused
    // before anything indexes the per-grid tables with it.
    const int course = pConfig.RaceField.eCourse;
    if (!CIdExc::Init(pConfig.Friend, pConfig.Target) || course < GAME_COURSE_CHICAGO ||
        course > GAME_COURSE_NEW_YORK) {
        S.bSetUp = 1;
        return S.CheckAll();
    }
    bIsInitialized = true;
    g_race = std::make_unique<stRace>();
    stRace& r = *g_race;
    // Outside battle mode the link is told of zero linked rivals, whatever CIdExc counted.
    CLinx::Init(pConfig.Friend.nMyPcbId, CIdExc::nGridMyCar,
                pConfig.eGameMode == GAME_MODE_BATTLE ? CIdExc::nLxRivalNum : 0, CIdExc::nPcbIdLxRivalAry,
                CIdExc::nGridLxRivalAry, CIdExc::nLxTargetNum_PerCurAry);
    CRivalSetting::StaticInit();
    nIOGearRaw = 0;
    // Cleared for all grids, so one that gets no car in this race does not keep an offset from the
    // last one.
    for (SSeqStartOfs& s : StartOfsAry) s = {0, 0, 0};

    // At 60 frames per second the step is about 0.01667 s and its inverse 60. These are set before
    // any car is built or driven.
    CElapse::fBasedT = CElapse::fdT = 1.0f / pConfig.fFrameRate;
    CElapse::fMul = 1;
    CElapse::fInvdT = 1 / CElapse::fdT;

    Init_AllArea();
    r.BurnOut.Prep(CIdExc::nGridMyCar, CIdExc::nLxRivalNum);
    CSetting::Init();
    r.Reactive.Init();
    if (!Debug()) r.Reactive.bActive = 1;

    r.Detail = GetStageDetail(static_cast<enGameCourseId>(course));
    const SStageDetail& D = r.Detail;
    fStartOdo = D.fStartOdo;
    // Odometers are in millimetres, so the debug goal lies 100,000 km away and is out of practical
    // reach.
    r.fGoalOdo = Debug() ? 1e11f : D.fGoalOdo;
    SAreaData* area = pAreaAry[D.nArea];
    const SStageEntry& stage = StageAry[D.eStage];
    // Picks the processor that links the areas of this stage. Exec and CBranch later compare pProc
    // with FreeRun and Junction to decide whether branching applies, so a new kind of stage has to
    // be considered there as well.
    switch (stage.eJctOperation) {
        case EJctOperation_Straight:
            r.Straight.Init(stage.pAreaAry);
            r.pProc = &r.Straight;
            break;
        case EJctOperation_Junction:
            r.Junction.Init(area);
            r.pProc = &r.Junction;
            break;
        case EJctOperation_FreeRun:
            r.FreeRun.Init(area);
            r.pProc = &r.FreeRun;
            break;
        case EJctOperation_UniDirectionalLeft:
            r.pProc = &r.UniLeft;
            break;
        case EJctOperation_UniDirectionalRight:
            r.pProc = &r.UniRight;
            break;
        default:
            r.Loop.Init(stage.pAreaAry);
            r.pProc = &r.Loop;
            break;
    }

    const SSplitTime P = GetSplitTime(static_cast<enGameMode>(pConfig.eGameMode),
                                      static_cast<EStage>(D.eStage), 0, false, r.fGoalOdo, fStartOdo);
    r.TimeKeeper.Init(P.fOdo, P.fTime, P.nNum, 8);
    // A borrowed pointer into g_race; End sets it to null before the race is freed.
    CState::pTimeKeeper = &r.TimeKeeper;
    CState::nPlayerGrid = CIdExc::nGridMyCar;
    CState::bBattle = pConfig.eGameMode == GAME_MODE_BATTLE;
    CState::fPlayerSpeed = 0;
    nCnt = 0;
    fSec = 0;
    CState::Init(pConfig.eGameMode != GAME_MODE_BATTLE, Debug() ? EPlayState_NONE : EPlayState_CountDown);
    CSeqCamGoal::Init();
    bPlayerVisible = true;
    ePlayView = pConfig.MyCar.eView;

    // The strength depends on the number of opponents of every kind. All opponents share this
    // value, and the player's car gets the same rule further down.
    const SBandData band = pConfig.bBandOff
                               ? CBandSetting::GetNone()
                               : CBandSetting::GetBattleUniversal(CIdExc::nLxRivalNum + CIdExc::nTargetNum +
                                                                  CIdExc::nLxTargetNum);
    if (SingleOrBattle()) {
        // First pass: try to give each own target a recorded run. No file, a failed load or a run
        // from another stage leaves pTargetAry[i] null, and the second pass then puts a CPU rival
        // there.
        for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i) {
            const int g = CIdExc::nGridTargetAry[i], e = CIdExc::nConfigCurTargetAry[i];
            // g is the grid place and e the entry in the set-up's target table. Both index fixed
            // arrays below, so a target with either out of range is left out.
            if (g < 0 || g > 7 || e < 0 || e >= SConfigTarget::kNum) continue;
            StartOfsAry[g] = GetSeqStartOfs_Universal(g);
            const char* file = pConfig.Target.pTrailFileAry[e];
            if (!file) continue;
            STargetSettingSet& set = r.TargetSettingAry[i].GetSettingPt(
                pConfig.Target.CarType[e].eCarId, STireDimension(pConfig.Target.CarType[e]));
            set.Band = band;
            auto t = std::make_unique<CTarget>();
            if (!t->Init(g, set, file, fStartOdo + StartOfsAry[g].fOdo, D.fStartPX + StartOfsAry[g].fPX,
                         8.16f, r.BurnOut.Get(g))) {
                S.bLoad[e] = 1;
                MesPrint(" === CSeq : ERROR ! pTarget couldnot read %s\n", file);
                t->End();
            } else if (!t->Sampler.StageIsValid(D.eStage)) {
                // The run was readable but belongs to another stage, so its road positions would
                // not fit this course.
                S.bCourse[e] = 1;
                const char* a = StageName_FromStage(t->Sampler.eStage);
                const char* b = StageName_FromStage(D.eStage);
                MesPrint(" !!!!!!!!!!! ERROR ! Trail Stage(%s) is not equal RaceField Stage(%s)\n",
                         a ? a : "", b ? b : "");
                t->End();
            } else {
                // Ownership moves to the race here, after both checks, so an entry in pTargetAry
                // is a loaded run for this stage.
                t->SetFirst();
                r.pTargetAry[i] = std::move(t);
            }
        }
        // Second pass: fills what the first left empty. StartOfsAry[g] was already set there,
        // before the file was looked at, so the CPU rival starts from the proper grid place.
        for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i) {
            const int g = CIdExc::nGridTargetAry[i], e = CIdExc::nConfigCurTargetAry[i];
            if (r.pTargetAry[i] || g < 0 || g > 7 || e < 0 || e >= SConfigTarget::kNum) continue;
            S.bIsCpu[i] = 1;
            SRivalSettingSet* set =
                r.RivalSettingAry[i].GetSettingPt(D.eStage, r.fGoalOdo, pConfig.Target.CarType[e].eCarId,
                                                  STireDimension(pConfig.Target.CarType[e]), 2, 2);
            set->Band = band;
            auto ai = std::make_unique<CRivalAI>();
            ai->Init(*set);
            auto car = std::make_unique<CRivalCar>();
            car->Init(g, *set, *r.pProc);
            car->SetFirst(area, fStartOdo + StartOfsAry[g].fOdo, D.fStartPX + StartOfsAry[g].fPX,
                          StartOfsAry[g].fSpeed);
            // One pass with neutral input right after placing the car; the player's car gets the
            // same treatment below. PostDrive works on what PreDrive prepared, so the order
            // matters.
            car->PreDrive(SRivalIO());
            car->PostDrive();
            // Taken before the move below; moving a unique_ptr does not change the address of the
            // car it owns.
            r.pRivalCarTable[i] = car.get();
            r.pRivalAIAry[i] = std::move(ai);
            r.pRivalCarAry[i] = std::move(car);
        }
    }
    // In single mode a recorded opponent in slot 0 supplies the seed its run was recorded with.
    // Otherwise the seed is a constant, so CBranch starts alike in every such race.
    r.nBranchSeed = pConfig.eGameMode == GAME_MODE_SINGLE && r.pTargetAry[0]
                        ? r.pTargetAry[0]->Sampler.nBranchSeed
                        : 0x12345678u;
    if (pConfig.eGameMode == GAME_MODE_BATTLE) {
        for (int k = 0; k < CIdExc::nLxRivalNum && k < 3; ++k) {
            const int pcb = CIdExc::nPcbIdLxRivalAry[k], g = CIdExc::nGridLxRivalAry[k];
            // A skipped car leaves a null entry, which the loops over linked cars and the getters
            // expect.
            if (pcb < 0 || pcb > 3 || g < 0 || g > 7) continue;
            SLxRivalSettingSet& set = r.LxRivalSettingAry[k].GetSettingPt(
                pConfig.Friend.CarType[pcb].eCarId, STireDimension(pConfig.Friend.CarType[pcb]));
            set.Band = band;
            r.pLxRivalAry[k] = std::make_unique<CLxRival>();
            r.pLxRivalAry[k]->Init(static_cast<short>(g), set, r.BurnOut.Get(g));
            r.pLxRivalAry[k]->SetFirst();
        }
        for (int k = 0; k < CIdExc::nLxTargetNum && k < 4; ++k) {
            const int e = CIdExc::nConfigCurLxTargetAry[k], g = CIdExc::nGridLxTargetAry[k];
            if (e < 0 || e >= SConfigTarget::kNum || g < 0 || g > 7) continue;
            // Without a record in the link table's list the car is left out.
            if (k >= CLinx::nLxPacketTargetNum) {
                MesPrint(" === CSeq : WARNING ! LxTarget[%d] has no record: not raced\n", k);
                continue;
            }
            SLxRivalSettingSet& set = r.LxTargetSettingAry[k].GetSettingPt(
                pConfig.Target.CarType[e].eCarId, STireDimension(pConfig.Target.CarType[e]));
            set.Band = band;
            r.pLxTargetAry[k] = std::make_unique<CLxRival>();
            r.pLxTargetAry[k]->Init(static_cast<short>(g), set, r.BurnOut.Get(g));
            r.pLxTargetAry[k]->SetFirst();
        }
    }
    CBranch::Init(static_cast<int>(r.nBranchSeed));
    // Null unless the stage runs on the junction processor. This pointer and pPlayerSlit both
    // point into g_race, so End has to clear them.
    CBranch::pJunction = r.pProc == &r.Junction ? &r.Junction : nullptr;
    CBranch::pPlayerSlit = &r.Machine.Slit;
    CBranch::fGoalOdo = r.fGoalOdo;

    CSetting::fRateFeatureAcc = CSetting::fRateFeatureTop = CSetting::fRateFeatureMu =
        CSetting::fRateFeatureBrake = 1;
    const STireDimension dim(pConfig.MyCar.CarType);
    // The settings are copied into r.Set, so replacing Band below changes this race's copy and not
    // the table entry behind the pointer.
    r.Set = *r.Setting.GetSettingPt(D.eStage, pConfig.MyCar.CarType.eCarId, pConfig.MyCar.bPin != 0, 9, 9,
                                    pConfig.MyCar.eAtMt, dim, false);
    if (SingleOrBattle())
        r.Set.Band = pConfig.bBandOff ? CBandSetting::GetNone()
                                      : CBandSetting::GetBattleUniversal(
                                            CIdExc::nLxRivalNum + CIdExc::nTargetNum + CIdExc::nLxTargetNum);
    const int grid = CIdExc::nGridMyCar;
    StartOfsAry[grid] = GetSeqStartOfs_Universal(grid);
    r.IO.Reset();
    r.Machine.Init(0, r.Set, r.pProc, pConfig.eGameMode == GAME_MODE_SINGLE ? 1 : 0, 1,
                   pConfig.MyCar.nNitroSwitch, Debug() || pConfig.MyCar.bAidOff);
    // With fOdoBase at 0, the distance into the first area and the odometer start from the same
    // value: the start line plus the grid offset.
    SFirstPoint fp;
    fp.nIndex = 0;
    fp.pArea = area;
    fp.fAZ = fStartOdo + StartOfsAry[grid].fOdo;
    fp.fOdoBase = 0;
    fp.fPX = D.fStartPX + StartOfsAry[grid].fPX;
    r.Machine.SetFirstPos(fp, StartOfsAry[grid].fSpeed);
    r.Machine.PreDrive(r.IO);
    r.Machine.PostDrive();
    r.Pilot.SetFirst(r.Machine);

    for (float& t : r.fGhostSecAry) t = 0;
    r.HitDriver.Reset();
    // Band registration happens once, after all cars exist, unlike the hit list that Exec rebuilds
    // in each step. Ghosts are not registered, so one added later by SetGhost has no part in it.
    r.BandDriver.Init(fStartOdo, r.fGoalOdo, 8);
    r.BandDriver.Regist(&r.Machine.Band);
    for (auto& c : r.pLxRivalAry)
        if (c) r.BandDriver.Regist(&c->Band);
    for (auto& t : r.pTargetAry)
        if (t) r.BandDriver.Regist(&t->Band);
    for (auto& c : r.pRivalCarAry)
        if (c) r.BandDriver.Regist(&c->Band);
    for (auto& c : r.pLxTargetAry)
        if (c) r.BandDriver.Regist(&c->Band);

    // The longest recording: the time limit and 15.16 s in the single and battle modes.
    if (pConfig.eGameMode >= GAME_MODE_SINGLE && pConfig.eGameMode <= GAME_MODE_DEBUG &&
        pConfig.Sampling.pFile) {
        const float longest = SingleOrBattle() ? P.fTime[0] + 15.16f : 270.0f;
        r.pSampler = std::make_unique<CSampler>();
        r.pSampler->Reset(pConfig.Sampling.pFile);
        r.pSampler->SamplingConfig(longest, pConfig.fFrameRate, 3, 8.16f);
        r.pSampler->SamplingStart(D.eStage, r.fGoalOdo, r.nBranchSeed);
    }
    r.eStepState = r.ePilotState = CState::eState;
    if (Debug()) {
        r.MapRunner = std::make_unique<CMapRunner>();
        r.MapRunner->Init(*r.pProc);
        r.MapRunner->SetFirst(area, D.fStartOdo, D.fStartPX);
    }

    CSE::Init();
    CSE::Mc_Load(pConfig.MyCar.CarType.eCarId, 0, 0);
    CSE::Mc_Start();
    CIdExc::PrintGrid();
    MesPrint("ek:: Init fin.--\n");
    return S.CheckAll();
}

// Works in phases over all cars: input and drivers, state, PreDrive, contacts, reactions,
// PostDrive, then bands, ranking, sound and steering reaction. Each phase finishes for the cars it
// covers before the next begins, so a contact compares cars that have all moved by the same step.
SSeqExecStatus CSeq::Exec(const clGameInput& input) {
    SSeqExecStatus S{};
    if (!bIsInitialized || !g_race) {
        S.bNotExecuted = 1;
        return S.CheckAll();
    }
    stRace& r = *g_race;
    CMachine& car = r.Machine;
    CIO& io = r.IO;
    const int grid = CIdExc::nGridMyCar;
    // Advances even in the steps that return early while the link waits, so fSec can run ahead of
    // the TimeKeeper's race clock.
    fSec += CElapse::fdT;
    ++nCnt;

    // Until every linked cabinet has answered the handshake only the link is kept alive.
    if (!CLinx::CheckAck()) {
        CLinx::ReqRecv();
        CLinx::DriveAck();
        SLxPacket* p = CLinx::GetSend();
        // The car records are filled in while waiting too, although no car is driven in these
        // steps.
        car.GetLxPacket(&p->MyCar);
        WriteTargetRecords(p);
        CLinx::PrepSend();
        CLinx::ReqSend();
        S.bLinkWaiting = 1;
        return S.CheckAll();
    }

    io.Drive(input);
    io.MakeLoseness();
    io.bSlowDown = 0;
    io.fForceBrake = 0;
    // Judged from the player's own pedal, before the pilot may replace fBrake; exactly 0.6 does
    // not count as pressed.
    io.bBrakeSw = io.fBrake > 0.6f;
    // Saved now because the pilot overwrites io.nGear further down.
    nIOGearRaw = io.nGear;

    if (r.pProc == &r.FreeRun) r.FreeRun.BranchFreely(car.GetAZ(), car.Slit.fSX);
    CBranch::Exec();

    // The state before CState::Exec; it decides who controls the car in this step. The later
    // phases use now, the state after it, so a change can take effect within one step.
    const EPlayState state = CState::eState;
    for (int i = 0; i < 7; ++i)
        if (r.pRivalAIAry[i]) r.pRivalAIAry[i]->Drive(r.pRivalCarAry[i].get(), &car, r.pRivalCarTable, 7);
    // Runs after the normal Drive and guides each CPU rival by the lateral position and speed of
    // its own grid place until the race starts.
    if (state == EPlayState_CountDown)
        for (int i = 0; i < 7 && i < CIdExc::nTargetNum; ++i)
            if (r.pRivalAIAry[i]) {
                const int g = CIdExc::nGridTargetAry[i];
                r.pRivalAIAry[i]->Rolling(r.pRivalCarAry[i].get(), r.Detail.fStartPX + StartOfsAry[g].fPX,
                                          StartOfsAry[g].fSpeed);
            }
    // Locked during the countdown. Any view other than the chase view switches to the chase view.
    if (state != EPlayState_CountDown && io.bView)
        ePlayView = ePlayView == EPlayView_Chase ? EPlayView_InCar : EPlayView_Chase;

    // Drive is cut just for a standing start; a grid place with a starting speed keeps the
    // transmission engaged through the countdown.
    if (state == EPlayState_CountDown && StartOfsAry[grid].fSpeed == 0)
        car.Trans.TransOff();
    else
        car.Trans.TransOn();

    if (PilotState(state)) {
        const bool first = state != r.eStepState;
        if (first) r.Pilot.SetFirst(car);
        if (state == EPlayState_CountDown) {
            r.Pilot.fTargetPX = r.Detail.fStartPX + StartOfsAry[grid].fPX;
            r.Pilot.fTargetSpeed = StartOfsAry[grid].fSpeed;
        } else if (first) {
            r.Pilot.fTargetSpeed = 41666.664f;
            r.Pilot.fTargetPX = car.Slit.fPX;
        }
        r.Pilot.Drive(car);
        io.nGear = r.Pilot.nGear;
        io.fSteer = r.Pilot.fSteer;
        io.fBrake = r.Pilot.fBrake;
        io.bNitro = 0;
        // While the clutch is off, fAccel keeps the player's own pedal value, so the pilot does
        // not take the accelerator away.
        if (car.Trans.eClutch != CTransmission::Clutch_Off) io.fAccel = r.Pilot.fAccel;
        // With nothing to drive towards, as on a standing grid, the pilot's brake is also applied
        // as forced brake.
        if (r.Pilot.fTargetSpeed <= 0) io.fForceBrake = r.Pilot.fBrake;
    }
    // The player keeps steering and braking in these states; just the accelerator is taken away.
    if (state == EPlayState_Retire || state == EPlayState_SlowDown || state == EPlayState_StopWait ||
        state == EPlayState_TimeUp) {
        io.bSlowDown = 1;
        io.fAccel = 0;
    }

    // Handed over before CState::Exec so that the state step sees the current speed.
    CState::fPlayerSpeed = car.fSpeed;
    CState::Exec();
    const EPlayState now = CState::eState;

    car.PreDrive(io);
    // Init fills the AI and car arrays in pairs, so a car at index i implies an AI whose IO was
    // set above.
    for (int i = 0; i < 7; ++i)
        if (r.pRivalCarAry[i]) r.pRivalCarAry[i]->PreDrive(r.pRivalAIAry[i]->IO);
    for (auto& t : r.pTargetAry)
        if (t) t->PreDrive();
    // Receiving and compensating come before the linked cars' PreDrive, which takes its car
    // records from the results.
    CLinx::ReqRecv();
    CLinx::Compensate();
    for (int k = 0; k < 3; ++k)
        if (r.pLxRivalAry[k] && k < CLinx::nLxNum) r.pLxRivalAry[k]->PreDrive(CLinx::LxPcb[k].Recv.MyCar);
    // A linked target whose record pointer is null skips PreDrive in this step but still takes
    // part in the phases that follow.
    for (int k = 0; k < 4; ++k)
        if (r.pLxTargetAry[k] && k < CLinx::nLxPacketTargetNum && CLinx::pLxPacketTargetAry[k])
            r.pLxTargetAry[k]->PreDrive(*CLinx::pLxPacketTargetAry[k]);
    for (int i = 0; i < 8; ++i) {
        // Ghosts follow fSec rather than the race clock, matching the start time given in
        // SetGhost.
        r.fGhostSecAry[i] = fSec;
        if (r.pGhostAry[i]) r.pGhostAry[i]->Drive(r.fGhostSecAry[i]);
    }
    car.PrepHit();
    for (auto& c : r.pRivalCarAry)
        if (c) c->PrepHit();
    ForEachLinked([](CLxRival& c) { c.PrepHit(); });
    for (auto& t : r.pTargetAry)
        if (t) t->PrepHit();
    // The list is rebuilt in each step because its members change: the player leaves it at the
    // goal, and a CPU rival joins while its AI allows hits.
    r.HitDriver.Reset();
    if (now != EPlayState_Goal) r.HitDriver.Regist(&car.Hit);
    for (int i = 0; i < 7; ++i)
        if (r.pRivalCarAry[i] && r.pRivalAIAry[i]->HitIsEnable()) r.HitDriver.Regist(&r.pRivalCarAry[i]->Hit);
    // Linked cars are registered so that others can run into them, but they get no reaction below;
    // their motion comes from their own cabinet's records.
    ForEachLinked([&](CLxRival& c) { r.HitDriver.Regist(&c.Hit); });
    for (auto& t : r.pTargetAry)
        if (t) r.HitDriver.Regist(&t->Hit);
    r.HitDriver.Drive();
    // The player's car was not registered in the goal state, so there is no contact result to
    // react to. Walls still act on it.
    if (now != EPlayState_Goal) car.HitReaction();
    for (auto& c : r.pRivalCarAry)
        if (c) c->HitReaction();
    for (auto& t : r.pTargetAry)
        if (t) t->HitReaction();
    car.WallReaction();
    for (auto& c : r.pRivalCarAry)
        if (c) c->WallReaction();
    for (auto& t : r.pTargetAry)
        if (t) t->WallReaction();
    // Comes before the packet is filled, so the other cabinets receive the player's car as it
    // stands at the end of this step.
    car.PostDrive();
    {
        SLxPacket* p = CLinx::GetSend();
        car.GetLxPacket(&p->MyCar);
        WriteTargetRecords(p);
        p->eState = now;
        CLinx::PrepSend();
        CLinx::ReqSend();
        ++CLinx::nCnt;
    }
    for (auto& c : r.pRivalCarAry)
        if (c) c->PostDrive();
    ForEachLinked([](CLxRival& c) { c.PostDrive(); });
    for (auto& t : r.pTargetAry)
        if (t) t->PostDrive();
    CState::SetReverseFlag(car.bReverseLimited != 0);

    car.PrepBand();
    for (auto& c : r.pRivalCarAry)
        if (c) c->PrepBand();
    ForEachLinked([](CLxRival& c) { c.PrepBand(); });
    for (auto& t : r.pTargetAry)
        if (t) t->PrepBand();
    // Bands stay idle during the countdown, although every car has prepared its data.
    if (now != EPlayState_CountDown) r.BandDriver.Drive();

    CTimeKeeper& tk = r.TimeKeeper;
    // Progress is registered in whole millimetres. An inactive linked car counts as odometer 0,
    // which puts it behind the cars on the road.
    tk.RegistOdo(grid, static_cast<int>(car.Slit.fOdo));
    ForEachLinked(
        [&](CLxRival& c) { tk.RegistOdo(c.nVId, static_cast<int>(c.IsActive() ? c.GetOdo() : 0)); });
    for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i)
        if (r.pTargetAry[i])
            tk.RegistOdo(CIdExc::nGridTargetAry[i], static_cast<int>(r.pTargetAry[i]->GetOdo()));
        else if (r.pRivalCarAry[i])
            tk.RegistOdo(CIdExc::nGridTargetAry[i], static_cast<int>(r.pRivalCarAry[i]->GetOdo()));
    // All odometers must be registered before these calls, since extension, goal, rank and split
    // times are worked out from them.
    tk.DriveExtend();
    tk.DriveGoal();
    tk.DriveRank();
    tk.DriveSplit(grid);
    tk.DriveTimer(now != EPlayState_CountDown);
    if (r.pSampler) r.pSampler->Sampling(car.GetSampleInfo());

    r.WallLogger.Drive(car.Hit.Course);
    // The hit logger gets the car's velocity scaled by its speed multiplier, and the first row of
    // its rotation.
    r.HitLogger.Drive(car.Hit.Car, car.vVel * car.Multi.fSpeed, car.mRot.Row(0), 0);

    if (!Debug()) {
        CSE::SetBasePos(car.vPos, car.mRot);
        CSE::Mc_Req(&car.SE);
    } else {
        CSE::SetBasePos(geo::CVector3(), geo::CMatrix());
    }
    // Muting is cancelled and then decided anew in each step, so the sound returns by itself once
    // the state no longer asks for silence.
    CSE::MuteCancelAll();
    if (now == EPlayState_TimeUp || now == EPlayState_GoalWait || now == EPlayState_Goal || Debug())
        CSE::MuteAll();

    // SlowDown, StopWait and NONE match no branch outside debug mode, so they keep whichever
    // setting the previous state left.
    if (Debug()) {
        r.Reactive.bActive = 0;
    } else if (now == EPlayState_Retire || now == EPlayState_TimeUp || now == EPlayState_GoalWait ||
               now == EPlayState_Goal || now == EPlayState_Defeat || now == EPlayState_Suspend) {
        r.Reactive.bActive = 0;
    } else if (now == EPlayState_CountDown || now == EPlayState_Run) {
        r.Reactive.bActive = 1;
    }
    r.Reactive.Drive(car.Reactive);
    if (r.MapRunner) {
        r.MapRunner->Drive();
        r.MapRunner->DispInfo();
    }
    r.eStepState = now;
    return S.CheckAll();
}

// With saveRunBeside the recording is handed to RunSaver, and the next Init waits for it.
// Otherwise, or when SaveRefusal is not 0, it is saved here and a failure sets bTargetSave.
SSeqEndStatus CSeq::End(bool saveRunBeside) {
    SSeqEndStatus S{};
    MesPrint("ek:: End ---\n");
    if (!bIsInitialized) {
        S.bNotEnded = 1;
        return S.CheckAll();
    }
    bIsInitialized = false;
    if (g_race) {
        stRace& r = *g_race;
        if (r.MapRunner) r.MapRunner->End();
        if (r.pSampler) {
            r.pSampler->SamplingFinish();
            if (saveRunBeside && r.pSampler->SaveRefusal() == 0) {
                // Ownership passes to RunSaver, so the recorder outlives g_race and the reset
                // below finds an empty pointer.
                RunSaver::Post(std::move(r.pSampler));
            } else if (!r.pSampler->Save()) {
                S.bTargetSave = 1;
                MesPrint(" Save ERROR!!===========\n");
            }
            r.pSampler.reset();
        }
        for (auto& gh : r.pGhostAry)
            if (gh) gh->End();
        ForEachLinked([](CLxRival& c) { c.End(); });
        for (auto& t : r.pTargetAry)
            if (t) t->End();
        // The car's presence stands for its AI as well, as Init creates both together.
        for (int i = 0; i < 7; ++i)
            if (r.pRivalCarAry[i]) {
                r.pRivalCarAry[i]->End();
                r.pRivalAIAry[i]->End();
            }
        g_race->BandDriver.End();
        g_race->TimeKeeper.End();
        g_race->Machine.End();
        g_race->Reactive.End();
    }
    // Cleared first, so CState holds no pointer to the time keeper when the race is destroyed on
    // the next line.
    CState::pTimeKeeper = nullptr;
    g_race.reset();
    CRivalSetting::StaticEnd();
    CLinx::End();
    CBranch::End();
    CBranch::pJunction = nullptr;
    CBranch::pPlayerSlit = nullptr;
    CSE::StopAll();
    CSE::ReleaseAll();
    CSE::End();
    CState::End();
    MesPrint("ek:: End fin.---\n");
    return S.CheckAll();
}

void CSeq::GetPlayState(SPlayState* s) {
    s->eState = CState::eState;
    s->bFlag0 = s->bFlag1 = 1;
}

bool CSeq::GetPlayResult(SPlayResult* res) {
    // Until the player's rank is fixed the call fails and res is left unchanged, so callers can
    // simply keep asking.
    if (!g_race || !CState::CheckSelfRankFix()) return false;
    const stRace& r = *g_race;
    const int grid = CIdExc::nGridMyCar;
    res->nPlace = CState::GoalTimeList.nPlace[grid];
    // The goal is the last split, hence the index nSplitNum - 1; before the goal the time is 0.
    res->fGoalTime = r.TimeKeeper.IsPlayerGoal() ? r.TimeKeeper.pPlayerSplit[r.TimeKeeper.nSplitNum - 1] : 0;
    // Millimetres to metres: a start at 250000 and an odometer of 3250000 give 3000 m. A car still
    // behind the start line gives a negative run, which is reported as 0.
    const float run = (r.Machine.Slit.fOdo - fStartOdo) * 0.001f;
    res->fDistance = run > 0 ? run : 0;
    res->bGoal = 1;
    // The lap time is the recorder's; without one there is none.
    const bool goal = CState::eState == EPlayState_GoalWait || CState::eState == EPlayState_Goal;
    res->fLapTime = r.pSampler && goal ? r.pSampler->GetLapTime() : FLT_MAX;
    // Without a recorder the skill is graded from a lap time of FLT_MAX.
    res->nSkillGrade = GetPlayerSkill(static_cast<enGameCourseId>(pConfig.RaceField.eCourse), res->fLapTime);
    return true;
}

bool CSeq::GetReactiveParam(SReactiveParam& p) {
    if (!g_race) return false;
    p = g_race->Reactive.Get();
    return true;
}

bool CSeq::GetInfoMyCarDisp(SInfoCarDisp* d, SInfoCarEffect* e) {
    if (!g_race || !d) return false;
    // A ghost in slot 0 replaces the player's car on display, and the map runner comes next.
    // Neither supplies effects, so the caller's record is reset to defaults instead of keeping old
    // values.
    if (g_race->pGhostAry[0]) {
        g_race->pGhostAry[0]->GetInfoCarDisp(d);
        if (e) *e = SInfoCarEffect{};
        return true;
    }
    if (g_race->MapRunner) {
        g_race->MapRunner->GetInfoCarDisp(d);
        if (e) *e = SInfoCarEffect{};
        return true;
    }
    const CMachine& car = g_race->Machine;
    car.GetInfoCarDisp(d);
    // The player's own body is hidden in the in-car view.
    d->bVisible = ePlayView != EPlayView_InCar;
    if (CState::eState == EPlayState_CountDown) d->bBrakeLamp = 1;
    if (e) car.GetInfoCarEffect(e);
    return true;
}

// Serves the other cars alone: the player's slot is refused. d is required and e is optional. A
// linked car is preferred over an own target or CPU rival with the same slot.
bool CSeq::GetInfoRivalCarDisp(int slot, SInfoCarDisp* d, SInfoCarEffect* e) {
    if (!g_race || !d || slot < 0 || slot > 10 || slot == CIdExc::nVIdMyCar) return false;
    const CTarget* t = TargetOfSlot(slot);
    const CRivalCar* c = t ? nullptr : RivalOfSlot(slot);
    const CLxRival* l = LinkedOfSlot(slot);
    if (l) {
        // An inactive linked car is reported as absent, and d keeps its former content.
        if (!l->IsActive()) return false;
        l->GetInfoCarDisp(d);
        if (e) l->GetInfoCarEffect(e);
    } else if (t) {
        t->GetInfoCarDisp(d);
        if (e) t->GetInfoCarEffect(e);
    } else if (c) {
        c->GetInfoCarDisp(d);
        if (e) c->GetInfoCarEffect(e);
    } else {
        return false;
    }
    if (CState::eState == EPlayState_CountDown) d->bBrakeLamp = 1;
    return true;
}

bool CSeq::GetInfoCarHit(int slot, SInfoCarHit* h) {
    if (!g_race || !h || slot < 0 || slot > 10) return false;
    // Unlike the display query, this one accepts the player's slot and answers it from Machine at
    // the end.
    if (slot != CIdExc::nVIdMyCar) {
        if (const CTarget* t = TargetOfSlot(slot)) {
            t->GetInfoCarHit(h);
            return true;
        }
        if (const CRivalCar* c = RivalOfSlot(slot)) {
            c->GetInfoCarHit(h);
            return true;
        }
        if (const CLxRival* l = LinkedOfSlot(slot)) {
            if (!l->IsActive()) return false;
            l->GetInfoCarHit(h);
            return true;
        }
        return false;
    }
    g_race->Machine.GetInfoCarHit(h);
    return true;
}

bool CSeq::GetInfoCarCamera(SInfoCarCamera* c) {
    if (!g_race || !c) return false;
    if (g_race->MapRunner) {
        g_race->MapRunner->GetInfoCarCamera(c);
        return true;
    }
    g_race->Machine.GetInfoCarCamera(c, ePlayView, true);
    // The goal camera works on the record that Machine has just filled, so it has to run after
    // that call.
    if (SingleOrBattle() && (CState::eState == EPlayState_GoalWait || CState::eState == EPlayState_Goal))
        CSeqCamGoal::Drive(c);
    return true;
}

bool CSeq::GetInfoMirrorCamera(SInfoCarCamera* c) {
    if (!g_race || !c) return false;
    g_race->Machine.GetInfoCarMirror(c);
    return true;
}

// Works without a race as well: the state's timers are filled, all slots are marked absent and the
// distances stay at FLT_MAX.
bool CSeq::Get2DInfoPlay(S2DInfoPlay* p) {
    if (!p) return false;
    p->fCountDown = CState::fTDec_CountDown;
    p->fRest = CState::fTDec_Rest;
    p->fRetireRest = CState::GetRetireRestTime();
    p->bReversing = CState::IsReversing();
    p->nMyPcbId = pConfig.Friend.nMyPcbId;
    for (int i = 0; i < kVehicleSlotNum; ++i) {
        p->bPresent[i] = 0;
        p->fDistance[i] = FLT_MAX;
    }
    p->fMyDistance = FLT_MAX;
    p->fRaceTime = 0;
    if (g_race) {
        const stRace& r = *g_race;
        p->fRaceTime = r.TimeKeeper.fTimer;
        // Metres left to the goal: a goal at 5000000 and an odometer of 4200000 give 800. It turns
        // negative once the car has passed the goal.
        p->fMyDistance = (r.TimeKeeper.GetGoalOdo() - r.Machine.Slit.fOdo) * 0.001f;
        const int slot = CIdExc::nVIdMyCar;
        if (slot >= 0 && slot < kVehicleSlotNum) {
            p->bPresent[slot] = 1;
            p->fDistance[slot] = p->fMyDistance;
        }
        for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i) {
            const int v = CIdExc::nVIdTargetAry[i];
            const float odo = OpponentOdo(i);
            if (!(odo > -FLT_MAX) || v < 0 || v >= kVehicleSlotNum) continue;
            p->bPresent[v] = 1;
            p->fDistance[v] = (r.TimeKeeper.GetGoalOdo() - odo) * 0.001f;
        }
        for (int v = 0; v < kVehicleSlotNum; ++v)
            if (const CLxRival* l = LinkedOfSlot(v)) {
                p->bPresent[v] = 1;
                // An inactive linked car still counts as present; with odometer 0 it shows the
                // full goal odometer as its distance.
                p->fDistance[v] = (r.TimeKeeper.GetGoalOdo() - (l->IsActive() ? l->GetOdo() : 0)) * 0.001f;
            }
    }
    return true;
}

bool CSeq::Get2DInfoMeter(S2DInfoMeter* m) {
    if (!g_race || !m) return false;
    const stRace& r = *g_race;
    const CMachine& car = r.Machine;
    m->bValid = 1;
    m->eView = ePlayView;
    // The meter reads 10 percent above the real speed: 50000 mm/s is 180 km/h and shows as 198.
    m->fKmh = car.fSpeed * 0.0036f * 1.1f;
    m->fMph = car.fSpeed * 0.0022369362f * 1.1f;
    const float rev = car.Trans.GetRevRate();
    // Below 0.1 a curve keeps the needle off the bottom. Both pieces give 0.1 at the joint, so it
    // does not jump. After the final scaling, 0 revs show 0.088 and full revs show 1.
    m->fRev = (rev > 0.1f ? rev : 5 * rev * rev + 0.05f) * 0.96f + 0.04f;
    // Maps a boost of -0.5 to 0 and of 2.0 to 1.
    m->fBoost = (0.5f + car.Turbo.fBoost) * 0.4f;
    // An automatic shows the gear it has engaged. With a manual, IO.nGear holds the pilot's gear
    // during the countdown, so the player's saved input is shown instead.
    if (car.Trans.bAT)
        m->nGear = car.Trans.nGear;
    else
        m->nGear = CState::eState_ == EPlayState_CountDown ? nIOGearRaw : r.IO.nGear;
    const int t = static_cast<int>(fSec * 1000);
    // Blinks with a period of 83 ms: dark for the first 18 ms, then lit for 65 while the car asks
    // for the lamp.
    m->bRevLamp = (t % 83 > 17) && car.GetRevLamp();
    m->bNitroOn = car.Nitro.IsOn();
    m->bNitroReady = car.NitroSw.nShots > 0 && car.Nitro.IsReady() && CState::eState == EPlayState_Run;
    m->nNitroNum = car.NitroSw.nShots;
    return true;
}

bool CSeq::Get2DInfoSign(S2DInfoSign* s) {
    if (!s) return false;
    s->eView = ePlayView;
    s->nSign = 0;
    if (!g_race) return true;
    const CSlitAdv& f = g_race->Machine.Slit;
    // The sign is looked up by the distance into the current area, so the area's base is taken off
    // the odometer first.
    if (f.Info.pArea) s->nSign = f.Info.pArea->GetSign(f.fOdo - f.fOdoBase, f.GetJctState());
    return true;
}

bool CSeq::Get2DInfoRival(S2DInfoRival* r) {
    if (!r) return false;
    *r = S2DInfoRival{};
    r->nMyPcbId = pConfig.Friend.nMyPcbId;
    const int slot = CIdExc::nVIdMyCar;
    if (slot >= 0 && slot < kVehicleSlotNum) {
        r->bPresent[slot] = 1;
        r->fGap[slot] = 0;
    }
    if (!g_race) return true;
    for (int i = 0; i < CIdExc::nTargetNum && i < 7; ++i) {
        const int v = CIdExc::nVIdTargetAry[i];
        const float odo = OpponentOdo(i);
        if (!(odo > -FLT_MAX) || v < 0 || v >= kVehicleSlotNum) continue;
        r->bPresent[v] = 1;
        // Positive while the player leads: 120000 against 115000 gives a gap of 5 m.
        r->fGap[v] = (g_race->Machine.Slit.fOdo - odo) * 0.001f;
    }
    for (int v = 0; v < kVehicleSlotNum; ++v)
        if (const CLxRival* l = LinkedOfSlot(v)) {
            r->bPresent[v] = 1;
            r->fGap[v] = (g_race->Machine.Slit.fOdo - (l->IsActive() ? l->GetOdo() : 0)) * 0.001f;
        }
    return true;
}

// Finds the two edge points of the line across the road at odo, and succeeds just when odo lies in
// the player's current area or the one after it.
bool CSeq::GetInfoLine(clVector3f* a, clVector3f* b, float odo) {
    if (!g_race || !a || !b) return false;
    const CSlitAdv& f = g_race->Machine.Slit;
    SAreaData* area = f.Info.pArea;
    if (!area || !f.pProc) return false;
    const float base = f.fOdoBase, len = area->fLength;
    SAreaData* next = f.pProc->GetAreaNext(f.Info);
    const float lenNext = next ? next->fLength : 0;
    // With base 100000, length 50000 and next length 30000, the range is 100000 up to but not
    // including 180000, and 160000 falls 10000 into the next area. With no next area its length is
    // 0, so the lookup below does not reach the null pointer.
    if (odo < base || odo >= base + len + lenNext) return false;
    geo::CVector3 l, r;
    if (odo < base + len)
        area->GetCPLineApprox(&l, &r, odo - base);
    else
        next->GetCPLineApprox(&l, &r, odo - base - len);
    *a = clVector3f(l.x * 0.01f, l.y * 0.01f, l.z * 0.01f);
    *b = clVector3f(r.x * 0.01f, r.y * 0.01f, r.z * 0.01f);
    return true;
}

bool CSeq::GetInfoSplitLine(clVector3f* a, clVector3f* b) {
    if (!a || !b) return false;
    *a = *b = clVector3f(0, 0, 0);
    if (!g_race) return false;
    const CTimeKeeper& tk = g_race->TimeKeeper;
    // The last split is the goal, which GetInfoGoalLine serves. With nSplitNum 4 and 3 splits
    // passed, the call succeeds with both points at zero, meaning there is no line to draw.
    if (tk.nSplitPassed >= tk.nSplitNum - 1) return true;
    return GetInfoLine(a, b, tk.pSplitOdo[tk.nSplitPassed]);
}

bool CSeq::GetInfoGoalLine(clVector3f* a, clVector3f* b) {
    if (!a || !b) return false;
    *a = *b = clVector3f(0, 0, 0);
    if (!g_race) return false;
    // Fails while the goal is further off than the next area; a and b then stay at zero.
    return GetInfoLine(a, b, g_race->TimeKeeper.GetGoalOdo());
}

}  // namespace ek
