// The effect registry (twelve slots of effect types looked up by
// four-character id) and the small effect store that creates effect instances
// in place for the interface.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreTypes.h"

uint32_t klarCoreFxRegister(const KLAR_FX_INFO* info);
KLAR_FX_FUNC klarCoreFxGetFunc(uint32_t id);
KLAR_FX_CREATE klarCoreFxGetCreateFunc(uint32_t id);
KLAR_FX_DESTROY klarCoreFxGetDestroyFunc(uint32_t id);
KLAR_FX_CHANGE klarCoreFxGetChangeParamFunc(uint32_t id);
int32_t klarCoreFxGetParamSize(uint32_t id);
int32_t klarCoreFxGetStatusSize(uint32_t id);
void klarCoreFxInit();
void klarCoreFxQuit();
// "MIX ", "PTCH", "VOLP", "FRVB", in that order.
void klarCoreFxRegisterDefault();

constexpr int KLAR_FX_STORE_AREA = 288;

bool klarCoreFxStoreInit(int32_t entries);
void klarCoreFxStoreQuit();
bool klarCoreFxStoreCreate(int32_t entry, uint32_t id, const void* setting);
void klarCoreFxStoreDestroy(int32_t entry);
bool klarCoreFxStoreChange(int32_t entry, const void* setting);
bool klarCoreFxStoreIsCreated(int32_t entry);
uint32_t klarCoreFxStoreGetID(int32_t entry);
void* klarCoreFxStoreGetParam(int32_t entry);
