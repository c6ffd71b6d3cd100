#include "seq/SeqFlowMain.h"

#include <cstdint>
#include <string>

#include "common/Config.h"
#include "common/SpriteFont.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SeqRaceSingle.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Fiber.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/MenuInput.h"

namespace {

constexpr int SEQ_QUIT = 1;
constexpr uint32_t kAccelTrigger = 0x2;
constexpr uint32_t kNitroTrigger = 0x400000;
constexpr unsigned char kAllDevices = 0xFF;
constexpr int kCourseCount = 4;
constexpr int kCarCount = 8;

// The title card between races: the next course, until the accelerator or
// nitro is pressed.
class clSeqTitleCardThread : public clFiber {
public:
    explicit clSeqTitleCardThread(enGameCourseId course) : m_course(course) {}

    void Run(void*) {
        clGame* game = clGame::getInstance();
        game->m_scene = static_cast<enGameScene>(1);
        if (clNet* net = clNet::getInstance()) net->setJoinState(1);
        game->m_mergeIdleScreen = true;
        for (;;) {
            Yield();
            const clInputDevice* in = clInputDevice::getInstance();
            if (in && in->getTrigger(kAccelTrigger | kNitroTrigger, kAllDevices)) break;
        }
        game->m_mergeIdleScreen = false;
    }

    void Draw() override {
        const clGraphics* g = clGraphics::getInstance();
        clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
        if (!manager) return;
        const clGame* game = clGame::getInstance();
        const std::string lines[3] = {"racegame", std::string("next: ") + game->GetCourseName(m_course),
                                      "press the accelerator"};
        for (int i = 0; i < 3; ++i) {
            clSpriteFont f(manager);
            f.setFontType(6);
            f.setDatrums(4);
            f.setPosition(320.0f, 200.0f + 40.0f * i);
            f.setString(lines[i], false);
            f.draw();
        }
    }

private:
    enGameCourseId m_course;
};

// One single race as the game flow will run it, with what exists: the rule
// screen's preparation without its pages, then the race fiber.
int PlaySingleRace(clApplication* app, enGameCourseId course, int play) {
    clGame* game = clGame::getInstance();
    game->ClearAll(static_cast<enGameMode>(1), course);
    stGamePlayer* own = &game->m_player[game->m_pcbId];
    clGame::SetStGamePlayerCarId(own, static_cast<enGameCarId>(1 + play % kCarCount));
    clGame::SetStGamePlayerColor(own, 1 + play % kCarCount);

    if (clGhost* ghost = clGhost::getInstance()) {
        ghost->OptionSingle();
        ghost->SetBattleCountExtract();
    }
    game->SetSConfigPlay(false);
    if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractFaceLoad();

    clRaceSceneResourceManager* holder = new clRaceSceneResourceManager;
    clFiber* race = CreateSeqRaceSingle();
    int result = 0;
    if (race) {
        race->Suspend();
        if (const clConfig* cfg = clConfig::getInstance())
            if (clAppSystem* sys = clAppSystem::getInstance()) sys->setFrameRate(cfg->FRAME_RATE);
        app->RegisterDrawFiber(race);
        race->Resume();
        result = app->Exec(race);
    }
    delete holder;
    return result;
}

}  // namespace

int SeqFlowMain() {
    clApplication* app = new clApplication;
    clMenuInput::create();
    if (const clConfig* cfg = clConfig::getInstance())
        if (clAppSystem* sys = clAppSystem::getInstance()) sys->setFrameRate(cfg->FRAME_RATE);
    app->SetUseSyncSystems(true);
    // The boot sequence's load of the player database, until that sequence exists.
    if (nsGameHooks::pBootLoadGhostManager) nsGameHooks::pBootLoadGhostManager();
    // The boot warms the caches once, as the boot sequence will.
    if (nsGameHooks::pBootPreload) nsGameHooks::pBootPreload();
    // Until the game's own flow exists: a title card, then a single race on
    // each city in turn, until a sequence ends with the exit key.
    for (int play = 0;; ++play) {
        const enGameCourseId course = static_cast<enGameCourseId>(1 + play % kCourseCount);
        if (app->RunSequence<clSeqTitleCardThread>(course) == SEQ_QUIT) break;
        if (PlaySingleRace(app, course, play) == SEQ_QUIT) break;
    }
    nsSeqFlow::StopNet();
    delete app;
    delete clMenuInput::getInstance();
    return 0;
}
