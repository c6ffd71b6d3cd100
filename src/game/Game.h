// The game singleton: mode, course, screen and the eleven player entries of
// the credit, the PIN player's record, the race engine's set-up record and its
// per-frame copies, and the intake of players sent by linked cabinets.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "common/Bound.h"
#include "common/Singleton.h"
#include "common/SpriteFontTable.h"
#include "engine/ekS2DInfo.h"
#include "engine/ekSConfigPlay.h"
#include "engine/ekSInfo.h"
#include "engine/ekSPlay.h"
#include "game/GameEnum.h"
#include "game/GameMerge.h"
#include "game/GamePlayer.h"
#include "game/RaceCarParam.h"
#include "game/car_interface/SeqEndStatus.h"
#include "game/car_interface/SeqExecStatus.h"
#include "game/car_interface/SeqInitStatus.h"
#include "game/ghost/GhostPlayerData.h"

class clFiber;
class clGameInput;

class clGame : public teSingleton<clGame> {
public:
    static constexpr int kPlayerNum = 11;
    static constexpr int kGhostNum = 7;
    static constexpr int kMergeSlotNum = 60;
    static constexpr int kMergeQueueNum = 160;
    static constexpr int kStarThresholdNum = 8;

    clGame();
    ~clGame();
    clGame(const clGame&) = delete;
    clGame& operator=(const clGame&) = delete;

    // Start of every credit; a mode or course outside 1..4 keeps the old one.
    void ClearAll(enGameMode mode, enGameCourseId course);
    // Resets the entries as ClearAll does; with all false the own entry stays.
    void ClearEntryCar(bool all);

    // Name tables. Get-by-text compares exactly and returns the first match,
    // 0 when none matches.
    static enGameMode GetMode(const char* text);
    const char* GetModeName(enGameMode mode) const;
    static enGameCourseId GetCourse(const char* text);
    const char* GetCourseName(enGameCourseId course) const;
    static enGameCarId GetCarId(const char* text);
    static const char* GetCarIdName(enGameCarId car);
    static enGameTransmission GetTransmission(const char* text);
    static const char* GetTransmissionName(enGameTransmission t);
    static enGameTime GetGameTime(const char* text);
    static const char* GetGameTimeName(enGameTime t);
    static enGameType GetType(const char* text);
    const char* GetTypeName() const;
    const char* GetSceneName(enGameScene scene) const;

    // Entry accessors; setters ignore out-of-range values.
    static void SetStGamePlayer(stGamePlayer* p, enGamePlayer kind);
    static enGamePlayer GetStGamePlayer(const stGamePlayer* p);
    static void SetStGamePlayerCarId(stGamePlayer* p, enGameCarId car);
    static enGameCarId GetStGamePlayerCarId(const stGamePlayer* p);
    static const char* GetStGamePlayerCarIdName(const stGamePlayer* p);
    static void SetStGamePlayerTransmission(stGamePlayer* p, enGameTransmission t);
    static enGameTransmission GetStGamePlayerTransmission(const stGamePlayer* p);
    static const char* GetStGamePlayerTransmissionName(const stGamePlayer* p);
    static void SetStGamePlayerColor(stGamePlayer* p, int colour);
    static int GetStGamePlayerColor(const stGamePlayer* p);
    static void SetStGamePlayerParts(stGamePlayer* p, const stCarParts& parts);
    static stCarParts* GetStGamePlayerParts(stGamePlayer* p);
    static void SetStGamePlayerName(stGamePlayer* p, const char* text);
    static const char* GetStGamePlayerName(const stGamePlayer* p);
    static void SetStGamePlayerPinCode(stGamePlayer* p, const int8_t* pin);
    static const int8_t* GetStGamePlayerPinCode(const stGamePlayer* p);
    static void SetDummyGhostId(stGamePlayer* p, const clGhostId& id);
    static const clGhostId& GetDummyGhostId(const stGamePlayer* p);

    // PIN player. A PIN is 12 digit values, -1 = unset.
    void SetPinPlayerData(const char* pin);
    void SetPpdSelectCar(int car);  // -1: the car of the last play
    bool CheckPinPlayerData() const { return m_pinLoaded; }
    stGhostPinPlayerData& GetPinPlayerData() { return m_pinData; }
    void SavePinPlayerData();
    void ClearPinPlayerData();
    bool LoadPixcamData(const char* file, int imageId);
    bool CheckUsePin(int entry);  // -1: the own entry
    // Whether ghost slot 0..6 was chosen from a source of PIN players.
    bool CheckGhostSlotPin(int slot) const;

