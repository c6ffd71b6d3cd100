#include "seq/SeqFlowMain.h"

#include "common/Config.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Fiber.h"
#include "system/GameHooks.h"
#include "system/MenuInput.h"

namespace {

// A sequence that only waits for the next frame.
class clSeqIdleThread : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
};

constexpr int SEQ_QUIT = 1;

}  // namespace

void SeqFlowMain() {
    clApplication* app = new clApplication;
    clMenuInput::create();
    if (const clConfig* cfg = clConfig::getInstance())
        if (clAppSystem* sys = clAppSystem::getInstance()) sys->setFrameRate(cfg->FRAME_RATE);
    app->SetUseSyncSystems(true);
    // The boot sequence's load of the player database, until that sequence exists.
    if (nsGameHooks::pBootLoadGhostManager) nsGameHooks::pBootLoadGhostManager();
    // The boot warms the caches once, as the boot sequence will.
    if (nsGameHooks::pBootPreload) nsGameHooks::pBootPreload();
    while (app->RunSequence<clSeqIdleThread>() != SEQ_QUIT) {
    }
    nsSeqFlow::StopNet();
    delete app;
    delete clMenuInput::getInstance();
}
