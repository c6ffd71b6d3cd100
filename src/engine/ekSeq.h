// The race engine's door for the game: Init builds a race from the set-up
// record, Exec advances it one step per frame, the getters hand out the
// per-car and HUD records, End tears it down. One race at a time, all static.
#pragma once

#include <cstdint>

#include "engine/ekS2DInfo.h"
#include "engine/ekSConfigPlay.h"
#include "engine/ekSInfo.h"
#include "engine/ekSPlay.h"
#include "engine/ekSeqTable.h"
#include "game/car_interface/SeqEndStatus.h"
#include "game/car_interface/SeqExecStatus.h"
#include "game/car_interface/SeqInitStatus.h"

class clGameInput;

namespace ek {

class CMachine;
class CTarget;
class CRivalCar;
class CRivalAI;
class CLxRival;
class CGhost;
class CSampler;

// The goal camera: Init switches it off and nothing switches it on.
class CSeqCamGoal {
public:
    static int32_t nState;
    static float fTimer;
    static SInfoCarCamera Camera;
    static void Init() {
        nState = 0;
        fTimer = 0;
    }
    static void Drive(SInfoCarCamera*) {}
};

class CSeq {
public:
    static bool bIsInitialized;
    static SConfigPlay pConfig;
    static int32_t nCnt;
    static float fSec;
    static int32_t ePlayView;
    static bool bPlayerVisible;
    static int32_t nIOGearRaw;
    static float fStartOdo;
    static SSeqStartOfs StartOfsAry[8];

    static SSeqInitStatus Init(const SConfigPlay& config);
    static SSeqExecStatus Exec(const clGameInput& input);
    // With saveRunBeside the player's run is written on a thread of its own
    // (ek::RunSaver) and the end status reports only a run refused at once.
    static SSeqEndStatus End(bool saveRunBeside = false);

    static void GetPlayState(SPlayState* s);
    static bool GetPlayResult(SPlayResult* r);
    static bool GetReactiveParam(SReactiveParam& r);
    static bool GetInfoMyCarDisp(SInfoCarDisp* d, SInfoCarEffect* e);
    static bool GetInfoRivalCarDisp(int slot, SInfoCarDisp* d, SInfoCarEffect* e);
    static bool GetInfoCarHit(int slot, SInfoCarHit* h);
    static bool GetInfoCarCamera(SInfoCarCamera* c);
    static bool GetInfoMirrorCamera(SInfoCarCamera* c);
    static bool Get2DInfoPlay(S2DInfoPlay* p);
    static bool Get2DInfoMeter(S2DInfoMeter* m);
    static bool Get2DInfoSign(S2DInfoSign* s);
    static bool Get2DInfoRival(S2DInfoRival* r);
    static bool GetInfoLine(clVector3f* a, clVector3f* b, float odo);
    static bool GetInfoSplitLine(clVector3f* a, clVector3f* b);
    static bool GetInfoGoalLine(clVector3f* a, clVector3f* b);

    // The player car while a race exists (read-only use by tools and tests).
    static const CMachine* GetMachine();
    // The target car of own target slot i (0..6), the player's recorder and the
    // junction seed of the race, while a race exists.
    static const CTarget* GetTarget(int i);
    // The CPU rival of own target slot i, or null.
    static const CRivalCar* GetRivalCar(int i);
    static const CRivalAI* GetRivalAI(int i);
    // Linked car k (a linked cabinet's player) and linked target k, or null.
    static const CLxRival* GetLxRival(int k);
    static const CLxRival* GetLxTarget(int k);
    static const CSampler* GetSampler();
    static uint32_t GetBranchSeed();
    // Puts a ghost replaying the run file into ghost slot 0..7 (null empties
    // it); the race set-up leaves every ghost slot empty.
    static bool SetGhost(int slot, const char* runFile);
    static const CGhost* GetGhost(int slot);
};

}  // namespace ek
