#include "system/GameHooks.h"

namespace nsGameHooks {

void (*pCreateGhostManager)() = nullptr;
void (*pDestroyGhostManager)() = nullptr;
bool (*pHasGhostManager)() = nullptr;
bool (*pDumpGhostManager)(const char* path) = nullptr;
void (*pBootLoadGhostManager)() = nullptr;
void (*pCreateAtractGame)() = nullptr;
void (*pDestroyAtractGame)() = nullptr;
void (*pInitializeBreakObjects)() = nullptr;
void (*pInitializeLines)() = nullptr;
void (*pBootPreload)() = nullptr;
void (*pStopNet)() = nullptr;
void (*pCreateGame)() = nullptr;
void (*pDestroyGame)() = nullptr;
void (*pGameUpdate)() = nullptr;
void (*pGameDraw)() = nullptr;
void (*pGameClearAll)(int mode, int course) = nullptr;
void (*pGameUpdateNewPinCode)() = nullptr;
void (*pCreateGhost)() = nullptr;
void (*pDestroyGhost)() = nullptr;
void (*pCreateMenuObjects)() = nullptr;
void (*pDestroyMenuObjects)() = nullptr;
void (*pMenuObjectsUpdate)() = nullptr;
void (*pMenuObjectsDraw)() = nullptr;
bool (*pIsAttractStartReady)() = nullptr;
void (*pClearAttractLoop)() = nullptr;
bool (*pIsAttractRivalPhotoSwap)() = nullptr;
void (*pSetupMonitor3DSettingToEffectManager)() = nullptr;
void (*pCreateCarFBOManager)() = nullptr;
void (*pDestroyCarFBOManager)() = nullptr;

}  // namespace nsGameHooks
