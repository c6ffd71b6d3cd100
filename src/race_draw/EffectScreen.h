// The full-screen pass helpers of the effect pipeline: each pass pushes the
// render state and every matrix stack, draws the unit quad under an identity
// projection and an orthographic 0..1 view, and pops both, so that no pass
// leaves GL state changed.
#pragma once

#include "graphics/DrawScreen.h"
#include "graphics/RenderState.h"

namespace nsEffectScreen {

// Render-state records of a plain full-screen pass, taken from the current
// state: culling, alpha test, depth test and depth writes off, flat shading,
// blending, colour material and lighting off, every texture unit disabled.
struct stPassState {
    stWriteState write;
    stColorState color;
    stTextureState texture;
    stLightState light;
};
stPassState ScreenState();
// Unit as a 2D texture with modulate and no coordinate generation; 0 disables it.
void SetUnit(stTextureState& t, int unit, unsigned texture);

// Push the render state, set the four records and apply them; Leave pops and applies.
void Enter(const stPassState& s);
void Leave();

// Push every matrix stack and load the pass matrices (uploaded); PopMatrices undoes it.
void PushMatrices();
void PopMatrices();

// Emits the quad (texture coordinates when texture is not 0) with the state in force.
void DrawQuad(unsigned texture);
// The same for a quad record of the caller's.
void DrawQuad(const clDrawScreen& quad);

// Both singletons the passes need exist.
bool Ready();

}  // namespace nsEffectScreen
