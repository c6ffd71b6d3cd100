// The car display's set-up record of the after-race screens: the defaults,
// overwritten from the camera table's dress-up lines of the part kind and the
// "Dress Up" line of the parameter table. A missing file, line or header
// leaves the fields concerned at their defaults.
#pragma once

#include "seq/entry/DressUpCarDisp.h"

namespace nsDressUpParts {

// `cameraFile` holds the three slot cameras ("Dress Up Parts <Kind> Left"
// and the two lines below it) and the get camera ("... Get").
void ReadCarSettings(const char* cameraFile, enGetPartsType type, stDressUpCarParam* param);

// The stage both screens' cars stand on: the display's lights with lighting
// on, one shadow under a light from above, and the tyres at rest.
void PrepareCarStage(cl2DMenuForCarDisp& display);

}  // namespace nsDressUpParts
