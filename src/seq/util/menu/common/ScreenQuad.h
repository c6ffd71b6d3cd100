// The full-screen quad draw of the menu's off-screen passes: orthographic
// 0..1, identity model-view, cull off, depth test as the quad's flag says,
// lighting and colour material off, flat shading, unit 0 textured with the
// quad's texture (none when 0), the quad's colour, blending as the current
// render state says. Matrices and render state are restored after.
#pragma once

#include <functional>

#include "graphics/DrawScreen.h"

// `draw`, when given, issues the geometry instead of the quad's own vertices
// (a program that binds its own texture, for example).
void DrawMenuScreenQuad(const clDrawScreen& quad, const std::function<void()>& draw = nullptr);
