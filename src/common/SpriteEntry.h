// clSpriteEntry: a picture placed by position, scale, pivot and rotation; its
// corners are computed from the picture's size when it is registered.
#pragma once

#include "common/SpriteRootEntry.h"

class clSpriteEntry : public clSpriteRootEntry {
public:
    explicit clSpriteEntry(int image = -1) : clSpriteRootEntry(image) {}
    void applyUser() override;

    void setCenter(nsSprite::emCenterMode mode);
    // Setters of the user fields; each clears applied.
    void setPosition(float x, float y, float z = 0.0f);
    void setScale(float x, float y);
    void setRotate(float radians);

    float position[3] = {0, 0, 0};
    float scale[2] = {1, 1};
    float center[2] = {0, 0};
    float rotate = 0.0f;
};
