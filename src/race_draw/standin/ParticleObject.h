// Stand-in of the pools' common particle record (replaced by the smoke,
// spark, debris and weather effects issue, which chooses its folder).
#pragma once

struct stParticleObject {
    int age = -1;  // -1 marks a free slot
    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};  // radians
    float scale[3] = {1, 1, 1};
    float color[4] = {1, 1, 1, 1};
    float velocity[3] = {0, 0, 0};
    float work[11] = {};
    void (*update)(stParticleObject*) = nullptr;
};
