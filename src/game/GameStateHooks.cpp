#include "common/PixcamImageResourceManager.h"
#include "game/Game.h"
#include "system/GameHooks.h"
#include "testmode/TestModePeers.h"

namespace {

// Installed only while the game object exists, so each reads it unchecked.
clGame& Game() { return *clGame::getInstance(); }

}  // namespace

void nsGameStateHooks::Install(bool on) {
    using namespace nsGameHooks;
    if (!on) {
        pGameScene = pGameMode = pGameRequestedMode = pGamePcbId = nullptr;
        pGameBattleMember = nullptr;
        pGameSetBattleMember = nullptr;
        pGameLinkGroupAgree = pGameCoinStart = nullptr;
        pGameClearLogoFlag = pGameClearBattlePcbBitsOld = nullptr;
        nsTestModeGameHooks::pIsPinPlay = nullptr;
        nsTestModeGameHooks::pOwnEntryCar = nullptr;
        clPixcamImageResourceManager::SetOwnEntrySource(nullptr);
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
        const int entry = game.m_pcbId >= 0 && game.m_pcbId < clGame::kPlayerNum ? game.m_pcbId : 0;
        return clGame::GetStGamePlayerCarId(&game.m_player[entry]);
    };

    clPixcamImageResourceManager::SetOwnEntrySource([] { return static_cast<int>(Game().m_pcbId); });
}
