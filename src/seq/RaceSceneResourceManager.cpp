/*
 * Keeps a race's console, light control and line manager ready between sequences:
 * CreateGameRuleSingle1 fills the holder, the getters lend or hand over, and the destructor clears
 * up what remains.
 */
#include "seq/RaceSceneResourceManager.h"

#include "game/Game.h"
#include "game/LineManager.h"
#include "seq/SceneLightControl.h"
#include "race_console/RaceConsole.h"

struct clRaceSceneResourceManager::stPimpl {
    std::unique_ptr<clRaceConsole> m_console;
    // No operation gives the holder a shutter, so this stays null and the race
    // sequences build their own.
    clSpriteAnime* m_shutter = nullptr;
    bool m_made_light_control = false;
};

clRaceSceneResourceManager::clRaceSceneResourceManager() : m_p(new stPimpl) {}

clRaceSceneResourceManager::~clRaceSceneResourceManager() {
    m_p->m_console.reset();
    nsSceneLight::Release(m_p->m_made_light_control);
    delete clLineManager::getInstance();
}

void clRaceSceneResourceManager::CreateGameRuleSingle1() {
    // Destroys the old console before the new one is built, so two never exist at once.
    m_p->m_console.reset();
    m_p->m_console.reset(new clRaceConsole);
    // Only ever set, so a repeat call that finds the light present keeps the earlier duty to
    // release it.
    if (nsSceneLight::CreateIfMissing()) m_p->m_made_light_control = true;
    if (!clLineManager::getInstance()) {
        clGame* game = clGame::getInstance();
        new clLineManager(game ? game->m_course : GAME_COURSE_NONE);
    }
}

// With take, the caller owns the console and later calls return null until CreateGameRuleSingle1
// runs again.
clRaceConsole* clRaceSceneResourceManager::GetRaceConsole(bool take) {
    return take ? m_p->m_console.release() : m_p->m_console.get();
}

clSpriteAnime* clRaceSceneResourceManager::GetShutterAnime(bool take) {
    clSpriteAnime* shutter = m_p->m_shutter;
    if (take) m_p->m_shutter = nullptr;
    return shutter;
}
