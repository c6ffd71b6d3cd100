// clSpriteRootEntry: one 2D quad as its owner describes it (picture, corners,
// texture coordinates, colours, blend mode, depth and layer). The owner keeps
// it; a sprite manager copies it each frame. Derived entries compute the
// corners from user fields in applyUser.
#pragma once

namespace nsSprite {
enum emBlendMode : int {
    BLEND_AUTO = -1,
    BLEND_ALPHA = 0,
    BLEND_ADD = 1,
    BLEND_NO_ALPHA = 2,
    BLEND_SUB = 3,
    BLEND_NEG_ALPHA = 4,
    BLEND_NEG_ADD = 5,
    BLEND_NEG_NO_ALPHA = 6,
};
enum emCenterMode : int {
    CENTER_TL,
    CENTER_TC,
    CENTER_TR,
    CENTER_ML,
    CENTER_MC,
    CENTER_MR,
    CENTER_BL,
    CENTER_BC,
    CENTER_BR,
};
}  // namespace nsSprite

namespace nsSpriteLayer {
// The 2D layers (clSpriteManager::em2DLayerId).
enum em2DLayerId : int { LAYER_BG = 0, LAYER_CENTER = 1, LAYER_FG = 2, LAYER_FREE = 3, LAYER_SCREEN = 4 };
}  // namespace nsSpriteLayer

class clSpriteRootEntry {
public:
    explicit clSpriteRootEntry(int image = -1);
    virtual ~clSpriteRootEntry() = default;
    virtual void applyUser() {}

    int image;
    int maskImage = -1;
    float corner[4][3] = {};
    float depth = 0.0f;
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float maskUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float modulateColor[4] = {1, 1, 1, 1};
    float offsetColor[4] = {0, 0, 0, 0};
    bool depthTest = false;
    bool depthWrite = false;
    nsSprite::emBlendMode blendMode = nsSprite::BLEND_AUTO;
    bool applied = false;
    float stereoDepth = 0.0f;
    nsSpriteLayer::em2DLayerId layer = nsSpriteLayer::LAYER_BG;
};
