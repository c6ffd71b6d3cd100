// The race's light control: the graphics object normally owns one. The scene
// and its resource holder make one only when none exists, delete only one
// they made, and otherwise put the table back to its creation defaults.
#pragma once

namespace nsSceneLight {

// True when it made one: every light black with alpha 1, position (0, 0, 1,
// 0), attenuation (1, 0, 0), and the render state's lighting off.
bool CreateIfMissing();
void Release(bool created);

}  // namespace nsSceneLight
