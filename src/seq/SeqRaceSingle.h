// The race fibers: one race from the start steps to the after-race screens.
// clSeqRaceSingleThread races one player against recorded runs and rivals;
// clSeqRaceBattleThread adds the common start line, the join states the
// linked cabinets watch and the final wait for them. The game flow creates
// them suspended, runs the entry list, then resumes them. Result: always 0.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "system/Fiber.h"

class clRaceScene;
class clRaceReadyCamera;
class clGameInput;
class clProductCamera;
class clSpriteAnime;
class clLampPack;

class clSeqRaceSingleThread : public clFiber {
public:
    clSeqRaceSingleThread();
    ~clSeqRaceSingleThread() override;
    void Draw() override;
    void Run(void*);

    static const char* const FINISH_CAMERA_FILE[3];

    // Read by tests.
    clRaceScene* GetScene() const { return m_scene; }
    const clProductCamera* GetProductCamera() const { return m_productCamera; }
    int GetFinishCamFrame() const { return m_finishCamFrame; }
    int GetFadeStartFrame() const { return m_fadeStartFrame; }
    int GetEndFrame() const;
    bool IsEnd() const { return m_isEnd; }
    // The stars of a race: by its place when its result was taken, else only
    // the time-up's 1 (a place left by an earlier race is never paid out).
    static int RaceStars(bool resultTaken, int place, bool timeUp);

protected:
    explicit clSeqRaceSingleThread(bool battle);

    // The end of every race frame: the lamp pattern (not in the countdown), then Yield.
    void RaceYield();
    // One race frame; true when the race has ended.
    bool RaceFrame();
    void PhaseStepPostRace(int state, bool* end);
    void FinishCamera();
    // The race-end steps up to and including the stars; the after-race screens follow.
    void RaceEnd();
    void StopRace();
    void AwardStars();
    void SetSceneState(int scene);
    bool PhotoCondition() const;
    bool TakeResult();

    bool m_battle;
    clRaceScene* m_scene = nullptr;
    clRaceReadyCamera* m_readyCamera = nullptr;
    ek::SInfoCarCamera m_cameraInfo{};
    clGameInput* m_input = nullptr;
    clProductCamera* m_productCamera = nullptr;
    clSpriteAnime* m_shutterAnime = nullptr;
    clSpriteAnime* m_waitSprite = nullptr;  // the battle's wait screen
    bool m_isFinish = false;
    bool m_isRankingSet = false;
    bool m_isWaitTimeUp = true;
    float m_finishTimer = -1.0f;
    int m_fadeStartFrame = 0;
    int m_finishCamFrame = 0;
    clMatrix44f m_finishView;
    bool m_isEnd = false;
    bool m_isRaceDraw = true;
    unsigned char m_entryMask = 0;
    clFiber* m_fiberNitroInfo = nullptr;
    clFiber* m_fiberDressUp = nullptr;
    clFiber* m_fiberLicense = nullptr;
    clFiber* m_fiberGetStar = nullptr;
    clLampPack* m_lampPack = nullptr;

    // Locals of Run that last the whole race.
    int m_prevState = 0;
    bool m_readyStarted = false;
    bool m_fadeStarted = false;
    bool m_timeUpVoiceDue = true;
    // A result of this race has been taken (UpdateResult succeeded).
    bool m_resultTaken = false;
    int m_fps = 60;
};

class clSeqRaceBattleThread : public clSeqRaceSingleThread {
public:
    clSeqRaceBattleThread();
    ~clSeqRaceBattleThread() override;
    void Draw() override;
    void Run(void*);
};

// Create forms: a started fiber in a free slot, null when none is free.
clFiber* CreateSeqRaceSingle();
clFiber* CreateSeqRaceBattle();
// Run forms: create, register for drawing and run to the end; the result.
int SeqRaceSingle();
int SeqRaceBattle();
