/*
 * Shows a heading and the player's star count for a fixed number of frames, then marks the profile
 * as shown in the game. Draw reads the star count anew each time, so a change in the PIN record
 * appears at once.
 */
#include "seq/select/PlayerEntryStandIn.h"

#include <string>

#include "common/SpriteFont.h"
#include "game/Game.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace {

void DrawLines(const std::string& a, const std::string& b) {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return;
    const std::string lines[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        clSpriteFont f(manager);
        f.setFontType(6);
        f.setDatrums(4);
        // The two lines stand at heights 220 and 260.
        f.setPosition(320.0f, 220.0f + 40.0f * i);
        f.setString(lines[i].c_str(), false);
        f.draw();
    }
}

template <class T>
clFiber* CreateSuspended() {
    clApplication* app = clApplication::getInstance();
    clFiber* f = app ? app->CreateFiber<T>() : nullptr;
    if (f) f->Suspend();
    return f;
}

}  // namespace

void clSeqProfileStandIn::Run(void*) {
    for (int frame = 0; frame < kFrames; ++frame) Yield();
    // clBackGround::PartsRefresh reads this flag and from then on takes the car's parts from the
    // player's stored record.
    if (clGame* g = clGame::getInstance()) g->m_profileShown = true;
}

void clSeqProfileStandIn::Draw() {
    clGame* g = clGame::getInstance();
    const int stars = g ? int(g->GetPinPlayerData().m_star) : 0;
    DrawLines("PROFILE", "STARS " + std::to_string(stars));
}

clFiber* CreateSeqProfileStandIn() { return CreateSuspended<clSeqProfileStandIn>(); }
