/*
 * Keeps a table of light sets and, on request, turns the selected one into render state. Edits
 * through getSet() and switches through setCurrent() touch only this table, so setup() must run
 * again before either one shows. The constructor registers the object with clDrawLights and the
 * destructor withdraws it.
 */
#include "system/LightControl.h"

#include <algorithm>
#include <cstring>

#include "graphics/RenderState.h"

namespace {
void Set4(float* d, float a, float b, float c, float e) {
    d[0] = a;
    d[1] = b;
    d[2] = c;
    d[3] = e;
}
}  // namespace

clLightControl::clLightControl() : current(0) {
    clDrawLights::set(this);
    reset();
}

void clLightControl::reset() {
    current = 0;
    std::memset(sets, 0, sizeof sets);
    for (stLightSet& s : sets) {
        s.lighting = 1;
        s.enable[0] = 1;
        for (int i = 0; i < LIGHT_COUNT; ++i) {
            stLight& l = s.light[i];
            const float on = i == 0 ? 1.0f : 0.0f;
            Set4(l.color[0], on, on, on, 1);
            Set4(l.color[1], 0, 0, 0, 1);
            Set4(l.color[2], 0, 0, 0, 1);
            // The last component is 0, which OpenGL reads as a direction, here along +z, not as a
            // point.
            Set4(l.position, 0, 0, 1, 0);
            l.attenuation[0] = 1;
        }
    }
}

clLightControl::~clLightControl() {
    // Another table may have registered itself since; only this object's own entry is withdrawn.
    if (clDrawLights::get() == this) clDrawLights::set(nullptr);
}

void clLightControl::setCurrent(int set) {
    if (set >= 0 && set < SET_COUNT) current = set;
}

clLightControl::stLightSet& clLightControl::getSet(int set) {
    return sets[std::min(std::max(set, 0), SET_COUNT - 1)];
}

void clLightControl::setup() {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    const stLightSet& s = sets[current];
    // A copy is edited and written back, so fields not assigned here keep their values.
    stLightState ls = rs->GetLightState();
    bool anyOn = false;
    for (int i = 0; i < 2; ++i) {
        stLightEntry& e = ls.light[i];
        if (s.enable[i]) {
            const stLight& l = s.light[i];
            e.enable = true;
            std::copy(l.color[0], l.color[0] + 4, e.diffuse);
            std::copy(l.color[1], l.color[1] + 4, e.ambient);
            std::copy(l.color[2], l.color[2] + 4, e.specular);
            std::copy(l.position, l.position + 4, e.position);
            e.constant_attenuation = l.attenuation[0];
            e.linear_attenuation = l.attenuation[1];
            e.quadratic_attenuation = l.attenuation[2];
            anyOn = true;
        } else {
            // A light that is off gets defaults too, so nothing of the set used before stays in
            // the state.
            const float first = i == 0 ? 1.0f : 0.0f;
            e.enable = false;
            Set4(e.diffuse, first, first, first, 1);
            Set4(e.ambient, 0, 0, 0, 1);
            Set4(e.specular, 0, 0, 0, 1);
            Set4(e.position, 0, 0, 1, 0);
            e.constant_attenuation = 1;
            e.linear_attenuation = 0;
            e.quadratic_attenuation = 0;
        }
    }
    // With both lights off, lighting goes off even if the set asks for it; enable[2] alone does
    // not count.
    ls.b.is_lighting = (anyOn && s.lighting) ? 1 : 0;
    rs->SetLightState(ls);
}
