// The engine's scene globals for its own test drive: a table of light slots
// and a camera record. Null until a developer sequence creates them; the one
// that creates them frees them.
#pragma once

#include <cstdint>

#include "engine/ekSInfo.h"

namespace ek {

struct SLightSlot {
    uint8_t bUse;
    float fAmbient[4];
    float fDiffuse[4];
    float fPosition[4];
    float fSpecular[4];
};

constexpr int kLightSlotNum = 12;

extern SLightSlot* pLightSlotAry;  // kLightSlotNum slots
extern SInfoCarCamera* pInfoCarCamera;

}  // namespace ek
