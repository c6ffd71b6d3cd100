/*
 * Four creators share one timed text screen and differ only in the name they pass. Create logs the
 * request and asks the application for a fiber; the fiber then counts its frames in Run while Draw
 * prints the name.
 */
#include "seq/standin/AfterRaceScreens.h"

#include <string>

#include "common/SpriteFont.h"
#include "game/Game.h"
#include "race_draw/standin/StandinLog.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace {

// One placeholder screen: its name and "not built yet" for 60 frames, result 0.
class clSeqAfterRacePlaceholder : public clFiber {
public:
    // Only the pointer is kept, so the name must outlive the fiber; the creators pass string
    // literals.
    explicit clSeqAfterRacePlaceholder(const char* name) : m_name(name) {}

    void Run(void*) {
        for (m_frame = 0; m_frame < 60; ++m_frame) Yield();
        if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
    }

    void Draw() override {
        const clGraphics* g = clGraphics::getInstance();
        clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
        // Without graphics or a sprite manager nothing is drawn, but Run still counts to its end.
        if (!manager) return;
        const char* lines[2] = {m_name, "not built yet"};
        for (int i = 0; i < 2; ++i) {
            clSpriteFont f(manager);
            f.setFontType(6);
            f.setDatrums(4);
            // The name stands at y 220 and the second line at 220 + 40 = 260.
            f.setPosition(320.0f, 220.0f + 40.0f * i);
            f.setString(lines[i], false);
            f.draw();
        }
    }

private:
    const char* m_name;
    int m_frame = 0;
};

clFiber* Create(const char* name) {
    // Logged before the application is looked up, so a request that returns null is recorded too,
    // for example as "CreateDressUpParts".
    nsStandinLog::Add(std::string("Create") + name);
    clApplication* app = clApplication::getInstance();
    if (!app) return nullptr;
    return app->CreateFiber<clSeqAfterRacePlaceholder>(name);
}

}  // namespace

clFiber* CreateFinishGetStar() { return Create("FinishGetStar"); }
clFiber* CreateDressUpParts() { return Create("DressUpParts"); }
clFiber* CreateNitroInfoToPinRegister() { return Create("NitroInfoToPinRegister"); }
// The photo is allowed only by a yes on a consent screen, which this one never gives.
clFiber* CreateUsePixcamLicense() {
    // Cleared on creation, not when the screen ends, so the answer is no even if no fiber could be
    // made.
    if (clGame* game = clGame::getInstance()) game->m_photoUse = false;
    return Create("UsePixcamLicense");
}
