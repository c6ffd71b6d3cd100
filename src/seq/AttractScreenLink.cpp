/*
 * Null-tolerant helpers through which the attract screens reach the game, link, fader, camera and
 * operator settings. They keep no state: singletons are looked up at call time, and a missing one
 * yields a neutral answer such as 60 frames or one cabinet. The slot scans walk the kLinkSlots
 * link slots, and CopyLowestIdle carries the chosen slot's attract choices into clAtractGame and
 * clApplication.
 */
#include "seq/AttractScreenLink.h"

#include "common/Fader.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/Graphics.h"
#include "testmode/TestMode.h"

namespace nsAttractScreen {

void Announce(int scene) {
    if (clGame* game = clGame::getInstance()) game->m_scene = enGameScene(scene);
    if (clNet* net = clNet::getInstance()) net->setJoinState(scene);
}

clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

bool FadeDone() {
    const clFader* f = Fader();
    // Without a fader the fade counts as done, so a loop waiting for it still ends.
    return !f || f->getFade() == f->getTarget();
}

int FrameRate() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s ? s->getFrameRate() : 60;
}

int FoundCount() {
    const clNet* net = clNet::getInstance();
    // The fallback of 1 is below the 2 that LiveCameraBarrier asks for, so without a link it
    // returns at once.
    return net ? net->getFoundCount() : 1;
}

int OwnIndex() {
    const clGame* game = clGame::getInstance();
    return game ? game->m_pcbId : 0;
}

bool Found(const clNet* net, int j) { return net->CheckFound(j) && net->isFound(j); }

bool BattleEntryOffered(const clNet* net, int j) {
    return net->isBattleEntry(j) && !net->isBattleEntryStalled(j, FrameRate());
}

bool CameraNotice() {
    const clTestMode* store = clTestMode::getInstance();
    if (!store) return false;
    const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    const bool error = camera && camera->IsError();
    // In mode 1 only an error counts; in other modes a switched-off camera is enough, even a
    // working one.
    if (store->m_cameraMode == 1) return error;
    return store->m_manualCamera == 0 || error;
}

bool Effect3DOff() {
    const clTestMode* store = clTestMode::getInstance();
    return store && store->m_effect3D == 0;
}

bool OtherBattleEntry() {
    const clNet* net = clNet::getInstance();
    if (!net) return false;
    const int own = OwnIndex();
    for (int j = 0; j < kLinkSlots; ++j)
        if (j != own && net->CheckFound(j) && net->isFound(j) && BattleEntryOffered(net, j)) return true;
    return false;
}

void CopyLowestIdle(int* lowest, bool skipOwn, bool anyPlay, bool loopCount) {
    const clNet* net = clNet::getInstance();
    if (!net) return;
    const int own = OwnIndex();
    // Stopping at *lowest keeps the value from rising: coming in as 2, only slots 0 and 1 are
    // tested.
    for (int j = 0; j < kLinkSlots && j < *lowest; ++j) {
        if (skipOwn && j == own) continue;
        if (!Found(net, j) || (!anyPlay && net->isPlay(j)) || net->getJoinState(j) == kJoinStateNoLink) continue;
        *lowest = j;
        break;
    }
    // This also runs when the scan found nothing, so a *lowest that came in as 0 to 3 has its slot
    // copied again, while 4 copies nothing.
    const int j = *lowest;
    if (j < 0 || j >= kLinkSlots) return;
    if (clAtractGame* attract = clAtractGame::getInstance())
        attract->StoreLinkIds(net->getJoinAttractBG(j), net->getJoinAttractCar(j), net->getJoinAttractCamera(j));
    if (loopCount) {
        const int count = net->getJoinAttractLoopCount(j);
        const int stored = count >= 0 && count < clAtractGame::kLoopNum ? count : 0;
        if (clApplication* app = clApplication::getInstance()) app->m_attract_state = stored;
        if (clAtractGame* attract = clAtractGame::getInstance()) attract->StoreLoopCount(stored);
    }
}

bool AnyLiveCameraFlag() { return LiveCameraFlagCount() > 0; }

int LiveCameraFlagCount() {
    const clNet* net = clNet::getInstance();
    if (!net) return 0;
    int n = 0;
    for (int j = 0; j < kLinkSlots; ++j)
        if (net->CheckFound(j) && net->getJoinAttractLiveCamera(j)) ++n;
    return n;
}

void ClearOwnLiveCameraFlag() {
    if (clNet* net = clNet::getInstance()) net->setJoinAttractLiveCamera(false);
}

}  // namespace nsAttractScreen
