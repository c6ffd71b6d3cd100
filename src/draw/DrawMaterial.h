// clDrawMaterial: one material record of a model file made drawable: its
// textures from the shared table, its fixed-function state and, with draw
// shaders, the permutation its feature mask names. setup is lazy: the same
// material at the same opacity applies nothing again until another material
// is set up or the pass ends with cancel(true) of the current one.
#pragma once

#include <cstdint>

#include "draw/Material.h"

class MDLRoot;
class MDLMaterial;
class clDrawShader;

// The course kind a material belongs to: 1 course scenery, 2 background.
enum enCourseId { COURSE_NONE = 0, COURSE_SCENERY = 1, COURSE_BACKGROUND = 2 };

class clDrawMaterial {
public:
    enum emFlag : uint32_t {
        FLAG_TRANSPARENT = 0x1,
        FLAG_ANIMATED = 0x2,
        FLAG_TEXTURE_MATRIX = 0x4,
        FLAG_TEXTURE_MATRIX_PUSHED = 0x8,
        FLAG_UNLIT = 0x10,
        FLAG_SHADER = 0x20,
        FLAG_A = 0x40,
        FLAG_GLOBAL_ENV = 0x100,
        FLAG_DIF = 0x200,
        FLAG_SPC = 0x400,
        FLAG_REF = 0x800,
        FLAG_ENV = 0x1000,
        FLAG_NML = 0x2000,
        FLAG_UV_SCROLL = 0x10000,
        FLAG_CELL = 0x20000,
        FLAG_PHASE = 0x40000,
        FLAG_RECEIVE_SHADOW = 0x80000,
        FLAG_BACKGROUND = 0x100000,
        FLAG_ROAD_REFLECTION = 0x200000,
        FLAG_ROAD_MATRIX_PUSHED = 0x400000,
    };

    // Null root or record: the defaults only (opaque, lit, no texture).
    clDrawMaterial(const char* directory, const MDLRoot* root, const MDLMaterial* record, bool materialFlagA,
                   bool materialFlagB, enCourseId course);
    virtual ~clDrawMaterial();
    clDrawMaterial(const clDrawMaterial&) = delete;
    clDrawMaterial& operator=(const clDrawMaterial&) = delete;

    virtual void update() {}
    // Applies the material; the permutation now current, or null for the
    // fixed pipeline.
    virtual clDrawShader* setup(float alpha, int featureBits, bool hasColors);
    // popState true undoes what the applying setup pushed; only the draw
    // manager's current material may be cancelled so.
    virtual void cancel(bool popState);
    virtual void clear() {}

    clMaterial material;
    uint32_t flags = 0;
    bool isCull = true;
    GLenum cullFace = GL_BACK;
    bool isAlphaTest = false;
    GLenum alphaFunc = GL_LESS;
    float alphaRef = 0.0f;
    bool isDepthTest = true;
    bool isDepthMask = true;
    bool isLighting = true;
    uint32_t featureMask = 0;
    int difTexture = 0, spcTexture = 0, refTexture = 0, envTexture = 0, nmlTexture = 0;
    int16_t difSlot = -1, spcSlot = -1, refSlot = -1, envSlot = -1, nmlSlot = -1, colSlot = -1;

private:
    void applyState(float alpha, bool hasColors);
};
