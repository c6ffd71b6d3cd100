/*
 * Publishes the game object to other modules through function pointers, so that they can read and
 * change its state without holding a pointer to it. Install(true) fills in lambdas without
 * captures that look the instance up at call time, and Install(false) sets the same pointers back
 * to null. Callers therefore see either a null hook or one that reaches the current game object.
 */
#include "common/PixcamImageResourceManager.h"
#include "engine/ekExtEnum.h"
#include "game/Game.h"
#include "network/IPConflictChecker.h"
#include "system/GameHooks.h"
#include "testmode/TestModePeers.h"

namespace {

// Installed only while the game object exists, so each reads it unchecked.
clGame& Game() { return *clGame::getInstance(); }

// The engine's reading of an entry: -1 is this cabinet's, outside 0..10 entry 0.
const stGamePlayer& Entry(int index) {
    // The range test comes after -1 is replaced, so an m_pcbId that is itself out of range also
    // ends at entry 0.
    const clGame& game = Game();
    if (index == -1) index = game.m_pcbId;
    if (index < 0 || index >= clGame::kPlayerNum) index = 0;
    return game.m_player[index];
}

}  // namespace

void nsGameStateHooks::Install(bool on) {
    using namespace nsGameHooks;
    // This branch mirrors the assignments below: a hook added there needs its reset here, or it
    // would outlive the game object.
    if (!on) {
        pGameScene = pGameMode = pGameRequestedMode = pGamePcbId = nullptr;
        pGameBattleMember = nullptr;
        pGameSetBattleMember = nullptr;
        pGameLinkGroupAgree = pGameCoinStart = nullptr;
        pGameClearLogoFlag = pGameClearBattlePcbBitsOld = nullptr;
        nsTestModeGameHooks::pIsPinPlay = nullptr;
        nsTestModeGameHooks::pOwnEntryCar = nullptr;
        clPixcamImageResourceManager::SetOwnEntrySource(nullptr);
        ek::pGameEntryCar = nullptr;
        ek::pGameEntryTransmission = nullptr;
        ek::pGameModeName = nullptr;
        ek::pGameCourseName = nullptr;
        nsNetGameHooks::pGameExists = nullptr;
        return;
    }
    pGameScene = [] { return static_cast<int>(Game().m_scene); };
    pGameMode = [] { return static_cast<int>(Game().m_mode); };
    pGameRequestedMode = [] { return static_cast<int>(Game().m_requestedMode); };
    pGamePcbId = [] { return static_cast<int>(Game().m_pcbId); };
    pGameBattleMember = [](int j) { return Game().m_battleMember[j]; };
    pGameSetBattleMember = [](int j, bool on) { Game().m_battleMember[j] = on; };
    pGameLinkGroupAgree = [] { return Game().m_linkGroupAgree; };
    pGameCoinStart = [] { return Game().m_coinStart; };
    pGameClearLogoFlag = [] { Game().m_logoFlag = false; };
    pGameClearBattlePcbBitsOld = [] { Game().m_battlePcbBitsOld = 0; };

    nsTestModeGameHooks::pIsPinPlay = [] { return Game().m_pinPlayer; };
    nsTestModeGameHooks::pOwnEntryCar = [] {
        const clGame& game = Game();
        // Gives the same entry as Entry(-1): a cabinet id of 3 reads entry 3, and an id of -1
        // reads entry 0.
        const int entry = game.m_pcbId >= 0 && game.m_pcbId < clGame::kPlayerNum ? game.m_pcbId : 0;
        return clGame::GetStGamePlayerCarId(&game.m_player[entry]);
    };

    clPixcamImageResourceManager::SetOwnEntrySource([] { return static_cast<int>(Game().m_pcbId); });

    ek::pGameEntryCar = [](int entry) { return clGame::GetStGamePlayerCarId(&Entry(entry)); };
    ek::pGameEntryTransmission = [](int entry) { return clGame::GetStGamePlayerTransmission(&Entry(entry)); };
    ek::pGameModeName = [](enGameMode mode) { return Game().GetModeName(mode); };
    ek::pGameCourseName = [](enGameCourseId course) { return Game().GetCourseName(course); };
    // Asks hasInstance() instead of going through Game(), which dereferences the instance.
    nsNetGameHooks::pGameExists = [] { return clGame::hasInstance(); };
}