    // Small services.
    static int GetRankStar(int position, bool timedOut);
    int GetStarChCount(int i) const;
    int GetCamFrameImageId(int entry, int frame, int type) const;
    static int GetCamFrameImageId(int ignored, int frame, int type, int car, int colour);
    int GetBattleNumber(int* count) const;
    void SetAttractSound(char v);
    int GetAttractSound();
    void SetRaceSound(int course, int v);
    int GetRaceSound(int course) const;
    void SetWaitChallengerCount(int n);
    int GetWaitChallengerCount() const { return m_waitChallengerCount; }
    enGameTime GetGameTime() const;
    bool SetGhostFileName(const char* file);
    int GetSRand();
    static void DrawPrint(float x, float y, const char* text, FONT_ID font, DATRUMS_ID style);
    void Draw() {}
    void Update();

    // Race set-up and engine step.
    void SetSConfigPlay(bool unused);
    void SetSConfigMyCar(ek::SConfigMyCar* out, const stGamePlayer* player, bool flag);
    static void SetSConfigCarType(ek::SConfigCarType* out, enGameCarId car);
    void CSeqInit();
    void CSeqInit(ek::SConfigPlay& config);
    void CSeqExec(const clGameInput& input);
    // Ends the race; the own run's file is written beside the next frames.
    void CSeqEnd();
    // Waits until the own run is in its file; false when its write failed.
    bool WaitRunSaved();
    // Writes the run file's empty record now if the save thread has not yet.
    void FinishRunFile();
    void UpdateInfo();
    // The present cars nearer the goal than the own car; 0 without a time keeper.
    static int CarsAhead(const ek::S2DInfoPlay& play);
    bool UpdateResult();
    bool GetSInfoCarHit(ek::SInfoCarHit* out, int entry) const;  // -1: the own entry
    float GetSpeed() const;
    float GetTacho() const;

    // Merge intake and shared PIN codes.
    bool SetMerge(bool pin, char* bundle, int size);  // the link's receive thread
    void UpdateMergeGhostGzip();
    void UpdateMergeGhostManager(bool all);
    void UpdateNewPinCode();
    void SetNewPinCode(const char* pin);
    void ClearNewPinCode();
    bool CheckPinCodeUse(char* pin);

    // Steps of Update that belong to the link and the merge intake.
    void UpdateClockSync();         // step 1: publish and adopt the link's date
    void FeedMergeQueue(bool all);  // step 3: queue into the player database, then prune
    int CountMergeSlotsBusy();      // step 4: under m_mergeLock
    int CountMergeQueued() const;   // step 4

