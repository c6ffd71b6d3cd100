#include "system/GameHooks.h"

namespace nsGameHooks {

void (*pCreateGhostManager)() = nullptr;
void (*pDestroyGhostManager)() = nullptr;
bool (*pHasGhostManager)() = nullptr;
bool (*pDumpGhostManager)(const char* path) = nullptr;
void (*pBootLoadGhostManager)() = nullptr;
void (*pInitializeLines)() = nullptr;
void (*pBootPreload)() = nullptr;
void (*pCreateCarFBOManager)() = nullptr;
void (*pDestroyCarFBOManager)() = nullptr;

}  // namespace nsGameHooks
