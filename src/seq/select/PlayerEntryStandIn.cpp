#include "seq/select/PlayerEntryStandIn.h"

#include <string>

#include "common/SpriteFont.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectInput.h"
#include "seq/select/SelectTables.h"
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

void clSeqPinInputStandIn::Run(void*) {
    if (firstKey >= 0 && firstKey <= 9) digits[count++] = firstKey;
    for (int frame = 0; frame < kFrames; ++frame) {
        signed char key = -1;
        if (nsSeqSelect::PinKey(nsSeqSelect::ReadInput().pinKeys, &key) && key >= 0 && count < 12)
            digits[count++] = key;
        Yield();
    }
    clGame* g = clGame::getInstance();
    if (g && count >= 4 && nsSeqSelect::OwnEntryWritable()) {
        stGamePlayer* p = nsSeqSelect::OwnEntry();
        clGame::SetStGamePlayerPinCode(p, digits);
        const clGhostManager* m = clGhostManager::getInstance();
        if (m && m->has(clGame::GetStGamePlayerPinCode(p))) g->m_pinRegisteredEntered = g->m_pinPlayer = true;
    }
    if (g) g->m_fadeInRequest = true;
}

void clSeqPinInputStandIn::Draw() {
    std::string typed;
    for (int i = 0; i < count; ++i) typed += char('0' + digits[i]);
    DrawLines("PIN ENTRY", typed.empty() ? "not built yet" : typed);
}

void clSeqProfileStandIn::Run(void*) {
    for (int frame = 0; frame < kFrames; ++frame) Yield();
    if (clGame* g = clGame::getInstance()) g->m_profileShown = true;
}

void clSeqProfileStandIn::Draw() {
    clGame* g = clGame::getInstance();
    const int stars = g ? int(g->GetPinPlayerData().m_star) : 0;
    DrawLines("PROFILE", "STARS " + std::to_string(stars));
}

clFiber* CreateSeqPinInputStandIn() { return CreateSuspended<clSeqPinInputStandIn>(); }

void SetPinCharStandIn(clFiber* pinInput, signed char key) {
    if (auto* f = dynamic_cast<clSeqPinInputStandIn*>(pinInput)) f->firstKey = key;
}

clFiber* CreateSeqProfileStandIn() { return CreateSuspended<clSeqProfileStandIn>(); }