    int32_t m_pcbId = -1;
    enGameType m_type = GAME_TYPE_MASTER;
    enGameMode m_mode = GAME_MODE_NONE;
    enGameScene m_scene = GAME_SCENE_CLEARED;
    enGameCourseId m_course = GAME_COURSE_NONE;
    int32_t m_pinChoice = 2;  // 1 with PIN, 2 without
    int32_t m_testView = 1;
    bool m_photoUse = true;
    bool m_photoTaken = false;
    bool m_selectMenuOption = false;
    bool m_continueOption = false;
    bool m_pinInterrupt = false;
    bool m_pinPlayer = false;
    bool m_pinEntryActive = false;
    bool m_pinEntryDone = false;
    bool m_selectReentered = false;
    bool m_testBgm = false;
    bool m_testOnly = false;
    bool m_testRivalParts = false;
    bool m_testReverse = false;
    bool m_testNitro = false;  // the own car may use nitro (developer test run)
    bool m_recordRun = true;
    bool m_attractDemo = false;
    bool m_bootFlag = true;
    int8_t m_syncPcbMin = 4;  // 4 = none
    // The clock sync's state between frames (the object's own, so that a new
    // game object starts it afresh).
    struct stClockSync {
        int saveScene = -1;
        bool judge = false, one = false, pending = false;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    } m_clockSync;
    // The play's dress-up step: the chosen car's stored step, raised by the
    // flow after the select menu, moved on by the screens that offer a part
    // and saved back into the record.
    int32_t m_carProgress = 0;
    teBound<int, 0, 9999, 0> m_stars;
    teBound<int, 0, 60, 0> m_starsGained;
    char m_runFile[256] = "tmp/trail.bin";
    char m_runPath[256] = {};
    // The empty record that makes the run's file, written through the save
    // thread; the run's own write waits for it (FinishRunFile).
    clFileSaveSystemASync m_runFileSave;
    char m_ghostRunPaths[kGhostNum][256] = {};
    uint8_t m_waitBattleBase = 0;
    bool m_continuePlay = false;
    bool m_courseRaced[4] = {};
    int32_t m_continueCount = 0;  // continues bought in this play
    int32_t m_requestedMode = 0;
    stGamePlayer m_player[kPlayerNum];
    bool m_raceActive = false;
    bool m_raceFinished = false;  // the own race is over: the view trigger is ignored
    bool m_timeUp = false;
    bool m_raceOver = false;      // the race has ended: flights end and break objects vanish
    bool m_carChoiceActive = false;
    bool m_fadeInRequest = false;
    bool m_attractMarker = false;
    int32_t m_seed = 0;
    int32_t m_battleLeader = 0;
    uint8_t m_battlePcbBits = 0;
    uint8_t m_battlePcbBitsOld = 0;
    int8_t m_attractSound = 0;
    int32_t m_raceSound[4] = {};
    int32_t m_waitChallengerCount = 0;
    ek::SConfigPlay m_configPlay{};
    ek::SPlayState m_playState;
    ek::S2DInfoPlay m_info2DPlay{};
    ek::S2DInfoMeter m_info2DMeter{};
    ek::S2DInfoSign m_info2DSign{};
    ek::S2DInfoRival m_info2DRival{};
    ek::SPlayResult m_playResult;
    ek::SReactiveParam m_reactive;
    clRaceCarParam m_carParam;
    SSeqInitStatus m_initStatus{};
    SSeqEndStatus m_endStatus{};
    SSeqExecStatus m_execStatus{};
    bool m_infoValid[5] = {};
    bool m_gameOverPending = false;
    int8_t m_newPinCounter = 0;
    int8_t m_newPinSeen[4] = {};
    teBound<int8_t, -1, 9, -1> m_newPin[12];
    bool m_pinLoaded = false;
    stGhostPinPlayerData m_pinData;
    bool m_mergeIdleScreen = false;
    bool m_mergeSelectMenu = false;
    bool m_mergeRunning = false;
    bool m_attractLoop = false;
    clFiber* m_attractCommon = nullptr;
    int32_t m_mergeSlotsBusy = 0;
    int32_t m_mergeQueued = 0;
    std::atomic<bool> m_mergeReceiving{false};  // written by the link thread without the lock
    // Set by the game flow while records stacked by linked cabinets may be
    // written into the player database.
    std::atomic<bool> m_mergeStoreAllowed{false};
    std::mutex m_mergeLock;
    bool m_logoFlag = true;
    bool m_continueFlag = false;
    stMergeHeader m_mergeSlot[kMergeSlotNum];
    stMergeQueueEntry m_mergeQueue[kMergeQueueNum];
    bool m_battleMember[4] = {};
    int32_t m_photoFrame[kPlayerNum] = {};
    int32_t m_profileFrame = 0;
    // PIN screens' results; reset by ClearAll.
    int32_t m_pinDigitCount = 0;
    bool m_pinAccepted = false;
    bool m_pinRegistered = false;
    // Select menu flags; false at construction and at ClearAll.
    bool m_noPinMode = false;             // no PIN entry on the select menu
    bool m_pinRegisteredEntered = false;  // the PIN entry found the PIN in the database
    bool m_stageHold = false;             // the select stage keeps its turn (PIN entry up)
    bool m_profileShown = false;          // the profile screen has run this credit
    bool m_noticeShown = false;
    int32_t m_flyingObjects = 0;
    int32_t m_starThresholds[kStarThresholdNum] = {};
    // Game flow state; ClearAll leaves these alone.
    int32_t m_carLightMode = 0;         // 1 or 2: which car-light counter a play adds to
    int32_t m_photoFlag[kPlayerNum] = {};
    bool m_profileCheck = false;
    bool m_coinStart = false;           // a credit may start the game from the attract screens
    bool m_linkGroupAgree = false;      // kept every frame by the attract-common fiber
    uint8_t m_playByte[2] = {};         // per-play bytes: cleared at each play start, [0] set after the select menu
};

namespace nsGameNetPeers {
// Installs (or removes) the table through which the link reaches the game.
void Install(bool on);
}  // namespace nsGameNetPeers

namespace nsGameStateHooks {
// Installs (or removes) the hooks through which the lower libraries read and
// set the game object's state.
void Install(bool on);
}  // namespace nsGameStateHooks

#include "game/GameNames.h"
