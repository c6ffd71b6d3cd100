/*
 * Puts a clGame into a known cleared state for tests, on construction and on ClearAll, with the
 * own player's slot taken from the global cabinet number at that moment.
 */
#include "support/game/GameStandin.h"

namespace nsGameStandin {
int g_operatorCabinet = 1;
}

clGame::clGame() { ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO); }

clGame::~clGame() = default;

void clGame::ClearAll(enGameMode mode, enGameCourseId course) {
    m_pcbId = nsGameStandin::g_operatorCabinet - 1;
    // A mode outside 1 to 4 leaves m_mode as it was, while m_requestedMode still records it.
    if (mode >= 1 && mode <= 4) m_mode = mode;
    m_requestedMode = mode;
    m_scene = GAME_SCENE_CLEARED;
    if (course >= 1 && course <= 4) m_course = course;
    for (int i = 0; i < kPlayerNum; ++i) {
        m_player[i] = stGamePlayer();
        m_player[i].m_kind = (i == m_pcbId) ? GAME_PLAYER_OWN : GAME_PLAYER_NONE;
    }
    if (m_pcbId >= 0 && m_pcbId < kPlayerNum) {
        stGamePlayer& own = m_player[m_pcbId];
        own.m_car = enGameCarId(3);
        own.m_parts.m_bodyColor = 1;
        own.m_transmission = GAME_TRANSMISSION_AT;
    }
}
