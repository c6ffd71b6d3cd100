// The attract demo's nitro bottle: a still model shown during the NITRO cues,
// placed by a world matrix built from its position, scale and orientation.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/DrawObject.h"

class clNitroObj {
public:
    static constexpr const char* kModel = "data/model/attract/bottle.bin";

    clNitroObj();
    // world = translate(position) * scale(scale) * rotation.
    void Update();

    clVector3f position{507.1f, -1306.4f, 1920.1f};
    clVector3f scale{1.0f, 1.0f, 1.0f};
    clMatrix44f world;
    clMatrix44f rotation;
    std::unique_ptr<clDrawObject> model;  // the demo's tear-down deletes it
};
