// Holds heavy race objects built while a rule screen shows (the race console,
// and the light control and course line singletons) until the race scene
// takes them over.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clRaceConsole;
class clSpriteAnime;

class clRaceSceneResourceManager : public teSingleton<clRaceSceneResourceManager> {
public:
    clRaceSceneResourceManager();
    ~clRaceSceneResourceManager();
    clRaceSceneResourceManager(const clRaceSceneResourceManager&) = delete;
    clRaceSceneResourceManager& operator=(const clRaceSceneResourceManager&) = delete;

    void CreateGameRuleSingle1();
    // With take, the caller owns what is returned and the holder forgets it.
    clRaceConsole* GetRaceConsole(bool take);
    clSpriteAnime* GetShutterAnime(bool take);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
