// The free slots of the car shadow manager, counted by taking every free one
// and giving it back: a menu car display must leave them as it found them.
#pragma once

#include "race_draw/ShadowManager.h"

namespace nsTest {

inline int FreeShadowSlots() {
    clShadowManager* m = clShadowManager::getInstance();
    if (!m) return -1;
    clShadowHandle taken[clShadowManager::SLOT_COUNT];
    int n = 0;
    while (n < clShadowManager::SLOT_COUNT && !(taken[n] = m->CreateShadow("")).IsEmpty()) ++n;
    for (int i = 0; i < n; ++i) m->ReleaseShadow(&taken[i]);
    return n;
}

}  // namespace nsTest
