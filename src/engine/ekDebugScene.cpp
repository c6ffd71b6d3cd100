/*
 * Holds the two shared scene pointers, both null at start.
 */
#include "engine/ekDebugScene.h"

namespace ek {

SLightSlot* pLightSlotAry = nullptr;
SInfoCarCamera* pInfoCarCamera = nullptr;

}  // namespace ek
