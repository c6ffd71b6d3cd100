/*
 * Defines the hook pointers and starts each as null. The null is a constant initialiser, in place
 * before the constructor of any static object runs, so a hook installed that early is not
 * overwritten. Calling through a null pointer is undefined, so a caller has to test a hook first.
 */
#include "system/GameHooks.h"

namespace nsGameHooks {

void (*pCreateGhostManager)() = nullptr;
void (*pDestroyGhostManager)() = nullptr;
// A hook with a result has no answer while it is null; the caller must choose its own default.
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
int (*pGameScene)() = nullptr;
int (*pGameMode)() = nullptr;
int (*pGameRequestedMode)() = nullptr;
int (*pGamePcbId)() = nullptr;
bool (*pGameBattleMember)(int j) = nullptr;
void (*pGameSetBattleMember)(int j, bool on) = nullptr;
bool (*pGameLinkGroupAgree)() = nullptr;
bool (*pGameCoinStart)() = nullptr;
void (*pGameClearLogoFlag)() = nullptr;
void (*pGameClearBattlePcbBitsOld)() = nullptr;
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
