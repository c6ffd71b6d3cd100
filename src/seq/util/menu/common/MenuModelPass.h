// One 3D model pass of a menu screen over its 2D picture. The render state
// gets colour material, depth test and write and smooth shading; the view is
// set up for the monitor with `camera` (the active eye's when the monitor is
// stereoscopic), its frustum and the lights. With a model scene the models
// draw into its cleared target, which is then laid over the picture; without
// one they draw straight into the current target, only its depth cleared.
// Transparent meshes draw after `draw`. State and matrices are restored.
#pragma once

#include <functional>

class clMatrix44f;
class clMenuModelScene;
class clQVVIEW;

void DrawMenuModelPass(clQVVIEW& view, const clMatrix44f& camera, clMenuModelScene* scene,
                       const std::function<void()>& draw);
