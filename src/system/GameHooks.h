// Hooks through which the start-up code, the frame loop and the game
// flow reach the game library (the player database, the course lines, the
// boot preload), which builds on this library and so cannot be called from
// it. The program installs them at the start of main; while a hook is null
// its step does nothing.
#pragma once

namespace nsGameHooks {

extern void (*pCreateGhostManager)();
extern void (*pDestroyGhostManager)();
extern bool (*pHasGhostManager)();
extern bool (*pDumpGhostManager)(const char* path);
// The boot load of the database: its load and the clean-up of orphan files.
extern void (*pBootLoadGhostManager)();
// The attract state (a set-up step after the coin-error handler; the first
// tear-down step).
extern void (*pCreateAtractGame)();
extern void (*pDestroyAtractGame)();
// Reads the breakable objects' placement files (a set-up step).
extern void (*pInitializeBreakObjects)();
// Reads the course-line files (a set-up step).
extern void (*pInitializeLines)();
// The car display's buffer pool (needs the GL context and the render state).
extern void (*pCreateCarFBOManager)();
extern void (*pDestroyCarFBOManager)();
// Warms the caches once, from the game flow.
extern void (*pBootPreload)();
// Stops the link's threads and waits for them (a tear-down step); the game
// flow, which builds on this library, owns it.
extern void (*pStopNet)();

// The game object: created and deleted by the application object.
extern void (*pCreateGame)();
extern void (*pDestroyGame)();
// Its per-frame steps; the game object installs these while it exists.
extern void (*pGameUpdate)();
extern void (*pGameDraw)();
extern void (*pGameClearAll)(int mode, int course);
extern void (*pGameUpdateNewPinCode)();
// Its state the frame loop and the coin unit read and set, installed together
// with the steps above (null: no game object).
extern int (*pGameScene)();
extern int (*pGameMode)();
extern int (*pGameRequestedMode)();
extern int (*pGamePcbId)();
extern bool (*pGameBattleMember)(int j);
extern void (*pGameSetBattleMember)(int j, bool on);
extern bool (*pGameLinkGroupAgree)();
extern bool (*pGameCoinStart)();
extern void (*pGameClearLogoFlag)();
extern void (*pGameClearBattlePcbBitsOld)();
// The ghost chooser, which the application object creates after the game
// object and deletes before it.
extern void (*pCreateGhost)();
extern void (*pDestroyGhost)();
// The menu object manager (the 3D switch indicator): created after the device
// logger and deleted before it, updated after the game update, drawn after
// the fibers.
extern void (*pCreateMenuObjects)();
extern void (*pDestroyMenuObjects)();
extern void (*pMenuObjectsUpdate)();
extern void (*pMenuObjectsDraw)();
// The attract state the frame loop reads (the game flow installs these):
// whether a credit may start the game from the attract demo, and the reset
// of the attract loop count after a coin error.
extern bool (*pIsAttractStartReady)();
extern void (*pClearAttractLoop)();
// The attract state's rival photo swap, which the race HUD's rival markers
// follow (the attract demo sets it at a fixed point of its replay).
extern bool (*pIsAttractRivalPhotoSwap)();
// Hands the stereoscopic setting menu's nitro settings to the effect hub
// (clApplication::SetupMonitor3DSettingToEffectManager); the hub's library
// installs it.
extern void (*pSetupMonitor3DSettingToEffectManager)();

}  // namespace nsGameHooks
