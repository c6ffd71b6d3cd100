// Helpers shared by the two ways of choosing opponents (inside this folder only).
#pragma once

#include "common/Config.h"
#include "common/FileSaveSystem.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostPlayerData.h"

namespace nsGhostChoice {

// The order in which the database sources fill the levels.
constexpr int kLevelOrder[8] = {4, 5, 6, 7, 8, 3, 2, 1};

inline int Course() {
    const clGame* game = clGame::getInstance();
    const int c = game ? static_cast<int>(game->m_course) : 0;
    return c >= 1 && c <= 4 ? c : 0;
}

inline int Own() {
    const clGame* game = clGame::getInstance();
    return game ? game->m_pcbId : -1;
}

// The game state's photo frame of race entry k + 4, clamped to 0..10.
inline void SetEntryFrame(int k, int frame) {
    clGame* game = clGame::getInstance();
    if (!game) return;
    game->m_photoFrame[k + 4] = frame < 0 ? 0 : (frame > 10 ? 10 : frame);
}

inline bool CourseRaced(int course) {
    const clGame* game = clGame::getInstance();
    return course < 1 || (game && game->m_courseRaced[course - 1]);
}

inline int Skill(const stGhostPinPlayerData& r, int course) {
    return course >= 1 && course <= 4 ? int8_t(r.m_trail[course - 1].m_skill) : 0;
}
inline int Skill(const stGhostNonPinPlayerData& r, int) { return int8_t(r.m_trail.m_skill); }

// A car outside 1..8 would index past the record's custom table: such a
// record counts as one without photo permission.
inline bool CarOk(int car) { return car >= 1 && car <= 8; }
inline bool PhotoActive(const stGhostPinPlayerData& r) {
    return r.m_photo.m_active != 0 && CarOk(int8_t(r.m_history.m_car));
}
inline bool PhotoActive(const stGhostNonPinPlayerData& r) {
    return r.m_photo.m_active != 0 && CarOk(int8_t(r.m_history.m_car));
}

inline bool SaveFileOpens(const std::string& name) {
    clFileSaveSystem f;
    return f.open(name, "rb") && f.isOpen() && !f.isError();
}

inline bool CameraInUse() {
    const clConfig* cfg = clConfig::getInstance();
    return cfg && cfg->USE_CAMERA_DEVICE;
}

inline bool SameDate(const stGhostDate& stored, const clDateTime& announced) {
    return stored.get().getTimeCount() == announced.getTimeCount();
}

}  // namespace nsGhostChoice
