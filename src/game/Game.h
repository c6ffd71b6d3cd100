// The game singleton: mode, course, screen and the eleven player entries of
// the credit, and the name tables of the game's enumerations. The name tables
// and entry accessors are built here; construction, ClearAll and the rest of
// the object come with the game-state code (tests link a stand-in).
#pragma once

#include <cstdint>

#include "common/Singleton.h"
#include "game/GameEnum.h"
#include "game/GamePlayer.h"

class clGame : public teSingleton<clGame> {
public:
    clGame();
    ~clGame();
    void ClearAll(enGameMode mode, enGameCourseId course);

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

    static constexpr int kPlayerNum = 11;

    int32_t m_pcbId = -1;
    enGameType m_type = GAME_TYPE_MASTER;
    enGameMode m_mode = GAME_MODE_NONE;
    enGameScene m_scene = GAME_SCENE_CLEARED;
    enGameCourseId m_course = GAME_COURSE_NONE;
    int32_t m_requestedMode = 0;
    bool m_raceFinished = false;  // the own race is over: the view trigger is ignored
    stGamePlayer m_player[kPlayerNum];
};

#include "game/GameNames.h"
