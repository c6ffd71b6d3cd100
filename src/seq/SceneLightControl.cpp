/*
 * Makes a light control when no instance exists, and on release deletes or resets it according to
 * the flag the caller kept from CreateIfMissing.
 */
#include "seq/SceneLightControl.h"

#include "graphics/RenderState.h"
#include "system/LightControl.h"

namespace nsSceneLight {

bool CreateIfMissing() {
    if (clLightControl::getInstance()) return false;
    clLightControl* c = new clLightControl;
    for (int s = 0; s < clLightControl::SET_COUNT; ++s) {
        clLightControl::stLightSet& set = c->getSet(s);
        set.lighting = 0;
        for (int i = 0; i < clLightControl::LIGHT_COUNT; ++i) {
            set.enable[i] = 0;
            clLightControl::stLight& l = set.light[i];
            for (auto& colour : l.color) {
                colour[0] = colour[1] = colour[2] = 0.0f;
                colour[3] = 1.0f;
            }
            l.position[0] = l.position[1] = l.position[3] = 0.0f;
            l.position[2] = 1.0f;
            l.attenuation[0] = 1.0f;
            l.attenuation[1] = l.attenuation[2] = 0.0f;
        }
    }
    // Goes only with a table made here; when one already existed the early return leaves its
    // lights and the render state untouched.
    if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    return true;
}

void Release(bool created) {
    clLightControl* c = clLightControl::getInstance();
    // Nothing is left to undo when the instance has already gone.
    if (!c) return;
    if (created)
        delete c;
    else
        c->reset();
}

}  // namespace nsSceneLight
