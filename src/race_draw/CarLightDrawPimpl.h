// The car-light manager's private part, shared by its three drawing files.
#pragma once

#include <memory>

#include "draw/DrawPrimitives.h"
#include "race_draw/CarLightDrawManager.h"

struct clCarLightDrawManager::stPimpl {
    bool daytime = true;  // stored; no pass reads it
    std::unique_ptr<clDrawPrimitives> fogModel;
    std::unique_ptr<clDrawPrimitives> tailModel;
    int headTexture[2] = {-1, -1};
    int tailTexture = -1;
    std::unique_ptr<clCarLightDrawObject> carLights[CAR_SLOT_COUNT];
    std::unique_ptr<clOtherCarLightDrawObject> otherCarLights[OTHER_CAR_SLOT_COUNT];
    unsigned serial = 0;  // numbers the objects created
};
