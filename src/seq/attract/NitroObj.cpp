#include "seq/attract/NitroObj.h"

clNitroObj::clNitroObj() : model(new clDrawObject(kModel, false, true, false, COURSE_NONE)) {}

void clNitroObj::Update() {
    const float s[3] = {scale.x, scale.y, scale.z}, t[3] = {position.x, position.y, position.z};
    // Column i of world = A x column i of rotation, A scaling then translating.
    for (int c = 0; c < 4; ++c) {
        const float* r = &rotation.m[4 * c];
        for (int row = 0; row < 3; ++row) world.m[4 * c + row] = s[row] * r[row] + t[row] * r[3];
        world.m[4 * c + 3] = r[3];
    }
}
